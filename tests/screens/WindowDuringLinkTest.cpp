#include "app/CDlgDstTimeSent.h"
#include "app/CMainFrame.h"
#include "app/CWFDoc.h"
#include "app/PendingTimeSetting.h"
#include "cardholders/CIndividualDlg.h"
#include "cardholders/CRPUser.h"
#include "cardholders/CUserMediaTab.h"
#include "common/CommandIds.h"
#include "config/CNetworkSettingDlg.h"
#include "config/CScheduleBar.h"
#include "config/CTabTelephoneDirectory.h"
#include "config/CTabTimeZones.h"
#include "config/CTabValGroups.h"
#include "config/PeriodValues.h"
#include "database/GlobalRecordsets.h"
#include "image/CVLMemory.h"
#include "link/CCommLink.h"
#include "link/CModem.h"
#include "link/CNetCommandQueue.h"
#include "link/LinkConnection.h"
#include "link/LinkState.h"
#include "link/LinkTiming.h"
#include "link/NetCommandKinds.h"
#include "link/NetRunResults.h"
#include "link/WireFrame.h"
#include "linkforms/CCommControlForm.h"
#include "linkforms/CDlgConnecting.h"
#include "linkforms/CDlgNetworkConnection.h"
#include "linkforms/CNewNodeWizard.h"
#include "linkforms/CRPNetworkStatusForm.h"
#include "linkforms/CWizardNewNode1.h"
#include "linkforms/CWizardNewNode2.h"
#include "linkforms/NodeButtons.h"
#include "platform/Clock.h"
#include "platform/ControlRegistry.h"
#include "platform/Profile.h"
#include "tests/app/AnnexController.h"
#include "tests/app/PanelBanks.h"
#include "tests/fixtures/LinkMessageRecorder.h"
#include "tests/fixtures/ModemOnLine.h"
#include "tests/fixtures/PanelLine.h"
#include "tests/fixtures/SimulatedNetwork.h"
#include "tests/screens/ScreenTour.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ShortcutKey.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace NodeMenu;

constexpr int kNetA = 1;
constexpr int kWatchMs = 20;
// Far above what a dialog waits for in a test: only one that never ends is closed.
constexpr int kDialogBoundMs = 20000;

// The program's window on the demo, its controllers A1-A3 simulated on a
// pseudo-terminal at COM1, and nothing at all answering at A4-A8: a site
// whose other panels are not installed yet. The connect's pass polls every
// address, so it waits on each empty one.
class WindowDuringLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ControlRegistry::SetLocation(QString::fromUtf8(TEST_CONTROL_REGISTRY));
        for (int node : {1, 2, 3})
            line.WithNode(node, [](PanelSimulator& panel) { panel.SetStatusRecord(PanelSimulator::SupportedStatus()); });
        for (int node = 4; node <= 8; ++node)
            line.SetNodeMode(node, PanelLine::NodeMode::Silent);
        ASSERT_TRUE(tour.Start());
        // The program's start makes its link objects; the tour does not.
        ReachPanelsOn(line);
    }
    void TearDown() override
    {
        if (Form() && Form()->IsConnected())
            Form()->Disconnect();
        CommPort.reset();
        ControlRegistry::SetLocation({});
    }

    CCommControlForm* Form() const { return qobject_cast<CCommControlForm*>(tour.Frame()->CommView()); }
    QWidget* RightView() const { return tour.Frame()->RightView(); }
    CRPNetworkStatusForm* StatusPane() const { return qobject_cast<CRPNetworkStatusForm*>(RightView()); }
    int PollCursor() { return tour.Document()->m_netQueue.GetPollCursor(); }
    // The connect's pass is past the empty addresses; later passes poll A1-A3 only.
    bool PassIsOver() { return PollCursor() < 4; }

    // Requests of the kind the program has sent on the line to the address.
    static int RequestsTo(const PanelLine& on, std::uint8_t address, std::uint8_t kind)
    {
        int requests = 0;
        for (const PanelLine::Traffic& traffic : on.TrafficLog()) {
            const QByteArray& frame = traffic.frame;
            requests += traffic.fromProgram && Frame::ByteAt(frame, Frame::kAddressOffset) == address
                && (Frame::ByteAt(frame, Frame::kCodeOffset) & 0x7F) == kind;
        }
        return requests;
    }

    // Link logins the panels have had: one for each connect.
    int Logins() const { return RequestsTo(line, 0x11, NetKind::LinkLogin); }

    // Goes on line and waits until the connect's pass polls the empty addresses.
    void ConnectIntoThePass()
    {
        Form()->findChild<QAbstractButton*>(QString::number(CCommControlForm::IdOnOffLine))->click();
        ASSERT_TRUE(Form()->IsConnected()) << NetRunResults::ReasonLine(kNetA).toStdString();
        ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return PollCursor() >= 4; }));
    }

    // The status pane shown, then on line until the pass polls the empty addresses.
    CRPNetworkStatusForm* StatusPaneInThePass()
    {
        tour.Frame()->ShowNetworkStatusPanes();
        ScreenTour::Settle();
        ConnectIntoThePass();
        return HasFatalFailure() ? nullptr : StatusPane();
    }

    // Runs then once, as soon as until holds, from whatever event loop runs:
    // the nested one of an open menu or dialog too.
    static void When(QObject* context, std::function<bool()> until, std::function<void()> then)
    {
        auto* timer = new QTimer(context);
        QObject::connect(timer, &QTimer::timeout, context, [timer, until = std::move(until), then = std::move(then)] {
            if (!until())
                return;
            timer->stop();
            then();
        });
        timer->start(kWatchMs);
    }

    // Runs then once the pass running, or the one that starts next, has
    // polled the empty addresses and ended.
    void WhenThePassIsOver(QObject* context, std::function<void()> then)
    {
        When(
            context, [this] { return PollCursor() >= 4; },
            [this, context, then = std::move(then)] { When(context, [this] { return PassIsOver(); }, then); });
    }

    // A held switch is tried again after a while: a test looks after it.
    static void WaitPastHeldSwitches()
    {
        QEventLoop loop;
        QTimer::singleShot(3 * CMainFrame::kHeldSwitchRetryMs, &loop, &QEventLoop::quit);
        loop.exec();
        ScreenTour::Settle();
    }

    // The settings editor, opened once the connect's pass is over.
    void OpenTheSettingsEditorAfterThePass(QPointer<CNetworkSettingDlg>& editor)
    {
        ConnectIntoThePass();
        ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return PassIsOver(); }));
        tour.Command(CommandId::GlobalSettings);
        ScreenTour::Settle();
        editor = qobject_cast<CNetworkSettingDlg*>(RightView());
        ASSERT_TRUE(editor);
    }

    // A2 falls silent; returns once the link has reconnected and any switch
    // it asked for has been tried.
    void SilenceA2UntilTheReconnect()
    {
        const int logins = Logins();
        line.SetNodeMode(2, PanelLine::NodeMode::Silent);
        ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return Logins() > logins && Form()->IsConnected(); }))
            << "the reconnect after A2 fell silent";
        WaitPastHeldSwitches();
    }

    // Types into a field as the operator does, key by key.
    static void Type(QWidget* field, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &release);
        }
    }

    // The names page filled and Next pressed; Finish once the panel has
    // answered and the pass running when the wizard opened, or the one that
    // starts next, has polled the empty addresses and ended.
    void FinishAfterThePass(CNewNodeWizard& wizard, int& finishedAfterAPass)
    {
        const auto field = [&wizard](int id) { return wizard.NamesPage().findChild<QLineEdit*>(QString::number(id)); };
        field(CWizardNewNode1::IdControllerName)->setText("Loading dock");
        field(CWizardNewNode1::IdChannelA)->setText("Dock door");
        field(CWizardNewNode1::IdChannelC)->clear();
        wizard.show();
        wizard.next();
        // A wizard that cannot finish is closed, so that the test ends.
        QTimer::singleShot(kDialogBoundMs, &wizard, &QDialog::reject);
        auto passOver = std::make_shared<bool>(false);
        WhenThePassIsOver(&wizard, [passOver] { *passOver = true; });
        When(
            &wizard, [&wizard, passOver] { return *passOver && wizard.button(QWizard::FinishButton)->isEnabled(); },
            [&wizard, &finishedAfterAPass] {
                ++finishedAfterAPass;
                wizard.button(QWizard::FinishButton)->click();
            });
    }

