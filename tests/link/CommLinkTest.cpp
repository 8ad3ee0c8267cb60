/*
 * Drives CCommLink against a fake transport, command store and host, playing the panels' replies
 * through PanelSimulator and firing the reply time-out, pacing timer and queue service by hand
 * instead of from real timers. The fixture resets the global link state, marks every node as
 * answering, puts nodes 1-3 of network A in the queue and connects. Its destructor restores
 * NodeLinkState, TaskStepSend and ProgramDeferred, because these globals outlive the fixture and
 * would leak into the next test. Two Window objects stand in for the pane and the command's notify
 * target. Each test checks the frames written, the in-flight state and the messages that reached
 * the windows.
 */
#include "database/CSetVestrels.h"
#include "link/CCommLink.h"
#include "link/CNetCommandQueue.h"
#include "link/CPanelEvent.h"
#include "link/LinkState.h"
#include "link/NetCommandKinds.h"
#include "link/NodeAddress.h"
#include "link/WireFrame.h"
#include "platform/WindowMessages.h"
#include "tests/fixtures/PanelSimulator.h"
#include "tests/link/FakeCommandStore.h"
#include "tests/link/FakeLinkParts.h"
#include "tests/support/MessageBoxScript.h"

#include "link/LinkTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Frame address bytes the tests expect for nodes 1-3 of network A; PollNode(1), for example,
// writes kA1.
constexpr int kNetA = 1;
constexpr std::uint8_t kA1 = 0x11;
constexpr std::uint8_t kA2 = 0x12;
constexpr std::uint8_t kA3 = 0x13;

// A window that records the messages the link sends or posts it and
// answers WM_USER+14 with keep.
struct Window : QObject
{
    // Only application messages are recorded; every other event goes on to QObject so the object
    // still works normally.
    bool event(QEvent* e) override
    {
        if (e->type() != AppMessageEvent::Type())
            return QObject::event(e);
        auto* message = static_cast<AppMessageEvent*>(e);
        received.push_back({message->msg, message->wParam});
        if (message->msg == Msg::PanelEvent)
            events.push_back(reinterpret_cast<const CPanelEvent*>(message->lParam)->GetEventText());
        // Every other message gets result 1, so only the event-log-block answer can be switched
        // with keep.
        message->result = message->msg == Msg::EventLogBlock ? keep : 1;
        return true;
    }
    bool Got(unsigned msg) const
    {
        return std::any_of(received.begin(), received.end(), [&](const auto& m) { return m.first == msg; });
    }
    std::vector<std::pair<unsigned, quintptr>> received;
    std::vector<QString> events;
    int keep = 1;
};

// Network A (nodes 1-3) connected over a line that records frames; the
// tests play the panels' replies and the reply timer by hand.
class CommLink : public ::testing::Test
{
protected:
    // The globals are reset before the nodes are added, and the connection is made last, after the
    // networks and the current network are set.
    CommLink()
    {
        ResetLinkRunState();
        NetQueueState.fill(kNetworkStateNormal);
        for (auto& row : NodeLinkState)
            row.fill(kNodeStateAnswers);
        for (int node : {1, 2, 3}) {
            CSetVestrels row;
            row.m_NetAddress = kNetA;
            row.m_NodeAddress = static_cast<std::uint8_t>(node);
            queue.AddNode(row);
        }
        // Panel events and node statuses go to pane, while command results go to the notify window
        // each command names.
        host.pane = &pane;
        link.SetNetworks({{kNetA, QStringLiteral("[A] Main")}});
        queue.SetCurrentNetwork(kNetA);
        link.SetConnected(1);
    }
    ~CommLink() override
    {
        for (auto& row : NodeLinkState)
            row.fill(kNodeStateUnknown);
        TaskStepSend = kStepNotStarted;
        ProgramDeferred = 0;
    }

