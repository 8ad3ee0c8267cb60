/*
 * Keeps stored commands as a vector of rows, each with its own file in a temporary folder, and
 * serves them to the queue through the store interface. FilterNetCommands sets a net and a node
 * list that Selected applies. GetNextStoredCommand, HasQueuedCommand, CountQueuedCommands and
 * RemoveAllNetCommands see only the selected rows. CountNetCommands, HasStoredWholeMemory and
 * RemoveNodeCommands ignore the filter. Rows keep the order they were stored in and leave only
 * through removal or being set aside.
 */
#include "tests/link/FakeCommandStore.h"

#include "link/CNetCommand.h"
#include "link/LinkState.h"
#include "link/NodeAddress.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

bool FakeCommandStore::StoreNetCommand(const CNetCommand& command)
{
    // The id is taken before the save, so a failed save still uses up its id. Net and node are the
    // high and low parts of the frame address.
    const Row row{m_nextId++, command.m_frameAddress >> NodeAddress::kNetworkShift,
                  command.m_frameAddress & NodeAddress::kLowNibble, command.m_startsWholeMemory};
    // A row is added only after its file has been written.
    if (!command.SaveToFile(PathOf(row.id)))
        return false;
    m_rows.push_back(row);
    return true;
}

void FakeCommandStore::FilterNetCommands(const QString& filter)
{
    filters.push_back(filter);
    // Each call replaces the previous filter. The first number is the net and every later one a
    // node, so "Net = 1 AND (Node = 1 OR Node = 15)" gives net 1 and nodes {1, 15}. A filter with
    // no number leaves net 0.
    m_net = 0;
    m_nodes.clear();
    static const QRegularExpression number(QStringLiteral("\\d+"));
    auto it = number.globalMatch(filter);
    if (it.hasNext())
        m_net = it.next().captured().toInt();
    while (it.hasNext())
        m_nodes.push_back(it.next().captured().toInt());
}

bool FakeCommandStore::Selected(const Row& row) const
{
    // Net 0 means any net, and an empty node list means any node.
    return (m_net == 0 || row.net == m_net)
        && (m_nodes.empty() || std::find(m_nodes.begin(), m_nodes.end(), row.node) != m_nodes.end());
}

bool FakeCommandStore::GetNextStoredCommand(QString& path, std::int32_t& commandId)
{
    for (const Row& row : m_rows) {
        // A row for all nodes checks node 1's status flag. A row is skipped if its node is in
        // range and flagged, and the first remaining row is returned without being removed.
        const int node = row.node == NodeAddress::kAllNodes ? 1 : row.node;
        if (!Selected(row) || (IsNodeInRange(row.net, node) && NodeStatusFlag[row.net - 1][node - 1]))
            continue;
        path = PathOf(row.id);
        commandId = row.id;
        return true;
    }
    return false;
}

std::optional<SetAsideCommand> FakeCommandStore::SetAsideNetCommand(std::int32_t commandId)
{
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.id == commandId; });
    if (row == m_rows.end())
        return std::nullopt;
    SetAsideCommand setAside{row->net, row->node, CNetCommand::FileName(commandId), QString()};
    // The row is erased even when the rename fails; in that case keptAs stays empty.
    const QString keptAs = CNetCommand::UnreadableFileName(setAside.fileName);
    if (QFile::rename(PathOf(commandId), m_dir.filePath(keptAs)))
        setAside.keptAs = keptAs;
    m_rows.erase(row);
    return setAside;
}

bool FakeCommandStore::HasQueuedCommand(int net, int node)
{
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [&](const Row& row) { return Selected(row) && row.net == net && row.node == node; });
}

int FakeCommandStore::CountQueuedCommands()
{
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [&](const Row& row) { return Selected(row); }));
}

int FakeCommandStore::CountNetCommands(int net, int node)
{
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [&](const Row& row) {
        return row.net == net && (node == kAnyNode || row.node == node);
    }));
}

bool FakeCommandStore::HasStoredWholeMemory(int net, int node)
{
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [&](const Row& row) { return row.startsWholeMemory && row.net == net && row.node == node; });
}

bool FakeCommandStore::RemoveNetCommand(std::int32_t commandId)
{
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.id == commandId; });
    if (row == m_rows.end())
        return false;
    // The file removal is not checked, so false means only that no row has this id.
    QFile::remove(PathOf(commandId));
    m_rows.erase(row);
    return true;
}

void FakeCommandStore::RemoveNodeCommands(int net, int node)
{
    std::erase_if(m_rows, [&](const Row& row) {
        if (row.net != net || row.node != node)
            return false;
        QFile::remove(PathOf(row.id));
        return true;
    });
}

void FakeCommandStore::RemoveAllNetCommands()
{
    // Only rows selected by the current filter are removed, not every row.
    std::erase_if(m_rows, [&](const Row& row) {
        if (!Selected(row))
            return false;
        QFile::remove(PathOf(row.id));
        return true;
    });
}

QString FakeCommandStore::PathOf(std::int32_t id) const
{
    return m_dir.filePath(CNetCommand::FileName(id));
}
