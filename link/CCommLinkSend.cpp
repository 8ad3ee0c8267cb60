/*
 * Sends the link's commands to the network, waits for their replies, resends them or gives them
 * up, and decides what happens to nodes and networks that stop answering. A command goes out
 * through Dispatch, which records it in m_request and m_requestFrame, sets m_inFlight and starts
 * the reply timer. When that timer expires, OnReplyTimeout runs Retransmit, then
 * HandleReplyTimeout and ServeAfterGiveUp. EndCommand clears m_inFlight and can open a quiet
 * window; while it is open, SendCommandNow holds back a command, and EndQuiet sends it later.
 * ServiceQueue moves the link between networks, using FindNetworkWithWork, and FinishQueue closes
 * the run's task steps.
 */
#include "link/CCommLink.h"

#include "common/Formatting.h"
#include "common/SharedHelpers.h"
#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "link/CNetCommandQueue.h"
#include "link/ILinkHost.h"
#include "link/ILinkTransport.h"
#include "link/INetCommandStore.h"
#include "link/LinkState.h"
#include "link/LinkTiming.h"
#include "link/NetCommandKinds.h"
#include "link/NetRunResults.h"
#include "link/NodeAddress.h"
#include "link/WireFrame.h"
#include "platform/Clock.h"
#include "platform/DatabaseException.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"

namespace {
// Node 8 is never given up aloud nor reconnected for.
constexpr int kBroadcastNode = 8;
// Failure count at which GiveUpMessageIfDue speaks, and the reconnect-try limit in
// ReconnectAfterWriteTimeout.
constexpr int kMaxConnectFailures = 2;
// Bit ORed into the recordset's m_Flags by MarkNodeForReprogram, so that the row's other bits are
// kept.
constexpr std::uint8_t kReprogramFlag = 0x01;
// GiveUpMessageIfDue fills %1 with the network's letter.
const char* const kMultipleRetriesText = "Failed to connect to network %1 after multiple retries.";
const char* const kTransmitTimeoutText = "A timeout has occurred when transmitting to the network.\n";

// Builds the filter text for FilterNetCommands; for example, net 3 gives "Net = 3".
QString NetFilter(int net)
{
    return QStringLiteral("Net = %1").arg(net);
}
} // namespace

// Converts the interval through LinkTiming::Ms, so callers always pass plain milliseconds.
void CCommLink::RestartTimer(QTimer& timer, int ms)
{
    timer.stop();
    timer.start(LinkTiming::Ms(ms));
}

// A zero m_quietUntil means no window. Otherwise the window is measured from the last send: with
// m_quietUntil at 3000 and 1200 ms elapsed, the link is quiet.
bool CCommLink::Quiet() const
{
    return m_quietUntil && m_lastSend.isValid() && m_lastSend.elapsed() < m_quietUntil;
}

// The window is cleared first, so SendCommandNow cannot hold the released command again. The held
// command goes out before anything queued; ServiceQueue then finds the link in flight and sends
// nothing more.
void CCommLink::EndQuiet()
{
    m_quietUntil = 0;
    if (m_heldCommand) {
        CNetCommand held = std::move(*m_heldCommand);
        m_heldCommand.reset();
        SendCommandNow(std::move(held));
    }
    ServiceQueue();
}

// The link is marked in flight and the timer is started even when no frame was made. Retransmit
// skips writing an empty frame, so such a command simply uses up its retries.
void CCommLink::Dispatch(const CNetCommand& command, int timeoutMs)
{
    m_request = command;
    // Cleared so that a failed prepare leaves an empty frame, not the previous command's bytes.
    m_requestFrame.clear();
    // A command that cannot make a frame is not sent; its time-out gives it up.
    if (PrepareRequestFrame(m_request, Clock::Current(), m_requestFrame, m_sent)) {
        m_transport.Write(m_requestFrame);
        emit requestSent();
    }
    // m_sends counts transmissions of this command; EndCommand opens a quiet window only when it
    // is above 1.
    m_sends = 1;
    m_initialRetries = m_request.m_retries;
    m_lastSend.start();
    ShowLinkStatus(Sending);
    if (!m_simpleMode)
        emit sendLamp();
    m_inFlight = true;
    m_replyTimeoutMs = timeoutMs;
    RestartTimer(m_replyTimer, timeoutMs);
}

