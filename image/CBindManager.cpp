#include "image/CBindManager.h"

#include "common/InstallationPaths.h"
#include "common/RecordsetWalk.h"
#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "image/BinderList.h"
#include "image/BindingLog.h"
#include "image/BindProgress.h"
#include "image/CPagedBinder.h"
#include "image/CVLGlobalMemory.h"
#include "image/DisplayMessageFile.h"
#include "image/IBindDocument.h"
#include "link/CNetCommand.h"
#include "link/CNetCommandQueue.h"
#include "link/NetCommandKinds.h"
#include "link/NodeAddress.h"
#include "platform/Archive.h"
#include "platform/DatabaseException.h"
#include "platform/DurableFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr int kNodesPerNetworkCode = 10;
constexpr int kGenerateSteps = 9;
constexpr int kStoreSteps = 8;

std::uint8_t NetOf(std::uint8_t nodeCode)
{
    return static_cast<std::uint8_t>(nodeCode / kNodesPerNetworkCode);
}

std::uint8_t NodeOf(std::uint8_t nodeCode)
{
    return static_cast<std::uint8_t>(nodeCode % kNodesPerNetworkCode);
}

// "A1" for network 1, node 1.
QString NodeName(std::uint8_t nodeCode)
{
    return QChar(u'@' + NetOf(nodeCode)) + QString::number(NodeOf(nodeCode));
}

// The runs of units that differ from the reference. Only whole units are
// walked, to the end of the longer file, a missing unit reading as zero: a
// file its bind shrank or emptied must still clear what the panel holds
// beyond its new end.
std::vector<TreeSlotRuns::SlotRun> UnitRuns(const QByteArray& current, const QByteArray& reference, int unit)
{
    return TreeSlotRuns::DifferingRuns(current, reference, unit, std::max(current.size(), reference.size()) / unit);
}
} // namespace

std::uint8_t NodeByteOf(std::uint8_t nodeCode)
{
    return MakeNodeAddress(NetOf(nodeCode), NodeOf(nodeCode));
}

CBindManager::CBindManager(IBindDocument& doc)
    : CBindManager(doc, doc.NetQueue())
{
}

CBindManager::CBindManager(IBindDocument& doc, INetCommandSink& sink)
    : m_doc(doc)
    , m_sink(sink)
{
}

QString CBindManager::ControllerFolder() const
{
    return InstallationPaths::BuildPath(InstallationPaths::kVestrels, QString(), m_doc.InstallationFolder());
}

QString CBindManager::LastProgrammedFolder() const
{
    return InstallationPaths::BuildPath(InstallationPaths::kLastProgrammed, QString(), m_doc.InstallationFolder());
}

std::vector<Recordset*> CBindManager::BoundTables(int partial)
{
    std::vector<Recordset*> tables;
    if (!partial)
        tables.push_back(&g_setDisplayMessages);
    for (const BinderEntry& entry : PagedBinders()) {
        if (!(partial && entry.fullRunOnly)) {
            const std::vector<Recordset*> read = entry.make(*this)->Tables();
            tables.insert(tables.end(), read.begin(), read.end());
        }
    }
    return tables;
}

bool CBindManager::CheckBoundTables(int partial)
{
    try {
        CheckOpenTables(BoundTables(partial));
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return false;
    }
    return true;
}

int CBindManager::BindAll(DirectoryWorkArea& workArea, int partial)
{
    // A page read cut short reads as rows of zeros, which would be bound as
    // blank cardholders and unblocked cards: no file is bound until every
    // table the binders read is sound.
    if (!CheckBoundTables(partial))
        return 0;
    if (!partial && !BindDisplayMessages())
        return 0;
    m_workArea = &workArea;
    int result = 1;
    for (const BinderEntry& entry : PagedBinders()) {
        if (partial && entry.fullRunOnly)
            continue;
        if (!entry.make(*this)->Bind()) {
            result = 0;
            break;
        }
    }
    m_workArea = nullptr;
    return result;
}

