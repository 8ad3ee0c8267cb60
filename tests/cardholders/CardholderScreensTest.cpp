/*
 * Drives the application's main frame over the demo data through the cardholder and credential
 * screens, as an operator would. SetUp registers the views and runs InitInstance. Each test then
 * sends a view command, selects items in the CMenuUsers tree, edits the CRPUser or CRPUserGroups
 * form in the right pane and clicks its buttons. Results are read from tree labels, the texts
 * MessageBoxScript collects, the g_setUsers record set, the document's memory image and, after
 * PrepareNetworkProgramming, the per-node commands ReadStoredCommandsByNode returns. TearDown
 * exits the app and resets the hooks and globals that tests share.
 */
#include "app/CMainFrame.h"
#include "app/CWFApp.h"
#include "app/CWFDoc.h"
#include "app/RunState.h"
#include "app/ShellHooks.h"
#include "app/TaskState.h"
#include "app/CLineButton.h"
#include "cardholders/CIndividualDlg.h"
#include "cardholders/CMenuMedias.h"
#include "cardholders/CMenuUsers.h"
#include "cardholders/CUserMediaTab.h"
#include "cardholders/CredentialAssignment.h"
#include "cardholders/CredentialBlocks.h"
#include "cardholders/CUserEntryCodesTab.h"
#include "cardholders/DirectoryCodes.h"
#include "cardholders/EntryCodeAssignment.h"
#include "cardholders/SpareComboBox.h"
#include "cardholders/CRPUser.h"
#include "cardholders/CRPUserGroups.h"
#include "cardholders/CardholderSetData.h"
#include "cardholders/CardholderViews.h"
#include "common/Formatting.h"
#include "common/CommandIds.h"
#include "common/SharedHelpers.h"
#include "database/GlobalRecordsets.h"
#include "link/NetCommandKinds.h"
#include "platform/WindowMessages.h"
#include "cardholders/CUserDirectoryTab.h"
#include "image/DirectoryIndex.h"
#include "tests/app/PlainOperator.h"
#include "tests/app/StoredCommandReader.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/StandInViews.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Id of the tree's add-cardholder button, as passed to CMenuUsers::Button.
constexpr int kAddCardholder = 1590;

// The size check comes first so a short payload is never indexed. Each node queue checked below
// ends with one such command.
bool IsEnd(const CNetCommand& command)
{
    return command.m_kind == NetKind::NodeCommand && command.m_payload.size() >= 2
           && static_cast<std::uint8_t>(command.m_payload[0]) == NodeCommandOp::NodeControl
           && static_cast<std::uint8_t>(command.m_payload[1]) == 1;
}

// The real main window on the demo, with the cardholder screens in it.
class CardholderScreens : public ::testing::Test
{
protected:
    // Views are registered before InitInstance so the frame can create them. A failed start stops
    // the test before frame or doc is used.
    void SetUp() override
    {
        RegisterCardholderViews();
        RegisterStandInViews();
        ASSERT_TRUE(app.InitInstance({}));
        frame = app.MainFrame();
        doc = app.Document();
        ASSERT_NE(frame, nullptr);
    }
    // The app exits first. Then the hooks, task mode, queue and controller flags and the pending
    // node request are cleared, because they are globals and would otherwise carry into the next
    // test.
    void TearDown() override
    {
        app.ExitInstance();
        Hooks() = ShellHooks{};
        SetTaskMode(TaskMode::None);
        QueueBeingCreated = 0;
        HasControllers = 0;
        g_pendingNodeRequest = {};
    }

    CMenuUsers* Tree() const { return qobject_cast<CMenuUsers*>(frame->UpperLeftView()); }
    // Labels of the top-level set items in tree order. Sets holding cardholders carry their count
    // in brackets, as the demo list shows.
    QStringList SetTexts() const
    {
        QStringList texts;
        for (int i = 0; i < Tree()->Tree()->topLevelItemCount(); ++i)
            texts << Tree()->Tree()->topLevelItem(i)->text(0);
        return texts;
    }
    // Matches by prefix because a label may end with a bracketed count. Returns the first match,
    // or nullptr when none starts with the prefix.
    QTreeWidgetItem* SetItem(const QString& prefix) const
    {
        for (int i = 0; i < Tree()->Tree()->topLevelItemCount(); ++i)
            if (Tree()->Tree()->topLevelItem(i)->text(0).startsWith(prefix))
                return Tree()->Tree()->topLevelItem(i);
        return nullptr;
    }
    // Programs everything the demo holds and empties the queue, so a later
    // PrepareNetworkProgramming shows only what the test's own change queued.
    void ProgramAndEmpty()
    {
        ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
        ASSERT_TRUE(doc->ClearNetCommands());
    }
    // QLineEdit::setText does not emit textEdited, which Qt sends only for user edits, so the
    // signal is raised by hand to run the form's typing handlers.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->textEdited(text);
    }

    TestEnvironment env;
    MessageBoxScript boxes;
    CWFApp app;
    CMainFrame* frame = nullptr;
    CWFDoc* doc = nullptr;
};

