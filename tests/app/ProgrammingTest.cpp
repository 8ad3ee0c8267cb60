/*
 * Tests what PrepareNetworkProgramming stores in the command queue. It covers which controllers
 * get a whole memory and which get only changes, and how the node control with argument 64
 * (counted here as a start) and the one with argument 1 (an end) bracket each node's commands. It
 * also covers how reprogram flags and single-node requests are kept or cleared, how the run treats
 * a communication form, screen filters and records that cannot be held, and what the simulated
 * panels hold once fed the built frames. StoredByNode groups the stored rows by node address, 0x10
 * plus the node number on network 1. Most tests program and send once first, so the run under test
 * sends only what changed.
 */
#include "app/CProgressDialogFactory.h"
#include "app/CWFDoc.h"
#include "app/RunState.h"
#include "common/ICommControlForm.h"
#include "common/ProgramObjects.h"
#include "common/SharedHelpers.h"
#include "database/GlobalRecordsets.h"
#include "image/CBlockBinder.h"
#include "link/CNetCommand.h"
#include "link/NetCommandKinds.h"
#include "link/PacketBuilder.h"
#include "platform/Clock.h"
#include "tests/app/ProgrammingRunFixture.h"
#include "tests/fixtures/PanelSimulator.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Shown when a command cannot be stored.
const QString kStoreFailedText = "Error adding command to com command queue.";

// True for a node command whose first payload byte is NodeControl and whose second is the given
// argument; a payload shorter than two bytes never matches.
bool IsNodeControl(const CNetCommand& command, std::uint8_t argument)
{
    return command.m_kind == NetKind::NodeCommand && command.m_payload.size() >= 2
           && static_cast<std::uint8_t>(command.m_payload[0]) == NodeCommandOp::NodeControl
           && static_cast<std::uint8_t>(command.m_payload[1]) == argument;
}

TEST_F(ProgrammingRun, FirstRunSendsEveryControllerInFull)
{
    // No last-programmed copies exist yet, so every controller gets its whole memory.
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    // The run releases its guard (QueueBeingCreated) before it returns.
    EXPECT_EQ(QueueBeingCreated, 0);
    const auto nodes = StoredByNode();
    ASSERT_EQ(nodes.size(), 3u);
    int total = 0;
    for (const auto& [address, commands] : nodes) {
        SCOPED_TRACE(address);
        ASSERT_GE(commands.size(), 3u);
        total += static_cast<int>(commands.size());
        std::map<int, int> writesPerBank;
        int starts = 0;
        for (const StoredCommand& stored : commands) {
            starts += IsNodeControl(stored.command, 64) ? 1 : 0;
            if (stored.command.m_kind == NetKind::MemoryWrite)
                ++writesPerBank[static_cast<std::uint8_t>(stored.command.m_payload[0])];
        }
        // A panel that asked for its memory asks until a start reaches it.
        EXPECT_EQ(starts, 1) << "whatever made it, a whole memory has its start";
        EXPECT_TRUE(IsNodeControl(commands.front().command, 64));
        // The image is sent in two writes.
        EXPECT_EQ(writesPerBank[0], 2) << "both halves of the image";
        EXPECT_EQ(writesPerBank[1], 1) << "the cardholders, in one run";
        EXPECT_TRUE(IsNodeControl(commands.back().command, 1));
    }
    // Every stored command has one table row, one file in the commands folder, and is counted as
    // pending.
    EXPECT_EQ(RowCount(), total);
    EXPECT_EQ(m_doc.GetPendingCommandCount(), total);
    EXPECT_EQ(QDir(m_doc.BuildPath(CWFDoc::kNetCommands, QString())).entryList(QDir::Files).size(), total);
    // The run leaves the last-programmed copies that later runs compare against.
    for (const char* name : {"Cardholders.dat", "BlockCards.dat", "BlockTransmitters.dat", "Vestrel12.dat"})
        EXPECT_TRUE(QFile::exists(m_doc.BuildPath(CWFDoc::kLastProgrammed, name))) << name;
}

