/*
 * Builds a test fixture that runs the program through the real serial transport and CCommLink
 * against simulated panels on network A, plus helpers that make stored events and check the event
 * log against them. StoredEventOf turns a node, an index and a time into a 16-byte event.
 * GiveEvents loads those events into a panel, and ExpectLogHolds rebuilds the same bytes and
 * compares each log row with them field by field. SetUp empties the event log before the panels
 * are reached. TearDown disconnects the link and releases the port before the base teardown runs.
 */
#pragma once

#include "common/ICommControlForm.h"
#include "common/ProgramObjects.h"
#include "link/CCommLink.h"
#include "link/CCommPort.h"
#include "link/CSerialTransport.h"
#include "link/LinkConnection.h"
#include "link/LinkState.h"
#include "link/LinkTiming.h"
#include "link/NetCommandKinds.h"
#include "link/StoredEventRules.h"
#include "link/WireFrame.h"
#include "platform/Profile.h"
#include "tests/app/ProgrammingRunFixture.h"
#include "tests/fixtures/LinkMessageRecorder.h"
#include "tests/fixtures/PanelLine.h"
#include "tests/fixtures/SimulatedNetwork.h"
#include "tests/link/FakeLinkParts.h"

#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <map>
#include <set>

// The communication form as the shell's helpers see it, over the link.
class LinkFormStandIn : public ICommControlForm
{
public:
    // Registers itself as the shell's form for its whole lifetime; the destructor clears that
    // registration again.
    explicit LinkFormStandIn(CCommLink& link) : m_link(link) { SetCommControlForm(this); }
    ~LinkFormStandIn() override { SetCommControlForm(nullptr); }
    bool IsConnected() const override { return m_link.IsConnected() != 0; }
    void Disconnect() override { m_link.Disconnect(); }
    // Reports success without touching the link.
    int GoOnline() override { return 1; }
    void ServiceQueue() override { m_link.ServiceQueue(); }

private:
    CCommLink& m_link;
};

namespace EventCollection {

inline constexpr int kNetA = 1;

// Stored event number i of a node at the panel's reading of the clock:
// every one different, of a type whose rule keeps the bytes.
inline QByteArray StoredEventOf(int node, int i, const QDateTime& time)
{
    // The type cycles with the index, so event 9 gets type 12.
    static constexpr std::uint8_t kTypes[] = {10, 12, 16, 17, 19, 20, 21, 22};
    const int minutes = time.time().hour() * 60 + time.time().minute();
    const int day = time.date().day();
    QByteArray event(16, '\0');
    event[0] = char(kTypes[i % std::size(kTypes)]);
    // Packs the time into bytes 1-4 at a 4-second resolution. For 2024-05-01 08:00:04, minutes is
    // 480 and day is 1, so the bytes are 24, 0x50, 0x9E and 0x01.
    event[1] = char(time.date().year() - 2000);
    event[2] = char(time.date().month() << 4 | day >> 1);
    event[3] = char((day & 1) << 7 | minutes >> 4);
    event[4] = char((minutes & 15) << 4 | time.time().second() / 4);
    // Bytes 5-9 depend on the node, so node 2 gives 0x25 to 0x29 and no two nodes share ids.
    for (int b = 5; b <= 9; ++b)
        event[b] = char(node * 16 + b);
    // The index goes big-endian into bytes 10-11, and ExpectLogHolds reads it back as m_Id5 << 8 |
    // m_Id6.
    event[10] = char(i >> 8);
    event[11] = char(i & 0xFF);
    event[12] = char(i % 7);
    event[13] = char(i % 5);
    event[14] = char(i % 3);
    event[15] = char(node);
    return event;
}

// The same with a valid time four seconds after the one before.
inline QByteArray StoredEventOf(int node, int i)
{
    // The 4-second step matches the packing's resolution, so every index gets a distinct encoded
    // time.
    return StoredEventOf(node, i, QDateTime(QDate(2024, 5, 1), QTime(8, 0), QTimeZone::utc()).addSecs(4 * i));
}

// Every stored event of the nodes' first count events is in the log
// exactly once, field by field; nothing else is.
inline void ExpectLogHolds(const std::map<int, int>& countByNode)
{
    // Keyed by the log's net-node value (0x10 | node) and the event index, the same key each row
    // is looked up by.
    std::map<std::pair<int, int>, QByteArray> expected;
    for (const auto& [node, count] : countByNode) {
        for (int i = 0; i < count; ++i)
            expected[{0x10 | node, i}] = EventCollection::StoredEventOf(node, i);
    }
    // Requeries so that rows the link wrote since the last query are read.
    g_setEventLog.Requery();
    std::set<std::pair<int, int>> seen;
    int rows = 0;
    for (g_setEventLog.MoveFirst(); !g_setEventLog.IsEOF(); g_setEventLog.MoveNext(), ++rows) {
        const std::pair<int, int> key{g_setEventLog.m_NetNode, g_setEventLog.m_Id5 << 8 | g_setEventLog.m_Id6};
        SCOPED_TRACE(testing::Message() << "node " << key.first << " event " << key.second);
        EXPECT_TRUE(seen.insert(key).second) << "stored twice";
        const auto it = expected.find(key);
        // An ASSERT here returns from the helper, so the first unknown row ends the check.
        ASSERT_NE(it, expected.end()) << "not an event of the panels";
        const QByteArray& e = it->second;
        const auto at = [&](int i) { return static_cast<std::uint8_t>(e[i]); };
        EXPECT_EQ(g_setEventLog.m_Type, at(0));
        // Compared with the decoded bytes, not the input time, so the 4-second packing does not
        // cause a mismatch.
        EXPECT_EQ(g_setEventLog.m_Time, *StoredEvent::DecodeTime(e));
        const std::uint8_t ids[] = {g_setEventLog.m_Id0, g_setEventLog.m_Id1, g_setEventLog.m_Id2,
                                    g_setEventLog.m_Id3, g_setEventLog.m_Id4};
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(ids[b], at(5 + b));
        EXPECT_EQ(g_setEventLog.m_Mod, at(12));
        EXPECT_EQ(g_setEventLog.m_Ctx, at(13));
        EXPECT_EQ(g_setEventLog.m_Ctx2, at(14));
        EXPECT_EQ(g_setEventLog.m_Ctx3, at(15));
    }
    // Together with the duplicate and unknown-row checks, an equal count shows that every expected
    // event was stored.
    EXPECT_EQ(rows, static_cast<int>(expected.size()));
}

} // namespace EventCollection

