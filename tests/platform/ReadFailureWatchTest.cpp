/*
 * Checks that a ReadFailureWatch records only real read failures from the file and database
 * layers. For each kind in kUnreadableKinds, one path is made unreadable. Each case then runs one
 * read inside a newly made watch, and FirstFailedFile is compared with the expected path, or with
 * an empty string when nothing should be noted. Missing files, a damaged database and a failure
 * noted before the watch existed must all leave the watch empty.
 */
#include "tests/platform/RecordsetFixture.h"

#include "platform/Archive.h"
#include "platform/DatabaseException.h"
#include "platform/DurableFiles.h"
#include "platform/ReadFailureWatch.h"
#include "tests/support/UnreadableFile.h"

#include <sqlite3.h>

// What the file layer and the database layer could not read reaches the
// watch, the first such file first; a missing file, a damaged database and
// anything met before the watch began do not.
TEST_F(RecordsetTest, WatchTellsAFailedReadFromAMissingOrDamagedFile)
{
    // Closes the fixture's connection so the cases start with none open.
    Database::CloseAllConnections();
    const QString damaged = m_dir.filePath(QStringLiteral("Damaged.mdb"));
    // Three pages of filler bytes make a file that exists but is not a database.
    ASSERT_TRUE(WriteWholeFile(damaged, QByteArray(3 * 4096, 'x')));
    const QString missing = m_dir.filePath(QStringLiteral("Missing.dat"));
    const QString unreadable = m_dir.filePath(QStringLiteral("Unreadable.dat"));
    // Makes a case that passes a chosen SQLite result code and path to CheckSqlite, catching any
    // DatabaseException through ErrorOf. Each code is tested without making SQLite produce it.
    const auto sqliteFails = [](int result, const QString& path) {
        return [result, path] { ErrorOf([&] { CheckSqlite(nullptr, result, path); }); };
    };
    struct Case
    {
        const char* what;
        std::function<void()> read;
        QString failed;
    };
    const Case cases[] = {
        {"a missing file", [&] { ReadWholeFile(missing); }, QString()},
        {"a missing file's open", [&] { OpensForReading(missing); }, QString()},
        {"a damaged database", [&] { ErrorOf([&] { PeopleSet(damaged).Open(); }); }, QString()},
        {"a sound database whose page read failed", sqliteFails(SQLITE_CORRUPT, FilePath()), FilePath()},
        {"a database whose header read failed", sqliteFails(SQLITE_IOERR_READ, FilePath()), FilePath()},
        {"a database that did not open", sqliteFails(SQLITE_CANTOPEN, FilePath()), FilePath()},
        {"a database another program holds locked", sqliteFails(SQLITE_BUSY, FilePath()), FilePath()},
        {"a file that is there", [&] { ReadWholeFile(unreadable); }, unreadable},
        {"a missing file's copy", [&] { CopyWholeFile(missing, m_dir.filePath(QStringLiteral("Copy.dat"))); },
         QString()},
        {"the copy of a file that is there",
         [&] { CopyWholeFile(unreadable, m_dir.filePath(QStringLiteral("Copy.dat"))); }, unreadable},
        {"a file that is there, then a database", [&] {
             // Two failures in a row: the watch keeps the first, the unreadable file, not the
             // later database path.
             ReadWholeFile(unreadable);
             sqliteFails(SQLITE_IOERR_READ, FilePath())();
         }, unreadable},
    };
    for (const Unreadable kind : kUnreadableKinds) {
        ASSERT_TRUE(MakeUnreadable(unreadable, kind));
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.what << ", " << Describe(kind));
            // Noted before the watch exists, so it must not appear in the watch.
            ReadFailureWatch::NoteFailedRead(missing);
            const ReadFailureWatch watch;
            c.read();
            // Closes the connections each case opened before the next case runs.
            Database::CloseAllConnections();
            EXPECT_EQ(watch.FirstFailedFile().toStdString(), c.failed.toStdString());
        }
        ASSERT_TRUE(RemoveUnreadable(unreadable));
    }
}