TEST_F(ProgrammingRun, ChangedExpirationSendsOneRecordAndAnEndPerNode)
{
    ProgramOnceAndSend();
    ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
    const std::int32_t id = g_setUsers.m_UserID;
    g_setUsers.Edit();
    g_setUsers.m_NeverExpiers = false;
    g_setUsers.m_ExpirationDate = QDateTime(QDate(2031, 7, 9), QTime(0, 0));
    g_setUsers.Update();

    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    const auto nodes = StoredByNode();
    ASSERT_EQ(nodes.size(), 3u);
    for (const auto& [address, commands] : nodes) {
        SCOPED_TRACE(address);
        // One record write and one end per node, nothing else.
        ASSERT_EQ(commands.size(), 2u);
        const CNetCommand& write = commands[0].command;
        ASSERT_EQ(write.m_kind, NetKind::MemoryWrite);
        // Payload head: bank 1, the id high byte then low byte, then two bytes before the record.
        EXPECT_EQ(write.m_payload.left(5), QByteArray("\x01", 1) + char(id >> 8) + char(id & 0xFF) + QByteArray("\x00\x08", 2));
        EXPECT_EQ(write.m_payload.mid(5), QByteArray("\xC0\x03\x00\x00\x00\x09\x07\x1F", 8));
        EXPECT_TRUE(IsNodeControl(commands[1].command, 1));
    }
    // Three nodes with two commands each.
    EXPECT_EQ(RowCount(), 6);
    EXPECT_EQ(m_doc.GetPendingCommandCount(), 6);

    // With the queue cleared and nothing changed, a second run stores nothing: an end goes out
    // only with a change.
    ASSERT_TRUE(m_doc.ClearNetCommands());
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    EXPECT_EQ(RowCount(), 0) << "nothing changed: neither writes nor end commands";
}

TEST_F(ProgrammingRun, ReprogramAllFlagGivesOneStartAndIsCleared)
{
    ProgramOnceAndSend();
    // Node 2's flags get bit 0 and bit 2; only bit 0 asks for a full reprogram.
    SetFlags(2, 1 | 4);
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    const auto nodes = StoredByNode();
    ASSERT_EQ(nodes.size(), 1u) << "only the flagged node";
    // 0x12 is node 2 on network 1.
    const std::vector<StoredCommand>& commands = nodes.at(0x12);
    ASSERT_GE(commands.size(), 3u);
    EXPECT_TRUE(IsNodeControl(commands.front().command, 64));
    // The start is stored with a timeout of 30000.
    EXPECT_EQ(commands.front().command.m_timeout, 30000);
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(), [](const StoredCommand& s) { return IsNodeControl(s.command, 64); }), 1);
    EXPECT_TRUE(IsNodeControl(commands.back().command, 1));
    EXPECT_EQ(FlagsOf(2), 4) << "bit 0 cleared, other bits kept";
}

// A node sent everything meets its panel's request only while its start
// waits: once the start has gone, the rest cannot restore a panel that lost
// its memory again. Whatever made the whole memory, its row marked for a
// full reprogram or its last-programmed copy gone, it has that start; a
// change meets no request.
TEST_F(ProgrammingRun, StoredWholeMemoryIsKnownUntilItsStartIsSent)
{
    ProgramOnceAndSend();
    // Node 2 is flagged and node 3 loses its copy; the cardholder change below reaches all three,
    // so node 1 gets that change alone.
    SetFlags(2, 1);
    ASSERT_TRUE(QFile::remove(m_doc.BuildPath(CWFDoc::kLastProgrammed, "Vestrel13.dat")));
    ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
    g_setUsers.Edit();
    g_setUsers.m_Active = !g_setUsers.m_Active;
    g_setUsers.Update();
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    const auto nodes = StoredByNode();
    ASSERT_GT(nodes.at(0x11).size(), 0u);
    EXPECT_FALSE(IsNodeControl(nodes.at(0x11).front().command, 64)) << "a change needs no start";
    EXPECT_FALSE(m_doc.HasStoredWholeMemory(1, 1));

    for (const auto& [node, made] : {std::pair{2, "row marked"}, std::pair{3, "copy gone"}}) {
        SCOPED_TRACE(made);
        const std::vector<StoredCommand>& whole = nodes.at(0x10 | node);
        ASSERT_TRUE(IsNodeControl(whole.front().command, 64));
        ASSERT_GT(whole.size(), nodes.at(0x11).size());
        EXPECT_TRUE(m_doc.HasStoredWholeMemory(1, node));
        // Removing only the start row, as a send would, leaves the rest queued (one command
        // fewer), and the node no longer counts as holding a whole memory.
        ASSERT_TRUE(m_doc.RemoveNetCommand(whole.front().id));
        EXPECT_EQ(m_doc.CountNetCommands(1, node), static_cast<int>(whole.size()) - 1);
        EXPECT_FALSE(m_doc.HasStoredWholeMemory(1, node));
    }
}

