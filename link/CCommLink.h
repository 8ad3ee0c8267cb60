#pragma once

#include "link/CNetCommand.h"
#include "link/PacketBuilder.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class CConnectAttempt;
class CNetCommandQueue;
class CNetQueueNode;
class ILinkHost;
class ILinkTransport;
class INetCommandStore;
struct SetAsideCommand;

// The panel link's engine: connects to one network at a time, sends one
// command at a time from the queue, resends and gives up on time-outs,
// dispatches replies and moves on to the next network with work. It shows
// nothing itself: the communication form shows its texts and lamps.
class CCommLink : public QObject
{
    Q_OBJECT

public:
    CCommLink(CNetCommandQueue& queue, INetCommandStore& store, ILinkTransport& transport, ILinkHost& host,
              QObject* parent = nullptr);
    ~CCommLink() override;

    // Timer identifiers and periods.
    enum Timer { ReplyTimer = 1, SendLampTimer = 2, ReceiveLampTimer = 3, PacingTimer = 4 };
    static constexpr int kResendExtraMs = 4000;
    static constexpr int kPacingMs = 10000;
    static constexpr int kLampMs = 750;

    // Link status states.
    enum LinkStatus { NotConnected = 0, Disconnecting = 1, ReplyReceived = 2, RetriesUsedUp = 3, Sending = 4 };

    // The network list: (number, "[A] name") of each active network.
    void FillNetworkCombo();
    void SetNetworks(std::vector<std::pair<int, QString>> networks);
    bool HasNetwork(int net) const;
    int GetSelectedNetwork() const;
    bool SelectNetwork(int net);
    int NetworkCount() const { return static_cast<int>(m_networks.size()); }

    int IsConnected() const { return m_connected; }
    void SetConnected(int flag);
    bool IsInFlight() const { return m_inFlight; }
    const CNetCommand& Request() const { return m_request; }
    // The last timer-1 period asked for, before scaling.
    int ReplyTimeoutMs() const { return m_replyTimeoutMs; }

    // Connects to the selected network: the line opened, the link login
    // answered and the poll pass started. Non-zero when the link is up.
    int Connect();
    // True while Connect runs: its attempts and what it shows between them.
    bool IsConnecting() const { return m_connecting; }
    // Ends the link; safe when nothing is connected.
    void Disconnect();
    // Starts the link threads on the open line and sends the link login,
    // whose answer goes to notify.
    void StartThreads(QObject* notify);

    // Whether an operator is there to answer a message.
    bool IsInteractive() const;
    // Milliseconds (scaled) a redial must still wait to keep 3 s from the last dial.
    qint64 DialWaitMs() const;
    void NoteDial() { m_lastDial.start(); }
    static constexpr int kDialSpacingMs = 3000;

    // Sending.
    void ServiceQueue();
    int SendNextCommand();
    void SendCommandNow(CNetCommand command);
    void PollNode(int flag);
    void PollNextNode();
    int CompleteCommand();

    // Replies: one whole frame from the read thread.
    void OnPacketReceived(const QByteArray& frame);
    // Timer 1 ran out.
    void OnReplyTimeout();
    // Timer 4: the pacing of the status poll passes.
    void OnPacingTimer();

    // The communication form's error line.
    void SetErrorText(const QString& text);

    // The next network with work; an unattended run passes over a network
    // it has given up.
    bool FindNetworkWithWork(int current, int& next);
    // An unattended run gives a network up once its tries to connect are
    // spent, the window once the operator cancels the attempts at it; the
    // network keeps its commands for when it answers again.
    bool IsGivenUp(int net) const;
    void GiveUp(int net);
    // The stored commands still to send to a network (0: to every network),
    // counted without moving the rows the queue reads, and whether all of
    // them are for networks given up.
    struct WorkLeft
    {
        int commands = 0;
        bool onlyGivenUp = true;
        // Work that a network not given up still waits for.
        bool HoldsBack() const { return commands > 0 && !onlyGivenUp; }
    };
    WorkLeft WorkLeftFor(int net = 0);
    // Connects the queue's current network, or the next one with work when
    // its queue was cleared; on failure the give-up message when due. 1 when connected.
    int ReconnectCurrentNetwork();
    // "Failed to connect to network %c after multiple retries." once two
    // dial cycles (unattended: two connects) failed; the count starts again.
    void GiveUpMessageIfDue(int net);

    // In the window, a network that owes only its time is visited once the
    // link has nothing to do where it is; the link then goes back to the
    // network the operator chose. The operator's own choice ends a visit:
    // the network chosen before it is selected again.
    void EndVisit();
    // Ends a visit under way with the link back on line with the network
    // the operator chose, for what the operator starts there. False when
    // that network could not be reached, or a connect is under way.
    bool ReturnFromVisit();
    // The network the operator chose: during a visit, the one the link goes
    // back to.
    int ChosenNetwork() const { return m_visitHome ? m_visitHome : GetSelectedNetwork(); }

    // What the form shows.
    void ShowLinkStatus(int state);
    void ShowNakCount(int count);
    void UpdateQueueCount();
    void SuspendNetwork(int net);
    int MarkNodeForReprogram(std::uint8_t address);
    // A panel asked for its whole memory: marked for the next programming
    // run, and a scheduled run is to make one before it ends.
    void TakeUpFullSendRequest(std::uint8_t address, CNetQueueNode* entry);

