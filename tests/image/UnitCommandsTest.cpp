/*
 * Drives CBindManager against files written into a temporary installation's current and
 * last-programmed folders, and checks the commands it hands to a RecordingSink. The UnitCommands
 * fixture writes both copies of Test.dat and calls GenerateFileCommands. It then decodes each
 * queued memory write back into bank, unit and length, so each case can be compared with its
 * expected writes. Other tests cover files that are held back, missing, short or unreadable. They
 * also cover the later StoreFile and RecordNodesSent steps that update the last-programmed copy,
 * the start and end node commands, and a sink that refuses commands.
 */
#include "app/CWFDoc.h"
#include "image/CBindManager.h"
#include "link/NetCommandKinds.h"
#include "platform/Archive.h"
#include "platform/DurableFiles.h"
#include "tests/image/RecordingSink.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// kNodeCode and kNodeByte name the same node: the tests pass 23 to generation and expect every
// command to be framed to 0x23.
constexpr std::uint8_t kNodeCode = 23; // network 2, node 3
constexpr std::uint8_t kNodeByte = 0x23;

// One memory write as decoded from a payload: the bank byte, the starting unit index and the byte
// length of the data.
struct Write
{
    int bank;
    int unit;
    int length;
};

// A record of size bytes all set to fill, used to mark which units differ between the current file
// and the copy.
QByteArray Record(char fill, int size)
{
    return QByteArray(size, fill);
}

class UnitCommands : public testing::Test
{
protected:
    // Points the document at a per-test folder and creates both the current and last-programmed
    // folders, because Put only opens files and QFile cannot create a file in a folder that does
    // not exist.
    void SetUp() override
    {
        m_doc.m_strInstallationFolder = m_env.Path("site");
        QDir().mkpath(m_doc.BuildPath(CWFDoc::kVestrels, QString()));
        QDir().mkpath(m_doc.BuildPath(CWFDoc::kLastProgrammed, QString()));
    }