// Returns 1 when the link is busy (in flight or quiet) or a command was dispatched, and 0 only
// when the queue has nothing. ServiceQueue stops on 1.
int CCommLink::SendNextCommand()
{
    if (m_inFlight || Quiet())
        return 1;
    CNetCommand next;
    if (!m_queue.GetNextRequest(next))
        return 0;
    // A queued command uses its own time-out; SendCommandNow and Retransmit add kResendExtraMs.
    Dispatch(next, next.m_timeout);
    // Restarted on each queued send, so OnPacingTimer fires only after kPacingMs with no queued
    // sends.
    RestartTimer(m_pacingTimer, kPacingMs);
    return 1;
}

// Goes around the queue. The command is dropped if one is already in flight. While the link is
// quiet it is kept in the single held slot, and a later one replaces it.
void CCommLink::SendCommandNow(CNetCommand command)
{
    if (m_inFlight)
        return;
    if (Quiet()) {
        m_heldCommand = std::move(command);
        return;
    }
    Dispatch(command, command.m_timeout + kResendExtraMs);
}

// The flag is kept for PollNextNode's cursor advances; the pass starts again from the cursor's
// start.
void CCommLink::PollNode(int flag)
{
    if (m_inFlight)
        return;
    m_pollArgument = flag;
    m_queue.ResetPollCursor();
    SendCommandNow(m_queue.MakePollRequest());
}

// When AdvancePollCursor reports the pass over, restarting the pacing timer makes OnPacingTimer
// come round again.
void CCommLink::PollNextNode()
{
    if (m_queue.AdvancePollCursor(m_pollArgument != 0))
        SendCommandNow(m_queue.MakePollRequest());
    else
        RestartTimer(m_pacingTimer, kPacingMs);
}

void CCommLink::OnPacingTimer()
{
    if (!m_connected)
        return;
    // wentIdle needs all three conditions: nothing in flight, no quiet window and an idle stage.
    if (!m_inFlight && !Quiet() && m_queue.m_state == CNetCommandQueue::kStageIdle)
        emit wentIdle();
    // The pacing comes round only when the link has had nothing to send for
    // a while: no step of the network served is under way.
    if (IsInteractive() && !m_inFlight && m_queue.m_state == CNetCommandQueue::kStageIdle && MoveForOwedTime())
        return;
    // Simple mode never polls. An idle queue disconnects; otherwise both flags are set and the
    // link stays up.
    if (m_simpleMode) {
        if (m_queue.m_state == CNetCommandQueue::kStageIdle)
            Disconnect();
        else
            m_afterDisconnect = m_afterPoll = true;
        return;
    }
    // A full link with an idle stage starts a poll pass with flag 1.
    if (m_queue.m_state == CNetCommandQueue::kStageIdle)
        PollNode(1);
}

// Only node commands and memory writes that carry a store ID are stored requests; only these does
// EndCommand remove from the store.
bool CCommLink::IsStoredRequest() const
{
    return (m_request.m_kind == NetKind::NodeCommand || m_request.m_kind == NetKind::MemoryWrite) && m_request.m_nCommandID;
}

// Ends the command and removes its stored copy; it always returns 1.
int CCommLink::CompleteCommand()
{
    EndCommand(true);
    return 1;
}

// The payload is cleared here, so a later resend of this request has no payload to use.
void CCommLink::EndCommand(bool removeStored)
{
    m_replyTimer.stop();
    m_inFlight = false;
    m_request.m_payload.clear();
    if (removeStored && IsStoredRequest())
        m_store.RemoveNetCommand(m_request.m_nCommandID);
    // A resent command's late acknowledgement could complete the next one:
    // the next send waits until it would have come.
    if (m_sends > 1 && m_request.m_expectedReply == Frame::kAck) {
        // For example, if the last resend was 400 ms ago and LinkTiming::Ms(m_replyTimeoutMs) is
        // 2500, then m_quietUntil is 2900 and the timer runs 2500 ms. Quiet() stays true until
        // 2900 ms after that send.
        m_quietUntil = m_lastSend.elapsed() + LinkTiming::Ms(m_replyTimeoutMs);
        m_quietTimer.start(static_cast<int>(m_quietUntil - m_lastSend.elapsed()));
    }
    UpdateQueueCount();
}

