/*
 * Tests the document's queue of stored network commands, where each StoreNetCommand leaves a file
 * in the net-commands folder and a row in the NetCommands table. The tests check that
 * GetNextStoredCommand, GetPendingCommandCount and CountQueuedCommands stay in step as commands
 * are read, set aside, removed, cleared and reopened. The fixture opens the "Queue" installation
 * for each test. NodeStatusFlag is global state that the queue consults to pass over flagged
 * nodes, so TearDown resets it.
 */
#include "tests/app/DocumentFixture.h"

#include "app/RunState.h"
#include "link/CNetCommand.h"
#include "link/NetCommandKinds.h"
#include "platform/Database.h"
#include "platform/SqlStatement.h"
#include "tests/support/ProgressRecorder.h"

#include <QFileInfo>

namespace {

class StoredCommands : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Every test depends on this open succeeding, because the net-command table and folder
        // belong to the opened document.
        ASSERT_TRUE(m_doc.OnOpenDocument(MakeInstallation("Queue")));
    }
    void TearDown() override { NodeStatusFlag = {}; }

    // The one-byte payload is the tag, so a test can tell which stored command came back by
    // reading m_payload[0]. Net and node are narrowed to uint8_t.
    static CNetCommand Command(int net, int node, std::uint8_t tag)
    {
        CNetCommand c(NetKind::NodeCommand, static_cast<std::uint8_t>(net), static_cast<std::uint8_t>(node), {tag});
        return c;
    }

    // Gives an empty path and id 0 when nothing is queued, so tests can compare the whole pair
    // with an expected one.
    std::pair<QString, std::int32_t> Next()
    {
        QString path;
        std::int32_t id = 0;
        if (!m_doc.GetNextStoredCommand(path, id))
            return {};
        return {path, id};
    }

    CWFDoc m_doc;
};

} // namespace

TEST_F(StoredCommands, ComeBackOldestFirstPassingFlaggedNodes)
{
    // Net 1 node 1 gets tags 1, 2 and 3, and net 2 node 2 gets tag 4, so both counts read 4.
    for (std::uint8_t tag : {1, 2, 3})
        ASSERT_TRUE(m_doc.StoreNetCommand(Command(1, 1, tag)));
    ASSERT_TRUE(m_doc.StoreNetCommand(Command(2, 2, 4)));
    EXPECT_EQ(m_doc.GetPendingCommandCount(), 4);
    EXPECT_EQ(m_doc.CountQueuedCommands(), 4);
    EXPECT_TRUE(m_doc.HasQueuedCommand(2, 2));
    EXPECT_FALSE(m_doc.HasQueuedCommand(2, 1));

    auto [path, id] = Next();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), CNetCommand::FileName(id));
    CNetCommand loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path, id));
    EXPECT_EQ(loaded.m_payload.at(0), 1) << "A1's oldest first";

    // Reading tag 1 removed nothing, so node A1 still holds three rows. Flagging it makes the
    // queue skip all of them and return B2's tag 4.
    NodeStatusFlag[0][0] = 1;
    auto [bPath, bId] = Next();
    ASSERT_TRUE(loaded.LoadFromFile(bPath, bId));
    EXPECT_EQ(loaded.m_payload.at(0), 4) << "A1 flagged: B2 comes next";
}

// A row whose file is gone, removed or already set aside by a run cut
// short, is not passed over: it comes back to be set aside as unreadable,
// a file kept aside stays, and the count follows the rows.
TEST_F(StoredCommands, RowWithoutItsFileComesBackToBeSetAside)
{
    for (const bool keptBefore : {false, true}) {
        SCOPED_TRACE(keptBefore);
        ASSERT_TRUE(m_doc.StoreNetCommand(Command(1, 1, 1)));
        ASSERT_TRUE(m_doc.StoreNetCommand(Command(1, 2, 2)));
        const auto [first, firstId] = Next();
        const QString keptAs = CNetCommand::UnreadableFileName(CNetCommand::FileName(firstId));
        const QString keptPath = m_doc.BuildPath(CWFDoc::kNetCommands, keptAs);
        // Only the file goes and the row stays, so Next still returns the same path and id.
        ASSERT_TRUE(keptBefore ? QFile::rename(first, keptPath) : QFile::remove(first));
        EXPECT_EQ(Next(), std::make_pair(first, firstId));

        const std::optional<SetAsideCommand> setAside = m_doc.SetAsideNetCommand(firstId);
        ASSERT_TRUE(setAside);
        EXPECT_EQ(setAside->fileName, CNetCommand::FileName(firstId));
        // keptAs is empty because no file was left to keep. A file that was renamed aside earlier
        // still exists afterwards.
        EXPECT_TRUE(setAside->keptAs.isEmpty()) << "nothing more to keep";
        EXPECT_EQ(QFileInfo::exists(keptPath), keptBefore);
        EXPECT_EQ(m_doc.GetPendingCommandCount(), 1);
        EXPECT_EQ(m_doc.CountQueuedCommands(), 1);
        EXPECT_NE(Next().second, firstId);
        // Empties the queue so the second pass starts from the same state as the first.
        EXPECT_TRUE(m_doc.ClearNetCommands());
    }
}

