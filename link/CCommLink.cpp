/*
 * Connects the panel link to one network at a time, tears it down, and keeps the list of active
 * networks the operator picks from, turning link state into texts and signals for a form to show.
 * The constructor wires three timers and gives the command queue two callbacks; the destructor
 * clears both before it stops the transport. Connect loops over attempts at the selected network.
 * Each attempt starts from a closed line and runs a CConnectAttempt. On failure it redials, asks
 * the operator, or counts the failure towards giving the network up, depending on the run mode and
 * whether a visit is under way. Reply frames and a deferred program press arrive as events.
 */
#include "link/CCommLink.h"

#include "common/Formatting.h"
#include "common/RecordsetWalk.h"
#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "link/CConnectAttempt.h"
#include "link/CNetCommandQueue.h"
#include "link/ILinkHost.h"
#include "link/ILinkTransport.h"
#include "link/INetCommandStore.h"
#include "link/LinkConnection.h"
#include "link/LinkState.h"
#include "link/LinkTiming.h"
#include "link/NetRunResults.h"
#include "link/NodeAddress.h"
#include "link/ReplyFrameEvent.h"
#include "platform/DatabaseException.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"

#include <QScopeGuard>

namespace {
constexpr std::uint8_t kConnectFailedEvent = 0x17;
// A busy-to-no-dial-tone failure is redialled while RedialCount, once incremented, stays below
// this. Counting from 0, failures one to four ask the operator, and the fifth is counted against
// the network.
constexpr int kFullCycle = 5;
constexpr int kErrorLineBlanks = 18;
const char* const kConnectErrorText = "An error has occurred while connecting to network %1.";
} // namespace

CCommLink::CCommLink(CNetCommandQueue& queue, INetCommandStore& store, ILinkTransport& transport, ILinkHost& host,
                     QObject* parent)
    : QObject(parent), m_queue(queue), m_store(store), m_transport(transport), m_host(host)
{
    // The reply timer fires once per send and the quiet timer once per wait, while the pacing
    // timer repeats until it is stopped.
    m_replyTimer.setSingleShot(true);
    connect(&m_replyTimer, &QTimer::timeout, this, &CCommLink::OnReplyTimeout);
    connect(&m_pacingTimer, &QTimer::timeout, this, &CCommLink::OnPacingTimer);
    m_quietTimer.setSingleShot(true);
    connect(&m_quietTimer, &QTimer::timeout, this, &CCommLink::EndQuiet);
    // Both callbacks capture this, which is why the destructor clears them before the link goes
    // away.
    m_queue.SetShowStatusPanes([this] { m_host.ShowNetworkStatusPanes(); });
    m_queue.SetUnreadableCommand([this](const SetAsideCommand& command) { OnUnreadableCommand(command); });
}

CCommLink::~CCommLink()
{
    m_queue.SetShowStatusPanes({});
    m_queue.SetUnreadableCommand({});
    m_transport.Stop();
}

void CCommLink::FillNetworkCombo()
{
    const int selected = m_selected;
    std::vector<std::pair<int, QString>> networks;
    try {
        // The loop runs only when the move to the first row succeeded, and only active rows are
        // listed.
        for (bool row = MoveToFirstRow(g_setVLNetworks); row && !g_setVLNetworks.IsEOF(); g_setVLNetworks.MoveNext()) {
            if (g_setVLNetworks.m_Active)
                networks.emplace_back(g_setVLNetworks.m_Net, g_setVLNetworks.GetNetLabel(g_setVLNetworks.m_Net));
        }
    } catch (const DatabaseException& error) {
        // After a database error, the networks read so far still replace the list.
        ShowDatabaseError(error);
    }
    m_networks = std::move(networks);
    m_selected = m_networks.empty() ? -1 : (selected >= 0 && selected < NetworkCount() ? selected : 0);
}

void CCommLink::SetNetworks(std::vector<std::pair<int, QString>> networks)
{
    m_networks = std::move(networks);
    m_selected = m_networks.empty() ? -1 : 0;
}

bool CCommLink::HasNetwork(int net) const
{
    for (const auto& [number, label] : m_networks) {
        if (number == net)
            return true;
    }
    return false;
}

