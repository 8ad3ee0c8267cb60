#include "linkforms/CDlgSetNetTime.h"

#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "link/CCommLink.h"
#include "link/CNetCommandQueue.h"
#include "link/LinkState.h"
#include "link/LinkTiming.h"
#include "link/NetCommandKinds.h"
#include "link/NetRunResults.h"
#include "platform/DatabaseException.h"
#include "platform/WindowMessages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kFinishedResult = 1;
// Far longer than a working link goes between two frames: the longest wait
// of a try for its reply, and the pacing of its polls.
constexpr int kLinkSilenceBoundMs = 90000;
} // namespace

CDlgSetNetTime::CDlgSetNetTime(CNetCommandQueue& queue, CCommLink& link, QWidget* parent)
    : QDialog(parent), m_queue(queue), m_link(link)
{
    setWindowTitle(tr("Set Network Time"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Setting network time..."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgSetNetTime::reject);
    // The wait follows the link, however long its passes over a network
    // take: it fails once the link has sent nothing for a long while (it
    // went down) or went idle with the time still unanswered (it could not
    // send it, or lost it). A connect under way has bounds of its own.
    m_answerBound.setSingleShot(true);
    connect(&m_answerBound, &QTimer::timeout, this, [this] {
        if (m_link.IsConnecting())
            m_answerBound.start();
        else
            Finish(false);
    });
    connect(&m_link, &CCommLink::requestSent, this, [this] {
        if (m_answerBound.isActive())
            m_answerBound.start();
    });
    connect(&m_link, &CCommLink::wentIdle, this, [this] {
        if (m_answerBound.isActive())
            Finish(false);
    });
    // The time stays queued while the link reconnects; a link that keeps
    // reconnecting before it goes, suspending no silent node on the way, is
    // given up as any cut request is.
    connect(&m_link, &CCommLink::connectedChanged, this, [this](bool connected) {
        if (!m_answerBound.isActive())
            return;
        if (!m_cuts.LinkChanged(connected, m_resends, {0, m_queue.CountSuspendedEntries()}))
            Finish(false);
    });
}

bool CDlgSetNetTime::QueueSetTime()
{
    m_net = m_queue.GetCurrentNetwork();
    bool found = false;
    try {
        found = g_setVLNetworks.IsOpen() && g_setVLNetworks.FindFirst(QStringLiteral("Net = %1").arg(m_net));
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
    }
    // Nothing can answer a time that was never sent: the network failed.
    const auto fail = [this] { QTimer::singleShot(0, this, [this] { Finish(false); }); };
    if (!found || m_net < 1 || m_net > kNetworkCount) {
        fail();
        return false;
    }
    const NetCommandData data = {g_setVLNetworks.m_DaylightSavings ? TimeSettingMode::DaylightSavingTime
                                                                   : TimeSettingMode::StandardTime,
                                 static_cast<std::uint8_t>(g_setVLNetworks.m_HoursOffset & 0xFF)};
    auto command = std::make_unique<CNetCommand>(NetKind::TimeSetting, static_cast<std::uint8_t>(m_net),
                                                 CNetCommandQueue::kMasterNode, data);
    command->m_notifyWindow = this;
    m_resends = command->m_retries;
    m_cuts.Reset({0, m_queue.CountSuspendedEntries()});
    // A network whose master has no entry (its controller could not be
    // read) takes no command.
    if (!m_queue.AddCommand(command)) {
        fail();
        return false;
    }
    // An unattended run must end whatever the link makes of the command.
    m_answerBound.start(LinkTiming::Ms(kLinkSilenceBoundMs));
    m_link.ServiceQueue();
    return true;
}

void CDlgSetNetTime::Finish(bool acknowledged)
{
    m_answerBound.stop();
    m_acknowledged = acknowledged ? 1 : 0;
    if (m_net >= 1 && m_net <= kNetworkCount) {
        if (acknowledged)
            NetRunResults::Answered(m_net);
        else
            NetRunResults::Fail(m_net, QStringLiteral("The network's time was not set."));
        NetTimeSetDone[m_net - 1] = 1;
    }
    done(kFinishedResult);
}

void CDlgSetNetTime::reject()
{
    m_answerBound.stop();
    NetTimeSetDone.fill(1);
    done(kFinishedResult);
}

bool CDlgSetNetTime::event(QEvent* e)
{
    if (e->type() != AppMessageEvent::Type())
        return QDialog::event(e);
    auto* message = static_cast<AppMessageEvent*>(e);
    switch (message->msg) {
    case Msg::Ack:
        Finish(true);
        break;
    // A negative answer, and the link giving the command up, end the wait alike.
    case Msg::Nak:
    case Msg::CommandDone:
    case Msg::ConnectFailed:
        Finish(false);
        break;
    case Msg::WM_CLOSE:
        done(kFinishedResult);
        break;
    default:
        return QDialog::event(e);
    }
    message->result = 1;
    return true;
}