// notify is set first, so every caller gets the request's window whatever the outcome.
CCommLink::Outcome CCommLink::Retransmit(QPointer<QObject>& notify)
{
    notify = m_request.m_notifyWindow;
    // With m_retries at 3, three time-outs resend and the fourth gives up; by then m_sends is 4.
    if (m_request.m_retries >= 1) {
        --m_request.m_retries;
        if (!m_requestFrame.isEmpty()) {
            m_transport.Write(m_requestFrame);
            emit requestSent();
        }
        ++m_sends;
        m_lastSend.start();
        // Every resend gets the extra time, even when the first dispatch came from the queue
        // without it.
        m_replyTimeoutMs = m_request.m_timeout + kResendExtraMs;
        RestartTimer(m_replyTimer, m_replyTimeoutMs);
        return Outcome::Resent;
    }
    m_request.m_retries = 0;
    ShowLinkStatus(RetriesUsedUp);
    // A command given up on a time-out NAK would otherwise time out once more
    // later and be given up twice: at the end of a pass that starts the next
    // pass at once, and the link never falls quiet.
    m_replyTimer.stop();
    m_inFlight = false;
    // A given-up memory write is completed, which removes its stored copy. Other commands stay
    // stored.
    if (m_request.m_kind == NetKind::MemoryWrite) {
        m_host.ShowFlashFailedNotice();
        MarkGivenUpNode();
        CompleteCommand();
        return Outcome::WriteDropped;
    }
    // Only stored commands mark their node for reprogram; a command without an ID just ends.
    if (m_request.m_nCommandID)
        MarkGivenUpNode();
    // This posts CommandDone; OnReplyTimeout then also sends ConnectFailed for a GivenUp outcome.
    if (SplitNodeAddress(m_request.m_frameAddress).node != kBroadcastNode && notify)
        PostAppMessage(notify, Msg::CommandDone);
    return Outcome::GivenUp;
}

// The network is taken from above kNetworkShift and the node from the low nibble. The give-up is
// recorded in the run results before the node is marked.
void CCommLink::MarkGivenUpNode()
{
    const int net = m_request.m_frameAddress >> NodeAddress::kNetworkShift;
    const int node = m_request.m_frameAddress & NodeAddress::kLowNibble;
    NetRunResults::Fail(net, QStringLiteral("A command to %1 was given up.").arg(NetRunResults::Addressee(net, node)));
    MarkForReprogram(net, node);
}

// kAllNodes expands to each node the queue holds, one call per node.
void CCommLink::MarkForReprogram(int net, int node)
{
    if (node == NodeAddress::kAllNodes) {
        for (int each = 1; each <= CNetCommandQueue::kNodes; ++each) {
            if (m_queue.HasNode(net, each))
                MarkForReprogram(net, each);
        }
        return;
    }
    if (!IsNodeInRange(net, node))
        return;
    // A suspended node is marked when it answers again.
    if (NodeLinkState[net - 1][node - 1] == kNodeStateFailed)
        NodeReprogramPending[net - 1][node - 1] = 1;
    else
        MarkNodeForReprogram(MakeNodeAddress(static_cast<std::uint8_t>(net), static_cast<std::uint8_t>(node)));
}

// The count comes from the pending total before and after, so it reflects what the store actually
// dropped. For example, 7 before and 4 after reports "3 commands". A node of 0 removes with
// RemoveAllNetCommands.
void CCommLink::RemoveUnsent(int net, int node)
{
    const int before = m_store.GetPendingCommandCount();
    if (node)
        m_store.RemoveNodeCommands(net, node);
    else
        m_store.RemoveAllNetCommands();
    const int removed = before - m_store.GetPendingCommandCount();
    // Nothing removed means nothing is reported.
    if (removed <= 0)
        return;
    const QString to = NetRunResults::Addressee(net, node);
    NetRunResults::Fail(net, removed == 1 ? QStringLiteral("1 command to %1 was removed unsent.").arg(to)
                                          : QStringLiteral("%1 commands to %2 were removed unsent.").arg(QString::number(removed), to));
}

// The node is marked for reprogram and the failure recorded straight away; only the message box
// waits.
void CCommLink::OnUnreadableCommand(const SetAsideCommand& command)
{
    MarkForReprogram(command.net, command.node);
    NetRunResults::Fail(command.net, QStringLiteral("Command file %1 could not be read.").arg(command.fileName));
    QString addressee = NetRunResults::Addressee(command.net, command.node);
    // Capitalised because the addressee opens a sentence in the text below.
    addressee[0] = addressee[0].toUpper();
    // An empty keptAs leaves %2 empty, so no "kept as" sentence appears.
    const QString kept = command.keptAs.isEmpty() ? QString() : QStringLiteral(" It is kept as %1.").arg(command.keptAs);
    const QString text = QStringLiteral("Command file %1 could not be read and was not sent.%2 %3 will be reprogrammed in full.")
                             .arg(command.fileName, kept, addressee);
    // Told once the queue's walk is over, not inside it.
    QMetaObject::invokeMethod(this, [text] { ShowMessageBox(text); }, Qt::QueuedConnection);
}

