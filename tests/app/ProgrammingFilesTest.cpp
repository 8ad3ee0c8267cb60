/*
 * Tests PrepareNetworkProgramming when its data or files fail: a closed recordset, a command table
 * read as zeros, a failed reopen after compaction and an unreadable controller image. It also
 * tests how a cardholder without an expiry is bound and how each written file is replaced. The
 * ProgrammingFiles fixture gives node 1 panel type 0 and programs and sends once in SetUp. Each
 * test therefore starts with last-programmed copies, and a further run sends only what differs.
 * PanelFiles snapshots taken before and after a run show what it wrote or left alone.
 */
#include "app/CWFApp.h"
#include "app/DatabaseCompaction.h"
#include "link/NetCommandKinds.h"
#include "link/NetRunResults.h"
#include "platform/Database.h"
#include "platform/SqlStatement.h"
#include "tests/app/ProgrammingRunFixture.h"
#include "tests/support/ZeroedTableRows.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The message expected when a set the run binds from is closed.
const QString kNotOpenText = "The recordset is not open.";

// Full runs: node 1 has a display, so messages and directory codes are bound too.
class ProgrammingFiles : public ProgrammingRun
{
protected:
    void SetUp() override
    {
        ProgrammingRun::SetUp();
        // Set before the first run, so the copies it leaves include node 1's display files.
        SetPanelType(1, 0);
        ProgramOnceAndSend();
    }
};

TEST_F(ProgrammingFiles, ClosedRecordsetStopsTheBindAndNothingIsSent)
{
    struct Case
    {
        const char* name;
        // A reference, so Close and Open act on the global set the run reads.
        Recordset& set;
    };
    // Each set the bind reads; closing any one of them must stop the whole run.
    const Case cases[] = {
        {"display messages", g_setDisplayMessages}, {"cardholders", g_setUsers},
        {"card blocks", g_setCardBlocks},           {"cards", g_setCards},
        {"single transmitters", g_setSingleXmtr},   {"entry codes", g_setEntryCodes},
        {"directory entries", g_setPhoneEntries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks data as still to program, so the check below can show that a failed run leaves the
        // mark.
        m_doc.SetDataToProgram(1);
        const Files before = PanelFiles();
        c.set.Close();
        MessageBoxScript script;
        ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 0) << "a run that bound nothing has failed";
        // Reopened straight after the run, so the next case starts with every set open.
        c.set.Open();
        EXPECT_TRUE(script.Texts().contains(kNotOpenText)) << script.Texts().join("|").toStdString();
        EXPECT_EQ(PanelFiles(), before) << "no file bound from an empty table, no command stored";
        EXPECT_EQ(RowCount(), 0);
        EXPECT_EQ(m_doc.GetDataToProgram(), 1) << "what was not bound is still to be programmed";
    }
}

// Commands waiting to be sent, their table's rows read as zeros: the run
// fails naming the file before it takes their files for unlisted, every
// command file stays, and nothing more is queued.
TEST_F(ProgrammingFiles, StoredCommandsReadAsZerosFailTheRunAndKeepEveryCommandFile)
{
    ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
    // Flipping one cardholder's active state gives the run a change, so it stores commands that
    // the table then holds.
    g_setUsers.Edit();
    g_setUsers.m_Active = !g_setUsers.m_Active;
    g_setUsers.Update();
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    ASSERT_GT(RowCount(), 0);
    const QString table = m_doc.m_netCommandsSet.GetDefaultDBName();
    const QString installation = m_doc.GetPathName();
    // The document is closed before the rows are zeroed and reopened after, so the reopened
    // document reads the damaged table.
    m_doc.OnCloseDocument();
    ASSERT_TRUE(ZeroTableRows(table, QStringLiteral("NetCommands")));
    MessageBoxScript script;
    ASSERT_TRUE(m_doc.OnOpenDocument(installation));
    m_doc.SetDataToProgram(1);
    const QDir commands(m_doc.BuildPath(CWFDoc::kNetCommands, QString()));
    const QStringList commandFiles = commands.entryList(QDir::Files);
    // The snapshot is taken after the reopen, so the comparison covers only the run below.
    const Files before = PanelFiles();

    EXPECT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 0);
    EXPECT_TRUE(script.Texts().contains("'" + table + "' is damaged, or a read of it failed."))
        << script.Texts().join("|").toStdString();
    // The run stops before it would take the zeroed rows' files for unlisted ones, so every
    // command file there before is still there.
    EXPECT_EQ(commands.entryList(QDir::Files), commandFiles) << "a command file went";
    EXPECT_TRUE(PanelFiles() == before) << "a file was bound or recorded as sent";
    EXPECT_EQ(m_doc.GetDataToProgram(), 1);
}

