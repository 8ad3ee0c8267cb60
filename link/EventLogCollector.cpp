/*
 * Collects event logs from the current network's nodes as a state machine driven by application
 * messages. Start walks the nodes upward, and for each responding node with a controller row it
 * queues an EventLogRead whose replies come back through event(). A block with events goes to the
 * writer, and after its Ack the same node is read again. An empty block marks the node read to its
 * end, and the walk moves to the next node. m_waiting tells which reply is expected. Failures and
 * link cuts end the wait and continue from the event loop. Finish and FinishWithError set
 * m_finished and report the unread logs.
 */
#include "link/EventLogCollector.h"

#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "link/CCommLink.h"
#include "link/LinkState.h"
#include "link/LinkTiming.h"
#include "link/NetCommandKinds.h"
#include "link/NetRunResults.h"
#include "platform/DatabaseException.h"
#include "platform/WindowMessages.h"

#include <memory>
#include <utility>

EventLogCollector::EventLogCollector(CCommLink& link, CNetCommandQueue& queue, std::uint8_t directoryCodeLength,
                                     QObject* parent)
    : QObject(parent), m_link(link), m_queue(queue), m_writer(directoryCodeLength)
{
    // One shot: if the link is not back when it fires, the collection finishes.
    m_reconnectWait.setSingleShot(true);
    connect(&m_reconnectWait, &QTimer::timeout, this, &EventLogCollector::Finish);
    connect(&m_link, &CCommLink::connectedChanged, this, &EventLogCollector::OnConnectedChanged);
}

EventLogCollector::~EventLogCollector() = default;

bool EventLogCollector::Start()
{
    // The network is taken once; later queue changes do not move the walk.
    m_network = m_queue.GetCurrentNetwork();
    if (RequestNextNode(true))
        return true;
    // No node was asked, so every configured node is reported as unread.
    NoteUnreadLogs();
    return false;
}

void EventLogCollector::NoteUnreadLogs()
{
    // Guards the per-network look-ups below against a network outside 1 to kNetworks.
    if (m_network < 1 || m_network > CNetCommandQueue::kNetworks)
        return;
    for (int node = 1; node <= CNetCommandQueue::kNodes; ++node) {
        const auto at = static_cast<std::size_t>(node);
        if (!m_queue.HasNode(m_network, node))
            continue;
        if (!m_queue.IsConfigured(m_network, node)) {
            // Its entry comes of its panel's answer to a poll.
            const QString name = NetRunResults::NodeName(m_network, node);
            NetRunResults::Note(m_network,
                                QStringLiteral("A panel answers at node %1, which the installation does not have.").arg(name));
            continue;
        }
        // A node read to its end, or one with no controller row, fails nothing.
        if (m_readToEnd[at] || m_notInTable[at])
            continue;
        // A given-up node was asked but never finished; any other node was never reached.
        const QString text = m_givenUp[at] ? QStringLiteral("The event log of node %1 was not read to its end.")
                                           : QStringLiteral("The event log of node %1 was not collected.");
        NetRunResults::Fail(m_network, text.arg(NetRunResults::NodeName(m_network, node)));
    }
}

bool EventLogCollector::IsResponding(int node) const
{
    // The range check runs before NodeLinkState is indexed with network - 1 and node - 1.
    return m_queue.IsConfigured(m_network, node) && IsNodeInRange(m_network, node)
        && NodeLinkState[m_network - 1][node - 1] != kNodeStateFailed;
}

// An address without a controller of the installation is passed over, not
// the end of the walk: the controllers above it would keep their events in
// their panels for good.
bool EventLogCollector::RequestNextNode(bool advance)
{
    if (advance) {
        QString label; // "[A1]  name" once the node's row is found
        // The loop stops at the first responding node whose controller row is found, or ends the
        // walk past kNodes.
        while (label.isEmpty()) {
            if (++m_node > CNetCommandQueue::kNodes)
                return false;
            if (!IsResponding(m_node))
                continue;
            try {
                // A closed controller table ends the walk, and the remaining nodes are reported
                // unread.
                if (!g_setVestrels.IsOpen())
                    return false;
                if (g_setVestrels.FindByAddress(m_network, m_node))
                    label = g_setVestrels.GetNodeLabel();
                else
                    m_notInTable[static_cast<std::size_t>(m_node)] = true;
            } catch (const DatabaseException& error) {
                ShowDatabaseError(error);
                return false;
            }
        }
        // Cuts are counted per node, so a new node starts with none.
        m_cutsOfNode.Reset();
        emit nodeStarted(label);
    }
    return RequestEventLog();
}

bool EventLogCollector::RequestEventLog()
{
    auto read = std::make_unique<CNetCommand>(NetKind::EventLogRead, m_network, m_node);
    read->m_notifyWindow = this;
    // The read's resend count bounds how often AskAgain retries this node after cuts.
    m_readRetries = read->m_retries;
    if (!m_queue.AddCommand(read))
        return false;
    m_waiting = Waiting::Read;
    m_link.ServiceQueue();
    return true;
}

bool EventLogCollector::event(QEvent* e)
{
    // Other events go to QObject; every application message is claimed, and kinds not handled here
    // are ignored.
    if (e->type() != AppMessageEvent::Type())
        return QObject::event(e);
    auto* message = static_cast<AppMessageEvent*>(e);
    switch (message->msg) {
    case Msg::EventLogBlock:
        message->result = OnEventLogBlock(*message);
        break;
    case Msg::Ack:
        OnAck();
        message->result = 1;
        break;
    case Msg::CommandDone:
    case Msg::Nak:
    case Msg::ConnectFailed:
        OnFailure();
        message->result = 1;
        break;
    default:
        break;
    }
    return true;
}