TEST_F(CardholderScreens, F5ListsTheDemoSetsWithTheirCounts)
{
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    ASSERT_NE(Tree(), nullptr);
    // Built-in sets show without a count. Office Staff and Warehouse Crew each hold two
    // cardholders.
    EXPECT_EQ(SetTexts(), QStringList({"All Access", "No Access", "Office Staff [2]", "Warehouse Crew [2]"}));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(CardholderScreens, NewCardholderWithAnExpiryQueuesHerRecordAlone)
{
    ProgramAndEmpty();
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    Tree()->Tree()->setCurrentItem(SetItem("Office Staff"));
    EXPECT_EQ(frame->RightView()->objectName(), "CRPUserGroups");
    // Adding under the selected set makes the new cardholder the current item. This raises the
    // set's count from 2 to 3 and opens the form with the placeholder first name selected for
    // overtyping.
    Tree()->Button(kAddCardholder)->click();

    QTreeWidgetItem* added = Tree()->Tree()->currentItem();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->parent()->text(0), "Office Staff [3]");
    auto* form = qobject_cast<CRPUser*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(frame->focusWidget(), form->FirstNameEdit());
    EXPECT_EQ(form->FirstNameEdit()->selectedText(), "First Name");
    EXPECT_EQ(form->SetGroup()->title(), "Cardholders for Office Staff");

    Type(form->FirstNameEdit(), "Eve");
    Type(form->LastNameEdit(), "Novak");
    EXPECT_EQ(added->text(0), "Novak, Eve") << "the tree follows the typing";
    // A leading caret is refused: a box explains why, the edit returns to the last accepted text,
    // and the tree label is unchanged.
    Type(form->LastNameEdit(), "^Novak");
    EXPECT_EQ(boxes.Texts().last(), "The caret (^) is an invalid first character for the cardholder's last name.");
    EXPECT_EQ(form->LastNameEdit()->text(), "Novak");
    EXPECT_EQ(added->text(0), "Novak, Eve");

    // Clicking the never-expires box clears it and shows the picker, so the saved record ends with
    // m_NeverExpiers false.
    form->NeverExpires()->click();
    EXPECT_TRUE(form->ExpirationPicker()->isVisibleTo(form));
    form->ExpirationPicker()->setDate(QDate(2031, 7, 9));
    EXPECT_EQ(form->ExpirationPicker()->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(form->ExpirationPicker()->maximumDate(), QDate(2255, 12, 31));
    // Apply writes the record and raises the data-to-program flag to 1.
    form->ApplyButton()->click();
    const std::int32_t id = form->UserID();
    ASSERT_TRUE(g_setUsers.FindByID(id));
    EXPECT_EQ(g_setUsers.m_FirstName, "Eve");
    EXPECT_EQ(g_setUsers.m_LastName, "Novak");
    EXPECT_FALSE(g_setUsers.m_NeverExpiers);
    EXPECT_EQ(doc->GetDataToProgram(), 1);

    // Each of the three nodes gets exactly the cardholder's record write and the end command. The
    // record payload carries the id's high byte, then its low byte, at offsets 1 and 2: an id of
    // 0x0123 puts 0x01 then 0x23 there.
    ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
    const auto nodes = ReadStoredCommandsByNode(*doc);
    ASSERT_EQ(nodes.size(), 3u);
    for (const auto& [address, commands] : nodes) {
        SCOPED_TRACE(address);
        ASSERT_EQ(commands.size(), 2u);
        const CNetCommand& write = commands[0].command;
        ASSERT_EQ(write.m_kind, NetKind::MemoryWrite);
        EXPECT_EQ(write.m_payload.left(5), QByteArray("\x01", 1) + char(id >> 8) + char(id & 0xFF) + QByteArray("\x00\x08", 2));
        EXPECT_EQ(write.m_payload.mid(5), QByteArray("\xC0\x03\x00\x00\x00\x09\x07\x1F", 8));
        EXPECT_TRUE(IsEnd(commands[1].command));
    }
}

TEST_F(CardholderScreens, ChangedSetTimeZoneQueuesTheSettingsPage)
{
    ProgramAndEmpty();
    EXPECT_FALSE(frame->HasDataToProgramIcon());
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    Tree()->Tree()->setCurrentItem(SetItem("Warehouse Crew"));
    auto* form = qobject_cast<CRPUserGroups*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->NameEdit()->text(), "Warehouse Crew");
    QComboBox* zone = form->ZoneCombo(0);
    ASSERT_TRUE(zone->isEnabled());
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the test
    // emits it to run the form's handler.
    zone->setCurrentIndex(zone->findText("Time Zone 2"));
    emit zone->activated(zone->currentIndex());
    EXPECT_TRUE(form->ZoneCombo(1)->isEnabled()) << "a numbered first zone opens the others";
    form->ApplyButton()->click();
    EXPECT_TRUE(frame->HasDataToProgramIcon());
    // The byte read back holds 2, the number of the zone picked above.
    EXPECT_EQ(doc->m_globalMemory.Byte(1226 + 16 * 4 + 9), 2);

    // The change queues one memory write per node, with a payload starting with 0, followed by the
    // end command.
    ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
    const auto nodes = ReadStoredCommandsByNode(*doc);
    ASSERT_EQ(nodes.size(), 3u);
    for (const auto& [address, commands] : nodes) {
        SCOPED_TRACE(address);
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands[0].command.m_kind, NetKind::MemoryWrite);
        EXPECT_EQ(commands[0].command.m_payload[0], 0);
        EXPECT_TRUE(IsEnd(commands[1].command));
    }
}

