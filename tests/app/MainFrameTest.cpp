/*
 * Tests, with GoogleTest on Qt, how the application object starts, stops and refuses to start, and
 * how its main window behaves: the panes it shows for each command, its toolbar, status bar and
 * menus, its answers to close requests, the opening of damaged installations, and the queuing of
 * daylight-saving time settings. ShellFixture gives each test a fresh program folder and profile
 * and, in TearDown, resets the hooks and globals that outlive a test. MainFrameTest adds an
 * application already started on the demo installation and drives its window by sending command
 * messages to it. MessageBoxScript records every message box so that tests can compare their
 * texts, and Hooks() replaces dialogs and queue probes with lambdas, which tests install before
 * the code that calls them runs.
 */
#include "app/AppObjects.h"
#include "app/CDlgDstPleaseConnect.h"
#include "app/CDlgDstTimeSent.h"
#include "app/CMainFrame.h"
#include "app/CNewInstallationDlg.h"
#include "app/COpenInstallationDlg.h"
#include "app/CSingleInstance.h"
#include "app/CRPNavigationHelp.h"
#include "app/CWFApp.h"
#include "app/CWFDoc.h"
#include "app/DatabaseCompaction.h"
#include "app/DstChangeNotice.h"
#include "app/InstallationTemplate.h"
#include "app/PendingTimeSetting.h"
#include "app/RunState.h"
#include "app/ShellHooks.h"
#include "app/TaskSchedulerLog.h"
#include "app/TaskState.h"
#include "app/ViewCommands.h"
#include "common/CommandIds.h"
#include "database/GlobalRecordsets.h"
#include "link/LinkState.h"
#include "link/NetCommandKinds.h"
#include "linkforms/CCommControlForm.h"
#include "linkforms/LinkViews.h"
#include "platform/Clock.h"
#include "platform/LockKeys.h"
#include "platform/PrivateProfile.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/WindowMessages.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/StandInViews.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UnreadableFile.h"

#include <QAction>
#include <QTimer>
#include <QElapsedTimer>
#include <QDialog>
#include <QLocalSocket>
#include <QKeyEvent>
#include <QLineEdit>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// GoogleTest calls this overload when it prints a QString in a failure message, so the text shows
// in quotes rather than as an unprintable object.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The folder and file name the demo installation gets under Installations;
// OldInstallationIsRefusedAndNothingIsSaved checks that InstallationPath of this name is the path
// EnsureDemoInstallation returns.
const QString kDemoName = QStringLiteral("Acme Manufacturing(DEMO)");
// The name the demo's installation file gives it.
const QString kDemoTitle = QStringLiteral("Acme Manufacturing");

// What a window started on an installation it cannot open advises.
const QString kChooseAnotherAdvice = "Choose another installation to open or create; a backup of this one can then be "
                                     "restored from the Tools menu.";

// A fresh program folder and profile: the first start makes the demo installation.
class ShellFixture : public ::testing::Test
{
protected:
    // Registering the views lets pane replacement find each view class by its name; an
    // unregistered class is refused with a message box, as
    // UnknownViewClassIsRefusedAndThePanesStay shows.
    void SetUp() override
    {
        RegisterLinkViews();
        // AViewThatCannotBeMadeFailsTheStart uses no fixture, so it runs without these
        // registrations and skips itself when an earlier test in the same process has already made
        // them.
        RegisterStandInViews();
    }
    // The hooks and these globals live for the whole process, so each one goes back to its
    // starting value here, or the next test would start with this test's hooks, task mode and
    // flags.
    void TearDown() override
    {
        Hooks() = ShellHooks{};
        SetTaskMode(TaskMode::None);
        QueueBeingCreated = 0;
        HasControllers = 0;
    }

    // Each installation lives in a folder of its own name holding a .wfi file of that name; for
    // example, "Gone" gives <program folder>/Installations/Gone/Gone.wfi, which no test creates.
    QString InstallationPath(const QString& name) const
    {
        return env.ProgramFolderPath() + QStringLiteral("/Installations/%1/%1.wfi").arg(name);
    }

    // A later start whose most recent installation is the given file.
    void StartedBefore(const QString& recent)
    {
        // Clearing the first-launch flag makes the start open File1 of the recent list instead of
        // making the demo installation.
        Profile::WriteInt("Setup", "First launch of Wardix", 0);
        Profile::WriteString("Recent File List", "File1", recent);
    }
    // A complete installation outside the Installations folder.
    QString MakeInstallationElsewhere()
    {
        // Returns the path of the new .wfi file, or an empty string when it cannot be made, which
        // callers check before using it.
        return InstallationTemplate::EnsureDemoInstallation(env.Path("elsewhere"));
    }

    TestEnvironment env;
};

// Every test of this fixture starts with an application that has opened the demo installation in a
// fresh profile, with message boxes recorded from before the start.
class MainFrameTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // An empty argument list is an interactive start; the ASSERT stops the test body when the
        // start or the window fails.
        ASSERT_TRUE(app.InitInstance({}));
        frame = app.MainFrame();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // The application ends first; the base then clears the hooks and globals that this start
        // and its exit left behind.
        app.ExitInstance();
        ShellFixture::TearDown();
    }
    // Panes are compared by their object names, which carry the view class names such as
    // "CMenuUsers".
    QString Left() const { return frame->UpperLeftView()->objectName(); }
    QString Right() const { return frame->RightView()->objectName(); }
    // The command goes to the window as a WM_COMMAND message, and the tests check its effect on
    // the very next line without running the event loop.
    void Send(unsigned command) { SendAppMessage(frame, Msg::WM_COMMAND, command); }

    // Members are built in declaration order and destroyed in reverse, so the script exists before
    // the application starts and still records any box shown while the application is destroyed.
    MessageBoxScript boxes;
    CWFApp app;
    CMainFrame* frame = nullptr;
};

TEST_F(MainFrameTest, StartsOnTheDemoInstallationWithItsPanes)
{
    // Nothing was saved yet: the window shows normal at its first size.
    EXPECT_TRUE(Profile::GetString("Settings", "WindowPos").isEmpty());
    // With no saved placement the window is shown neither minimised nor maximised, at the first
    // size of 1024 by 720.
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->size(), QSize(1024, 720));
    EXPECT_TRUE(app.IsInitialised());
    EXPECT_EQ(app.Document()->m_strInstallationName, kDemoTitle);
    // The demo has controllers: the cardholders view comes first.
    EXPECT_EQ(HasControllers, 1);
    EXPECT_EQ(Left(), "CMenuUsers");
    EXPECT_EQ(Right(), "CRPBlankPane");
    // The title joins the installation title, the caption of the current view and the program name
    // with " - ".
    EXPECT_EQ(frame->windowTitle(), kDemoTitle + " - Cardholder Set - Wardix");
    EXPECT_NE(dynamic_cast<CCommControlForm*>(frame->CommView()), nullptr);
    // The communication form is where task work is directed, and the link is marked ready once the
    // start is complete.
    EXPECT_EQ(TaskTargetWindow, frame->CommView());
    EXPECT_EQ(LinkReady, 1);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Each row gives a command, the left and right view classes it must leave and the caption it puts
