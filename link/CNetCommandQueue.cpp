/*
 * Keeps the grid of node entries (networks 1-8 by nodes 1-8) that the link's command queue works
 * from, with per-node flags beside it. Entries are made from controller rows in AddNode or from a
 * reply of an unknown node in SetNodeState. An unconfigured entry is removed when it stops
 * answering. In-memory commands are filed into the entry found from their frame address, while
 * stored commands go to the owner, which keeps them as rows and files. Time settings and network
 * lookups read and move the current row of the global networks recordset, so a caller that relies
 * on that row's position must expect it to change.
 */
#include "link/CNetCommandQueue.h"

#include "common/RecordsetWalk.h"
#include "database/CSetVestrels.h"
#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "link/CNetQueueNodeStd.h"
#include "link/CNetQueueNodeType1.h"
#include "link/LinkState.h"
#include "link/NetCommandKinds.h"
#include "link/NodeAddress.h"
#include "platform/DatabaseException.h"
#include "platform/MessageBox.h"

namespace {
const char* const kStoreFailedText = "Error adding command to com command queue.";
const char* const kNetworkMissingText = "Error finding the current net in the database.";
const char* const kDefaultPassword = "580317";
constexpr int kMasterNode = CNetCommandQueue::kMasterNode;

// Commands addressed to all nodes of a network are kept by the master entry, so that address is
// folded to node 1 before any grid lookup.
int EntryNode(int node)
{
    return node == NodeAddress::kAllNodes ? kMasterNode : node;
}
} // namespace

// Networks and nodes count from 1, but the grid and flag arrays are indexed from 0. Slot does no
// check of its own, and each of its callers has passed this test first.
bool CNetCommandQueue::InGrid(int net, int node)
{
    return net >= 1 && net <= kNetworks && node >= 1 && node <= kNodes;
}

std::unique_ptr<CNetQueueNode>& CNetCommandQueue::Slot(int net, int node)
{
    return m_grid[net - 1][node - 1];
}

CNetQueueNode* CNetCommandQueue::GetNode(int net, int node) const
{
    // Folding comes before the range check, so the all-nodes address is found even though it lies
    // outside 1..8.
    node = EntryNode(node);
    return InGrid(net, node) ? m_grid[net - 1][node - 1].get() : nullptr;
}

// A controller outside the grid is ignored silently. The master node gets the Type1 entry and any
// other node the Std one, whose icon sets differ. m_configured marks the entry as coming from a
// controller record, and SetState and IsConfigured read that mark.
void CNetCommandQueue::AddNode(const CSetVestrels& controller)
{
    const int net = controller.m_NetAddress;
    const int node = controller.m_NodeAddress;
    if (!InGrid(net, node))
        return;
    std::unique_ptr<CNetQueueNode> entry;
    if (node == kMasterNode)
        entry = std::make_unique<CNetQueueNodeType1>();
    else
        entry = std::make_unique<CNetQueueNodeStd>();
    entry->SetPanelType(controller.m_PanelType);
    entry->m_workCommand = CNetCommand(NetKind::StatusPoll, static_cast<std::uint8_t>(net),
                                       static_cast<std::uint8_t>(node));
    entry->m_configured = 1;
    // Assigning destroys any entry already there, together with its pending commands.
    Slot(net, node) = std::move(entry);
}

void CNetCommandQueue::RemoveNode(int net, int node)
{
    if (InGrid(net, node))
        Slot(net, node).reset();
}

void CNetCommandQueue::RemoveAllNodes()
{
    for (auto& network : m_grid) {
        for (auto& entry : network)
            entry.reset();
    }
}

// The network comes from the high bits of the frame address and the node from the low nibble. On
// success the caller's pointer is left empty; on failure it still owns the command. Setting the
// stage back to idle makes the next GetNextRequest restart at node 1 of the in-memory stage, so
// the new command is not skipped.
bool CNetCommandQueue::AddCommand(std::unique_ptr<CNetCommand>& command)
{
    const int net = command->m_frameAddress >> NodeAddress::kNetworkShift;
    CNetQueueNode* entry = GetNode(net, command->m_frameAddress & NodeAddress::kLowNibble);
    if (!entry || command->m_strSending.isEmpty())
        return false;
    entry->AddPending(std::move(command));
    m_state = kStageIdle;
    return true;
}