// Returns 0 when the recordset is closed, has no such row, or throws; a thrown error is shown.
// Returns 1 only after the flag is saved and MarkDataToProgram runs.
int CCommLink::MarkNodeForReprogram(std::uint8_t address)
{
    const NetNode at = SplitNodeAddress(address);
    try {
        if (!g_setVestrels.IsOpen() || !g_setVestrels.FindByAddress(at.network, at.node))
            return 0;
        g_setVestrels.Edit();
        g_setVestrels.m_Flags |= kReprogramFlag;
        g_setVestrels.Update();
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return 0;
    }
    MarkDataToProgram();
    return 1;
}

// Runs when the reply timer expires. A resend ends the handling here; a dropped write skips
// ConnectFailed but still goes through the time-out handling.
void CCommLink::OnReplyTimeout()
{
    QPointer<QObject> notify;
    const Outcome outcome = Retransmit(notify);
    if (outcome == Outcome::Resent)
        return;
    if (outcome == Outcome::GivenUp && notify)
        SendAppMessage(notify, Msg::ConnectFailed, 1);
    m_replyTimer.stop();
    HandleReplyTimeout();
    ServeAfterGiveUp();
}

void CCommLink::ServeAfterGiveUp()
{
    // A give-up that leaves the link up would otherwise stall the queue.
    if (m_connected && !m_inFlight)
        ServiceQueue();
}

// Acts only once a network reaches kMaxConnectFailures. The counter is reset, so the box appears
// once for every two failures; an unattended run also marks the network given up.
void CCommLink::GiveUpMessageIfDue(int net)
{
    if (net < 1 || net > kNetworkCount || NetConnectFailures[net - 1] < kMaxConnectFailures)
        return;
    NetConnectFailures[net - 1] = 0;
    if (!IsInteractive())
        GiveUp(net);
    // The letter is looked up from node 1's address on that network.
    ShowMessageBox(QString::fromLatin1(kMultipleRetriesText).arg(GetNetworkLetter(MakeNodeAddress(net, 1))),
                   MbButtons::Ok, MbIcon::Exclamation);
}

// A current network that is not answering is suspended and swapped for another with work; 0 comes
// back when there is none or it cannot be selected.
int CCommLink::ReconnectCurrentNetwork()
{
    const int current = m_queue.GetCurrentNetwork();
    if (current >= 1 && current <= kNetworkCount && NetQueueState[current - 1] == kNetworkStateNoAnswer) {
        SuspendNetwork(current);
        int next = 0;
        if (!FindNetworkWithWork(current, next) || !SelectNetwork(next))
            return 0;
    }
    if (Connect())
        return 1;
    Disconnect();
    // This reads the current network again, since SelectNetwork may have changed it.
    GiveUpMessageIfDue(m_queue.GetCurrentNetwork());
    return 0;
}

// On success the next queued command goes out at once. On failure the link is left disconnected
// and the give-up message may show.
bool CCommLink::ReconnectOrGiveUp()
{
    if (Connect()) {
        SendNextCommand();
        return true;
    }
    Disconnect();
    GiveUpMessageIfDue(m_queue.GetCurrentNetwork());
    return false;
}

// The node is taken from the low nibble; the master's time-out is handled per connection, other
// nodes' per node.
void CCommLink::HandleReplyTimeout()
{
    if ((m_request.m_frameAddress & NodeAddress::kLowNibble) == CNetCommandQueue::kMasterNode) {
        if (!m_connected)
            Disconnect();
        else
            HandleMasterTimeout();
        return;
    }
    HandleNodeTimeout();
}

// A memory write on a multi-network link goes to the reconnect loop. A write on a single network
// is not disconnected first; other commands are.
void CCommLink::HandleMasterTimeout()
{
    if (m_sent.code == NetKind::MemoryWrite && NetworkCount() >= 2) {
        if (TestMode)
            SetErrorText(QStringLiteral("Timeout from  Net = %1\n").arg(m_request.m_frameAddress & NodeAddress::kLowNibble));
        ReconnectAfterWriteTimeout();
        return;
    }
    if (m_sent.code != NetKind::MemoryWrite)
        Disconnect();
    // A failed reconnect marks the link not connected.
    if (!ReconnectOrGiveUp())
        SetConnected(0);
}

