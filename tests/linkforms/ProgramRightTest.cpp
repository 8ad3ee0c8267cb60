/*
 * Checks that only certain operator rights make the communication form offer programming, in both
 * simple and normal mode and through the program command. Each case logs in an operator from the
 * operator file, inspects the two program buttons, then sends the command and counts what was
 * queued before clearing it for the next case.
 */
#include "tests/linkforms/FormFixture.h"

#include "common/CommandIds.h"
#include "common/ProgramObjects.h"
#include "database/COperatorStore.h"
#include "platform/WindowMessages.h"
#include "tests/app/PlainOperator.h"

#include <vector>

namespace {

// The operator of a slot of the operator file, logged in while it lives.
class LoggedIn
{
public:
    // Selects the operator of the slot and installs the store as the global rights, which the
    // destructor removes again; copying is deleted so the removal runs only once.
    explicit LoggedIn(int slot)
    {
        EXPECT_TRUE(m_store.SelectOperator(slot));
        SetOperatorRights(&m_store);
    }
    ~LoggedIn() { SetOperatorRights(nullptr); }
    LoggedIn(const LoggedIn&) = delete;
    LoggedIn& operator=(const LoggedIn&) = delete;

private:
    COperatorStore m_store;
};

using ProgramRight = FormFixture;

TEST_F(ProgramRight, NeitherModeOffersProgrammingWithoutAProgrammingRight)
{
    // Rights are referred to by index: 1 is report generation and 3 is door control, neither of
    // which is enough. Indices 0, 2, 4 and 5 each allow programming, as do being an administrator
    // or having nobody logged in.
    const struct
    {
        const char* who;
        int slot;
        bool mayProgram;
    } cases[] = {
        {"nobody logged in", COperatorStore::kNoOperator, true},
        {"an administrator", AddOperatorHolding({}, true), true},
        {"only Report Generation", AddOperatorHolding({1}), false},
        {"only Monitor and Control doors", AddOperatorHolding({3}), false},
        {"no right", AddOperatorHolding({}), false},
        {"Work with cardholders and credentials", AddOperatorHolding({0}), true},
        {"Backup and Restore", AddOperatorHolding({2}), true},
        {"Configure the current installation", AddOperatorHolding({4}), true},
        {"All Global Programming", AddOperatorHolding({5}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        const LoggedIn operatorOf(c.slot);
        form->ShowControls(1);
        EXPECT_EQ(!Control(CCommControlForm::IdSimpleProgram)->isHidden(), c.mayProgram) << "simple mode";
        form->ShowControls(0);
        EXPECT_EQ(!Control(CCommControlForm::IdProgram)->isHidden(), c.mayProgram) << "normal mode";

        // The navigation help's Program area reaches the form without a button.
        SetFlags(2, 1);
        // Marks data as waiting before the command is sent, so that a permitted operator's command
        // leaves commands pending.
        form->ShowDataToProgram(1);
        SendAppMessage(form.get(), Msg::WM_COMMAND, CommandId::ProgramNetwork);
        EXPECT_EQ(m_doc.GetPendingCommandCount() > 0, c.mayProgram);
        ASSERT_TRUE(m_doc.ClearNetCommands());
    }
    // No case may raise any message box.
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

} // namespace
