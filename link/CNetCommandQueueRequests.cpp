/*
 * Chooses what the link sends next and which network it serves. GetNextRequest keeps m_state and
 * m_nodeCursor between calls, so each call resumes where the last one stopped. It narrows the
 * owner's recordset filter from the network to one node as it goes. GetNextNetwork ranks the
 * networks in this order: calling in-memory commands of the current network, then those of any
 * network, then stored work of the current network, then stored work of any listed network.
 * ScanInMemory also discards the commands of suspended or out-of-service entries as it passes
 * them.
 */
#include "link/CNetCommandQueue.h"

#include "link/LinkState.h"
#include "link/NodeAddress.h"

namespace {
QString NetworkFilter(int net)
{
    return QStringLiteral("Net = %1").arg(net);
}

// Only the no-answer network state excludes a network; any other value counts as usable.
bool NetworkUsable(int net)
{
    return NetQueueState[net - 1] != kNetworkStateNoAnswer;
}
} // namespace

QString CNetCommandQueue::NodeFilter(int net, int node) const
{
    // Commands for all nodes are filed under the master node.
    if (node == kMasterNode)
        return QStringLiteral("Net = %1 AND (Node = %2 OR Node = %3)").arg(net).arg(node).arg(NodeAddress::kAllNodes);
    return QStringLiteral("Net = %1 AND Node = %2").arg(net).arg(node);
}

// The network-wide filter and the idle stage make the next GetNextRequest begin again at node 1 of
// the memory stage.
void CNetCommandQueue::SetCurrentNetwork(int net)
{
    m_currentNetwork = static_cast<std::uint8_t>(net);
    m_state = kStageIdle;
    if (m_owner)
        m_owner->FilterNetCommands(NetworkFilter(net));
}

int CNetCommandQueue::ScanInMemory(int onlyNet)
{
    // onlyNet 0 scans all eight networks; any other value scans that network alone.
    const int first = onlyNet ? onlyNet : 1;
    const int last = onlyNet ? onlyNet : kNetworks;
    for (int net = first; net <= last; ++net) {
        for (int node = 1; node <= kNodes; ++node) {
            CNetQueueNode* entry = InGrid(net, node) ? GetNode(net, node) : nullptr;
            if (!entry || !entry->HasPending())
                continue;
            // A suspended entry could never send them, and they would hold
            // its network's stored commands back for ever.
            if (NodeLinkState[net - 1][node - 1] == kNodeStateFailed || entry->GetState() != CNetQueueNode::InService)
                entry->ClearPending();
            else if (entry->HasCallingPending())
                return net;
        }
    }
    return 0;
}

bool CNetCommandQueue::WaitsForVisit(int net) const
{
    const CNetQueueNode* master = GetNode(net, kMasterNode);
    return master && master->GetState() == CNetQueueNode::InService && master->HasVisitPending();
}

// Works on the current network. The owner's filter must already select this node's rows, and
// GetNextRequest sets it before each call.
bool CNetCommandQueue::LoadStoredOfNode(int node, CNetCommand& command)
{
    CNetQueueNode* entry = GetNode(m_currentNetwork, node);
    return entry && m_owner
        && entry->LoadNextStored(command, *m_owner, [this](std::int32_t commandId) { return SetAsideUnreadable(commandId); });
}

bool CNetCommandQueue::SetAsideUnreadable(std::int32_t commandId)
{
    const std::optional<SetAsideCommand> setAside = m_owner->SetAsideNetCommand(commandId);
    // A false result makes LoadNextStored stop trying rows. The callback hears of the command only
    // after its row is out.
    if (!setAside)
        return false;
    if (m_unreadableCommand)
        m_unreadableCommand(*setAside);
    return true;
}

