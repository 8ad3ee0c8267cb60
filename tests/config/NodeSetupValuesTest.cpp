/*
 * Tests how node setup values pass between a controller's memory image and its database row. The
 * values covered are names, subset and door bits, the display message set, passwords, relay
 * records, the firmware text and obstacle transmitter blocks. The NodeSetup fixture selects a node
 * by address on network 1, which loads that controller's image into the document. Each test then
 * edits values and checks image bytes, the row, the data-to-program flag or the message boxes
 * shown. The relay association, version text and obstacle tests use plain values and need no
 * fixture.
 */
#include "app/CWFDoc.h"
#include "config/NodeNamesValues.h"
#include "config/NodePasswordValues.h"
#include "config/NodeVersionText.h"
#include "config/ObstacleTransmitter.h"
#include "config/RelaySettings.h"
#include "database/GlobalRecordsets.h"
#include "image/NetworkPasswords.h"
#include "image/VLMemoryLayout.h"
#include "tests/app/ProgrammingRunFixture.h"
#include "tests/support/MessageBoxScript.h"

#include <gtest/gtest.h>

// gtest looks up PrintTo for QString values, so failed expectations show the text in quotes rather
// than as raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Firmware version and panel type under which Load shows four directory subsets instead of eight.
constexpr std::int32_t kOldFirmware = 0x0110;
constexpr std::uint8_t kOldPanelType = 0;

// A demo controller's image loaded as node setup loads it.
class NodeSetup : public ProgrammingRun
{
protected:
    void TearDown() override
    {
        // Clears the network-wide password entry set by ShareSavedPasswords before the base
        // teardown, so one test's saved entry cannot reach the next.
        NetworkPasswords::Reset();
        ProgrammingRun::TearDown();
    }
    // An ASSERT in a void helper only returns from the helper, so a test keeps running after a
    // failed Select.
    void Select(int node)
    {
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, node));
        ASSERT_TRUE(m_doc.LoadControllerSettings(g_setVestrels.m_VestrelID));
    }
    void SetFirmware(int node, std::int32_t version)
    {
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, node));
        // Edits the row directly; the image already loaded into the document is not touched.
        g_setVestrels.Edit();
        g_setVestrels.m_FirmwareVersion = version;
        g_setVestrels.Update();
    }
    // Copies length bytes from offset with no bounds check, so callers pass offsets and sizes
    // taken from VLLayout.
    QByteArray Bytes(int offset, int length) const
    {
        const auto& image = m_doc.m_controllerMemory.Image();
        return QByteArray(reinterpret_cast<const char*>(image.data()) + offset, length);
    }

    // Records the texts of message boxes raised during a test, so tests can check that none or
    // exactly one was shown.
    MessageBoxScript boxes;
};

