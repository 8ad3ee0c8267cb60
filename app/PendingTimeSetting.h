#pragma once

#include "common/NetworkGrid.h"

#include <QString>

#include <array>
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
    PendingTimeSetting();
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
    // settles what it is owed in the installation file.
    void Queue(CNetCommandQueue& queue, const QString& installationFile, const std::vector<int>& networks);
    // Queues the time for every network the installation file says is owed
    // it; false when the file cannot be read.
    bool QueueOwed(CNetCommandQueue& queue, const QString& installationFile);

private:
    class Receiver;
    std::array<std::unique_ptr<Receiver>, kNetworkCount> m_receivers;
};