// Callers pass an in-range net and node; the arrays are indexed without checks. The arrays are
// updated even when the queue has no entry.
void CCommLink::SuspendNode(int net, int node, bool timedOut)
{
    if (CNetQueueNode* entry = m_queue.GetNode(net, node))
        entry->SetState(CNetQueueNode::Suspended);
    NodeLinkState[net - 1][node - 1] = kNodeStateFailed;
    NodeReprogramPending[net - 1][node - 1] = 1;
    if (timedOut)
        NodeTimedOut[net - 1][node - 1] = 1;
}

// Out-of-range addresses are ignored, leaving the link as it is.
void CCommLink::HandleNodeTimeout()
{
    const NetNode at = SplitNodeAddress(m_request.m_frameAddress);
    const int net = at.network;
    const int node = at.node;
    if (!IsNodeInRange(net, node))
        return;
    if (m_sent.code == NetKind::StatusPoll && !m_queue.IsConfigured(net, node)) {
        // A connect's pass polls every address to find new panels; one where
        // the installation has none and nothing answers is passed over, as
        // the master's time-out for it would be, without a reconnect.
        m_queue.SetNodeState(net, node, CNetCommandQueue::kReasonNoReply);
        PollNextNode();
        return;
    }
    // The first silent poll sets m_reconnectedFor and reconnects; the next one clears it and
    // suspends the node. A node therefore costs at most one reconnect before it is suspended.
    if (m_sent.code == NetKind::StatusPoll && node != kBroadcastNode && NodeLinkState[net - 1][node - 1] != kNodeStateFailed) {
        // A node that stays silent after one reconnect is suspended, so a
        // quiet slave cannot keep the whole network reconnecting.
        if (m_reconnectedFor[net - 1][node - 1]) {
            m_reconnectedFor[net - 1][node - 1] = false;
            // Read before SetNodeState, so the panes are shown only for the network's first
            // suspended node.
            const bool firstSuspended = !m_queue.NetworkHasSuspendedNode(net);
            m_queue.SetNodeState(net, node, CNetCommandQueue::kReasonNoReply);
            if (m_queue.HasNode(net, node)) {
                RemoveUnsent(net, node);
                SuspendNode(net, node, true);
                if (firstSuspended)
                    m_host.ShowNetworkStatusPanes();
            }
            PollNextNode();
            return;
        }
        m_reconnectedFor[net - 1][node - 1] = true;
        Disconnect();
        m_host.ShowNetworkStatusPanes();
        if (Connect()) {
            SendNextCommand();
            return;
        }
        Disconnect();
        // With connects already failing twice, only the give-up message is due; no network is
        // switched.
        if (NetConnectFailures[net - 1] >= kMaxConnectFailures) {
            GiveUpMessageIfDue(net);
            return;
        }
        if (NetworkCount() >= 2) {
            // A set m_connectHandled is consumed here: it is reset and nothing more is tried.
            if (m_connectHandled) {
                m_connectHandled = 0;
                return;
            }
            int next = 0;
            // The network is switched only to a different one that has work.
            if (FindNetworkWithWork(net, next) && next != net)
                SelectNetwork(next);
            if (NetQueueState[net - 1] == kNetworkStateNoAnswer) {
                SuspendNetwork(net);
                return;
            }
            ReconnectOrGiveUp();
        }
        return;
    }
    if (m_sent.code == NetKind::StatusPoll) {
        // A suspended node (or node 8) that does not answer its poll ends
        // its turn only: the pass goes on, and its end starts the pacing
        // again, or a link with nothing queued would stay silent for good.
        PollNextNode();
        return;
    }
    // A command with no stored copy ends here: no suspension, no reconnect.
    const bool stored = m_request.m_nCommandID != 0 || m_sent.code == NetKind::MemoryWrite;
    if (!stored)
        return;
    if (m_queue.HasNode(net, node) && node != kBroadcastNode) {
        int selectedNet = 0;
        int selectedNode = 0;
        // The store is filtered to the network unless the host's selected controller is this very
        // node.
        if (!m_host.GetSelectedController(selectedNet, selectedNode) || selectedNet != net || selectedNode != node)
            m_store.FilterNetCommands(NetFilter(net));
        SuspendNode(net, node, true);
        RemoveUnsent(net, node);
        // The master's time-out also drops the network's all-node commands.
        if (node == CNetCommandQueue::kMasterNode)
            RemoveUnsent(net, NodeAddress::kAllNodes);
        UpdateQueueCount();
        m_host.ShowNetworkStatusPanes();
    }
    SetConnected(1);
    // A broadcast-node time-out keeps the link up without reconnecting.
    if (node == kBroadcastNode)
        return;
    if (TestMode)
        SetErrorText(QStringLiteral("Timeout from  %1%2.\n").arg(GetNetworkLetter(m_request.m_frameAddress)).arg(node));
    Disconnect();
    ReconnectOrGiveUp();
}

