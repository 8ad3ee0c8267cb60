/*
 * Drives the link engine (CCommLink) over a real serial transport to simulated panels on a
 * pseudo-terminal PanelLine, and checks what each run leaves: the stored command rows and files,
 * the panels' banks against the installation's files, node and network states, and network A's
 * task-log result. The LinkRun fixture builds on ProgrammingRun, points COM1 at the line, and
 * routes the link's connect lines into `lines` and its messages into a RecordingPane. Most tests
 * call PrepareNetworkProgramming, then Connect, then RunUntilSent, in that order. Request hooks on
 * the line decide, frame by frame, whether a panel answers, holds or drops a request. ModemLinkRun
 * puts a modem on the line, and TwoNetworkLinkRun adds a second network on its own line.
 */
#include "app/TaskSchedulerLog.h"
#include "link/CCommLink.h"
#include "link/CCommPort.h"
#include "link/CModem.h"
#include "image/CVLMemory.h"
#include "link/CSerialTransport.h"
#include "link/LinkConnection.h"
#include "link/LinkState.h"
#include "link/LinkTiming.h"
#include "link/NetCommandKinds.h"
#include "link/NetRunResults.h"
#include "link/WireFrame.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "tests/app/AnnexController.h"
#include "tests/app/PanelBanks.h"
#include "tests/app/ProgrammingRunFixture.h"
#include "tests/fixtures/LinkMessageRecorder.h"
#include "tests/fixtures/ModemOnLine.h"
#include "tests/fixtures/PanelLine.h"
#include "tests/link/FakeLinkParts.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Network A's number for the line and queue lookups; the state arrays below count from zero, so
// network A is row 0 and node A3 is column 2.
constexpr int kNetA = 1;
// The factor every LinkRun test hands to LinkTiming::ScopedScale for the link's timings.
constexpr double kFastLink = 0.02;
// Written into network A's row by SetUp, and into B's row by TwoNetworkLinkRun.
// WrongPasswordEndsTheAttemptOffLine shows the panels refuse any other value.
const QString kPanelPassword = QStringLiteral("123456");

// The right pane: which messages reached it.
struct RecordingPane : QObject
{
    // Only the application's own message events are recorded and reported as handled; every other
    // event goes to QObject so the pane still behaves as an ordinary object.
    bool event(QEvent* e) override
    {
        if (e->type() != AppMessageEvent::Type())
            return QObject::event(e);
        received.push_back(static_cast<AppMessageEvent*>(e)->msg);
        return true;
    }
    // True if the message arrived at any point; order and repeats are ignored.
    bool Got(unsigned msg) const { return std::find(received.begin(), received.end(), msg) != received.end(); }
    std::vector<unsigned> received;
};

// The demo installation (network A, nodes 1-3) programmed through the real
// serial link to simulated panels on a pseudo-terminal.
// What the run's end leaves for the task log of network A: a failed
// network's reason line and its result line.
QString ResultOfNetA(CWFDoc& doc)
{
    // The queue is settled into NetRunResults first, so the lines reflect the end of the run and
    // not a moment in the middle of it.
    NetRunResults::Settle(doc.m_netQueue, doc);
    std::array<int, kTaskNetworkCount> results;
    results.fill(kTaskNetUnused);
    // Only network A's result is filled in and every other slot is unused, so the text holds
    // network A's lines alone. For example, "\nNet A passed.", or "\n<reason>\nNet A failed.".
    results[0] = NetTaskResult[0];
    return TaskSchedulerLog::ResultLines(TaskMode::Update, results, 0, TaskSchedulerLog::NetReasons(), false,
                                         TaskSchedulerLog::NetNotes());
}

// A new run: nothing failed yet; the link connects afresh, so a node
// suspended in the last one is polled back.
void StartAnotherRun(CCommLink& link)
{
    // The link is disconnected before the results are reset, so the next Connect logs in and polls
    // again instead of carrying on the old connection.
    link.Disconnect();
    NetRunResults::Reset();
}

class LinkRun : public ProgrammingRun
{
protected:
    void SetUp() override
    {
        ProgrammingRun::SetUp();
        if (HasFatalFailure())
            return;
        // Link state is global; clearing it and marking every network normal keeps one test's
        // suspensions and failures out of the next.
        ResetLinkRunState();
        NetQueueState.fill(kNetworkStateNormal);
        // The global port must exist before the link connects, and TearDown releases it only after
        // the link has disconnected.
        CommPort = std::make_unique<CCommPort>();
        Profile::WriteString(QStringLiteral("Ports"), QStringLiteral("COM1"), line.SlavePath());
        SetPassword(kPanelPassword);
        // Each panel is given the status record the simulator calls supported. FirstStatusReply
        // shows that changing its bytes 17 and 18 changes the firmware version the program reads.
        for (int node : {1, 2, 3})
            line.WithNode(node, [](PanelSimulator& panel) { panel.SetStatusRecord(PanelSimulator::SupportedStatus()); });
        // Messages the link sends to its right pane are recorded by `pane`, which
        // TwoNetworkLinkRun checks for NetworkChanged.
        host.pane = &pane;
        link.FillNetworkCombo();
    }
    void TearDown() override
    {
        link.Disconnect();
        CommPort.reset();
        ProgrammingRun::TearDown();
    }