TEST_F(CardholderScreens, BuiltInSetsShowReadOnlyAndAreNeverWritten)
{
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    // Snapshot of the first 8192 bytes of the memory image. It is compared after visiting the sets
    // to show that merely viewing them writes nothing.
    const QByteArray before = QByteArray(reinterpret_cast<const char*>(doc->m_globalMemory.Image().data()), 8192);
    for (const char* name : {"All Access", "No Access", "Office Staff"}) {
        SCOPED_TRACE(name);
        Tree()->Tree()->setCurrentItem(SetItem(name));
        auto* form = qobject_cast<CRPUserGroups*>(frame->RightView());
        ASSERT_NE(form, nullptr);
        // Only Office Staff is editable, the other two being built in. No set offers its second
        // door slot.
        const bool builtIn = QByteArray(name) != "Office Staff";
        EXPECT_EQ(form->NameEdit()->isEnabled(), !builtIn);
        EXPECT_EQ(form->DoorCombo(0)->isEnabled(), !builtIn);
        EXPECT_FALSE(form->DoorCombo(1)->isEnabled()) << "slot 1 is All Access or No access";
    }
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(doc->m_globalMemory.Image().data()), 8192), before);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(CardholderScreens, SwitchingCardholdersSavesTheFirstBeforeShowingTheNext)
{
    // Cleared so the check below shows whether switching cardholders raised it.
    doc->SetDataToProgram(0);
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    QTreeWidgetItem* staff = SetItem("Office Staff");
    Tree()->Tree()->setCurrentItem(staff->child(0));
    auto* form = qobject_cast<CRPUser*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    const std::int32_t first = form->UserID();
    EXPECT_EQ(form->FirstNameEdit()->text(), "Ben");
    // A field disabled for want of a label still takes setText. The check below confirms it stays
    // disabled.
    form->CustomEdit(0)->setText("kept?");
    Type(form->FirstNameEdit(), "Benjamin");
    // Selecting the next cardholder saves the first one's edited name before loading the second
    // into the same form. A name change alone leaves the data-to-program flag at 0.
    Tree()->Tree()->setCurrentItem(staff->child(1));
    EXPECT_EQ(frame->RightView(), form) << "the form stays for the next cardholder";
    EXPECT_EQ(form->FirstNameEdit()->text(), "Ada");
    ASSERT_TRUE(g_setUsers.FindByID(first));
    EXPECT_EQ(g_setUsers.m_FirstName, "Benjamin");
    EXPECT_EQ(doc->GetDataToProgram(), 0) << "a name alone is not for the panels";
    EXPECT_FALSE(form->CustomEdit(0)->isEnabled()) << "no label, no custom field";

    // Giving the first type label a text enables its custom field and shows the label with a colon
    // added.
    doc->ApplyUserTypeLabels({"Badge", "", "", ""});
    EXPECT_EQ(form->CustomLabel(0)->text(), "Badge:");
    EXPECT_TRUE(form->CustomEdit(0)->isEnabled());
}