TEST_F(ProgrammingRun, FailedStoreKeepsTheRequestsForAFullSend)
{
    ProgramOnceAndSend();
    SetFlags(2, 1);
    // Node 3 is marked through the queue's node object instead of its row flag; both kinds of
    // request must survive the failed store.
    m_doc.m_netQueue.GetNode(1, 3)->m_reprogramAll = 1;
    ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
    g_setUsers.Edit();
    g_setUsers.m_Active = false;
    g_setUsers.Update();
    const QString folder = m_doc.BuildPath(CWFDoc::kNetCommands, QString());
    // Replacing the commands folder with a plain file at the same path makes every command store
    // fail.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        QFile blocker(QDir::cleanPath(folder));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // The message is shown while the run still holds the close guard, and
    // a run asked for from inside it is refused.
    QStringList texts;
    int guardWhileShown = 0;
    int reentered = -1;
    // Records each message and the guard while it shows, and tries a nested run, which must be
    // refused with 0.
    const MessageBoxPresenter previous = SetMessageBoxPresenter([&](const MessageBoxRequest& request) {
        texts << request.text;
        guardWhileShown = QueueBeingCreated;
        reentered = m_doc.PrepareNetworkProgramming(0, 0);
        return int(IDOK);
    });
    m_doc.SetDataToProgram(1);
    const int result = m_doc.PrepareNetworkProgramming(0, 0);
    // Put back before the asserts, so no later test gets this presenter.
    SetMessageBoxPresenter(previous);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(m_doc.GetDataToProgram(), 1) << "what was not stored is still to be programmed";
    EXPECT_TRUE(texts.contains(kStoreFailedText)) << texts.join("|").toStdString();
    EXPECT_EQ(guardWhileShown, 1);
    EXPECT_EQ(reentered, 0);
    EXPECT_EQ(QueueBeingCreated, 0);
    // No row remains whose command file failed to be written.
    EXPECT_EQ(RowCount(), 0) << "no row without its file";
    EXPECT_EQ(FlagsOf(2) & 1, 1);
    EXPECT_EQ(m_doc.m_netQueue.GetNode(1, 3)->m_reprogramAll, 1);

    // With the folder back, the same requests give nodes 2 and 3 their starts and node 1 its
    // change, and every mark clears.
    ASSERT_TRUE(QFile::remove(QDir::cleanPath(folder)));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    EXPECT_EQ(m_doc.GetDataToProgram(), 0);
    EXPECT_EQ(FlagsOf(2) & 1, 0);
    EXPECT_EQ(m_doc.m_netQueue.GetNode(1, 3)->m_reprogramAll, 0);
    const auto nodes = StoredByNode();
    EXPECT_TRUE(IsNodeControl(nodes.at(0x12).front().command, 64));
    EXPECT_TRUE(IsNodeControl(nodes.at(0x13).front().command, 64));
    ASSERT_EQ(nodes.at(0x11).size(), 2u) << "the unflagged node still gets the change";
    EXPECT_EQ(nodes.at(0x11).front().command.m_payload.left(1), QByteArray("\x01", 1));
}

// Sent everything, a suspended node is started afresh by its whole
// memory's start alone, as every other node is.
TEST_F(ProgrammingRun, SuspendedNodeGetsOneStartPerRun)
{
    // One node's link state is set to failed before the run.
    NodeLinkState[0][1] = kNodeStateFailed;
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    for (const auto& [address, commands] : StoredByNode()) {
        SCOPED_TRACE(address);
        // Exactly one start per node, and it comes first, the suspended node included.
        EXPECT_EQ(std::count_if(commands.begin(), commands.end(), [](const StoredCommand& s) { return IsNodeControl(s.command, 64); }), 1);
        EXPECT_TRUE(IsNodeControl(commands.front().command, 64));
    }
}

