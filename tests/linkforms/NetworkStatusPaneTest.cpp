/*
 * Drives the network status pane and its node menu through the fixture's pane, document, host and
 * message-box script, checking what each action leaves behind. Status records are built as raw
 * bytes and delivered as application messages, just as the link delivers them. Clicks go through
 * the fixture's Click helper, which fills menuItems and may run a command. Globals such as the
 * recordsets, the operator rights and the pending node request are read back after each action.
 * Some tests reopen the recordsets or replace the rights object, so the order of steps inside a
 * test matters.
 */
#include "tests/linkforms/NetworkStatusPaneFixture.h"

#include "app/CListCtrlEx.h"
#include "common/IOperatorRights.h"
#include "image/NetworkPasswords.h"
#include "link/LinkState.h"
#include "linkforms/NodeCommands.h"
#include "platform/WindowMessages.h"
#include "tests/support/ZeroedTableRows.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QToolButton>

namespace {

using namespace NodeMenu;

// The one network the fixture's data installs panels on; its nodes 1 to 3 are installed.
constexpr int kNetA = 1;

// Builds a 23-byte status reply with the address at byte 0 and the memory bits at byte 8. Each
// count is stored as two 16-bit halves, low half first, each half high byte first. For example,
// 1234 (0x000004D2) becomes 04 D2 00 00 at bytes 11 to 14.
QByteArray StatusRecord(std::uint8_t address, std::uint32_t packets, std::uint32_t bad, std::uint8_t memoryBits = 0)
{
    QByteArray record(23, '\0');
    record[0] = static_cast<char>(address);
    record[8] = static_cast<char>(memoryBits);
    const auto put = [&record](int first, std::uint32_t value) {
        record[first] = static_cast<char>(value >> 8);
        record[first + 1] = static_cast<char>(value);
        record[first + 2] = static_cast<char>(value >> 24);
        record[first + 3] = static_cast<char>(value >> 16);
    };
    put(11, packets);
    put(15, bad);
    return record;
}

// The record's size goes in the first message parameter and its address in the second, so the
// record must outlive the call; the pane answers 1 when it took the record.
void Send(QObject* pane, const QByteArray& record)
{
    EXPECT_EQ(SendAppMessage(pane, Msg::NodeStatus, static_cast<quintptr>(record.size()),
                             reinterpret_cast<qintptr>(record.constData())),
              1);
}

// The expected values fit 46000 + 10 × network + node: 46047 splits into network 4 and node 7, and
// (8, 8) gives 46088.
TEST(NodeButtonIds, IdentifierGivesNetworkAndNode)
{
    EXPECT_EQ(NodeButtons::NetworkOf(46047), 4);
    EXPECT_EQ(NodeButtons::NodeOf(46047), 7);
    EXPECT_EQ(NodeButtons::NodeButtonId(8, 8), 46088);
}

TEST_F(NetworkStatusPane, ButtonsAreKeyedByTheirIdentifiers)
{
    // Buttons are found by object name, the decimal identifier; network 4's button is named
    // "1316". A new pane starts its refresh timer with the details list hidden.
    EXPECT_EQ(pane->findChild<QToolButton*>("46047"), pane->NodeButton(4, 7));
    EXPECT_EQ(pane->findChild<QPushButton*>("1316"), pane->NetworkButton(4));
    EXPECT_TRUE(pane->IsRefreshRunning());
    EXPECT_FALSE(pane->StatusList()->isVisibleTo(pane.get()));
}

TEST_F(NetworkStatusPane, InstalledPanelsAreCaptionedWithNodeAndVestrelIds)
{
    ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 1"));
    const int nodeId = g_setVLNetworks.m_NodeID;
    for (int net = 1; net <= 8; ++net) {
        for (int node = 1; node <= 8; ++node) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(net).arg(node).toStdString());
            // Only installed panels get a "node:vestrel" caption, a tooltip and an icon; every
            // other slot reads "0:0" with icon 0.
            if (net == kNetA && node <= 3) {
                ASSERT_TRUE(g_setVestrels.FindByAddress(net, node));
                EXPECT_EQ(pane->NodeCaption(net, node), QStringLiteral("%1:%2").arg(nodeId).arg(g_setVestrels.m_VestrelID));
                EXPECT_EQ(pane->NodeButton(net, node)->toolTip(), g_setVestrels.GetNodeLabel());
                EXPECT_NE(pane->IconOf(net, node), 0);
            } else {
                EXPECT_EQ(pane->NodeCaption(net, node), "0:0");
                EXPECT_EQ(pane->IconOf(net, node), 0);
            }
        }
    }
    EXPECT_EQ(pane->NetworkButton(kNetA)->toolTip(), g_setVLNetworks.GetNetLabel(kNetA));
}