// in the title; TimeAndCalendar and GlobalSettings show the same panes.
TEST_F(MainFrameTest, ViewCommandsReplaceThePanesAsTheTableSays)
{
    const struct
    {
        unsigned command;
        const char* left;
        const char* right;
        const char* caption;
    } cases[] = {
        {CommandId::NavigationView, "CRPBlankPane", "CRPNavigationHelp", "Navigation Help"},
        {CommandId::NetworkView, "CMainMenu", "CRPNetworkStatusForm", "Network Settings"},
        {CommandId::MonitorView, "CMenuMonitorDlg", "CMonitorForm", "Monitor and Control"},
        {CommandId::CredentialsView, "CMenuMedias", "CRPBlankPane", "Credentials"},
        {CommandId::CardholdersView, "CMenuUsers", "CRPBlankPane", "Cardholder Set"},
        {CommandId::EventLogReport, "CMenuEventLog", "CRPBlankPane", "Event Log Report"},
        {CommandId::PrintReports, "CMenuReports", "CRPBlankPane", "Reports"},
        {CommandId::GlobalSettings, "CMainMenu", "CNetworkSettingDlg", "Global Network Settings"},
        {CommandId::TimeAndCalendar, "CMainMenu", "CNetworkSettingDlg", "Global Network Settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The pointer becomes null if the old right view is deleted, so the check accepts either a
        // deleted or a hidden old pane.
        QPointer<QWidget> oldRight = frame->RightView();
        Send(c.command);
        EXPECT_EQ(Left(), c.left);
        EXPECT_EQ(Right(), c.right);
        EXPECT_TRUE(oldRight.isNull() || oldRight->isHidden());
        EXPECT_EQ(frame->windowTitle(), kDemoTitle + " - " + c.caption + " - Wardix");
        EXPECT_TRUE(frame->Action(c.command)->isChecked());
        // Only the view action just sent may be checked among these three; for commands outside
        // them, such as MonitorView, all three end up unchecked.
        for (unsigned other : {CommandId::NavigationView, CommandId::NetworkView, CommandId::CardholdersView})
            EXPECT_EQ(frame->Action(other)->isChecked(), other == c.command);
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(MainFrameTest, PaneSwitchesKeepTheSplitterSizes)
{
    // Running events first lets the window lay itself out, so the splitter widths are real before
    // they are set and read.
    QApplication::processEvents();
    // The outer splitter is the window's direct child; its first widget is the inner splitter of
    // the left column, which splits by height.
    QSplitter* outer = frame->findChild<QSplitter*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(outer, nullptr);
    auto* inner = qobject_cast<QSplitter*>(outer->widget(0));
    ASSERT_NE(inner, nullptr);
    // Setting 240 and 300 pixels gives sizes that differ from the defaults, so a pane switch that
    // reset them would fail the comparison.
    outer->setSizes({240, outer->width() - 240});
    inner->setSizes({300, inner->height() - 300});
    const QList<int> outerSizes = outer->sizes();
    const QList<int> innerSizes = inner->sizes();
    // A zero-width right side would let a collapsed pane pass the checks unnoticed.
    ASSERT_GT(outerSizes[1], 0);

    const auto expectKept = [&] {
        EXPECT_EQ(outer->sizes(), outerSizes);
        EXPECT_EQ(inner->sizes(), innerSizes);
        EXPECT_FALSE(frame->RightView()->isHidden());
    };
    for (unsigned command : {CommandId::NetworkView, CommandId::MonitorView, CommandId::CardholdersView,
                             CommandId::GlobalSettings, CommandId::NavigationView}) {
        SCOPED_TRACE(command);
        Send(command);
        expectKept();
    }
    // A node is suspended while its network status is shown: the status panes come again.
    Send(CommandId::NetworkView);
    // Replacing the right pane twice with the same class repeats what happens while a node is
    // suspended on the network status; the splitter sizes must survive the repeat.
    frame->ReplaceLeftView(QStringLiteral("CRPBlankPane"));
    frame->ReplaceRightView(PaneKind::NetworkSettings, QStringLiteral("CRPNetworkStatusForm"));
    frame->ReplaceRightView(PaneKind::NetworkSettings, QStringLiteral("CRPNetworkStatusForm"));
    EXPECT_EQ(Right(), "CRPNetworkStatusForm");
    expectKept();
}

TEST_F(MainFrameTest, ToolbarButtonsKeepTheirPlacesAndIconsAreDrawnAtTheirSize)
{
    QApplication::processEvents();
    // Only the buttons whose object names start with "ToolButton" are counted, so other children
    // of the toolbar are left out.
    const QList<QToolButton*> buttons = frame->ToolBar()->findChildren<QToolButton*>(QRegularExpression("^ToolButton"));
    ASSERT_EQ(buttons.size(), 10);
    QList<QRect> places;
    QStringList texts;
    for (const QToolButton* button : buttons) {
        places << button->geometry();
        texts << button->text();
        // An icon whose actual size at the button's icon size equals that size has an image that
        // fills the button rather than a smaller one.
        EXPECT_EQ(button->icon().actualSize(button->iconSize()), button->iconSize()) << button->text().toStdString();
    }
    EXPECT_EQ(texts, (QStringList{"Navigation", "Cardholders", "Monitor", "Reports", "Setup", "Backup", "Set Time",
                                  "Clear Violated", "Reset", "Priority Access"}));
    // After each view switch every button must keep both its text and its geometry, so no button
    // is hidden, added or moved.
    for (unsigned command : {CommandId::MonitorView, CommandId::CardholdersView, CommandId::NavigationView}) {
        SCOPED_TRACE(command);
        Send(command);
        QApplication::processEvents();
        for (int i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->text(), texts[i]);
            EXPECT_EQ(buttons[i]->geometry(), places[i]);
        }
    }
}

TEST_F(MainFrameTest, NonAdministratorLosesTheToolbarOnTheCardholderView)
{
    // With administrator rights off, the cardholder view hides the toolbar and the communication
    // form's on/off-line controls, and other views show them again.
    frame->SetAdministrator(0);
    auto* comm = dynamic_cast<CCommControlForm*>(frame->CommView());
    ASSERT_NE(comm, nullptr);
    // The controls widget is found by an object name that is its numeric id written as text.
    const QWidget* controls = comm->findChild<QWidget*>(QString::number(CCommControlForm::IdOnOffLine));
    Send(CommandId::CardholdersView);
    EXPECT_TRUE(frame->ToolBar()->isHidden());
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->isHidden());
    Send(CommandId::NavigationView);
    EXPECT_FALSE(frame->ToolBar()->isHidden());
    EXPECT_FALSE(controls->isHidden());

    // Restoring the rights makes the cardholder view keep the toolbar.
    frame->SetAdministrator(1);
    Send(CommandId::CardholdersView);
    EXPECT_FALSE(frame->ToolBar()->isHidden());
}

TEST_F(MainFrameTest, CloseIsRefusedWhileTheProgrammingRunWorks)
{
    // The run's progress dialogs let waiting messages through: a close among them is refused.
    PostAppMessage(frame, Msg::WM_CLOSE);
    // The close is posted before the run starts, so it is delivered only while the run's progress
    // dialogs process waiting messages, and the return value 1 says the run itself still finished.
    ASSERT_EQ(app.Document()->PrepareNetworkProgramming(0, 0), 1);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(boxes.Texts(), QStringList("You cannot close Wardenfold while the network queue is being created."));
    // The run clears QueueBeingCreated when it ends, which is why the close after it succeeds.
    EXPECT_EQ(QueueBeingCreated, 0);
    EXPECT_TRUE(frame->close()) << "once the run is over the window closes";
}

TEST_F(MainFrameTest, BusyQueueAsksAndOnlyYesRequestsTheStop)
{
    int stopRequests = 0;
    // With the queue reported busy, a close asks the operator first; only a yes calls the stop
    // hook, and even then the window stays open until a later close.
    Hooks().queueBusy = [] { return true; };
    Hooks().requestStopAndClose = [&stopRequests] { ++stopRequests; };
    boxes.Answer(IDNO);
    frame->close();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(stopRequests, 0);
    boxes.Answer(IDYES);
    frame->close();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(stopRequests, 1);
    // One question is shown per refused close; the second begins with the database-update text.
    ASSERT_EQ(boxes.Shown().size(), 2);
    EXPECT_TRUE(boxes.Shown()[1].text.startsWith("Controller's database is being updated."));
    // The form closes the window after the next reply: that close goes through.
    frame->close();
    // After a stop has been requested, this last close asks nothing (the box count stays 2) and
    // hides the window.
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(boxes.Shown().size(), 2);
}

// A top-level window the main window does not own, open when the request comes.
enum class UnownedWindow { None, Dialog, TrayIcon, ToolTip };

// A later scheduled start asks the window to close. The window agrees only
// when its close asks nobody and ends it at once, and then closes with
// nothing run between its answer and its close: work that starts right
// after the answer (the next read of an event-log reading) finds it closed.
struct CloseRequestCase
{
    // The case name also becomes the test-name suffix through the generator given to the
    // instantiation.
    const char* name;
    // What the window is doing when the request comes.
    bool queueBusy;
    // Stands for a programming run by setting QueueBeingCreated to 1 before the request arrives.
    bool programmingRun;
    // When set, a modal dialog owned by the main window is in its own event loop when the request
    // arrives.
    bool ownedDialogOpen;
    UnownedWindow unowned;
    // The exact line expected back on the socket; "closing now\n" also means the window must end
    // hidden.
    const char* reply;
};

// Made as the program or Qt makes it: a dialog of the program's own, the
// icon an XEmbed tray holds, a tool tip.
std::unique_ptr<QWidget> MakeUnownedWindow(UnownedWindow kind)
{
    // Only the Dialog kind leads to "busy" in the cases below; the tray icon and the tool tip are
    // top-level windows too, but must not stop the close.
    switch (kind) {
    case UnownedWindow::None:
        return nullptr;
    case UnownedWindow::Dialog:
        return std::make_unique<QDialog>();
    case UnownedWindow::TrayIcon:
        // A parentless frameless window that bypasses the window manager, shown as an XEmbed tray
        // would hold an icon.
        return std::make_unique<QWidget>(nullptr,
                                         Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    case UnownedWindow::ToolTip:
        return std::make_unique<QLabel>(QStringLiteral("Data To Program"), nullptr, Qt::ToolTip);
    }
    // Reached only for a value outside the enumerators, and shows no window then.
    return nullptr;
}

// GoogleTest prints a case by its name in failure messages.
void PrintTo(const CloseRequestCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case runs with the started application of MainFrameTest.
class CloseRequest : public MainFrameTest, public testing::WithParamInterface<CloseRequestCase>
{
};

TEST_P(CloseRequest, WindowClosesAtOnceOnlyWhenItsCloseAsksNobody)
{
    const CloseRequestCase& c = GetParam();
    // The first probe returns the case's own value and queues a zero-time timer that makes the
    // queue busy; a window that lets events run between its answer and its close therefore finds
    // the queue at work at its next probe.
    bool busy = c.queueBusy;
    bool probed = false;
    Hooks().queueBusy = [&] {
        // The queue starts its next work as soon as events run again.
        if (!probed)
            QTimer::singleShot(0, [&busy] { busy = true; });
        probed = true;
        return busy;
    };
    // Reset to 0 near the end of the test, before MainFrameTest::TearDown calls ExitInstance, so
    // the exit does not see a run under way.
    QueueBeingCreated = c.programmingRun ? 1 : 0;
    const std::unique_ptr<QWidget> unowned = MakeUnownedWindow(c.unowned);
    if (unowned)
        unowned->show();
    // The request reaches the window through the single-instance server named after the program
    // folder, as a later scheduled start would send it.
    QLocalSocket asker;
    asker.connectToServer(CSingleInstance::ServerName(ProgramFolder()));
    ASSERT_TRUE(asker.waitForConnected(5000));
    asker.write("close\n");
    asker.flush();
    QElapsedTimer waited;
    waited.start();
    // Runs events in slices of 10 milliseconds until a whole reply line can be read or 5 seconds
    // have passed since the request was written.
    const auto awaitReply = [&] {
        while (!asker.canReadLine() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    // The program's own event loop, which a closed window ends: an owned
    // dialog left open answers from its own loop inside it.
    QDialog owned(frame);
    // Starting at Rejected lets the final check pass for cases that never open the owned dialog.
    int dialogResult = QDialog::Rejected;
    // Queued before exec, so it runs inside the application's own loop; in the owned-dialog case a
    // second timer waits for the reply inside the dialog's loop, and exec returns only when the
    // window closes the dialog.
    QTimer::singleShot(0, [&] {
        if (c.ownedDialogOpen) {
            QTimer::singleShot(0, &owned, awaitReply);
            dialogResult = owned.exec();
        }
        // A second call returns at once when the reply has already come in the dialog's loop.
        awaitReply();
        QCoreApplication::exit();
    });
    // A hard limit of 10 seconds ends the loop even if nothing ever answers, so a hang shows up as
    // a wrong reply rather than a stuck test.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(); });
    bound.start(10000);
    QApplication::exec();
    // readLine returns an empty array when no reply came, which fails the comparison with any
    // expected reply.
    const QByteArray reply = asker.readLine();
    EXPECT_EQ(reply, c.reply);
    EXPECT_EQ(frame->isVisible(), reply != "closing now\n");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("\n").toStdString();
    // The owned dialog must be closed as Cancel would close it, not accepted.
    EXPECT_EQ(dialogResult, QDialog::Rejected) << "closed as Cancel closes it";
    if (c.unowned == UnownedWindow::Dialog) {
        EXPECT_TRUE(unowned->isVisible()) << "a dialog it does not own is left open";
    }
    QueueBeingCreated = 0;
}

// Three of the seven cases are expected to reply "busy": a dialog the window does not own, a queue
// at work and a programming run.
INSTANTIATE_TEST_SUITE_P(
    ScheduledStart, CloseRequest,
    testing::Values(CloseRequestCase{"Idle", false, false, false, UnownedWindow::None, "closing now\n"},
                    CloseRequestCase{"OwnedDialogOpen", false, false, true, UnownedWindow::None, "closing now\n"},
                    CloseRequestCase{"DialogItDoesNotOwnOpen", false, false, false, UnownedWindow::Dialog, "busy\n"},
                    CloseRequestCase{"TrayIconShown", false, false, false, UnownedWindow::TrayIcon, "closing now\n"},
                    CloseRequestCase{"ToolTipShown", false, false, false, UnownedWindow::ToolTip, "closing now\n"},
                    CloseRequestCase{"QueueAtWork", true, false, false, UnownedWindow::None, "busy\n"},
                    CloseRequestCase{"ProgrammingRunUnderWay", false, true, false, UnownedWindow::None, "busy\n"}),
    [](const testing::TestParamInfo<CloseRequestCase>& info) { return std::string(info.param.name); });

TEST_F(MainFrameTest, QueueWorkDisablesFileNewBackupAndSetTime)
{
    bool busy = false;
    Hooks().queueBusy = [&busy] { return busy; };
    // An empty handler counts FileNew as handled; without it the action stays disabled whatever
    // the queue does, as the unhandled commands below show.
    Hooks().commands[CommandId::FileNew] = [] {};
    // UpdateCommandUI reads the queue hook again, so each flip of busy is seen only after this
    // call.
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->Action(CommandId::FileNew)->isEnabled());
    EXPECT_TRUE(frame->Action(CommandId::BackupRestoreMenu)->isEnabled());
    busy = true;
    frame->UpdateCommandUI();
    for (unsigned id : {CommandId::FileNew, CommandId::BackupRestoreMenu, CommandId::SetInstallationTime})
        EXPECT_FALSE(frame->Action(id)->isEnabled()) << id;
    // Commands nothing handles yet stay disabled.
    EXPECT_FALSE(frame->Action(CommandId::UnhandledToolbarButton)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::PriorityAccess)->isEnabled());
}

TEST_F(MainFrameTest, ClockShowsTheTimeOfTheInstalledClock)
{
    // The fixed instant reads 9:05 in the morning, and the pane text keeps its hour padded with a
    // space, two spaces before AM and a space at each end.
    FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 5), QTimeZone::utc()));
    Clock::Install(&clock);
    frame->UpdateClock();
    // The clock is uninstalled before the check, so a failing expectation cannot leave the fixed
    // clock in place for other tests.
    Clock::Install(nullptr);
    EXPECT_EQ(frame->ClockPaneText(), " 9:05  AM ");
}

