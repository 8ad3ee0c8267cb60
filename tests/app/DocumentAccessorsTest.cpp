/*
 * Tests CWFDoc's accessors over its global memory image. Each accessor writes a value into
 * m_globalMemory at a VLLayout offset or reads it back, depending on a direction argument, and the
 * tests check both the returned value and the raw bytes. Time zone periods also pass through a
 * property bar, here the FakeBar, which keeps values by dispatch id and marks which ones an
 * operator entered. Indexes past a table's end are expected to give 0, false or an empty string.
 */
#include "app/CWFDoc.h"
#include "image/VLMemoryLayout.h"
#include "platform/LongProperties.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Holds bar values by dispatch id in a hash, so GetLong reports 0 for an id never set, and every
// call succeeds. SetLong clears the id's entered mark, so only ids the test inserts into entered
// count as typed by an operator.
class FakeBar : public ILongProperties
{
public:
    bool GetLong(int dispid, std::int32_t* value) const override
    {
        *value = values.value(dispid);
        return true;
    }
    bool SetLong(int dispid, std::int32_t value) override
    {
        values[dispid] = value;
        entered.remove(dispid);
        return true;
    }
    bool Entered(int dispid) const override { return entered.contains(dispid); }
    QHash<int, std::int32_t> values;
    QSet<int> entered;
};

} // namespace

