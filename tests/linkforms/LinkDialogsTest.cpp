/*
 * Tests the link's dialogs: the connect-failed countdown and its texts, modem redials after busy
 * and no-carrier answers, the connecting dialog's list and its cancel, a port that cannot open,
 * the failed-update notice, and the set-network-time dialog. A dialog's exec blocks, so tests
 * reach dialogs through the form's dialogOpened signal and act on them from zero-delay or scaled
 * single-shot timers that run inside exec's event loop. Message box answers are queued in boxes
 * before the action that raises them. The set-time tests reset NetTaskResult and NetTimeSetDone
 * before each case, because the dialog writes its outcome into those tables.
 */
#include "tests/linkforms/FormFixture.h"

#include "link/CConnectAttempt.h"
#include "linkforms/CDlgConnectFailed.h"
#include "linkforms/CDlgConnecting.h"
#include "linkforms/CDlgPutFlashFailed.h"
#include "linkforms/CDlgSetNetTime.h"
#include "link/NetCommandKinds.h"
#include "link/PacketBuilder.h"
#include "link/WireFrame.h"
#include "platform/Clock.h"
#include "platform/WindowMessages.h"
#include "tests/fixtures/ModemOnLine.h"

#include <QDialogButtonBox>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <atomic>

namespace {

class ConnectFailedDialog : public ::testing::Test
{
protected:
    // Shrinks the dialog's 15-step countdown so the case without a press ends quickly.
    LinkTiming::ScopedScale timing{0.01};
};

TEST_F(ConnectFailedDialog, RetryDoesWhatTheCountdownDoes)
{
    const struct
    {
        const char* name;
        int press; // the button pressed at once, 0 for none
        int result;
    } cases[] = {
        {"countdown runs out", 0, CDlgConnectFailed::kRetry},
        {"Retry", CDlgConnectFailed::kRetry, CDlgConnectFailed::kRetry},
        {"Cancel", CDlgConnectFailed::kGiveUp, CDlgConnectFailed::kGiveUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgConnectFailed dialog(QLatin1Char('A'), ConnectFail::kBusy);
        EXPECT_EQ(dialog.FailureLine(), "is busy.");
        EXPECT_EQ(dialog.CountdownText(), "15");
        // Each button is found by the object name equal to its result code; the zero-delay click
        // fires once exec is running.
        if (c.press)
            QTimer::singleShot(0, dialog.findChild<QPushButton*>(QString::number(c.press)), &QPushButton::click);
        EXPECT_EQ(dialog.exec(), c.result);
        // Only the case without a press checks that the countdown reached zero.
        if (!c.press) {
            EXPECT_EQ(dialog.Countdown(), 0);
        }
    }
}

TEST(ConnectFailedTexts, EachReasonHasItsText)
{
    EXPECT_EQ(CDlgConnectFailed::FailureText(ConnectFail::kBusy), "is busy.");
    EXPECT_EQ(CDlgConnectFailed::FailureText(ConnectFail::kNoAnswer), "-- No Answer");
    EXPECT_EQ(CDlgConnectFailed::FailureText(ConnectFail::kNoDialTone), "-- No Dial Tone");
    EXPECT_EQ(CDlgConnectFailed::FailureText(ConnectFail::kTimeOut), "-- Connection Timeout");
}

// Network A reached through a Hayes modem on the line.
class ModemForm : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Puts a Hayes modem on the line and has network 1 dial through it.
        PutModemOnLine(line);
        SetNetwork(1, DialOnTheModem);
        // Records every failure line and whether each connecting dialog shows its retry count; the
        // connection lasts as long as the form.
        QObject::connect(form.get(), &CCommControlForm::dialogOpened, [this](QWidget* dialog) {
            if (auto* failed = qobject_cast<CDlgConnectFailed*>(dialog))
                failures << failed->FailureLine();
            if (auto* connecting = qobject_cast<CDlgConnecting*>(dialog))
                retryShown << connecting->RetryShown();
        });
    }

