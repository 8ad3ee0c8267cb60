/*
 * Finds which fixed-size record slots of a tree file changed since the copy last programmed, and
 * queues memory writes for just those slots. SlotData keeps the first recordSize bytes of each
 * record. DifferingRuns groups the changed slots into runs that fit one write of
 * CBindManager::kMaxWriteLength. GenerateTreeCommands ties these together with the manager's file
 * reads and its cache of runs, keyed by name, record size and force.
 */
#include "image/TreeSlotRuns.h"

#include "image/CBindManager.h"
#include "image/CBindTreeEntry.h"
#include "image/CBindTreeRecord.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"

#include <QFile>

#include <cstring>

namespace TreeSlotRuns {

std::optional<QByteArray> SlotData(const QByteArray& treeFile, int recordSize)
{
    const auto records = CBindTreeRecord::ReadArray(treeFile);
    // Returns nullopt when the file does not parse or recordSize lies outside 1 to
    // CBindTreeEntry::kDataSize. Three records with recordSize 4 give 12 bytes.
    if (!records || recordSize <= 0 || recordSize > CBindTreeEntry::kDataSize)
        return std::nullopt;
    QByteArray data(static_cast<qsizetype>(records->size()) * recordSize, Qt::Uninitialized);
    char* out = data.data();
    for (const CBindTreeRecord& record : *records) {
        std::memcpy(out, record.data.data(), static_cast<size_t>(recordSize));
        out += recordSize;
    }
    return data;
}

namespace {
// Slot s of bytes; where bytes end inside or before it, a copy in scratch
// with zeros for what is missing.
QByteArrayView SlotAt(const QByteArray& bytes, qsizetype s, int size, QByteArray& scratch)
{
    const qsizetype start = s * size;
    if (start + size <= bytes.size())
        return QByteArrayView(bytes.constData() + start, size);
    // mid gives whatever is left, possibly nothing, and the zero tail brings it to size, so a
    // shorter file reads as zeros.
    scratch = bytes.mid(start, size);
    scratch.append(QByteArray(size - scratch.size(), '\0'));
    return scratch;
}
} // namespace

// A run starts at the first differing slot and takes every following slot, changed or not, until
// one more slot would pass kMaxWriteLength. It is then cut back to its last differing slot. With
// recordSize 4, slots 2 and 4 differing and slot 3 the same, one run starts at slot 2 and holds 12
// bytes.
std::vector<SlotRun> DifferingRuns(const QByteArray& current, const QByteArray& reference, int recordSize,
                                   qsizetype slotCount)
{
    std::vector<SlotRun> runs;
    if (recordSize <= 0)
        return runs;
    QByteArray mineScratch;
    QByteArray beforeScratch;
    SlotRun run{0, {}};
    qsizetype lastDifferingEnd = 0;
    bool inRun = false;
    for (qsizetype s = 0; s < slotCount; ++s) {
        const QByteArrayView mine = SlotAt(current, s, recordSize, mineScratch);
        const bool differs = mine != SlotAt(reference, s, recordSize, beforeScratch);
        if (!inRun) {
            if (!differs)
                continue;
            inRun = true;
            run = {static_cast<int>(s), {}};
            lastDifferingEnd = 0;
        }
        run.data.append(mine);
        if (differs)
            lastDifferingEnd = run.data.size();
        // Closes the run before the next slot could overflow a single write; the next differing
        // slot opens a new run.
        if (run.data.size() + recordSize > CBindManager::kMaxWriteLength) {
            run.data.truncate(lastDifferingEnd);
            runs.push_back(run);
            inRun = false;
        }
    }
    if (inRun) {
        run.data.truncate(lastDifferingEnd);
        runs.push_back(run);
    }
    return runs;
}

std::vector<SlotRun> DifferingRuns(const QByteArray& current, const QByteArray& reference, int recordSize)
{
    if (recordSize <= 0)
        return {};
    // The slot count comes from the length of current, so a trailing partial record is not
    // compared.
    return DifferingRuns(current, reference, recordSize, current.size() / recordSize);
}

// Returns 1 when every run was queued, and 0 when a file could not be read or a write was refused.
int GenerateTreeCommands(CBindManager& manager, const QString& name, int recordSize, std::uint8_t bank,
                         std::uint8_t nodeCode, int force)
{
    const QString currentPath = manager.ControllerFolder() + QLatin1Char('/') + name;
    const std::optional<QByteArray> read = manager.ReadForNodes(name);
    if (!read) {
        ShowMessageBox(QStringLiteral("Error opening file ") + currentPath);
        return 0;
    }
    const QByteArray& bytes = *read;
    // The runs are cached under this key together with the file bytes, so an unchanged file reuses
    // its earlier runs.
    const QString key = QStringLiteral("%1/%2/%3").arg(name).arg(recordSize).arg(force);
    const RunsCache::Runs* runs = manager.Runs().Find(key, bytes);
    if (!runs) {
        const auto mine = SlotData(bytes, recordSize);
        if (!mine) {
            ShowMessageBox(QStringLiteral("Error opening file ") + currentPath);
            return 0;
        }
        // Stays empty when force is set or there is no last-programmed copy; slots are then
        // compared with zeros, and only the non-zero ones are sent.
        QByteArray reference;
        const QString copyPath = manager.LastProgrammedFolder() + QLatin1Char('/') + name;
        if (!force && QFile::exists(copyPath)) {
            // Against zeros, a slot freed since would never be cleared on
            // the panels.
            const std::optional<QByteArray> copy = ReadWholeFile(copyPath);
            // An unreadable copy returns 0 before anything is queued.
            if (!copy)
                return 0;
            // A copy of another size is no copy: everything is sent again.
            const auto before = SlotData(*copy, recordSize);
            if (before && before->size() == mine->size())
                reference = *before;
        }
        runs = &manager.Runs().Keep(key, bytes, DifferingRuns(*mine, reference, recordSize));
    }
    const std::uint8_t nodeByte = NodeByteOf(nodeCode);
    for (const SlotRun& run : *runs) {
        // Queuing stops at the first refused write.
        if (!manager.QueueMemoryWrite(bank, run.firstSlot, run.data, nodeByte))
            return 0;
    }
    return 1;
}

} // namespace TreeSlotRuns
