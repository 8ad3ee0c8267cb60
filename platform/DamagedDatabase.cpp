#include "platform/DamagedDatabase.h"

#include "platform/Archive.h"
#include "platform/TextCollation.h"

#include <QFile>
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

enum class Verdict
{
    Sound,
    Damaged,
    Unchecked // the check itself could not be made
};

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// Opened with the text collation, by which the indexes on text are checked.
Connection OpenForCheck(const char* path, int flags)
{
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path, &opened, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(opened, &sqlite3_close);
    if (result != SQLITE_OK || RegisterTextCollation(db.get(), &sqlite3_create_collation) != SQLITE_OK)
        return Connection(nullptr, &sqlite3_close);
    return db;
}

Verdict Check(sqlite3* db)
{
    sqlite3_stmt* prepared = nullptr;
    const int result = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &prepared, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> check(prepared, &sqlite3_finalize);
    if (result != SQLITE_OK)
        return IsDamageResult(result) ? Verdict::Damaged : Verdict::Unchecked;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!line || qstrcmp(line, "ok") != 0)
            return Verdict::Damaged;
    }
    if (step == SQLITE_DONE)
        return Verdict::Sound;
    return IsDamageResult(step) ? Verdict::Damaged : Verdict::Unchecked;
}

// Checks the bytes in memory: no read of the disk can fail on the way.
Verdict CheckBytes(QByteArray& bytes)
{
    const Connection db = OpenForCheck(":memory:", SQLITE_OPEN_READWRITE);
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    if (!db
        || sqlite3_deserialize(db.get(), "main", reinterpret_cast<unsigned char*>(bytes.data()), size, size,
                               SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        return Verdict::Unchecked;
    return Check(db.get());
}

bool HasJournal(const QString& path)
{
    return QFileInfo::exists(path + QStringLiteral("-journal")) || QFileInfo::exists(path + QStringLiteral("-wal"));
}
} // namespace

bool IsDamagedDatabaseFile(const QString& path)
{
    // A journal left beside the file completes it: the file alone may look damaged.
    if (HasJournal(path))
        return false;
    std::optional<QByteArray> bytes = ReadWholeFile(path);
    return bytes && CheckBytes(*bytes) == Verdict::Damaged;
}

bool IsSoundDatabaseFile(const QString& path)
{
    if (HasJournal(path))
        return true;
    // Read from the disk page by page, so a large file takes no more memory
    // than the engine's cache: a page that cannot be read fails the check
    // as a damaged one does.
    const Connection db = OpenForCheck(QFile::encodeName(path).constData(), SQLITE_OPEN_READONLY);
    return db && Check(db.get()) == Verdict::Sound;
}