    // A retry count of n allows n resends after the first send, so n + 1 frames go out before the
    // command is given up. ASSERT_TRUE here only leaves this helper.
    void QueueNodeCommand(int node, int retries = 5)
    {
        auto command = std::make_unique<CNetCommand>(NetKind::NodeCommand, kNetA, node, NetCommandData{1});
        command->m_retries = static_cast<std::uint8_t>(retries);
        command->m_notifyWindow = &notify;
        ASSERT_TRUE(queue.AddCommand(command));
    }
    // The memory update goes into the store rather than the queue, so it survives a disconnect and
    // is served from there.
    void StoreWrite(int node)
    {
        ASSERT_TRUE(queue.StoreCommand(CNetCommand::CNetCommandMemoryUpdate(
            MakeNodeAddress(kNetA, node), QByteArray("\x01\x00\x00\x00\x01\x55", 6))));
    }
    void Reply(std::uint8_t address, std::uint8_t code, const QByteArray& data = {})
    {
        link.OnPacketReceived(PanelSimulator::MakeReply(address, code, data));
    }
    // Requires at least one frame to have been written.
    std::uint8_t LastWrittenAddress() const
    {
        return Frame::ByteAt(transport.frames.back(), Frame::kAddressOffset);
    }

    FakeCommandStore store;
    CNetCommandQueue queue{&store};
    FakeTransport transport;
    FakeLinkHost host;
    Window pane;
    Window notify;
    // Declared last, so it is built after, and destroyed before, the queue, store, transport and
    // host it refers to.
    CCommLink link{queue, store, transport, host};
};

QByteArray StatusData(std::uint8_t flags, std::uint8_t panelAndMajor = 0x11, std::uint8_t minor = 0x20)
{
    // 19 data bytes is the length a status reply needs; the first test below trims this to 18 to
    // get a dropped reply.
    QByteArray data(19, '\0');
    data[8] = char(flags); // record byte 10
    data[17] = char(panelAndMajor);
    data[18] = char(minor);
    return data;
}

} // namespace

TEST_F(CommLink, RetriesResendAndGiveUp)
{
    struct Case
    {
        int retries;
        int sends;
    };
    // Expected sends are retries + 1. For example, retries 5 gives the first send plus 5 resends,
    // and the sixth time-out gives up.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{5, 6}}) {
        SCOPED_TRACE(c.retries);
        transport.frames.clear();
        notify.received.clear();
        QueueNodeCommand(2, c.retries);
        link.ServiceQueue();
        ASSERT_TRUE(link.IsInFlight());
        // ReplyTimeoutMs reports the wait armed for the current send: the plain time-out for a
        // first send and kResendExtraMs more for each resend.
        EXPECT_EQ(link.ReplyTimeoutMs(), 3000) << "a queue send waits its reply time-out";
        for (int sends = 1; sends < c.sends; ++sends) {
            link.OnReplyTimeout();
            EXPECT_EQ(link.ReplyTimeoutMs(), 3000 + CCommLink::kResendExtraMs) << "a resend waits T + 4000";
        }
        // The time-out after the last allowed resend gives the command up rather than sending
        // again.
        link.OnReplyTimeout();
        EXPECT_FALSE(link.IsInFlight());
        EXPECT_EQ(static_cast<int>(transport.frames.size()), c.sends);
        // The done and connect-failed notices are posted, so they arrive only once the event loop
        // runs.
        QCoreApplication::processEvents();
        EXPECT_TRUE(notify.Got(Msg::CommandDone));
        EXPECT_TRUE(notify.Got(Msg::ConnectFailed));
    }
}

