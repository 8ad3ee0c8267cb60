#include "app/CMainFrame.h"
#include "app/CWFDoc.h"
#include "database/GlobalRecordsets.h"
#include "link/CCommLink.h"
#include "link/LinkConnection.h"
#include "link/LinkTiming.h"
#include "linkforms/CCommControlForm.h"
#include "platform/ControlRegistry.h"
#include "tests/app/PanelBanks.h"
#include "tests/fixtures/LinkMessageRecorder.h"
#include "tests/fixtures/PanelLine.h"
#include "tests/fixtures/SimulatedNetwork.h"
#include "tests/screens/ScreenTour.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/NextDialogChoice.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ZeroedTableRows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <optional>

#include <gtest/gtest.h>

namespace {

constexpr int kChildBoundMs = 60000;
constexpr int kSendBoundMs = 60000;

// The program's window on the demo, its controllers A1-A3 simulated on a
// pseudo-terminal at COM1, restarted after the program was killed with a
// save of an editor not yet programmed.
class WindowAfterKill : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ControlRegistry::SetLocation(QString::fromUtf8(TEST_CONTROL_REGISTRY));
        for (int node : {1, 2, 3})
            line.WithNode(node, [](PanelSimulator& panel) { panel.SetStatusRecord(PanelSimulator::SupportedStatus()); });
    }
    void TearDown() override
    {
        tour.reset();
        CommPort.reset();
        ControlRegistry::SetLocation({});
    }

    CCommControlForm* Form() const { return qobject_cast<CCommControlForm*>(tour->Frame()->CommView()); }
    void Click(int id) { Form()->findChild<QAbstractButton*>(QString::number(id))->click(); }

    // The window started afresh on the demo, reaching the panels.
    void StartWindow()
    {
        tour.reset();
        CommPort.reset();
        tour.emplace();
        ASSERT_TRUE(tour->Start());
        ReachPanelsOn(line);
    }

    // Program pressed, then on line until everything is sent.
    void ProgramAndSend()
    {
        CWFDoc& doc = *tour->Document();
        Click(CCommControlForm::IdProgram);
        Click(CCommControlForm::IdOnOffLine);
        ASSERT_TRUE(Form()->IsConnected());
        EXPECT_TRUE(LinkMessageRecorder::WaitUntil(
            [&] { return doc.GetPendingCommandCount() == 0 && !Form()->Link()->IsInFlight(); }, kSendBoundMs));
        Form()->Disconnect();
    }

    TestEnvironment m_env;
    std::optional<ScreenTour> tour;
    PanelLine line{1, {1, 2, 3}};
    LinkTiming::ScopedScale timing{0.05};
};

TEST_F(WindowAfterKill, ProgramInTheRestartedWindowSendsWhatWasSavedBeforeTheKill)
{
    StartWindow();
    ASSERT_FALSE(HasFatalFailure());
    ProgramAndSend();
    for (const char* save : {"delete-cardholder", "assign-card", "time-zone", "relay-time", "unflagged"}) {
        SCOPED_TRACE(save);
        const QString path = tour->Document()->GetPathName();
        tour.reset();
        ChildProcess child(QStringLiteral(SAVE_THEN_KILL_CHILD), m_env.ProfilePath());
        ASSERT_EQ(child.Run({path, QString::fromLatin1(save)}, kChildBoundMs), ChildProcess::kKilled) << "the save failed";

        StartWindow();
        ASSERT_FALSE(HasFatalFailure());
        CWFDoc& doc = *tour->Document();
        EXPECT_NE(doc.GetDataToProgram(), 0) << "the restarted window shows nothing to program";
        ProgramAndSend();
        ExpectPanelBanksEqualTheFiles(doc, line, {1, 2, 3});
        // What the databases give now is in the panel files: programming again finds nothing to send.
        EXPECT_EQ(doc.PrepareNetworkProgramming(0, 0), 1);
        EXPECT_EQ(doc.GetPendingCommandCount(), 0) << "a change was left unsent";
    }
}

// The same window, where the operator backs up, suspends a cardholder and
// programs it, then restores the backup from the Tools menu.
class WindowAfterRestore : public WindowAfterKill
{
protected:
    // Selects the first installation of the dialog the call opens, and accepts it.
    static void OnFirstInstallation(const std::function<void()>& open)
    {
        AcceptFirstRowOfNextDialog();
        open();
    }

    // Start commands (a whole reload begins with one) each panel has had.
    std::vector<qsizetype> Starts()
    {
        std::vector<qsizetype> starts;
        for (int node : {1, 2, 3}) {
            line.WithNode(node, [&](PanelSimulator& panel) {
                starts.push_back(std::count_if(panel.NodeCommands().begin(), panel.NodeCommands().end(),
                                               [](const QByteArray& command) { return command.startsWith("\x01\x40"); }));
            });
        }
        return starts;
    }
};