TEST_F(NetworkStatusPane, TimerFollowsTheQueueAndBlinks)
{
    // A suspended queue node makes two ticks show two different icons; once the node leaves the
    // queue, a tick clears its icon to 0.
    m_doc.m_netQueue.GetNode(kNetA, 2)->SetState(CNetQueueNode::Suspended);
    std::set<int> seen;
    for (int tick = 0; tick < 2; ++tick) {
        pane->OnTimer();
        seen.insert(pane->IconOf(kNetA, 2));
    }
    EXPECT_EQ(seen.size(), 2u) << "the configured and the live picture alternate";
    m_doc.m_netQueue.RemoveNode(kNetA, 2);
    pane->OnTimer();
    EXPECT_EQ(pane->IconOf(kNetA, 2), 0);
}

TEST_F(NetworkStatusPane, StatusRecordFillsTheNodesRowAndKeepsCountsOfAllOnes)
{
    // Address 0x12 is looked up as node 2 of network 1; memory bits 3 give two problem texts and
    // one error line to the host.
    Send(pane.get(), StatusRecord(0x12, 1234, 56, 3));
    ASSERT_EQ(pane->StatusList()->topLevelItemCount(), 1);
    QTreeWidgetItem* row = pane->StatusList()->topLevelItem(0);
    ASSERT_TRUE(g_setVestrels.FindByAddress(kNetA, 2));
    EXPECT_EQ(row->text(0), g_setVestrels.GetNodeLabel());
    EXPECT_EQ(row->text(1), "1234");
    EXPECT_EQ(row->text(2), "56");
    EXPECT_EQ(row->text(3), "Invalid memory config, Out of memory");
    EXPECT_EQ(host.errorTexts, QStringList{"SUPV_2 BIT 0 Set"});

    // All-ones counts leave the shown counts as they were, clear the problem text and add no new
    // error line.
    Send(pane.get(), StatusRecord(0x12, 0xFFFFFFFF, 0xFFFFFFFF));
    ASSERT_EQ(pane->StatusList()->topLevelItemCount(), 1) << "one row per node";
    EXPECT_EQ(row->text(1), "1234");
    EXPECT_EQ(row->text(2), "56");
    EXPECT_EQ(row->text(3), "");
    EXPECT_EQ(host.errorTexts.size(), 1);
}

TEST_F(NetworkStatusPane, StatusRecordOfAnUnknownNodeGoesOnTopAsNewNode)
{
    // 0x11 is an installed node; 0x17 is not, so its row is labelled as a new node and inserted at
    // the top.
    Send(pane.get(), StatusRecord(0x11, 1, 0));
    Send(pane.get(), StatusRecord(0x17, 2, 0));
    ASSERT_EQ(pane->StatusList()->topLevelItemCount(), 2);
    EXPECT_EQ(pane->StatusList()->topLevelItem(0)->text(0), "[A7]  New Node");
}

// A controller table that cannot be read is told once a node, not at each
// of its replies, and the node's row is shown all the same.
TEST_F(NetworkStatusPane, ControllerTableThatCannotBeReadIsToldOnceANode)
{
    // Zeroing the rows and reopening both recordsets makes every lookup fail. Three replies from
    // each of two nodes should therefore give exactly two boxes, and the later unknown node's row
    // sits on top.
    const QString table = g_setVestrels.GetDefaultDBName();
    ASSERT_TRUE(ZeroTableRows(table, "Vestrels"));
    g_setVestrels.Open();
    g_setVLNetworks.Open();
    for (int reply = 0; reply < 3; ++reply) {
        Send(pane.get(), StatusRecord(0x12, 1, 0));
        Send(pane.get(), StatusRecord(0x13, 1, 0));
    }
    const QString damaged = "'" + table + "' is damaged, or a read of it failed.";
    EXPECT_EQ(boxes.Texts(), QStringList({damaged, damaged}));
    ASSERT_EQ(pane->StatusList()->topLevelItemCount(), 2);
    EXPECT_EQ(pane->StatusList()->topLevelItem(0)->text(0), "[A3]  New Node");
}