    // Edits network A's row of the global network set in place, through the Edit and Update pair,
    // so the next Connect logs in with this password.
    static void SetPassword(const QString& password)
    {
        ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 1"));
        g_setVLNetworks.Edit();
        g_setVLNetworks.m_Password = password;
        g_setVLNetworks.Update();
    }

    // Runs the link until the store is empty and nothing is in flight.
    bool RunUntilSent(int boundMs = 20000)
    {
        return LinkMessageRecorder::WaitUntil(
            [&] { return m_doc.GetPendingCommandCount() == 0 && !link.IsInFlight(); }, boundMs);
    }

    // Nodes left out of the list are the ones a test expects a fault to have left unequal.
    void ExpectPanelsEqualTheFiles(std::initializer_list<int> nodes) { ExpectPanelBanksEqualTheFiles(m_doc, line, nodes); }

    // The operator was told the command file was not sent and the network
    // failed naming it; then a clean run sends everything and passes.
    void ExpectUnreadableCommandNamedThenACleanRunPasses(const MessageBoxScript& shown, const QString& name,
                                                         bool keptAside)
    {
        // The box is shown while the link runs on its own, so the text is waited for rather than
        // read at once. All texts are joined with '|' so the prefix check sees the first one.
        ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return !shown.Texts().isEmpty(); }));
        const QString told = shown.Texts().join('|');
        EXPECT_TRUE(told.startsWith(QStringLiteral("Command file %1 could not be read and was not sent.").arg(name)))
            << told.toStdString();
        // keptAside says whether the file was moved aside; the box mentions where it is kept only
        // in that case.
        EXPECT_EQ(told.contains("It is kept as"), keptAside) << told.toStdString();
        EXPECT_EQ(ResultOfNetA(m_doc), QStringLiteral("\nCommand file %1 could not be read.\nNet A failed.").arg(name));

        // The clean run must prepare again, because the mark set for the unreadable file's node is
        // what brings the commands that reprogram it.
        StartAnotherRun(link);
        ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
        ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
        ASSERT_TRUE(RunUntilSent());
        ExpectPanelsEqualTheFiles({1, 2, 3});
        EXPECT_EQ(ResultOfNetA(m_doc), "\nNet A passed.");
    }

    // The node's row carries the mark for a full reprogram.
    bool Marked(int node)
    {
        // Bit 0 of a node's flags is the full-reprogram mark, the same bit the tests set with
        // SetFlags(node, 1).
        return (FlagsOf(node) & 1) != 0;
    }

    // Scripts the answers to message boxes and records their texts; tests queue answers with
    // Answer before the call that shows the box.
    MessageBoxScript boxes;
    // Declared before the line and the link, so the scaled timings are in force while they are
    // built.
    LinkTiming::ScopedScale timing{kFastLink};
    PanelLine line{kNetA, {1, 2, 3}};
    CSerialTransport transport;
    FakeLinkHost host;
    RecordingPane pane;
    // Built from the document's queue, the transport and the host, all of which are declared or
    // inherited before it, so they exist when the link is constructed.
    CCommLink link{m_doc.m_netQueue, m_doc, transport, host};
    QStringList lines;
    // Connected when the fixture is built, so every connect line of every attempt in a test,
    // retries included, is captured in order.
    QMetaObject::Connection linesConnection =
        QObject::connect(&link, &CCommLink::connectLine, [this](const QString& text) { lines << text; });
};

TEST_F(LinkRun, StoredRunLeavesNothingAndThePanelsEqualTheFiles)
{
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    const int stored = m_doc.GetPendingCommandCount();
    ASSERT_GT(stored, 0);
    // Connect returns 1 when connected; on failure the streamed connect lines explain why.
    ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains("Connected to network."));
    ASSERT_TRUE(RunUntilSent());
    EXPECT_EQ(RowCount(), 0);
    // Every command file is removed with its row, so the queue's folder ends with no files at all.
    EXPECT_TRUE(QDir(m_doc.BuildPath(CWFDoc::kNetCommands, QString())).entryList(QDir::Files).isEmpty());
    ExpectPanelsEqualTheFiles({1, 2, 3});
}

TEST_F(LinkRun, WrongPasswordEndsTheAttemptOffLine)
{
    SetPassword("580317");
    // Cancel is the answer to the box the failed connect shows, so no retry is offered.
    boxes.Answer(IDCANCEL);
    EXPECT_EQ(link.Connect(), 0);
    EXPECT_TRUE(lines.contains("Wrong password.")) << lines.join('|').toStdString();
    EXPECT_FALSE(link.IsConnected());
    int logins = 0;
    // A frame whose code byte is 1 is a login, so counting the program's frames with that code
    // counts its login attempts.
    for (const PanelLine::Traffic& t : line.TrafficLog())
        logins += t.fromProgram && Frame::ByteAt(t.frame, Frame::kCodeOffset) == 1;
    EXPECT_EQ(logins, 1) << "a wrong password is not retried";
}