TEST_F(CardholderScreens, DirectoryCodesAreAssignedCheckedAndSurrendered)
{
    std::uint8_t length = 3;
    // The document is given a directory code length of 3 before the screens open.
    doc->DirectoryCodeLength(length, 0);
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    Tree()->Tree()->setCurrentItem(SetItem("Office Staff")->child(1));
    auto* form = qobject_cast<CRPUser*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    // Opening the page shows the next suggested code in the edit and gives it the focus. The
    // tenant field stays disabled until a code exists.
    form->PageButton(CardholderRecord::DirectoryCodes)->click();
    CUserDirectoryTab* page = form->DirectoryPage();
    ASSERT_TRUE(page->isVisibleTo(form));
    EXPECT_EQ(page->CodeEdit()->text(), "0001");
    EXPECT_EQ(frame->focusWidget(), page->CodeEdit());
    EXPECT_FALSE(page->TenantEdit()->isEnabled()) << "no code yet";

    page->CodeEdit()->setText("0042");
    // Assigning lists the code and fills the tenant as last name then first. It also shows the
    // page icon and returns the edit to the next suggestion.
    page->AssignButton()->click();
    ASSERT_EQ(page->CodeList()->count(), 1);
    EXPECT_EQ(page->CodeList()->currentItem()->text(), "0042");
    EXPECT_EQ(page->TenantEdit()->text(), "Ramirez Ada");
    EXPECT_TRUE(page->TenantEdit()->isEnabled());
    EXPECT_TRUE(form->PageIcon(CardholderRecord::DirectoryCodes)->isVisibleTo(form));
    EXPECT_EQ(page->CodeEdit()->text(), "0001");

    const struct
    {
        QLineEdit* edit;
        const char* typed;
        const char* kept;
        const char* text;
    } typing[] = {
        {page->PhoneEdit(), "55a1", "551", "Please enter an integer."},
        {page->TenantEdit(), "^Ada", "Ramirez Ada", "The caret (^) is an invalid first character for the tenant name."},
    };
    // The phone field keeps only the digits typed, and the tenant field refuses a leading caret,
    // each with its own box.
    for (const auto& t : typing) {
        SCOPED_TRACE(t.typed);
        Type(t.edit, t.typed);
        EXPECT_EQ(t.edit->text(), t.kept);
        EXPECT_EQ(boxes.Texts().last(), t.text);
    }
    // Apply stores the directory flag and leaves the cards flag set.
    form->ApplyButton()->click();
    ASSERT_TRUE(g_setUsers.FindByID(form->UserID()));
    EXPECT_TRUE(g_setUsers.m_GotPhoneEntryNumbers);
    EXPECT_TRUE(g_setUsers.m_GotCards) << "the stand-in pages keep their flags";

    // The scripted IDYES answers the surrender confirmation, so the code is released and the page
    // returns to its no-code state.
    boxes.Answer(IDYES);
    page->SurrenderButton()->click();
    EXPECT_EQ(page->CodeList()->count(), 0);
    EXPECT_FALSE(page->TenantEdit()->isEnabled());
    EXPECT_FALSE(page->SubsetList()->isEnabled());
    EXPECT_FALSE(form->PageIcon(CardholderRecord::DirectoryCodes)->isVisibleTo(form));
    EXPECT_EQ(page->CodeEdit()->text(), "0001");
}

TEST_F(CardholderScreens, APolishCardholderGetsADirectoryCodeWithATenantNameToEdit)
{
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    Tree()->Tree()->setCurrentItem(SetItem("Office Staff")->child(1));
    auto* form = qobject_cast<CRPUser*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    // Both names hold letters a controller cannot store. Assigning a code derives the tenant name
    // from them, the single box shows both the replaced and the typed spelling, and the tenant
    // field stays editable.
    Type(form->LastNameEdit(), QStringLiteral("Wójcik"));
    Type(form->FirstNameEdit(), QStringLiteral("Łucja"));
    form->ApplyButton()->click();
    form->PageButton(CardholderRecord::DirectoryCodes)->click();
    CUserDirectoryTab* page = form->DirectoryPage();
    page->CodeEdit()->setText("0001");
    page->AssignButton()->click();
    ASSERT_EQ(page->CodeList()->count(), 1);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral(
                                 "The tenant name was changed to \"Wójcik Lucja\", because a controller cannot hold "
                                 "every character of \"Wójcik Łucja\".\n\nYou can edit the tenant name on this page.")});
    EXPECT_EQ(page->TenantEdit()->text(), QStringLiteral("Wójcik Lucja"));
    EXPECT_TRUE(page->TenantEdit()->isEnabled());
}