public:
    MessageBoxScript& Boxes() { return boxes; }

protected:
    TestEnvironment env;
    MessageBoxScript boxes;
    // Slow enough that the answering panels are never taken for silent ones
    // on a loaded machine: a reconnect would show the status pane again.
    LinkTiming::ScopedScale timing{0.1};
    PanelLine line{kNetA, {1, 2, 3}};
    ScreenTour tour;
};

// The status pane's node menu, opened before the pass meets its first empty
// address, stays open through the pass, then does what the operator picks
// in it: the status pane the pass asked for meanwhile is shown already and
// does not come back over the form picked.
TEST_F(WindowDuringLink, NodeMenuHeldOpenThroughThePassThenOpensNodeSetup)
{
    tour.Frame()->ShowNetworkStatusPanes();
    ScreenTour::Settle();
    QPointer<CRPNetworkStatusForm> pane = StatusPane();
    ASSERT_TRUE(pane);
    Form()->findChild<QAbstractButton*>(QString::number(CCommControlForm::IdOnOffLine))->click();
    ASSERT_TRUE(Form()->IsConnected()) << NetRunResults::ReasonLine(kNetA).toStdString();
    bool openBeforeTheEmptyAddresses = false;
    bool openAtTheEnd = false;
    pane->trackPopup = [&](QMenu& menu, const QPoint& at) -> unsigned {
        openBeforeTheEmptyAddresses = PollCursor() < 4;
        WhenThePassIsOver(
            &menu,
            [&] {
                openAtTheEnd = menu.isVisible();
                for (QAction* action : menu.actions()) {
                    if (action->data().toUInt() == kNodeSetup)
                        menu.setActiveAction(action);
                }
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(&menu, &enter);
            });
        const QAction* chosen = menu.exec(at);
        return chosen ? chosen->data().toUInt() : 0;
    };
    pane->NodeButton(kNetA, 1)->click();
    EXPECT_TRUE(openBeforeTheEmptyAddresses);
    EXPECT_TRUE(openAtTheEnd);
    WaitPastHeldSwitches();
    EXPECT_EQ(RightView()->objectName(), "CSingleVLSettingForm");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

TEST_F(WindowDuringLink, NetworkDialogHeldOpenThroughThePassThenTakesItsAnswer)
{
    QPointer<CRPNetworkStatusForm> pane = StatusPaneInThePass();
    ASSERT_TRUE(pane);
    bool openAtTheEnd = false;
    pane->runNetworkDialog = [&](CDlgNetworkConnection& dialog) {
        When(
            &dialog, [&] { return PassIsOver(); },
            [&] {
                openAtTheEnd = dialog.isVisible();
                dialog.accept();
            });
        return dialog.exec() == QDialog::Accepted;
    };
    pane->NetworkButton(kNetA)->click();
    EXPECT_TRUE(openAtTheEnd);
    ScreenTour::Settle();
    EXPECT_EQ(StatusPane(), pane.data()) << "the pane the operator was in stays";
}

// A new site installs its panels one after the other: the first wizard is
// open through the connect's pass, the second through the pass that Finish
// of the first starts, each over the empty addresses A6-A8.
TEST_F(WindowDuringLink, PanelsNotYetInstalledInstallOneAfterTheOtherThroughThePasses)
{
    for (int node : {4, 5})
        WirePanel(line, node);
    QPointer<CRPNetworkStatusForm> pane = StatusPaneInThePass();
    ASSERT_TRUE(pane);
    const CNetCommandQueue& queue = tour.Document()->m_netQueue;
    // A panel is offered for installing once it has answered a poll.
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return queue.HasNode(kNetA, 4) && queue.HasNode(kNetA, 5); }));
    ASSERT_FALSE(PassIsOver()) << "A6-A8 are still to be polled";
    pane->trackPopup = [](QMenu&, const QPoint&) { return kInstallPanel; };
    int finishedAfterAPass = 0;
    pane->runInstallWizard = [&](CNewNodeWizard& wizard) {
        FinishAfterThePass(wizard, finishedAfterAPass);
        return wizard.exec() == QDialog::Accepted;
    };
    pane->NodeButton(kNetA, 4)->click();
    ASSERT_TRUE(pane);
    pane->NodeButton(kNetA, 5)->click();
    EXPECT_EQ(finishedAfterAPass, 2);
    for (int node : {4, 5}) {
        SCOPED_TRACE(node);
        EXPECT_TRUE(g_setVestrels.FindByAddress(kNetA, node));
        EXPECT_TRUE(queue.IsConfigured(kNetA, node));
    }
    EXPECT_EQ(StatusPane(), pane.data());
}

// The first silent address of a pass shows the status pane; a form the
// operator opens after that stays for the rest of the pass.
TEST_F(WindowDuringLink, PanesSwitchOnceInAPassAndAFormOpenedAfterStays)
{
    ASSERT_TRUE(tour.CardholderForm(QStringLiteral("Office Staff"), 1));
    ConnectIntoThePass();
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return StatusPane() != nullptr; }));
    ASSERT_FALSE(PassIsOver()) << "A5-A8 are still to be polled";
    QPointer<CRPUser> form = tour.CardholderForm(QStringLiteral("Office Staff"), 1);
    ASSERT_TRUE(form);
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return PassIsOver(); }));
    ScreenTour::Settle();
    EXPECT_EQ(RightView(), form.data());
}

