/*
 * Tests the checks CWFDoc::OnOpenDocument runs over an installation's database files. It compacts
 * the command queue once it passes a size limit, refuses read-only files by name, converts an old
 * NetworkNodes table through a copy of the template, and replaces a damaged FloorNames.mdb while
 * keeping the old bytes beside it. SetUp builds one installation named Site, and each test changes
 * files in its Database folder directly with SQL or raw bytes. Each test then opens the document
 * and checks the boxes MessageBoxScript captured and the bytes left on disk.
 */
#include "tests/app/DocumentFixture.h"

#include "app/TaskState.h"

#include "database/GlobalRecordsets.h"
#include "platform/Archive.h"
#include "platform/DamagedDatabase.h"
#include "platform/DurableFiles.h"
#include "platform/Database.h"
#include "platform/SqlStatement.h"
#include "tests/support/HotJournal.h"

#include <QFileInfo>

namespace {

// One database page, used to overwrite exactly the second page of FloorNames.mdb.
constexpr qint64 kPageSize = 4096;

class DocumentChecks : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        m_file = MakeInstallation("Site");
        m_db = QFileInfo(m_file).absolutePath() + "/Database/";
    }

    // Both helpers open the database by path afresh on every call.
    static void Exec(const QString& path, const QString& sql)
    {
        auto db = Database::Open(path);
        db->Execute(sql);
    }

    // Returns the first column of the first row, or -1 when the query yields no row.
    static qint64 Count(const QString& path, const QString& sql)
    {
        auto db = Database::Open(path);
        SqlStatement s(db->Handle(), sql);
        return s.Step() ? s.Int64(0) : -1;
    }

    // Grows the file past size with rows it then deletes, leaving free pages.
    void Bloat(const QString& path, qint64 size)
    {
        Exec(path, "CREATE TABLE IF NOT EXISTS Filler (b BLOB)");
        // Each insert adds about 200000 bytes, so the file can end up as much as one blob past the
        // given size.
        while (QFileInfo(path).size() <= size)
            Exec(path, "INSERT INTO Filler VALUES (zeroblob(200000))");
        // The freed pages stay in the file, so after the delete its size remains above the given
        // size.
        Exec(path, "DELETE FROM Filler");
        // Connections are closed so that the document later opens the file with none still held by
        // the test.
        Database::CloseAllConnections();
    }

    QString m_file;
    QString m_db;
};

} // namespace

// The limit is 1024000 bytes. A file at or under it is left as it is; a larger one is compacted,
// and its one queued row survives.
TEST_F(DocumentChecks, QueueDatabaseIsCompactedOnlyAboveItsLimitAndKeepsItsRows)
{
    const QString queue = m_db + "NetCommands.mdb";
    Exec(queue, "INSERT INTO NetCommands (FileName, Net, Node) VALUES ('NetCommands1.dat', 1, 1)");
    Bloat(queue, 900000);
    const qint64 small = QFileInfo(queue).size();
    // One blob too many could push the first bloat past the limit; this makes sure the first open
    // sees a file under it.
    ASSERT_LE(small, 1024000);
    {
        CWFDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(m_file));
        doc.OnCloseDocument();
    }
    EXPECT_EQ(QFileInfo(queue).size(), small) << "at or below the limit the file is left alone";

    Bloat(queue, 1024000);
    {
        CWFDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(m_file));
        EXPECT_EQ(doc.GetPendingCommandCount(), 1);
        doc.OnCloseDocument();
    }
    // No Temp.mdb may remain beside the queue afterwards.
    EXPECT_LT(QFileInfo(queue).size(), 1024000);
    EXPECT_EQ(Count(queue, "SELECT COUNT(*) FROM NetCommands"), 1);
    EXPECT_FALSE(QFileInfo::exists(m_db + "Temp.mdb"));
}