TEST_F(NetworkStatusPane, DetailsNeedTheConnectionAndToggle)
{
    // Without a connection the command shows a box and leaves the list hidden; once connected,
    // each call toggles the list and the button caption.
    pane->OnDetails();
    EXPECT_EQ(boxes.Texts(), QStringList{"Must be connected to the network to execute this command."});
    EXPECT_FALSE(pane->StatusList()->isVisibleTo(pane.get()));
    host.connectedNet = kNetA;
    pane->OnDetails();
    EXPECT_TRUE(pane->StatusList()->isVisibleTo(pane.get()));
    EXPECT_EQ(pane->DetailsButton()->text(), "Details <<");
    pane->OnDetails();
    EXPECT_FALSE(pane->StatusList()->isVisibleTo(pane.get()));
    EXPECT_EQ(pane->DetailsButton()->text(), "&Details >>");
}

TEST_F(NetworkStatusPane, NodeWithoutQueueEntrySaysWhy)
{
    struct Case
    {
        int connectedNet;
        const char* text;
    };
    const Case cases[] = {
        {0, "Must be connected to the network to execute this command."},
        {2, "Must be connected to this network to execute this command."},
        {kNetA, "This node has not responded to a poll,"},
    };
    // Taking node 2 out of the queue leaves only the connection state to pick the box text. Each
    // case gets its own box script, and no menu appears.
    m_doc.m_netQueue.RemoveNode(kNetA, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host.connectedNet = c.connectedNet;
        MessageBoxScript local;
        Click(kNetA, 2, kResetNode);
        EXPECT_EQ(local.Texts(), QStringList{c.text});
        EXPECT_TRUE(menuItems.empty());
    }
}

TEST_F(NetworkStatusPane, InstalledPanelMenuOffersFirmwareUpdateOnlyWithTheProgram)
{
    // Before the reflasher program exists and commands are prepared, the menu has no firmware item
    // and clearing the queue is disabled.
    Click(kNetA, 2);
    ASSERT_TRUE(Item(kNodeSetup));
    EXPECT_TRUE(Item(kDeleteNode)->enabled);
    EXPECT_FALSE(Item(kClearNodeQueue)->enabled) << "offline and nothing stored for the node";
    EXPECT_FALSE(Item(kFirmwareUpdate));

    // An empty file at the program's path is enough for the firmware item to appear.
    const QString program = m_doc.BuildPath(CWFDoc::kReflasher, QString());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    Click(kNetA, 2);
    ASSERT_TRUE(Item(kFirmwareUpdate));
    EXPECT_EQ(Item(kFirmwareUpdate)->text, "&Firmware Update");
    EXPECT_TRUE(Item(kClearNodeQueue)->enabled) << "the node has stored commands";
}

// An operator without the node right.
struct NoNodeRight : IOperatorRights
{
    // Installs itself as the global rights for its lifetime and removes itself on destruction, so
    // it must not outlive the test. Every privilege except the node privilege is granted.
    NoNodeRight() { SetOperatorRights(this); }
    ~NoNodeRight() override { SetOperatorRights(nullptr); }
    int IsAdministrator() const override { return 0; }
    bool HasPrivilege(int privilege) const override { return privilege != NodeCommands::kNodePrivilege; }
};

TEST_F(NetworkStatusPane, WithoutTheNodeRightDeleteIsGreyAndEmptyNodesOfferNothing)
{
    const NoNodeRight rights;
    Click(kNetA, 2);
    // Without the node right, a click shows the rights box and greys Delete while Reset stays
    // enabled. An empty node that has answered a status poll then offers no menu at all.
    EXPECT_EQ(boxes.Texts(), QStringList{"AfxCanOperatorDo returned 0"});
    ASSERT_TRUE(Item(kDeleteNode));
    EXPECT_FALSE(Item(kDeleteNode)->enabled);
    EXPECT_TRUE(Item(kResetNode)->enabled);

    host.connectedNet = kNetA;
    m_doc.m_netQueue.SetNodeState(kNetA, 5, CNetCommandQueue::kReasonStatusReply);
    Click(kNetA, 5);
    EXPECT_TRUE(menuItems.empty());
}

TEST_F(NetworkStatusPane, EmptyNodeWithAnEntryOffersInstallation)
{
    host.connectedNet = kNetA;
    // With the node right, the same empty, answering node offers exactly Install and Download in
    // that order.
    m_doc.m_netQueue.SetNodeState(kNetA, 5, CNetCommandQueue::kReasonStatusReply);
    Click(kNetA, 5);
    ASSERT_EQ(menuItems.size(), 2u);
    EXPECT_EQ(menuItems[0].text, "&Install Panel");
    EXPECT_EQ(menuItems[1].text, "D&ownload All Memory");
}

