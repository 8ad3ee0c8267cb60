#include "app/CMainFrame.h"
#include "app/CRPNavigationHelp.h"
#include "app/CWFApp.h"
#include "app/CWFDoc.h"
#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "platform/WindowMessages.h"
#include "tests/app/PlainOperator.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/StandInViews.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPrinter>

#include <gtest/gtest.h>

// Lets gtest print a QString in a failure message as quoted text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The started program on the demo installation, for a plain operator.
class CommandRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterStandInViews();
        // If start-up fails, the test stops here, before frame would be used while still null.
        ASSERT_TRUE(app.InitInstance({}));
        frame = app.MainFrame();
    }
    void TearDown() override
    {
        app.ExitInstance();
        Hooks() = ShellHooks{};
    }

    QString Left() const { return frame->UpperLeftView()->objectName(); }
    // True only when the frame's handler returned nonzero, which the tests read as "the command
    // ran".
    bool Send(unsigned command) { return SendAppMessage(frame, Msg::WM_COMMAND, command) != 0; }
    bool Post(unsigned command)
    {
        PostAppMessage(frame, Msg::WM_COMMAND, command);
        // Posting only queues the message; delivering the frame's posted events here makes it run
        // before the caller checks. The return value carries no result.
        QCoreApplication::sendPostedEvents(frame);
        return true;
    }
    bool Trigger(unsigned command)
    {
        // Goes through the QAction, the path that menu, toolbar and shortcut share; a disabled
        // action does not fire.
        frame->Action(command)->trigger();
        return true;
    }
    // A press and release on the navigation-help area at the point in dialog units.
    bool ClickNavigationHelp(const QPoint& dialogUnits)
    {
        // Switches to the navigation view first, so that the right view is the help view that gets
        // clicked.
        if (!Send(CommandId::NavigationView))
            return false;
        auto* help = dynamic_cast<CRPNavigationHelp*>(frame->RightView());
        if (!help)
            return false;
        // The centre of a 2-by-2 dialog-unit rectangle, in pixels, falls inside the area at that
        // position at any scale.
        const QPointF at = help->ToPixels(QRect(dialogUnits, QSize(2, 2))).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The press reports the left button as held; the release reports no button held.
            QMouseEvent e(type, at, help->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(help, &e);
        }
        return true;
    }

    TestEnvironment env;
    MessageBoxScript boxes;
    CWFApp app;
    CMainFrame* frame = nullptr;
};