TEST_F(NodeSetup, NamesShowTheControllersRowAndImage)
{
    Select(1);
    const NodeNamesValues values = NodeNamesValues::Load(m_doc);
    EXPECT_EQ(values.installation, "Acme Manufacturing");
    EXPECT_EQ(values.network, "Main Building");
    // The node address is right-aligned in three characters: node 1 becomes two spaces then "1".
    EXPECT_EQ(NodeAddressText(values.nodeAddress), "  1");
    EXPECT_EQ(values.controller, "Front Entrance");
    EXPECT_EQ(values.channels[0], "Door");
    EXPECT_EQ(values.subsets.size(), 8u);
    // Loading must not raise any message box.
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(NodeSetup, NamesWriteTheNameSlotsAndDoorBitsIntoTheImage)
{
    Select(1);
    NodeNamesValues values = NodeNamesValues::Load(m_doc);
    values.channels[0] = QStringLiteral("Front Door");
    values.priorityAccess = {false, true, false, true};
    values.radioDirection = 1;
    // Presetting 0xA0 shows that the write changes only the low bit: direction 1 gives 0xA1.
    m_doc.m_controllerMemory.SetByte(VLLayout::kRadioDirection, 0xA0);
    values.WriteImage(m_doc.m_controllerMemory);

    const int channelA = VLLayout::kNames.At(VLLayout::kFirstChannelName);
    // Name slots are padded on the right with spaces to the slot size.
    EXPECT_EQ(Bytes(channelA, VLLayout::kNames.size), QByteArray("Front Door").leftJustified(VLLayout::kNames.size, ' '));
    // Door i maps to bit i: {false, true, false, true} sets bits 1 and 3, so 2 | 8 = 10.
    EXPECT_EQ(m_doc.m_controllerMemory.Byte(VLLayout::kPriorityDoors), 2 | 8);
    EXPECT_EQ(m_doc.m_controllerMemory.Byte(VLLayout::kRadioDirection), 0xA1) << "high bits kept";
}

TEST_F(NodeSetup, OlderFirmwareShowsFourSubsetsAndKeepsTheHighBits)
{
    SetPanelType(1, kOldPanelType);
    SetFirmware(1, kOldFirmware);
    Select(1);
    // 0xA5 has low nibble 0101, which reads bit 0 first as true, false, true, false. Writing
    // {false, true, true, true} makes the nibble 1110, and the kept high nibble gives 0xAE.
    m_doc.m_controllerMemory.SetByte(VLLayout::kDirectorySubsets, 0xA5);
    NodeNamesValues values = NodeNamesValues::Load(m_doc);
    ASSERT_EQ(values.subsets, (std::vector<bool>{true, false, true, false}));
    values.subsets = {false, true, true, true};
    values.WriteImage(m_doc.m_controllerMemory);
    EXPECT_EQ(m_doc.m_controllerMemory.Byte(VLLayout::kDirectorySubsets), 0xAE);
}

TEST_F(NodeSetup, DisplayMessageSetMarksDataOnlyWhenItChanges)
{
    Select(1);
    // The same value is stored twice. The first store flags data to program only if the loaded
    // value was not 2, and the second finds 2 already stored and must leave the flag at 0.
    for (const std::uint8_t stored : {std::uint8_t{2}, std::uint8_t{2}}) {
        NodeNamesValues values = NodeNamesValues::Load(m_doc);
        const bool differs = values.displayMessageSet != stored;
        // Clearing the flag before each store lets the check see only what this store set.
        m_doc.SetDataToProgram(0);
        values.displayMessageSet = stored;
        values.Store(m_doc);
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
        EXPECT_EQ(g_setVestrels.m_DisplayMessageSet, 2);
        EXPECT_EQ(m_doc.GetDataToProgram(), differs ? 1 : 0);
    }
}

TEST_F(NodeSetup, MasterPasswordIsStoredRightAligned)
{
    Select(1);
    ASSERT_TRUE(NodePasswordValues::Load(m_doc).master);
    // Passwords are right-aligned with leading zero bytes: "123" in the 8-byte remote field gets
    // five zeros, and "4567" in the 6-byte priority field gets two.
    const NodePasswordEntries typed{true, QStringLiteral("123"), QStringLiteral("4567")};
    ASSERT_TRUE(typed.Store(m_doc.m_controllerMemory));
    EXPECT_EQ(Bytes(VLLayout::kRemotePassword, VLLayout::kRemotePasswordLength), QByteArray("\0\0\0\0\0" "123", 8));
    EXPECT_EQ(Bytes(VLLayout::kPriorityPassword, VLLayout::kPriorityPasswordLength), QByteArray("\0\0" "4567", 6));
}

TEST_F(NodeSetup, TooLongPasswordIsRefusedAndKeepsTheField)
{
    Select(1);
    // A refused store must leave the field byte for byte as it was and raise exactly one message
    // box.
    const QByteArray before = Bytes(VLLayout::kRemotePassword, VLLayout::kRemotePasswordLength);
    const NodePasswordEntries typed{true, QStringLiteral("123456789"), std::nullopt};
    EXPECT_FALSE(typed.Store(m_doc.m_controllerMemory));
    EXPECT_EQ(Bytes(VLLayout::kRemotePassword, VLLayout::kRemotePasswordLength), before);
    EXPECT_EQ(boxes.Texts(), QStringList{"Remote Access Password can only be up to 8 characters long"});
}

// The six-digit fields show a password only whole: digits they would take
// of one with letters or of eight characters are not its password.
TEST_F(NodeSetup, PasswordsShowOnlyWhenTheFieldsHoldThemWhole)
{
    // Each case writes remote to the remote field and its last six bytes to the priority field.
    // For "12345678", the eight characters hide the remote password, but the last six, 345678, are
    // whole digits and show as the priority password.
    const struct
    {
        // The priority password is its last six bytes.
        QByteArray remote;
        QString shown;
        QString priorityShown;
    } cases[] = {
        {QByteArray("\0\0\0\0\0" "123", 8), "123", "123"},
        {QByteArray("\0\0" "654321", 8), "654321", "654321"},
        {QByteArray("\0\0" "AB1234", 8), "", ""},
        {QByteArray("12345678"), "", "345678"},
        {QByteArray(8, '\xFF'), "", ""},
        {QByteArray("\0\0" "12\0" "345", 8), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote.toHex().toStdString());
        Select(1);
        RemotePassword entry{};
        // entry starts zero-filled, and each case supplies all eight bytes.
        std::copy(c.remote.begin(), c.remote.end(), entry.begin());
        std::copy(entry.begin(), entry.end(), m_doc.m_controllerMemory.Image().begin() + VLLayout::kRemotePassword);
        std::copy(entry.begin() + 2, entry.end(), m_doc.m_controllerMemory.Image().begin() + VLLayout::kPriorityPassword);
        const NodePasswordValues master = NodePasswordValues::Load(m_doc);
        EXPECT_EQ(master.remote, c.shown);
        EXPECT_EQ(master.priority, c.priorityShown);
        // Shares node 1's saved remote entry as the entry for network 1; node 2 must then show the
        // same text.
        ShareSavedPasswords(m_doc.m_controllerMemory, 1, 1);
        Select(2);
        EXPECT_EQ(NodePasswordValues::Load(m_doc).remote, c.shown) << "another node shows the network's entry";
    }
}

TEST_F(NodeSetup, OtherNodesShowTheNetworksEntryOrTheDefault)
{
    // With no shared entry, a node other than node 1 shows the default "418275".
    NetworkPasswords::Reset();
    Select(2);
    NodePasswordValues values = NodePasswordValues::Load(m_doc);
    EXPECT_FALSE(values.master);
    EXPECT_EQ(values.remote, "418275");

    // The entry follows node 1's image only as it is saved.
    Select(1);
    QString typed = QStringLiteral("123");
    // This changes only node 1's image; nothing reaches the network entry until
    // ShareSavedPasswords is called for node 1.
    ASSERT_TRUE(m_doc.m_controllerMemory.ExchangeRemotePassword(typed, 0));
    // Sharing from node 2 leaves network 1 with no entry.
    ShareSavedPasswords(m_doc.m_controllerMemory, 1, 2);
    EXPECT_FALSE(NetworkPasswords::Remote(1).has_value()) << "only node 1 gives the entry";
    ShareSavedPasswords(m_doc.m_controllerMemory, 1, 1);
    Select(2);
    EXPECT_EQ(NodePasswordValues::Load(m_doc).remote, "123");
}

TEST_F(NodeSetup, RelayRecordsKeepTheBitsTheyDoNotOwn)
{
    Select(1);
    CVLControllerMemory& image = m_doc.m_controllerMemory;
    const int relayB = VLLayout::kRelays.At(1);
    // Relay B's first byte is 0xBF, 1011 1111, so the kept low five bits are 11111.
    image.SetByte(relayB, 0xBF);
    // Operation 2, an alarm relay, is loaded, which is why the later switch to control clears the
    // associations.
    image.SetByte(relayB + 1, 0x02);
    image.SetByte(relayB + 2, 0x0F);
    const RelaySettings loaded = RelaySettings::Load(image, 1);
    RelaySettings settings = loaded;
    // Timing mode 2 sets bit 6 and clears bits 7 and 5: 0101 1111 = 0x5F.
    settings.SetTimingMode(2);
    settings.operation = 0;
    settings.SetAssociations(0x0D, 1, loaded);
    // 300 = 0x012C, stored high byte first at relayB + 3 and + 4.
    settings.activationTime = 300;
    settings.StoreChanges(image, 1, loaded);
    EXPECT_EQ(image.Byte(736), 0x5F) << "Toggle: bit 6 set, bits 7 and 5 clear, bits 0-4 kept";
    EXPECT_EQ(image.Byte(relayB + 2), 0) << "an alarm relay made a control relay has no associations";
    EXPECT_EQ(image.Byte(relayB + 3), 0x01);
    EXPECT_EQ(image.Byte(relayB + 4), 0x2C);
    // OtherRelays(1) lists every relay except B, which are the ones its boxes stand for.
    EXPECT_EQ((RelaySettings::OtherRelays(1)), (std::array<int, 3>{0, 2, 3}));
}

// The association byte an entry writes over the one stored for relay B,
// whose boxes stand for relays A, C and D (bits 0, 2 and 3).
TEST(RelayAssociations, BoxesReplaceOnlyTheBitsTheyStandFor)
{
    constexpr std::uint8_t kControl = 0;
    constexpr std::uint8_t kShunt = 1;
    constexpr std::uint8_t kAlarm = 2;
    const struct
    {
        const char* entry;
        std::uint8_t storedOperation;
        std::uint8_t storedAssociations;
        std::uint8_t operation;
        std::uint8_t boxes;
        std::uint8_t written;
    } cases[] = {
        {"a shunt relay's boxes as stored", kShunt, 0x05, kShunt, 0x05, 0x05},
        {"its own bit and relays 4-7 kept", kShunt, 0xF6, kShunt, 0x04, 0xF6},
        {"relay D ticked", kShunt, 0xF6, kShunt, 0x0C, 0xFE},
        {"relay C unticked", kAlarm, 0x06, kAlarm, 0x00, 0x02},
        {"a control relay keeps what it had", kControl, 0xFF, kControl, 0x00, 0xFF},
        {"a control relay made an alarm relay", kControl, 0xFF, kAlarm, 0x0D, 0xFF},
        {"an alarm relay made a control relay", kAlarm, 0x0D, kControl, 0x00, 0x00},
        {"an operation beyond the list made a shunt relay", 0x0F, 0x03, kShunt, 0x08, 0x0A},
    };
    // The boxes replace bits 0, 2 and 3 and keep the rest. For 0xF6 with boxes 0x0C, 0xF6 & ~0x0D
    // = 0xF2, then 0xF2 | 0x0C = 0xFE. A control relay keeps its stored byte, and a relay changed
    // from alarm to control gets 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        RelaySettings stored;
        stored.operation = c.storedOperation;
        stored.associations = c.storedAssociations;
        RelaySettings entry = stored;
        entry.operation = c.operation;
        entry.SetAssociations(c.boxes, 1, stored);
        EXPECT_EQ(entry.associations, c.written);
    }
}