TEST_F(NetworkStatusPane, ReprogramRecordsTheSingleNodeAndMarksIt)
{
    // With no data shown, one reprogram click records request 1 for that single node. With data
    // shown, the request is cleared instead. Each click marks its node's address, so both 0x13 and
    // 0x12 end up in the list.
    Click(kNetA, 3, kReprogramNode);
    EXPECT_EQ(g_pendingNodeRequest.request, 1u);
    EXPECT_EQ(g_pendingNodeRequest.network, kNetA);
    EXPECT_EQ(g_pendingNodeRequest.node, 3);
    host.dataShown = true;
    Click(kNetA, 2, kReprogramNode);
    EXPECT_EQ(g_pendingNodeRequest.request, 0u) << "with data to program the whole run is due";
    EXPECT_EQ(host.marked, (std::vector<std::uint8_t>{0x13, 0x12}));
}

TEST_F(NetworkStatusPane, ClearQueueAsksToGoOfflineThenWarns)
{
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    host.connectedNet = kNetA;
    // The first box asks about going offline; No leaves both the connection and the queue alone.
    boxes.Answer(IDNO);
    Click(kNetA, 2, kClearNodeQueue);
    EXPECT_EQ(host.disconnects, 0);
    EXPECT_TRUE(m_doc.HasQueuedCommand(kNetA, 2));

    boxes.Answer(IDYES);
    boxes.Answer(IDOK);
    // Yes, then OK to the warning, which is the third box seen counting the earlier No. Only node
    // 2's commands go; node 3's stay queued.
    Click(kNetA, 2, kClearNodeQueue);
    EXPECT_EQ(host.disconnects, 1);
    ASSERT_EQ(boxes.Texts().size(), 3);
    EXPECT_EQ(boxes.Texts()[2], "WARNING: Clearing the queue for this node may cause improper operation.\n\n"
                                "IT IS STONGLY RECOMMENDED THAT YOU REPROGRAM ENTIRE NODE \n"
                                "TO ENSURE THAT IT HAS THE LASTEST INFORMATION.");
    EXPECT_FALSE(m_doc.HasQueuedCommand(kNetA, 2));
    EXPECT_TRUE(m_doc.HasQueuedCommand(kNetA, 3));

    Click(kNetA, 2, kClearNodeQueue);
    EXPECT_EQ(boxes.Texts().back(), "There are no commands in the queue for this node.");
}

class DeleteNode : public NetworkStatusPane
{
protected:
    // Paths come from the document, the same way the pane builds them for deletion.
    QString PanelFile(int kind, const QString& name) const { return m_doc.BuildPath(kind, name); }

    // Every field of a floor row is set to nonzero values (Sched 3, each cab 7), so a sum of 0
    // shows that the row no longer holds any of them.
    void AddFloorRow(int node, std::uint8_t index)
    {
        g_setFloorNames.AddNew();
        g_setFloorNames.m_Index = index;
        g_setFloorNames.m_Net = kNetA;
        g_setFloorNames.m_Node = static_cast<std::uint8_t>(node);
        g_setFloorNames.m_Name = QStringLiteral("Floor %1").arg(index);
        g_setFloorNames.m_Sched = 3;
        g_setFloorNames.m_Cab1 = g_setFloorNames.m_Cab2 = g_setFloorNames.m_Cab3 = g_setFloorNames.m_Cab4 = 7;
        g_setFloorNames.Update();
    }
    // Sched and the four cab fields of the node's floor rows, summed.
    int FloorFields(int node)
    {
        int sum = 0;
        const QString rows = QStringLiteral("Net = 1 AND Node = %1").arg(node);
        for (bool f = g_setFloorNames.FindFirst(rows); f; f = g_setFloorNames.FindNext(rows))
            sum += g_setFloorNames.m_Sched + g_setFloorNames.m_Cab1 + g_setFloorNames.m_Cab2 + g_setFloorNames.m_Cab3
                + g_setFloorNames.m_Cab4;
        return sum;
    }
};