    QStringList failures;
    QList<bool> retryShown;
};

TEST_F(ModemForm, BusyLineShowsIsBusyAndRedials)
{
    // One busy answer, then a connect: two dials, one failure dialog, and only the second
    // connecting dialog shows a retry.
    line.ScriptDial({"BUSY"});
    line.ScriptDial({"CONNECT 38400"});
    form->OnOnOffLine();
    EXPECT_TRUE(form->IsConnected()) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(line.DialledNumbers().size(), 2);
    EXPECT_EQ(failures, QStringList("is busy."));
    EXPECT_EQ(retryShown, (QList<bool>{false, true})) << "the redial shows its retry count";
}

TEST_F(ModemForm, SecondCycleOfFiveBusySignalsGivesTheNetworkUp)
{
    // Ten busy answers make two cycles of five dials. Each cycle shows four failure dialogs, and
    // the network is given up after the second.
    for (int dial = 0; dial < 10; ++dial)
        line.ScriptDial({"BUSY"});
    // Queues the network's programming and then selects the network, which is what starts the
    // connection here.
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    form->OnSelchangeNetwork();
    EXPECT_FALSE(form->IsConnected());
    EXPECT_EQ(line.DialledNumbers().size(), 10);
    EXPECT_EQ(failures.size(), 8) << "four redials a cycle";
    EXPECT_EQ(boxes.Texts(), QStringList("Failed to connect to network A after multiple retries."));
    EXPECT_EQ(NetConnectFailures[0], 0) << "the count starts again";
}

TEST_F(ModemForm, RedialAfterNoCarrierCountsDownItsWaitInTheTimeField)
{
    // Slow enough that the redial still has part of its 3 s to wait.
    LinkTiming::ScopedScale timing {0.5};
    line.ScriptDial({"NO CARRIER"});
    line.ScriptDial({"CONNECT 38400"});
    QStringList waits;
    QObject context;
    QObject::connect(form.get(), &CCommControlForm::dialogOpened, &context, [&](QWidget* dialog) {
        if (auto* failed = qobject_cast<CDlgConnectFailed*>(dialog)) {
            // Retry at once, well inside the spacing of the last dial.
            QTimer::singleShot(0, failed, [failed] { failed->done(CDlgConnectFailed::kRetry); });
            // Subscribes only once a failure dialog is up, so only the redial's attempt is
            // watched. Texts that start with a digit are elapsed times and are skipped.
            QObject::connect(form->Link(), &CCommLink::attemptStarted, &context, [&](CConnectAttempt* attempt) {
                QObject::connect(attempt, &CConnectAttempt::connectionTimeChanged, &context,
                                 [&](const QString& text) {
                                     if (!text.front().isDigit())
                                         waits << text;
                                 });
            });
        }
    });
    form->OnOnOffLine();
    EXPECT_TRUE(form->IsConnected()) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(failures, QStringList("-- No Answer"));
    ASSERT_FALSE(waits.isEmpty()) << "the redial did not wait";
    EXPECT_EQ(waits.last(), "Waiting before re-dialing...1");
    for (const QString& text : waits)
        EXPECT_TRUE(text.startsWith("Waiting before re-dialing...")) << text.toStdString();
}