TEST_F(StoredCommands, RemovalKeepsCountAndFilesTogether)
{
    ASSERT_TRUE(m_doc.StoreNetCommand(Command(3, 4, 1)));
    const auto [path, id] = Next();
    // No row has id + 100, so removal fails and the count stays 1. A second removal of the same id
    // also fails, and the count stays 0.
    EXPECT_FALSE(m_doc.RemoveNetCommand(id + 100));
    EXPECT_EQ(m_doc.GetPendingCommandCount(), 1);
    EXPECT_TRUE(m_doc.RemoveNetCommand(id));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(m_doc.GetPendingCommandCount(), 0);
    EXPECT_FALSE(m_doc.RemoveNetCommand(id));
    EXPECT_EQ(m_doc.GetPendingCommandCount(), 0);
}

TEST_F(StoredCommands, NodeRemovalAndClearing)
{
    // Node 1 gets two rows and node 2 gets one. RemoveNodeCommands(1, 1) takes both of node 1's
    // rows, which leaves 1.
    for (int node : {1, 1, 2})
        ASSERT_TRUE(m_doc.StoreNetCommand(Command(1, node, 0)));
    m_doc.RemoveNodeCommands(1, 1);
    EXPECT_EQ(m_doc.GetPendingCommandCount(), 1);
    EXPECT_FALSE(m_doc.HasQueuedCommand(1, 1));
    EXPECT_TRUE(m_doc.HasQueuedCommand(1, 2));

    const QString folder = m_doc.BuildPath(CWFDoc::kNetCommands, QString());
    // This file has no row, yet clearing must remove it too for the folder to end empty.
    QFile stray(folder + "left-by-a-crash.dat");
    stray.open(QIODevice::WriteOnly);
    stray.close();
    EXPECT_TRUE(m_doc.ClearNetCommands());
    EXPECT_EQ(m_doc.GetPendingCommandCount(), 0);
    EXPECT_EQ(m_doc.CountQueuedCommands(), 0);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

// The queue leaves the recordset filtered to the network it serves; clearing
// takes every network's rows all the same, as it takes every file.
TEST_F(StoredCommands, ClearingTakesEveryNetworkUnderTheQueuesFilter)
{
    for (int net : {1, 2, 3})
        ASSERT_TRUE(m_doc.StoreNetCommand(Command(net, 1, 0)));
    // With the recordset narrowed to net 2, the direct SQL count below checks the whole table
    // rather than the filtered set.
    m_doc.m_netCommandsSet.m_strFilter = QStringLiteral("Net = 2");
    m_doc.m_netCommandsSet.Requery();
    EXPECT_TRUE(m_doc.ClearNetCommands());
    EXPECT_EQ(m_doc.CountQueuedCommands(), 0);
    const std::shared_ptr<Database> database = Database::Open(m_doc.m_netCommandsSet.GetDefaultDBName());
    SqlStatement rows(database->Handle(), QStringLiteral("SELECT COUNT(*) FROM NetCommands"));
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.Int64(0), 0);
}