// Each case takes the write bits off one file. The open then fails with a message naming that file
// and its path.
TEST_F(DocumentChecks, ReadOnlyDatabasesAreRefusedByName)
{
    struct Case { const char* file; const char* sentence; };
    const Case cases[] = {{"NetCommands.mdb", "The NetCommands.mdb file is READ_ONLY."},
                          {"FloorNames.mdb", "The FloorNames.mdb file is READ_ONLY."},
                          {"NetworkNodes.mdb", "The NetworkNodes.mdb file is READ_ONLY."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = m_db + c.file;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
        MessageBoxScript script;
        CWFDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(m_file));
        ASSERT_GE(script.Texts().size(), 1);
        EXPECT_EQ(script.Texts()[0].toStdString(), QString("%1\n\nPath: %2\n\nClose Wardix and uncheck this attribute.")
                                         .arg(QString::fromLatin1(c.sentence), path).toStdString());
        // Write access is given back so that the next case's open fails only on its own file.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
}

// NetworkNodes.mdb is replaced by a table with only NodeID and Net. With the template's copy
// removed, the conversion cannot get its new table, so the open fails and the old file must keep
// every byte.
TEST_F(DocumentChecks, ConversionThatCannotCopyTheTemplateLeavesTheOldTable)
{
    const QString nodes = m_db + "NetworkNodes.mdb";
    QFile::remove(nodes);
    Database::Create(nodes)->Execute("CREATE TABLE NetworkNodes (NodeID INTEGER PRIMARY KEY, Net INTEGER)");
    Database::CloseAllConnections();
    const QByteArray before = ReadWholeFile(nodes).value_or(QByteArray());
    QFile::remove(TemplateFolder() + "/Database/NetworkNodes.mdb");
    MessageBoxScript script;
    CWFDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(m_file));
    ASSERT_GE(script.Texts().size(), 1);
    EXPECT_EQ(script.Texts()[0], "Error copying NetworkNodes.mdb.mdb file.\n\nDestination: " + nodes);
    EXPECT_EQ(ReadWholeFile(nodes).value_or(QByteArray()), before);
    EXPECT_FALSE(QFileInfo::exists(m_db + "NetworkNodes2.mdb"));
}

TEST_F(DocumentChecks, OldNetworkTableIsConvertedKeepingItsRows)
{
    const QString nodes = m_db + "NetworkNodes.mdb";
    QFile::remove(nodes);
    // A stale NetworkNodes2.mdb is left in place; the conversion must cope with it and leave none
    // behind.
    Database::Create(m_db + "NetworkNodes2.mdb")->Execute("CREATE TABLE Leftover (x)"); // from an earlier run
    {
        auto db = Database::Create(nodes);
        db->Execute("CREATE TABLE NetworkNodes (NodeID INTEGER PRIMARY KEY, PhoneNo TEXT, Net INTEGER, Password TEXT,"
                    " Active INTEGER)");
        db->Execute("INSERT INTO NetworkNodes (PhoneNo, Net, Password, Active) VALUES ('555-0100', 1, '111111', -1)");
        db->Execute("INSERT INTO NetworkNodes (PhoneNo, Net, Password, Active) VALUES ('555-0200', 2, '222222', -1)");
    }
    Database::CloseAllConnections();
    CWFDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_file));
    doc.OnCloseDocument();
    // The converted table has eight rows. Old rows keep their own values, as net 2's password
    // shows.
    EXPECT_EQ(Count(nodes, "SELECT COUNT(*) FROM NetworkNodes"), 8);
    EXPECT_EQ(Count(nodes, "SELECT COUNT(*) FROM NetworkNodes WHERE Password = '222222' AND Net = 2"), 1);
    EXPECT_EQ(Count(nodes, "SELECT COUNT(*) FROM NetworkNodes WHERE Net = 3 AND Password = '580317'"), 1)
        << "rows beyond the old table keep the copied table's values";
    EXPECT_FALSE(QFileInfo::exists(m_db + "NetworkNodes2.mdb"));
}