TEST_F(DeleteNode, MasterGoesWithItsFilesQueueFloorsAndPasswordEntry)
{
    // Deleting node 1, which holds the network's password entry, is expected to reset that entry
    // to its default. It also removes both panel files, the queue node, its commands and its floor
    // values, while node 2's floor sum stays 3 + 4 × 7 = 31.
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    ASSERT_TRUE(m_doc.HasQueuedCommand(kNetA, 1));
    ASSERT_TRUE(g_setVestrels.FindByAddress(kNetA, 1));
    const QString fileName = g_setVestrels.GetFileName();
    ASSERT_TRUE(QFile::exists(PanelFile(CWFDoc::kVestrels, fileName)));
    ASSERT_TRUE(QFile::exists(PanelFile(CWFDoc::kLastProgrammed, fileName)));
    ASSERT_TRUE(NetworkPasswords::Remote(kNetA));
    AddFloorRow(1, 1);
    AddFloorRow(2, 2);
    m_doc.m_netQueue.GetNode(kNetA, 1)->m_reprogramAll = 1;

    boxes.Answer(IDYES);
    Click(kNetA, 1, kDeleteNode);

    EXPECT_FALSE(g_setVestrels.FindByAddress(kNetA, 1));
    EXPECT_FALSE(QFile::exists(PanelFile(CWFDoc::kVestrels, fileName)));
    EXPECT_FALSE(QFile::exists(PanelFile(CWFDoc::kLastProgrammed, fileName)));
    EXPECT_FALSE(m_doc.m_netQueue.GetNode(kNetA, 1));
    EXPECT_FALSE(m_doc.HasQueuedCommand(kNetA, 1));
    EXPECT_TRUE(m_doc.HasQueuedCommand(kNetA, 2));
    EXPECT_EQ(*NetworkPasswords::Remote(kNetA), RemotePassword{});
    EXPECT_EQ(FloorFields(1), 0);
    EXPECT_EQ(FloorFields(2), 3 + 4 * 7);
    EXPECT_EQ(pane->NodeCaption(kNetA, 1), "0:0");
    EXPECT_EQ(m_doc.GetDataToProgram(), 1);
}

TEST_F(DeleteNode, SlaveLeavesTheNetworksPasswordEntry)
{
    ASSERT_TRUE(NetworkPasswords::Remote(kNetA));
    // Deleting node 3 removes its row but leaves the network's password entry exactly as it was.
    const RemotePassword before = *NetworkPasswords::Remote(kNetA);
    boxes.Answer(IDYES);
    Click(kNetA, 3, kDeleteNode);
    EXPECT_FALSE(g_setVestrels.FindByAddress(kNetA, 3));
    EXPECT_EQ(*NetworkPasswords::Remote(kNetA), before);
}

TEST_F(DeleteNode, NoKeepsEverything)
{
    // Answering No keeps both the recordset row and the queue node.
    boxes.Answer(IDNO);
    Click(kNetA, 2, kDeleteNode);
    EXPECT_TRUE(g_setVestrels.FindByAddress(kNetA, 2));
    EXPECT_TRUE(m_doc.m_netQueue.GetNode(kNetA, 2));
}

TEST_F(DeleteNode, StoredNameThatIsNotAPlainFileNameDeletesNoFile)
{
    struct Case
    {
        int node;
        const char* name;
    };
    // Names with a path part or a leading dot still lose the row on deletion, but the file at the
    // path built from the name must survive.
    for (const Case& c : {Case{2, "../x"}, Case{3, ".hidden"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(g_setVestrels.FindByAddress(kNetA, c.node));
        g_setVestrels.Edit();
        g_setVestrels.m_FileName = QString::fromLatin1(c.name);
        g_setVestrels.Update();
        const QString target = PanelFile(CWFDoc::kVestrels, QString::fromLatin1(c.name));
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        boxes.Answer(IDYES);
        Click(kNetA, c.node, kDeleteNode);
        EXPECT_FALSE(g_setVestrels.FindByAddress(kNetA, c.node)) << "the row still goes";
        EXPECT_TRUE(QFile::exists(target));
    }
}

} // namespace

namespace {

TEST_F(NetworkStatusPane, InstallingWaitsForTheQueueToBeSent)
{
    // While prepared commands are still unsent, installing is refused with a box and node 5's link
    // state stays unknown. Once the commands are cleared, it is allowed and the state becomes
    // answering. The state table is indexed from zero, so [0][4] is network 1, node 5.
    NodeCommands commands(m_doc, host);
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    EXPECT_FALSE(commands.MayInstallPanel(1, 5));
    EXPECT_EQ(boxes.Texts(), QStringList{"Commands must be sent to the network before Installing a panel."});
    EXPECT_EQ(NodeLinkState[0][4], kNodeStateUnknown);
    ASSERT_TRUE(m_doc.ClearNetCommands());
    EXPECT_TRUE(commands.MayInstallPanel(1, 5));
    EXPECT_EQ(NodeLinkState[0][4], kNodeStateAnswers);
}

} // namespace