int CBindManager::GenerateNetworkCommands(std::uint8_t nodeCode, int force, int partial, int forceMessages)
{
    BindProgress progress(BindProgress::Plain, QStringLiteral("Generating Net Commands"),
                          QStringLiteral("Generating network commands for %1...").arg(NodeName(nodeCode)),
                          kGenerateSteps);
    int step = 0;
    m_storedForNode = 0;
    m_wholeMemory = force != 0;
    m_nodeLostAFile = false;
    m_nodeCopies.clear();
    m_nodeFailures.clear();
    m_doc.SetBindFlag(0);
    if (!partial) {
        progress.SetPos(++step);
        if (!DisplayMessageCommands(nodeCode, force || forceMessages))
            return 0;
    }
    progress.SetPos(++step);
    if (!ControllerImageCommands(nodeCode, force))
        return 0;
    for (const BinderEntry& entry : PagedBinders()) {
        if (partial && entry.fullRunOnly)
            continue;
        progress.SetPos(++step);
        if (!entry.make(*this)->GenerateCommands(nodeCode, force))
            return 0;
    }
    if (m_storedForNode > 0 && !QueueEndOfUpdate(NetOf(nodeCode), NodeOf(nodeCode)))
        return 0;
    return 1;
}

int CBindManager::StoreInstallationState(int full)
{
    BindProgress progress(BindProgress::Plain, QStringLiteral("Storing Net State"),
                          QStringLiteral("Storing installation state..."), kStoreSteps);
    int step = 0;
    for (const BinderEntry& entry : PagedBinders()) {
        if (!full && entry.fullRunOnly)
            continue;
        progress.SetPos(++step);
        if (!entry.make(*this)->Store())
            return 0;
    }
    if (full && !StoreDisplayMessages())
        return 0;
    return 1;
}

CBindManager::Rebuild CBindManager::RebuildTimeZoneOrder()
{
    CVLGlobalMemory settings;
    if (!settings.LoadGlobalSettings(ControllerFolder())) {
        const bool exists = QFileInfo::exists(ControllerFolder() + QLatin1Char('/') + QLatin1String(kGlobalSettingsFile));
        return exists ? Rebuild::NotRead : Rebuild::Done;
    }
    settings.BuildTransitionOrder();
    return settings.SaveFile() ? Rebuild::Done : Rebuild::NotWritten;
}

std::optional<QByteArray> CBindManager::ReadSendableFile(const QString& name, QString& why) const
{
    // A controller's name comes from its row: nothing outside the two
    // folders is read, nor written as its copy.
    if (!InstallationPaths::IsPlainFileName(name)) {
        why = QStringLiteral("is not a plain file name");
        return std::nullopt;
    }
    std::optional<QByteArray> current = ReadWholeFile(ControllerFolder() + QLatin1Char('/') + name);
    if (!current) {
        why = QStringLiteral("cannot be read");
        return std::nullopt;
    }
    // Compared to the end of its copy, a file cut short by anything but its
    // own bind would send zeros over what the panels hold.
    const QFileInfo copy(LastProgrammedFolder() + QLatin1Char('/') + name);
    if (!m_boundFiles.contains(name) && copy.exists() && current->size() < copy.size()) {
        why = QStringLiteral("is shorter than the copy last sent");
        return std::nullopt;
    }
    return current;
}

QString CBindManager::ImageNotSentText(const QString& name, std::uint8_t nodeCode, const QString& why)
{
    return QStringLiteral("The image file \"%1\" of controller %2 %3. Its settings were not sent.")
        .arg(name, NodeName(nodeCode), why);
}

void CBindManager::HoldBack(const QString& name)
{
    m_told.insert(name);
}

std::optional<QByteArray> CBindManager::SendableFor(std::uint8_t nodeCode, const QString& name, bool image)
{
    QString why;
    std::optional<QByteArray> current = ReadSendableFile(name, why);
    const bool told = m_told.contains(name);
    if (current && !told) {
        m_readForNodes.insert_or_assign(name, *current);
        return current;
    }
    if (!current)
        LogBinding(QStringLiteral("%1 %2: nothing of it was sent to node %3, and its last-programmed copy was kept.")
                       .arg(name, why, NodeName(nodeCode)));
    // The nodes that were sent it this run are sent it again by the next:
    // its copy stays what the others last had.
    m_heldBack.insert(name);
    m_nodeLostAFile = true;
    if (!told)
        m_nodeFailures.append(image ? ImageNotSentText(name, nodeCode, why)
                                    : QStringLiteral("The panel file \"%1\" %2: nothing of it was sent to "
                                                     "controller %3.")
                                          .arg(name, why, NodeName(nodeCode)));
    return std::nullopt;
}