bool IsRequest(const QByteArray& frame, std::uint8_t address, std::initializer_list<std::uint8_t> codes)
{
    // The code's top bit is masked off, so a code sent with bit 7 set still matches. Addresses are
    // 0x10 plus the node, for example 0x13 for A3.
    const std::uint8_t code = Frame::ByteAt(frame, Frame::kCodeOffset) & 0x7F;
    return Frame::ByteAt(frame, Frame::kAddressOffset) == address && std::find(codes.begin(), codes.end(), code) != codes.end();
}

TEST_F(LinkRun, CorruptAndLostRepliesWithinTheRetriesLoseNothing)
{
    // A2 gets corrupt, negatively acknowledged and dropped replies, which the test expects the
    // link's retries to absorb; so no rows remain and no flash-failure notice is shown.
    line.WithNode(2, [](PanelSimulator& panel) {
        panel.InjectFault(PanelSimulator::Fault::Corrupt, 2);
        panel.InjectFault(PanelSimulator::Fault::Nak, 1, 1);
        panel.InjectFault(PanelSimulator::Fault::Drop, 1);
    });
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
    ASSERT_TRUE(RunUntilSent());
    EXPECT_EQ(RowCount(), 0);
    ExpectPanelsEqualTheFiles({1, 2, 3});
    EXPECT_EQ(host.flashFailedNotices, 0);
}

TEST_F(LinkRun, LateAcknowledgementCompletesNoOtherWrite)
{
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    // A3's first write is answered only after its resend was; the frame of
    // the command after it never reaches the panel the first time.
    std::atomic<int> writesToA3{0};
    // Writes to A3 carry code 7 or 5. The first is held back, the third is dropped, and every
    // other write is answered.
    line.SetRequestHook([&](const QByteArray& request) {
        if (!IsRequest(request, 0x13, {7, 5}))
            return PanelLine::RequestAction::Answer;
        const int write = ++writesToA3;
        return write == 1 ? PanelLine::RequestAction::Hold
            : write == 3  ? PanelLine::RequestAction::Drop
                          : PanelLine::RequestAction::Answer;
    });
    ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
    // The held reply is released only once the resend is out, either as the third write or as the
    // second with nothing in flight. That way the late acknowledgement arrives while another write
    // is pending.
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil(
        [&] { return writesToA3 >= 3 || (writesToA3 == 2 && !link.IsInFlight()); }));
    line.ReleaseHeld();
    ASSERT_TRUE(RunUntilSent());
    // The dropped third write has to be sent again, so a fourth write at least reaches A3.
    EXPECT_GE(writesToA3.load(), 4);
    ExpectPanelsEqualTheFiles({1, 2, 3});
}

TEST_F(LinkRun, QuietNodeIsSuspendedMarkedAndBroughtEqualLater)
{
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    std::atomic<bool> a3Quiet{false};
    // From A3's first write with code 7, every frame to A3 is dropped, polls included.
    line.SetRequestHook([&](const QByteArray& request) {
        if (Frame::ByteAt(request, Frame::kAddressOffset) != 0x13)
            return PanelLine::RequestAction::Answer;
        if (a3Quiet)
            return PanelLine::RequestAction::Drop;
        // Quiet from its first write on.
        if (IsRequest(request, 0x13, {7}))
            a3Quiet = true;
        return a3Quiet ? PanelLine::RequestAction::Drop : PanelLine::RequestAction::Answer;
    });
    ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
    ASSERT_TRUE(RunUntilSent());
    // A3 is suspended, and its rows are dropped with it instead of stalling the run, so the other
    // two nodes still end equal to their files.
    EXPECT_EQ(NodeLinkState[0][2], kNodeStateFailed);
    EXPECT_EQ(RowCount(), 0) << "A3's rows are gone";
    EXPECT_TRUE(Marked(3));
    ExpectPanelsEqualTheFiles({1, 2});

    a3Quiet = false;
    line.SetRequestHook({});
    // A3's full-reprogram mark is what gives this second preparation commands. Reconnecting polls
    // A3 back before they are sent.
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    ASSERT_GT(m_doc.GetPendingCommandCount(), 0);
    link.Disconnect();
    ASSERT_EQ(link.Connect(), 1);
    ASSERT_TRUE(RunUntilSent());
    EXPECT_NE(NodeLinkState[0][2], kNodeStateFailed);
    ExpectPanelsEqualTheFiles({1, 2, 3});
}

TEST_F(LinkRun, SilentNodeOnAStoredCommandIsSuspendedWithoutAStall)
{
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    // Only A2's frames with code 5 are dropped, so A2 still answers polls while one kind of its
    // stored commands goes unanswered.
    line.SetRequestHook([](const QByteArray& request) {
        return IsRequest(request, 0x12, {5}) ? PanelLine::RequestAction::Drop : PanelLine::RequestAction::Answer;
    });
    ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
    ASSERT_TRUE(RunUntilSent()) << "no stall";
    EXPECT_EQ(RowCount(), 0) << "A2's rows went with its suspension";
    EXPECT_EQ(NodeReprogramPending[0][1], 0) << "answering its poll again turned the pending mark into the row's";
    EXPECT_TRUE(Marked(2));
    ExpectPanelsEqualTheFiles({1, 3});
}