// A controller falls silent while the cardholder form's new-card dialog is
// open: the reconnect shows the status pane once the dialog has closed, not
// under it, and the dialog still takes its answer.
TEST_F(WindowDuringLink, NewCardDialogOpenThroughAReconnectStillTakesItsAnswer)
{
    ConnectIntoThePass();
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return PassIsOver(); }));
    QPointer<CRPUser> form = tour.CardholderForm(QStringLiteral("Office Staff"), 1);
    ASSERT_TRUE(form);
    const int logins = Logins();
    bool reconnectedUnderIt = false;
    QObject watch;
    // A dialog still open past the bound is closed, so that the test ends.
    QTimer::singleShot(kDialogBoundMs, &watch, [] {
        if (QWidget* open = QApplication::activeModalWidget())
            open->close();
    });
    When(
        &watch, [] { return qobject_cast<CIndividualDlg*>(QApplication::activeModalWidget()) != nullptr; },
        [&] {
            QPointer<QWidget> dialog = QApplication::activeModalWidget();
            line.SetNodeMode(2, PanelLine::NodeMode::Silent);
            When(
                &watch, [&] { return Logins() > logins && Form()->IsConnected(); },
                [&, dialog] {
                    reconnectedUnderIt = dialog && dialog->isVisible() && RightView() == form.data();
                    if (dialog)
                        QMetaObject::invokeMethod(dialog, "reject");
                });
        });
    form->CardsPage()->AssignNewIndividualButton()->click();
    EXPECT_TRUE(reconnectedUnderIt);
    EXPECT_TRUE(LinkMessageRecorder::WaitUntil([&] { return StatusPane() != nullptr; }))
        << "the reconnect's status pane, once the dialog is closed";
}

// The link asks for the status pane while a dialog of the cardholder form
// is open; once it is closed the operator chooses the monitor before the
// held switch is tried again: the monitor stays.
TEST_F(WindowDuringLink, AViewChosenAfterASwitchWasHeldStays)
{
    QPointer<CRPUser> form = tour.CardholderForm(QStringLiteral("Office Staff"), 1);
    ASSERT_TRUE(form);
    auto* dialog = new QDialog(form);
    dialog->open();
    tour.Frame()->ShowNetworkStatusPanes();
    ScreenTour::Settle();
    ASSERT_EQ(RightView(), form.data()) << "held while the dialog is open";
    dialog->reject();
    tour.Command(CommandId::MonitorView);
    WaitPastHeldSwitches();
    EXPECT_EQ(RightView()->objectName(), "CMonitorForm");
}

// A name typed in the settings editor and not applied when a controller
// falls silent: the reconnect's status pane waits for the operator, who
// applies the name; the status pane follows.
TEST_F(WindowDuringLink, NameTypedInTheSettingsEditorSurvivesAControllerFallingSilent)
{
    QPointer<CNetworkSettingDlg> editor;
    ASSERT_NO_FATAL_FAILURE(OpenTheSettingsEditorAfterThePass(editor));
    QLineEdit* name = editor->Tabs()->currentWidget()->findChild<QLineEdit*>();
    ASSERT_TRUE(name);
    name->clear();
    Type(name, "Night shift");
    ASSERT_EQ(name->text(), "Night shift");
    ASSERT_NO_FATAL_FAILURE(SilenceA2UntilTheReconnect());
    ASSERT_EQ(RightView(), editor.data()) << "the editor the operator is typing in stays";
    EXPECT_EQ(name->text(), "Night shift");

    const auto groupName = [this] {
        QString text;
        tour.Document()->DoorValGroupName(1, text, 1);
        return text;
    };
    EXPECT_NE(groupName(), "Night shift");
    editor->ApplyButton()->click();
    EXPECT_EQ(groupName(), "Night shift") << "applied";
    EXPECT_TRUE(LinkMessageRecorder::WaitUntil([&] { return StatusPane() != nullptr; }))
        << "the status pane of the controller that fell silent, once applied";
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// The same through Cancel: the status pane comes in place of the view
// Cancel returns to, and the editor's typing is dropped as Cancel drops it.
TEST_F(WindowDuringLink, CancelInAnEditorHoldingASwitchShowsTheStatusPane)
{
    QPointer<CNetworkSettingDlg> editor;
    ASSERT_NO_FATAL_FAILURE(OpenTheSettingsEditorAfterThePass(editor));
    Type(editor->Tabs()->currentWidget()->findChild<QLineEdit*>(), "X");
    ASSERT_NO_FATAL_FAILURE(SilenceA2UntilTheReconnect());
    ASSERT_EQ(RightView(), editor.data());
    editor->CancelButton()->click();
    ScreenTour::Settle();
    EXPECT_TRUE(StatusPane() != nullptr);
    WaitPastHeldSwitches();
    EXPECT_TRUE(StatusPane() != nullptr);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// Changes the settings editor makes without a key typed into a field: each
// is held through a reconnect as a typed one is.
struct EditorChange
{
    const char* name;
    int page;
    // What the installation holds before the editor opens.
    std::function<void(CWFDoc&)> prepare;
    // The change, made as the operator makes it; returns once it is made.
    std::function<void(CNetworkSettingDlg&, WindowDuringLink&)> make;
    std::function<bool(CWFDoc&)> stored;
    // What the change itself shows.
    QStringList texts;
};

constexpr int kDoorGroupsPage = 0;
constexpr int kZones1Page = 2;
constexpr int kTelephonePage = 7;
const QString kResetQuestion = QStringLiteral("This sets all telephone entry display messages to the factory default.");

QString StoredMessage(CWFDoc& doc)
{
    QString text;
    int justification = 0;
    doc.DisplayMessageText(text, justification, 1, 1, 1);
    return text;
}

class EditorChangeDuringLink : public WindowDuringLink, public ::testing::WithParamInterface<std::tuple<int, bool>>
{
public:
    static const std::vector<EditorChange>& Changes();
    using WindowDuringLink::When;
};

const std::vector<EditorChange>& EditorChangeDuringLink::Changes()
{
    static const std::vector<EditorChange> changes = {
        {"BarPeriodByRightClickAndRangeDialog", kZones1Page, [](CWFDoc&) {},
         [](CNetworkSettingDlg& editor, WindowDuringLink&) {
             QWidget* bar = dynamic_cast<CTabTimeZones*>(editor.Tabs()->widget(kZones1Page))->Bar(1)->Widget();
             int opened = 0;
             When(
                 bar, [] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr; },
                 [&opened] {
                     auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                     const QList<QLineEdit*> times = dialog->findChildren<QLineEdit*>();
                     times[0]->setText(QStringLiteral("22:00"));
                     times[1]->setText(QStringLiteral("23:30"));
                     ++opened;
                     dialog->accept();
                 });
             const QPoint at(bar->width() - 2, bar->height() / 2);
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(bar->mapToGlobal(at)), Qt::RightButton,
                               Qt::RightButton, Qt::NoModifier);
             QCoreApplication::sendEvent(bar, &press);
             ASSERT_EQ(opened, 1) << "the range dialog";
         },
         [](CWFDoc& doc) {
             PeriodValues periods;
             std::array<std::uint8_t, 20> record{};
             doc.ExchangeTimeZone(record, periods, 1, 1);
             for (int p = 0; p < PeriodValues::kCount; p += 2) {
                 if (periods.m_minutes[p] == 1320 && periods.m_minutes[p + 1] == 1410)
                     return true;
             }
             return false;
         },
         {}},
        {"MessagesResetByAltR", kTelephonePage,
         [](CWFDoc& doc) {
             QString text = QStringLiteral("WELCOME");
             int left = 0;
             ASSERT_TRUE(doc.DisplayMessageText(text, left, 1, 1, 0));
         },
         [](CNetworkSettingDlg& editor, WindowDuringLink& test) {
             auto* page = dynamic_cast<CTabTelephoneDirectory*>(editor.Tabs()->widget(kTelephonePage));
             // The Connecting dialog of the connect, closed by the window's
             // own event loop, no longer keeps the window's keys from it.
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             QWidget* window = editor.window();
             window->activateWindow();
             ASSERT_TRUE(LinkMessageRecorder::WaitUntil([window] { return QApplication::activeWindow() == window; }));
             test.Boxes().Answer(IDOK);
             ASSERT_TRUE(PressShortcutKey(page, Qt::Key_R, Qt::AltModifier, QStringLiteral("r")));
             // The button's click follows its shortcut a moment later.
             ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&test] { return !test.Boxes().Texts().isEmpty(); }));
         },
         [](CWFDoc& doc) { return StoredMessage(doc) == QStringLiteral("QUORIN ACCESS"); }, {kResetQuestion}},
        {"GroupNameCommittedByAnInputMethod", kDoorGroupsPage, [](CWFDoc&) {},
         [](CNetworkSettingDlg& editor, WindowDuringLink&) {
             QLineEdit* name = dynamic_cast<CTabValGroups*>(editor.Tabs()->widget(kDoorGroupsPage))->NameEdit();
             name->selectAll();
             QInputMethodEvent compose(QStringLiteral("e"), {});
             QCoreApplication::sendEvent(name, &compose);
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("Night caf\u00e9"));
             QCoreApplication::sendEvent(name, &commit);
             ASSERT_EQ(name->text(), QStringLiteral("Night caf\u00e9"));
         },
         [](CWFDoc& doc) {
             QString text;
             doc.DoorValGroupName(1, text, 1);
             return text == QStringLiteral("Night caf\u00e9");
         },
         {}},
    };
    return changes;
}