TEST_F(ModemForm, FailedDialIsSaidToTheOperatorAndEndsATaskAttempt)
{
    // The modem never answers. Two boxes get OK and the third gets Cancel, in the order the
    // expected texts list them.
    line.SetModemSilent(true);
    boxes.Answer(IDOK);
    boxes.Answer(IDOK);
    boxes.Answer(IDCANCEL);
    bool cancelled = false;
    {
        // Scopes the hook so that the second half runs without anyone rejecting the connecting
        // dialog.
        QObject operatorThere;
        QObject::connect(form.get(), &CCommControlForm::dialogOpened, &operatorThere, [&](QWidget* dialog) {
            if (auto* connecting = qobject_cast<CDlgConnecting*>(dialog)) {
                QTimer::singleShot(LinkTiming::Ms(3000), connecting, [connecting, &cancelled] {
                    cancelled = true;
                    connecting->reject();
                });
            }
        });
        form->OnOnOffLine();
    }
    EXPECT_FALSE(form->IsConnected());
    EXPECT_EQ(boxes.Texts(), (QStringList {"Unable to configure the modem.", "Error dialing the net.",
                                           "An error has occurred while connecting to network A."}));
    EXPECT_TRUE(cancelled) << "the attempt waited for the operator";

    // Nobody is there to read it in a scheduled run: the attempt ends by itself.
    SetTaskMode(TaskMode::SetTime);
    QStringList lines;
    QObject context;
    QObject::connect(form->Link(), &CCommLink::connectLine, &context, [&](const QString& line) { lines << line; });
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    form->OnSelchangeNetwork();
    EXPECT_FALSE(form->IsConnected());
    EXPECT_FALSE(boxes.Texts().mid(3).contains("Error dialing the net.")) << boxes.Texts().join('|').toStdString();
    EXPECT_FALSE(lines.contains("Connection timeout.")) << lines.join('|').toStdString();
    EXPECT_TRUE(line.DialledNumbers().isEmpty());
}

TEST_F(FormFixture, ConnectingDialogListsTheAttemptAndCancelEndsIt)
{
    // A dead line keeps the attempt polling until the operator cancels after 3000 scaled ms.
    line.SetDead(true);
    QStringList shown;
    QObject context;
    QObject::connect(form.get(), &CCommControlForm::dialogOpened, &context, [&](QWidget* dialog) {
        auto* connecting = qobject_cast<CDlgConnecting*>(dialog);
        // The ASSERT only leaves the lambda, but it still fails the test if another dialog opens.
        ASSERT_NE(connecting, nullptr);
        EXPECT_TRUE(connecting->windowTitle().startsWith("Connecting to [A] "));
        EXPECT_FALSE(connecting->RetryShown());
        QTimer::singleShot(LinkTiming::Ms(3000), connecting, [connecting, &shown] {
            shown = connecting->Lines();
            connecting->reject();
        });
    });
    form->OnOnOffLine();
    EXPECT_FALSE(form->IsConnected());
    EXPECT_EQ(shown.value(0), "COM1 opened.");
    EXPECT_TRUE(shown.contains("Polling network")) << shown.join('|').toStdString();
    // The cancel is counted once and raises no message box.
    EXPECT_EQ(ConnectCancelled, 1);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

TEST_F(FormFixture, PortThatDoesNotOpenIsNamedInTheListBehindItsMessage)
{
    // Maps COM1 to a device path that does not exist, so opening the port fails.
    Profile::WriteString(QStringLiteral("Ports"), QStringLiteral("COM1"), QStringLiteral("/nonexistent/ttyS9"));
    QPointer<CDlgConnecting> connecting;
    QObject context;
    QObject::connect(form.get(), &CCommControlForm::dialogOpened, &context, [&](QWidget* dialog) {
        if (auto* opened = qobject_cast<CDlgConnecting*>(dialog))
            connecting = opened;
    });
    // What the list shows while each message is up.
    QMap<QString, QStringList> listed;
    MessageBoxPresenter script;
    // Wraps the previous presenter, whose value is returned into script: each box first records
    // the connecting dialog's lines, then is answered by the previous presenter.
    script = SetMessageBoxPresenter([&](const MessageBoxRequest& request) {
        listed[request.text] = connecting ? connecting->Lines() : QStringList{"no dialog"};
        return script(request);
    });
    boxes.Answer(IDOK);
    boxes.Answer(IDCANCEL);
    form->OnOnOffLine();
    // Restores the previous presenter before the wrapper's captured locals go out of scope.
    SetMessageBoxPresenter(script);
    EXPECT_FALSE(form->IsConnected());
    const QString held = QStringLiteral("Error opening COM port\n\nYou may have to restart Wardenfold.");
    EXPECT_EQ(boxes.Texts(), (QStringList{held, "An error has occurred while connecting to network A."}));
    EXPECT_EQ(listed.value(held),
              QStringList{"COM1 (/nonexistent/ttyS9) could not be opened: No such file or directory."});
}

TEST_F(FormFixture, FailedUpdateNoticeNamesTheNetworkAndNode)
{
    // For address 0x12 the title names network A and the node text is 2.
    CDlgPutFlashFailed notice(0x12);
    EXPECT_TRUE(notice.windowTitle().startsWith("Error updating database [A] "));
    EXPECT_TRUE(notice.windowTitle().endsWith("..."));
    EXPECT_EQ(notice.NodeText(), "2");
    // For this address the title names no network.
    CDlgPutFlashFailed unknown(0x72);
    EXPECT_EQ(unknown.windowTitle(), "Error updating database...");
}

// The set-network-time dialog on network A, with the form's link.
class SetNetTimeDialog : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        if (HasFatalFailure())
            return;
        NetTaskResult.fill(0);
        NetTimeSetDone.fill(0);
        // Network 1 is index 0 in the task tables.
        m_doc.m_netQueue.SetCurrentNetwork(1);
    }
    void TearDown() override
    {
        // Uninstalls the fixed clock so later tests read the real one.
        Clock::Install(nullptr);
        FormFixture::TearDown();
    }

    // Runs the dialog as the form does; one still open after the bound
    // fails the test instead of hanging it.
    int Run(CDlgSetNetTime& dialog, std::function<void()> whileOpen = {})
    {
        // The 30 s bound is not scaled. Ending with -2 also makes the returned result differ from
        // every expected value.
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &dialog, [&] {
            ADD_FAILURE() << "the dialog did not end";
            dialog.done(-2);
        });
        bound.start(30000);
        // Queued with the dialog as context, so it runs inside exec.
        if (whileOpen)
            QTimer::singleShot(0, &dialog, whileOpen);
        return dialog.exec();
    }
};

