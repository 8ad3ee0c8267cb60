#include "tests/platform/RecordsetFixture.h"

#include "platform/Archive.h"
#include "platform/DamagedDatabase.h"
#include "platform/DatabaseException.h"
#include "platform/DurableFiles.h"
#include "platform/SqlStatement.h"
#include "tests/support/FlippedIndexedValue.h"
#include "tests/support/HotJournal.h"
#include "tests/support/UnreadableFile.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

namespace
{
constexpr qint64 kPageSize = 4096;

bool Overwrite(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

// Everything a reader gets from the file: the rows in key order and the
// names in the index's order; the engine's complaint when it refuses.
QString WhatIsRead(const QString& path)
{
    QStringList read;
    try {
        const auto database = Database::Open(path);
        SqlStatement rows(database->Handle(), QStringLiteral("SELECT * FROM [People] ORDER BY [PersonID]"));
        while (rows.Step()) {
            for (int column = 0; column < 6; ++column)
                read << rows.Value(column).toString();
        }
        SqlStatement names(database->Handle(), QStringLiteral("SELECT [Name] FROM [People] ORDER BY [Name]"));
        while (names.Step())
            read << names.Value(0).toString();
    } catch (const DatabaseException& error) {
        read << error.Description();
    }
    Database::CloseAllConnections();
    return read.join(QLatin1Char('|'));
}
// What a connection that held the file alone leaves when it is killed: a
// journal whose header is zeros, which SQLite passes over.
QByteArray ZeroHeaderJournal()
{
    return QByteArray(kPageSize, '\0');
}
} // namespace

// SQLite reports a read of the disk that fails as damage: only the file's
// bytes, read whole, tell a damaged file from one that could not be read.
TEST_F(RecordsetTest, OnlyBytesThatReadWholeAndAreNoSoundDatabaseAreDamage)
{
    struct Case
    {
        const char* what;
        std::function<bool(const QString&)> make;
        int openError;
        bool damaged;
    };
    const Case cases[] = {
        {"a sound file", [](const QString&) { return true; }, 0, false},
        {"garbage bytes", [](const QString& path) { return Overwrite(path, 0, QByteArray(3 * kPageSize, 'x')); },
         JetError::NotADatabase, true},
        {"its table's page overwritten",
         [](const QString& path) { return Overwrite(path, kPageSize, QByteArray(kPageSize, '\xA5')); },
         JetError::NotADatabase, true},
        {"its table's page overwritten, a journal of a zero header beside it",
         [](const QString& path) {
             return Overwrite(path, kPageSize, QByteArray(kPageSize, '\xA5'))
                    && WriteWholeFile(path + "-journal", ZeroHeaderJournal());
         },
         JetError::NotADatabase, true},
        {"its table's page overwritten, a journal beside it that holds the page",
         [](const QString& path) {
             const QByteArray sound = ReadWholeFile(path).value_or(QByteArray());
             return Overwrite(path, kPageSize, QByteArray(kPageSize, '\xA5'))
                    && WriteWholeFile(path + "-journal", HotJournal(sound, {2}));
         },
         0, false},
        {"no table", [](const QString& path) { return WriteWholeFile(path, QByteArray()); }, JetError::NotADatabase,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database::CloseAllConnections();
        QFile::remove(FilePath());
        QFile::remove(FilePath() + "-journal");
        Database::Create(FilePath())->CreateTable(PeopleTable());
        AddPeople({{"Anne", true, QDate(1950, 6, 15), 4.0}});
        Database::CloseAllConnections();
        ASSERT_TRUE(c.make(FilePath()));
        // Looked at before the open, which takes a journal back into the file.
        const QByteArray before = ReadWholeFile(FilePath()).value_or(QByteArray());
        EXPECT_EQ(IsDamagedDatabaseFile(FilePath()), c.damaged);
        EXPECT_EQ(ReadWholeFile(FilePath()).value_or(QByteArray()), before) << "the look wrote the file";
        PeopleSet set(FilePath());
        EXPECT_EQ(ErrorOf([&] { set.Open(); }), c.openError);
        set.Close();
        Database::CloseAllConnections();
    }
    EXPECT_FALSE(IsDamagedDatabaseFile(m_dir.filePath(QStringLiteral("Missing.mdb"))));
    for (const Unreadable kind : kUnreadableKinds) {
        SCOPED_TRACE(Describe(kind));
        const QString path = m_dir.filePath(QStringLiteral("Unreadable.mdb"));
        ASSERT_TRUE(MakeUnreadable(path, kind));
        EXPECT_FALSE(IsDamagedDatabaseFile(path));
        RemoveUnreadable(path);
    }
}

// A page read cut short comes back as zeros: its header and cell pointers
// kept, every row zeros. SQLite opens and scans such a table without a
// word; only its check tells, naming the file as damaged.
TEST_F(RecordsetTest, TableWhoseRowsReadAsZerosFailsItsCheck)
{
    AddPeople({{"Anne", true, QDate(1950, 6, 15), 4.0},
               {"Bob", false, QDate(1960, 1, 2), 2.5},
               {"Cleo", true, QDate(1970, 3, 4), 1.0}});
    PeopleSet set(FilePath());
    set.Open();
    EXPECT_NO_THROW(set.CheckTable());
    set.Close();
    Database::CloseAllConnections();
    ASSERT_TRUE(Overwrite(FilePath(), kPageSize + kPageSize / 2, QByteArray(kPageSize / 2, '\0')));

    set.Open();
    EXPECT_EQ(set.GetRecordCount(), 3) << "the rows of zeros read as rows";
    try {
        set.CheckTable();
        ADD_FAILURE() << "the check passed";
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.ErrorCode(), JetError::NotADatabase);
        EXPECT_EQ(error.Description(), "'" + FilePath() + "' is damaged, or a read of it failed.");
    }
}

// A copy is kept as sound only when it reads whole and every table and
// index of it passes the check: whatever page of it is zeroed, whole or its
// second half as a read cut short leaves it, a copy that no longer reads as
// the sound file is never taken for sound.
TEST_F(RecordsetTest, CopyIsSoundOnlyWhenItReadsAsTheFileDid)
{
    // Rows enough for a table and an index of two levels each; each name
    // its own, in an order other than the rows'.
    {
        const auto database = Database::Open(FilePath());
        SqlStatement add(database->Handle(),
                         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                                        "INSERT INTO [People] ([Name], [Active], [Born], [Score]) "
                                        "SELECT 'Cardholder number ' || (7919 * i % 1500), -(i % 2), 20000 + i, i / 4.0 "
                                        "FROM n"));
        add.Step();
    }
    Database::CloseAllConnections();
    const QByteArray sound = *ReadWholeFile(FilePath());
    const QString soundRead = WhatIsRead(FilePath());
    ASSERT_TRUE(IsSoundDatabaseFile(FilePath()));
    const qsizetype pages = sound.size() / kPageSize;
    ASSERT_GE(pages, 8) << "a tree of several levels for the table and its index";