TEST_F(MainFrameTest, LockIndicatorsStandBeforeTheClockAndShowWhileOn)
{
    // The indicators are found by object name, and their geometry must put them left to right
    // before the clock.
    const auto pane = [this](const char* name) { return frame->statusBar()->findChild<QLabel*>(name); };
    QLabel* caps = pane("CAP");
    QLabel* num = pane("NUM");
    QLabel* scroll = pane("SCRL");
    QLabel* clock = pane("Clock");
    ASSERT_TRUE(caps && num && scroll && clock);
    EXPECT_LT(caps->geometry().right(), num->geometry().left());
    EXPECT_LT(num->geometry().right(), scroll->geometry().left());
    EXPECT_LT(scroll->geometry().right(), clock->geometry().left());

    const struct
    {
        std::optional<LockKeyStates> states;
        const char* caps;
        const char* num;
        const char* scroll;
    } cases[] = {
        {LockKeyStates{true, false, true}, "CAP", "", "SCRL"},
        {LockKeyStates{false, true, false}, "", "NUM", ""},
        // A windowing system that reports nothing leaves every indicator blank.
        {std::nullopt, "", "", ""},
    };
    // Each case installs a source that returns its states; an indicator shows its name while its
    // key is on and nothing while it is off or when the source reports nothing.
    for (const auto& c : cases) {
        SetLockKeySource([&c] { return c.states; });
        frame->UpdateCommandUI();
        EXPECT_EQ(caps->text(), c.caps);
        EXPECT_EQ(num->text(), c.num);
        EXPECT_EQ(scroll->text(), c.scroll);
    }
    // Pressing a lock key in any widget shows its new state at once.
    SetLockKeySource([] { return std::optional<LockKeyStates>(LockKeyStates{true, false, false}); });
    // The release goes to the status bar, not the window, and no UpdateCommandUI follows, so the
    // indicator must be refreshed by the key event itself.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
    QApplication::sendEvent(frame->statusBar(), &release);
    EXPECT_EQ(caps->text(), "CAP");
    // An empty function gives the lock-key source back its default for later tests.
    SetLockKeySource({});
}