// The change made after an Apply earlier in the same visit, then a
// controller falls silent: the editor stays and asks nothing; Apply stores
// the change and the status pane follows, or Cancel drops it and shows the
// status pane at once.
TEST_P(EditorChangeDuringLink, IsHeldThroughAReconnectUntilApplyOrCancel)
{
    const EditorChange& change = Changes()[static_cast<size_t>(std::get<0>(GetParam()))];
    const bool apply = std::get<1>(GetParam());
    CWFDoc& doc = *tour.Document();
    ASSERT_NO_FATAL_FAILURE(change.prepare(doc));
    QPointer<CNetworkSettingDlg> editor;
    ASSERT_NO_FATAL_FAILURE(OpenTheSettingsEditorAfterThePass(editor));
    editor->ApplyButton()->click();
    editor->Tabs()->setCurrentIndex(change.page);
    ScreenTour::Settle();
    ASSERT_NO_FATAL_FAILURE(change.make(*editor, *this));
    ASSERT_FALSE(change.stored(doc));
    ASSERT_NO_FATAL_FAILURE(SilenceA2UntilTheReconnect());
    ASSERT_EQ(RightView(), editor.data()) << "the editor holding the change stays";
    EXPECT_EQ(boxes.Texts(), change.texts) << "nothing is asked at a moment the operator did not choose";

    if (apply) {
        editor->ApplyButton()->click();
        EXPECT_TRUE(change.stored(doc));
        EXPECT_TRUE(LinkMessageRecorder::WaitUntil([&] { return StatusPane() != nullptr; }))
            << "the status pane of the controller that fell silent, once applied";
    } else {
        editor->CancelButton()->click();
        ScreenTour::Settle();
        EXPECT_TRUE(StatusPane() != nullptr);
        EXPECT_FALSE(change.stored(doc));
    }
    EXPECT_EQ(boxes.Texts(), change.texts);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EditorChangeDuringLink, ::testing::Combine(::testing::Range(0, 3), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
        return std::string(EditorChangeDuringLink::Changes()[static_cast<size_t>(std::get<0>(info.param))].name)
               + (std::get<1>(info.param) ? "ThenApply" : "ThenCancel");
    });

// The demo's window with network B listed too: the controller "Annex" at B1,
// on a line of its own at COM2. Nothing is wired at A4-A8.
class WindowWithTwoNetworks : public WindowDuringLink
{
protected:
    void SetUp() override
    {
        WindowDuringLink::SetUp();
        if (HasFatalFailure())
            return;
        for (int node = 4; node <= 8; ++node)
            line.SetNodeMode(node, PanelLine::NodeMode::Answering);
        lineB.WithNode(1, [](PanelSimulator& panel) { panel.SetStatusRecord(PanelSimulator::SupportedStatus()); });
        const std::int32_t annex = ActivateAnnexNetwork(lineB.SlavePath());
        ASSERT_NE(annex, 0);
        CWFDoc& doc = *tour.Document();
        ASSERT_TRUE(AddAnnexController(doc, annex));
        CVLMemory image;
        ASSERT_TRUE(image.LoadFile(doc.BuildPath(CWFDoc::kVestrels, "Vestrel21.dat"), 1, 21, {'0', '0', '1'}));
        Form()->FillNetworkCombo();
        ASSERT_EQ(Form()->NetworkCount(), 2);
    }
    void TearDown() override
    {
        WindowDuringLink::TearDown();
        Clock::Install(nullptr);
    }

    // The program exited as File > Exit does and started again.
    void StartALaterSession()
    {
        ASSERT_TRUE(tour.Restart());
        ASSERT_EQ(Form()->NetworkCount(), 2);
    }

    // The clock is in a Berlin summer from now on: the window's next clock
    // tick sees a daylight-saving change on both networks.
    void SeeADaylightSavingChange()
    {
        Clock::Install(&summer);
        tour.Frame()->UpdateClock();
    }