qintptr EventLogCollector::OnEventLogBlock(const AppMessageEvent& message)
{
    // A block that arrives while no read is pending is not accepted.
    if (m_waiting != Waiting::Read)
        return 0;
    if (!message.lParam) {
        OnFailure();
        return 0;
    }
    const QByteArray record =
        QByteArray::fromRawData(reinterpret_cast<const char*>(message.lParam), static_cast<qsizetype>(message.wParam));
    const QByteArray block = EventLogBlockWriter::BlockOf(record);
    if (block.isEmpty()) {
        OnFailure();
        return 0;
    }
    m_blockAddress = static_cast<std::uint8_t>(block[EventLogBlockWriter::kAddress]);
    try {
        // A count of zero is the node's answer that it has nothing more.
        if (block[EventLogBlockWriter::kCount] == 0) {
            // Nothing more: whatever block the node had is gone from it.
            m_link.SetErrorText(QString(kErrorLineBlanks, QLatin1Char(' ')));
            m_writer.Confirm(m_blockAddress);
            m_afterAck = AfterAck::NextNode;
            if (m_node >= 1 && m_node <= CNetCommandQueue::kNodes)
                m_readToEnd[static_cast<std::size_t>(m_node)] = true;
        } else {
            // A Repeated block is stored no second time but is still accepted, so a resent block
            // gets acknowledged again.
            m_writer.Write(block);
            emit eventsRetrievedChanged(m_writer.EventsStored());
            m_afterAck = AfterAck::SameNode;
        }
    } catch (const DatabaseException& error) {
        // Not acknowledged: the panel keeps the block for the next collection.
        FinishWithError(error);
        return 0;
    }
    // Only a nonzero result moves to awaiting the Ack; the error paths return 0 with the wait
    // already ended.
    m_waiting = Waiting::Ack;
    return 1;
}

void EventLogCollector::OnAck()
{
    if (m_waiting != Waiting::Ack)
        return;
    m_waiting = Waiting::Nothing;
    // Only a stored block is confirmed here; an empty block was confirmed when it came.
    if (m_afterAck == AfterAck::SameNode) {
        try {
            m_writer.Confirm(m_blockAddress);
        } catch (const DatabaseException& error) {
            FinishWithError(error);
            return;
        }
    }
    // A stop takes effect only after the current block is stored and confirmed.
    if (m_stopRequested) {
        Finish();
        return;
    }
    const bool asked = m_afterAck == AfterAck::SameNode ? RequestEventLog() : RequestNextNode(true);
    if (!asked)
        Finish();
}

void EventLogCollector::OnFailure()
{
    // Later messages of the same give-up, or any that come after the end, change nothing.
    if (m_waiting == Waiting::Nothing || m_finished)
        return;
    if (m_node >= 1 && m_node <= CNetCommandQueue::kNodes)
        m_givenUp[static_cast<std::size_t>(m_node)] = true;
    EndWait();
}

// A give-up comes as several messages, some posted after the others, and a
// cut comes amid a reconnect: the wait ends at once, and the walk goes on
// from the event loop, once they are all in.
void EventLogCollector::EndWait()
{
    m_waiting = Waiting::Nothing;
    // Queued, so Continue runs after the current dispatch and any messages already posted.
    QMetaObject::invokeMethod(this, &EventLogCollector::Continue, Qt::QueuedConnection);
}

bool EventLogCollector::AskAgain()
{
    if (!IsResponding(m_node))
        return false;
    // When the cuts outrun the read's resends, the node is marked given up and the walk moves on.
    if (!m_cutsOfNode.AskAgain(m_readRetries)) {
        m_givenUp[static_cast<std::size_t>(m_node)] = true;
        return false;
    }
    return RequestEventLog();
}

void EventLogCollector::Continue()
{
    if (m_finished)
        return;
    if (m_stopRequested) {
        Finish();
        return;
    }
    // Waits for the link instead of asking; connectedChanged resumes, or the timer's timeout
    // finishes.
    if (!m_link.IsConnected()) {
        m_reconnectWait.start(LinkTiming::Ms(kReconnectWaitMs));
        return;
    }
    // A read the link dropped, sent or not, was no answer of the node's.
    if (std::exchange(m_cut, false) && AskAgain())
        return;
    if (!RequestNextNode(true))
        Finish();
}

void EventLogCollector::OnConnectedChanged(bool connected)
{
    if (connected) {
        // Only a collection parked on the reconnect timer resumes; a reconnect at any other time
        // is ignored.
        if (m_reconnectWait.isActive()) {
            m_reconnectWait.stop();
            Continue();
        }
        return;
    }
    // A drop while nothing is awaited, or after the end, is no cut.
    if (m_waiting == Waiting::Nothing || m_finished)
        return;
    m_cut = true;
    EndWait();
}

void EventLogCollector::FinishWithError(const DatabaseException& error)
{
    // The end is marked at once, so replies still in flight are ignored.
    m_waiting = Waiting::Nothing;
    m_finished = true;
    NoteUnreadLogs();
    // Shown once the reply's dispatch is over, not inside it.
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            ShowDatabaseError(error);
            emit finished();
        },
        Qt::QueuedConnection);
}

void EventLogCollector::Finish()
{
    // Finish is reached from several paths, such as the timer, an Ack or Continue, and runs only
    // once.
    if (m_finished)
        return;
    m_finished = true;
    m_waiting = Waiting::Nothing;
    m_reconnectWait.stop();
    NoteUnreadLogs();
    emit finished();
}