bool CNetCommandQueue::GetNextRequest(CNetCommand& command)
{
    const int net = m_currentNetwork;
    // A current network of 0, or one out of range, sends nothing.
    if (!InGrid(net, 1)) {
        m_state = kStageIdle;
        return false;
    }
    if (m_state == kStageIdle) {
        m_nodeCursor = 1;
        m_state = kStageMemory;
    }
    if (m_state == kStageMemory) {
        for (int node = m_nodeCursor; node <= kNodes; ++node) {
            CNetQueueNode* entry = GetNode(net, node);
            if (entry && entry->TakeNextPending(command)) {
                // The cursor stays on the node that gave a command, so the next call takes that
                // node's remaining commands before moving on.
                m_nodeCursor = static_cast<std::uint8_t>(node);
                return true;
            }
        }
        // Another network's commands in memory come before this one's stored ones.
        if (ScanInMemory()) {
            m_state = kStageIdle;
            return false;
        }
        m_nodeCursor = 1;
        m_state = kStageFindStored;
    }
    if (m_state == kStageFindStored) {
        // This stage only probes. It loads into scratch to find the first node with a readable
        // stored command, and it may set unreadable rows aside on the way. Entries that are not in
        // service give false.
        bool found = false;
        for (int node = m_nodeCursor; node <= kNodes && !found; ++node) {
            if (!GetNode(net, node) || !m_owner)
                continue;
            m_owner->FilterNetCommands(NodeFilter(net, node));
            CNetCommand scratch;
            if (LoadStoredOfNode(node, scratch)) {
                m_filter = NodeFilter(net, node);
                m_nodeCursor = static_cast<std::uint8_t>(node);
                found = true;
            }
        }
        if (!found) {
            m_state = kStageIdle;
            return false;
        }
        m_state = kStageStored;
    }
    // The node's filter is applied again on every call, because other methods change the owner's
    // filter between calls. When the node has no readable command left, the stage drops back to
    // idle and the next call looks at memory again.
    m_owner->FilterNetCommands(m_filter);
    if (LoadStoredOfNode(m_nodeCursor, command))
        return true;
    m_state = kStageIdle;
    return false;
}

bool CNetCommandQueue::FindNextCommand(int net, int& node) const
{
    // Changes no state or cursor, and writes node only on success. Unlike ScanInMemory, it also
    // counts commands that wait for a visit.
    for (int at = std::max(node, 1); at <= kNodes; ++at) {
        const CNetQueueNode* entry = InGrid(net, at) ? GetNode(net, at) : nullptr;
        if (entry && entry->GetState() == CNetQueueNode::InService && entry->HasPending()) {
            node = at;
            return true;
        }
    }
    return false;
}

bool CNetCommandQueue::NodeHasStoredWork(int net, int node)
{
    if (!m_owner)
        return false;
    // Leaves the owner filtered to the whole network. The master node also answers for the
    // network's all-nodes rows.
    m_owner->FilterNetCommands(NetworkFilter(net));
    return m_owner->HasQueuedCommand(net, node)
        || (node == kMasterNode && m_owner->HasQueuedCommand(net, NodeAddress::kAllNodes));
}

bool CNetCommandQueue::NetworkHasStoredWork(int net)
{
    for (int node = 1; node <= kNodes; ++node) {
        if (GetNode(net, node) && NodeHasStoredWork(net, node))
            return true;
    }
    return false;
}

bool CNetCommandQueue::GetNextNetwork(int& net, const NetworkListed& listed)
{
    const int current = m_currentNetwork;
    const bool haveCurrent = InGrid(current, 1);
    if (haveCurrent && NetworkUsable(current) && ScanInMemory(current)) {
        net = current;
        return true;
    }
    for (int candidate = 1; candidate <= kNetworks; ++candidate) {
        if (NetworkUsable(candidate) && ScanInMemory(candidate)) {
            net = candidate;
            return true;
        }
    }
    // Stored work counts only when NetResponsive is exactly 1. The in-memory steps return a
    // network without switching to it, and only the last step needs the network to be listed.
    if (haveCurrent && NetworkUsable(current) && NetResponsive[current - 1] == 1 && NetworkHasStoredWork(current)) {
        net = current;
        return true;
    }
    for (int candidate = 1; candidate <= kNetworks; ++candidate) {
        if (listed && listed(candidate) && NetworkUsable(candidate) && NetResponsive[candidate - 1] == 1
            && NetworkHasStoredWork(candidate)) {
            SetCurrentNetwork(candidate);
            net = candidate;
            return true;
        }
    }
    // NodeHasStoredWork left the filter on another network, so setting the current network again
    // restores its filter and resets the stage.
    if (haveCurrent)
        SetCurrentNetwork(current);
    return false;
}