TEST_F(MainFrameTest, PromptsGoToTheStatusBarAndEveryToolbarButtonHasATooltip)
{
    QAction* priority = frame->Action(CommandId::PriorityAccess);
    EXPECT_EQ(priority->statusTip(), "Trigger all priority access relays in this installation");
    // showStatusText puts the action's status tip into the status bar as its current message.
    priority->showStatusText(frame);
    EXPECT_EQ(frame->statusBar()->currentMessage(), "Trigger all priority access relays in this installation");

    const QList<QToolButton*> buttons = frame->ToolBar()->findChildren<QToolButton*>(
        QRegularExpression("^ToolButton"));
    EXPECT_EQ(buttons.size(), 10);
    for (const QToolButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->toolTip().isEmpty());
        // Each tooltip must be a single non-empty line, so no button shows a blank or multi-line
        // tip.
        EXPECT_FALSE(button->toolTip().contains('\n'));
    }
    // The button is found by its object name, and its short tooltip differs from its longer status
    // tip.
    const auto* priorityButton = frame->ToolBar()->findChild<QToolButton*>("ToolButton32882");
    ASSERT_NE(priorityButton, nullptr);
    EXPECT_EQ(priorityButton->toolTip(), "Priority Access");
    EXPECT_EQ(priorityButton->statusTip(), "Trigger all priority access relays in this installation");
}

TEST_F(MainFrameTest, SetupMenuListsItsCommandsWithTheirKeys)
{
    QMenu* setup = nullptr;
    // The Setup menu is found by its text, ampersand included; if no menu has that text the
    // pointer stays null and the test stops.
    for (QAction* a : frame->menuBar()->actions()) {
        if (a->text() == "&Setup")
            setup = a->menu();
    }
    ASSERT_NE(setup, nullptr);
    QStringList items;
    // Each entry is written as text, a tab and its shortcut, so an entry without a key ends in a
    // bare tab.
    for (const QAction* a : setup->actions())
        items << a->text() + '\t' + a->shortcut().toString();
    EXPECT_EQ(items, QStringList({"&Global  network settings\tF7", "&Credentials\tF4", "&Network\tF2",
                                  "&Wardenfold\t", "&Printer\t"}));
}

TEST_F(MainFrameTest, NavigationHelpClickRunsTheAreaPressedAndReleasedOnIt)
{
    Send(CommandId::NavigationView);
    auto* help = dynamic_cast<CRPNavigationHelp*>(frame->RightView());
    ASSERT_NE(help, nullptr);
    // Dialog units (50, 80) lie in the cardholders area.
    const QPointF at = help->ToPixels(QRect(50, 80, 2, 2)).center();
    ASSERT_EQ(help->ToDialogUnits(at.toPoint()), QPoint(50, 80));
    const auto click = [help](QEvent::Type type, const QPointF& p) {
        QMouseEvent e(type, p, help->mapToGlobal(p), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(help, &e);
    };
    // A release with no press before it must do nothing, so the left pane stays blank.
    click(QEvent::MouseButtonRelease, at);
    EXPECT_EQ(Left(), "CRPBlankPane");
    // A press and a release over the same area open that area's view.
    click(QEvent::MouseButtonPress, at);
    click(QEvent::MouseButtonRelease, at);
    EXPECT_EQ(Left(), "CMenuUsers");
}

TEST_F(MainFrameTest, TestModeAndBackupWarningToggleWithTheirMessages)
{
    Send(CommandId::TestModeToggle);
    EXPECT_EQ(TestMode, 1);
    Send(CommandId::TestModeToggle);
    EXPECT_EQ(TestMode, 0);
    // The box shown by the toggle depends on the value before it: 1 before gives "Disable backup
    // warning.", any other value gives "Enable backup warning.".
    const int warning = app.GetBackupWarning();
    Send(CommandId::BackupWarningToggle);
    EXPECT_NE(app.GetBackupWarning(), warning);
    EXPECT_EQ(boxes.Texts(), (QStringList{"Test Mode enabled.", "Test Mode disabled.",
                                          warning == 1 ? "Disable backup warning." : "Enable backup warning."}));
}

TEST_F(MainFrameTest, RecentFileIsRefusedWhileTheNetworkIsProgrammed)
{
    // A busy queue refuses a recent file: OnOpenRecentFile returns false and the open installation
    // stays as it was.
    Hooks().queueBusy = [] { return true; };
    ASSERT_FALSE(app.RecentFiles().isEmpty());
    const QString open = app.Document()->GetPathName();
    EXPECT_FALSE(app.OnOpenRecentFile(CommandId::FileMruFirst));
    EXPECT_EQ(app.Document()->GetPathName(), open);
    EXPECT_EQ(boxes.Texts(), QStringList("You cannot open another installation file while the network is being programmed."));
}

TEST_F(MainFrameTest, WindowPlacementIsSavedAtCloseAndReadBackOnScreen)
{
    // Closing the window removes the data-to-program icon shown beforehand.
    frame->ShowDataToProgramIcon();
    EXPECT_TRUE(frame->HasDataToProgramIcon());
    frame->setGeometry(40, 30, 700, 500);
    ASSERT_TRUE(frame->close());
    EXPECT_FALSE(frame->HasDataToProgramIcon());
    // The placement saved at close is read back with the normal size set just before it.
    const auto placement = frame->LoadWindowPlacement();
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->normal.size(), QSize(700, 500));
    // A placement written by hand with these values is not returned for use, so the window would
    // not be placed by it.
    Profile::WriteString("Settings", "WindowPos", "0,1,-1,-1");
    EXPECT_FALSE(frame->LoadWindowPlacement());
}