TEST_F(ProgrammingRun, SingleNodeRequestServesThatNodeAlone)
{
    // Asks the run to serve network 1, node 2 only.
    g_pendingNodeRequest = {kServeOneNode, 1, 2};
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    const auto nodes = StoredByNode();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes.begin()->first, 0x12);
    // The run consumes the request.
    EXPECT_EQ(g_pendingNodeRequest.request, 0u);
}

// The run lets events through while it works: the link may meet a node
// there that is to be reloaded in full (a queued command whose file cannot
// be read). A node this run does not program keeps that promise for the next.
TEST_F(ProgrammingRun, NodeMarkedWhileTheRunWorksIsProgrammedByTheNext)
{
    ProgramOnceAndSend();
    // The program's own progress dialogs, which let events through.
    CProgressDialogFactory dialogs;
    // These dialogs process events, so the queued lambda below runs inside the run.
    SetProgressFactory(&dialogs);
    int markedInRun = 0;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            // The guard's value proves the lambda ran while the run was working.
            markedInRun = QueueBeingCreated;
            // Flags node 3 and marks data to program while the run serves node 2 alone.
            SetFlags(3, 1);
            m_doc.SetDataToProgram(1);
        },
        Qt::QueuedConnection);
    g_pendingNodeRequest = {kServeOneNode, 1, 2};
    const int programmed = m_doc.PrepareNetworkProgramming(0, 0);
    SetProgressFactory(nullptr);
    ASSERT_EQ(programmed, 1);
    ASSERT_EQ(markedInRun, 1) << "the mark lands while the run works";
    // The run served node 2 only, so node 3's mark and the data still to program remain.
    EXPECT_EQ(m_doc.GetDataToProgram(), 1);
    EXPECT_EQ(StoredByNode().count(0x13), 0u);
    ASSERT_TRUE(m_doc.ClearNetCommands());

    // A full run next picks up node 3 with a start.
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    EXPECT_EQ(m_doc.GetDataToProgram(), 0);
    const auto nodes = StoredByNode();
    ASSERT_EQ(nodes.count(0x13), 1u);
    EXPECT_TRUE(IsNodeControl(nodes.at(0x13).front().command, 64)) << "node 3 is sent its whole memory";
}

TEST_F(ProgrammingRun, RequestForAMissingNodeIsClearedAndNothingQueued)
{
    // Network 1 has no node 7; the run returns 0 but still clears the request, so the next run is
    // not blocked.
    g_pendingNodeRequest = {kServeOneNode, 1, 7};
    EXPECT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 0);
    EXPECT_EQ(g_pendingNodeRequest.request, 0u);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1) << "the next run is not blocked";
}

TEST_F(ProgrammingRun, UnknownControllerQueuesNothing)
{
    // 9999 names no controller: nothing is stored and the guard is released.
    EXPECT_EQ(m_doc.PrepareNetworkProgramming(9999, 0), 0);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(QueueBeingCreated, 0);
}

// A communication form that lists the given networks and counts the
// requests to serve its queue.
class ListingForm : public ICommControlForm
{
public:
    explicit ListingForm(std::set<int> networks) : m_networks(std::move(networks)) {}
    bool IsConnected() const override { return false; }
    void Disconnect() override {}
    int GoOnline() override { return 1; }
    // Counted, so tests can see how often the run asked for the queue to be served.
    void ServiceQueue() override { ++served; }
    bool HasNetwork(int net) const override { return m_networks.count(net) != 0; }

    int served = 0;

private:
    std::set<int> m_networks;
};

class ProgrammingRunWithForm : public ProgrammingRun
{
protected:
    void TearDown() override
    {
        // Each form is a local that is gone by teardown, so the pointer is cleared before the base
        // teardown runs.
        SetCommControlForm(nullptr);
        ProgrammingRun::TearDown();
    }
};