    // After-reply actions, one per reply in this order.
    bool m_afterPoll = false;
    bool m_afterPriorityAccess = false;
    bool m_afterDisconnect = false;
    bool m_afterCloseApplication = false;
    bool m_disconnectWhenDone = false;
    // Set by the connecting attempt when it reports a connection error.
    int m_connectError = 0;
    // Connect has dealt with a failure itself.
    int m_connectHandled = 0;
    bool m_simpleMode = false;

signals:
    void statusText(const QString& text);
    void errorText(const QString& text);
    void nakCountText(const QString& text);
    void queueCountText(const QString& text);
    void connectedChanged(bool connected);
    void sendLamp();
    void receiveLamp();
    // A request's frame went on the line, first or again.
    void requestSent();
    // The link is up with nothing in flight or held and its queue served:
    // what is still queued cannot be sent now.
    void wentIdle();
    // The link serves another network from now on: the drop-down shows it.
    void networkSelected(int net);
    // WM_USER+24 for the deferred Program press.
    void programStepRequested();
    // A status line of the connecting attempt.
    void connectLine(const QString& line);
    // An attempt is about to run, and it has ended: the Connecting dialog's
    // life. The attempt lives until attemptEnded.
    void attemptStarted(CConnectAttempt* attempt);
    void attemptEnded();
    // The networks owed their time have been visited, or none is left that
    // can be: what they still owe stays owed.
    void owedTimeVisited();

protected:
    bool event(QEvent* e) override;

private:
    enum class Outcome { Resent, GivenUp, WriteDropped };

    void Dispatch(const CNetCommand& command, int timeoutMs);
    void RestartTimer(QTimer& timer, int ms);
    Outcome Retransmit(QPointer<QObject>& notify);
    void ServeAfterGiveUp();
    void HandleReplyTimeout();
    void HandleMasterTimeout();
    void HandleNodeTimeout();
    bool ReconnectAfterWriteTimeout();
    void HandleNakTimeout();
    void SuspendNode(int net, int node, bool timedOut);
    // The request is one of the installation's stored commands.
    bool IsStoredRequest() const;
    // Ends the command in flight; a stored one leaves the store only when removeStored.
    void EndCommand(bool removeStored);
    // The given-up command's node is marked for a full reprogram and its network fails.
    void MarkGivenUpNode();
    // A full reprogram of the node, or of every node for kAllNodes; a
    // suspended node is marked when it answers again.
    void MarkForReprogram(int net, int node);
    // Removes the node's stored commands (node 0: every selected row); any
    // that go unsent fail the network.
    void RemoveUnsent(int net, int node);
    void OnUnreadableCommand(const SetAsideCommand& command);
    bool ReconnectOrGiveUp();
    void FinishQueue();
    // One more failed connect towards giving the network up, unless it was a visit's.
    void CountFailedConnect(int net);
    // The next network to visit for its owed time, other than home and the current one; 0 for none.
    int NextNetworkToVisit(int home) const;
    // Visits the next network owed its time, or goes back home after the
    // last; false when there was nothing to do.
    bool MoveForOwedTime();
    bool FindAnyNetworkWithWork(int current, int& next);
    bool HasWork(int net);
    bool IsNetworkQueued(int net) const;
    bool Quiet() const;
    void EndQuiet();

    void RunAfterReply();

    void OnStatusRecord(const QByteArray& record, int length);
    // Reinstates or adds the node that answered its poll; polls the next.
    void FinishStatusReply(int net, int node, bool wasPoll);
    void OnMemoryData(const QByteArray& record, int length);
    void OnEventLogBlock(const QByteArray& record, int length);
    void OnAck(int length);
    void OnNak(const QByteArray& record);
    void StoreNodeFirmware(const QByteArray& record);

    CNetCommandQueue& m_queue;
    INetCommandStore& m_store;
    ILinkTransport& m_transport;
    ILinkHost& m_host;

    std::vector<std::pair<int, QString>> m_networks;
    int m_selected = -1;

    int m_connected = 0;
    bool m_connecting = false;
    bool m_inFlight = false;
    CNetCommand m_request;
    QByteArray m_requestFrame;
    SentRequestRecord m_sent;
    int m_sends = 0;
    int m_initialRetries = 0;
    int m_replyTimeoutMs = 0;
    int m_pollArgument = 0;
    // The controller table failed at a status reply: it would at every one,
    // so it is told once a connect.
    bool m_controllerTableFailed = false;

    QTimer m_replyTimer;
    QTimer m_pacingTimer;
    // A late duplicate of a resent command's acknowledgement: nothing is
    // sent until it would have come.
    QElapsedTimer m_lastSend;
    QElapsedTimer m_lastDial;
    qint64 m_quietUntil = 0;
    QTimer m_quietTimer;
    std::optional<CNetCommand> m_heldCommand;

    std::array<bool, 8> m_givenUp{};
    // The network the operator chose, while the link visits others for their owed time.
    int m_visitHome = 0;
    // The visit's connect asks the operator nothing.
    bool m_visiting = false;
    // Networks whose visit could not connect: not visited again until they answer.
    std::array<bool, 8> m_visitFailed{};
    // Nodes already reconnected for after a silent poll; cleared when they answer.
    std::array<std::array<bool, 8>, 8> m_reconnectedFor{};
};
