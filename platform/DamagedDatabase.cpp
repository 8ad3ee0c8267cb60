#include "platform/DamagedDatabase.h"

#include "platform/Archive.h"
#include "platform/TextCollation.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <memory>
#include <optional>

namespace
{
bool IsDamageResult(int result)
{
    const int primary = result & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Checks the bytes in memory: no read of the disk can fail on the way.
bool AreDamaged(QByteArray& bytes)
{
    sqlite3* opened = nullptr;
    if (sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(opened);
        return false;
    }
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(opened, &sqlite3_close);
    // The indexes on text are checked in their own order.
    if (RegisterTextCollation(db.get(), &sqlite3_create_collation) != SQLITE_OK)
        return false;
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    if (sqlite3_deserialize(db.get(), "main", reinterpret_cast<unsigned char*>(bytes.data()), size, size,
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        return false;
    sqlite3_stmt* prepared = nullptr;
    const int result = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &prepared, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> check(prepared, &sqlite3_finalize);
    if (result != SQLITE_OK)
        return IsDamageResult(result);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!line || qstrcmp(line, "ok") != 0)
            return true;
    }
    return step != SQLITE_DONE && IsDamageResult(step);
}
} // namespace

bool IsDamagedDatabaseFile(const QString& path)
{
    // A journal left beside the file completes it: the file alone may look damaged.
    if (QFileInfo::exists(path + QStringLiteral("-journal")) || QFileInfo::exists(path + QStringLiteral("-wal")))
        return false;
    std::optional<QByteArray> bytes = ReadWholeFile(path);
    return bytes && AreDamaged(*bytes);
}