TEST_F(ProgrammingFiles, FailedReopenAfterOptimizeClosesTheInstallation)
{
    const Files before = PanelFiles();
    const QString folder = m_doc.m_strInstallationFolder;
    const QString users = m_doc.BuildPath(CWFDoc::kInstallationDatabase, "Users.mdb");
    // With Users.mdb read-only, compaction's reopen of the installation fails.
    ASSERT_TRUE(QFile::setPermissions(users, QFile::ReadOwner));
    m_doc.SetDataToProgram(0);
    MessageBoxScript script;
    DatabaseCompaction::Optimize(m_doc);
    // Restored before any assertion can return early, so the file is writable again whatever the
    // checks find.
    ASSERT_TRUE(QFile::setPermissions(users, QFile::ReadOwner | QFile::WriteOwner));

    // In order: the read-only file, the failed open of that file, then the failed open of the
    // installation folder and the close.
    EXPECT_EQ(script.Texts(), (QStringList{
                                  "The file '" + users + "' is read-only.",
                                  "Unable to open " + users
                                      + ".\n\nClose Wardenfold and check the file attribute for READ-ONLY.",
                                  "Unable to open " + folder + ".\n\nWardix will close.",
                              }));
    // Every recordset the installation uses, the globals and the document's command set; none may
    // stay open.
    const Recordset* const everySet[] = {
        &g_setVLNetworks, &g_setDoorValGroup,   &g_setFloorValGroup,     &g_setDisplayMessages, &g_setFloorNames,
        &g_setVestrels,   &g_setUsers,          &g_setUserGroups,        &g_setPhoneEntries,    &g_setEntryCodes,
        &g_setCards,      &g_setCardBlocks,     &g_setSingleCard,        &g_setTransmitters,    &g_setTransmitterBlocks,
        &g_setSingleXmtr, &g_setEventLog,       &m_doc.m_netCommandsSet,
    };
    for (const Recordset* set : everySet)
        EXPECT_FALSE(set->IsOpen()) << "no half-open installation";
    EXPECT_TRUE(m_doc.GetPathName().isEmpty());
    EXPECT_EQ(m_doc.GetDataToProgram(), 0) << "not marked as optimized";
    // The document's path is now empty, so the folder saved before the run is passed in; no panel
    // file changed.
    EXPECT_EQ(PanelFiles(folder), before);
}