// The stored byte is the time plus one, clamped to 1..255. So 5 is stored as 6 and reads 5, 255 is
// stored as 255 and reads 254, and -3 is stored as 1 and reads 0. The write call returns the value
// as it reads back.
TEST(DocumentAccessors, AntiPassbackTimeIsStoredPlusOneAndClamped)
{
    CWFDoc doc;
    struct Case { int written; int stored; int read; };
    const Case cases[] = {{0, 1, 0}, {5, 6, 5}, {254, 255, 254}, {255, 255, 254}, {-3, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(doc.AntiPassbackTime(c.written, 0), c.read);
        EXPECT_EQ(doc.m_globalMemory.Byte(VLLayout::kAntiPassbackTime), c.stored);
    }
    // A zero byte, which no write here produces, still reads as 0.
    doc.m_globalMemory.SetByte(VLLayout::kAntiPassbackTime, 0);
    EXPECT_EQ(doc.AntiPassbackTime(0, 1), 0);
}

// Each time is stored as minutes since midnight in a word: on at the table entry, off two bytes
// later. So 07:30 is 7*60+30 = 450 and 01:00 is 60.
TEST(DocumentAccessors, DownlightTimesTakeOnlyClockTexts)
{
    CWFDoc doc;
    QString on = QStringLiteral("07:30");
    QString off = QStringLiteral("23:59");
    ASSERT_TRUE(doc.DownlightTimes(on, off, 0));
    EXPECT_EQ(doc.m_globalMemory.Word(VLLayout::kDownlightTimes.At(0)), 450);
    QString readOn;
    QString readOff;
    doc.DownlightTimes(readOn, readOff, 1);
    EXPECT_EQ(readOn, QStringLiteral("07:30"));
    EXPECT_EQ(readOff, QStringLiteral("23:59"));
    const QString good = QStringLiteral("01:00");
    // Each text either lacks the two-digit HH:MM form or names a time past 23:59. The call fails,
    // yet the other field is still written.
    for (const char* bad : {"7:30", "", "ab:cd", "99:99", "07:3", "24:00", "07:75"}) {
        SCOPED_TRACE(bad);
        QString text = QString::fromLatin1(bad);
        QString off = good;
        EXPECT_FALSE(doc.DownlightTimes(text, off, 0));
        EXPECT_EQ(doc.m_globalMemory.Word(VLLayout::kDownlightTimes.At(0)), 450) << "the bad field keeps its time";
        EXPECT_EQ(doc.m_globalMemory.Word(VLLayout::kDownlightTimes.At(0) + 2), 60) << "the good one is stored";
        // Clearing the off word lets the next case show that it was written again.
        doc.m_globalMemory.SetWord(VLLayout::kDownlightTimes.At(0) + 2, 0);
    }
}

// Zone 5's sixteen period bytes are four begin/end pairs of hour and minute. Loading into the bar
// puts each begin at dispatch ids 6 to 9 and each end at ids 2 to 5, as minutes, so 12:30 shows as
// 750.
TEST(DocumentAccessors, TimeZonePeriodsMoveThroughTheBarByDispatchId)
{
    CWFDoc doc;
    const int zone = 5;
    const int periods = VLLayout::kTimeZones.At(zone) + VLLayout::TimeZone::kPeriods;
    const std::uint8_t hours[16] = {8, 0, 12, 30, 13, 15, 17, 0, 22, 0, 2, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        doc.m_globalMemory.SetByte(periods + i, hours[i]);
    FakeBar bar;
    std::array<std::uint8_t, 20> record{};
    ASSERT_TRUE(doc.ExchangeTimeZone(record, bar, zone, 1));
    const std::pair<int, int> expected[] = {{6, 480}, {2, 750}, {7, 795}, {3, 1020}, {8, 1320}, {4, 120}, {9, 0}, {5, 0}};
    for (auto [dispid, minutes] : expected)
        EXPECT_EQ(bar.values.value(dispid), minutes) << dispid;
    // The record carries the period bytes from offset 4, so its byte 4 is the first begin's hour.
    EXPECT_EQ(record[4], 8);

    // Storing from the bar turns 61 minutes into 1,1 in the fourth period's begin bytes. The 5000
    // lands as 24,0 in its end bytes.
    bar.values[9] = 61;
    bar.values[5] = 5000; // beyond the day: clamped to all day
    ASSERT_TRUE(doc.ExchangeTimeZone(record, bar, zone, 0));
    EXPECT_EQ(record[16], 1);
    EXPECT_EQ(record[17], 1);
    EXPECT_EQ(record[18], 24);
    EXPECT_EQ(record[19], 0);
    // Zone 32 lies past the table and is refused.
    EXPECT_FALSE(doc.ExchangeTimeZone(record, bar, 32, 1));
    EXPECT_TRUE(CWFDoc::IsSameTimeZone(record, record));
}

// Times no bar can hold, given back as they were loaded: not one byte moves,
// while an edge the bar moved is written beside them, and so is one the
// operator entered as the bar showed it.
TEST(DocumentAccessors, AnUnmovedTimeKeepsItsBytesWhateverTheyHold)
{
    const std::array<std::uint8_t, 16> cases[] = {
        {255, 255, 255, 255, 25, 0, 6, 0, 8, 0, 25, 30, 1, 75, 255, 0},
        {24, 0, 0, 0, 0, 0, 24, 0, 23, 59, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& bytes : cases) {
        CWFDoc doc;
        const int zone = 9;
        const int periods = VLLayout::kTimeZones.At(zone) + VLLayout::TimeZone::kPeriods;
        for (int i = 0; i < 16; ++i)
            doc.m_globalMemory.SetByte(periods + i, bytes[i]);
        FakeBar bar;
        std::array<std::uint8_t, 20> record{};
        // A load followed by a store, with the bar untouched, must leave all sixteen bytes exactly
        // as they were loaded.
        ASSERT_TRUE(doc.ExchangeTimeZone(record, bar, zone, 1));
        ASSERT_TRUE(doc.ExchangeTimeZone(record, bar, zone, 0));
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(doc.m_globalMemory.Byte(periods + i), bytes[i]) << "byte " << i;

        bar.values[5] = 90; // period 4's end moved to 01:30
        ASSERT_TRUE(doc.ExchangeTimeZone(record, bar, zone, 0));
        // Only the fourth period's end pair, bytes 14 and 15, is rewritten.
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(doc.m_globalMemory.Byte(periods + i), bytes[i]) << "byte " << i;
        EXPECT_EQ(doc.m_globalMemory.Byte(periods + 14), 1);
        EXPECT_EQ(doc.m_globalMemory.Byte(periods + 15), 30);

        bar.entered.insert(9); // period 4's begin entered as it showed
        ASSERT_TRUE(doc.ExchangeTimeZone(record, bar, zone, 0));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(doc.m_globalMemory.Byte(periods + i), bytes[i]) << "byte " << i;
        // An entered begin is written even if unchanged, normalised from the minutes the bar
        // showed. The first case's 1,75 is 135 minutes and comes back as 2,15.
        const int begin = bytes[12] * 60 + bytes[13];
        EXPECT_EQ(doc.m_globalMemory.Byte(periods + 12), begin / 60);
        EXPECT_EQ(doc.m_globalMemory.Byte(periods + 13), begin % 60);
    }
}

// Setting day 6 of zone 3 sets bit 0x40 in the byte after the zone's start. Day 8 and zone 32 are
// refused with 0.
TEST(DocumentAccessors, DayBitsHolidaysAndGroupBytesStayInTheirTables)
{
    CWFDoc doc;
    EXPECT_EQ(doc.TimeZoneDayBit(3, 6, 0, 1), 1);
    EXPECT_EQ(doc.m_globalMemory.Byte(VLLayout::kTimeZones.At(3) + 1), 0x40);
    EXPECT_EQ(doc.TimeZoneDayBit(3, 6, 0, 0), 0);
    EXPECT_EQ(doc.TimeZoneDayBit(3, 8, 0, 1), 0);
    EXPECT_EQ(doc.TimeZoneDayBit(32, 0, 0, 1), 0);

    // Holiday 0 is written as 25/12/0 and read back into other variables. Writing zeros then
    // clears it, and a second read shows zeros.
    std::uint8_t day = 25, month = 12, year = 0;
    doc.ExpiringHoliday(day, month, year, 0, 0);
    std::uint8_t a = 9, b = 9, c = 9;
    doc.ExpiringHoliday(a, b, c, 0, 1);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(25, 12, 0));
    std::uint8_t zero1 = 0, zero2 = 0, zero3 = 0;
    doc.ExpiringHoliday(zero1, zero2, zero3, 0, 0);
    doc.ExpiringHoliday(a, b, c, 0, 1);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(0, 0, 0));

    // Door group 31's byte 6 lands at offset 7 of its record. Group 32 and a floor record's byte 5
    // are refused with 0.
    EXPECT_EQ(doc.ValGroupByte(1, 31, 6, 0x5A, 0), 0x5A);
    EXPECT_EQ(doc.m_globalMemory.Byte(VLLayout::kDoorValGroups.At(31) + 7), 0x5A);
    EXPECT_EQ(doc.ValGroupByte(2, 31, 5, 0x5A, 0), 0) << "a floor record has only 6 bytes";
    EXPECT_EQ(doc.ValGroupByte(1, 32, 0, 0x5A, 0), 0);
    // Button 5, cardholder 64 and group name 32 fall outside their tables and give 0 or an empty
    // name.
    EXPECT_EQ(doc.ButtonSchedule(4, 7, 0), 7);
    EXPECT_EQ(doc.ButtonSchedule(5, 7, 0), 0);
    EXPECT_EQ(doc.CardholderSetAntiPassback(4, 63, 0), 4);
    EXPECT_EQ(doc.CardholderSetAntiPassback(4, 64, 0), 0);
    QString name = QStringLiteral("Lobby");
    EXPECT_EQ(doc.DoorValGroupName(31, name, 0), QStringLiteral("Lobby"));
    EXPECT_EQ(doc.DoorValGroupName(32, name, 0), QString());
}