TEST_F(CardholderScreens, AnAssignedNumberLeavesTheAssignBoxEmpty)
{
    // A transmitter block numbered 500 to 509 makes 500 assignable. The cards page uses the demo's
    // spare cards.
    ASSERT_TRUE(CredentialBlocks::CreateBlock(CredentialKind::Transmitter, {"Gate", 500, 509, {}}));
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    Tree()->Tree()->setCurrentItem(SetItem("Office Staff")->child(1));
    auto* form = qobject_cast<CRPUser*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    const struct
    {
        const char* kind;
        CUserMediaTab* page;
        const char* number;
        const char* empty;
        const char* unknown;
    } pages[] = {
        {"transmitters", form->XmtrsPage(), "500", "Specify the ID of the transmitter to add.",
         "Transmitter not available in credential database."},
        {"cards", form->CardsPage(), "10005", "Specify the ID of the card to add.",
         "Card not available in credential database."},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.kind);
        // setEditText puts the number in the spare box as if typed. After assignment the box must
        // be empty.
        p.page->SpareList()->setEditText(p.number);
        p.page->AssignButton()->click();
        ASSERT_FALSE(p.page->AssignedList()->findItems(p.number, Qt::MatchContains).isEmpty());
        EXPECT_EQ(p.page->SpareList()->currentText(), QString());
        {
            // Boxes shown while this inner script exists are kept by it, which leaves the
            // fixture's script empty, as the last check expects.
            MessageBoxScript again;
            // With the box empty, a second click asks for a number rather than refusing the one
            // just assigned.
            p.page->AssignButton()->click();
            EXPECT_EQ(again.Texts(), QStringList{p.empty}) << "not a refusal of the number she holds";
        }
        // A refused number stays for the operator to mend.
        MessageBoxScript refused;
        // 999 is in no credential block, so it is refused and left in the box.
        p.page->SpareList()->setEditText("999");
        p.page->AssignButton()->click();
        EXPECT_EQ(refused.Texts(), QStringList{p.unknown});
        EXPECT_EQ(p.page->SpareList()->currentText(), "999");
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(CardholderScreens, ATypedNameReadsInTheTreeAsAfterAReload)
{
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    QTreeWidgetItem* staff = SetItem("Office Staff");
    Tree()->Tree()->setCurrentItem(staff->child(1));
    const std::int32_t ada = qobject_cast<CRPUser*>(frame->RightView())->UserID();
    // Finds the cardholder by the id stored under kDataRole, because her label changes with each
    // name typed.
    const auto itemOfAda = [&]() -> QTreeWidgetItem* {
        for (int i = 0; i < staff->childCount(); ++i) {
            if (staff->child(i)->data(0, CMenuUsers::kDataRole).toInt() == ada)
                return staff->child(i);
        }
        return nullptr;
    };
    const struct
    {
        QString last;
        QString first;
        QString label;
    } names[] = {
        {QStringLiteral("Wójcik"), QStringLiteral("Łucja"), QStringLiteral("Wójcik, Łucja")},
        {QString(), QStringLiteral("Łucja"), QStringLiteral("Łucja")},
    };
    // Both names give last, comma, first. An empty last name gives the first name alone, with no
    // comma.
    for (const auto& n : names) {
        SCOPED_TRACE(n.label.toStdString());
        Tree()->Tree()->setCurrentItem(itemOfAda());
        auto* form = qobject_cast<CRPUser*>(frame->RightView());
        ASSERT_NE(form, nullptr);
        Type(form->LastNameEdit(), n.last);
        Type(form->FirstNameEdit(), n.first);
        EXPECT_EQ(Tree()->Tree()->currentItem()->text(0), n.label) << "as typed";
        form->ApplyButton()->click();

        // Selecting the set and collapsing and expanding it rebuilds its children, so the label is
        // checked as loaded from the saved record.
        Tree()->Tree()->setCurrentItem(staff);
        staff->setExpanded(false);
        staff->setExpanded(true);
        ASSERT_NE(itemOfAda(), nullptr);
        EXPECT_EQ(itemOfAda()->text(0), n.label) << "after a reload";
    }
}

TEST_F(CardholderScreens, TheShownPageIsAlwaysTheShownCardholders)
{
    ASSERT_TRUE(CredentialBlocks::CreateBlock(CredentialKind::Transmitter, {"Gate", 500, 509, {}}));
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    QTreeWidgetItem* staff = SetItem("Office Staff");
    Tree()->Tree()->setCurrentItem(staff->child(1));
    auto* form = qobject_cast<CRPUser*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    // Credentials are assigned through the assignment modules rather than the form, so only a
    // freshly loaded form can show them.
    ASSERT_EQ(CredentialAssignment::Assign(CredentialKind::Transmitter, form->UserID(), 0, "500"),
              CredentialAssignment::AssignResult::Assigned);
    ASSERT_EQ(EntryCodeAssignment::Assign(form->UserID(), "0042", false), EntryCodeAssignment::AssignResult::Assigned);
    ASSERT_TRUE(DirectoryCodes::Assign(form->UserID(), "0001", DirectoryCodes::DefaultSubsets()));

    // A form made afresh, as after a restart, opens on her transmitters.
    Tree()->Tree()->setCurrentItem(staff);
    // Moving to the set and back makes a new form. It opens on the transmitters page, listing the
    // one assigned transmitter.
    Tree()->Tree()->setCurrentItem(staff->child(1));
    form = qobject_cast<CRPUser*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->PageButton(CardholderRecord::Transmitters)->isChecked());
    EXPECT_TRUE(form->XmtrsPage()->isVisibleTo(form));
    ASSERT_EQ(form->XmtrsPage()->AssignedList()->count(), 1);
    EXPECT_EQ(form->XmtrsPage()->AssignedList()->item(0)->text().trimmed(), "500");

    // Each button shows its page alone, filled with her credentials; the
    // page follows the next cardholder.
    const QWidget* pages[] = {form->XmtrsPage(), form->CardsPage(), form->DirectoryPage(), form->EntryCodesPage()};
    // pages is indexed by CardholderRecord value, so its order must follow those values. Each
    // click must check only its own button and show only its own page.
    for (int p : {CardholderRecord::EntryCodes, CardholderRecord::DirectoryCodes, CardholderRecord::Cards}) {
        SCOPED_TRACE(p);
        form->PageButton(p)->click();
        for (int other = 0; other < CardholderRecord::kCredentials; ++other) {
            EXPECT_EQ(form->PageButton(other)->isChecked(), other == p);
            EXPECT_EQ(pages[other]->isVisibleTo(form), other == p);
        }
    }
    EXPECT_EQ(form->EntryCodesPage()->CodeList()->count(), 1);
    EXPECT_EQ(form->DirectoryPage()->CodeList()->count(), 1);
    // Card 10001 is this cardholder's demo card.
    EXPECT_EQ(form->CardsPage()->AssignedList()->item(0)->text().trimmed(), "10001");
    // The same form, moved to the first cardholder, reloads the cards page with that cardholder's
    // card, 10002.
    Tree()->Tree()->setCurrentItem(staff->child(0));
    EXPECT_EQ(frame->RightView(), form);
    ASSERT_EQ(form->CardsPage()->AssignedList()->count(), 1);
    EXPECT_EQ(form->CardsPage()->AssignedList()->item(0)->text().trimmed(), "10002") << "Ben's card, not Ada's";
}

