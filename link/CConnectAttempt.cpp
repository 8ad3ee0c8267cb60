/*
 * Runs one connection attempt to a network to its end inside a local event loop, without a window.
 * Run looks up the active network record and takes the modem or a COM port from it. It starts a
 * one-second tick and an overall bound, then posts CommandDone to itself so dialling starts from
 * inside the loop. The transport and modem report back through AppMessageEvents, which event()
 * routes to OnProgress, OnFailure or the Ack and Nak cases. Every ending passes through End, which
 * stops the timers and leaves the loop with the result; CloseAfterPause delays that end.
 */
#include "link/CConnectAttempt.h"

#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "link/CCommLink.h"
#include "link/CModem.h"
#include "link/ComPortPath.h"
#include "link/ILinkTransport.h"
#include "link/LinkConnection.h"
#include "link/LinkMessages.h"
#include "link/LinkState.h"
#include "link/LinkTiming.h"
#include "platform/DatabaseException.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"

namespace {
// Progress codes besides the link's own: the line is open, poll the
// network; a dial tone; waiting for the answer; the call's line not taken.
constexpr unsigned kPolling = 3;
constexpr unsigned kLineNotTaken = 5;
constexpr unsigned kDialTone = 7;
constexpr unsigned kWaitingForAnswer = 10;

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}
} // namespace

CConnectAttempt::CConnectAttempt(CCommLink& link, ILinkTransport& transport, int net, QObject* parent)
    : QObject(parent), m_link(link), m_transport(transport), m_net(net)
{
    m_tick.setInterval(LinkTiming::Ms(kTickMs));
    connect(&m_tick, &QTimer::timeout, this, [this] { emit connectionTimeChanged(QString::number(++m_seconds)); });
    m_bound.setSingleShot(true);
    // The overall bound reuses failure code 1, which OnFailure treats as a connection timeout.
    connect(&m_bound, &QTimer::timeout, this, [this] { OnFailure(1); });
}

int CConnectAttempt::Run()
{
    // Reset before the lookup, so an attempt that fails here leaves no error flag or connection
    // from a previous attempt.
    m_link.m_connectError = 0;
    CurrentConnection = LinkConnection::kNone;
    bool found = false;
    try {
        // A database error is shown and then treated the same as no active network found.
        found = g_setVLNetworks.IsOpen() && g_setVLNetworks.FindFirst(QStringLiteral("Net = %1 AND Active = TRUE").arg(m_net));
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
    }
    if (!found) {
        AddFailureLine(Text("Connection error: No network enabled."));
        m_link.m_connectError = 1;
        return kFailed;
    }
    // m_ConnectUsing holds either the modem value or a COM port number from kFirstComPort to
    // kLastComPort; any other value is unusable.
    CurrentConnection = g_setVLNetworks.m_ConnectUsing;
    const bool usable = CurrentConnection == LinkConnection::kModem
        ? m_transport.PrepareCall(g_setVLNetworks.m_CountryAndAreaCode, g_setVLNetworks.m_CountryID,
                                  g_setVLNetworks.m_AreaCode, g_setVLNetworks.m_PhoneNo)
        : CurrentConnection >= LinkConnection::kFirstComPort && CurrentConnection <= LinkConnection::kLastComPort;
    if (!usable) {
        // Nothing to dial or open: the attempt ends at once.
        CurrentConnection = LinkConnection::kNone;
        AddFailureLine(Text("Could not connect to network."));
        m_link.m_connectError = 1;
        return kFailed;
    }
    // The attempt keeps its own copy, so FailureReason names this attempt's device rather than
    // reading the global.
    m_connection = CurrentConnection;
    m_tick.start();
    m_bound.start(LinkTiming::Ms(kBoundMs));
    // The dialog dials or opens on its first paint.
    PostAppMessage(this, Msg::CommandDone);
    // exit() on a loop that is not running has no effect, so an attempt that has already ended
    // must not enter exec, or it would never return.
    if (!m_ended)
        m_loop.exec();
    m_tick.stop();
    return m_result;
}