TEST_F(LinkRun, QuietMasterReconnectsAndTheRunFinishes)
{
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    std::atomic<int> dropped{0};
    // The master's first six writes with code 7 are dropped. The test expects a reconnect after
    // them, one flash-failure notice, and the master marked for a full reprogram.
    line.SetRequestHook([&](const QByteArray& request) {
        if (IsRequest(request, 0x11, {7}) && dropped < 6) {
            ++dropped;
            return PanelLine::RequestAction::Drop;
        }
        return PanelLine::RequestAction::Answer;
    });
    ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
    ASSERT_TRUE(RunUntilSent());
    EXPECT_EQ(dropped.load(), 6);
    EXPECT_TRUE(link.IsConnected()) << "reconnected";
    EXPECT_EQ(host.flashFailedNotices, 1);
    EXPECT_TRUE(Marked(1));
    EXPECT_EQ(RowCount(), 0);
}

TEST_F(LinkRun, NodeBackAfterItsSuspensionIsPolledAgainAndRestored)
{
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    // A3 goes silent at its first write: it is suspended, the link
    // reconnects, and the poll pass meets A3 silent once more.
    std::atomic<bool> a3Silent{false};
    std::atomic<int> pollsDropped{0};
    // The flag is set before the address check, so the write that makes A3 silent is itself
    // dropped. After that, polls to A3 (code 2) are counted as they are dropped.
    line.SetRequestHook([&](const QByteArray& request) {
        if (IsRequest(request, 0x13, {7}))
            a3Silent = true;
        if (!a3Silent || Frame::ByteAt(request, Frame::kAddressOffset) != 0x13)
            return PanelLine::RequestAction::Answer;
        pollsDropped += IsRequest(request, 0x13, {2});
        return PanelLine::RequestAction::Drop;
    });
    ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
    ASSERT_TRUE(RunUntilSent());
    ASSERT_EQ(NodeLinkState[0][2], kNodeStateFailed);
    // The poll and its resend unanswered, and given up.
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil(
        [&] { return pollsDropped >= 2 && !(link.IsInFlight() && link.Request().m_frameAddress == 0x13); }));

    a3Silent = false;
    line.SetRequestHook({});
    // With the hook cleared, A3 must come back by a later poll on its own, with nothing done by
    // the test.
    const bool restored = LinkMessageRecorder::WaitUntil([&] {
        const CNetQueueNode* entry = m_doc.m_netQueue.GetNode(kNetA, 3);
        return NodeLinkState[0][2] == kNodeStateAnswers && entry && entry->GetState() == CNetQueueNode::InService;
    });
    EXPECT_TRUE(restored) << "A3 was not polled again";
    EXPECT_TRUE(link.IsConnected());
    EXPECT_TRUE(Marked(3)) << "its writes were lost with its suspension";
}

// Nothing answers at A4-A8, where the installation has no panel, and A3, a
// panel of the installation, answers no poll.
TEST_F(LinkRun, OnlyASilentControllerReconnectsAndOnlyOnce)
{
    // Addresses A4 to A8 never answer, and A3 drops only its polls.
    for (int node = 4; node <= 8; ++node)
        line.SetNodeMode(node, PanelLine::NodeMode::Silent);
    line.SetRequestHook([](const QByteArray& request) {
        return IsRequest(request, 0x13, {2}) ? PanelLine::RequestAction::Drop : PanelLine::RequestAction::Answer;
    });
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
    ASSERT_TRUE(RunUntilSent());
    std::map<int, int> polls;
    int logins = 0;
    for (const PanelLine::Traffic& t : line.TrafficLog()) {
        if (!t.fromProgram)
            continue;
        // Logins to the master (0x11, code 1) count the connections: the first one plus
        // reconnects.
        logins += IsRequest(t.frame, 0x11, {1});
        for (std::uint8_t node = 1; node <= 8; ++node)
            polls[node] += IsRequest(t.frame, static_cast<std::uint8_t>(0x10 | node), {2});
    }
    EXPECT_EQ(logins, 2) << "one reconnect, for A3";
    EXPECT_EQ(NodeLinkState[0][2], kNodeStateFailed) << "A3 silent after its reconnect is suspended";
    for (int node = 4; node <= 8; ++node)
        EXPECT_EQ(polls[node], 2) << "A" << node << ": a poll and its resend in the pass that reached it";
    EXPECT_TRUE(link.IsConnected());
    ExpectPanelsEqualTheFiles({1, 2});
}