TEST_F(ProgrammingFiles, CardholderAddedWithoutExpiryStaysOnThePanels)
{
    g_setUsers.AddNew();
    g_setUsers.m_FirstName = QStringLiteral("Eve");
    g_setUsers.m_LastName = QStringLiteral("Nakamura");
    g_setUsers.m_CHSetIndex = 3;
    g_setUsers.m_Active = true;
    // With NeverExpiers false and no date given, ExpirationDate is stored as SQL null, as the
    // query below confirms.
    g_setUsers.m_NeverExpiers = false;
    g_setUsers.Update();
    // Moves to the row just added, so m_UserID holds its new identifier.
    g_setUsers.SetBookmark(g_setUsers.GetLastModifiedBookmark());
    const std::int32_t id = g_setUsers.m_UserID;
    {
        const std::shared_ptr<Database> users = Database::Open(g_setUsers.GetDefaultDBName());
        SqlStatement query(users->Handle(), QStringLiteral("SELECT typeof(ExpirationDate) FROM Users WHERE UserID = ?"));
        query.BindInt64(1, id);
        ASSERT_TRUE(query.Step());
        EXPECT_EQ(query.Value(0).toString(), "null");
    }

    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    // In use and active, set 3, an expiry date that cannot be split.
    const QByteArray record("\xC0\x03\x00\x00\x00\xFF\xFF\x2F", 8);
    const QByteArray file = ReadWholeFile(m_doc.BuildPath(CWFDoc::kVestrels, "Cardholders.dat")).value_or(QByteArray());
    // 80000 bytes are 10000 records of 8 bytes, so a cardholder's record starts at byte id * 8; id
    // 5, for example, starts at 40.
    ASSERT_EQ(file.size(), 80000);
    EXPECT_EQ(file.mid(id * 8, 8), record);
    // The payload starts with byte 1, the bank number ProgrammingTest counts writes by, then the
    // id high byte first, then two more bytes, then the record.
    const QByteArray write = QByteArray("\x01", 1) + char(id >> 8) + char(id & 0xFF) + QByteArray("\x00\x08", 2) + record;
    const auto nodes = StoredByNode();
    ASSERT_EQ(nodes.size(), 3u);
    for (const auto& [address, commands] : nodes) {
        SCOPED_TRACE(address);
        // Each node gets only this write and one node command: a single changed record sends no
        // whole image.
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands[0].command.m_kind, NetKind::MemoryWrite);
        EXPECT_EQ(commands[0].command.m_payload, write);
        EXPECT_EQ(commands[1].command.m_kind, NetKind::NodeCommand);
    }
}

TEST_F(ProgrammingFiles, UnreadableControllerImageSendsNothingOfItselfAndFailsItsNetwork)
{
    // The bind log is written to the HTML folder, which must exist before the logs are opened; the
    // log is read at the end.
    QDir().mkpath(QDir(m_env.ProgramFolderPath()).filePath("HTML"));
    CWFApp app;
    app.OpenLogs();
    // One image is removed and the other is cut to 100 bytes, shorter than the copy last sent, so
    // each fails in its own way and gets its own log line.
    const QString deleted = m_doc.BuildPath(CWFDoc::kVestrels, "Vestrel12.dat");
    const QString cut = m_doc.BuildPath(CWFDoc::kVestrels, "Vestrel13.dat");
    ASSERT_TRUE(QFile::remove(deleted));
    ASSERT_TRUE(QFile::resize(cut, 100));
    const QByteArray cutBytes = ReadWholeFile(cut).value_or(QByteArray());
    ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
    const std::int32_t id = g_setUsers.m_UserID;
    g_setUsers.Edit();
    // Deactivating a cardholder gives the run a change that every node must still receive.
    g_setUsers.m_Active = false;
    g_setUsers.Update();
    // Taken after the cardholder edit, so only the run's own writes show against it.
    Files expected = PanelFiles();
    // Cleared, so the reason line and the task result come from this run alone.
    NetRunResults::Reset();

    MessageBoxScript boxes;
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    app.CloseLogs();

    // The panels would run without their settings: the operator is told and
    // the network fails with the reasons.
    const QStringList reasons = {
        "The image file \"Vestrel12.dat\" of controller A2 cannot be read. Its settings were not sent.",
        "The image file \"Vestrel13.dat\" of controller A3 cannot be read. Its settings were not sent."};
    EXPECT_EQ(boxes.Texts(), reasons);
    // The network's reason line is both reasons joined by a space.
    EXPECT_EQ(NetRunResults::ReasonLine(1), reasons.join(' '));
    // Slot 0 holds the result for network 1.
    EXPECT_EQ(NetTaskResult[0], kTaskNetFailed);
    EXPECT_EQ(m_doc.GetDataToProgram(), 1) << "the images are still to be sent";

    // Every node still gets the cardholder; no node gets a byte of an image.
    const QByteArray record = ReadWholeFile(m_doc.BuildPath(CWFDoc::kVestrels, "Cardholders.dat")).value_or(QByteArray()).mid(id * 8, 8);
    EXPECT_EQ(record, QByteArray("\x40\x03\x00\x00\x00\x00\x00\x00", 8));
    const QByteArray write = QByteArray("\x01", 1) + char(id >> 8) + char(id & 0xFF) + QByteArray("\x00\x08", 2) + record;
    const auto nodes = StoredByNode();
    ASSERT_EQ(nodes.size(), 3u);
    for (const auto& [address, commands] : nodes) {
        SCOPED_TRACE(address);
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands[0].command.m_payload, write);
        EXPECT_EQ(commands[1].command.m_kind, NetKind::NodeCommand);
    }
    // The images stay as they were, missing or cut, and so do their copies.
    Files after = PanelFiles();
    // Only the cardholders changed, in the current file and its copy.
    for (const char* key : {"4/Cardholders.dat", "5/Cardholders.dat"}) {
        // Both cardholder entries must differ; each then joins the expected set, so the final
        // comparison covers every other file.
        EXPECT_NE(after[key], expected[key]) << key;
        expected[key] = after[key];
    }
    EXPECT_EQ(after.count("4/Vestrel12.dat"), 0u);
    EXPECT_EQ(after["4/Vestrel13.dat"], cutBytes);
    // Entries under 3/ are dropped before the comparison, which then requires every remaining file
    // to match the snapshot.
    for (auto it = after.begin(); it != after.end();)
        it = it->first.startsWith("3/") ? after.erase(it) : std::next(it);
    EXPECT_EQ(after, expected);

    const QString log = QString::fromUtf8(
        ReadWholeFile(QDir(m_env.ProgramFolderPath()).filePath("HTML/Bindings.log")).value_or(QByteArray()));
    // Each image has its own cause in the log: the missing one cannot be read, and the cut one is
    // shorter than the copy last sent.
    EXPECT_TRUE(log.contains("] Vestrel12.dat cannot be read: nothing of it was sent to node A2, and its "
                             "last-programmed copy was kept.\r\n"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("] Vestrel13.dat is shorter than the copy last sent: nothing of it was sent to node A3, "
                             "and its last-programmed copy was kept.\r\n"))
        << log.toStdString();
}