TEST_F(CardholderScreens, WithoutTheCardholderRightTheButtonsAreHidden)
{
    // An operator without the cardholder right: the add button is hidden, a drag start is tried,
    // and the selected cardholder still opens read-only.
    LogInPlainOperator(app, 1);
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    EXPECT_FALSE(Tree()->Button(kAddCardholder)->isVisibleTo(Tree()));
    Tree()->OnBeginDrag(SetItem("Office Staff")->child(0));
    Tree()->Tree()->setCurrentItem(SetItem("Office Staff")->child(0));
    auto* form = qobject_cast<CRPUser*>(frame->RightView());
    ASSERT_NE(form, nullptr) << "selection still works";
    EXPECT_FALSE(form->FirstNameEdit()->isEnabled());
}

TEST_F(CardholderScreens, ASetsAccessChangesOnlyWithTheCardholderRight)
{
    constexpr std::uint8_t kOfficeStaff = 3;
    // Reads door slot 0 of set 3, Office Staff, as stored in the document, independent of the
    // form.
    const auto storedDoorGroup = [this] {
        CardholderSetData data;
        EXPECT_TRUE(data.Load(*doc, kOfficeStaff));
        return data.choices.doors[0].entry;
    };
    const struct
    {
        const char* path;
        std::function<void(CRPUserGroups&)> leave;
    } paths[] = {
        {"Apply",
         [](CRPUserGroups& form) {
             // click() on a disabled button does nothing in Qt, so OnApply is also called directly
             // to reach the handler whether or not the button is enabled.
             form.ApplyButton()->click();
             form.OnApply();
         }},
        {"another set", [this](CRPUserGroups&) { Tree()->Tree()->setCurrentItem(SetItem("Warehouse Crew")); }},
        {"close", [this](CRPUserGroups&) { SendAppMessage(frame, Msg::WM_COMMAND, CommandId::NavigationView); }},
    };
    // CasesForRight(0) supplies operators with and without right 0. Each operator leaves the form
    // by all three paths.
    for (const OperatorCase& c : CasesForRight(0)) {
        c.logIn(app);
        for (const auto& p : paths) {
            SCOPED_TRACE(std::string(c.who) + ", " + p.path);
            SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
            Tree()->Tree()->setCurrentItem(SetItem("Office Staff"));
            auto* form = qobject_cast<CRPUserGroups*>(frame->RightView());
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->ApplyButton()->isEnabled(), c.holdsRight);
            EXPECT_EQ(form->DoorCombo(0)->isEnabled(), c.holdsRight);
            if (!c.holdsRight) {
                for (int slot = 0; slot < SetFormRules::kSlots; ++slot) {
                    for (const QComboBox* combo : {form->DoorCombo(slot), form->FloorCombo(slot), form->ZoneCombo(slot)})
                        EXPECT_FALSE(combo->isEnabled()) << slot;
                }
            }
            // "No access" and "All Access", whichever the set does not have.
            const int before = storedDoorGroup();
            // Picks the other of entries 0 and 1: a stored 0 gives 1, and anything else gives 0,
            // so the combo always differs from storage.
            const int changed = before == 0 ? 1 : 0;
            form->DoorCombo(0)->setCurrentIndex(changed);
            // Cleared so that only this path's save can raise it.
            doc->SetDataToProgram(0);
            p.leave(*form);
            // Only an operator holding the right stores the change and flags the panels.
            EXPECT_EQ(storedDoorGroup(), c.holdsRight ? changed : before);
            EXPECT_EQ(doc->GetDataToProgram(), c.holdsRight ? 1 : 0) << "the panels are told only of a change";
        }
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

TEST_F(CardholderScreens, NewIndividualsAndAntiPassbackResetNeedTheCardholderRight)
{
    // Each accepted dialog takes the next number from 4242 on, so repeated cases never reuse one.
    double next = 4242;
    for (const OperatorCase& c : CasesForRight(0)) {
        SCOPED_TRACE(c.who);
        c.logIn(app);
        SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
        Tree()->Tree()->setCurrentItem(SetItem("Office Staff")->child(0));
        auto* form = qobject_cast<CRPUser*>(frame->RightView());
        ASSERT_NE(form, nullptr);
        for (int p : {CardholderRecord::Cards, CardholderRecord::Transmitters}) {
            SCOPED_TRACE(p);
            form->PageButton(p)->click();
            CUserMediaTab* page = p == CardholderRecord::Cards ? form->CardsPage() : form->XmtrsPage();
            EXPECT_EQ(page->AssignNewIndividualButton()->isVisibleTo(form), c.holdsRight);
            const int held = page->AssignedList()->count();
            bool asked = false;
            // A zero-delay single-shot timer fires inside the modal dialog's event loop, so it can
            // fill in the number and accept.
            QTimer answer;
            answer.setSingleShot(true);
            QObject::connect(&answer, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<CIndividualDlg*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                asked = true;
                dialog->NumberEdit()->setText(FormatWholeNumber(next++));
                dialog->accept();
            });
            answer.start(0);
            // The handler is reached whatever shows the button.
            page->OnAssignNewIndividual();
            // asked shows whether the dialog opened. One more assigned entry appears only with the
            // right.
            EXPECT_EQ(asked, c.holdsRight);
            EXPECT_EQ(page->AssignedList()->count(), held + (c.holdsRight ? 1 : 0));
        }

        EXPECT_EQ(form->ResetAntiPassbackButton()->isEnabled(), c.holdsRight);
        const qsizetype shown = boxes.Texts().size();
        // Called directly, as above. The count taken before the call limits the check to this
        // call's boxes.
        form->OnResetAntiPassback();
        // Off-line, the reset says so; without the right it does not start.
        EXPECT_EQ(boxes.Texts().mid(shown),
                  c.holdsRight ? QStringList("Must be connected to the network to execute this command.") : QStringList());
    }
}