TEST_F(ProgrammingRunWithForm, ControllersOfUnlistedNetworksAreSkippedAndTheQueueIsServed)
{
    // Listing network 1 queues its three nodes, while listing others or none queues nothing; the
    // queue is served once in every case, even when nothing was queued.
    const struct {
        std::set<int> listed;
        std::size_t nodesQueued;
    } cases[] = {
        {{1}, 3u},
        {{2, 3}, 0u},
        {{}, 0u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed.size());
        // Cleared per case, so each case counts only its own commands.
        ASSERT_TRUE(m_doc.ClearNetCommands());
        ListingForm form(c.listed);
        SetCommControlForm(&form);
        ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 1), 1);
        EXPECT_EQ(StoredByNode().size(), c.nodesQueued);
        EXPECT_EQ(form.served, 1) << "the form serves what was queued, once, at the end";
        // Cleared before the form goes out of scope at the end of the iteration.
        SetCommControlForm(nullptr);
    }
}

TEST_F(ProgrammingRunWithForm, RunThatFindsNoControllerLeavesTheQueueAlone)
{
    ListingForm form({1});
    SetCommControlForm(&form);
    EXPECT_EQ(m_doc.PrepareNetworkProgramming(9999, 0), 0);
    // A run that finds no controller does not serve the queue.
    EXPECT_EQ(form.served, 0);
}