int CCommLink::GetSelectedNetwork() const
{
    // 0 means no network is selected, and Connect returns 0 at once for it.
    return m_selected < 0 ? 0 : m_networks[static_cast<std::size_t>(m_selected)].first;
}

bool CCommLink::SelectNetwork(int net)
{
    for (std::size_t i = 0; i < m_networks.size(); ++i) {
        if (m_networks[i].first == net) {
            m_selected = static_cast<int>(i);
            // The signal goes out only on a match; an unknown number leaves the selection as it
            // was and returns false.
            emit networkSelected(net);
            return true;
        }
    }
    return false;
}

bool CCommLink::IsInteractive() const
{
    return m_host.GetRunMode() == ILinkHost::RunMode::Interactive;
}

qint64 CCommLink::DialWaitMs() const
{
    if (!m_lastDial.isValid())
        return 0;
    // For example, if the scaled spacing is 3000 and 1200 ms have passed since NoteDial, 1800
    // remains. Past the spacing it clamps to 0, and before any dial it is 0.
    return std::max<qint64>(0, LinkTiming::Ms(kDialSpacingMs) - m_lastDial.elapsed());
}

void CCommLink::SetConnected(int flag)
{
    m_connected = flag;
    emit connectedChanged(flag != 0);
}

void CCommLink::ShowLinkStatus(int state)
{
    QString text;
    const int pending = m_store.GetPendingCommandCount();
    // In simple mode, reply and sending states show the pending count instead of the request's own
    // texts.
    const bool counting = m_simpleMode && (state == ReplyReceived || state == Sending);
    if (state == NotConnected)
        text = QStringLiteral("Not Connected");
    else if (state == Disconnecting)
        text = QStringLiteral("Disconnecting from network");
    else if (counting)
        text = pending ? QStringLiteral("Programming... (%1)").arg(pending) : QStringLiteral("Program complete");
    else if (state == ReplyReceived)
        text = m_request.m_strDone;
    else if (state == RetriesUsedUp)
        text = m_request.m_strFailed;
    else
        text = m_request.m_strSending;
    emit statusText(text);
}

void CCommLink::SetErrorText(const QString& text)
{
    emit errorText(text);
}

void CCommLink::ShowNakCount(int count)
{
    if (TestMode)
        emit nakCountText(QStringLiteral("NAK count: %1").arg(count));
}

void CCommLink::UpdateQueueCount()
{
    emit queueCountText(QString::number(m_store.GetPendingCommandCount()));
}

void CCommLink::StartThreads(QObject* notify)
{
    m_transport.Start(this);
    // The login goes to the network selected now, and its answer is reported to notify.
    SendCommandNow(m_queue.MakeLinkLoginRequest(GetSelectedNetwork(), notify));
}

void CCommLink::Disconnect()
{
    // Blanks overwrite the error line's old text at a fixed width.
    SetErrorText(QString(kErrorLineBlanks, QLatin1Char(' ')));
    NakCount = 0;
    ShowNakCount(0);
    ShowLinkStatus(Disconnecting);
    m_pacingTimer.stop();
    m_replyTimer.stop();
    m_quietTimer.stop();
    m_quietUntil = 0;
    // A command held back for quiet is dropped, not sent later.
    m_heldCommand.reset();
    m_transport.Stop();
    m_queue.DropSingleNodeCommands();
    // A stored command in flight stays stored: it is sent again after the
    // next connect, as it may never have reached the panel.
    m_inFlight = false;
    m_request.m_payload.clear();
    // An idle stage keeps the queue from going on with its service after the line is down.
    m_queue.m_state = CNetCommandQueue::kStageIdle;
    ShowLinkStatus(NotConnected);
    SetConnected(0);
    // Networks and nodes are numbered from 1, and every queued node's activity is cleared, not
    // just the current network's.
    for (int net = 1; net <= CNetCommandQueue::kNetworks; ++net) {
        for (int node = 1; node <= CNetCommandQueue::kNodes; ++node) {
            if (CNetQueueNode* entry = m_queue.GetNode(net, node))
                entry->SetActivity(0);
        }
    }
}