    int unsound = 0;
    for (qsizetype page = 1; page <= pages; ++page) {
        for (const qsizetype from : {qsizetype{0}, kPageSize / 2}) {
            SCOPED_TRACE(testing::Message() << "page " << page << " zeroed from " << from);
            QByteArray damaged = sound;
            damaged.replace((page - 1) * kPageSize + from, kPageSize - from, QByteArray(kPageSize - from, '\0'));
            ASSERT_TRUE(Overwrite(FilePath(), 0, damaged));
            const bool readsAsSound = WhatIsRead(FilePath()) == soundRead;
            ASSERT_TRUE(Overwrite(FilePath(), 0, damaged)); // as it was before the read
            const bool taken = IsSoundDatabaseFile(FilePath());
            if (!readsAsSound) {
                EXPECT_FALSE(taken);
            }
            unsound += taken ? 0 : 1;
        }
    }
    EXPECT_GT(unsound, 0);

    const struct
    {
        const char* what;
        std::function<bool(const QString&)> make;
        bool sound;
    } cases[] = {
        {"the copy cut short", [&](const QString& path) { return WriteWholeFile(path, sound.left(sound.size() / 2)); },
         false},
        {"a page of it zeroed, a journal of a zero header beside it",
         [&](const QString& path) {
             return WriteWholeFile(path, QByteArray(sound).replace(kPageSize, kPageSize, QByteArray(kPageSize, '\0')))
                    && WriteWholeFile(path + "-journal", ZeroHeaderJournal());
         },
         false},
        {"a page of it zeroed, a journal beside it that holds the page",
         [&](const QString& path) {
             return WriteWholeFile(path, QByteArray(sound).replace(kPageSize, kPageSize, QByteArray(kPageSize, '\0')))
                    && WriteWholeFile(path + "-journal", HotJournal(sound, {2}));
         },
         true},
        {"0 bytes", [&](const QString& path) { return WriteWholeFile(path, QByteArray()); }, false},
        {"an indexed name changed under its index", FlipFirstIndexedValue, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteWholeFile(FilePath(), sound));
        ASSERT_TRUE(c.make(FilePath()));
        const QByteArray before = ReadWholeFile(FilePath()).value_or(QByteArray());
        EXPECT_EQ(IsSoundDatabaseFile(FilePath()), c.sound);
        EXPECT_EQ(ReadWholeFile(FilePath()).value_or(QByteArray()), before) << "the check wrote the file";
        QFile::remove(FilePath() + "-journal");
    }
    // Not read whole, the copy is not known to be sound.
    for (const Unreadable kind : kUnreadableKinds) {
        SCOPED_TRACE(Describe(kind));
        const QString path = m_dir.filePath(QStringLiteral("Unreadable.mdb"));
        ASSERT_TRUE(MakeUnreadable(path, kind));
        EXPECT_FALSE(IsSoundDatabaseFile(path));
        RemoveUnreadable(path);
    }
}

TEST(DatabaseErrors, ReadFailuresAreNeverTakenForAForeignFile)
{
    struct Case
    {
        int result;
        int error;
    };
    // A failed read of a page comes as SQLITE_CORRUPT, one of the header as
    // SQLITE_IOERR: only the first may be damage.
    const Case cases[] = {{SQLITE_IOERR_READ, JetError::DiskError},
                          {SQLITE_IOERR_SHORT_READ, JetError::DiskError},
                          {SQLITE_IOERR_FSYNC, JetError::DiskError},
                          {SQLITE_CORRUPT, JetError::NotADatabase},
                          {SQLITE_NOTADB, JetError::NotADatabase}};
    for (const Case& c : cases) {
        SCOPED_TRACE(sqlite3_errstr(c.result));
        EXPECT_EQ(ErrorOf([&] { CheckSqlite(nullptr, c.result, QStringLiteral("/site/Database/FloorNames.mdb")); }),
                  c.error);
    }
}
