/*
 * Loads a controller image from Vestrel21.dat and checks how CVLControllerMemory's Exchange
 * methods handle its bytes: mode 0 writes a value and mode 1 reads it back. The checks cover
 * padding, bit fields that share a byte, and index limits. ExchangeSettingsChanged compares
 * Image() with Mirror() group by group and asks one question per changed group through
 * MessageBoxScript. Answering No puts that group back. MergeGlobalSettings copies set byte ranges
 * from a saved CVLGlobalMemory file into the image without saving. A missing or unreadable
 * settings file is reported with a message and the image is left unchanged.
 */
#include "image/CVLControllerMemory.h"
#include "image/CVLGlobalMemory.h"
#include "tests/image/ImageTestFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/UnreadableFile.h"

// Every test starts from the same controller file, loaded as controller 21, so any byte a test
// does not set comes from that file.
class ControllerImageTest : public ImageTest
{
protected:
    void SetUp() override
    {
        ImageTest::SetUp();
        ASSERT_TRUE(m_controller.LoadFile(PathOf("Vestrel21.dat"), 1, 21, kVersion));
    }

    CVLControllerMemory m_controller;
};

TEST_F(ControllerImageTest, PasswordsAreRightAlignedBehindNulBytes)
{
    struct Case
    {
        bool remote;
        const char* text;
        QByteArray stored;
    };
    // Remote passwords take 8 bytes at 606 and priority passwords 6 bytes at 614. A shorter text
    // is pushed to the end with NUL bytes in front, so "ab" becomes six NULs and then "ab", and an
    // empty remote password is eight NULs. Reading back drops the NULs.
    const Case cases[] = {
        {true, "ab", QByteArray(6, '\0') + "ab"},
        {true, "12345678", "12345678"},
        {true, "", QByteArray(8, '\0')},
        {false, "xyz", QByteArray(3, '\0') + "xyz"},
        {false, "123456", "123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString text = QString::fromLatin1(c.text);
        const int offset = c.remote ? 606 : 614;
        ASSERT_TRUE(c.remote ? m_controller.ExchangeRemotePassword(text, 0)
                             : m_controller.ExchangePriorityPassword(text, 0));
        EXPECT_EQ(ImageText(m_controller, offset, c.stored.size()), c.stored);
        QString back;
        ASSERT_TRUE(c.remote ? m_controller.ExchangeRemotePassword(back, 1)
                             : m_controller.ExchangePriorityPassword(back, 1));
        EXPECT_EQ(back, text);
    }
}

TEST_F(ControllerImageTest, TooLongPasswordIsRefusedWithItsMessage)
{
    // Snapshot taken to show that a refused exchange writes nothing.
    const VLImage before = m_controller.Image();
    MessageBoxScript script;
    QString remote = QStringLiteral("123456789");
    QString priority = QStringLiteral("1234567");
    EXPECT_FALSE(m_controller.ExchangeRemotePassword(remote, 0));
    EXPECT_FALSE(m_controller.ExchangePriorityPassword(priority, 0));
    // 9 characters for remote and 7 for priority are each one past the field size; each refusal
    // shows its own message with a stop icon.
    EXPECT_EQ(script.Texts(), (QStringList{"Remote Access Password can only be up to 8 characters long",
                                           "Priority Access password can only be up to 6 characters long."}));
    EXPECT_EQ(script.Shown().front().icon, MbIcon::Stop);
    EXPECT_EQ(m_controller.Image(), before);
}

TEST_F(ControllerImageTest, TextFieldsAreBlankPaddedAndReadBackTrimmed)
{
    QString text = QStringLiteral("AT&");
    ASSERT_TRUE(m_controller.ExchangeModemString(1, text, 0));
    // Modem string 1 is 24 bytes at 644, padded with spaces; reading it back trims them.
    EXPECT_EQ(ImageText(m_controller, 644, 24), "AT&" + QByteArray(21, ' '));
    QString back;
    ASSERT_TRUE(m_controller.ExchangeModemString(1, back, 1));
    EXPECT_EQ(back, "AT&");
    // Modem string 0 and directory name 5 read values that are already in the loaded file.
    ASSERT_TRUE(m_controller.ExchangeModemString(0, back, 1));
    EXPECT_EQ(back, "ATH0E0S0=0Q0&G17&H2");
    ASSERT_TRUE(m_controller.ExchangeDirectoryName(5, back, 1));
    EXPECT_EQ(back, "Channel B");

    text = QString(30, QLatin1Char('n'));
    ASSERT_TRUE(m_controller.ExchangeDeviceName(11, text, 0));
    // Device records are 30 bytes each from 865, with the name in 24 bytes from offset 6. A
    // 30-character name is cut to 24, so for device 11 bytes 1201–1224 are all 'n' and the write
    // stops at the record's end.
    EXPECT_EQ(ImageText(m_controller, 865 + 11 * 30 + 6, 24), QByteArray(24, 'n'));
    EXPECT_EQ(m_controller.Byte(865 + 12 * 30), 0);  // the byte after the last device

    // An index one past the end is refused: modem 3, device 12 and directory 8.
    EXPECT_FALSE(m_controller.ExchangeModemString(3, text, 0));
    EXPECT_FALSE(m_controller.ExchangeDeviceName(12, text, 0));
    EXPECT_FALSE(m_controller.ExchangeDirectoryName(8, text, 0));
}

TEST_F(ControllerImageTest, RelayFieldsShareTheirBytesWithoutDisturbingEachOther)
{
    // Channel C: record at 747.
    for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        int value = mode;
        // Channel index 2 keeps the low five bits of byte 747 at 31 for every mode, and each mode
        // reads back unchanged.
        ASSERT_TRUE(m_controller.ExchangeRelayTimingMode(2, value, 0));
        EXPECT_EQ(m_controller.Byte(747) & 0x1F, 31);
        value = -1;
        ASSERT_TRUE(m_controller.ExchangeRelayTimingMode(2, value, 1));
        EXPECT_EQ(value, mode);
    }
    // After mode 3 the byte is 0x3F; mode 4 is outside 0–3 and is refused.
    EXPECT_EQ(m_controller.Byte(747), 0x20 | 31);
    int bad = 4;
    EXPECT_FALSE(m_controller.ExchangeRelayTimingMode(2, bad, 0));

    std::uint8_t operation = 3, digit = 7;
    // Relay 0's operation and phone digit share byte 726. Operation 3 gives 0x93; digit 7 then
    // changes only the high nibble, giving 0x73 and keeping the operation's 3.
    ASSERT_TRUE(m_controller.ExchangeRelayOperation(0, operation, 0));
    EXPECT_EQ(m_controller.Byte(726), 0x93);
    ASSERT_TRUE(m_controller.ExchangeRelayPhoneDigit(0, digit, 0));
    EXPECT_EQ(m_controller.Byte(726), 0x73);
    std::uint16_t time = 0x0102;
    // Relay 3's activation time is two bytes at 761, high byte first.
    ASSERT_TRUE(m_controller.ExchangeRelayActivationTime(3, time, 0));
    EXPECT_EQ(ImageText(m_controller, 758 + 3, 2).toHex(), QByteArray("0102"));
    std::uint8_t zone = 12;
    // Relay 1, zone slot 3, lands at byte 746. Slot 4 and relay 4 are out of range, and byte 769
    // of the obstacle transmitter group stays 0.
    ASSERT_TRUE(m_controller.ExchangeRelayTimeZone(1, 3, zone, 0));
    EXPECT_EQ(m_controller.Byte(736 + 10), 12);
    EXPECT_FALSE(m_controller.ExchangeRelayTimeZone(1, 4, zone, 0));
    EXPECT_FALSE(m_controller.ExchangeRelayTimeZone(4, 0, zone, 0));
    EXPECT_EQ(m_controller.Byte(769), 0);
}