TEST_F(LinkRun, PortThatDoesNotOpenNamesItsDeviceAndCause)
{
    // A device path that cannot exist makes the port fail to open with the error named in the
    // connect line.
    Profile::WriteString(QStringLiteral("Ports"), QStringLiteral("COM1"), QStringLiteral("/nonexistent/ttyS9"));
    // Two answers for two boxes: OK for the port error and Cancel for the connect failure, so the
    // attempt ends.
    boxes.Answer(IDOK);
    boxes.Answer(IDCANCEL);
    EXPECT_EQ(link.Connect(), 0);
    const QString cause = QStringLiteral("COM1 (/nonexistent/ttyS9) could not be opened: No such file or directory.");
    EXPECT_TRUE(lines.contains(cause)) << lines.join('|').toStdString();
    EXPECT_EQ(boxes.Texts(), (QStringList{"Error opening COM port\n\nYou may have to restart Wardenfold.",
                                          "An error has occurred while connecting to network A."}));
    EXPECT_EQ(NetRunResults::ReasonLine(kNetA), cause) << "the task log says it too";
}

TEST_F(LinkRun, FirstStatusReplyOfANodeWithoutAnEntryKeepsTheVersionItReports)
{
    // A panel newly installed at a place the queue has no entry for.
    struct Case
    {
        std::uint8_t typeAndMajor;
        std::uint8_t minor;
        const char* box;
    };
    const Case cases[] = {
        {0x11, 0x32, nullptr},
        {0x13, 0x05, "Invalid Firmware Version\n\nPanel [A3] is running firmware version 3.05\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeAndMajor);
        // Byte 17 carries the panel type in its high nibble and the major version in its low
        // nibble, and byte 18 carries the minor version. For example, 0x13 and 0x05 read as
        // version 3.05, which brings the firmware box, while 0x11 and 0x32 show nothing.
        QByteArray status = PanelSimulator::SupportedStatus();
        status[17] = char(c.typeAndMajor);
        status[18] = char(c.minor);
        line.WithNode(3, [&](PanelSimulator& panel) { panel.SetStatusRecord(status); });
        // Removing A3's queue entry makes the next status reply create it, which is the case under
        // test.
        m_doc.m_netQueue.RemoveNode(kNetA, 3);
        MessageBoxScript shown;
        ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
        // The entry exists and nothing is in flight only once the status reply has been handled,
        // so its version can be read after that.
        ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return m_doc.m_netQueue.HasNode(kNetA, 3) && !link.IsInFlight(); }));
        link.Disconnect();

        CNetQueueNode* entry = m_doc.m_netQueue.GetNode(kNetA, 3);
        int major = 0;
        int minor = 0;
        entry->GetFirmwareVersion(major, minor);
        EXPECT_EQ(major, c.typeAndMajor & 0x0F);
        EXPECT_EQ(minor, c.minor);
        // The box is only a notice: the new entry is in service in both cases.
        EXPECT_EQ(entry->GetState(), CNetQueueNode::InService);
        if (!c.box) {
            EXPECT_TRUE(shown.Texts().isEmpty()) << shown.Texts().join('|').toStdString();
            continue;
        }
        ASSERT_FALSE(shown.Texts().isEmpty());
        for (const QString& text : shown.Texts())
            EXPECT_TRUE(text.startsWith(c.box)) << text.toStdString();
    }
}

// The reason line just before "Net A failed.", or what the result is instead.
QString ReasonOfFailedNetA(const QString& result)
{
    // Empty parts are skipped, so "\nX\nNet A failed." splits into "X" and "Net A failed." and
    // gives "X". Any other shape, such as a passed result, comes back with a prefix so a contains
    // check on it fails and shows it.
    const QStringList lines = result.split('\n', Qt::SkipEmptyParts);
    if (lines.size() != 2 || lines[1] != "Net A failed.")
        return "not failed with one reason: " + result;
    return lines[0];
}

TEST_F(LinkRun, RefusedWriteStaysStoredAndGoesOnTheNextConnect)
{
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    std::int32_t refused = 0;
    const auto before = StoredByNode();
    // The first memory write stored for A2 is the one to follow; its id must still be present
    // after the refusal.
    for (const StoredCommand& stored : before.at(0x12)) {
        if (stored.command.m_kind == NetKind::MemoryWrite) {
            refused = stored.id;
            break;
        }
    }
    ASSERT_NE(refused, 0);
    line.WithNode(2, [](PanelSimulator& panel) {
        // Exactly one memory write to A2 is refused with the wrong-password code, so the resend on
        // the next connect is answered.
        panel.InjectFaultOn(NetKind::MemoryWrite, PanelSimulator::Fault::Nak, 1, Frame::kNakWrongPassword);
    });
    ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
    // The refusal ends the connection without the test disconnecting, which is why this waits for
    // the link to go off line.
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] { return !link.IsConnected(); }));
    int writesToA2 = 0;
    for (const PanelLine::Traffic& t : line.TrafficLog())
        writesToA2 += t.fromProgram && IsRequest(t.frame, 0x12, {NetKind::MemoryWrite});
    EXPECT_EQ(writesToA2, 1) << "a refused write is not resent on the same connection";
    bool kept = false;
    const auto after = StoredByNode();
    for (const StoredCommand& stored : after.at(0x12))
        kept = kept || stored.id == refused;
    EXPECT_TRUE(kept) << "the refused write is still stored";
    const QString reason = ReasonOfFailedNetA(ResultOfNetA(m_doc));
    EXPECT_TRUE(reason.contains("A command to node A2 was refused: Wrong password.")) << reason.toStdString();

    StartAnotherRun(link);
    ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
    ASSERT_TRUE(RunUntilSent());
    ExpectPanelsEqualTheFiles({1, 2, 3});
    EXPECT_EQ(ResultOfNetA(m_doc), "\nNet A passed.");
}