    QList<CDlgDstTimeSent*> TimeSentNotices() const { return tour.Frame()->findChildren<CDlgDstTimeSent*>(); }
    QString InstallationFile() { return tour.Document()->GetPathName(); }
    // Time settings to every node of the network on its line.
    static int TimeSettingsTo(const PanelLine& on, int net)
    {
        return RequestsTo(on, static_cast<std::uint8_t>(net << 4 | 0x0F), NetKind::TimeSetting);
    }
    // Long enough for the idle link's pacing to have come round twice.
    static void WaitTwoPacings() { LinkMessageRecorder::WaitUntil([] { return false; }, LinkTiming::Ms(2 * CCommLink::kPacingMs) + 500); }

    QAbstractButton* FormButton(int id) const { return Form()->findChild<QAbstractButton*>(QString::number(id)); }
    QComboBox* NetworkDropDown() const { return Form()->findChild<QComboBox*>(QString::number(CCommControlForm::IdNetwork)); }

    // A2 and B1 to be reprogrammed in full (or the one of the networks
    // given): Program queues commands for them.
    void ChangeNetworks(std::initializer_list<int> networks = {1, 2})
    {
        for (int net : networks) {
            ASSERT_TRUE(g_setVestrels.FindByAddress(net, 3 - net));
            g_setVestrels.Edit();
            g_setVestrels.m_Flags |= 1;
            g_setVestrels.Update();
        }
        tour.Document()->SetDataToProgram(1);
        Form()->ShowDataToProgram(1);
    }

    int QueuedFor(int net)
    {
        CWFDoc& doc = *tour.Document();
        doc.FilterNetCommands(QStringLiteral("Net = %1").arg(net));
        const int count = doc.CountQueuedCommands();
        doc.FilterNetCommands(QString());
        return count;
    }

    void GiveEvents(PanelLine& to, int count)
    {
        to.WithNode(1, [&](PanelSimulator& panel) {
            for (int i = 0; i < count; ++i)
                panel.AddStoredEvent(QByteArray(1, char(16)) + QByteArray(15, char(i)));
        });
    }

    static int StoredEvents(PanelLine& of)
    {
        int count = 0;
        of.WithNode(1, [&](PanelSimulator& panel) { count = panel.StoredEventCount(); });
        return count;
    }

    // Presses the form's button from the event loop, as the operator's click
    // is, and waits until the condition holds.
    bool Press(int id, const std::function<bool()>& until)
    {
        QTimer::singleShot(0, FormButton(id), &QAbstractButton::click);
        return LinkMessageRecorder::WaitUntil(until, kDialogBoundMs);
    }

    PanelLine lineB{2, {1}};
    FixedClock summer{QDateTime(QDate(2026, 7, 10), QTime(12, 0), QTimeZone::utc()), QTimeZone("Europe/Berlin")};
};

TEST_F(WindowWithTwoNetworks, DropDownShowsTheNetworkServedAndEventlogReadsIt)
{
    ChangeNetworks();
    FormButton(CCommControlForm::IdOnOffLine)->click();
    ASSERT_TRUE(Form()->IsConnected());
    FormButton(CCommControlForm::IdProgram)->click();
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil(
        [&] { return tour.Document()->GetPendingCommandCount() == 0 && Form()->GetSelectedNetwork() == 2 && Form()->IsConnected(); },
        kDialogBoundMs));
    EXPECT_EQ(NetworkDropDown()->currentData().toInt(), 2);
    EXPECT_EQ(NetworkDropDown()->currentText(), "[B] Annex");

    GiveEvents(line, 5);
    GiveEvents(lineB, 5);
    FormButton(CCommControlForm::IdEventlog)->click();
    EXPECT_EQ(StoredEvents(lineB), 0) << "the log of the network shown is read";
    EXPECT_EQ(StoredEvents(line), 5);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// Network B's panels silent: the operator's Cancel on the error box ends the
// attempts at B, and the second time brings the question whether to clear
// B's queue. One Connecting dialog at a time, and the window stays usable.
// Each button is pressed from the event loop, as the operator's click is.
TEST_F(WindowWithTwoNetworks, CancelEndsTheAttemptsAtASilentNetwork)
{
    lineB.SetDead(true);
    ChangeNetworks();
    int open = 0;
    int mostOpen = 0;
    QObject::connect(Form(), &CCommControlForm::dialogOpened, Form(), [&](QWidget* dialog) {
        if (!qobject_cast<CDlgConnecting*>(dialog))
            return;
        mostOpen = std::max(mostOpen, ++open);
        QObject::connect(dialog, &QObject::destroyed, [&] { --open; });
    });
    const QString refused = QStringLiteral("An error has occurred while connecting to network B.");
    boxes.Answer(IDCANCEL);
    ASSERT_TRUE(Press(CCommControlForm::IdOnOffLine, [&] { return Form()->IsConnected(); }));
    ASSERT_TRUE(Press(CCommControlForm::IdProgram, [&] {
        return boxes.Texts().contains(refused) && !Form()->IsConnected() && !Form()->Link()->IsConnecting();
    }));
    const qsizetype requestsToB = lineB.TrafficLog().size();
    // Long enough for another attempt to have begun.
    LinkMessageRecorder::WaitUntil([] { return false; }, 1000);
    EXPECT_EQ(lineB.TrafficLog().size(), requestsToB) << "no attempt after the Cancel";
    EXPECT_EQ(boxes.Texts(), QStringList{refused});
    EXPECT_EQ(QueuedFor(1), 0) << "A's change went before";
    EXPECT_EQ(NetworkDropDown()->currentData().toInt(), 2);

    boxes.Answer(IDCANCEL);
    boxes.Answer(IDYES);
    ASSERT_TRUE(Press(CCommControlForm::IdOnOffLine, [&] { return boxes.Texts().size() == 3 && !Form()->Link()->IsConnecting(); }))
        << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(boxes.Texts()[1], refused);
    EXPECT_TRUE(boxes.Texts()[2].startsWith("Wardenfold will now clear the command queue.")) << boxes.Texts()[2].toStdString();
    ScreenTour::Settle();
    EXPECT_EQ(mostOpen, 1);
    EXPECT_EQ(open, 0);
    EXPECT_FALSE(Form()->IsConnected());
    EXPECT_TRUE(FormButton(CCommControlForm::IdOnOffLine)->isEnabled());
    EXPECT_EQ(QueuedFor(2), 0) << "the operator let B's queue go";
}