TEST(NodeVersionText, FirmwareLineShowsTheMinorInHex)
{
    // The minor is printed as two hex digits: 0x10 gives "10" and 0x0A gives "0a".
    EXPECT_EQ(FirmwareLine(1, 0x10), "Firmware: 1.10");
    EXPECT_EQ(FirmwareLine(2, 0x0A), "Firmware: 2.0a");
}

} // namespace

namespace {

// Places head bytes from offset 0 and the name's characters from offset 8. All other bytes stay
// zero, and no terminator is written after the name.
ObstacleRecord BlockOf(std::initializer_list<int> head, const char* name = "")
{
    ObstacleRecord block{};
    int i = 0;
    for (int byte : head)
        block[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(byte);
    for (int c = 0; name[c]; ++c)
        block[static_cast<std::size_t>(8 + c)] = static_cast<std::uint8_t>(name[c]);
    return block;
}

TEST(ObstacleTransmitterBlock, EncodesAndDecodes)
{
    struct Case
    {
        const char* what;
        ObstacleTransmitter transmitter;
        ObstacleRecord block;
        ObstacleTransmitter readBack;
    };
    const Case cases[] = {
        {"named, ID low byte first", {15, 65535, "ABCD"}, BlockOf({0x90, 0x0F, 0, 0xFF, 0xFF}, "ABCD"), {15, 65535, "ABCD"}},
        {"no name", {3, 300, ""}, BlockOf({0x80, 0x03, 0, 0x2C, 0x01}), {3, 300, ""}},
        {"ID 0 is no transmitter", {7, 0, "Gate"}, ObstacleRecord{}, {0, 0, ""}},
        {"24 characters fill the field", {1, 1, "ABCDEFGHIJKLMNOPQRSTUVWX"},
         BlockOf({0x90, 1, 0, 1, 0}, "ABCDEFGHIJKLMNOPQRSTUVWX"), {1, 1, "ABCDEFGHIJKLMNOPQRSTUVWX"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.transmitter.Encode(), c.block);
        const ObstacleTransmitter back = ObstacleTransmitter::Decode(c.block);
        EXPECT_EQ(back.facility, c.readBack.facility);
        EXPECT_EQ(back.id, c.readBack.id);
        EXPECT_EQ(back.name, c.readBack.name);
    }
}

TEST(ObstacleTransmitterBlock, AnUndefinedBlockIsAnEmptyRow)
{
    // Byte 0 lacks the 0x80 bit that every defined block above carries, so the facility, ID and
    // name present are ignored.
    const ObstacleTransmitter row = ObstacleTransmitter::Decode(BlockOf({0x10, 5, 0, 9, 0}, "Left"));
    EXPECT_EQ(row.facility, 0);
    EXPECT_EQ(row.id, 0);
    EXPECT_TRUE(row.name.isEmpty());
}

} // namespace