TEST_F(ControllerImageTest, SmallAccessorsReachTheirBytes)
{
    std::uint8_t value = 0xFF;
    // Byte 11 starts at 0xA0; writing 0xFF sets only the low nibble, giving 0xAF, and reading
    // returns just that nibble, 0x0F.
    m_controller.SetByte(11, 0xA0);
    m_controller.ExchangeRadioDirection(value, 0);
    EXPECT_EQ(m_controller.Byte(11), 0xAF);
    value = 0;
    m_controller.ExchangeRadioDirection(value, 1);
    EXPECT_EQ(value, 0x0F);

    bool door = true;
    // Door mask 0x04 set to true gives 0x04 in byte 1225; subset mask 0x01 set to false leaves
    // byte 4090 at 0.
    m_controller.ExchangePriorityDoors(0x04, door, 0);
    EXPECT_EQ(m_controller.Byte(1225), 0x04);
    bool subset = false;
    m_controller.ExchangeDirectorySubsets(0x01, subset, 0);
    EXPECT_EQ(m_controller.Byte(4090), 0);

    // Tovix addresses take indices 8–11 and map to bytes 4475–4478, so 21 and 24 appear as 0x15 at
    // 4475 and 0x18 at 4478. Bytes 4474 and 4479 keep the file's values, and indices 7 and 12 are
    // refused.
    EXPECT_TRUE(m_controller.SetTovixAddress(8, 21));
    EXPECT_TRUE(m_controller.SetTovixAddress(11, 24));
    EXPECT_FALSE(m_controller.SetTovixAddress(12, 25));
    EXPECT_FALSE(m_controller.SetTovixAddress(7, 25));
    EXPECT_EQ(ImageText(m_controller, 4474, 6).toHex(), QByteArray("001500001805"));
    // Clearing zeroes only the four address bytes.
    m_controller.ClearTovixAddresses();
    EXPECT_EQ(ImageText(m_controller, 4475, 4), QByteArray(4, '\0'));

    ObstacleRecord record{};
    record.fill(0x5A);
    // Obstacle block 1 fills the 32 bytes 801–832 and leaves byte 800 alone; block 2 is refused.
    ASSERT_TRUE(m_controller.ExchangeObstacleBlock(1, record, 0));
    EXPECT_EQ(m_controller.Byte(800), 0);
    EXPECT_EQ(m_controller.Byte(801), 0x5A);
    EXPECT_EQ(m_controller.Byte(832), 0x5A);
    EXPECT_FALSE(m_controller.ExchangeObstacleBlock(2, record, 0));
    // The firmware version text comes from the loaded file.
    EXPECT_EQ(m_controller.GetFirmwareVersion(), "0.01");
}