// Retry on the error box starts the next attempt inside the same connect:
// its Connecting dialog replaces the last one, never stacks on it.
TEST_F(WindowWithTwoNetworks, RetryAtASilentNetworkShowsOneConnectingDialog)
{
    lineB.SetDead(true);
    ChangeNetworks();
    const auto shownConnecting = [&] {
        const QList<CDlgConnecting*> dialogs = Form()->window()->findChildren<CDlgConnecting*>();
        return std::count_if(dialogs.begin(), dialogs.end(), [](const CDlgConnecting* dialog) { return dialog->isVisible(); });
    };
    qsizetype mostShown = 0;
    QObject::connect(Form(), &CCommControlForm::dialogOpened, Form(), [&](QWidget* dialog) {
        if (qobject_cast<CDlgConnecting*>(dialog))
            mostShown = std::max(mostShown, shownConnecting());
    });
    const QString refused = QStringLiteral("An error has occurred while connecting to network B.");
    for (int answer : {IDRETRY, IDRETRY, IDCANCEL})
        boxes.Answer(answer);
    ASSERT_TRUE(Press(CCommControlForm::IdOnOffLine, [&] { return Form()->IsConnected(); }));
    ASSERT_TRUE(Press(CCommControlForm::IdProgram, [&] {
        return boxes.Texts().count(refused) == 3 && !Form()->IsConnected() && !Form()->Link()->IsConnecting();
    })) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(mostShown, 1);
    EXPECT_EQ(shownConnecting(), 0);
    EXPECT_EQ(QueuedFor(1), 0) << "A's change went before";
}

// B answering and owed the new time, owed when the window opened or after a
// daylight-saving change seen while on line with A, and a change for A
// programmed: once A's change is sent the link visits B, B has its time
// once, and the link goes back to A and polls it again. The notice that
// the time was sent comes then.
TEST_F(WindowWithTwoNetworks, TimeOwedToAnAnsweringNetworkReachesItOnceAfterAsWork)
{
    // Both networks programmed once: from then on B owes only its time.
    ASSERT_TRUE(Press(CCommControlForm::IdOnOffLine, [&] { return Form()->IsConnected(); }));
    FormButton(CCommControlForm::IdProgram)->click();
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil(
        [&] { return tour.Document()->GetPendingCommandCount() == 0 && !Form()->Link()->IsInFlight(); }, kDialogBoundMs));
    Form()->Disconnect();
    Form()->SelectNetwork(kNetA);
    for (const bool whileRunning : {false, true}) {
        SCOPED_TRACE(whileRunning ? "a daylight-saving change seen while running" : "owed when the window opened");
        if (!whileRunning) {
            ASSERT_TRUE(PendingTimeSetting::Owe(InstallationFile(), {2}));
            StartALaterSession();
        }
        const int timesToA = TimeSettingsTo(line, kNetA);
        const int timesToB = TimeSettingsTo(lineB, 2);
        const int loginsToB = RequestsTo(lineB, 0x21, NetKind::LinkLogin);
        int pendingAtTheVisit = -1;
        When(
            Form(), [&] { return RequestsTo(lineB, 0x21, NetKind::LinkLogin) > loginsToB; },
            [&] { pendingAtTheVisit = tour.Document()->GetPendingCommandCount(); });
        ASSERT_TRUE(Press(CCommControlForm::IdOnOffLine, [&] { return Form()->IsConnected(); }));
        if (whileRunning)
            SeeADaylightSavingChange();
        ChangeNetworks({1});
        FormButton(CCommControlForm::IdProgram)->click();
        ASSERT_TRUE(LinkMessageRecorder::WaitUntil(
            [&] {
                return TimeSettingsTo(lineB, 2) > timesToB && Form()->IsConnected() && Form()->Link()->GetSelectedNetwork() == 1;
            },
            kDialogBoundMs))
            << boxes.Texts().join('|').toStdString();
        const int pollsOfA = RequestsTo(line, 0x11, NetKind::StatusPoll);
        ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return RequestsTo(line, 0x11, NetKind::StatusPoll) > pollsOfA; }, kDialogBoundMs))
            << "A is polled again";
        WaitTwoPacings();
        EXPECT_EQ(pendingAtTheVisit, 0) << "A's change went before the visit";
        EXPECT_EQ(TimeSettingsTo(lineB, 2), timesToB + 1);
        EXPECT_EQ(TimeSettingsTo(line, kNetA), timesToA + (whileRunning ? 1 : 0));
        EXPECT_TRUE(Form()->IsConnected());
        EXPECT_EQ(Form()->Link()->GetSelectedNetwork(), 1);
        EXPECT_EQ(PendingTimeSetting::OwedNetworks(InstallationFile()), std::vector<int>{});
        ExpectPanelBanksEqualTheFiles(*tour.Document(), line, {2});
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
        ASSERT_EQ(TimeSentNotices().size(), whileRunning ? 1 : 0);
        if (whileRunning) {
            EXPECT_EQ(TimeSentNotices()[0]->Lines().size(), 2) << TimeSentNotices()[0]->Lines().join('|').toStdString();
        }
        Form()->Disconnect();
    }
}

