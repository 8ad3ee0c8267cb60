/*
 * Checks the value classes that sit between the global settings pages and the settings image. They
 * cover integer field parsing and its messages, big-endian facility codes, button schedules beyond
 * their list, the anti-passback time, and the inverted day masks. One test also checks that a
 * failed write of the settings file is reported. The GlobalPages fixture is OpenInstallation,
 * whose Byte and SetByte read and write single bytes of the document's image. Each test therefore
 * plants raw bytes, loads a value object from m_doc, changes it, stores it, and checks the raw
 * bytes again.
 */
#include "config/AntiPassbackValue.h"
#include "config/ButtonScheduleValues.h"
#include "config/FacilityCodeValues.h"
#include "config/IntegerField.h"
#include "config/ValidDays.h"
#include "image/VLMemoryLayout.h"
#include "tests/config/ConfigFixture.h"

#include <QDir>

using namespace VLLayout;

namespace {

using GlobalPages = OpenInstallation;

TEST(IntegerField, RefusesWhatIsNoIntegerOrOutOfRange)
{
    // Each case gives the text as typed, the value expected back (none when refused) and the
    // single box expected (none when accepted). Leading zeros are accepted, so "007" reads 7.
    // Numbers outside 0 to 65535, including one far too large for an int, get the range message.
    // Non-digits and empty text get the plain integer message.
    struct Case { const char* text; std::optional<int> value; const char* message; };
    const Case cases[] = {
        {"007", 7, nullptr},
        {"65535", 65535, nullptr},
        {"0", 0, nullptr},
        {"65536", std::nullopt, "Please enter an integer between 0 and 65535."},
        {"-1", std::nullopt, "Please enter an integer between 0 and 65535."},
        {"99999999999999", std::nullopt, "Please enter an integer between 0 and 65535."},
        {"12a", std::nullopt, "Please enter an integer."},
        {"", std::nullopt, "Please enter an integer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh MessageBoxScript for each case, so each case sees only the boxes it raised.
        MessageBoxScript boxes;
        EXPECT_EQ(ReadIntegerField(QString::fromLatin1(c.text), 0, 65535), c.value);
        EXPECT_EQ(boxes.Texts(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
    }
}

TEST_F(GlobalPages, FacilityCodesAreStoredBigEndianByKind)
{
    FacilityCodeValues values;
    values.Load(m_doc);
    // 4660 is 0x1234, so bytes 12 and 13 hold 0x12 (18) and 0x34 (52): the high byte comes first.
    // Card code index 15 is two bytes wide and lands at 44 + 15 * 2 = 74 and 75.
    values.transmitter[0] = 4660;
    values.card[15] = 0xABCD;
    values.Store(m_doc);
    EXPECT_EQ(Byte(12), 18);
    EXPECT_EQ(Byte(13), 52);
    EXPECT_EQ(Byte(44 + 30), 0xAB);
    EXPECT_EQ(Byte(44 + 31), 0xCD);
    // Loading into a fresh object checks the round trip of every code, not only the two that were
    // set.
    FacilityCodeValues again;
    again.Load(m_doc);
    EXPECT_EQ(again.transmitter, values.transmitter);
    EXPECT_EQ(again.card, values.card);
}

TEST_F(GlobalPages, ButtonScheduleBeyondTheListShowsNoneAndKeepsItsByte)
{
    // The stored bytes 0, 8, 9 and 200 load as indexes 0, 8, -1 and -1. The values 9 and 200 lie
    // past the list and show as none.
    const std::uint8_t stored[] = {0, 8, 9, 200};
    for (int r = 0; r < 4; ++r)
        SetByte(kButtonSchedules.At(r), stored[r]);
    ButtonScheduleValues values;
    values.Load(m_doc);
    EXPECT_EQ(values.index, (std::array<int, 4>{0, 8, -1, -1}));
    // Only row 0 is changed. Rows that show none must write back their original bytes 9 and 200,
    // not -1 or 0. Bytes 5 to 8 are the four rows.
    values.index[0] = 3;
    values.Store(m_doc);
    EXPECT_EQ(Byte(5), 3);
    EXPECT_EQ(Byte(6), 8);
    EXPECT_EQ(Byte(7), 9);
    EXPECT_EQ(Byte(8), 200);
}

TEST_F(GlobalPages, AntiPassbackTimeIsWrittenOnlyWhenChosen)
{
    // A stored 0 means no time. It loads as index 0, the first entry of the list, but chosen stays
    // false, so Store leaves the 0 in place.
    SetByte(kAntiPassbackTime, 0);
    AntiPassbackValue value;
    value.Load(m_doc);
    EXPECT_EQ(value.index, 0) << "none shows as 1 min";
    value.Store(m_doc);
    EXPECT_EQ(Byte(kAntiPassbackTime), 0) << "an untouched page keeps none";
    // Once chosen, index 2 is written as 3, so the stored byte is the index plus one.
    value.index = 2;
    value.chosen = true;
    value.Store(m_doc);
    EXPECT_EQ(Byte(kAntiPassbackTime), 3);
}

TEST_F(GlobalPages, DayBoxesAreTickedWhereTheMaskBitIsClear)
{
    // The day mask is the byte right after the start of zone 1. A clear bit means the box is
    // ticked: 0x00 ticks all eight boxes and 0xFF ticks none.
    const int dayMask = kTimeZones.At(1) + 1;
    SetByte(dayMask, 0x00);
    EXPECT_EQ(ValidDays::Load(m_doc, 1), ValidDays::Boxes({true, true, true, true, true, true, true, true}));
    SetByte(dayMask, 0xFF);
    EXPECT_EQ(ValidDays::Load(m_doc, 1), ValidDays::Boxes{});
    // Sunday is bit 0, the seventh column.
    SetByte(dayMask, 0x01);
    EXPECT_EQ(ValidDays::Load(m_doc, 1), ValidDays::Boxes({true, true, true, true, true, true, false, true}));

    SetByte(dayMask, 0x00);
    ValidDays::Boxes boxes = ValidDays::Load(m_doc, 1);
    // Unticking box 7 on an all-clear mask sets only bit 7 (0x80). The mask of zone 2 must stay
    // untouched, which shows that Store writes only zone 1's byte.
    boxes[7] = false;
    ValidDays::Store(m_doc, 1, boxes);
    EXPECT_EQ(Byte(dayMask), 0x80);
    EXPECT_EQ(Byte(kTimeZones.At(2) + 1), 0) << "the next zone stays";
    // Tooltips pair a column's day name with the zone number. Column 7 is the holidays column.
    EXPECT_EQ(ValidDays::Tooltip(2, 17), QStringLiteral("Wedensday, Time Zone 17"));
    EXPECT_EQ(ValidDays::Tooltip(7, 1), QStringLiteral("Holidays, Time Zone 1"));
}

TEST_F(GlobalPages, AFailedWriteOfTheGlobalSettingsIsReported)
{
    // Keeps a copy of the file, then makes the original unwritable: first read-only, then, if the
    // process can still write it, replaced by a folder of the same name.
    const QString path = m_doc.BuildPath(CWFDoc::kVestrels, QStringLiteral("GlobalSettings.dat"));
    const QString kept = path + QStringLiteral(".kept");
    ASSERT_TRUE(QFile::copy(path, kept));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
    // Root writes read-only files: a folder in its place cannot be written by anyone.
    if (QFileInfo(path).isWritable()) {
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkdir(path));
    }
    MessageBoxScript boxes;
    // Saving must raise exactly one exclamation box titled "File Error".
    m_doc.ExchangeGlobalSettings(false, false);
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("File Error"));
    EXPECT_EQ(boxes.Shown()[0].icon, MbIcon::Exclamation);
    // The closing installation finds its file again.
    QDir().rmdir(path);
    // Removes whichever was left, the folder or the read-only file. Each call has no effect on the
    // other kind. Then the saved copy is put back for the fixture's teardown.
    QFile::remove(path);
    ASSERT_TRUE(QFile::rename(kept, path));
}

} // namespace