// Work left undone by a fault fails network A with the reason on the line
// before; the same run without the fault passes and leaves the panels equal
// to the files.
TEST_F(LinkRun, UndoneWorkFailsTheNetworkAndACleanRunPasses)
{
    const struct
    {
        const char* fault;
        std::function<void(PanelLine&)> inject;
        const char* reason;
    } cases[] = {
        {"a node that stops answering mid-run",
         [](PanelLine& line) {
             // The flag lives in a shared pointer because the hook is copied into the line and
             // outlives this lambda. The shared pointer keeps the flag alive for as long as the
             // hook runs.
             auto quiet = std::make_shared<std::atomic<bool>>(false);
             line.SetRequestHook([quiet](const QByteArray& request) {
                 if (Frame::ByteAt(request, Frame::kAddressOffset) != 0x13)
                     return PanelLine::RequestAction::Answer;
                 *quiet = *quiet || IsRequest(request, 0x13, {NetKind::MemoryWrite});
                 return *quiet ? PanelLine::RequestAction::Drop : PanelLine::RequestAction::Answer;
             });
         },
         "node A3"},
        {"CRC errors until the write is given up",
         [](PanelLine& line) {
             line.WithNode(2, [](PanelSimulator& panel) {
                 // Six negative acknowledgements with the CRC-error code on A2's memory writes;
                 // the expected reason says the link gives the write up after them.
                 panel.InjectFaultOn(NetKind::MemoryWrite, PanelSimulator::Fault::Nak, 6, Frame::kNakCrcError);
             });
         },
         "A command to node A2 was given up."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        StartAnotherRun(link);
        // Every node is written again, whatever the case before left.
        for (int node : {1, 2, 3})
            SetFlags(node, 1);
        ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
        c.inject(line);
        ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
        // The wait ends when all work is sent or when the link has dropped and is not
        // reconnecting, since a fault can end the run either way.
        ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] {
            return (m_doc.GetPendingCommandCount() == 0 && !link.IsInFlight()) || (!link.IsConnected() && !link.IsConnecting());
        }));
        const QString reason = ReasonOfFailedNetA(ResultOfNetA(m_doc));
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << reason.toStdString();

        // The clean run: what is left is sent and the suspended node polled
        // back, then the nodes marked are reprogrammed in full.
        line.SetRequestHook({});
        StartAnotherRun(link);
        ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
        ASSERT_TRUE(LinkMessageRecorder::WaitUntil([&] {
            // The first clean connect sends what is left and polls A2 and A3 back. Only then does
            // a second preparation turn their marks into full-reprogram commands.
            return NodeLinkState[0][1] != kNodeStateFailed && NodeLinkState[0][2] != kNodeStateFailed
                && m_doc.GetPendingCommandCount() == 0 && !link.IsInFlight();
        }));
        link.Disconnect();
        m_doc.PrepareNetworkProgramming(0, 0);
        ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
        ASSERT_TRUE(RunUntilSent());
        ExpectPanelsEqualTheFiles({1, 2, 3});
        EXPECT_EQ(ResultOfNetA(m_doc), "\nNet A passed.");
    }
}