TEST_F(ControllerImageTest, NoRestoresTheGroupAndTheCheckGoesOn)
{
    // Byte 10 belongs to the door ajar group. Two directory names change but share one group, so
    // two No answers cover every question asked.
    m_controller.SetByte(10, 30);
    QString name = QStringLiteral("Lobby");
    ASSERT_TRUE(m_controller.ExchangeDirectoryName(7, name, 0));
    name = QStringLiteral("Gate");
    ASSERT_TRUE(m_controller.ExchangeDirectoryName(4, name, 0));
    {
        MessageBoxScript script{IDNO, IDNO};
        EXPECT_EQ(m_controller.ExchangeSettingsChanged(1), 0);
        EXPECT_EQ(script.Texts(), (QStringList{"The door ajar time has changed.\nSave the changes?",
                                               "The name for a channel has changed.\nSave the changes?"}));
    }
    // Each No restored its group, so the image matches the mirror again.
    EXPECT_EQ(m_controller.Image(), m_controller.Mirror());

    m_controller.SetByte(10, 30);
    m_controller.SetByte(4479, 9);
    // One Yes is enough: only one question is shown although two groups changed, the call returns
    // 1, and both bytes keep their new values.
    MessageBoxScript script{IDYES};
    EXPECT_EQ(m_controller.ExchangeSettingsChanged(1), 1);
    EXPECT_EQ(script.Shown().size(), 1);
    EXPECT_EQ(m_controller.Byte(10), 30);
    EXPECT_EQ(m_controller.Byte(4479), 9);
}