TEST_F(ShellFixture, SecondInteractiveStartIsRefused)
{
    MessageBoxScript boxes;
    CWFApp first;
    // The first application holds the single-instance check, so the second start within the same
    // process is refused.
    ASSERT_TRUE(first.InitInstance({}));
    {
        CWFApp second;
        EXPECT_FALSE(second.InitInstance({}));
        second.ExitInstance();
    }
    // Exactly one box, with its own error title, is shown, and the first window stays visible.
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].text, "An instance of Wardenfold is already running.");
    EXPECT_EQ(boxes.Shown()[0].title, "Wardenfold Error");
    EXPECT_TRUE(first.MainFrame()->isVisible());
    first.ExitInstance();
}

TEST_F(ShellFixture, ScheduledBackupStepsClosesAndLogsTruthfully)
{
    MessageBoxScript boxes;
    CWFApp app;
    // A scheduled start with this argument runs minimised on the navigation help and performs its
    // backup step while idle.
    ASSERT_TRUE(app.InitInstance({"\\BM"}));
    EXPECT_TRUE(app.MainFrame()->isMinimized());
    EXPECT_EQ(app.MainFrame()->RightView()->objectName(), "CRPNavigationHelp");
    // Each round runs one idle step and then delivers posted events, including the window's posted
    // close; 100 rounds bound a run that never ends.
    for (int i = 0; i < 100 && app.MainFrame()->isVisible(); ++i) {
        app.OnIdle();
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_FALSE(app.MainFrame()->isVisible());
    EXPECT_EQ(TaskStepBackup, kStepDone);
    app.ExitInstance();

    // The log is read back as Latin-1, and its lines end with CR LF.
    QFile log(TaskSchedulerLog::FilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(text.startsWith("Task Scheduler Log for Wardenfold\r\n\r\n"));
    EXPECT_TRUE(text.contains(" Start-auto backup for " + kDemoTitle + "\r\nAuto-backup passed.\r\n"));
    EXPECT_TRUE(text.contains(" End auto-backup for " + kDemoTitle));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(ShellFixture, BadParameterShowsTheUsage)
{
    MessageBoxScript boxes;
    CWFApp app;
    // An unknown argument refuses the start with one box that begins with the usage text.
    EXPECT_FALSE(app.InitInstance({"\\AX"}));
    app.ExitInstance();
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_TRUE(boxes.Shown()[0].text.startsWith("INVALID COMMAND LINE ARGUMENT IN TASK SHCHEDULER"));
}

TEST_F(ShellFixture, MissingRecentInstallationGoesToOpenAnInstallation)
{
    // The recent list names an installation that does not exist, so the start first tells the
    // operator it cannot be found.
    StartedBefore(InstallationPath("Gone"));
    const QString other = MakeInstallationElsewhere();
    ASSERT_FALSE(other.isEmpty());
    MessageBoxScript boxes;
    int dialogs = 0;
    // The hook stands for the open-installation dialog and chooses the installation made
    // elsewhere.
    Hooks().openInstallationDialog = [&] {
        ++dialogs;
        return other;
    };
    CWFApp app;
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(app.Document()->GetPathName(), QFileInfo(other).absoluteFilePath());
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_TRUE(boxes.Shown()[0].text.startsWith("Wardenfold cannot locate "));
    app.ExitInstance();
    // The installation opened becomes the most recent one.
    EXPECT_EQ(Profile::GetString("Recent File List", "File1"), QFileInfo(other).absoluteFilePath());
}

TEST_F(ShellFixture, WithoutTheOpenDialogAMissingInstallationEndsAsACancelledChoiceWould)
{
    StartedBefore(InstallationPath("Gone"));
    MessageBoxScript boxes;
    CWFApp app;
    // With the dialog hook left at its default, the start fails and no installation is left open.
    EXPECT_FALSE(app.InitInstance({}));
    EXPECT_TRUE(app.Document()->GetPathName().isEmpty());
    app.ExitInstance();
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_TRUE(boxes.Shown()[0].text.startsWith("Wardenfold cannot locate "));
}

TEST_F(ShellFixture, OldInstallationIsRefusedAndNothingIsSaved)
{
    const QString demo = InstallationTemplate::EnsureDemoInstallation(env.ProgramFolderPath() + "/Installations");
    ASSERT_EQ(demo, InstallationPath(kDemoName));
    // Removing the Version section makes the file read as one made by an older version.
    PrivateProfile::DeleteSection("Version", demo);
    MessageBoxScript boxes;
    CWFApp app;
    EXPECT_FALSE(app.InitInstance({}));
    app.ExitInstance();
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_TRUE(boxes.Shown()[0].text.startsWith(
        "The installation you are trying to open was created with a version of Wardenfold prior to Wardix."));
    // The start marks the profile as not to be saved, so the first-launch flag keeps its default
    // of 1.
    EXPECT_EQ(SkipProfileSave, 1);
    EXPECT_EQ(Profile::GetInt("Setup", "First launch of Wardix", 1), 1);
    // ShellFixture::TearDown does not reset SkipProfileSave, so the test clears it itself.
    SkipProfileSave = 0;
}

// A window started while the queue's database or the settings every
// controller shares cannot be read closes, telling the file as one it cannot
// read, never as a missing one; the recent list keeps the installation, and
// the next start opens it.
TEST_F(ShellFixture, StartThatCannotReadAFileOfTheInstallationKeepsItRecent)
{
    const QString demo = InstallationTemplate::EnsureDemoInstallation(env.ProgramFolderPath() + "/Installations");
    StartedBefore(demo);
    // The installation's folder; the queue database and the shared settings file are looked for
    // under it.
    const QString site = QFileInfo(demo).absolutePath();
    const QString queue = site + "/Database/NetCommands.mdb";
    const QString settings = site + "/Vestrels/GlobalSettings.dat";
    const struct
    {
        QString path;
        Unreadable kind;
        QString told;
    } cases[] = {
        // SQLite takes a file whose size reads as 0 for an empty database: only a folder fails it.
        {queue, Unreadable::Folder, "Wardenfold cannot locate " + queue + " or there is a problem accessing it."},
        {settings, Unreadable::Folder, "Error reading the settings file " + settings + "."},
        {settings, Unreadable::FailingRead, "Error reading the settings file " + settings + "."},
    };
    // Each case moves the real file aside, puts an unreadable thing at its path, starts, and then
    // puts the real file back, so every case starts on a whole installation.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.path.toStdString() << ": " << Describe(c.kind));
        ASSERT_TRUE(QFile::rename(c.path, c.path + ".kept"));
        ASSERT_TRUE(MakeUnreadable(c.path, c.kind));
        MessageBoxScript boxes;
        {
            CWFApp app;
            EXPECT_FALSE(app.InitInstance({}));
            app.ExitInstance();
        }
        ASSERT_FALSE(boxes.Texts().isEmpty());
        // The first box must begin with the read error of that file; for the queue that text
        // starts with "cannot locate" in lower case.
        EXPECT_TRUE(boxes.Texts().front().startsWith(c.told)) << boxes.Texts().join("\n").toStdString();
        EXPECT_EQ(boxes.Texts().back(), "Unable to open " + site + ".\n\n" + kChooseAnotherAdvice);
        // The check is case-sensitive, so the lower-case queue message does not match "Cannot
        // locate", while the message for a missing file would.
        EXPECT_FALSE(boxes.Texts().join("\n").contains("Cannot locate")) << boxes.Texts().join("\n").toStdString();
        // The failed start leaves the installation first in the recent list.
        EXPECT_EQ(Profile::GetString("Recent File List", "File1"), demo);
        SkipProfileSave = 0;
        ASSERT_TRUE(RemoveUnreadable(c.path));
        ASSERT_TRUE(QFile::rename(c.path + ".kept", c.path));
    }
    MessageBoxScript boxes;
    CWFApp app;
    // With every file restored, the next start opens the same installation.
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(app.Document()->GetPathName(), demo);
    app.ExitInstance();
}

// A power cut can leave a database empty. The window tells it and goes on
// to offer another installation, from which a backup can be restored; the
// recent list keeps the damaged one, which the nightly runs meet and name.
TEST_F(ShellFixture, WindowStartedOnADamagedInstallationOffersAnotherAndKeepsItRecent)
{
    const QString demo = InstallationTemplate::EnsureDemoInstallation(env.ProgramFolderPath() + "/Installations");
    const QString site = QFileInfo(demo).absolutePath();
    const QString cards = site + "/Database/Cards.mdb";
    // A database file cut to zero bytes stands for what a power cut can leave.
    ASSERT_TRUE(QFile(cards).resize(0));
    const QString other = QFileInfo(MakeInstallationElsewhere()).absoluteFilePath();
    const QString fresh = InstallationPath("Fresh Site");
    const struct
    {
        const char* choice;
        QString answer;
        QString opened;
        QStringList recentAfter;
    } cases[] = {
        {"another installation", other, other, {other, demo}},
        {"a new installation", COpenInstallationDlg::kNewInstallationPath, fresh, {fresh, demo}},
        {"cancel", QString(), QString(), {demo}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        StartedBefore(demo);
        MessageBoxScript boxes;
        QStringList toldBeforeTheChoice;
        // The hook records the boxes shown before the choice is offered, then returns the case's
        // answer.
        Hooks().openInstallationDialog = [&] {
            toldBeforeTheChoice << boxes.Texts();
            // Choosing a new installation opens a modal name dialog; a zero-time timer fires
            // inside that dialog's loop, so the name can be typed and accepted.
            if (c.answer == COpenInstallationDlg::kNewInstallationPath) { // its name is asked next
                QTimer::singleShot(0, [] {
                    auto* named = qobject_cast<CNewInstallationDlg*>(QApplication::activeModalWidget());
                    ASSERT_NE(named, nullptr) << "no name was asked";
                    named->NameEdit()->setText("Fresh Site");
                    named->accept();
                });
            }
            return c.answer;
        };
        {
            CWFApp app;
            // The start succeeds only when an installation is left open; a cancelled choice fails
            // it.
            EXPECT_EQ(app.InitInstance({}), !c.opened.isEmpty());
            EXPECT_EQ(app.Document()->GetPathName(), c.opened);
            app.ExitInstance();
        }
        EXPECT_EQ(toldBeforeTheChoice, QStringList({"'" + cards + "' is damaged, or a read of it failed.",
                                                    "Unable to open " + site + ".\n\n" + kChooseAnotherAdvice}));
        // Nothing more may be shown after the choice, whether an installation was opened or the
        // choice was cancelled.
        EXPECT_EQ(boxes.Texts(), toldBeforeTheChoice) << "nothing more was told";
        for (int n = 0; n < c.recentAfter.size(); ++n)
            EXPECT_EQ(Profile::GetString("Recent File List", QStringLiteral("File%1").arg(n + 1)), c.recentAfter[n]);
        SkipProfileSave = 0;
    }

    // Nobody is there to choose in a scheduled run: it fails on the damaged one.
    StartedBefore(demo);
    int dialogs = 0;
    Hooks().openInstallationDialog = [&dialogs] {
        ++dialogs;
        return QString();
    };
    CWFApp app;
    // In a scheduled start the open dialog is never offered, and the damaged installation stays
    // first in the recent list.
    EXPECT_FALSE(app.InitInstance({"\\A"}));
    app.ExitInstance();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(Profile::GetString("Recent File List", "File1"), demo);
    SkipProfileSave = 0;
}

TEST_F(ShellFixture, VersionIsReadInTheCLocaleAndOneXIsRewritten)
{
    const QString path = env.Path("Versions.wfi");
    const struct
    {
        const char* stored;
        double read;
        const char* after;
    } cases[] = {{"1.5", 1.5, "2.00"}, {" 2.10abc", 2.1, " 2.10abc"}, {"1,5", 1.0, "2.00"}, {"x", 0.0, "x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PrivateProfile::WriteString("Version", "Installation Version", QString::fromLatin1(c.stored), path);
        // value_or(-1) makes a missing value fail the comparison, since no case expects -1.
        EXPECT_DOUBLE_EQ(CWFApp::ReadInstallationVersion(path).value_or(-1), c.read);
        EXPECT_EQ(PrivateProfile::GetString("Version", "Installation Version", "", path), QString::fromLatin1(c.after));
    }
}

} // namespace

namespace {

// The demo installation last used in winter, started in a Berlin summer.
class DaylightSavingStart : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The installation's modification time is what the start takes as its last use, so it is
        // set to the winter instant.
        demo = InstallationTemplate::EnsureDemoInstallation(env.ProgramFolderPath() + "/Installations");
        LastUsed(kWinter);
        Clock::Install(&clock);
    }
    void TearDown() override
    {
        Clock::Install(nullptr);
        ShellFixture::TearDown();
    }
    // The file is opened for writing because setFileTime works only on an open file.
    void LastUsed(const QDateTime& time)
    {
        QFile file(demo);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }

    // The two instants lie in winter and in summer, so in the clock's zone one falls outside and
    // the other inside daylight saving time.
    const QDateTime kWinter{QDate(2026, 1, 10), QTime(12, 0), QTimeZone::utc()};
    const QDateTime kSummer{QDate(2026, 7, 10), QTime(12, 0), QTimeZone::utc()};
    QString demo;
    // The clock's zone decides the daylight-saving state; in Europe/Berlin the summer instant is
    // in daylight saving time and the winter one is not.
    FixedClock clock{kSummer, QTimeZone("Europe/Berlin")};
};

TEST_F(DaylightSavingStart, ChangeQueuesTheTimeAndTellsTheOperator)
{
    MessageBoxScript boxes;
    CWFApp app;
    ASSERT_TRUE(app.InitInstance({}));
    // The demo's one active network is network 1; its time setting goes to all its nodes.
    CNetQueueNode* master = app.Document()->m_netQueue.GetNode(1, 1);
    ASSERT_NE(master, nullptr);
    // One time setting is queued for network 1 at the start.
    ASSERT_EQ(master->PendingCount(), 1u);
    EXPECT_EQ(boxes.Texts(), QStringList("Daylight Saving Time has changed since the last time the application was run."
                                         "\n\rUpdated date and time will be sent to the networks automatically after the"
                                         "\n\rnetworks are connected. Please connect to the networks."));

    // The clock tick sees no further change until the state flips again;
    // the flip tells the operator, and the time still waiting goes once.
    app.MainFrame()->UpdateClock();
    // The same instant shows no new change, so nothing more is queued.
    EXPECT_EQ(master->PendingCount(), 1u);
    // A later winter instant flips the daylight-saving state again during the session.
    clock.Set(QDateTime(QDate(2026, 11, 10), QTime(12, 0), QTimeZone::utc()));
    app.MainFrame()->UpdateClock();
    // The setting still waiting is not queued a second time, and the flip is told by a notice
    // rather than by another box.
    EXPECT_EQ(master->PendingCount(), 1u);
    EXPECT_EQ(boxes.Texts().size(), 1);
    CDlgDstPleaseConnect* notice = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The flip's notice is found among the visible top-level windows and must not be modal.
        if (auto* d = qobject_cast<CDlgDstPleaseConnect*>(w); d && d->isVisible())
            notice = d;
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isModal());
    EXPECT_EQ(notice->windowTitle(), "DST Changed, please connect");
    EXPECT_EQ(notice->Lines(),
              (QStringList{"The application has detected Daylight Saving Time change in your installation.",
                           "Updated date and time will be sent to the networks automatically after the",
                           "networks are connected. Please connect to the networks."}));

    CNetCommand command;
    // The queued command is a time setting whose first payload byte gives the standard-time mode,
    // as the clock now stands in winter.
    ASSERT_TRUE(master->TakeNextPending(command));
    EXPECT_EQ(command.m_kind, NetKind::TimeSetting);
    EXPECT_EQ(command.m_frameAddress, 0x1F);
    ASSERT_GE(command.m_payload.size(), 2);
    EXPECT_EQ(static_cast<std::uint8_t>(command.m_payload[0]), TimeSettingMode::StandardTime);
    EXPECT_EQ(command.m_payload[1], 0);
    app.ExitInstance();
}

// The time still owed from an earlier session and the change seen at the
// same start are one time setting: the network has it once.
TEST_F(DaylightSavingStart, TimeOwedAndAChangeSeenAtTheSameStartGoOnce)
{
    // Records that network 1 is still owed a time setting from an earlier session before this
    // start sees the change.
    ASSERT_TRUE(PendingTimeSetting::Owe(demo, {1}));
    MessageBoxScript boxes;
    CWFApp app;
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_EQ(boxes.Texts().size(), 1);
    CNetQueueNode* master = app.Document()->m_netQueue.GetNode(1, 1);
    ASSERT_NE(master, nullptr);
    // The owed setting and the one for the change are one command.
    EXPECT_EQ(master->PendingCount(), 1u);
    app.ExitInstance();
}

// The notice promises the new time at the next connect. Closed before any
// connect, or killed while the notice shows, the next start (which sees no
// change any more) queues the time again, until the network acknowledges it.
TEST_F(DaylightSavingStart, PromisedTimeOutlivesACloseOrACrashUntilTheNetworkHasIt)
{
    // The time settings a start leaves queued for network 1.
    const auto queuedTimeSettings = [](CWFApp& app) {
        // Takes every pending command of network 1 and keeps the time settings.
        std::vector<CNetCommand> settings;
        CNetQueueNode* master = app.Document()->m_netQueue.GetNode(1, 1);
        for (CNetCommand command; master && master->TakeNextPending(command);) {
            if (command.m_kind == NetKind::TimeSetting)
                settings.push_back(command);
        }
        return settings;
    };

    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed while the notice shows" : "closed before connecting");
        // Each pass starts from the winter instant, so the first start sees a change.
        LastUsed(kWinter);
        QByteArray atTheNotice;
        {
            MessageBoxScript boxes;
            // The presenter wraps the script's: it copies the installation file's bytes while the
            // daylight-saving box is on screen, then passes the box on, so the script still
            // records it.
            const MessageBoxPresenter script = SetMessageBoxPresenter([&](const MessageBoxRequest& box) {
                QFile file(demo);
                if (box.text.startsWith("Daylight Saving Time has changed") && file.open(QIODevice::ReadOnly))
                    atTheNotice = file.readAll();
                return script(box);
            });
            CWFApp app;
            ASSERT_TRUE(app.InitInstance({}));
            // The script's own presenter is put back once the start is done.
            SetMessageBoxPresenter(script);
            EXPECT_EQ(boxes.Texts().size(), 1);
            EXPECT_EQ(queuedTimeSettings(app).size(), 1u);
            app.ExitInstance();
        }
        ASSERT_FALSE(atTheNotice.isEmpty());
        // Writing back the bytes copied at the notice stands for a process killed while the notice
        // showed, before the exit saved anything.
        if (killed) {
            QFile file(demo);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(atTheNotice);
        }
        // The summer time stamp means the next start sees no change, so only the promise can queue
        // a setting.
        LastUsed(kSummer);
        {
            MessageBoxScript boxes;
            CWFApp app;
            ASSERT_TRUE(app.InitInstance({}));
            EXPECT_TRUE(boxes.Texts().isEmpty()) << "no change since the last start";
            const std::vector<CNetCommand> settings = queuedTimeSettings(app);
            ASSERT_EQ(settings.size(), 1u);
            EXPECT_EQ(settings[0].m_frameAddress, 0x1F);
            // The network's answer settles it.
            ASSERT_FALSE(settings[0].m_notifyWindow.isNull());
            // Sending the acknowledgement to the command's notify window settles the promise,
            // after which no network is owed.
            SendAppMessage(settings[0].m_notifyWindow, Msg::Ack);
            EXPECT_EQ(PendingTimeSetting::OwedNetworks(demo), std::vector<int>{});
            app.ExitInstance();
        }
        LastUsed(kSummer);
        {
            MessageBoxScript boxes;
            CWFApp app;
            ASSERT_TRUE(app.InitInstance({}));
            // Once acknowledged, a further start queues no time setting.
            EXPECT_TRUE(queuedTimeSettings(app).empty()) << "the network has the time";
            app.ExitInstance();
        }
    }
}