TEST_F(ProgrammingFiles, EveryFileTheRunWritesIsReplacedWhole)
{
    // Links keep the files as they were: a file written in place would
    // change under its link, one written beside and renamed leaves it be.
    const QString links = m_env.Path("links");
    ASSERT_TRUE(QDir().mkpath(links));
    std::map<QString, QByteArray> before;
    for (int kind : {CWFDoc::kVestrels, CWFDoc::kLastProgrammed}) {
        const QDir folder(m_doc.BuildPath(kind, QString()));
        for (const QString& name : folder.entryList(QDir::Files)) {
            const QString link = links + "/" + QString::number(kind) + name;
            // A hard link shares the file's data, so a file rewritten in place would change under
            // its link as well.
            std::filesystem::create_hard_link(folder.filePath(name).toStdString(), link.toStdString());
            before[folder.filePath(name)] = ReadWholeFile(link).value_or(QByteArray());
        }
    }
    // Eight message sets, seven binder files and three images, each with its
    // copy, and the installation-wide settings.
    ASSERT_EQ(before.size(), 2u * 18u + 1u);
    // Deactivating a cardholder gives the run something to write.
    ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
    g_setUsers.Edit();
    g_setUsers.m_Active = false;
    g_setUsers.Update();

    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    for (const auto& [path, bytes] : before) {
        SCOPED_TRACE(path.toStdString());
        // Rebuilds the link name as it was made: the number of the folder kind the path lies in,
        // then the file name.
        const QString link = links + "/" + QString::number(path.contains("/Vestrels/") ? CWFDoc::kVestrels : CWFDoc::kLastProgrammed)
                             + QFileInfo(path).fileName();
        // The path is no longer the link's file, because the run wrote a new file and renamed it
        // over the path. The link keeps the old bytes, as the next check shows.
        EXPECT_FALSE(std::filesystem::equivalent(path.toStdString(), link.toStdString()));
        EXPECT_EQ(ReadWholeFile(link).value_or(QByteArray()), bytes);
    }
}

} // namespace