// Counting a network's commands leaves the rows the queue reads as they were.
TEST_F(StoredCommands, CountingANetworksCommandsKeepsTheRowsSelected)
{
    for (int net : {1, 1, 2})
        ASSERT_TRUE(m_doc.StoreNetCommand(Command(net, 2, 0)));
    m_doc.FilterNetCommands(QStringLiteral("Net = 1 AND Node = 2"));
    // CountNetCommands reads past the filter. Net 2 with any node gives 1, and net 1 node 2 gives
    // 2. CountQueuedCommands counts only the filtered rows, which is also 2.
    EXPECT_EQ(m_doc.CountNetCommands(2, INetCommandStore::kAnyNode), 1);
    EXPECT_EQ(m_doc.CountNetCommands(3, INetCommandStore::kAnyNode), 0);
    EXPECT_EQ(m_doc.CountNetCommands(1, 2), 2);
    EXPECT_EQ(m_doc.CountNetCommands(2, 3), 0);
    EXPECT_EQ(m_doc.m_netCommandsSet.m_strFilter, QStringLiteral("Net = 1 AND Node = 2"));
    EXPECT_EQ(m_doc.CountQueuedCommands(), 2);
}

// A node's whole memory, stored by a program that has closed, is known to
// the next one until its last row is sent; the queue's rows stay selected.
TEST_F(StoredCommands, StoredWholeMemoryIsKnownAfterReopeningUntilItIsSent)
{
    CNetCommand whole = Command(1, 2, 0);
    // Marks the command as the start of a whole memory. After reopening, it is found by net and
    // node even while the filter selects node 3.
    whole.m_startsWholeMemory = true;
    ASSERT_TRUE(m_doc.StoreNetCommand(whole));
    ASSERT_TRUE(m_doc.StoreNetCommand(Command(1, 3, 0)));
    const QString path = m_doc.GetPathName();
    m_doc.OnCloseDocument();
    CWFDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    reopened.FilterNetCommands(QStringLiteral("Net = 1 AND Node = 3"));
    EXPECT_TRUE(reopened.HasStoredWholeMemory(1, 2));
    EXPECT_FALSE(reopened.HasStoredWholeMemory(1, 3)) << "a change is no whole memory";
    EXPECT_FALSE(reopened.HasStoredWholeMemory(2, 2));
    EXPECT_EQ(reopened.m_netCommandsSet.m_strFilter, QStringLiteral("Net = 1 AND Node = 3"));
    // Selecting node 2 makes GetNextStoredCommand return the whole-memory row, and removing that
    // row ends HasStoredWholeMemory.
    reopened.FilterNetCommands(QStringLiteral("Net = 1 AND Node = 2"));
    QString file;
    std::int32_t id = 0;
    ASSERT_TRUE(reopened.GetNextStoredCommand(file, id));
    ASSERT_TRUE(reopened.RemoveNetCommand(id));
    EXPECT_FALSE(reopened.HasStoredWholeMemory(1, 2));
}

// Clearing a large queue shows the "Cleaning folders..." window while the
// files go.
TEST_F(StoredCommands, ClearingShowsItsProgressWhileTheFilesGo)
{
    ProgressRecorder recorder;
    const QString folder = m_doc.BuildPath(CWFDoc::kNetCommands, QString());
    // 250 files with no rows. The recorder expects an upper bound of 250, positions at 100 and
    // 200, and the window closed at the end.
    constexpr int kFiles = 250;
    for (int n = 0; n < kFiles; ++n) {
        QFile file(folder + CNetCommand::FileName(n + 1));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(m_doc.ClearNetCommands());
    EXPECT_EQ(recorder.captions, QStringList{"Cleaning folders..."});
    EXPECT_EQ(recorder.upper, kFiles);
    EXPECT_EQ(recorder.positions, (std::vector<int>{100, 200}));
    EXPECT_FALSE(recorder.open);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(StoredCommands, FailedFileWriteLeavesNoRow)
{
    const QString folder = m_doc.BuildPath(CWFDoc::kNetCommands, QString());
    // With the folder gone the file write fails, and the store must leave neither a row nor a
    // count behind.
    QDir(folder).removeRecursively();
    EXPECT_FALSE(m_doc.StoreNetCommand(Command(1, 1, 1)));
    EXPECT_EQ(m_doc.CountQueuedCommands(), 0);
    EXPECT_EQ(m_doc.GetPendingCommandCount(), 0);
}

TEST_F(StoredCommands, CountSurvivesReopening)
{
    ASSERT_TRUE(m_doc.StoreNetCommand(Command(1, 1, 1)));
    ASSERT_TRUE(m_doc.StoreNetCommand(Command(1, 1, 2)));
    const QString path = m_doc.GetPathName();
    m_doc.OnCloseDocument();
    CWFDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    // The reopened document reports the two rows stored before closing.
    EXPECT_EQ(reopened.GetPendingCommandCount(), 2);
}