TEST_F(ProgrammingRun, FiltersLeftByScreensHideNoRowFromTheBind)
{
    std::vector<std::int32_t> ids;
    // All four ids are collected before any filter is set.
    for (bool row = g_setUsers.FindFirst("UserID > 0"); row; row = g_setUsers.FindNext("UserID > 0"))
        ids.push_back(g_setUsers.m_UserID);
    ASSERT_EQ(ids.size(), 4u);
    for (Recordset* set : std::initializer_list<Recordset*>{&g_setUsers, &g_setCards}) {
        // A filter matching no row, as a screen might leave behind.
        set->m_strFilter = "UserID = -1";
        set->Requery();
    }
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    EXPECT_EQ(g_setUsers.m_strFilter, "UserID = -1") << "the screen's filter is given back";
    g_setUsers.m_strFilter.clear();
    g_setUsers.Requery();
    // With the filter cleared, the current row is moved to the last cardholder; the run must leave
    // the bookmark there.
    ASSERT_TRUE(g_setUsers.FindLast("UserID > 0"));
    const RecordBookmark shown = g_setUsers.GetBookmark();
    const std::int32_t shownId = g_setUsers.m_UserID;
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 1), 1);
    EXPECT_EQ(g_setUsers.GetBookmark(), shown) << "the screen's current row stays";
    EXPECT_EQ(g_setUsers.m_UserID, shownId);
    QFile file(m_doc.BuildPath(CWFDoc::kVestrels, "Cardholders.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray records = file.readAll();
    for (std::int32_t id : ids)
        EXPECT_EQ(static_cast<std::uint8_t>(records[id * 8]) & 0x40, 0x40) << id;
    for (Recordset* set : std::initializer_list<Recordset*>{&g_setUsers, &g_setCards}) {
        set->m_strFilter.clear();
        set->Requery();
    }
}

TEST_F(ProgrammingRun, UnholdableCardholdersAndCardsAreLeftOut)
{
    ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
    const std::int32_t id = g_setUsers.m_UserID;
    g_setUsers.Edit();
    g_setUsers.m_NeverExpiers = false;
    g_setUsers.m_ExpirationDate = QDateTime(QDate(2300, 1, 1), QTime(0, 0));
    g_setUsers.Update();
    // A block from 1000 to 5000 with three cards: 2899 lies 1899 numbers above the block's start
    // and fits, while 2900 and 4000 lie further and are left out, so the message counts 2.
    g_setCardBlocks.AddNew();
    g_setCardBlocks.m_BlockBegin = 1000;
    g_setCardBlocks.m_BlockEnd = 5000;
    g_setCardBlocks.Update();
    for (double number : {2899.0, 2900.0, 4000.0}) {
        g_setCards.AddNew();
        g_setCards.m_CardID = number;
        g_setCards.m_UserID = id;
        g_setCards.Update();
    }
    MessageBoxScript script;
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    EXPECT_EQ(script.Texts(), QStringList{"Cards not sent to the panels: 2. Each lies more than 1899 numbers above "
                                          "the first number of its block."});
    QFile cardholders(m_doc.BuildPath(CWFDoc::kVestrels, "Cardholders.dat"));
    ASSERT_TRUE(cardholders.open(QIODevice::ReadOnly));
    EXPECT_EQ(cardholders.readAll().mid(id * 8, 8), QByteArray(8, '\0')) << "its year does not fit the record";
    QFile cards(m_doc.BuildPath(CWFDoc::kVestrels, "BlockCards.dat"));
    ASSERT_TRUE(cards.open(QIODevice::ReadOnly));
    cards.read(4082); // the demo's own block comes first
    const QByteArray page = cards.read(4082);
    // 2899 is the block's entry 1899; the test reads entries two bytes apart from offset 283 of
    // the page, and that entry must hold the cardholder's id.
    EXPECT_EQ(static_cast<std::uint8_t>(page[283 + 2 * 1899]), id);
    // The page after stays all 0xFF, so the cards left out wrote nothing there.
    EXPECT_EQ(cards.read(4082), QByteArray(4082, '\xFF')) << "nothing spilled into the next page";
}

TEST_F(ProgrammingRun, NetworkQueuedAsksWithoutTakingCommands)
{
    std::uint8_t net = 1;
    // Nothing is queued for network 1 yet.
    EXPECT_EQ(CBlockBinder::IsNetworkQueued(&net), 0);
    auto command = std::make_unique<CNetCommand>(NetKind::StatusPoll, 1, 2);
    ASSERT_TRUE(m_doc.m_netQueue.AddCommand(command));
    // Asking twice gives 1 both times and the command stays pending: asking takes nothing from the
    // queue.
    EXPECT_EQ(CBlockBinder::IsNetworkQueued(&net), 1);
    EXPECT_EQ(CBlockBinder::IsNetworkQueued(&net), 1);
    EXPECT_EQ(m_doc.m_netQueue.GetNode(1, 2)->PendingCount(), 1u);
    net = 2;
    // Network 2 has no queued command.
    EXPECT_EQ(CBlockBinder::IsNetworkQueued(&net), 0);
}

TEST_F(ProgrammingRun, PanelsFedTheFramesHoldTheInstallationsFiles)
{
    // A panel type with a display gets its message set too.
    ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
    g_setVestrels.Edit();
    // Panel type 0 carries a display, so node 1 (0x11) also gets a message set in bank 8.
    g_setVestrels.m_PanelType = 0;
    g_setVestrels.Update();
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    // A fixed clock keeps the built frames independent of when the test runs.
    const FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(8, 0), QTimeZone::utc()));
    for (const auto& [address, commands] : StoredByNode()) {
        SCOPED_TRACE(address);
        PanelSimulator panel(static_cast<std::uint8_t>(address));
        for (const StoredCommand& stored : commands) {
            QByteArray frame;
            SentRequestRecord sent;
            ASSERT_EQ(BuildPacket(stored.command, clock, frame, sent), PacketResult::Built);
            // Each frame draws exactly one reply from the panel.
            ASSERT_EQ(panel.Feed(frame).size(), 1u);
        }
        const auto file = [&](int kind, const QString& name) {
            QFile f(m_doc.BuildPath(kind, name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            return f.readAll();
        };
        const auto expectBank = [&](int bank, const QByteArray& bytes) {
            SCOPED_TRACE(bank);
            ASSERT_LE(bytes.size(), panel.Bank(bank).size());
            EXPECT_EQ(panel.Bank(bank).left(bytes.size()), bytes);
            // Past the file's length the bank stays zero, so nothing extra was written.
            EXPECT_EQ(panel.Bank(bank).mid(bytes.size()), QByteArray(panel.Bank(bank).size() - bytes.size(), '\0'));
        };
        expectBank(0, file(CWFDoc::kVestrels, QStringLiteral("Vestrel1%1.dat").arg(address & 0x0F)));
        expectBank(1, file(CWFDoc::kVestrels, "Cardholders.dat"));
        expectBank(3, file(CWFDoc::kVestrels, "BlockTransmitters.dat"));
        expectBank(4, file(CWFDoc::kVestrels, "BlockCards.dat"));
        if (address == 0x11)
            expectBank(8, file(CWFDoc::kVestrels, "DisplayMessages0.dat"));
        else
            EXPECT_EQ(panel.Bank(8), QByteArray(4096, '\0')) << "no display on this panel type";
    }
}

} // namespace