int CBindManager::GenerateFileCommands(std::uint8_t nodeCode, int unit, std::uint8_t bank, const QString& name,
                                       int force)
{
    const std::optional<QByteArray> current = SendableFor(nodeCode, name, false);
    if (!current)
        return 1;
    return GenerateUnitCommands(*current, nodeCode, unit, bank, name, force);
}

std::optional<QByteArray> CBindManager::ReadForNodes(const QString& name)
{
    std::optional<QByteArray> current = ReadWholeFile(ControllerFolder() + QLatin1Char('/') + name);
    if (current)
        m_readForNodes.insert_or_assign(name, *current);
    return current;
}

void CBindManager::StoreFile(const QString& name)
{
    if (m_heldBack.contains(name))
        return;
    // The copy is what the nodes' commands were made from: read again, the
    // file could fail to read, and the run would pass with no copy kept.
    const QString copy = LastProgrammedFolder() + QLatin1Char('/') + name;
    if (const auto read = m_readForNodes.find(name); read != m_readForNodes.end()) {
        m_sentCopies.emplace_back(copy, read->second);
        return;
    }
    QString why;
    if (const std::optional<QByteArray> current = ReadSendableFile(name, why))
        m_sentCopies.emplace_back(copy, *current);
}

int CBindManager::GenerateUnitCommands(const QByteArray& current, std::uint8_t nodeCode, int unit,
                                       std::uint8_t bank, const QString& name, int force)
{
    if (unit <= 0 || unit > kMaxWriteLength)
        return 0;
    const QString key = QStringLiteral("%1/%2/%3").arg(name).arg(unit).arg(force);
    const RunsCache::Runs* runs = m_runs.Find(key, current);
    if (!runs) {
        QByteArray reference;
        const QString copyPath = LastProgrammedFolder() + QLatin1Char('/') + name;
        if (!force && QFile::exists(copyPath)) {
            const auto copy = ReadWholeFile(copyPath);
            if (!copy)
                return 0;
            reference = *copy;
        }
        runs = &m_runs.Keep(key, current, UnitRuns(current, reference, unit));
    }
    const std::uint8_t nodeByte = NodeByteOf(nodeCode);
    for (const TreeSlotRuns::SlotRun& run : *runs) {
        if (!QueueMemoryWrite(bank, run.firstSlot, run.data, nodeByte))
            return 0;
    }
    return 1;
}

bool CBindManager::QueueMemoryWrite(std::uint8_t bank, int unitNumber, const QByteArray& data, std::uint8_t nodeByte)
{
    if (data.isEmpty() || data.size() > kMaxWriteLength)
        return false;
    const NetNode place = SplitNodeAddress(nodeByte);
    // A whole memory sends only the units that are not zero, and a panel
    // that asked for it asks until a start reaches it: whatever made the
    // whole memory, a missing last-programmed copy too, it begins with its
    // start, marked so that a request heard while it waits is met by it.
    if (m_sink.TakeStartFlag(place.network, place.node) || (m_wholeMemory && m_storedForNode == 0)) {
        CNetCommand start(NetKind::NodeCommand, place.network, place.node,
                          NetCommandData{NodeCommandOp::NodeControl, NodeControlArg::StartWholeMemory, 0, 0, 0, 0});
        start.m_timeout = kStartTimeout;
        start.m_startsWholeMemory = m_wholeMemory;
        if (!Store(start))
            return false;
        // Storing it may raise the flag of a suspended node: one start is enough.
        m_sink.TakeStartFlag(place.network, place.node);
    }
    QByteArray payload;
    payload.reserve(kWriteHeaderLength + data.size());
    payload.append(static_cast<char>(bank));
    payload.append(static_cast<char>(unitNumber >> 8));
    payload.append(static_cast<char>(unitNumber & 0xFF));
    payload.append(static_cast<char>(data.size() >> 8));
    payload.append(static_cast<char>(data.size() & 0xFF));
    payload.append(data);
    return Store(CNetCommand::CNetCommandMemoryUpdate(nodeByte, payload));
}

bool CBindManager::QueueEndOfUpdate(int net, int node)
{
    CNetCommand end(NetKind::NodeCommand, static_cast<std::uint8_t>(net), static_cast<std::uint8_t>(node),
                    NetCommandData{NodeCommandOp::NodeControl, NodeControlArg::EndOfUpdate, 0, 0, 0, 0});
    end.m_timeout = kEndTimeout;
    return Store(end);
}