TEST_F(CommLink, LateDuplicateAckCompletesNoOtherCommand)
{
    // Link timings are scaled by 0.001, so the wait after an answer ends well inside the 2-second
    // loop below.
    LinkTiming::ScopedScale fast(0.001);
    QueueNodeCommand(2);
    QueueNodeCommand(2);
    link.ServiceQueue();
    link.OnReplyTimeout(); // resent
    ASSERT_EQ(transport.frames.size(), 2u);
    // This ACK answers both the first send and its resend; it completes the first command, and the
    // second is held back until the resend's late answer can come in.
    Reply(kA2, Frame::kAck);
    EXPECT_FALSE(link.IsInFlight());
    EXPECT_EQ(transport.frames.size(), 2u) << "the next send waits for the first's late answer";
    Reply(kA2, Frame::kAck); // the late duplicate
    QElapsedTimer wait;
    wait.start();
    while (transport.frames.size() < 3 && wait.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(transport.frames.size(), 3u);
    EXPECT_TRUE(link.IsInFlight()) << "the second command still waits for its own answer";
    QCoreApplication::processEvents();
    // Only one Ack notice: the duplicate ACK matched no command, because the second command was
    // not yet on the wire.
    EXPECT_EQ(std::count_if(notify.received.begin(), notify.received.end(),
                            [](const auto& m) { return m.first == Msg::Ack; }),
              1);
}

TEST_F(CommLink, RepliesTooShortForTheirCodeAreDropped)
{
    link.PollNode(1);
    ASSERT_EQ(LastWrittenAddress(), kA1);
    // 18 of the 19 bytes a status needs.
    Reply(kA1, Frame::kNodeStatus, StatusData(0).left(18));
    EXPECT_TRUE(link.IsInFlight()) << "status L 22";
    Reply(kA1, Frame::kNak);
    EXPECT_EQ(transport.frames.size(), 1u) << "NAK without its reason";
    // An 8-byte event record from another node, short of its length; neither this nor the short
    // NAK starts a resend or completes the poll.
    Reply(kA3, Frame::kEventRecord, QByteArray(8, '\x10'));
    EXPECT_TRUE(pane.events.empty()) << "event L 12";
    Reply(kA1, Frame::kNodeStatus, StatusData(0));
    EXPECT_FALSE(pane.received.empty());
    EXPECT_TRUE(pane.Got(Msg::NodeStatus));
}

TEST_F(CommLink, EventLogBlockIsAcknowledgedOnlyOnceKept)
{
    // Runs first with the notify window keeping the block (1) and then refusing it (0).
    for (int keep : {1, 0}) {
        SCOPED_TRACE(keep);
        notify.keep = keep;
        transport.frames.clear();
        auto read = std::make_unique<CNetCommand>(NetKind::EventLogRead, kNetA, 2);
        read->m_notifyWindow = &notify;
        ASSERT_TRUE(queue.AddCommand(read));
        link.ServiceQueue();
        // The count byte says 2 events but only 16 bytes, one event, follow, so the block is
        // dropped and the read stays in flight.
        Reply(kA2, Frame::kEventLogBlock, QByteArray(1, '\2') + QByteArray(16, 'e'));
        EXPECT_TRUE(link.IsInFlight()) << "a block shorter than its count says is dropped";
        // Count 1 with 16 bytes matches, so the block is handed to the notify window, whose keep
        // answer decides whether an Ack frame is sent.
        Reply(kA2, Frame::kEventLogBlock, QByteArray(1, '\1') + QByteArray(16, 'e'));
        if (keep) {
            ASSERT_EQ(transport.frames.size(), 2u);
            EXPECT_EQ(Frame::ByteAt(transport.frames[1], Frame::kCodeOffset), NetKind::Ack);
            EXPECT_EQ(LastWrittenAddress(), kA2);
            // The panel's ACK to our Ack ends the read.
            Reply(kA2, Frame::kAck);
        } else {
            EXPECT_EQ(transport.frames.size(), 1u) << "no acknowledgement: the panel keeps its events";
        }
        EXPECT_FALSE(link.IsInFlight());
    }
}

TEST_F(CommLink, EventRecordShowsWhileACommandIsInFlight)
{
    QueueNodeCommand(2);
    link.ServiceQueue();
    QByteArray record(9, '\0');
    record[1] = char(128); // record byte 4: the door state
    // A record from node 3 is shown on the pane even though node 2's command is in flight, and the
    // record does not complete that command.
    Reply(kA3, Frame::kEventRecord, QByteArray(1, char(16)) + record);
    EXPECT_EQ(pane.events, std::vector<QString>{"Lock"});
    EXPECT_TRUE(link.IsInFlight());
}

TEST_F(CommLink, RepliesMatchTheAddressUnlessForAllNodesOrTheTime)
{
    struct Case
    {
        const char* what;
        std::uint8_t kind;
        int node;
        std::uint8_t from;
        bool completes;
    };
    // An ACK completes the command only when it comes from the commanded address, unless the
    // command went to all nodes or is a time setting, which any node's ACK completes.
    const Case cases[] = {
        {"same node", NetKind::NodeCommand, 2, kA2, true},
        {"another node", NetKind::NodeCommand, 2, kA3, false},
        {"all nodes", NetKind::NodeCommand, NodeAddress::kAllNodes, kA3, true},
        {"network time", NetKind::TimeSetting, 1, kA3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto command = std::make_unique<CNetCommand>(c.kind, kNetA, c.node, NetCommandData{1});
        ASSERT_TRUE(queue.AddCommand(command));
        link.ServiceQueue();
        ASSERT_TRUE(link.IsInFlight());
        Reply(c.from, Frame::kAck);
        EXPECT_EQ(link.IsInFlight(), !c.completes);
        // Clears a command still in flight so that the next case starts with the link idle.
        if (link.IsInFlight())
            link.CompleteCommand();
    }
}

TEST_F(CommLink, NakReasonsDecideTheResend)
{
    QueueNodeCommand(2);
    link.ServiceQueue();
    // A NAK carries its reason in one data byte; a CRC error sends the same frame again.
    Reply(kA2, Frame::kNak, QByteArray(1, char(Frame::kNakCrcError)));
    EXPECT_EQ(transport.frames.size(), 2u) << "a CRC error resends";
    EXPECT_TRUE(link.IsInFlight());
    // A wrong password gives the command up without a resend, drops the connection and tells the
    // notify window.
    Reply(kA2, Frame::kNak, QByteArray(1, char(Frame::kNakWrongPassword)));
    EXPECT_EQ(transport.frames.size(), 2u) << "a wrong password never resends";
    EXPECT_FALSE(link.IsInFlight());
    EXPECT_FALSE(link.IsConnected());
    EXPECT_TRUE(notify.Got(Msg::Nak));
}

TEST_F(CommLink, DeferredProgramPressIsPostedWhenTheQueueEmpties)
{
    int programPresses = 0;
    // The signal is counted through a queued connection, so it is seen only after processEvents.
    QObject::connect(&link, &CCommLink::programStepRequested, [&] { ++programPresses; });
    ProgramDeferred = 1;
    // With an empty queue and ProgramDeferred set, one service posts a single program step and
    // clears the flag; the next service marks the step done.
    link.ServiceQueue();
    QCoreApplication::processEvents();
    EXPECT_EQ(programPresses, 1);
    EXPECT_EQ(ProgramDeferred, 0);
    link.ServiceQueue();
    EXPECT_EQ(TaskStepSend, kStepDone);
}

TEST_F(CommLink, PacingTimerPollsOnlyWhenTheQueueIsIdle)
{
    // Any stage other than idle stops the pacing poll.
    queue.m_state = CNetCommandQueue::kStageStored;
    link.OnPacingTimer();
    EXPECT_TRUE(transport.frames.empty());
    queue.m_state = CNetCommandQueue::kStageIdle;
    link.OnPacingTimer();
    ASSERT_EQ(transport.frames.size(), 1u);
    EXPECT_EQ(Frame::ByteAt(transport.frames[0], Frame::kCodeOffset), NetKind::StatusPoll);
}

// A connect's pass whose last addresses have no panel: the master answers
// each poll there with a time-out NAK. The pass ends at the last one, and
// the link stays quiet until the pacing starts the next pass, of the
// installed nodes only.
TEST_F(CommLink, PassEndedByATimeOutNakWaitsForThePacing)
{
    // Timings are shortened so the pacing's next pass starts within the 2-second wait.
    LinkTiming::ScopedScale fast(0.001);
    link.PollNode(0);
    // Nodes 1-3 answer with a status, and every other address up to kNodes answers with a time-out
    // NAK from the master. Request() shows which address the pass is polling.
    for (int node = 1; node <= CNetCommandQueue::kNodes; ++node) {
        SCOPED_TRACE(node);
        ASSERT_TRUE(link.IsInFlight());
        const std::uint8_t address = link.Request().m_frameAddress;
        ASSERT_EQ(LastWrittenAddress(), address);
        if (node <= 3)
            Reply(address, Frame::kNodeStatus, StatusData(0));
        else
            Reply(address, Frame::kNak, QByteArray(1, char(Frame::kNakTimeOut)));
    }
    ASSERT_FALSE(link.IsInFlight());
    const std::size_t sent = transport.frames.size();
    QElapsedTimer wait;
    wait.start();
    // Waits for the single frame with which the pacing starts its next pass.
    while (transport.frames.size() == sent && wait.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(transport.frames.size(), sent + 1);
    // The new pass polls only addresses 1-3 and stops after the third status.
    for (std::uint8_t address : {kA1, kA2, kA3}) {
        ASSERT_EQ(LastWrittenAddress(), address);
        Reply(address, Frame::kNodeStatus, StatusData(0));
    }
    EXPECT_EQ(transport.frames.size(), sent + 3) << "the pacing's pass polls the installed nodes only";
    EXPECT_FALSE(link.IsInFlight());
}

TEST_F(CommLink, StatusAskingForEverythingMarksDataToProgram)
{
    link.PollNode(1);
    // Status flags 0x20 set the host's dataToProgram and the node's m_reprogramAll, and the poll
    // still completes so the pass moves on.
    Reply(kA1, Frame::kNodeStatus, StatusData(0x20));
    EXPECT_EQ(host.dataToProgram, 1);
    EXPECT_EQ(queue.GetNode(kNetA, 1)->m_reprogramAll, 1);
    EXPECT_EQ(LastWrittenAddress(), kA2) << "the pass goes on to the next node";
}

// The panel repeats its request at every poll until its memory has gone:
// one request, taken up again only after the panel stopped asking.
TEST_F(CommLink, RepeatedRequestForEverythingIsTakenUpOnce)
{
    CNetQueueNode* entry = queue.GetNode(kNetA, 1);
    const struct
    {
        std::uint8_t flags;
        int reprogramAll;
    } polls[] = {{0x20, 1}, {0x20, 0}, {0x00, 0}, {0x20, 1}};
    for (const auto& poll : polls) {
        SCOPED_TRACE(int(poll.flags));
        // As a programming run that queued the whole memory leaves it.
        entry->m_reprogramAll = 0;
        // The pass's poll of the next node is answered first.
        if (link.IsInFlight())
            link.CompleteCommand();
        link.PollNode(1);
        Reply(kA1, Frame::kNodeStatus, StatusData(poll.flags));
        EXPECT_EQ(entry->m_reprogramAll, poll.reprogramAll);
    }
}

TEST_F(CommLink, DisconnectKeepsTheStoredCommandInFlight)
{
    StoreWrite(2);
    link.ServiceQueue();
    ASSERT_TRUE(link.IsInFlight());
    // The command ID is remembered so the resend after the reconnect can be shown to be the same
    // stored command.
    const std::int32_t id = link.Request().m_nCommandID;
    // The disconnect leaves the stored write pending in the store.
    link.Disconnect();
    EXPECT_EQ(store.GetPendingCommandCount(), 1);
    queue.SetCurrentNetwork(kNetA);
    link.SetConnected(1);
    link.ServiceQueue();
    ASSERT_TRUE(link.IsInFlight());
    EXPECT_EQ(link.Request().m_nCommandID, id);
    // Only the panel's ACK removes the write from the store.
    Reply(kA2, Frame::kAck);
    EXPECT_EQ(store.GetPendingCommandCount(), 0);
}

TEST_F(CommLink, GivenUpWriteIsDroppedAndItsNodeMarked)
{
    host.mode = ILinkHost::RunMode::Program; // no operator to ask about the reconnect
    StoreWrite(2);
    StoreWrite(3);
    link.ServiceQueue();
    // Six time-outs, the first send and its resends, give up node 2's write.
    for (int sends = 0; sends < 6; ++sends)
        link.OnReplyTimeout();
    EXPECT_EQ(host.flashFailedNotices, 1);
    // Node 3's write is still pending; only the given-up write was dropped.
    EXPECT_EQ(store.GetPendingCommandCount(), 1) << "the write and nothing else of another node";
    // NodeLinkState and NodeReprogramPending are indexed from zero by network and node, so [0][1]
    // is network A node 2.
    EXPECT_EQ(NodeLinkState[kNetA - 1][2 - 1], kNodeStateFailed);
    EXPECT_EQ(NodeReprogramPending[kNetA - 1][2 - 1], 1);
}