// The demo installation (network A, nodes 1-3) connected through the real
// serial link to simulated panels that hold stored events.
class EventCollectionRun : public ProgrammingRun
{
protected:
    // The order matters: the log is emptied before the panels are reached, and status records are
    // set only after that succeeds.
    void SetUp() override
    {
        ProgrammingRun::SetUp();
        if (HasFatalFailure())
            return;
        ResetLinkRunState();
        // Every network's queue starts in the normal state.
        NetQueueState.fill(kNetworkStateNormal);
        // The log then holds the panels' events alone, not the demo's.
        g_setEventLog.DeleteAll();
        g_setEventLog.Requery();
        ReachPanelsOn(line);
        if (HasFatalFailure())
            return;
        for (int node : {1, 2, 3})
            line.WithNode(node, [](PanelSimulator& panel) { panel.SetStatusRecord(PanelSimulator::SupportedStatus()); });
        // Points the host at the recorder so that the link's messages are captured.
        host.pane = &pane;
        link.FillNetworkCombo();
    }
    void TearDown() override
    {
        // Disconnects while the port still exists, then drops the port before the base fixture
        // tears down.
        link.Disconnect();
        CommPort.reset();
        ProgrammingRun::TearDown();
    }

    // Gives indices 0 to count-1, which are exactly the events ExpectLogHolds expects for that
    // count.
    void GiveEvents(int node, int count)
    {
        line.WithNode(node, [&](PanelSimulator& panel) {
            for (int i = 0; i < count; ++i)
                panel.AddStoredEvent(EventCollection::StoredEventOf(node, i));
        });
    }
    QList<QByteArray> EventsHeldBy(int node)
    {
        QList<QByteArray> events;
        line.WithNode(node, [&](PanelSimulator& panel) { events = panel.StoredEvents(); });
        return events;
    }
    // Acknowledgements the program sent to a node.
    int AcksTo(int node) const
    {
        // Counts frames sent by the program whose code byte is Ack and whose address low nibble is
        // the node; each bool adds 0 or 1.
        int acks = 0;
        for (const PanelLine::Traffic& t : line.TrafficLog())
            acks += t.fromProgram && Frame::ByteAt(t.frame, Frame::kCodeOffset) == NetKind::Ack
                && (Frame::ByteAt(t.frame, Frame::kAddressOffset) & 0x0F) == node;
        return acks;
    }

    void ExpectLogHolds(const std::map<int, int>& countByNode) { EventCollection::ExpectLogHolds(countByNode); }

    MessageBoxScript boxes;
    // Scales the link's timing down for the fixture's lifetime.
    LinkTiming::ScopedScale timing{0.02};
    PanelLine line{EventCollection::kNetA, {1, 2, 3}};
    CSerialTransport transport;
    FakeLinkHost host;
    LinkMessageRecorder pane;
    // Declared after transport and host, which it binds to by reference; form is built last, over
    // the finished link.
    CCommLink link{m_doc.m_netQueue, m_doc, transport, host};
    LinkFormStandIn form{link};
};