TEST_F(SetNetTimeDialog, DaylightSavingWithAnOffsetSendsLocalTimeLessAnHour)
{
    // Daylight saving on with an hour offset of -1: the sent hour is the local hour less one.
    SetNetwork(1, [](CSetVLNetworks& row) {
        row.m_DaylightSavings = true;
        row.m_HoursOffset = -1;
    });
    // 10:30 UTC on a summer day is 12:30 in Berlin, daylight saving time.
    const FixedClock clock(QDateTime(QDate(2026, 7, 15), QTime(10, 30), QTimeZone::utc()),
                           QTimeZone("Europe/Berlin"));
    Clock::Install(&clock);
    CDlgSetNetTime dialog(m_doc.m_netQueue, *form->Link());
    ASSERT_TRUE(dialog.QueueSetTime());
    CNetCommand command;
    ASSERT_TRUE(m_doc.m_netQueue.GetNextRequest(command));
    EXPECT_EQ(command.m_kind, NetKind::TimeSetting);
    EXPECT_EQ(command.m_payload.left(2), QByteArray("\x81\xFF", 2));
    EXPECT_EQ(command.m_notifyWindow, &dialog);
    QByteArray frame;
    SentRequestRecord sent;
    ASSERT_EQ(BuildPacket(command, clock, frame, sent), PacketResult::Built);
    // Payload bytes 1, 2, 3, 5 and 6 hold the minute, hour, day, month and year less 2000, as the
    // expectations read them.
    const auto at = [&](int i) { return static_cast<std::uint8_t>(frame[Frame::kPayloadOffset + i]); };
    EXPECT_EQ(at(1), 30) << "minute";
    EXPECT_EQ(at(2), 11) << "hour: 12:30 local, less one";
    EXPECT_EQ(at(3), 15);
    EXPECT_EQ(at(5), 7);
    EXPECT_EQ(at(6), 26);
}