    // Truncate matters here: when a case's file is shorter than the one before it, the old tail
    // would otherwise remain and change the size the manager sees.
    void Put(int kind, const QByteArray& bytes)
    {
        QFile file(m_doc.BuildPath(kind, "Test.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Generates against the last-programmed copy (none when copy is null).
    int Generate(const QByteArray& current, const QByteArray* copy, int unit, int force = 0)
    {
        Put(CWFDoc::kVestrels, current);
        if (copy)
            Put(CWFDoc::kLastProgrammed, *copy);
        return m_manager.GenerateFileCommands(kNodeCode, unit, 1, "Test.dat", force);
    }

    QByteArray Copy() const
    {
        return ReadWholeFile(m_doc.BuildPath(CWFDoc::kLastProgrammed, "Test.dat")).value_or(QByteArray("<none>"));
    }

    // Decodes every queued MemoryWrite and skips other kinds, such as the start command. As read
    // here, byte 0 is the bank, bytes 1–2 are the unit index (high byte first), bytes 3–4 are the
    // data length (high byte first), and the data follows. For example, 01 02 58 00 08 is bank 1,
    // unit 600, 8 bytes. Each payload must be exactly the header plus the data, and addressed to
    // kNodeByte.
    std::vector<Write> Writes() const
    {
        std::vector<Write> writes;
        for (const CNetCommand& command : m_sink.commands) {
            if (command.m_kind != NetKind::MemoryWrite)
                continue;
            const QByteArray& p = command.m_payload;
            const int length = (static_cast<std::uint8_t>(p[3]) << 8) | static_cast<std::uint8_t>(p[4]);
            EXPECT_EQ(p.size(), length + CBindManager::kWriteHeaderLength);
            EXPECT_EQ(command.m_frameAddress, kNodeByte);
            writes.push_back({static_cast<std::uint8_t>(p[0]),
                              (static_cast<std::uint8_t>(p[1]) << 8) | static_cast<std::uint8_t>(p[2]), length});
        }
        return writes;
    }

    TestEnvironment m_env;
    CWFDoc m_doc;
    RecordingSink m_sink;
    // Declared after m_doc and m_sink because members initialise in declaration order, and the
    // manager is given both.
    CBindManager m_manager{m_doc, m_sink};
};

TEST_F(UnitCommands, WritesOnlyTheRunsThatDiffer)
{
    // 80000 zero bytes is 10000 records of 8; each variant below changes chosen records so the
    // expected writes follow from their offsets.
    const QByteArray cardholders(80000, '\0');
    QByteArray record600 = cardholders;
    record600.replace(600 * 8, 8, Record('\x41', 8));
    QByteArray records3And10 = cardholders;
    records3And10.replace(3 * 8, 8, Record('\x01', 8));
    records3And10.replace(10 * 8, 8, Record('\x02', 8));
    // 24 pages of 4082 bytes of 0xFF; twoPages alters pages 0 and 1 so that two neighbouring units
    // differ.
    QByteArray pages(4082 * 24, '\xFF');
    QByteArray twoPages = pages;
    twoPages.replace(0, 4082, Record('\0', 4082));
    twoPages.replace(4082, 4082, Record('\x01', 4082));
    QByteArray longRun = cardholders;
    // The first 600 records (4800 bytes) differ in one run, which is longer than a single write
    // can carry.
    longRun.replace(0, 600 * 8, Record('\x07', 600 * 8));
    const QByteArray grown = cardholders + Record('\x05', 16);

    struct Case
    {
        const char* name;
        QByteArray current;
        QByteArray copy;
        int unit;
        int force;
        std::vector<Write> expected;
        bool bound = false;
    };
    // In "equal records inside a run", records 3 and 10 change and one 64-byte write from unit 3
    // is expected, so the unchanged records 4–9 go along with it. "run split" sends 4800 bytes as
    // 4096 from unit 0 and then 704 from unit 512 (4096/8). "file that grew" sends only the 16 new
    // bytes, at unit 10000 (80000/8). The last case sends 4096 of 4196 bytes, because the trailing
    // 100 bytes are less than a unit.
    const std::vector<Case> cases{
        {"identical file", record600, record600, 8, 0, {}},
        {"forced zero file", cardholders, cardholders, 8, 1, {}},
        {"one record changed", record600, cardholders, 8, 0, {{1, 600, 8}}},
        {"equal records inside a run", records3And10, cardholders, 8, 0, {{1, 3, 64}}},
        {"pages never share a write", twoPages, pages, 4082, 0, {{1, 0, 4082}, {1, 1, 4082}}},
        {"forced full send", record600, record600, 8, 1, {{1, 600, 8}}},
        {"run split at the largest write", longRun, cardholders, 8, 0, {{1, 0, 4096}, {1, 512, 704}}},
        {"file that grew", grown, cardholders, 8, 0, {{1, 10000, 16}}},
        {"file its bind shrank keeps zeroing", cardholders.left(800), record600, 8, 0, {{1, 600, 8}}, true},
        {"file cut short otherwise sends nothing", cardholders.left(800), record600, 8, 0, {}},
        {"forced file cut short sends nothing", cardholders.left(800), record600, 8, 1, {}},
        {"part of a unit is not sent", QByteArray(4096 + 100, '\x01'), {}, 4096, 0, {{1, 0, 4096}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sink.commands.clear();
        // A fresh manager per case keeps a NoteBoundFile from one case out of the next; the
        // fixture's m_manager is not used in this test.
        CBindManager manager(m_doc, m_sink);
        if (c.bound)
            manager.NoteBoundFile("Test.dat");
        Put(CWFDoc::kVestrels, c.current);
        // The last case's empty copy is still written, so the copy file exists but holds nothing.
        Put(CWFDoc::kLastProgrammed, c.copy);
        // Returns 1 in every case, including those that send nothing, so this result alone says
        // nothing about what was queued.
        ASSERT_EQ(manager.GenerateFileCommands(kNodeCode, c.unit, 1, "Test.dat", c.force), 1);
        const std::vector<Write> writes = Writes();
        ASSERT_EQ(writes.size(), c.expected.size());
        for (std::size_t i = 0; i < writes.size(); ++i) {
            EXPECT_EQ(writes[i].bank, c.expected[i].bank);
            EXPECT_EQ(writes[i].unit, c.expected[i].unit);
            EXPECT_EQ(writes[i].length, c.expected[i].length);
        }
    }
}

TEST_F(UnitCommands, FileEmptiedByItsBindZeroesThePanelsCopy)
{
    // 10000 records of 52 bytes with only records 7 and 9000 non-zero; an empty current file bound
    // this run must zero exactly those two records on the panel.
    QByteArray copy(52 * 10000, '\0');
    copy.replace(52 * 7, 52, Record('\x33', 52));
    copy.replace(52 * 9000, 52, Record('\x34', 52));
    m_manager.NoteBoundFile("Test.dat");
    ASSERT_EQ(Generate(QByteArray(), &copy, 52), 1);
    const std::vector<Write> writes = Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].unit, 7);
    EXPECT_EQ(writes[1].unit, 9000);
    // Every queued command here is a write whose data after the header is 52 zero bytes.
    for (const CNetCommand& command : m_sink.commands)
        EXPECT_EQ(command.m_payload.mid(CBindManager::kWriteHeaderLength), QByteArray(52, '\0'));
}

TEST_F(UnitCommands, MissingOrShortFileIsHeldBackAndKeepsItsCopy)
{
    // The copy is two units of 4096; the short case writes only one unit, so the current file is
    // shorter than what the panel last got.
    const QByteArray copy(4096 * 2, '\x07');
    const QString current = m_doc.BuildPath(CWFDoc::kVestrels, "Test.dat");
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "short");
        Put(CWFDoc::kLastProgrammed, copy);
        if (missing)
            QFile::remove(current);
        else
            Put(CWFDoc::kVestrels, QByteArray(4096, '\x07'));
        QString why;
        EXPECT_FALSE(m_manager.ReadSendableFile("Test.dat", why).has_value());
        EXPECT_EQ(why, missing ? "cannot be read" : "is shorter than the copy last sent");
        // Neither an ordinary nor a forced generation sends a file that ReadSendableFile refuses,
        // yet each still returns 1.
        for (const int force : {0, 1})
            EXPECT_EQ(m_manager.GenerateFileCommands(kNodeCode, 4096, 0, "Test.dat", force), 1);
        // Storing after a held-back file must leave the last-programmed copy as it was and must
        // not create a missing current file, while RecordNodesSent still returns 1.
        m_manager.StoreFile("Test.dat");
        EXPECT_EQ(m_manager.RecordNodesSent(), 1);
        EXPECT_TRUE(m_sink.commands.empty());
        EXPECT_EQ(QFile::exists(current), !missing) << "a missing file is not made";
        EXPECT_EQ(Copy(), copy);
    }
}

// A file this run bound that cannot be opened, or read to its end, sends
// the node nothing and names the file and the controller; though the next
// node reads it whole, its copy stays what the first node last had.
TEST_F(UnitCommands, UnreadableFileFailsItsNodeAndIsNotRecordedAsSent)
{
    const QByteArray copy(4096 * 2, '\x07');
    const QString current = m_doc.BuildPath(CWFDoc::kVestrels, "Test.dat");
    for (const Unreadable kind : kUnreadableKinds) {
        SCOPED_TRACE(Describe(kind));
        m_sink.commands.clear();
        Put(CWFDoc::kLastProgrammed, copy);
        // A new manager on each pass, so the bound-file note and the node failures start empty for
        // each unreadable kind.
        CBindManager manager(m_doc, m_sink);
        manager.NoteBoundFile("Test.dat");
        ASSERT_TRUE(MakeUnreadable(current, kind));
        ASSERT_EQ(manager.GenerateFileCommands(kNodeCode, 4096, 3, "Test.dat", 0), 1);
        EXPECT_TRUE(m_sink.commands.empty());
        EXPECT_EQ(manager.NodeFailures(),
                  QStringList{"The panel file \"Test.dat\" cannot be read: nothing of it was sent to controller B3."});

        ASSERT_TRUE(RemoveUnreadable(current));
        Put(CWFDoc::kVestrels, QByteArray(4096 * 2, '\x08'));
        // The second node (code 24) reads 8192 bytes of 0x08 against a copy of 0x07, so both
        // 4096-byte units differ and two writes are queued.
        ASSERT_EQ(manager.GenerateFileCommands(kNodeCode + 1, 4096, 3, "Test.dat", 0), 1);
        EXPECT_EQ(m_sink.commands.size(), 2u) << "the next node is sent it";
        manager.StoreFile("Test.dat");
        EXPECT_EQ(manager.RecordNodesSent(), 1);
        // The copy keeps the version the first node last had, because that node was sent nothing,
        // even though a later node got the whole file.
        EXPECT_EQ(Copy(), copy);
        // Removing the current file lets MakeUnreadable create it afresh on the next pass.
        ASSERT_TRUE(QFile::remove(current));
    }
}

// The caller has told why it holds the file back: nothing of it is sent or
// recorded, and no second reason is given.
TEST_F(UnitCommands, FileTheCallerHoldsBackIsNeitherSentNorRecorded)
{
    const QByteArray copy(4096, '\x07');
    Put(CWFDoc::kLastProgrammed, copy);
    Put(CWFDoc::kVestrels, QByteArray(4096, '\x08'));
    // Force 1 below shows that a held-back file is not sent even when sending is forced.
    m_manager.HoldBack("Test.dat");
    ASSERT_EQ(m_manager.GenerateFileCommands(kNodeCode, 4096, 0, "Test.dat", 1), 1);
    EXPECT_TRUE(m_sink.commands.empty());
    EXPECT_TRUE(m_manager.NodeFailures().isEmpty());
    m_manager.StoreFile("Test.dat");
    EXPECT_EQ(m_manager.RecordNodesSent(), 1);
    EXPECT_EQ(Copy(), copy);
}

// The recording fails at its second copy, after the first, unreadable
// beforehand, was replaced: that one cannot be put back, and goes, so that
// the next run sends the file whole rather than take it for sent.
TEST_F(UnitCommands, FailedRecordingRemovesACopyItCouldNotReadBeforehand)
{
    const QString unreadable = m_doc.BuildPath(CWFDoc::kLastProgrammed, "First.dat");
    const QString refusing = m_doc.BuildPath(CWFDoc::kLastProgrammed, "Second.dat");
    // Second.dat's copy path is made a directory, so writing that copy fails after First.dat's
    // copy has already been replaced.
    ASSERT_TRUE(MakeUnreadable(unreadable, Unreadable::FailingRead));
    ASSERT_TRUE(QDir().mkpath(refusing));
    for (const char* name : {"First.dat", "Second.dat"}) {
        ASSERT_TRUE(WriteWholeFile(m_doc.BuildPath(CWFDoc::kVestrels, name), QByteArray(4096, '\x08')));
        m_manager.NoteBoundFile(name);
        m_manager.StoreFile(name);
    }
    // 0 reports the failed recording; First.dat's copy, unreadable beforehand, is removed rather
    // than left as if sent.
    EXPECT_EQ(m_manager.RecordNodesSent(), 0);
    EXPECT_FALSE(QFileInfo::exists(unreadable));
}

TEST_F(UnitCommands, NoCopyMeansEverythingNonZeroIsSent)
{
    QByteArray current(80000, '\0');
    // With no copy, only record 1 is written, since it is the one non-zero record.
    current.replace(8, 8, Record('\x01', 8));
    ASSERT_EQ(Generate(current, nullptr, 8), 1);
    const std::vector<Write> writes = Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].unit, 1);
}

