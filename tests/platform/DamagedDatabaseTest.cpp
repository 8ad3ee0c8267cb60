#include "tests/platform/RecordsetFixture.h"

#include "platform/DamagedDatabase.h"
#include "platform/DatabaseException.h"
#include "tests/support/UnreadableFile.h"

#include <QFile>

#include <sqlite3.h>

namespace
{
constexpr qint64 kPageSize = 4096;

bool Overwrite(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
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
        {"its table's page overwritten, a journal beside it",
         [](const QString& path) {
             return Overwrite(path, kPageSize, QByteArray(kPageSize, '\xA5'))
                    && Overwrite(path + "-journal", 0, QByteArray(kPageSize, '\0'));
         },
         JetError::NotADatabase, false},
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
        if (c.openError != 0) {
            // The journal would be taken back by the open: the look comes first.
            EXPECT_EQ(IsDamagedDatabaseFile(FilePath()), c.damaged);
            QFile::remove(FilePath() + "-journal");
        }
        PeopleSet set(FilePath());
        EXPECT_EQ(ErrorOf([&] { set.Open(); }), c.openError);
        set.Close();
        Database::CloseAllConnections();
        if (c.openError == 0) {
            EXPECT_FALSE(IsDamagedDatabaseFile(FilePath()));
        }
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