// B answering and owed the new time when the window opened, nothing
// programmed: on line with A, whose empty addresses its master answers with
// a time-out, the link falls quiet after A's pass and visits B then. B has
// its time once, and the link goes back to A, the operator's choice, and
// polls it again; with nothing more owed there is no other visit.
TEST_F(WindowWithTwoNetworks, TimeOwedWhenTheWindowOpenedReachesBWithoutProgram)
{
    ASSERT_TRUE(PendingTimeSetting::Owe(InstallationFile(), {2}));
    StartALaterSession();
    ASSERT_TRUE(Press(CCommControlForm::IdOnOffLine, [&] { return Form()->IsConnected(); }));
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil(
        [&] { return TimeSettingsTo(lineB, 2) > 0 && Form()->IsConnected() && Form()->Link()->GetSelectedNetwork() == kNetA; },
        kDialogBoundMs))
        << "the link is with network " << Form()->Link()->GetSelectedNetwork();
    const int pollsOfA = RequestsTo(line, 0x11, NetKind::StatusPoll);
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return RequestsTo(line, 0x11, NetKind::StatusPoll) > pollsOfA; }, kDialogBoundMs))
        << "A is polled again";
    WaitTwoPacings();
    EXPECT_EQ(TimeSettingsTo(lineB, 2), 1);
    EXPECT_EQ(RequestsTo(lineB, 0x21, NetKind::LinkLogin), 1) << "B is visited once";
    EXPECT_EQ(TimeSettingsTo(line, kNetA), 0);
    EXPECT_TRUE(Form()->IsConnected());
    EXPECT_EQ(Form()->Link()->GetSelectedNetwork(), kNetA);
    EXPECT_EQ(NetworkDropDown()->currentData().toInt(), kNetA);
    EXPECT_EQ(PendingTimeSetting::OwedNetworks(InstallationFile()), std::vector<int>{});
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// B owed the new time after a daylight-saving change seen while on line
// with A, events in both: the visit to B leaves A in the Net box, and
// Eventlog pressed during it reads A's log, A being the operator's choice.
// The link then stays with A and polls it; B has its time at a later
// visit, once.
TEST_F(WindowWithTwoNetworks, EventlogPressedDuringAVisitReadsTheOperatorsNetwork)
{
    GiveEvents(line, 5);
    GiveEvents(lineB, 5);
    ASSERT_TRUE(Press(CCommControlForm::IdOnOffLine, [&] { return Form()->IsConnected() && PollCursor() >= 4; }));
    const int pollsOfB = RequestsTo(lineB, 0x21, NetKind::StatusPoll);
    int boxDuringTheVisit = 0;
    int chosenDuringTheVisit = 0;
    int linkedDuringTheVisit = 0;
    // Pressed once the visit's connect has ended, while B's pass runs.
    When(
        Form(),
        [&] { return RequestsTo(lineB, 0x21, NetKind::StatusPoll) > pollsOfB && !Form()->Link()->IsConnecting(); },
        [&] {
            boxDuringTheVisit = NetworkDropDown()->currentData().toInt();
            chosenDuringTheVisit = Form()->GetSelectedNetwork();
            linkedDuringTheVisit = Form()->Link()->GetSelectedNetwork();
            QTimer::singleShot(0, FormButton(CCommControlForm::IdEventlog), &QAbstractButton::click);
        });
    SeeADaylightSavingChange();
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return StoredEvents(line) == 0; }, kDialogBoundMs))
        << "the link is with network " << Form()->Link()->GetSelectedNetwork();
    EXPECT_EQ(linkedDuringTheVisit, 2) << "Eventlog was pressed during the visit";
    EXPECT_EQ(boxDuringTheVisit, kNetA);
    EXPECT_EQ(chosenDuringTheVisit, kNetA);
    EXPECT_EQ(StoredEvents(lineB), 5) << "B's log is not read";

    ASSERT_TRUE(LinkMessageRecorder::WaitUntil(
        [&] { return TimeSettingsTo(lineB, 2) > 0 && Form()->IsConnected() && Form()->Link()->GetSelectedNetwork() == kNetA; },
        kDialogBoundMs));
    const int pollsOfA = RequestsTo(line, 0x11, NetKind::StatusPoll);
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return RequestsTo(line, 0x11, NetKind::StatusPoll) > pollsOfA; }, kDialogBoundMs))
        << "A is polled again";
    WaitTwoPacings();
    EXPECT_EQ(TimeSettingsTo(lineB, 2), 1);
    EXPECT_EQ(Form()->Link()->GetSelectedNetwork(), kNetA);
    EXPECT_EQ(NetworkDropDown()->currentData().toInt(), kNetA);
    EXPECT_EQ(PendingTimeSetting::OwedNetworks(InstallationFile()), std::vector<int>{});
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(TimeSentNotices().size(), 1);
}

// B owed the new time after a daylight-saving change seen while on line
// with A, and its panels silent: the link tries B once, asking the operator
// nothing, goes back to A and stays there. The notice names B, which still
// owes the time.
TEST_F(WindowWithTwoNetworks, TimeOwedToASilentNetworkLeavesTheLinkWithA)
{
    lineB.SetDead(true);
    ASSERT_TRUE(Press(CCommControlForm::IdOnOffLine, [&] { return Form()->IsConnected() && PollCursor() >= 4; }));
    SeeADaylightSavingChange();
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return !TimeSentNotices().isEmpty(); }, kDialogBoundMs));
    const qsizetype triedB = lineB.TrafficLog().size();
    EXPECT_GT(triedB, 0) << "B was tried";
    WaitTwoPacings();
    EXPECT_EQ(lineB.TrafficLog().size(), triedB) << "B is tried once";
    EXPECT_TRUE(Form()->IsConnected());
    EXPECT_EQ(Form()->Link()->GetSelectedNetwork(), 1);
    EXPECT_EQ(TimeSettingsTo(line, kNetA), 1);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    EXPECT_TRUE(tour.Document()->m_netQueue.GetNode(2, 1)->HasPending()) << "the time waits for B";
    EXPECT_EQ(PendingTimeSetting::OwedNetworks(InstallationFile()), std::vector<int>{2});
    ASSERT_EQ(TimeSentNotices().size(), 1);
    EXPECT_EQ(TimeSentNotices()[0]->Lines(),
              (QStringList{"The application has detected Daylight Saving Time change in your installation.",
                           "Updated date and time has been sent to the networks.",
                           "Network B could not be reached: its time will be sent when it answers."}));
}

// Commands kept for network B from an earlier session, B's panels silent:
// Program on a change for both networks waits behind them. Once the
// operator has cancelled the attempts at B, A's change goes at the next
// on-line while B's commands wait for B, with no question to clear them.
// So too in the next session, whatever state the last one's Cancel left
// for B in the program's settings: its first Cancel asks nothing more.
TEST_F(WindowWithTwoNetworks, ChangeForAGoesOnceTheAttemptsAtASilentNetworkAreCancelled)
{
    ASSERT_TRUE(g_setVestrels.FindByAddress(2, 1));
    g_setVestrels.Edit();
    g_setVestrels.m_Flags |= 1;
    g_setVestrels.Update();
    ASSERT_EQ(tour.Document()->PrepareNetworkProgramming(0, 0), 1);
    ASSERT_GT(QueuedFor(2), 0);
    lineB.SetDead(true);
    const QString deferred =
        QStringLiteral("Your data will be added to the network queue after the current commands are sent to the network.");
    const QString refused = QStringLiteral("An error has occurred while connecting to network B.");
    for (const bool laterSession : {false, true}) {
        SCOPED_TRACE(laterSession ? "the session after one that cancelled the attempts at B" : "the first session");
        if (laterSession) {
            StartALaterSession();
            EXPECT_EQ(Profile::GetInt("Network States", "Network B", 0), kNetworkStateConnectError)
                << "the state the earlier session's Cancel left";
        }
        CWFDoc& doc = *tour.Document();
        const int keptForB = QueuedFor(2);
        const qsizetype shownBefore = boxes.Texts().size();
        const auto shown = [&] { return boxes.Texts().mid(shownBefore); };
        // Were the question to clear B's queue asked, its No would start the
        // attempts again for good: the next Cancel and a Yes end them, and
        // what was shown fails the test.
        When(
            Form(), [&] { return !shown().filter("Wardenfold will now clear the command queue.").isEmpty(); },
            [&] {
                boxes.Answer(IDCANCEL);
                boxes.Answer(IDYES);
            });
        ChangeNetworks();
        FormButton(CCommControlForm::IdProgram)->click();
        ASSERT_EQ(shown(), QStringList{deferred});

        boxes.Answer(IDCANCEL);
        ASSERT_TRUE(Press(CCommControlForm::IdOnOffLine, [&] {
            return shown().contains(refused) && !Form()->IsConnected() && !Form()->Link()->IsConnecting();
        })) << shown().join('|').toStdString();
        ASSERT_TRUE(LinkMessageRecorder::WaitUntil(
            [&] {
                tour.Idle();
                return QueuedFor(1) > 0;
            },
            kDialogBoundMs))
            << "the programming deferred behind B's commands";
        EXPECT_GT(QueuedFor(2), keptForB);
        ASSERT_TRUE(Press(CCommControlForm::IdOnOffLine, [&] {
            return QueuedFor(1) == 0 && Form()->IsConnected() && !Form()->Link()->IsInFlight();
        })) << shown().join('|').toStdString();
        EXPECT_EQ(shown(), (QStringList{deferred, refused}));
        EXPECT_EQ(Form()->GetSelectedNetwork(), 1);
        ExpectPanelBanksEqualTheFiles(doc, line, {2});
        EXPECT_NE(NetQueueState[1], kNetworkStateNoAnswer) << "B's panels are not suspended";
        Form()->Disconnect();
    }
}