// The file holds bytes that are no database at all. The open fails, and the file is neither
// converted nor rewritten.
TEST_F(DocumentChecks, DamagedNetworkTableIsNotTouched)
{
    const QString nodes = m_db + "NetworkNodes.mdb";
    ASSERT_TRUE(WriteWholeFile(nodes, "this is not a database at all"));
    MessageBoxScript script;
    CWFDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(m_file));
    EXPECT_EQ(ReadWholeFile(nodes).value_or(QByteArray()), QByteArray("this is not a database at all"));
    EXPECT_FALSE(QFileInfo::exists(m_db + "NetworkNodes2.mdb"));
}

// A file that surely holds no floor-names table is kept aside and replaced;
// a scheduled run that goes on with the empty table fails, saying why.
TEST_F(DocumentChecks, DamagedOrForeignFloorNamesAreReplacedKeptAndFailTheRun)
{
    const QString floors = m_db + "FloorNames.mdb";
    const QByteArray sound = ReadWholeFile(floors).value_or(QByteArray());
    // The sound file needs at least two pages for one of them to be overwritten.
    ASSERT_GE(sound.size(), 2 * kPageSize);
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QByteArray journal; // beside the file, when not empty
    };
    // Page two is filled with 0xA5 bytes; the pages around it are kept.
    const QByteArray pageOverwritten =
        sound.left(kPageSize) + QByteArray(kPageSize, '\xA5') + sound.mid(2 * kPageSize);
    const Case cases[] = {
        {"garbage bytes", "garbage", {}},
        {"a page overwritten", pageOverwritten, {}},
        // The journal completes the file as it opens, and it is still damaged.
        {"a page overwritten, with a journal", pageOverwritten, HotJournal(sound, {1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteWholeFile(floors, c.bytes));
        if (!c.journal.isEmpty()) {
            ASSERT_TRUE(WriteWholeFile(floors + "-journal", c.journal));
        }
        // Task results are reset and Backup mode is set, so the replacement is recorded as a
        // failure of this case's run alone.
        ResetTaskResults();
        SetTaskMode(TaskMode::Backup);
        MessageBoxScript script;
        CWFDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(m_file));
        ASSERT_EQ(script.Texts().size(), 1);
        EXPECT_EQ(script.Texts()[0], "FloorNames.mdb is damaged and was replaced by an empty floor-names table.\n\n"
                                     "The old file was kept as " + floors + ".bad.");
        EXPECT_TRUE(g_setFloorNames.IsOpen());
        doc.OnCloseDocument();
        SetTaskMode(TaskMode::None);
        EXPECT_EQ(TaskRunFailed, 1);
        EXPECT_EQ(TaskRunFailureReason(), "The damaged FloorNames.mdb was replaced by an empty table.");
        // The .bad copy holds exactly the bytes written, whether garbage or a damaged page.
        EXPECT_EQ(ReadWholeFile(floors + ".bad").value_or(QByteArray()), c.bytes);
        // No journal is left to write the old pages into the new table.
        EXPECT_FALSE(QFileInfo::exists(floors + "-journal"));
        EXPECT_TRUE(IsSoundDatabaseFile(floors));
        // Removing the kept copy lets the next case keep its own.
        ASSERT_TRUE(QFile::remove(floors + ".bad"));
    }
    ResetTaskResults();
}

// A folder already named FloorNames.mdb.bad blocks the copy that would keep the old file. So the
// file is not replaced, it keeps its bytes, and the open fails.
TEST_F(DocumentChecks, UnreadableFloorNamesWhoseCopyCannotBeKeptStayAndTheOpenFails)
{
    const QString floors = m_db + "FloorNames.mdb";
    ASSERT_TRUE(WriteWholeFile(floors, "garbage"));
    ASSERT_TRUE(QDir().mkdir(floors + ".bad"));
    MessageBoxScript script;
    CWFDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(m_file));
    ASSERT_FALSE(script.Texts().isEmpty());
    EXPECT_EQ(script.Texts()[0], "Error copying FloorNames.mdb file.\n\nDestination: " + floors + ".bad");
    EXPECT_EQ(ReadWholeFile(floors).value_or(QByteArray()), QByteArray("garbage"));
}