// When the installation file cannot keep the promise the operator is told,
// the time is queued all the same, and the file is left as it was.
TEST_F(DaylightSavingStart, PromiseTheFileCannotKeepIsToldAndTheTimeStillQueued)
{
    QFile before(demo);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    // A folder where the file's new content is written beside it.
    ASSERT_TRUE(QDir().mkpath(demo + ".new"));

    MessageBoxScript boxes;
    CWFApp app;
    ASSERT_TRUE(app.InitInstance({}));
    // The opening's own write of the file fails first, then the promise's.
    const QString writeError = "Error writing installation settings to file: " + demo;
    ASSERT_EQ(boxes.Texts().size(), 3);
    EXPECT_EQ(boxes.Texts()[0], writeError);
    EXPECT_EQ(boxes.Texts()[1], writeError);
    EXPECT_TRUE(boxes.Texts()[2].startsWith("Daylight Saving Time has changed"));
    CNetQueueNode* master = app.Document()->m_netQueue.GetNode(1, 1);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->PendingCount(), 1u);
    QFile after(demo);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The file keeps its bytes, and the time is still queued.
    EXPECT_EQ(after.readAll(), bytes);
    ASSERT_TRUE(QDir().rmdir(demo + ".new"));
    app.ExitInstance();
}

TEST_F(MainFrameTest, SetInstallationTimeQueuesTheTimeEvenWhenNotConnected)
{
    CNetQueueNode* master = app.Document()->m_netQueue.GetNode(1, 1);
    ASSERT_NE(master, nullptr);
    const std::size_t before = master->PendingCount();
    // The time is queued whether or not the network is connected, and the operator is asked to
    // connect.
    Send(CommandId::SetInstallationTime);
    EXPECT_EQ(master->PendingCount(), before + 1);
    EXPECT_EQ(boxes.Texts(), QStringList("Network is not connected. Please connect to the network."));
}

