/*
 * Stores the event-log blocks read from panels as rows of the program-wide event-log recordset.
 * Write turns each stored event of a block into one row inside a database transaction and records
 * the block as kept in the pending-block store before committing. A block already kept for its
 * address comes back as Repeated and adds no rows. Confirm drops the kept block of a node once the
 * panel has let it go. The time of the last stored event carries from block to block.
 */
#include "link/EventLogBlockWriter.h"

#include "database/GlobalRecordsets.h"
#include "database/PendingEventBlocks.h"
#include "link/StoredEventRules.h"
#include "platform/DatabaseException.h"
#include "platform/DatabaseTransaction.h"
#include "platform/MessageBox.h"
#include "platform/OleDate.h"

namespace {
// Where a stored event with no valid time of its own starts counting from.
const QDateTime kFirstPreviousTime = WallClock(QDate(2000, 1, 1), QTime(12, 0, 0));

// After a failed write: the block's rows are taken back and the recordset
// forgets them. The first error is the one reported, so later ones are not.
void TakeBack(DatabaseTransaction& transaction)
{
    // Each step runs even when an earlier one threw, so the rollback is tried even if CancelUpdate
    // fails.
    const auto quietly = [](auto step) {
        try {
            step();
        } catch (const DatabaseException&) {
        }
    };
    quietly([] { g_setEventLog.CancelUpdate(); });
    quietly([&] { transaction.Rollback(); });
    quietly([] { g_setEventLog.Requery(); });
}
} // namespace

EventLogBlockWriter::EventLogBlockWriter(std::uint8_t directoryCodeLength)
    : m_directoryCodeLength(directoryCodeLength), m_lastTime(kFirstPreviousTime)
{
}

EventLogBlockWriter::~EventLogBlockWriter() = default;

QByteArray EventLogBlockWriter::BlockOf(const QByteArray& record)
{
    // The record must reach past its count byte before the count can be read.
    if (record.size() <= kCount)
        return {};
    // The length is kFirstEvent plus count times StoredEvent::kSize. A shorter record gives an
    // empty block, and bytes past that length are cut off.
    const int size = kFirstEvent + static_cast<std::uint8_t>(record[kCount]) * StoredEvent::kSize;
    return record.size() < size ? QByteArray() : record.left(size);
}

PendingEventBlocks& EventLogBlockWriter::Pending()
{
    // Made on first use, on the event log's database, and kept for the writer's lifetime.
    if (!m_pending)
        m_pending = std::make_unique<PendingEventBlocks>(g_setEventLog.GetDefaultDBName());
    return *m_pending;
}

EventLogBlockWriter::Outcome EventLogBlockWriter::Write(const QByteArray& block)
{
    const std::uint8_t address = static_cast<std::uint8_t>(block[kAddress]);
    const int count = static_cast<std::uint8_t>(block[kCount]);
    PendingEventBlocks& pending = Pending();
    if (pending.IsKept(address, block))
        return Outcome::Repeated;

    // Works on copies, so a block that fails leaves m_lastTime and the stored count as they were.
    QDateTime lastTime = m_lastTime;
    QStringList notices;
    DatabaseTransaction transaction(pending.Path());
    try {
        for (int i = 0; i < count; ++i) {
            g_setEventLog.AddNew();
            StoredEvent::FillRow(g_setEventLog, address, block.mid(kFirstEvent + i * StoredEvent::kSize, StoredEvent::kSize),
                                 m_directoryCodeLength, lastTime, notices);
            g_setEventLog.Update();
        }
        // Keep comes before Commit inside the same try, so a failure in either rolls back the
        // block's rows too.
        pending.Keep(address, block);
        transaction.Commit();
    } catch (const DatabaseException&) {
        TakeBack(transaction);
        throw;
    }
    // Only reached after the commit, so the running time and count reflect stored rows alone.
    m_lastTime = lastTime;
    m_eventsStored += count;
    // Requeried after the commit so the recordset sees the new rows.
    g_setEventLog.Requery();
    // Notices collected while filling rows are shown only once the whole block has been committed.
    for (const QString& notice : notices)
        ShowMessageBox(notice);
    return Outcome::Stored;
}

void EventLogBlockWriter::Confirm(std::uint8_t netNode)
{
    Pending().Forget(netNode);
}