TEST_F(SetNetTimeDialog, EveryAnswerClosesItAndMarksTheNetwork)
{
    const struct
    {
        const char* name;
        unsigned msg;
        int result;
    } cases[] = {
        {"ACK", Msg::Ack, kTaskNetPassed},
        {"NAK", Msg::Nak, kTaskNetFailed},
        {"given up", Msg::CommandDone, kTaskNetFailed},
        {"connection lost", Msg::ConnectFailed, kTaskNetFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetTaskResult.fill(0);
        NetTimeSetDone.fill(0);
        CDlgSetNetTime dialog(m_doc.m_netQueue, *form->Link());
        ASSERT_TRUE(dialog.QueueSetTime());
        EXPECT_EQ(Run(dialog, [&] { PostAppMessage(&dialog, c.msg); }), 1);
        EXPECT_EQ(NetTaskResult[0], c.result);
        EXPECT_EQ(NetTimeSetDone[0], 1);
        // Only the current network is marked done.
        EXPECT_EQ(NetTimeSetDone[1], 0);
        EXPECT_EQ(dialog.Acknowledged(), c.result == kTaskNetPassed ? 1 : 0);
        CNetCommand left;
        // Drains what the case queued so the next case starts from an empty queue.
        while (m_doc.m_netQueue.GetNextRequest(left)) {
        }
    }
}

TEST_F(SetNetTimeDialog, CancelMarksEveryNetwork)
{
    CDlgSetNetTime dialog(m_doc.m_netQueue, *form->Link());
    ASSERT_TRUE(dialog.QueueSetTime());
    auto* cancel = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    EXPECT_EQ(Run(dialog, [cancel] { cancel->click(); }), 1);
    // Cancel marks all eight networks done but leaves the result unset.
    EXPECT_EQ(NetTimeSetDone, (NetworkIntTable{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(NetTaskResult[0], 0) << "nobody answered";
}

// A time that cannot be sent is not waited for: a network without a row,
// or whose master has no entry (its controller could not be read).
TEST_F(SetNetTimeDialog, NetworkThatCannotTakeTheTimeEndsItAsAFailure)
{
    const struct
    {
        const char* name;
        std::function<void(CWFDoc&)> make;
    } cases[] = {
        {"no row",
         [](CWFDoc&) {
             // Deletes network 3's row; the second case runs after this, so the row stays gone.
             ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 3"));
             g_setVLNetworks.Delete();
         }},
        {"no master's entry", [](CWFDoc& doc) { doc.m_netQueue.RemoveNode(3, CNetCommandQueue::kMasterNode); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetTaskResult.fill(0);
        NetTimeSetDone.fill(0);
        c.make(m_doc);
        m_doc.m_netQueue.SetCurrentNetwork(3);
        CDlgSetNetTime dialog(m_doc.m_netQueue, *form->Link());
        // Nothing can be queued, yet Run still ends with 1 and marks network 3, at index 2, as
        // failed.
        EXPECT_FALSE(dialog.QueueSetTime());
        EXPECT_EQ(Run(dialog), 1);
        EXPECT_EQ(NetTaskResult[2], kTaskNetFailed);
        EXPECT_EQ(NetTimeSetDone[2], 1);
        CNetCommand nothing;
        EXPECT_FALSE(m_doc.m_netQueue.GetNextRequest(nothing));
    }
}

// A time setting that nothing answers and the link never gives up (off
// line, it is never sent) ends the wait after its bound, failed.
TEST_F(SetNetTimeDialog, TimeNobodyAnswersEndsItAsAFailureAfterItsBound)
{
    // Off line the command is never sent, so only the dialog's own bound can end it within Run's
    // 30 s.
    ASSERT_FALSE(form->IsConnected());
    CDlgSetNetTime dialog(m_doc.m_netQueue, *form->Link());
    ASSERT_TRUE(dialog.QueueSetTime());
    EXPECT_EQ(Run(dialog), 1);
    EXPECT_EQ(NetTaskResult[0], kTaskNetFailed);
    EXPECT_EQ(NetTimeSetDone[0], 1);
    EXPECT_EQ(dialog.Acknowledged(), 0);
}

// The wait follows the link: a time behind a pass far longer than the
// bound (seven addresses with nothing at all, each polled twice) is set;
// one the link cannot send (the master answers, but with firmware the link
// does not support, so its entry stays out of service) ends the wait once
// the link has nothing else to do, however busy its polls keep it.
TEST_F(SetNetTimeDialog, TimeIsWaitedForAsLongAsTheLinkWorksAtIt)
{
    const struct
    {
        const char* name;
        std::function<void(PanelLine&)> make;
        int acknowledged;
    } cases[] = {
        {"one panel, seven empty addresses", [](PanelLine&) {}, 1},
        {"the master's firmware not supported",
         [](PanelLine& panels) {
             QByteArray status = PanelSimulator::SupportedStatus();
             // Changes one status byte so that the master's firmware is not supported by the link.
             status[17] = char(0x13);
             panels.WithNode(1, [&](PanelSimulator& panel) { panel.SetStatusRecord(status); });
         },
         0},
    };
    // Leaves only node 1 in network 1's queue, while addresses 2-8 stay silent and are polled
    // without answer.
    for (int node : {2, 3})
        m_doc.m_netQueue.RemoveNode(1, node);
    for (int node = 2; node <= 8; ++node)
        line.SetNodeMode(node, PanelLine::NodeMode::Silent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the panel's last time setting so the later check sees only this case's.
        line.WithNode(1, [](PanelSimulator& panel) { panel.ForgetTimeSetting(); });
        c.make(line);
        form->OnOnOffLine();
        ASSERT_TRUE(form->IsConnected()) << boxes.Texts().join('|').toStdString();
        NetTaskResult.fill(0);
        NetTimeSetDone.fill(0);
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the dialog did not end";
            form->SetNetTimeDialog()->done(-2);
        });
        // A 60 s unscaled bound, so a hang fails the case instead of stopping the run.
        bound.start(60000);
        EXPECT_EQ(form->RunSetNetTimeDialog(), c.acknowledged);
        EXPECT_EQ(NetTaskResult[0], c.acknowledged ? kTaskNetPassed : kTaskNetFailed);
        EXPECT_EQ(NetTimeSetDone[0], 1);
        // The panel holds a time setting exactly when the dialog reported an acknowledgement.
        line.WithNode(1, [&](PanelSimulator& panel) { EXPECT_EQ(panel.LastTimeSetting().isEmpty(), !c.acknowledged); });
        form->Disconnect();
    }
}

// The panels acknowledge "Setting network time" from whichever node answers.
TEST_F(SetNetTimeDialog, AnAckFromAnyNodeClosesIt)
{
    for (std::uint8_t node : {2, 3}) {
        SCOPED_TRACE(node);
        std::atomic<bool> held = false;
        // Drops each time-setting request and flags it; all other requests are answered as usual.
        line.SetRequestHook([&](const QByteArray& request) {
            if (Frame::ByteAt(request, Frame::kCodeOffset) != NetKind::TimeSetting)
                return PanelLine::RequestAction::Answer;
            held = true;
            return PanelLine::RequestAction::Drop;
        });
        form->OnOnOffLine();
        ASSERT_TRUE(form->IsConnected()) << boxes.Texts().join('|').toStdString();
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // exchange clears the flag, so each dropped request gets one ACK from the node being
            // tested.
            if (held.exchange(false))
                line.SendRaw(PanelSimulator::MakeReply(static_cast<std::uint8_t>(0x10 | node), Frame::kAck, {}));
        });
        answer.start(5);
        NetTaskResult.fill(0);
        NetTimeSetDone.fill(0);
        EXPECT_EQ(form->RunSetNetTimeDialog(), 1);
        EXPECT_EQ(NetTaskResult[0], kTaskNetPassed);
        EXPECT_EQ(NetTimeSetDone[0], 1);
        // Stops the answers and removes the hook before disconnecting, so the next node starts
        // clean.
        answer.stop();
        line.SetRequestHook({});
        form->Disconnect();
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

} // namespace