TEST_F(CardholderScreens, RenamedSetFollowsInTheTreeAndDeletedSetLeavesIt)
{
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    // The new set gets the default name, becomes current, and has its name field focused.
    Tree()->OnAddSet();
    auto* form = qobject_cast<CRPUserGroups*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    QTreeWidgetItem* item = Tree()->Tree()->currentItem();
    EXPECT_EQ(item->text(0), "New Cardholder set");
    EXPECT_EQ(frame->focusWidget(), form->NameEdit());
    // A bracketed end is taken as the count and left off the label.
    Type(form->NameEdit(), "Lab [B]");
    EXPECT_EQ(item->text(0), "Lab") << "a bracketed end reads as the count";

    // IDYES answers the delete confirmation. The right pane goes blank, the list returns to the
    // demo sets, and the memory byte checked reads 0.
    boxes.Answer(IDYES);
    Tree()->OnDeleteSet();
    EXPECT_EQ(frame->RightView()->objectName(), "CRPBlankPane");
    EXPECT_EQ(SetTexts(), QStringList({"All Access", "No Access", "Office Staff [2]", "Warehouse Crew [2]"}));
    EXPECT_EQ(doc->m_globalMemory.Byte(1226 + 16 * 5), 0);
}

TEST_F(CardholderScreens, ASetNameIsShownAsTypedBesideItsCount)
{
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    Tree()->Tree()->setCurrentItem(SetItem("Office Staff"));
    auto* form = qobject_cast<CRPUserGroups*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    // The name is shown exactly as typed, including %1, followed by the count.
    Type(form->NameEdit(), "Shift %1");
    ASSERT_NE(SetItem("Shift"), nullptr);
    EXPECT_EQ(SetItem("Shift")->text(0), "Shift %1 [2]");
}

TEST_F(CardholderScreens, ABoxShownWhileSavingStartsNoSecondSave)
{
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    Tree()->Tree()->setCurrentItem(SetItem("Office Staff")->child(0));
    auto* form = qobject_cast<CRPUser*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    form->NeverExpires()->click();
    form->ExpirationPicker()->setDate(QDate(2001, 1, 1));

    // The box takes the focus from the name field, as a real one would.
    QStringList shown;
    // The presenter saves the form again while the box is up, as losing focus would. Exactly one
    // box shows that this nested save starts no second validation. The previous presenter is
    // restored after the click.
    const MessageBoxPresenter previous = SetMessageBoxPresenter([&](const MessageBoxRequest& r) {
        shown << r.text;
        form->SaveAndLoad(form->UserID());
        return int(IDOK);
    });
    form->ApplyButton()->click();
    SetMessageBoxPresenter(previous);
    EXPECT_EQ(shown, QStringList({"The cardholder's expiration date is not valid."}));
}