// Returns true only after a reconnect that sends the next command.
bool CCommLink::ReconnectAfterWriteTimeout()
{
    const int net = m_request.m_frameAddress >> NodeAddress::kNetworkShift;
    if (net < 1 || net > kNetworkCount)
        return false;
    // A NoAnswer state left with no suspended entry is reset, so the loop starts from Normal.
    if (!m_queue.HasSuspendedEntry(net) && NetQueueState[net - 1] == kNetworkStateNoAnswer)
        NetQueueState[net - 1] = kNetworkStateNormal;
    for (;;) {
        // Recorded before Connect, so that a change made during the connect can be told apart from
        // an earlier one.
        const bool clearedBefore = NetQueueState[net - 1] == kNetworkStateNoAnswer;
        if (Connect()) {
            NetReconnectTries[net - 1] = 0;
            SendNextCommand();
            return true;
        }
        Disconnect();
        // The operator let the queue go at the connect's own question: it is not asked twice.
        if (!clearedBefore && NetQueueState[net - 1] == kNetworkStateNoAnswer) {
            NetReconnectTries[net - 1] = 0;
            return false;
        }
        const int current = m_queue.GetCurrentNetwork();
        if (current >= 1 && current <= kNetworkCount)
            ++NetReconnectTries[current - 1];
        GiveUpMessageIfDue(current);
        // Below the limit, an interactive run simply tries again; a Normal network is first marked
        // with a connect error.
        if (NetReconnectTries[net - 1] < kMaxConnectFailures) {
            if (NetQueueState[net - 1] == kNetworkStateNormal)
                NetQueueState[net - 1] = kNetworkStateConnectError;
            // A scheduled run cannot answer the question below; it stops here.
            if (m_host.GetRunMode() != ILinkHost::RunMode::Interactive)
                return false;
            continue;
        }
        if (m_host.GetRunMode() != ILinkHost::RunMode::Interactive)
            return false;
        const QString clear = QStringLiteral("Wardenfold will now clear the command queue.\n\n")
            + QStringLiteral("Clearing the command queue will require a reprogram\n") + QStringLiteral("of the entire network.\n\n")
            + QStringLiteral("Do you want to continue?");
        // Yes suspends the network and leaves it disconnected. No goes round the loop and tries to
        // connect again.
        if (ShowMessageBox(clear, MbButtons::YesNo, MbIcon::Question) == IDYES) {
            NetReconnectTries[net - 1] = 0;
            SuspendNetwork(net);
            FillNetworkCombo();
            SetConnected(0);
            return false;
        }
    }
}

// Each node the queue holds is suspended, highest first, without the timed-out mark. When the
// master is present, the network's unsent commands are removed as well.
void CCommLink::SuspendNetwork(int net)
{
    NetQueueState[net - 1] = kNetworkStateNoAnswer;
    for (int node = CNetCommandQueue::kNodes; node >= 1; --node) {
        if (m_queue.HasNode(net, node))
            SuspendNode(net, node, false);
    }
    if (m_queue.HasNode(net, CNetCommandQueue::kMasterNode)) {
        m_store.FilterNetCommands(NetFilter(net));
        RemoveUnsent(net, 0);
        UpdateQueueCount();
    }
    m_host.ShowNetworkStatusPanes();
}