// An inactive row gives false without queuing anything. The data carries the time mode and the low
// byte of the hours offset, and the other four bytes stay zero. The command is filed under the
// master node of the row's network.
bool CNetCommandQueue::QueueSetTimeOfRow(QObject* notify, bool waitsForVisit)
{
    if (!g_setVLNetworks.m_Active)
        return false;
    const NetCommandData data = {g_setVLNetworks.m_DaylightSavings ? TimeSettingMode::DaylightSavingTime
                                                                   : TimeSettingMode::StandardTime,
                                 static_cast<std::uint8_t>(g_setVLNetworks.m_HoursOffset & 0xFF)};
    auto command = std::make_unique<CNetCommand>(NetKind::TimeSetting, g_setVLNetworks.m_Net, kMasterNode, data);
    command->m_notifyWindow = notify;
    command->m_waitsForVisit = waitsForVisit;
    return AddCommand(command);
}

void CNetCommandQueue::QueueSetTimeForAllNetworks()
{
    try {
        // An empty recordset runs no iteration. A false result for one row does not stop the walk.
        // A DatabaseException stops it at that row, and the rows before it stay queued.
        for (bool row = MoveToFirstRow(g_setVLNetworks); row && !g_setVLNetworks.IsEOF(); g_setVLNetworks.MoveNext())
            QueueSetTimeOfRow(nullptr, false);
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
    }
}

bool CNetCommandQueue::QueueSetTime(int net, QObject* notify)
{
    // One time setting reaches the network, however often it is promised.
    if (const CNetQueueNode* entry = GetNode(net, kMasterNode); entry && entry->HasVisitPending())
        return true;
    // FindFirst moves the recordset to the network's row, which QueueSetTimeOfRow then reads, so
    // the order of these calls matters.
    try {
        return g_setVLNetworks.IsOpen() && g_setVLNetworks.FindFirst(QStringLiteral("Net = %1").arg(net))
            && QueueSetTimeOfRow(notify, true);
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
    }
    return false;
}

// A database error shows its own message and gives 0 without the missing-network box. A closed
// recordset or a missing row gives the box.
int CNetCommandQueue::IsNetworkActive(int net) const
{
    try {
        if (g_setVLNetworks.IsOpen() && g_setVLNetworks.FindFirst(QStringLiteral("Net = %1").arg(net)))
            return g_setVLNetworks.m_Active ? 1 : 0;
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return 0;
    }
    ShowMessageBox(QString::fromLatin1(kNetworkMissingText));
    return 0;
}

// After a database error both the error and the missing-network box are shown before the default
// password is returned.
QString CNetCommandQueue::GetNetworkPassword(int net) const
{
    try {
        if (g_setVLNetworks.IsOpen() && g_setVLNetworks.FindFirst(QStringLiteral("Net = %1").arg(net)))
            return g_setVLNetworks.m_Password;
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
    }
    ShowMessageBox(QString::fromLatin1(kNetworkMissingText));
    return QString::fromLatin1(kDefaultPassword);
}

// The lookup folds the all-nodes address to the master node, so the check, the start flag and
// NodeLinkState all use node 1 for such a command.
bool CNetCommandQueue::StoreCommand(const CNetCommand& command)
{
    const int net = command.m_frameAddress >> NodeAddress::kNetworkShift;
    const int node = EntryNode(command.m_frameAddress & NodeAddress::kLowNibble);
    if (!GetNode(net, node))
        return false;
    // A suspended node is started afresh, but once per run: raising the flag
    // on every store would put a start command before each of its writes.
    if (NodeLinkState[net - 1][node - 1] == kNodeStateFailed && !m_suspendedStartRaised[net - 1][node - 1]) {
        m_suspendedStartRaised[net - 1][node - 1] = true;
        SetStartFlag(net, node);
    }
    // Having no owner is reported the same way as a store that failed.
    if (!m_owner || !m_owner->StoreNetCommand(command)) {
        ShowMessageBox(QString::fromLatin1(kStoreFailedText));
        return false;
    }
    return true;
}

void CNetCommandQueue::SetStartFlag(int net, int node)
{
    if (InGrid(net, node))
        m_startFlags[net - 1][node - 1] = true;
}

// Reads and clears in one step, so each raised flag is taken by only one caller.
bool CNetCommandQueue::TakeStartFlag(int net, int node)
{
    if (!InGrid(net, node) || !m_startFlags[net - 1][node - 1])
        return false;
    m_startFlags[net - 1][node - 1] = false;
    return true;
}