QString CConnectAttempt::FailureReason() const
{
    // Example: for COM port 3, the cause "COM3 (its path) could not be opened: ..." already starts
    // with "COM3 ", so it is returned alone. A timeout on the same port gives "COM3 (its path):
    // Connection timeout.".
    const QString cause = m_failureLine.isEmpty() ? Text("Could not connect to network.") : m_failureLine;
    QString device;
    if (m_connection == LinkConnection::kModem && Modem)
        device = Modem->LineName();
    else if (m_connection >= LinkConnection::kFirstComPort && m_connection <= LinkConnection::kLastComPort)
        device = QStringLiteral("COM%1 (%2)").arg(QString::number(m_connection), ComPortPath(m_connection));
    // A port that did not open names itself already.
    if (device.isEmpty() || cause.startsWith(device.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ')))
        return cause;
    return device + QStringLiteral(": ") + cause;
}

void CConnectAttempt::AddLine(const QString& line)
{
    m_lines.append(line);
    emit lineAdded(line);
}

void CConnectAttempt::AddFailureLine(const QString& line)
{
    // The latest failure line replaces any earlier one; FailureReason reports only that one.
    m_failureLine = line;
    AddLine(line);
}

void CConnectAttempt::End(int result)
{
    // Later calls are ignored so the first result stands; for example, a pending CloseAfterPause
    // that fires after an Ack cannot turn an answered attempt into a failure.
    if (m_ended)
        return;
    m_ended = true;
    m_result = result;
    m_tick.stop();
    m_bound.stop();
    m_loop.exit(result);
}

void CConnectAttempt::CloseAfterPause()
{
    // Marking the failure as reported makes Cancel keep ConnectFailReason and keeps a later
    // kLineIdle from starting a second pause.
    m_failureReported = true;
    QTimer::singleShot(LinkTiming::Ms(kClosePauseMs), this, [this] { End(kFailed); });
}

void CConnectAttempt::Cancel()
{
    // A cancel before any failure was reported clears the reason, so no failure reason from the
    // dial is left behind.
    if (!m_failureReported)
        ConnectFailReason = ConnectFail::kNone;
    m_link.Disconnect();
    End(kFailed);
}

void CConnectAttempt::DialOrOpen()
{
    // Once the line is open, a second request (the login given up) changes
    // nothing: the failure that follows it ends the attempt.
    if (m_lineOpen || m_ended)
        return;
    m_lineOpen = true;
    if (CurrentConnection == LinkConnection::kModem)
        WaitBeforeRedial();
    else
        OpenLine();
}

// Redials keep their distance from the last attempt; the field counts down
// the whole seconds left.
void CConnectAttempt::WaitBeforeRedial()
{
    if (m_ended)
        return;
    const qint64 wait = m_link.DialWaitMs();
    if (wait <= 0) {
        OpenLine();
        return;
    }
    const qint64 second = LinkTiming::Ms(kTickMs);
    // The wait is rounded up to whole seconds and read again on each step. With a 1000 ms second,
    // 2500 ms gives left 3 and a 500 ms timer, then about 2000 ms gives left 2 and 1000 ms, and so
    // on until the wait reaches 0 and the line opens.
    const qint64 left = (wait + second - 1) / second;
    emit connectionTimeChanged(QStringLiteral("Waiting before re-dialing...%1").arg(left));
    QTimer::singleShot(static_cast<int>(wait - (left - 1) * second), this, [this] { WaitBeforeRedial(); });
}

void CConnectAttempt::OpenLine()
{
    if (m_ended)
        return;
    const bool modem = CurrentConnection == LinkConnection::kModem;
    // The dial is noted before the open is tried, so a dial that fails is noted too.
    if (modem)
        m_link.NoteDial();
    if (!m_transport.Open(this)) {
        // Nothing to poll on a line that did not open.
        m_link.m_connectError = 1;
        // In an interactive run, the attempt stays open behind the message instead of ending here.
        if (modem && m_link.IsInteractive())
            ShowMessageBox(Text("Error dialing the net."));  // the operator cancels
        else
            End(kFailed);
        return;
    }
    // A COM port is open at once, so polling starts now; for the modem, kPolling is posted only
    // after kConnected, once the call line is taken.
    if (!modem)
        PostAppMessage(this, Msg::LinkProgress, kPolling);
}

void CConnectAttempt::OnProgress(unsigned code, qintptr argument)
{
    switch (code) {
    case LinkProgressCode::kPortOpened:
        AddLine(QStringLiteral("COM%1 opened.").arg(argument));
        break;
    case kPolling:
        AddLine(Text("Polling network"));
        if (TestMode) {
            // Nothing may be sent in test mode, and nothing tells the attempt otherwise.
            AddFailureLine(QStringLiteral("COM%1 ").arg(CurrentConnection) + Text("CONNECTION ERROR:\n")
                    + Text("Possible invalid COM port."));
            CloseAfterPause();
            return;
        }
        // Passes this attempt to the link threads; an Ack or Nak that reaches event() then ends
        // the attempt.
        m_link.StartThreads(this);
        break;
    case kDialTone:
        AddLine(Text("Got a dial tone"));
        break;
    case LinkProgressCode::kDialing:
        AddLine(QStringLiteral("Dialing ") + (Modem ? Modem->DisplayableNumber() : QString()));
        AddLine(QStringLiteral("Using ") + (Modem ? Modem->LineName() : QString()));
        break;
    case LinkProgressCode::kBusy:
        AddFailureLine(Text("Line is busy"));
        break;
    case kWaitingForAnswer:
        AddLine(Text("Waiting for answer"));
        break;
    case LinkProgressCode::kConnected:
        AddLine(Text("Connected"));
        AddLine(QStringLiteral("Connected at %1 bps").arg(argument));
        // Posted rather than handled here, so kPolling or kLineNotTaken is processed after this
        // progress message has returned.
        PostAppMessage(this, Msg::LinkProgress, m_transport.TakeCallLine() ? kPolling : kLineNotTaken);
        break;
    case LinkProgressCode::kDisconnected:
        m_tick.stop();
        AddLine(Text("Disconnected"));
        break;
    case LinkProgressCode::kDisconnectText:
        // Copied because the string belongs to the sender's function; CModem::Disconnected passes
        // the address of a local.
        m_disconnectText = *reinterpret_cast<const QString*>(argument);
        AddLine(m_disconnectText);
        break;
    case LinkProgressCode::kPortNotOpenedText:
        AddFailureLine(*reinterpret_cast<const QString*>(argument));
        break;
    case LinkProgressCode::kLineIdle:
        AddLine(Text("Line idle"));
        // Example, a busy line: kBusy sets the failure line, Disconnected sets the reason, then
        // kLineIdle arrives here and the attempt closes after the pause. After a timeout, the
        // failure is already reported and this step is skipped.
        if (ConnectFailReason != ConnectFail::kNone && !m_failureReported) {
            // A call that was not answered says why in the modem's answer.
            if (m_failureLine.isEmpty())
                m_failureLine = m_disconnectText;
            m_link.m_connectError = 1;
            CloseAfterPause();
        }
        break;
    default:
        break;
    }
}

void CConnectAttempt::OnFailure(unsigned code)
{
    m_tick.stop();
    // Code 1 comes from m_bound's timeout.
    if (code == 1) {
        AddFailureLine(Text("Connection timeout."));
        ConnectFailReason = ConnectFail::kTimeOut;
        CloseAfterPause();
    } else if (code == LinkFailureCode::kPortNotConfigured) {
        AddFailureLine(Text("Could not open the COM-port."));
        AddLine(Text("Make sure the communication resource is not used by another device."));
        CloseAfterPause();
    } else if (code == LinkFailureCode::kLineOperationFailed) {
        AddFailureLine(Text("Line operation failed."));
    }
    m_link.m_connectError = 1;
}

bool CConnectAttempt::event(QEvent* e)
{
    if (e->type() != AppMessageEvent::Type())
        return QObject::event(e);
    auto* message = static_cast<AppMessageEvent*>(e);
    switch (message->msg) {
    case Msg::LinkProgress:
        OnProgress(static_cast<unsigned>(message->wParam), message->lParam);
        break;
    case Msg::Ack:
        m_tick.stop();
        AddLine(Text("Connected to network."));
        // Nodes that answer without a controller record are found too.
        m_link.PollNode(0);
        End(kAnswered);
        break;
    case Msg::CommandDone:
        DialOrOpen();
        break;
    case Msg::Nak: {
        m_tick.stop();
        // wParam 1 to 3 picks a text; any other value adds no failure line, and FailureReason then
        // keeps an earlier line or falls back to the generic text.
        const char* texts[] = {"CRC error.", "Wrong password.", "Timeout."};
        if (message->wParam >= 1 && message->wParam <= 3)
            AddFailureLine(Text(texts[message->wParam - 1]));
        m_link.m_connectError = 1;
        // Without a window to cancel, the attempt ends by itself.
        CloseAfterPause();
        break;
    }
    case Msg::ConnectFailed:
        OnFailure(static_cast<unsigned>(message->wParam));
        break;
    default:
        return QObject::event(e);
    }
    // Every app message handled here returns 1 in result; the others fall through to
    // QObject::event.
    message->result = 1;
    return true;
}