// Runs when a NAK reports a time-out; what happens depends on the kind of command.
void CCommLink::HandleNakTimeout()
{
    const NetNode at = SplitNodeAddress(m_request.m_frameAddress);
    const int net = at.network;
    const int node = at.node;
    if (!IsNodeInRange(net, node))
        return;
    switch (m_request.m_kind) {
    case NetKind::LinkLogin:
    case NetKind::MemoryWrite:
    case NetKind::StatusPoll: {
        const bool suspendedBefore = m_queue.NetworkHasSuspendedNode(net);
        m_queue.SetNodeState(net, node, CNetCommandQueue::kReasonNoReply);
        m_store.FilterNetCommands(NetFilter(net));
        // The node is suspended only if it is in the queue and still has queued commands;
        // otherwise it is just marked as not replying.
        if (m_queue.HasNode(net, node) && m_store.HasQueuedCommand(net, node)) {
            RemoveUnsent(net, node);
            SuspendNode(net, node, true);
            UpdateQueueCount();
            // For a poll, the panes are shown only if the network had no suspended node before.
            if (m_request.m_kind != NetKind::StatusPoll || !suspendedBefore)
                m_host.ShowNetworkStatusPanes();
        }
        PollNextNode();
        break;
    }
    case NetKind::EventLogRead:
        m_queue.SetNodeState(net, node, CNetCommandQueue::kReasonNoReply);
        // Tells the event-log window that the block came back with zeros, so it does not wait for
        // a reply.
        if (m_request.m_notifyWindow)
            SendAppMessage(m_request.m_notifyWindow, Msg::EventLogBlock, 0, 0);
        break;
    default:
        Disconnect();
        ShowMessageBox(QString::fromLatin1(kTransmitTimeoutText));
        break;
    }
}

// Searches from node 1; the node that FindNextCommand reaches is thrown away.
bool CCommLink::IsNetworkQueued(int net) const
{
    int node = 1;
    return m_queue.FindNextCommand(net, node);
}

bool CCommLink::IsGivenUp(int net) const
{
    return net >= 1 && net <= kNetworkCount && m_givenUp[net - 1];
}

void CCommLink::GiveUp(int net)
{
    if (net >= 1 && net <= kNetworkCount)
        m_givenUp[net - 1] = true;
}

// For one network, the count is its stored commands, and only given-up work remains when there is
// none or the network is given up. For all networks, the sum over given-up networks is compared
// with the total: 5 pending with 5 on a given-up net is true, with 3 it is false. A total of 0 is
// also true.
CCommLink::WorkLeft CCommLink::WorkLeftFor(int net)
{
    WorkLeft left;
    if (net) {
        left.commands = m_store.CountNetCommands(net, INetCommandStore::kAnyNode);
        left.onlyGivenUp = left.commands == 0 || IsGivenUp(net);
        return left;
    }
    left.commands = m_store.GetPendingCommandCount();
    int givenUp = 0;
    // The loop is skipped when nothing is pending.
    for (int each = 1; left.commands > 0 && each <= kNetworkCount; ++each) {
        if (IsGivenUp(each))
            givenUp += m_store.CountNetCommands(each, INetCommandStore::kAnyNode);
    }
    left.onlyGivenUp = givenUp == left.commands;
    return left;
}

// Checks the in-memory queue first, then the store.
bool CCommLink::HasWork(int net)
{
    return m_queue.ScanInMemory(net) || m_store.CountNetCommands(net, INetCommandStore::kAnyNode) > 0;
}

// FindAnyNetworkWithWork may pick a given-up network. If so, the current network is put back and
// the first present, not given-up, answering network with work is taken instead.
bool CCommLink::FindNetworkWithWork(int current, int& next)
{
    const int serving = m_queue.GetCurrentNetwork();
    if (!FindAnyNetworkWithWork(current, next))
        return false;
    if (!IsGivenUp(next))
        return true;
    // The search may have made the network given up the queue's current one.
    if (m_queue.GetCurrentNetwork() != serving)
        m_queue.SetCurrentNetwork(serving);
    for (int net = 1; net <= kNetworkCount; ++net) {
        if (HasNetwork(net) && !IsGivenUp(net) && NetQueueState[net - 1] != kNetworkStateNoAnswer && HasWork(net)) {
            next = net;
            return true;
        }
    }
    return false;
}