TEST_F(ControllerImageTest, EachControllerGroupHasItsQuestion)
{
    struct Case
    {
        int offset;
        const char* question;
    };
    const Case cases[] = {
        {4, "The Keypad Strikes and Out has changed.\nSave the changes?"},
        {11, "The integral radio direction setting has changed.\nSave the changes?"},
        {77, "The number of directory codes queued has changed.\nSave the changes?"},
        {78, "The start of the directory code alphabetic list has changed.\nSave the changes?"},
        {81, "The index to the midpoint of the directory codes queued has changed.\nSave the changes?"},
        {606, "The remote access password for this controller has changed.\nSave the changes?"},
        {619, "The priority access password for this controller has changed.\nSave the changes?"},
        {643, "Modem init string 1 has changed.\nSave the changes?"},
        {644, "Modem init string 2 has changed.\nSave the changes?"},
        {691, "Modem termination string has changed.\nSave the changes?"},
        {768, "The relay settings have changed.\nSave the changes?"},
        {769, "The Obstacle transmitter setting has changed.\nSave the changes?"},
        {1224, "The remote device settings have changed.\nSave changes?"},
        {1225, "The door assignment to the Priority Access has changed.\nSave the changes?"},
        {2281, "The Door Schedules have changed\nSave changes?"},
        {3818, "The name for the installation has changed.\nSave the changes?"},
        {3865, "The name for this controller has changed.\nSave the changes?"},
        {4009, "The name for a channel has changed.\nSave the changes?"},
        {4090, "The directory subsets have changed.\nSave the changes?"},
        {4474, "The Cab relay settings have changed.\nSave the changes?"},
        {4475, "The address for an Tovix relay has changed.\nSave the changes?"},
        {4479, "The activation time for the the Tovix relays has changed.\nSave the changes?"},
    };
    // Flipping the low bit of one byte changes exactly one group, so each offset raises only its
    // own question, and No returns the image to the mirror before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        m_controller.SetByte(c.offset, static_cast<std::uint8_t>(m_controller.Byte(c.offset) ^ 0x01));
        MessageBoxScript script{IDNO};
        EXPECT_EQ(m_controller.ExchangeSettingsChanged(1), 0);
        EXPECT_EQ(script.Texts(), QStringList{QString::fromLatin1(c.question)});
        EXPECT_EQ(m_controller.Image(), m_controller.Mirror());
    }
    // Shared settings and the high bits of the radio byte are not the controller's to ask about.
    MessageBoxScript none;
    // Changes to byte 11's high nibble and to byte 82 raise no question, and the call returns 0
    // under either argument.
    m_controller.SetByte(11, 0xF0);
    m_controller.SetByte(82, 1);
    EXPECT_EQ(m_controller.ExchangeSettingsChanged(1), 0);
    EXPECT_EQ(m_controller.ExchangeSettingsChanged(0), 0);
}

