/*
 * Places a data call through an AT-command modem on a configured modem line and hands the
 * connected serial port to the link. Dial loads the lines, opens and resets the port and sends the
 * dial command. It then watches the port with a socket notifier and a dial-result timer.
 * OnLineActivity classifies each answer line, and OnResult moves m_call from Dialing to Connected,
 * or through Disconnected back to None. Progress codes go to m_progressWindow as they happen.
 * GetDataHandle stops the watching once the call is up, and HangUp, used on every failure,
 * escapes, hangs up and closes the port.
 */
#include "link/CModem.h"

#include "link/DialTranslation.h"
#include "link/DialingLocation.h"
#include "link/LinkConnection.h"
#include "link/LinkMessages.h"
#include "link/LinkTiming.h"
#include "link/ModemLines.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"

#include <QDebug>
#include <QSocketNotifier>

namespace {

// No modem waits without a bound: an AT command's answer, the dial result
// (then the call counts as unanswered) and the escape's guard time.
constexpr int kCommandAnswerMs = 5000;
constexpr int kDialResultMs = 60000;
constexpr int kEscapeGuardMs = 1000;
constexpr int kDefaultConnectRate = 38400;

const char* const kNoAnswerText = "Disconnected: No Answer";

} // namespace

int CModem::Tell(const QString& text, MbButtons buttons)
{
    // Nobody is there to answer in a scheduled run; the failed dial is its record.
    if (isScheduledRun && isScheduledRun()) {
        qWarning().noquote() << text;
        return buttons == MbButtons::YesNo ? IDNO : IDOK;
    }
    return ShowMessageBox(text, buttons);
}

void CModem::Show(const char* text)
{
    Tell(QString::fromLatin1(text));
}

CModem::CModem() : m_at(m_port)
{
    m_dialTimer.setSingleShot(true);
    QObject::connect(&m_dialTimer, &QTimer::timeout, [this] {
        // Acts only if no result ended the dial first; the call is then treated like an unanswered
        // one.
        if (m_call == Call::Dialing)
            Disconnected(kNoAnswerText, ConnectFail::kNoAnswer);
    });
}

CModem::~CModem()
{
    ShutdownTapi();
}

void CModem::OfferLinesDialog()
{
    const int answer = Tell(QStringLiteral("There are no devices configured for Telephony use.\n"
                                           "Would you like to run the Modem Control Panel to add a modem driver?"),
                            MbButtons::YesNo);
    if (answer == IDYES && openLinesDialog)
        openLinesDialog(nullptr);
}

int CModem::InitializeTapi()
{
    // Repeated calls return 1 at once; Dial refreshes the device count itself.
    if (m_initialized)
        return 1;
    m_deviceCount = ModemLines::DeviceCount(ModemLines::Load());
    if (m_deviceCount == 0) {
        OfferLinesDialog();
        // A return of 0 leaves m_initialized false, so the next call checks the lines again.
        return 0;
    }
    m_call = Call::None;
    m_initialized = true;
    qDebug().noquote() << "Tapi initialized.";
    return 1;
}

int CModem::FailDial(const char* text)
{
    HangUp();
    Show(text);
    return 0;
}