TEST_F(MainFrameTest, ConnectedTimeChangeShowsTheTimeSentNotice)
{
    // The notice is a child of the main window, found by type.
    ShowDstChangeNotice(false, true);
    const auto notices = frame->findChildren<CDlgDstTimeSent*>();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0]->isVisible());
    EXPECT_EQ(notices[0]->windowTitle(), "DST Changed, installation time sent");
    EXPECT_EQ(notices[0]->Lines(), (QStringList{"The application has detected Daylight Saving Time change in your "
                                                "installation.",
                                                "Updated date and time has been sent to the networks."}));
    // OK closes it and it goes.
    QPointer<CDlgDstTimeSent> gone = notices[0];
    // Accepting deletes the notice later; delivering the deferred deletions makes that happen, so
    // the guarded pointer becomes null.
    gone->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(MainFrameTest, UnknownViewClassIsRefusedAndThePanesStay)
{
    QWidget* left = frame->UpperLeftView();
    QWidget* right = frame->RightView();
    // Each unknown class is refused with its own box, in call order, and the panes shown before
    // stay in place and visible.
    frame->ReplaceRightView(PaneKind::Reports, QStringLiteral("CNoSuchView"));
    frame->ReplaceLeftView(QStringLiteral("CNoSuchMenu"));
    EXPECT_EQ(frame->RightView(), right);
    EXPECT_EQ(frame->UpperLeftView(), left);
    EXPECT_TRUE(right->isVisible());
    EXPECT_TRUE(left->isVisible());
    EXPECT_EQ(boxes.Texts(), QStringList({"The view CNoSuchView is not known: it cannot be shown.",
                                          "The view CNoSuchMenu is not known: it cannot be shown."}));
}