TEST_F(CommandRules, PlainOperatorCannotOpenMonitorFromAnySource)
{
    LogInPlainOperator(app, 0);
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->Action(CommandId::MonitorView)->isEnabled());
    const struct
    {
        const char* source;
        std::function<void()> run;
    } sources[] = {
        {"menu, toolbar and key", [this] { Trigger(CommandId::MonitorView); }},
        {"sent message", [this] { EXPECT_FALSE(Send(CommandId::MonitorView)); }},
        {"posted message", [this] { Post(CommandId::MonitorView); }},
        // Dialog units (50, 125) lie in the monitor area.
        {"navigation help", [this] { ASSERT_TRUE(ClickNavigationHelp(QPoint(50, 125))); }},
    };
    for (const auto& s : sources) {
        SCOPED_TRACE(s.source);
        s.run();
        EXPECT_NE(Left(), "CMenuMonitorDlg");
    }
    // The same click opens the monitor for an operator with the right.
    LogInPlainOperator(app, 3);
    ASSERT_TRUE(ClickNavigationHelp(QPoint(50, 125)));
    EXPECT_EQ(Left(), "CMenuMonitorDlg");
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(CommandRules, EachViewNeedsItsPrivilege)
{
    const struct
    {
        unsigned command;
        int privilege;
        const char* left;
    } cases[] = {
        {CommandId::MonitorView, 3, "CMenuMonitorDlg"},
        {CommandId::EventLogReport, 1, "CMenuEventLog"},
        {CommandId::PrintReports, 1, "CMenuReports"},
        {CommandId::NetworkView, 4, "CMainMenu"},
    };
    for (const auto& c : cases) {
        // Tries no privilege, a wrong one (3 where 1 is needed, otherwise 1) and the needed one.
        // For MonitorView that is kNoPrivilege, 1 and 3, and only 3 is allowed.
        for (int held : {kNoPrivilege, c.privilege == 1 ? 3 : 1, c.privilege}) {
            SCOPED_TRACE(testing::Message() << c.command << " with privilege " << held);
            // Going back to navigation before each login keeps the view left by an earlier case
            // from passing the view check.
            ASSERT_TRUE(Send(CommandId::NavigationView));
            LogInPlainOperator(app, held);
            frame->UpdateCommandUI();
            const bool allowed = held == c.privilege;
            EXPECT_EQ(frame->Action(c.command)->isEnabled(), allowed);
            EXPECT_EQ(Send(c.command), allowed);
            EXPECT_EQ(Left() == c.left, allowed);
        }
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(CommandRules, PriorityAccessAndClearViolatedNeedTheDoorRight)
{
    // Wired as the program wires them.
    Hooks().commands[CommandId::PriorityAccess] = [this] { app.Document()->OnPriorityAccess(); };
    Hooks().commands[CommandId::ClearLastViolated] = [this] { app.Document()->ClearLastViolation(0, 0); };
    // The given cases for privilege 3, plus an operator holding only privilege 1, who must be
    // refused.
    std::vector<OperatorCase> cases = CasesForRight(3);
    cases.push_back({"an operator with only Report Generation", [](CWFApp& a) { LogInPlainOperator(a, 1); }, false});
    const QString offLine = "Must be connected to the network to execute this command.";
    for (const OperatorCase& c : cases) {
        c.logIn(app);
        frame->UpdateCommandUI();
        const struct
        {
            const char* source;
            unsigned command;
            std::function<void()> run;
        } sources[] = {
            {"Priority Access, menu and toolbar", CommandId::PriorityAccess,
             [this] { Trigger(CommandId::PriorityAccess); }},
            {"Priority Access, sent message", CommandId::PriorityAccess, [this] { Send(CommandId::PriorityAccess); }},
            // Dialog units (250, 160) lie in the priority-access area.
            {"Priority Access, navigation help", CommandId::PriorityAccess,
             [this] { ASSERT_TRUE(ClickNavigationHelp(QPoint(250, 160))); }},
            {"Clear Violated, menu and toolbar", CommandId::ClearLastViolated,
             [this] { Trigger(CommandId::ClearLastViolated); }},
            {"Clear Violated, sent message", CommandId::ClearLastViolated,
             [this] { Send(CommandId::ClearLastViolated); }},
        };
        for (const auto& s : sources) {
            SCOPED_TRACE(std::string(c.who) + ", " + s.source);
            EXPECT_EQ(frame->Action(s.command)->isEnabled(), c.holdsRight);
            // Only the boxes shown after this point are compared, so earlier sources in the loop
            // do not count.
            const qsizetype shown = boxes.Texts().size();
            s.run();
            // Off-line, the command says so: the box shows that it ran.
            EXPECT_EQ(boxes.Texts().mid(shown), c.holdsRight ? QStringList(offLine) : QStringList());
        }
    }
}

TEST_F(CommandRules, BusyQueueStopsTheIdleQueueCommandsWhateverTheSource)
{
    bool busy = true;
    int installationDialogs = 0;
    // Reads busy by reference, so setting it false later frees the queue without hooking again.
    Hooks().queueBusy = [&busy] { return busy; };
    // Counts each time File Open reaches the installations dialog.
    Hooks().installationsDialog = [&installationDialogs] {
        ++installationDialogs;
        return QString();
    };
    LogInPlainOperator(app, 4);
    frame->UpdateCommandUI();
    for (unsigned id : {CommandId::FileOpen, CommandId::BackupRestoreMenu, CommandId::SetInstallationTime}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(frame->Action(id)->isEnabled());
        EXPECT_FALSE(Send(id));
    }
    // Set Installation Time would have said the network is not connected.
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(installationDialogs, 0);

    busy = false;
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->Action(CommandId::FileOpen)->isEnabled());
    EXPECT_TRUE(Send(CommandId::FileOpen));
    EXPECT_EQ(installationDialogs, 1);
}

TEST_F(CommandRules, ConfigureNetworkRunDirectlySaysTheRightIsMissingAndSwitches)
{
    LogInPlainOperator(app, 0);
    // Called directly, bypassing the action's enabled state, so the handler's own check is what
    // refuses.
    frame->OnConfigureNetwork();
    EXPECT_EQ(boxes.Texts(), QStringList("User does not have privileges to configure the network."));
    EXPECT_EQ(Left(), "CMainMenu");
    EXPECT_EQ(frame->RightView()->objectName(), "CRPNetworkStatusForm");
    EXPECT_TRUE(frame->Action(CommandId::NetworkView)->isChecked());
}

TEST_F(CommandRules, PrintSetupKeepsThePrinterChoiceUntilTheNextOne)
{
    std::optional<QPageLayout::Orientation> choice = QPageLayout::Landscape;
    int shown = 0;
    app.GetPrintSetup().SetDialog([&](QPrinter& printer, QWidget*) {
        ++shown;
        if (!choice)
            return false;
        printer.setPageOrientation(*choice);
        return true;
    });
    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->Action(CommandId::FilePrintSetup)->isEnabled());
    EXPECT_TRUE(Send(CommandId::FilePrintSetup));
    EXPECT_EQ(app.GetPrintSetup().Printer().pageLayout().orientation(), QPageLayout::Landscape);
    choice.reset();
    // The second setup is cancelled; the count shows the dialog did appear, and the printer keeps
    // Landscape from the first choice.
    EXPECT_TRUE(Send(CommandId::FilePrintSetup));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(app.GetPrintSetup().Printer().pageLayout().orientation(), QPageLayout::Landscape);
}

} // namespace