void CCommLink::CountFailedConnect(int net)
{
    // A failed visit is remembered by the visits alone: it must not bring
    // the network's own attempts nearer their limit.
    if (!m_visiting)
        ++NetConnectFailures[net - 1];
}

int CCommLink::Connect()
{
    // These counters and flags describe only this call, so each Connect starts them afresh.
    m_connectHandled = 0;
    ConnectFailReason = ConnectFail::kNone;
    RedialCount = 0;
    m_controllerTableFailed = false;
    for (auto& row : NodeStatusFlag)
        row.fill(0);
    const ILinkHost::RunMode mode = m_host.GetRunMode();
    // The countdown and boxes between attempts belong to the connect too: no
    // scheduled step or button starts another connect under them.
    const bool outer = m_connecting;
    m_connecting = true;
    // On any return, the guard restores the value found on entry. A Connect that starts while
    // another runs therefore leaves the flag set for the outer one.
    const auto restore = qScopeGuard([&] { m_connecting = outer; });
    for (;;) {
        const int net = GetSelectedNetwork();
        if (!net)
            return 0;
        // A failed attempt's reason goes with the failure; a cancelled one fails nothing.
        const auto markStep = [&](const QString& failure) {
            if (!failure.isEmpty())
                NetRunResults::ConnectFailed(net, failure);
            if (mode == ILinkHost::RunMode::Program) {
                NetEventLogDone[net - 1] = 1;
                if (std::all_of(NetEventLogDone.begin(), NetEventLogDone.end(), [](int done) { return done; }))
                    TaskStepEventLogs = kStepDone;
            } else if (mode == ILinkHost::RunMode::SetTime) {
                NetTimeSetDone[net - 1] = 1;
                if (std::all_of(NetTimeSetDone.begin(), NetTimeSetDone.end(), [](int done) { return done; }))
                    TaskStepSetTime = kStepDone;
            }
        };
        m_queue.SetCurrentNetwork(net);
        NetRunResults::Answered(net);
        bool suspended = false;
        // A network counts as suspended when any of its queued nodes is in the failed state. Only
        // otherwise is a no-answer state put back to normal.
        for (int node = 1; node <= CNetCommandQueue::kNodes; ++node)
            suspended = suspended || (m_queue.HasNode(net, node) && NodeLinkState[net - 1][node - 1] == kNodeStateFailed);
        if (!suspended && NetQueueState[net - 1] == kNetworkStateNoAnswer)
            NetQueueState[net - 1] = kNetworkStateNormal;
        ConnectCancelled = 0;
        // Every attempt starts from a closed line, with nothing in flight
        // and no queue service running under it.
        if (m_connected || m_inFlight)
            Disconnect();

        CConnectAttempt attempt(*this, m_transport, net);
        connect(&attempt, &CConnectAttempt::lineAdded, this, &CCommLink::connectLine);
        emit attemptStarted(&attempt);
        // The attempt lives on this frame, so attemptEnded is emitted before it is destroyed.
        const int result = attempt.Run();
        emit attemptEnded();
        // A success clears the give-up, visit-failure and reconnect-try marks, so the network
        // starts clean for later failures.
        if (result == CConnectAttempt::kAnswered) {
            m_givenUp[net - 1] = false;
            m_visitFailed[net - 1] = false;
            NetReconnectTries[net - 1] = 0;
            NetResponsive[net - 1] = 1;
            NetQueueState[net - 1] = kNetworkStateNormal;
            SetConnected(1);
            UpdateQueueCount();
            return 1;
        }
        // Whatever the attempt left running ends here.
        if (m_connected || m_inFlight)
            Disconnect();
        else
            m_transport.Stop();
        // With no connection error reported, the attempt was cancelled. Nothing is counted and the
        // step is marked without a reason.
        if (!m_connectError) {
            ConnectCancelled = 1;
            NetResponsive[net - 1] = 0;
            NetQueueState[net - 1] = kNetworkStateNormal;
            SetConnected(0);
            m_connectHandled = 1;
            markStep(QString());
            return 0;
        }
        NetResponsive[net - 1] = 0;
        m_connectHandled = 1;
        markStep(attempt.FailureReason());
        const QChar letter = GetNetworkLetter(MakeNodeAddress(net, 1));
        if (ConnectFailReason >= ConnectFail::kBusy && ConnectFailReason <= ConnectFail::kNoDialTone) {
            // A visit for the owed time tries one call: no countdown asks the operator.
            if (++RedialCount < kFullCycle && !m_visiting) {
                // Giving up here counts no failure, and the network stays marked responsive.
                if (m_host.ConnectionFailed(letter, ConnectFailReason) == ILinkHost::FailedConnectAnswer::GiveUp) {
                    ConnectCancelled = 1;
                    NetResponsive[net - 1] = 1;
                    NetQueueState[net - 1] = kNetworkStateNormal;
                    SetConnected(0);
                    RedialCount = 0;
                    ConnectFailReason = ConnectFail::kNone;
                    return IsConnected();
                }
                NetResponsive[net - 1] = 1;
                m_connectHandled = 0;
                continue;
            }
            // The redial cycle is spent or a visit failed, so the failure is counted, and the
            // counters are reset for the next Connect.
            NetQueueState[net - 1] = kNetworkStateNormal;
            SetConnected(0);
            RedialCount = 0;
            ConnectFailReason = ConnectFail::kNone;
            m_connectHandled = 0;
            CountFailedConnect(net);
            return IsConnected();
        }
        try {
            // The failure is logged only when the event log is open. A database error is shown and
            // the connect goes on.
            if (g_setEventLog.IsOpen())
                g_setEventLog.AddEvent(kConnectFailedEvent, 0, 0, 0, 0, 0, 0, 0, MakeNodeAddress(net, 0), 0, 0,
                                       QDateTime::currentDateTime());
        } catch (const DatabaseException& error) {
            ShowDatabaseError(error);
        }
        SetConnected(0);
        // Unattended, each failed connect counts towards giving the network
        // up; a visit for the owed time asks the operator nothing either.
        if (mode != ILinkHost::RunMode::Interactive || m_visiting) {
            CountFailedConnect(net);
            return 0;
        }
        const QString question = QString::fromLatin1(kConnectErrorText).arg(letter);
        // Retry starts another attempt at the same selected network.
        if (ShowMessageBox(question, MbButtons::RetryCancel, MbIcon::Stop, QStringLiteral("Error")) == IDRETRY)
            continue;
        // The operator has cancelled the attempts: what the network keeps
        // waits for it and holds no other network's programming back.
        // Only a second Cancel in this session asks to clear its queue: the
        // state an earlier session left in the profile does not count.
        const bool cancelledBefore = IsGivenUp(net);
        GiveUp(net);
        // Its stored commands count as pending too: a network never reached has none loaded yet.
        if (NetworkCount() < 2 || m_store.GetPendingCommandCount() == 0 || !HasWork(net))
            return 0;
        // After the first Cancel, the network is only marked with a connect error and keeps its
        // queue.
        if (!cancelledBefore) {
            NetQueueState[net - 1] = kNetworkStateConnectError;
            return 0;
        }
        const QString clear = QStringLiteral("Wardenfold will now clear the command queue.\n\n")
            + QStringLiteral("Clearing the command queue will require a reprogram\n") + QStringLiteral("of the entire network.\n\n")
            + QStringLiteral("Do you want to continue?");
        // Yes suspends the network and rebuilds the list from the active networks. Any other
        // answer loops to another attempt.
        if (ShowMessageBox(clear, MbButtons::YesNo, MbIcon::Question) == IDYES) {
            SuspendNetwork(net);
            FillNetworkCombo();
            SetConnected(0);
            return 0;
        }
    }
}

bool CCommLink::event(QEvent* e)
{
    // Frames from the read thread are handled here on the link's own thread. The program-step
    // message becomes a signal, and everything else goes to QObject.
    if (const QByteArray* frame = ReplyFrameEvent::FrameOf(e)) {
        OnPacketReceived(*frame);
        return true;
    }
    if (e->type() == AppMessageEvent::Type() && static_cast<AppMessageEvent*>(e)->msg == Msg::TaskStepProgram) {
        emit programStepRequested();
        return true;
    }
    return QObject::event(e);
}