TEST(MainFrameCreation, AViewThatCannotBeMadeFailsTheStart)
{
    TestEnvironment env;
    MessageBoxScript boxes;
    // The view registry lasts for the whole process, so once another test has registered the
    // communication form this test cannot run.
    if (IsViewClassRegistered(QStringLiteral("CCommControlForm")))
        GTEST_SKIP() << "an earlier test of this process registered the communication form";
    CWFApp app;
    // Without the communication form the window cannot be made, so the start fails with one box.
    EXPECT_FALSE(app.InitInstance({}));
    app.ExitInstance();
    EXPECT_EQ(boxes.Texts(), QStringList({"The view CCommControlForm is not known: it cannot be shown."}));
}

TEST_F(MainFrameTest, PaneWindowsByRowAndColumn)
{
    // Row 0 holds the upper-left and right panes, row 1 column 0 the communication view; other
    // positions, negative ones included, give null.
    EXPECT_EQ(GetPaneWindow(0, 1), frame->RightView());
    EXPECT_EQ(GetPaneWindow(0, 0), frame->UpperLeftView());
    EXPECT_EQ(GetPaneWindow(1, 0), frame->CommView());
    EXPECT_EQ(GetPaneWindow(1, 1), nullptr);
    EXPECT_EQ(GetPaneWindow(-1, 0), nullptr);
}

} // namespace

namespace {

TEST_F(MainFrameTest, FailedFileOpenOpensThePreviousInstallationAgain)
{
    const QString demo = app.Document()->GetPathName();
    const QStringList recent = app.RecentFiles();
    const QString broken = env.Path("Broken/Broken.wfi");
    // The hook stands for the installations dialog and returns a path that does not exist.
    Hooks().installationsDialog = [&broken] { return broken; };
    Send(CommandId::FileOpen);
    // The failure says the previous installation is opened again, and it is, with the same recent
    // list.
    EXPECT_EQ(boxes.Texts(), QStringList("Unable to open " + env.Path("Broken") +
                                         ".\n\nThe installation that was open before is opened again."));
    EXPECT_EQ(app.Document()->GetPathName(), demo);
    EXPECT_EQ(app.Document()->m_bInstallationOpen, 1);
    EXPECT_EQ(SkipProfileSave, 0);
    EXPECT_EQ(app.RecentFiles(), recent);
    EXPECT_TRUE(frame->windowTitle().startsWith(kDemoTitle + " - "));
    // Delivering posted events shows that no close was posted.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(frame->isVisible());

    app.ExitInstance();
    EXPECT_EQ(Profile::GetString("Recent File List", "File1"), demo);
    // The first-launch flag read as 0 after the exit shows the profile was saved.
    EXPECT_EQ(Profile::GetInt("Setup", "First launch of Wardix", 1), 0) << "the profile was saved";
}

TEST_F(MainFrameTest, FailedReopenOfTheOpenInstallationClosesKeepingTheProfile)
{
    const QString demo = app.Document()->GetPathName();
    // The installation itself can no longer be opened, as after a failed database rebuild.
    ASSERT_TRUE(QFile::remove(QFileInfo(demo).absolutePath() + "/Vestrels/GlobalSettings.dat"));
    EXPECT_FALSE(app.OpenDocumentFile(demo));
    ASSERT_GE(boxes.Texts().size(), 2);
    EXPECT_TRUE(boxes.Texts().front().startsWith("Cannot locate "));
    // The last box says the program will close, and the posted close hides the window.
    EXPECT_EQ(boxes.Texts().back(), "Unable to open " + QFileInfo(demo).absolutePath() + ".\n\nWardix will close.");
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(frame->isVisible());

    app.ExitInstance();
    EXPECT_EQ(Profile::GetString("Recent File List", "File1"), demo);
    EXPECT_EQ(Profile::GetInt("Setup", "First launch of Wardix", 1), 0) << "the profile was saved";
}

TEST_F(MainFrameTest, OptimizeWhoseReopenFailsClosesKeepingTheProfile)
{
    const QString demo = app.Document()->GetPathName();
    const QString folder = QFileInfo(demo).absolutePath();
    const QString users = folder + "/Database/Users.mdb";
    // A read-only database makes the compaction's reopen fail.
    ASSERT_TRUE(QFile::setPermissions(users, QFile::ReadOwner));
    DatabaseCompaction::Optimize(*app.Document());
    // The permissions are restored before any assertion can stop the test, so cleanup can still
    // remove the file.
    ASSERT_TRUE(QFile::setPermissions(users, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_FALSE(boxes.Texts().isEmpty());
    EXPECT_FALSE(boxes.Texts().contains("The internal database has been optimized."));
    EXPECT_EQ(boxes.Texts().back(), "Unable to open " + folder + ".\n\nWardix will close.");
    // After the failed reopen the shared recordset is closed.
    EXPECT_FALSE(g_setVestrels.IsOpen()) << "no half-open installation";
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(frame->isVisible());

    app.ExitInstance();
    EXPECT_EQ(Profile::GetString("Recent File List", "File1"), demo);
}

} // namespace

namespace {

TEST_F(MainFrameTest, InstallationWithAFailedNodeOpensOnTheNetworkStatus)
{
    const QString demo = app.Document()->GetPathName();
    Send(CommandId::CardholdersView);
    // Reopening with every node answering keeps the panes that were shown.
    ASSERT_TRUE(app.OpenDocumentFile(demo));
    EXPECT_EQ(Left(), "CMenuUsers") << "nothing failed: the panes stay";

    // Node 2 of network 1 failed when the installation was last used.
    NodeLinkState[0][1] = kNodeStateFailed;
    // The failed state is set just before the reopen and set back right after it, before any
    // assertion could stop the test, so it does not reach later tests.
    ASSERT_TRUE(app.OpenDocumentFile(demo));
    NodeLinkState[0][1] = kNodeStateAnswers;
    EXPECT_EQ(Left(), "CRPBlankPane");
    EXPECT_EQ(Right(), "CRPNetworkStatusForm");
    // The failed node is suspended, and the window opens on the network status.
    EXPECT_EQ(app.Document()->m_netQueue.GetNode(1, 2)->GetState(), CNetQueueNode::Suspended);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

} // namespace