int CModem::Dial(const QString& number, int device)
{
    // A negative device means none is chosen; m_device keeps its previous value in that case.
    if (device < 0) {
        Show("No modem is selected.\nPlease go to the Wardenfold Setup dialog and specify the modem to use.");
        return 0;
    }
    m_device = device;
    if (!InitializeTapi())
        return 0;
    // The lines dialog may have changed the lines since the first dial.
    const std::vector<ModemLineSetting> lines = ModemLines::Load();
    m_deviceCount = ModemLines::DeviceCount(lines);
    if (m_deviceCount == 0) {
        OfferLinesDialog();
        return 0;
    }
    // A call still up from before is dropped first, never left off hook.
    HangUp();
    // An empty number stops after the hang-up and counts as success, with the modem on hook.
    if (number.isEmpty())
        return 1;
    const std::optional<ModemLineSetting> line = ModemLines::Find(lines, device);
    if (!line)
        return FailDial("Line Version unsupported.\nUnable to use line.");
    m_lineName = line->name;
    const SerialPort::OpenResult opened = m_port.Open(line->device);
    if (opened != SerialPort::OpenResult::Opened) {
        // The message names no device: the Connecting dialog's list and the
        // run's results say which one and why, as for a COM port.
        const QString cause = QStringLiteral("%1 (%2) could not be opened: %3.")
                                  .arg(m_lineName, line->device, m_port.OpenErrorText());
        // The progress window gets the address of this local string and lists it as the attempt's
        // failure line.
        Progress(LinkProgressCode::kPortNotOpenedText, reinterpret_cast<qintptr>(&cause));
    }
    // Each result other than Opened has had its cause reported above, then fails with its own
    // message box.
    switch (opened) {
    case SerialPort::OpenResult::Opened:
        break;
    case SerialPort::OpenResult::Held:
        return FailDial("Requested line is already in use\n Unable to use line.");
    case SerialPort::OpenResult::Failed:
        return FailDial("Error on requested line.\nUnable to use line");
    }
    if (!ConfigureModem())
        return FailDial("Unable to configure the modem.");
    // Whatever the caller passes, nothing but a number reaches the modem.
    if (!m_at.Dial(DialableCharacters(number).toLatin1(), LinkTiming::Ms(kCommandAnswerMs)))
        return FailDial("Error in lineMakeCall function.");

    m_call = Call::Dialing;
    m_rate = 0;
    // The notifier watches the port's descriptor for answer lines; it is created only once the
    // dial command was accepted.
    m_notifier = std::make_unique<QSocketNotifier>(m_port.Fd(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { OnLineActivity(); });
    m_dialTimer.start(LinkTiming::Ms(kDialResultMs));
    // Call states arrive after the dial returns, as the telephony callback's do.
    QTimer::singleShot(0, m_notifier.get(), [this] {
        if (m_call == Call::Dialing)
            Progress(LinkProgressCode::kDialing);
    });
    return 1;
}

bool CModem::ConfigureModem()
{
    // Any failing step, including the modem's answer to the reset, fails the configuration.
    // Pending answer text is dropped before the reset.
    termios state {};
    if (!m_port.GetState(state) || !SerialPort::BuildLinkState(state))
        return false;
    SerialPort::SwitchOffFlowControl(state);
    SerialPort::SetReadOneByte(state);
    m_at.ClearPending();
    return m_port.SetState(state) && m_at.Reset(LinkTiming::Ms(kCommandAnswerMs));
}

int CModem::TranslateAddress(bool useCountryAndArea, int countryCode, const QString& areaCode, const QString& number)
{
    // Both checks apply only when country and area are used; a plain number goes straight to
    // translation.
    if (useCountryAndArea && areaCode.trimmed().isEmpty()) {
        Show("Please enter an area code for the network phone number.");
        return 0;
    }
    if (useCountryAndArea && countryCode <= 0) {
        Show("Error translating the phone number.");
        return 0;
    }
    const TranslatedNumber translated =
        TranslateNumber(useCountryAndArea, countryCode, areaCode, number, DialingLocation::Load());
    m_displayable = translated.displayable;
    m_dialable = translated.dialable;
    return 1;
}

int CModem::GetDataHandle(SerialPort*& handle)
{
    // A second request for the same call gets 0; HangUp clears the flag for the next call.
    if (m_dataHandleTaken)
        return 0;
    if (m_call != Call::Connected) {
        HangUp();
        return 0;
    }
    // From here the link threads own every byte of the line.
    StopWatching();
    m_at.ClearPending();
    m_dataHandleTaken = true;
    handle = &m_port;
    qDebug().noquote() << "Connected!  Starting communications!";
    return 1;
}

void CModem::StopWatching()
{
    m_dialTimer.stop();
    if (m_notifier) {
        // It may be the one reporting the line's activity right now.
        m_notifier->setEnabled(false);
        // release() gives up ownership before the deferred delete, so the unique_ptr never deletes
        // an object that may still be inside its own signal.
        m_notifier.release()->deleteLater();
    }
}

int CModem::HangUp()
{
    StopWatching();
    if (m_port.IsOpen()) {
        // The escape returns a connected call to command mode so ATH0 is read as a command; DTR is
        // dropped and the port closed in every case.
        if (m_call == Call::Connected)
            m_at.Escape(LinkTiming::Ms(kEscapeGuardMs), LinkTiming::Ms(kCommandAnswerMs));
        if (m_call != Call::None)
            m_at.Command("ATH0", LinkTiming::Ms(kCommandAnswerMs));
        m_port.DropDtr();
        m_port.Close();
    }
    // Done even when the port was already closed, so HangUp always leaves the modem idle.
    m_call = Call::None;
    m_dataHandleTaken = false;
    return 1;
}

// With the constants above, the bound is 2 × 1000 + 3 × 5000 = 17000 ms.
int CModem::HangUpBoundMs()
{
    // The escape's two guards, its write and its answer, then ATH0's.
    return 2 * kEscapeGuardMs + 3 * kCommandAnswerMs;
}

void CModem::ShutdownTapi()
{
    if (!m_initialized)
        return;
    // The hang-up runs first, so shutting down never leaves a call up.
    HangUp();
    m_initialized = false;
    qDebug().noquote() << "TAPI uninitialized.";
}

void CModem::OnLineActivity()
{
    // Each complete answer line goes to OnResult in order; the loop stops reading once the call is
    // down or the link has the port.
    for (const QByteArray& line : m_at.TakeLines()) {
        OnResult(AtModemLine::Classify(line));
        // Hung up, or the line is the link's now.
        if (m_call == Call::None || m_dataHandleTaken)
            return;
    }
    // A failed line, with the call still watched, ends the call without a reason.
    if (m_at.LineFailed())
        Disconnected("Disconnected: Unknown reason", ConnectFail::kNone);
}

void CModem::OnResult(const AtModemLine::Reply& reply)
{
    using Result = AtModemLine::Result;
    // Once connected, only NO CARRIER matters: the remote end has hung up.
    if (m_call == Call::Connected) {
        if (reply.result == Result::NoCarrier)
            Disconnected("Remote Party Disconnected", ConnectFail::kNone);
        return;
    }
    // Answers that arrive while no call is up are ignored.
    if (m_call != Call::Dialing)
        return;
    switch (reply.result) {
    case Result::Connect:
        m_dialTimer.stop();
        m_call = Call::Connected;
        // A CONNECT without a rate, for example reply.rate 0, is reported as 38400 bps.
        m_rate = reply.rate > 0 ? reply.rate : kDefaultConnectRate;
        Progress(LinkProgressCode::kConnected, m_rate);
        break;
    case Result::Busy:
        Progress(LinkProgressCode::kBusy);
        // kBusy goes first, so the attempt records "Line is busy" as its failure line; the
        // disconnect text that follows is only listed.
        Disconnected("Disconnected: Busy", ConnectFail::kBusy);
        break;
    case Result::NoAnswer:
    // NO CARRIER while dialling counts as no answer, the same as the dial timer running out.
    case Result::NoCarrier:
        Disconnected(kNoAnswerText, ConnectFail::kNoAnswer);
        break;
    case Result::NoDialTone:
        Disconnected("Disconnected: No Dial Tone", ConnectFail::kNoDialTone);
        break;
    case Result::Error:
        // An error ends the call without kLineIdle; the window gets ConnectFailed instead.
        HangUp();
        if (m_progressWindow)
            SendAppMessage(m_progressWindow, Msg::ConnectFailed, LinkFailureCode::kLineOperationFailed);
        break;
    case Result::None:
    case Result::Ok:
    case Result::Other:
        break;
    }
}

void CModem::Disconnected(const char* text, int reason)
{
    // Without a progress window nothing is reported and no reason is set, but the hang-up still
    // happens.
    if (m_progressWindow) {
        if (onDisconnected)
            onDisconnected();
        // The reason is set before kLineIdle is sent, so the attempt finds it when the line goes
        // idle.
        if (reason != ConnectFail::kNone)
            ConnectFailReason = reason;
        const QString shown = QString::fromLatin1(text);
        Progress(LinkProgressCode::kDisconnectText, reinterpret_cast<qintptr>(&shown));
        Progress(LinkProgressCode::kDisconnected);
    }
    HangUp();
    // kLineIdle goes last, after the hang-up, so the receiver sees the line already on hook.
    Progress(LinkProgressCode::kLineIdle);
}

void CModem::Progress(unsigned code, qintptr value)
{
    if (m_progressWindow)
        SendAppMessage(m_progressWindow, Msg::LinkProgress, code, value);
}