TEST_F(LinkRun, CommandFileCutShortIsSetAsideAndItsNodeReprogrammed)
{
    // The second time the name it would be kept under is taken by a folder:
    // the file stays where it is, and is still never sent.
    for (const bool keptNameTaken : {false, true}) {
        SCOPED_TRACE(keptNameTaken);
        StartAnotherRun(link);
        MessageBoxScript shown;
        // A2 is marked only so that preparation stores commands for it. The mark is cleared again
        // before the run, so Marked(2) afterwards shows the link set it for the cut file.
        SetFlags(2, 1);
        ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
        const QString name = CNetCommand::FileName(StoredByNode()[0x12].front().id);
        const QString path = m_doc.BuildPath(CWFDoc::kNetCommands, name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Resizing to 100 bytes cuts the command file short while its row stays.
        ASSERT_TRUE(file.resize(100));
        file.close();
        if (keptNameTaken) {
            // A folder under the name the file would be kept as stops the move, so the file stays
            // in place, and the box then does not say where it is kept.
            ASSERT_TRUE(QDir().mkpath(path + ".unreadable"));
        }
        SetFlags(2, 0);

        ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
        ASSERT_TRUE(RunUntilSent()) << "the run ends by itself";
        EXPECT_EQ(RowCount(), 0);
        EXPECT_EQ(QFileInfo(path + ".unreadable").isFile(), !keptNameTaken);
        EXPECT_EQ(QFile::exists(path), keptNameTaken);
        EXPECT_TRUE(Marked(2));
        ExpectUnreadableCommandNamedThenACleanRunPasses(shown, name, !keptNameTaken);
    }
}

// A restored queue database whose row names a file outside the queue's
// folder: the file is neither read nor removed, the row goes aside as an
// unreadable one, and its node is reprogrammed.
TEST_F(LinkRun, CommandRowNamingAFileOutsideItsFolderIsRefused)
{
    const QString outside = m_env.Path("outside/NetCommands1.dat");
    const QString commands = m_doc.BuildPath(CWFDoc::kNetCommands, QString());
    // Two names escape the folder: one relative to the queue's folder and one absolute.
    for (const QString& name : {QDir(commands).relativeFilePath(outside), outside}) {
        SCOPED_TRACE(name.toStdString());
        StartAnotherRun(link);
        MessageBoxScript shown;
        SetFlags(2, 1);
        ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
        const std::int32_t id = StoredByNode()[0x12].front().id;
        // A loadable command lies there: sent, it would reach the panel.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(outside).path()));
        QFile::remove(outside);
        // A real command file is copied outside, so sending it would reach the panel. Its bytes
        // are kept to prove it is neither read into a send nor removed.
        ASSERT_TRUE(QFile::copy(m_doc.BuildPath(CWFDoc::kNetCommands, CNetCommand::FileName(id)), outside));
        const QByteArray bytes = ReadWholeFile(outside).value_or(QByteArray());
        ASSERT_TRUE(m_doc.m_netCommandsSet.FindFirst(QStringLiteral("NetCommandID = %1").arg(id)));
        m_doc.m_netCommandsSet.Edit();
        // Rewrites the stored row so it names the outside file instead of its own.
        m_doc.m_netCommandsSet.m_FileName = name;
        m_doc.m_netCommandsSet.Update();
        SetFlags(2, 0);

        ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
        ASSERT_TRUE(RunUntilSent()) << "the run ends by itself";
        EXPECT_EQ(RowCount(), 0);
        EXPECT_EQ(ReadWholeFile(outside).value_or(QByteArray()), bytes);
        EXPECT_FALSE(QFileInfo::exists(outside + ".unreadable"));
        EXPECT_TRUE(Marked(2));
        // Nothing outside was kept aside; the row's own stray file is no
        // one's, and the clean run clears it.
        ExpectUnreadableCommandNamedThenACleanRunPasses(shown, name, false);
    }
}

// The same network reached through a Hayes modem on the line.
class ModemLinkRun : public LinkRun
{
protected:
    void SetUp() override
    {
        LinkRun::SetUp();
        if (HasFatalFailure())
            return;
        // The line is given a modem, and network A's row is set to dial it between Edit and
        // Update.
        PutModemOnLine(line);
        ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 1"));
        g_setVLNetworks.Edit();
        DialOnTheModem(g_setVLNetworks);
        g_setVLNetworks.Update();
    }
    void TearDown() override
    {
        // The link is torn down before the modem is released.
        LinkRun::TearDown();
        Modem.reset();
    }
};

TEST_F(ModemLinkRun, FiveBusyResultsEndOneDialCycle)
{
    // Each of five dials is scripted to report BUSY.
    for (int dial = 0; dial < 5; ++dial)
        line.ScriptDial({"BUSY"});
    host.answer = ILinkHost::FailedConnectAnswer::Retry; // the countdown runs out
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    EXPECT_EQ(link.Connect(), 0);
    EXPECT_EQ(line.DialledNumbers().size(), 5);
    // Five busy results count as one failed connect and start no redial.
    EXPECT_EQ(NetConnectFailures[0], 1);
    EXPECT_EQ(RedialCount, 0);
    EXPECT_EQ(lines.count("Line is busy"), 5);
    EXPECT_FALSE(link.IsConnected());
}

TEST_F(ModemLinkRun, NumberWithNothingToDialEndsTheAttemptAtOnce)
{
    // Empty, blank and non-numeric numbers: no number is dialled, and a single connect line
    // reports the failure.
    for (const char* number : {"", "   ", "call the lobby"}) {
        SCOPED_TRACE(number);
        lines.clear();
        ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 1"));
        g_setVLNetworks.Edit();
        g_setVLNetworks.m_PhoneNo = QString::fromLatin1(number);
        g_setVLNetworks.Update();
        boxes.Answer(IDCANCEL);
        EXPECT_EQ(link.Connect(), 0);
        EXPECT_EQ(lines, QStringList("Could not connect to network."));
        EXPECT_TRUE(line.DialledNumbers().isEmpty());
        EXPECT_FALSE(link.IsConnected());
    }
}

TEST_F(ModemLinkRun, ConnectedCallCarriesTheStoredRun)
{
    // The speed in the modem's CONNECT result is what the connect line reports.
    line.ScriptDial({"CONNECT 38400"});
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains("Connected at 38400 bps"));
    ASSERT_TRUE(RunUntilSent());
    ExpectPanelsEqualTheFiles({1, 2, 3});
}