// The restore's marks are data to program: the Program button shows it, and
// Program sends every panel its whole memory, the cardholder active again.
TEST_F(WindowAfterRestore, ProgramAfterToolsRestoreSendsTheWholeReload)
{
    StartWindow();
    ASSERT_FALSE(HasFatalFailure());
    ProgramAndSend();
    CWFDoc& doc = *tour->Document();
    {
        MessageBoxScript boxes;
        OnFirstInstallation([&] { doc.OnFileBackup(); });
        ASSERT_EQ(boxes.Texts(), QStringList({"Backup completed successfully"}));
    }
    ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
    ASSERT_TRUE(g_setUsers.m_Active);
    const std::int32_t suspended = g_setUsers.m_UserID;
    g_setUsers.Edit();
    g_setUsers.m_Active = false;
    g_setUsers.Update();
    doc.SetDataToProgram(1);
    Form()->ShowDataToProgram(1);
    ProgramAndSend();
    ExpectPanelBanksEqualTheFiles(doc, line, {1, 2, 3});
    ASSERT_FALSE(Form()->IsDataToProgramShown());
    const std::vector<qsizetype> startsBefore = Starts();

    MessageBoxScript boxes;
    boxes.Answer(IDYES);
    // What Tools > Restore runs (the program's command hook).
    OnFirstInstallation([&] { doc.OnFileRestore(); });
    ASSERT_TRUE(boxes.Texts().join('|').contains("Backup was restored successfully")) << boxes.Texts().join('|').toStdString();
    EXPECT_TRUE(Form()->IsDataToProgramShown()) << "the Program button shows nothing to program";
    EXPECT_TRUE(tour->Frame()->HasDataToProgramIcon());

    ProgramAndSend();
    ASSERT_TRUE(g_setUsers.FindFirst(QStringLiteral("UserID = %1").arg(suspended)));
    EXPECT_TRUE(g_setUsers.m_Active) << "the database is the backup's";
    ExpectPanelBanksEqualTheFiles(doc, line, {1, 2, 3});
    const std::vector<qsizetype> startsAfter = Starts();
    for (std::size_t i = 0; i < startsAfter.size(); ++i)
        EXPECT_EQ(startsAfter[i] - startsBefore[i], 1) << "A" << i + 1 << " was sent its whole memory once";
    EXPECT_EQ(doc.PrepareNetworkProgramming(0, 0), 1);
    EXPECT_EQ(doc.GetPendingCommandCount(), 0) << "a change was left unsent";
}

// A controller row marked for a whole reload while the installation file
// says nothing is to program (a restore cut between its marks): the window
// started on it shows data to program, and Program sends that panel its
// whole memory.
TEST_F(WindowAfterRestore, RowMarkedAloneIsDataToProgramInTheStartedWindow)
{
    StartWindow();
    ASSERT_FALSE(HasFatalFailure());
    ProgramAndSend();
    ASSERT_TRUE(g_setVestrels.FindByAddress(1, 2));
    g_setVestrels.Edit();
    g_setVestrels.m_Flags |= CSetVestrels::kReprogramWholeNode;
    g_setVestrels.Update();
    ASSERT_EQ(tour->Document()->GetDataToProgram(), 0);
    const std::vector<qsizetype> startsBefore = Starts();

    StartWindow();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Form()->IsDataToProgramShown()) << "the Program button shows nothing to program";
    ProgramAndSend();
    const std::vector<qsizetype> startsAfter = Starts();
    EXPECT_EQ(startsAfter[0], startsBefore[0]);
    EXPECT_EQ(startsAfter[1] - startsBefore[1], 1) << "A2 was sent its whole memory";
    EXPECT_EQ(startsAfter[2], startsBefore[2]);
    CWFDoc& doc = *tour->Document();
    ExpectPanelBanksEqualTheFiles(doc, line, {1, 2, 3});
    ASSERT_TRUE(g_setVestrels.FindByAddress(1, 2));
    EXPECT_EQ(g_setVestrels.m_Flags & CSetVestrels::kReprogramWholeNode, 0);
}

// Program pressed in a window whose installation has a table damaged on
// disk since a card was suspended: the operator is told which file,
// nothing is queued or sent, and the Program button still shows data to
// program. Once the file is sound again, Program sends the suspension.
TEST_F(WindowAfterKill, ProgramOnADamagedTableNamesTheFileAndSendsNothing)
{
    struct Case
    {
        const char* file;
        const char* table;
    };
    const Case cases[] = {{"Cards.mdb", "Cards"}, {"Users.mdb", "Users"}};
    StartWindow();
    ASSERT_FALSE(HasFatalFailure());
    ProgramAndSend();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        CWFDoc* doc = tour->Document();
        const QString path = QFileInfo(doc->GetPathName()).absolutePath() + "/Database/" + c.file;
        ASSERT_TRUE(g_setCards.FindFirst("Suspended = 0"));
        g_setCards.Edit();
        g_setCards.m_Suspended = true;
        g_setCards.Update();
        doc->SetDataToProgram(1);
        tour.reset();
        const QByteArray sound = ReadWholeFile(path).value_or(QByteArray());
        ASSERT_TRUE(ZeroTableRows(path, c.table));

        {
            // Screens that read the table on the way may tell it too.
            MessageBoxScript opening;
            StartWindow();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(Form()->IsDataToProgramShown());
            MessageBoxScript boxes;
            Click(CCommControlForm::IdProgram);
            EXPECT_TRUE(boxes.Texts().contains("'" + path + "' is damaged, or a read of it failed."))
                << boxes.Texts().join('|').toStdString();
            EXPECT_EQ(tour->Document()->GetPendingCommandCount(), 0) << "commands were queued from the damaged table";
            EXPECT_TRUE(Form()->IsDataToProgramShown()) << "the Program button no longer shows data to program";
            tour.reset();
        }

        ASSERT_TRUE(WriteWholeFile(path, sound));
        StartWindow();
        ASSERT_FALSE(HasFatalFailure());
        ProgramAndSend();
        ExpectPanelBanksEqualTheFiles(*tour->Document(), line, {1, 2, 3});
        EXPECT_EQ(tour->Document()->PrepareNetworkProgramming(0, 0), 1);
        EXPECT_EQ(tour->Document()->GetPendingCommandCount(), 0) << "a change was left unsent";
        tour->Document()->ClearNetCommands();
    }
}

} // namespace