TEST_F(CardholderScreens, SetFormNotesTheTimedModeAndCopiesASetByItsIndex)
{
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    Tree()->OnAddSet();
    auto* form = qobject_cast<CRPUserGroups*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    Type(form->NameEdit(), "O'Hara's crew");
    // Zone index 5 and anti-passback entry 2, each made effective by emitting activated. Entry 2
    // shows the note pointing to the global settings.
    form->ZoneCombo(0)->setCurrentIndex(5);
    emit form->ZoneCombo(0)->activated(5);
    form->AntiPassback()->setCurrentIndex(2);
    emit form->AntiPassback()->activated(2);
    EXPECT_EQ(form->AntiPassbackNote()->text(),
              "Anti-Passback time is set through the Anti-Passback tab under Global Settings.");
    form->ApplyButton()->click();

    Tree()->Tree()->setCurrentItem(SetItem("Warehouse Crew"));
    form = qobject_cast<CRPUserGroups*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    // Warehouse Crew's anti-passback mode shows no note.
    EXPECT_TRUE(form->AntiPassbackNote()->text().isEmpty());
    // The source set is found in MakeSameAs by name. Copying takes its zone but keeps this set's
    // name and anti-passback mode.
    const int entry = form->MakeSameAs()->findText("O'Hara's crew");
    ASSERT_GE(entry, 0);
    form->MakeSameAs()->setCurrentIndex(entry);
    emit form->MakeSameAs()->activated(entry);
    EXPECT_EQ(form->ZoneCombo(0)->currentIndex(), 5);
    EXPECT_EQ(form->NameEdit()->text(), "Warehouse Crew");
    EXPECT_EQ(form->AntiPassback()->currentIndex(), 0) << "the mode stays";
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(CardholderScreens, RunStateResetForgetsTheDirectoryScreens)
{
    // ResetRunState must set the directory page count back to 0.
    g_nDirectoryPages = 500;
    app.ResetRunState();
    EXPECT_EQ(g_nDirectoryPages, 0);
}

TEST_F(CardholderScreens, CredentialButtonsPutTheirViewsIntoTheRightPane)
{
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CredentialsView);
    auto* menu = qobject_cast<CMenuMedias*>(frame->UpperLeftView());
    ASSERT_NE(menu, nullptr);
    const struct
    {
        int id;
        const char* caption;
        const char* view;
        const char* pane;
    } cases[] = {
        {1338, "Block Transmitters", "CRPTransmitters", "Block Coded Transmitters"},
        {1339, "Individual Transmitters", "CRPEnrolledXmtrs", "Individual Xmtrs"},
        {1337, "Block Cards", "CRPCards", "Block Coded Cards"},
        {1341, "Individual Cards", "CRPEnrolledCards", "Individual Cards"},
        {1340, "Entry Codes", "CRPEntryCodes", "Entry codes"},
        {1343, "Directory Codes", "CRPPhoneEntryNumbers", "Telephone Directory"},
    };
    // Each button id must show its caption and put the named view into the right pane. It must
    // also put the pane's name between " - " separators in the window title.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        CLineButton* button = menu->Button(c.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Caption(), c.caption);
        button->click();
        EXPECT_EQ(frame->RightView()->objectName(), c.view);
        EXPECT_TRUE(frame->windowTitle().contains(QStringLiteral(" - %1 - ").arg(c.pane)));
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(CardholderScreens, NewCardholderGivenASpareCardQueuesHerRecordAndTheBlockPage)
{
    ProgramAndEmpty();
    SendAppMessage(frame, Msg::WM_COMMAND, CommandId::CardholdersView);
    Tree()->Tree()->setCurrentItem(SetItem("Office Staff"));
    Tree()->Button(kAddCardholder)->click();
    auto* form = qobject_cast<CRPUser*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    Type(form->FirstNameEdit(), "Eve");
    Type(form->LastNameEdit(), "Novak");
    form->ApplyButton()->click();
    const std::int32_t id = form->UserID();

    CUserMediaTab* cards = form->CardsPage();
    // Opening the drop-down fills it with the spare cards 10005 through 10100, which is 96
    // entries.
    cards->OnSpareDropDown();
    SpareComboBox* spares = cards->SpareList();
    ASSERT_EQ(spares->count(), 96);
    EXPECT_EQ(spares->itemText(0).trimmed(), "10005");
    EXPECT_EQ(spares->itemText(95).trimmed(), "10100");
    spares->setEditText("10005");
    // OnAssign takes the number from the edit text, as the button does.
    cards->OnAssign();
    ASSERT_EQ(cards->AssignedList()->count(), 1);
    EXPECT_EQ(cards->AssignedList()->item(0)->text().trimmed(), "10005");
    EXPECT_TRUE(boxes.Texts().isEmpty());

    // Each node now gets three commands: her record write with the id bytes as before, a second
    // write whose payload begins as checked, and the end command.
    ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
    const auto nodes = ReadStoredCommandsByNode(*doc);
    ASSERT_EQ(nodes.size(), 3u);
    for (const auto& [address, commands] : nodes) {
        SCOPED_TRACE(address);
        ASSERT_EQ(commands.size(), 3u);
        const CNetCommand& record = commands[0].command;
        ASSERT_EQ(record.m_kind, NetKind::MemoryWrite);
        EXPECT_EQ(record.m_payload.left(5), QByteArray("\x01", 1) + char(id >> 8) + char(id & 0xFF) + QByteArray("\x00\x08", 2));
        const CNetCommand& page = commands[1].command;
        ASSERT_EQ(page.m_kind, NetKind::MemoryWrite);
        EXPECT_EQ(page.m_payload.left(3), QByteArray("\x04\x00\x00", 3));
        EXPECT_TRUE(IsEnd(commands[2].command));
    }
}

} // namespace