bool CBindManager::Store(const CNetCommand& command)
{
    if (!m_sink.StoreCommand(command))
        return false;
    ++m_storedForNode;
    return true;
}

int CBindManager::DisplayMessageCommands(std::uint8_t nodeCode, int force)
{
    std::uint8_t set = 0;
    if (!m_doc.ControllerDisplayMessageSet(set, 1, nodeCode))
        return 0;
    return GenerateFileCommands(nodeCode, kImageUnit, kDisplayMessageBank, DisplayMessageFile::FileName(set), force);
}

int CBindManager::ControllerImageCommands(std::uint8_t nodeCode, int force)
{
    QString name;
    try {
        if (!g_setVestrels.IsOpen() || !g_setVestrels.FindByAddress(NetOf(nodeCode), NodeOf(nodeCode)))
            return 0;
        name = g_setVestrels.m_FileName;
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return 0;
    }
    const std::optional<QByteArray> image = SendableFor(nodeCode, name, true);
    if (!image)
        return 1;
    if (!GenerateUnitCommands(*image, nodeCode, kImageUnit, kImageBank, name, force))
        return 0;
    // The copy is what was compared, whatever the file holds by now; it is
    // recorded as sent only once the node's commands are kept.
    m_nodeCopies.emplace_back(name, *image);
    return 1;
}

void CBindManager::KeepNodeSent()
{
    for (auto& [name, bytes] : m_nodeCopies)
        m_sentCopies.emplace_back(LastProgrammedFolder() + QLatin1Char('/') + name, std::move(bytes));
    m_nodeCopies.clear();
}

int CBindManager::RecordNodesSent()
{
    // The copies as they were, put back when not all could be replaced: a
    // run whose recording failed is taken back whole.
    struct Copy
    {
        QString path;
        std::optional<QByteArray> bytes;
    };
    std::vector<Copy> before;
    for (const auto& [path, bytes] : m_sentCopies)
        before.push_back({path, QFileInfo::exists(path) ? ReadWholeFile(path) : std::nullopt});
    const bool written = DurableFiles::ReplaceAll(m_sentCopies);
    m_sentCopies.clear();
    if (written)
        return 1;
    // A copy that could not be read beforehand goes: left as replaced, it
    // would record as sent what the run took back.
    for (const Copy& copy : before) {
        if (copy.bytes)
            WriteWholeFile(copy.path, *copy.bytes);
        else
            QFile::remove(copy.path);
    }
    return 0;
}

int CBindManager::BindDisplayMessages()
{
    BindProgress progress(BindProgress::Plain, QString::fromLatin1(kBindingDataCaption),
                          QStringLiteral("Binding Display Messages..."), kDisplayMessageFiles);
    for (int n = 0; n < kDisplayMessageFiles; ++n) {
        std::vector<QString> texts;
        for (int j = 1; j <= DisplayMessageFile::kMessages; ++j) {
            QString text;
            int justification = 0;
            // The lookup has shown its error; a blank message set must not take its place.
            if (!g_setDisplayMessages.GetMessage(text, justification, j, n + 1))
                return 0;
            texts.push_back(text);
        }
        int kept = 0;
        const QByteArray bytes = DisplayMessageFile::Build(texts, kept);
        if (kept < DisplayMessageFile::kMessages)
            LogBinding(QStringLiteral("Display message set %1 is longer than the panel's %2 bytes: "
                                             "messages %3 to %4 were left out.")
                                  .arg(n + 1)
                                  .arg(DisplayMessageFile::kFileSize)
                                  .arg(kept + 1)
                                  .arg(DisplayMessageFile::kMessages));
        const QString name = DisplayMessageFile::FileName(n);
        if (!WriteWholeFile(ControllerFolder() + QLatin1Char('/') + name, bytes))
            return 0;
        NoteBoundFile(name);
        progress.SetPos(n + 1);
    }
    return 1;
}

int CBindManager::StoreDisplayMessages()
{
    // Only the eight sets that are ever bound exist.
    for (int n = 0; n < kDisplayMessageFiles; ++n)
        StoreFile(DisplayMessageFile::FileName(n));
    return 1;
}