// Network B (one node) on a line of its own, beside the demo's network A.
class TwoNetworkLinkRun : public LinkRun
{
protected:
    void SetUp() override
    {
        LinkRun::SetUp();
        if (HasFatalFailure())
            return;
        // Network B's node gets a supported status record, and COM2 points at B's own line.
        lineB.WithNode(1, [](PanelSimulator& panel) { panel.SetStatusRecord(PanelSimulator::SupportedStatus()); });
        Profile::WriteString(QStringLiteral("Ports"), QStringLiteral("COM2"), lineB.SlavePath());
        ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 2"));
        g_setVLNetworks.Edit();
        g_setVLNetworks.m_Active = true;
        g_setVLNetworks.m_Password = kPanelPassword;
        // Network B is made active with the panel password and a connection setting of 2, and an
        // annex controller is added at its node.
        g_setVLNetworks.m_ConnectUsing = 2;
        g_setVLNetworks.Update();
        ASSERT_TRUE(AddAnnexController(m_doc, g_setVLNetworks.m_NodeID));
        {
            CVLMemory image;
            // Network B's image file is loaded for its node so there are contents to program; the
            // block ends the image's lifetime here.
            ASSERT_TRUE(image.LoadFile(m_doc.BuildPath(CWFDoc::kVestrels, "Vestrel21.dat"), 1, 21, {'0', '0', '1'}));
        }
        // The combo is filled again so the link lists network B as well as A.
        link.FillNetworkCombo();
        ASSERT_EQ(link.NetworkCount(), 2);
    }

    void ExpectNetworkBEqualsItsFile()
    {
        QFile file(m_doc.BuildPath(CWFDoc::kVestrels, "Vestrel21.dat"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Only the leading bytes of bank 0, as many as the file holds, are compared.
        lineB.WithNode(1, [&](PanelSimulator& panel) { EXPECT_EQ(panel.Bank(0).left(bytes.size()), bytes); });
    }

    PanelLine lineB{2, {1}};
};

TEST_F(TwoNetworkLinkRun, NetworksAreProgrammedOneAfterTheOther)
{
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    // The link starts on network A and must move to B by itself once A's work is done.
    ASSERT_EQ(link.GetSelectedNetwork(), 1);
    ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
    ASSERT_TRUE(RunUntilSent(30000));
    EXPECT_EQ(link.GetSelectedNetwork(), 2) << "network B was served after A";
    EXPECT_TRUE(pane.Got(Msg::NetworkChanged));
    EXPECT_EQ(host.monitorRecreations, 1) << "the monitor follows the link to network B";
    ExpectPanelsEqualTheFiles({1, 2, 3});
    ExpectNetworkBEqualsItsFile();
}

TEST_F(TwoNetworkLinkRun, QuietMasterOfOneNetworkLeavesTheOtherProgrammed)
{
    // A's master goes quiet at its first write and answers nothing after.
    std::atomic<bool> quiet{false};
    // Once A's master receives a write with code 7, every frame on A's line is dropped.
    line.SetRequestHook([&](const QByteArray& request) {
        quiet = quiet || IsRequest(request, 0x11, {7});
        return quiet ? PanelLine::RequestAction::Drop : PanelLine::RequestAction::Answer;
    });
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    ASSERT_EQ(link.GetSelectedNetwork(), 1);
    // The operator declines both retries and lets network A's queue go.
    for (int answer : {IDCANCEL, IDCANCEL, IDYES})
        boxes.Answer(answer);
    ASSERT_EQ(link.Connect(), 1) << lines.join('|').toStdString();
    ASSERT_TRUE(LinkMessageRecorder::WaitUntil(
        [&] { return NetQueueState[0] == kNetworkStateNoAnswer && !link.IsConnected() && !link.IsConnecting(); },
        30000))
        << boxes.Texts().join('|').toStdString();
    const QString refused = QStringLiteral("An error has occurred while connecting to network A.");
    ASSERT_EQ(boxes.Texts().size(), 3) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(boxes.Texts().mid(0, 2), QStringList({refused, refused}));
    EXPECT_TRUE(boxes.Texts()[2].startsWith("Wardenfold will now clear the command queue."));
    // All of A's nodes end failed, and the filtered count shows A's stored commands were cleared.
    for (int node : {1, 2, 3})
        EXPECT_EQ(NodeLinkState[0][node - 1], kNodeStateFailed) << node;
    m_doc.FilterNetCommands("Net = 1");
    EXPECT_EQ(m_doc.CountQueuedCommands(), 0) << "A's stored commands went with it";

    // Reconnecting moves to network B, which is still programmed in full despite A's failure.
    ASSERT_EQ(link.ReconnectCurrentNetwork(), 1) << lines.join('|').toStdString();
    EXPECT_EQ(link.GetSelectedNetwork(), 2);
    ASSERT_TRUE(RunUntilSent(30000));
    ExpectNetworkBEqualsItsFile();
    EXPECT_EQ(NetQueueState[0], kNetworkStateNoAnswer);
    // Clearing A's queue leaves its master pending a full reprogram once it answers again.
    EXPECT_EQ(NodeReprogramPending[0][0], 1) << "A is reprogrammed in full once it answers";
}

} // namespace
