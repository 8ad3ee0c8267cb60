#pragma once

#include "common/NetworkGrid.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CNetCommandQueue;

// The new time promised to the networks after a daylight-saving change. The
// networks still owed it are kept in the installation file until each has
// acknowledged the time, so a close or a crash before the next connect does
// not lose the promise: every opening of the installation queues it again.
class PendingTimeSetting
{
public:
    // Called with a network that acknowledged its time: the owner settles
    // what it is owed and says so when it cannot.
    using Settled = std::function<void(int net)>;

    explicit PendingTimeSetting(Settled settled);
    ~PendingTimeSetting();
    PendingTimeSetting(const PendingTimeSetting&) = delete;
    PendingTimeSetting& operator=(const PendingTimeSetting&) = delete;

    // The networks (1-8) the installation file says are owed the time; none
    // when the file is there but cannot be read, which owes nothing less.
    static std::optional<std::vector<int>> OwedNetworks(const QString& installationFile);
    // Adds networks to those owed; false when the file cannot be read or written.
    static bool Owe(const QString& installationFile, const std::vector<int>& networks);
    // The network has the time; false when the file cannot be read or written.
    static bool Settle(const QString& installationFile, int net);

    // Queues a time setting for each network; the network's acknowledgement
    // settles what it is owed.
    void Queue(CNetCommandQueue& queue, const std::vector<int>& networks);
    // Queues the time for every network the installation file says is owed
    // it; false when the file cannot be read.
    bool QueueOwed(CNetCommandQueue& queue, const QString& installationFile);

private:
    class Receiver;
    Settled m_settled;
    std::array<std::unique_ptr<Receiver>, kNetworkCount> m_receivers;
};