TEST_F(UnitCommands, FlaggedNodeGetsOneStartBeforeItsFirstWrite)
{
    QByteArray current(80000, '\0');
    current.replace(0, 8, Record('\x01', 8));
    // Records 0 and 5000 are far apart, so they go as two separate writes; with the start flag set
    // for network 2, node 3, one node command comes before them.
    current.replace(5000 * 8, 8, Record('\x02', 8));
    m_sink.SetStartFlag(2, 3);
    ASSERT_EQ(Generate(current, nullptr, 8), 1);
    ASSERT_EQ(m_sink.commands.size(), 3u);
    const CNetCommand& start = m_sink.commands[0];
    EXPECT_EQ(start.m_kind, NetKind::NodeCommand);
    EXPECT_EQ(start.m_frameAddress, kNodeByte);
    EXPECT_EQ(start.m_timeout, CBindManager::kStartTimeout);
    EXPECT_EQ(start.m_payload.left(2), QByteArray("\x01\x40", 2));
    EXPECT_EQ(m_sink.commands[1].m_kind, NetKind::MemoryWrite);
    EXPECT_EQ(m_sink.commands[2].m_kind, NetKind::MemoryWrite);
    // The flag is consumed: the sink holds no flags once the start command is queued.
    EXPECT_TRUE(m_sink.flags.empty());
}