// Networks not marked responsive have their queued commands counted. A single other network
// holding every pending command is marked responsive, and a total covering all pending marks them
// all. When the work is split between the current network and others, the first network with
// in-memory work wins. Otherwise the queue's own order decides, among present networks.
bool CCommLink::FindAnyNetworkWithWork(int current, int& next)
{
    const int pending = m_store.GetPendingCommandCount();
    if (pending > 0) {
        int total = 0;
        int currentCount = 0;
        int lastOtherCount = -1;
        for (int net = 1; net <= kNetworkCount; ++net) {
            if (NetQueueState[net - 1] == kNetworkStateNoAnswer && m_queue.HasNode(net, CNetCommandQueue::kMasterNode)) {
                m_store.FilterNetCommands(NetFilter(net));
                int selectedNet = 0;
                int selectedNode = 0;
                if (m_host.GetSelectedController(selectedNet, selectedNode) && selectedNet == net) {
                    RemoveUnsent(net, 0);
                    UpdateQueueCount();
                }
            }
            if (NetResponsive[net - 1] == 0) {
                m_store.FilterNetCommands(NetFilter(net));
                const int count = m_store.CountQueuedCommands();
                total += count;
                if (net == current) {
                    currentCount = count;
                } else {
                    lastOtherCount = count;
                    // The pending count is read again, since RemoveUnsent above may have lowered
                    // it.
                    if (count == m_store.GetPendingCommandCount())
                        NetResponsive[net - 1] = 1;
                }
            }
        }
        if (total > 0) {
            if (total == m_store.GetPendingCommandCount())
                NetResponsive.fill(1);
            // For example, with 4 on the current net and 3 on net 2 out of 7, the total of 7
            // matches neither count, so the in-memory scan picks.
            if (total != currentCount && total != lastOtherCount) {
                for (int net = 1; net <= kNetworkCount; ++net) {
                    if (m_queue.ScanInMemory(net)) {
                        next = net;
                        return true;
                    }
                }
            }
        }
    }
    return m_queue.GetNextNetwork(next, [this](int net) { return HasNetwork(net); });
}

// When sending is done and every network's event log is done, only the event-log step is closed.
void CCommLink::FinishQueue()
{
    if (TaskStepSend == kStepDone && TaskStepEventLogs != kStepDone
        && std::all_of(NetEventLogDone.begin(), NetEventLogDone.end(), [](int done) { return done; })) {
        TaskStepEventLogs = kStepDone;
        return;
    }
    // What is left for networks given up waits for them; it ends this run's sending.
    const WorkLeft left = WorkLeftFor();
    if (left.HoldsBack())
        return;
    // The send step closes unless a program step was deferred and nothing is left; in that case
    // the deferral is cleared and the program step is posted.
    if (!ProgramDeferred || left.commands != 0) {
        TaskStepSend = kStepDone;
        return;
    }
    ProgramDeferred = 0;
    PostAppMessage(this, Msg::TaskStepProgram);
}

// Does nothing when the link is down.
void CCommLink::ServiceQueue()
{
    if (!m_connected)
        return;
    const int current = m_queue.GetCurrentNetwork();
    int next = 0;
    // A network whose node has run out of stored commands is asked once
    // more afresh; a second empty answer means nothing is sendable now.
    for (int pass = 0;; ++pass) {
        if (SendNextCommand())
            return;
        if (!FindNetworkWithWork(current, next)) {
            FinishQueue();
            // A network visited for its owed time has nothing more: on to the next, or home.
            if (m_visitHome)
                MoveForOwedTime();
            return;
        }
        if (next != current)
            break;
        // The same network found twice means nothing can be sent now.
        if (pass > 0)
            return;
    }
    // Several networks: the link disconnects and tries each network with work in turn, until one
    // connects.
    if (NetworkCount() >= 2) {
        Disconnect();
        for (;;) {
            SelectNetwork(next);
            if (Connect())
                break;
            Disconnect();
            const int failed = m_queue.GetCurrentNetwork();
            if (failed < 1 || failed > kNetworkCount)
                return;
            // Read before GiveUpMessageIfDue, which resets the counter to 0.
            const bool spent = NetConnectFailures[failed - 1] >= kMaxConnectFailures;
            GiveUpMessageIfDue(failed);
            // The operator has answered the failure (Cancel, or no more
            // redials), or its tries are spent: no more attempts. Unattended,
            // the network is given up and the others' work goes on.
            if (IsInteractive() && (spent || m_connectHandled))
                return;
            if (m_store.GetPendingCommandCount() == 0 || ConnectCancelled)
                return;
            int after = 0;
            if (!FindNetworkWithWork(failed, after))
                return;
            next = after;
        }
    }
    // Reached after a successful connect, or on a single network. The panes learn the network that
    // is now selected.
    SendNextCommand();
    SendAppMessage(m_host.GetPaneWindow(), Msg::NetworkChanged, static_cast<quintptr>(GetSelectedNetwork()));
    m_host.RecreateMonitorViews();
}
