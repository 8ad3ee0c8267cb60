#include "platform/DamagedDatabase.h"

#include "platform/Archive.h"
#include "platform/DatabaseJournals.h"
#include "platform/TextCollation.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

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

// The verdict of one statement whose every row must read "ok".
Verdict CheckRows(sqlite3* db, const char* sql)
{
    sqlite3_stmt* prepared = nullptr;
    const int result = sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
    const Statement check(prepared, &sqlite3_finalize);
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

// The full check: the quick one passes a row whose indexed value changed
// under its index. A file with no table passes it too, as an empty database.
Verdict Check(sqlite3* db)
{
    const Verdict verdict = CheckRows(db, "PRAGMA integrity_check");
    if (verdict != Verdict::Sound)
        return verdict;
    return CheckRows(db, "SELECT CASE WHEN EXISTS (SELECT 1 FROM sqlite_master) THEN 'ok' ELSE 'no table' END");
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
    for (const char* suffix : kDatabaseJournalSuffixes) {
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            return true;
    }
    return false;
}

// False when the file did not read whole or its copy was not written.
bool CopyWhole(const QString& from, const QString& to)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(from);
    QFile copy(to);
    return bytes && copy.open(QIODevice::WriteOnly) && copy.write(*bytes) == bytes->size();
}

// The file with the journals beside it, as SQLite opens it: a journal it
// takes for the rest of a write completes the file, one it does not (a
// header of zeros, as a connection that held the file alone leaves it) is
// passed over. Opened on a copy, so that the live file is never written.
Verdict CheckWithJournals(const QString& path)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        return Verdict::Unchecked;
    const QString copy = folder.filePath(QStringLiteral("checked.db"));
    if (!CopyWhole(path, copy))
        return Verdict::Unchecked;
    for (const char* suffix : kDatabaseJournalSuffixes) {
        const QString journal = path + QLatin1String(suffix);
        if (QFileInfo::exists(journal) && !CopyWhole(journal, copy + QLatin1String(suffix)))
            return Verdict::Unchecked;
    }
    const Connection db = OpenForCheck(QFile::encodeName(copy).constData(), SQLITE_OPEN_READWRITE);
    return db ? Check(db.get()) : Verdict::Unchecked;
}
} // namespace

bool IsDamagedDatabaseFile(const QString& path)
{
    if (HasJournal(path))
        return CheckWithJournals(path) == Verdict::Damaged;
    std::optional<QByteArray> bytes = ReadWholeFile(path);
    return bytes && CheckBytes(*bytes) == Verdict::Damaged;
}

bool IsSoundDatabaseFile(const QString& path)
{
    if (HasJournal(path))
        return CheckWithJournals(path) == Verdict::Sound;
    // Read from the disk page by page, so a large file takes no more memory
    // than the engine's cache: a page that cannot be read fails the check
    // as a damaged one does.
    const Connection db = OpenForCheck(QFile::encodeName(path).constData(), SQLITE_OPEN_READONLY);
    return db && Check(db.get()) == Verdict::Sound;
}
