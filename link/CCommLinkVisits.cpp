/*
 * Moves the link from its home network to each other network that still waits for a visit, one at
 * a time, then back home. MoveForOwedTime keeps the home in m_visitHome, connects to the network
 * NextNetworkToVisit picks and stops at the first one reached. A network that cannot be reached is
 * marked in m_visitFailed, so later searches skip it. ReturnFromVisit reconnects home and clears
 * m_visitHome; EndVisit only reselects home, without connecting.
 */
#include "link/CCommLink.h"

#include "link/CNetCommandQueue.h"
#include "link/ILinkHost.h"
#include "link/LinkState.h"

#include <utility>

// Scans networks 1 to kNetworkCount in order and returns the lowest that passes every test; 0
// means none is left, since numbering starts at 1.
int CCommLink::NextNetworkToVisit(int home) const
{
    const int current = m_queue.GetCurrentNetwork();
    for (int net = 1; net <= kNetworkCount; ++net) {
        if (net != home && net != current && HasNetwork(net) && !IsGivenUp(net) && !m_visitFailed[net - 1]
            && NetQueueState[net - 1] != kNetworkStateNoAnswer && m_queue.WaitsForVisit(net))
            return net;
    }
    return 0;
}

bool CCommLink::MoveForOwedTime()
{
    // On a later call the home kept from the first call stays, so a chain of visits returns to the
    // network selected before the first one.
    const int home = m_visitHome ? m_visitHome : GetSelectedNetwork();
    for (int net = NextNetworkToVisit(home); net; net = NextNetworkToVisit(home)) {
        m_visitHome = home;
        Disconnect();
        SelectNetwork(net);
        m_visiting = true;
        const int reached = Connect();
        m_visiting = false;
        if (reached) {
            // Its time goes after the connect's pass; the queue running empty there brings the link on.
            SendNextCommand();
            return true;
        }
        Disconnect();
        m_visitFailed[net - 1] = true;
    }
    if (!m_visitHome) {
        emit owedTimeVisited();
        return false;
    }
    ReturnFromVisit();
    emit owedTimeVisited();
    return true;
}

bool CCommLink::ReturnFromVisit()
{
    if (m_connecting)
        return false;
    if (!m_visitHome)
        return true;
    const int home = std::exchange(m_visitHome, 0);
    if (m_connected && GetSelectedNetwork() == home)
        return true;
    Disconnect();
    SelectNetwork(home);
    if (Connect()) {
        SendNextCommand();
        return true;
    }
    Disconnect();
    GiveUpMessageIfDue(home);
    return false;
}

void CCommLink::EndVisit()
{
    if (!m_visitHome)
        return;
    SelectNetwork(m_visitHome);
    m_visitHome = 0;
}