TEST_F(ControllerImageTest, MergeCopiesExactlyTheSharedSettings)
{
    CVLGlobalMemory global;
    ASSERT_TRUE(global.LoadFile(PathOf("GlobalSettings.dat"), 1, 0, kVersion));
    // The global and controller images are filled from different formulas, so the expected value
    // of each byte depends on which rule applies to it.
    for (int n = 0; n < 8192; ++n)
        global.SetByte(n, static_cast<std::uint8_t>(n * 7 + 3));
    ASSERT_TRUE(global.SaveFile());
    CVLGlobalMemory loaded;
    // The merge reads from the folder, so expected merged values are taken from what
    // LoadGlobalSettings reads back, not from global's in-memory bytes.
    ASSERT_TRUE(loaded.LoadGlobalSettings(Folder()));

    for (int n = 0; n < 8192; ++n)
        m_controller.SetByte(n, static_cast<std::uint8_t>(n * 5 + 1));
    const VLImage before = m_controller.Image();
    ASSERT_TRUE(m_controller.MergeGlobalSettings(Folder()));

    struct Range
    {
        int first;
        int last;
        int stride;
        int count;
    };
    // Each range marks first..last, repeated count times every stride bytes; for example {2330,
    // 2334, 8, 32} marks 2330–2334, 2338–2342 and so on up to 2578–2582. With a count of 1 the
    // stride is unused.
    const Range merged[] = {
        {0, 0, 1, 1},         {5, 8, 4, 1},         {12, 75, 64, 1},      {82, 85, 4, 1},
        {692, 723, 32, 1},    {1226, 2249, 1024, 1}, {2330, 2334, 8, 32}, {2586, 2590, 6, 32},
        {2778, 2921, 144, 1}, {2922, 3561, 640, 1}, {4480, 4480, 1, 1},   {4010, 4089, 80, 1},
        {3562, 3817, 256, 1},
    };
    std::vector<int> source(8192, 0);  // 0 kept, 1 merged, 2 cleared
    for (const Range& r : merged)
        for (int k = 0; k < r.count; ++k)
            for (int n = r.first; n <= r.last; ++n)
                source[static_cast<std::size_t>(n + k * r.stride)] = 1;
    // Bytes 86–93 are zeroed by the merge rather than copied or kept.
    for (int n = 86; n <= 93; ++n)
        source[static_cast<std::size_t>(n)] = 2;

    for (int n = 0; n < 8192; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const int expected = source[i] == 1 ? loaded.Image()[i] : source[i] == 2 ? 0 : before[i];
        ASSERT_EQ(m_controller.Byte(n), expected) << "byte " << n;
    }
    // Merging does not save.
    EXPECT_NE(m_controller.Image(), m_controller.Mirror());
}

TEST_F(ControllerImageTest, MergeWithoutGlobalSettingsFailsAndSaysSo)
{
    const VLImage before = m_controller.Image();
    MessageBoxScript script;
    // A folder without GlobalSettings.dat fails with a message naming the full expected path, and
    // leaves the image untouched.
    EXPECT_FALSE(m_controller.MergeGlobalSettings(PathOf("Nowhere")));
    EXPECT_EQ(script.Texts(), QStringList{"Cannot locate " + PathOf("Nowhere/GlobalSettings.dat") +
                                          "\n\nExit Wardix and check your installation."});
    EXPECT_EQ(m_controller.Image(), before);
}

// A settings file that is there but cannot be read is told so, never as missing.
TEST_F(ControllerImageTest, MergeWhoseGlobalSettingsCannotBeReadFailsAndSaysWhy)
{
    const VLImage before = m_controller.Image();
    const QString path = PathOf("GlobalSettings.dat");
    for (const Unreadable kind : kUnreadableKinds) {
        SCOPED_TRACE(Describe(kind));
        QFile::remove(path);
        // Each unreadable kind must give the read-error message, not the cannot-locate one, and
        // leave the image as before.
        ASSERT_TRUE(MakeUnreadable(path, kind));
        MessageBoxScript script;
        EXPECT_FALSE(m_controller.MergeGlobalSettings(Folder()));
        EXPECT_EQ(script.Texts(), QStringList{"Error reading the settings file " + path + "."});
        EXPECT_EQ(m_controller.Image(), before);
        // Removes the unreadable file so that the next kind can create it again.
        ASSERT_TRUE(RemoveUnreadable(path));
    }
}