TEST_F(UnitCommands, EndOfUpdateIsNodeControlOneOne)
{
    // Queues directly for network 2, node 3 and yields a single NodeCommand carrying the end
    // timeout.
    ASSERT_TRUE(m_manager.QueueEndOfUpdate(2, 3));
    ASSERT_EQ(m_sink.commands.size(), 1u);
    EXPECT_EQ(m_sink.commands[0].m_kind, NetKind::NodeCommand);
    EXPECT_EQ(m_sink.commands[0].m_timeout, CBindManager::kEndTimeout);
    EXPECT_EQ(m_sink.commands[0].m_payload.left(2), QByteArray("\x01\x01", 2));
}

TEST_F(UnitCommands, RefusedStoreOrUnreadableCopyFails)
{
    QByteArray current(80000, '\0');
    current.replace(0, 8, Record('\x01', 8));
    // With failAfter set to 0 the sink refuses the first command, and generation then returns 0.
    m_sink.failAfter = 0;
    EXPECT_EQ(Generate(current, nullptr, 8), 0);

    m_sink.failAfter = -1;
    // A directory in place of the last-programmed copy cannot be read as a file, so
    // GenerateUnitCommands, given the current bytes directly, returns 0.
    QDir().mkpath(m_doc.BuildPath(CWFDoc::kLastProgrammed, "Unreadable.dat"));
    EXPECT_EQ(m_manager.GenerateUnitCommands(current, kNodeCode, 8, 1, "Unreadable.dat", 0), 0);
}

} // namespace