// The same window with network B reached through a Hayes modem on its line.
class WindowWithBOnTheModem : public WindowWithTwoNetworks
{
protected:
    void SetUp() override
    {
        WindowWithTwoNetworks::SetUp();
        if (HasFatalFailure())
            return;
        PutModemOnLine(lineB);
        ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 2"));
        g_setVLNetworks.Edit();
        DialOnTheModem(g_setVLNetworks);
        g_setVLNetworks.Update();
    }
    void TearDown() override
    {
        WindowWithTwoNetworks::TearDown();
        Modem.reset();
    }
};

// B owed the new time after a daylight-saving change seen while on line
// with A, and its line busy: the visit dials once, asking the operator
// nothing, and the link goes back to A. The failed visit is not one of B's
// own attempts: B is given up only after two dial cycles of its own.
TEST_F(WindowWithBOnTheModem, FailedVisitIsNoneOfTheNetworksOwnAttempts)
{
    for (int dial = 0; dial < 11; ++dial)
        lineB.ScriptDial({"BUSY"});
    ASSERT_TRUE(Press(CCommControlForm::IdOnOffLine, [&] { return Form()->IsConnected() && PollCursor() >= 4; }));
    SeeADaylightSavingChange();
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return !TimeSentNotices().isEmpty(); }, kDialogBoundMs));
    EXPECT_EQ(lineB.DialledNumbers().size(), 1) << "the visit dials once";
    EXPECT_TRUE(Form()->IsConnected());
    EXPECT_EQ(Form()->Link()->GetSelectedNetwork(), kNetA);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();

    const QString givenUp = QStringLiteral("Failed to connect to network B after multiple retries.");
    ChangeNetworks({2});
    ASSERT_TRUE(Press(CCommControlForm::IdProgram, [&] {
        return boxes.Texts().contains(givenUp) && !Form()->Link()->IsConnecting();
    })) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(lineB.DialledNumbers().size(), 11) << "two cycles of five dials after the visit's";
    EXPECT_EQ(boxes.Texts(), QStringList{givenUp});
}

// The demo's window with nothing wired at A4-A8, the master answering for
// those addresses, and A1 a panel that asks for its whole memory.
class WindowWithAPanelThatAsks : public WindowDuringLink
{
protected:
    void SetUp() override
    {
        WindowDuringLink::SetUp();
        if (HasFatalFailure())
            return;
        for (int node = 4; node <= 8; ++node)
            line.SetNodeMode(node, PanelLine::NodeMode::Answering);
        line.WithNode(1, [](PanelSimulator& panel) { panel.LoseMemory(); });
    }

    int StartsToA1()
    {
        qsizetype starts = 0;
        line.WithNode(1, [&](PanelSimulator& panel) {
            starts = std::count_if(panel.NodeCommands().begin(), panel.NodeCommands().end(),
                                   [](const QByteArray& command) { return command.startsWith("\x01\x40"); });
        });
        return static_cast<int>(starts);
    }
    int WritesToA1()
    {
        int writes = 0;
        line.WithNode(1, [&](PanelSimulator& panel) { writes = panel.WritesApplied(); });
        return writes;
    }
    // A1's row is marked for a whole reload and Program is lit.
    bool A1MarkedAndProgramLit()
    {
        return g_setVestrels.FindByAddress(kNetA, 1) && (g_setVestrels.m_Flags & 1) != 0
            && Form()->IsDataToProgramShown();
    }
    // Program pressed as the operator does; true once its commands are sent.
    bool ProgramAndSend()
    {
        Form()->findChild<QAbstractButton*>(QString::number(CCommControlForm::IdProgram))->click();
        return LinkMessageRecorder::WaitUntil(
            [&] { return tour.Document()->GetPendingCommandCount() == 0 && !Form()->Link()->IsInFlight(); },
            kDialogBoundMs);
    }
};

// A1 asks for its whole memory and Program sends it; as it acknowledges the
// end command A1 loses its memory again, and asks at every poll after. That
// is a new request: A1 is marked, Program is lit, and Program sends A1 its
// whole memory again, once.
TEST_F(WindowWithAPanelThatAsks, PanelThatLosesItsMemoryAgainAtItsEndIsMarkedAndProgramSendsItOnce)
{
    Form()->findChild<QAbstractButton*>(QString::number(CCommControlForm::IdOnOffLine))->click();
    ASSERT_TRUE(Form()->IsConnected()) << NetRunResults::ReasonLine(kNetA).toStdString();
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return A1MarkedAndProgramLit(); }, kDialogBoundMs))
        << "A1's first request";
    line.WithNode(1, [](PanelSimulator& panel) { panel.LoseMemoryAtNextEnd(); });
    const int writesBefore = WritesToA1();
    ASSERT_TRUE(ProgramAndSend());
    const int whole = WritesToA1() - writesBefore;
    ASSERT_GT(whole, 0);
    EXPECT_EQ(StartsToA1(), 1);
    line.WithNode(1, [](PanelSimulator& panel) { EXPECT_TRUE(panel.MemoryLost()) << "lost at the end"; });

    ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return A1MarkedAndProgramLit(); }, kDialogBoundMs))
        << "A1 asks again at every poll";
    ASSERT_TRUE(ProgramAndSend());
    EXPECT_EQ(WritesToA1() - writesBefore, 2 * whole) << "A1's whole memory once more";
    EXPECT_EQ(StartsToA1(), 2);
    line.WithNode(1, [](PanelSimulator& panel) { EXPECT_FALSE(panel.MemoryLost()); });
    ExpectPanelBanksEqualTheFiles(*tour.Document(), line, {1});

    // The passes after hear no request: nothing more is marked or sent.
    const int polls = RequestsTo(line, 0x11, NetKind::StatusPoll);
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil(
        [&] { return RequestsTo(line, 0x11, NetKind::StatusPoll) >= polls + 2; }, kDialogBoundMs));
    EXPECT_FALSE(A1MarkedAndProgramLit());
    EXPECT_EQ(tour.Document()->GetPendingCommandCount(), 0);
    EXPECT_EQ(StartsToA1(), 2);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

} // namespace
