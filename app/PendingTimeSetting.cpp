/*
 * Keeps the networks owed a time setting as a comma-separated list in an installation file's
 * profile section, and queues that setting on a command queue. OwedNetworks parses the list. Owe
 * and Settle read it, change it and hand it to Write, which sorts, dedupes and stores it, or
 * removes the section when nothing is left. Queue gives each network one reusable Receiver, and
 * that Receiver passes an acknowledgement to the owner's Settled callback.
 */
#include "app/PendingTimeSetting.h"

#include "link/CNetCommandQueue.h"
#include "platform/PrivateProfile.h"
#include "platform/WindowMessages.h"

#include <QEvent>
#include <QObject>
#include <QStringList>

#include <algorithm>

namespace {
const QString kSection = QStringLiteral("Network Time");
const QString kOwedKey = QStringLiteral("Pending Networks");
const QChar kSeparator = QLatin1Char(',');

// Takes the list by value so it can sort and dedupe it: {5,2,5} is stored as "2,5".
bool Write(const QString& installationFile, std::vector<int> networks)
{
    std::sort(networks.begin(), networks.end());
    networks.erase(std::unique(networks.begin(), networks.end()), networks.end());
    if (networks.empty()) {
        // Nothing owed leaves the file as it was before any change.
        return PrivateProfile::GetKeys(kSection, installationFile).isEmpty()
            || PrivateProfile::DeleteSection(kSection, installationFile);
    }
    QStringList texts;
    for (int net : networks)
        texts << QString::number(net);
    return PrivateProfile::WriteString(kSection, kOwedKey, texts.join(kSeparator), installationFile);
}
} // namespace

// Hears the answer to one network's time setting.
class PendingTimeSetting::Receiver : public QObject
{
public:
    // m_settled refers to the owner's callback and is not a copy; the owner's m_receivers owns
    // each Receiver, so it is destroyed along with that callback.
    Receiver(int net, const Settled& settled) : m_net(net), m_settled(settled) {}

protected:
    bool event(QEvent* e) override
    {
        // Events other than application messages go to QObject unchanged.
        if (e->type() != AppMessageEvent::Type())
            return QObject::event(e);
        auto* message = static_cast<AppMessageEvent*>(e);
        // Anything but an acknowledgement leaves the network owed, for the
        // next opening of the installation to queue again.
        if (message->msg == Msg::Ack)
            m_settled(m_net);
        // The result is set to 1 and the event is taken, whatever its msg.
        message->result = 1;
        return true;
    }

private:
    int m_net;
    const Settled& m_settled;
};

PendingTimeSetting::PendingTimeSetting(Settled settled) : m_settled(std::move(settled)) {}
PendingTimeSetting::~PendingTimeSetting() = default;

std::optional<std::vector<int>> PendingTimeSetting::OwedNetworks(const QString& installationFile)
{
    const std::optional<PrivateProfile::Contents> file = PrivateProfile::Read(installationFile);
    if (!file)
        return std::nullopt;
    std::vector<int> networks;
    const QString text = file->GetString(kSection, kOwedKey, QString());
    // Empty parts are skipped and each part is trimmed; non-numbers, values outside
    // 1..kNetworkCount and repeats are dropped in first-seen order, so " 3, 1,x,3,0" gives {3,1}.
    for (const QString& part : text.split(kSeparator, Qt::SkipEmptyParts)) {
        bool number = false;
        const int net = part.trimmed().toInt(&number);
        if (number && net >= 1 && net <= kNetworkCount && std::find(networks.begin(), networks.end(), net) == networks.end())
            networks.push_back(net);
    }
    return networks;
}

bool PendingTimeSetting::Owe(const QString& installationFile, const std::vector<int>& networks)
{
    std::optional<std::vector<int>> read = OwedNetworks(installationFile);
    // An unreadable file stops Owe before Write, so the stored list stays as it was.
    if (!read)
        return false;
    std::vector<int> owed = std::move(*read);
    for (int net : networks) {
        if (net >= 1 && net <= kNetworkCount)
            owed.push_back(net);
    }
    return Write(installationFile, owed);
}

bool PendingTimeSetting::Settle(const QString& installationFile, int net)
{
    std::optional<std::vector<int>> read = OwedNetworks(installationFile);
    if (!read)
        return false;
    std::vector<int> owed = std::move(*read);
    const auto settled = std::remove(owed.begin(), owed.end(), net);
    // A network that was not owed removes nothing and writes nothing, and the call returns true.
    if (settled == owed.end())
        return true;
    owed.erase(settled, owed.end());
    return Write(installationFile, owed);
}

void PendingTimeSetting::Queue(CNetCommandQueue& queue, const std::vector<int>& networks)
{
    for (int net : networks) {
        if (net < 1 || net > kNetworkCount)
            continue;
        // There is one receiver per network slot (net 1 at index 0); it is made on first use and
        // reused by later queues for that network.
        std::unique_ptr<Receiver>& receiver = m_receivers[net - 1];
        if (!receiver)
            receiver = std::make_unique<Receiver>(net, m_settled);
        queue.QueueSetTime(net, receiver.get());
    }
}

bool PendingTimeSetting::QueueOwed(CNetCommandQueue& queue, const QString& installationFile)
{
    const std::optional<std::vector<int>> owed = OwedNetworks(installationFile);
    if (owed)
        Queue(queue, *owed);
    // Returns false only when the file cannot be read; an empty list queues nothing and returns
    // true.
    return owed.has_value();
}