void CNetCommandQueue::BeginProgrammingRun()
{
    m_suspendedStartRaised = {};
}

// Reasons other than the four named ones are ignored. firstSuspended is read before any change and
// looks at the current network, not net. The status panes are therefore shown only when the
// current network had no suspended or silent node before this call.
void CNetCommandQueue::SetNodeState(int net, int node, int reason)
{
    node = EntryNode(node);
    if (!InGrid(net, node))
        return;
    if (reason == kReasonNoReply || reason == kReasonNoReplyEventLog) {
        const bool firstSuspended = !NetworkHasSuspendedNode(m_currentNetwork);
        // An empty address keeps no entry to say so: the rest of the pass
        // must not switch the panes again for the next one.
        if (m_pollCursor != 0)
            m_silentInPass[net - 1][node - 1] = true;
        // SetState gives 0 only when an unconfigured entry is asked to suspend. Such an entry is
        // removed instead, and its link state is still marked failed below.
        if (CNetQueueNode* entry = GetNode(net, node); entry && !entry->SetState(CNetQueueNode::Suspended))
            RemoveNode(net, node);
        NodeLinkState[net - 1][node - 1] = kNodeStateFailed;
        if (firstSuspended && m_showStatusPanes)
            m_showStatusPanes();
        return;
    }
    if (reason != kReasonStatusReply && reason != kReasonAck)
        return;
    CNetQueueNode* entry = GetNode(net, node);
    // A node that answers without an entry gets an unconfigured Std entry that polls its status.
    // It is in service by default, and its link state is left as it was on this first answer.
    if (!entry) {
        auto found = std::make_unique<CNetQueueNodeStd>();
        found->m_workCommand = CNetCommand(NetKind::StatusPoll, static_cast<std::uint8_t>(net),
                                           static_cast<std::uint8_t>(node));
        Slot(net, node) = std::move(found);
        return;
    }
    // A known entry goes back to service only when its firmware version is known and supported.
    // Otherwise its state and link state stay unchanged.
    if (entry->IsFirmwareSupported()) {
        entry->SetState(CNetQueueNode::InService);
        NodeLinkState[net - 1][node - 1] = kNodeStateAnswers;
    }
}

bool CNetCommandQueue::NetworkHasSuspendedNode(int net) const
{
    if (HasSuspendedEntry(net))
        return true;
    for (int node = 1; node <= kNodes; ++node) {
        if (InGrid(net, node) && m_silentInPass[net - 1][node - 1])
            return true;
    }
    return false;
}

// An entry counts as suspended when its link state is failed; the entry's own state is not read.
bool CNetCommandQueue::IsSuspendedEntry(int net, int node) const
{
    return InGrid(net, node) && GetNode(net, node) && NodeLinkState[net - 1][node - 1] == kNodeStateFailed;
}

bool CNetCommandQueue::HasSuspendedEntry(int net) const
{
    for (int node = 1; node <= kNodes; ++node) {
        if (IsSuspendedEntry(net, node))
            return true;
    }
    return false;
}

int CNetCommandQueue::CountSuspendedEntries() const
{
    int count = 0;
    for (int net = 1; net <= kNetworks; ++net) {
        for (int node = 1; node <= kNodes; ++node)
            count += IsSuspendedEntry(net, node) ? 1 : 0;
    }
    return count;
}

// The comparison is by value, so any state below Suspended counts as available.
bool CNetCommandQueue::IsNodeAvailable(int net, int node) const
{
    const CNetQueueNode* entry = GetNode(net, node);
    return entry && entry->GetState() < CNetQueueNode::Suspended;
}

int CNetCommandQueue::GetNodeIcon(int net, int node, int view) const
{
    const CNetQueueNode* entry = GetNode(net, node);
    return entry ? entry->GetIcon(view) : CNetQueueNode::kNoIcon;
}

int CNetCommandQueue::CountNodes(int net) const
{
    int count = 0;
    for (int node = 1; node <= kNodes; ++node)
        count += GetNode(net, node) ? 1 : 0;
    return count;
}

// Each entry drops only the single-node commands at its head. Commands from its first all-nodes
// command onward stay.
void CNetCommandQueue::DropSingleNodeCommands()
{
    for (auto& network : m_grid) {
        for (auto& entry : network) {
            if (entry)
                entry->DropSingleNodeCommands();
        }
    }
}
