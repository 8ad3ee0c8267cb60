/*
 * Tests CTimeCalendarModel, the page model for holidays and downlight times, together with the
 * HolidayDates helpers that pack dates into integers and turn them into text. The Calendar fixture
 * installs a FixedClock so that "now" is fixed for each case. LoadedModel builds a fresh model
 * from the fixture's document and loads it, and Choose sets the model's day, month and year
 * selections directly. Each test then calls AddExpiring, AddNonExpiring, Delete, Differs or Store
 * and checks three things: the returned flag, the message boxes captured by MessageBoxScript, and
 * the bytes written into the document's memory layout.
 */
#include "config/CTimeCalendarModel.h"
#include "config/HolidayDates.h"
#include "image/VLMemoryLayout.h"
#include "platform/Clock.h"
#include "tests/config/ConfigFixture.h"

#include <functional>

using namespace VLLayout;

namespace {

const QTimeZone kZone("Europe/Berlin");

class Calendar : public OpenInstallation
{
protected:
    // The clock is uninstalled before the base teardown, so no installed clock pointer outlives
    // m_clock.
    void TearDown() override
    {
        Clock::Install(nullptr);
        OpenInstallation::TearDown();
    }
    // The local time of the page's clock.
    void SetNow(const QDateTime& local)
    {
        // The FixedClock gets both the UTC instant and the zone of the time given, so cases built
        // in different zones, such as London below, each keep their own local reading.
        m_clock = std::make_unique<FixedClock>(local.toUTC(), local.timeZone());
        Clock::Install(m_clock.get());
    }
    CTimeCalendarModel& LoadedModel()
    {
        // Each call replaces the previous model, so a reference returned earlier must not be used
        // after the next call. Tests call it after SetNow, so Load sees that case's clock.
        m_model = std::make_unique<CTimeCalendarModel>(m_doc);
        m_model->Load();
        return *m_model;
    }
    static void Choose(CTimeCalendarModel& model, int day, int month, int year)
    {
        // The indices are zero-based: day 29 of month 2 becomes m_dayIndex 28 and m_monthIndex 1.
        model.m_dayIndex = day - 1;
        model.m_monthIndex = month - 1;
        // The year index is the year's position in Years(). The year must therefore lie among the
        // choices for the clock's year, or indexOf gives -1; the cases pick their clock year so
        // that it does.
        model.m_yearIndex = static_cast<int>(model.Years().indexOf(year));
    }
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<CTimeCalendarModel> m_model;
};

TEST(HolidayDates, YearsRunTwentyFromNowAndNeverPast2255)
{
    // YearChoices(n) starts at n and runs for 20 years: 2026 through 2045.
    EXPECT_EQ(HolidayDates::YearChoices(2026).front(), 2026);
    EXPECT_EQ(HolidayDates::YearChoices(2026).back(), 2045);
    EXPECT_EQ(HolidayDates::YearChoices(2026).size(), 20);
    // The list stops at 2255. That is the year whose offset from 2000 is 255, the largest value of
    // the byte in which ExpiringData keeps the year (2031 is packed as 31 in the third byte).
    EXPECT_EQ(HolidayDates::YearChoices(2250).back(), 2255);
    EXPECT_EQ(HolidayDates::ExpiringText(HolidayDates::ExpiringData(25, 12, 2031)),
              QStringLiteral("Thursday, December, 25, 2031"));
    EXPECT_EQ(HolidayDates::NonExpiringText(HolidayDates::NonExpiringData(25, 12)), QStringLiteral("December, 25"));
    // Non-expiring data packs the day above the month: 25 * 256 + 12 = 6412.
    EXPECT_EQ(HolidayDates::NonExpiringData(25, 12), 25u * 256 + 12);
    // Expiring data adds the year less 2000 above those two bytes: 31 * 65536 + 6412 = 2038028.
    EXPECT_EQ(HolidayDates::ExpiringData(25, 12, 2031), 31u * 65536 + 25 * 256 + 12);
}

TEST_F(Calendar, TheDateCheckFollowsTheGregorianCalendar)
{
    // Each case sets the clock's year so that the chosen year lies within that year's 20 choices.
    // Choosing 2100 and 2104 therefore needs a clock year of 2099.
    struct Case { int nowYear; int day; int month; int year; bool accepted; };
    // February 29 exists in 2028 and 2104, but not in 2027 or in 2100, a century year not
    // divisible by 400. April and November have 30 days and December has 31.
    const Case cases[] = {
        {2026, 29, 2, 2028, true},  {2026, 29, 2, 2027, false}, {2099, 29, 2, 2100, false},
        {2099, 29, 2, 2104, true},  {2026, 31, 4, 2027, false}, {2026, 30, 4, 2027, true},
        {2026, 31, 12, 2027, true}, {2026, 31, 11, 2027, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2-%3").arg(c.year).arg(c.month).arg(c.day).toStdString());
        SetNow(QDateTime(QDate(c.nowYear, 1, 1), QTime(12, 0), kZone));
        CTimeCalendarModel& model = LoadedModel();
        Choose(model, c.day, c.month, c.year);
        // Both add paths run the same date check, and a refused date shows the same single message
        // on each path.
        for (bool expiring : {false, true}) {
            MessageBoxScript boxes;
            EXPECT_EQ(expiring ? model.AddExpiring() : model.AddNonExpiring(), c.accepted);
            EXPECT_EQ(boxes.Texts(), c.accepted ? QStringList{} : QStringList{"Invalid date selection."});
        }
    }
}

TEST_F(Calendar, TodaysExpiringHolidayCountsFromOneMinutePastOne)
{
    const QDate today(2026, 12, 10);
    // At 01:01:00 a holiday dated today is still ahead of the clock and is accepted. Two seconds
    // later, at 01:01:02, it is refused as not newer than now.
    for (const auto& [time, accepted] : {std::pair{QTime(1, 1, 0), true}, std::pair{QTime(1, 1, 2), false}}) {
        SCOPED_TRACE(time.toString().toStdString());
        SetNow(QDateTime(today, time, kZone));
        CTimeCalendarModel& model = LoadedModel();
        // With no Choose call the loaded selection is used. Year index 0 is the clock's own year,
        // so AddExpiring adds today's date.
        EXPECT_EQ(model.m_yearIndex, 0) << "today is chosen";
        MessageBoxScript boxes;
        EXPECT_EQ(model.AddExpiring(), accepted);
        EXPECT_EQ(boxes.Texts(), accepted ? QStringList{}
                                          : QStringList{"Expiring holidays must be newer than the current date."});
    }
}

// In London the clocks skip 01:00-02:00 on March 28, 2027, so that day has
// no 01:01:01: the holiday is compared as a date, and today's as a reading
// of the clock.
TEST_F(Calendar, AHolidayOnTheDayTheClocksChangeIsComparedByDate)
{
    const QTimeZone london("Europe/London");
    // The cases fall before the day, on the day before the skipped hour, after the skipped hour,
    // and on the next day. Only the first two may still add March 28.
    const struct
    {
        QDateTime now;
        bool accepted;
    } cases[] = {
        {QDateTime(QDate(2027, 3, 1), QTime(10, 0), london), true},
        {QDateTime(QDate(2027, 3, 28), QTime(0, 30), london), true},
        {QDateTime(QDate(2027, 3, 28), QTime(2, 0), london), false},
        {QDateTime(QDate(2027, 3, 29), QTime(0, 30), london), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        SetNow(c.now);
        CTimeCalendarModel& model = LoadedModel();
        Choose(model, 28, 3, 2027);
        MessageBoxScript boxes;
        EXPECT_EQ(model.AddExpiring(), c.accepted);
        EXPECT_EQ(boxes.Texts(), c.accepted ? QStringList{}
                                            : QStringList{"Expiring holidays must be newer than the current date."});
    }
}

TEST_F(Calendar, ListsHoldTwentyFourAndDeletingMovesTheLaterOnesUp)
{
    SetNow(QDateTime(QDate(2026, 1, 1), QTime(12, 0), kZone));
    CTimeCalendarModel& model = LoadedModel();
    // Five July holidays, days 1 to 5, fill slots 0 to 4.
    for (int day = 1; day <= 5; ++day)
        ASSERT_TRUE(model.m_nonExpiring.Add(HolidayDates::NonExpiringData(day, 7)));
    {
        // IDYES answers the confirmation, and deleting index 2 removes July 3.
        MessageBoxScript boxes{IDYES};
        ASSERT_TRUE(model.Delete(model.m_nonExpiring, 2));
        EXPECT_EQ(boxes.Texts(), QStringList{"Are you sure you want to remove this holiday?"});
    }
    model.Store();
    // Store compacts the list: July 4 and July 5 move up into slots 2 and 3, and slot 4 is cleared
    // to month 0, day 0.
    const int expected[][2] = {{7, 1}, {7, 2}, {7, 4}, {7, 5}, {0, 0}};
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(Byte(kHolidays.At(slot) + Holiday::kMonth), expected[slot][0]);
        EXPECT_EQ(Byte(kHolidays.At(slot) + Holiday::kDay), expected[slot][1]);
    }

    // Four holidays remain, so filling until CanAdd turns false adds 20 August days and reaches
    // the limit of 24.
    for (int day = 1; model.m_nonExpiring.CanAdd(); ++day)
        ASSERT_TRUE(model.m_nonExpiring.Add(HolidayDates::NonExpiringData(day, 8)));
    EXPECT_EQ(model.m_nonExpiring.Count(), 24);
    EXPECT_FALSE(model.m_nonExpiring.Add(HolidayDates::NonExpiringData(30, 8)));
    {
        // IDNO declines the confirmation, so Delete returns false and removes nothing.
        MessageBoxScript boxes{IDNO};
        EXPECT_FALSE(model.Delete(model.m_nonExpiring, 0));
        EXPECT_EQ(model.m_nonExpiring.Count(), 24);
    }
    {
        MessageBoxScript boxes;
        // An index of -1 means nothing is selected. Each list names itself in its own message, and
        // no confirmation is asked.
        EXPECT_FALSE(model.Delete(model.m_expiring, -1));
        EXPECT_FALSE(model.Delete(model.m_nonExpiring, -1));
        EXPECT_EQ(boxes.Texts(), (QStringList{"Please select the expiring holiday to delete.",
                                              "Please select the non-expiring holiday to delete."}));
    }
}

TEST_F(Calendar, ExpiringHolidaysLoadAndStoreTheirYear)
{
    SetNow(QDateTime(QDate(2026, 1, 1), QTime(12, 0), kZone));
    // The year byte 27 is read back as 2027.
    std::uint8_t day = 4, month = 7, year = 27;
    m_doc.ExpiringHoliday(day, month, year, 3, 0);
    CTimeCalendarModel& model = LoadedModel();
    ASSERT_EQ(model.m_expiring.Count(), 1);
    EXPECT_EQ(model.m_expiring.Text(0), QStringLiteral("Sunday, July, 4, 2027"));
    model.Store();
    EXPECT_EQ(Byte(kExpiringHolidays.At(3)), 7) << "a list left as it was keeps its slots";
    EXPECT_EQ(Byte(kExpiringHolidays.At(0)), 0);

    ASSERT_TRUE(model.m_expiring.Add(HolidayDates::ExpiringData(25, 12, 2026)));
    model.Store();
    // Each expiring slot holds the month, the day and the year offset in that order: 7, 4, 27 for
    // July 4, 2027.
    const int at = kExpiringHolidays.At(0);
    EXPECT_EQ(Byte(at), 7);
    EXPECT_EQ(Byte(at + 1), 4);
    EXPECT_EQ(Byte(at + 2), 27);
    EXPECT_EQ(Byte(kExpiringHolidays.At(1)), 12) << "the one added follows it";
    EXPECT_EQ(Byte(kExpiringHolidays.At(3)), 0) << "a changed list is compacted into the first slots";
}

// A list the operator worked is compared with the stored slots, not with
// what it showed: stored are March 17 in slot 1 after an empty slot 0, and a
// slot 2 without a month that the list cannot show.
TEST_F(Calendar, AWorkedHolidayListIsStoredWhenItDiffersFromTheSlots)
{
    SetNow(QDateTime(QDate(2026, 1, 1), QTime(12, 0), kZone));
    const std::uint32_t march17 = HolidayDates::NonExpiringData(17, 3);
    const struct
    {
        const char* work;
        std::function<void(CHolidayList&)> doIt;
        bool stored;
    } cases[] = {
        {"left alone", [](CHolidayList&) {}, false},
        {"deleted and added again",
         [&](CHolidayList& list) {
             ASSERT_TRUE(list.Remove(0));
             ASSERT_TRUE(list.Add(march17));
         },
         true},
        {"one added and deleted again",
         [](CHolidayList& list) {
             ASSERT_TRUE(list.Add(HolidayDates::NonExpiringData(7, 7)));
             ASSERT_TRUE(list.Remove(1));
         },
         true},
    };
    // The three slots are written again before each case, because a case that stores changes them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        for (int slot = 0; slot < 3; ++slot) {
            // Slot 0 is empty, slot 1 holds March 17, and slot 2 holds day 9 with month 0, so only
            // one holiday loads.
            std::uint8_t day = slot == 1 ? 17 : slot == 2 ? 9 : 0;
            std::uint8_t month = slot == 1 ? 3 : 0;
            m_doc.NonExpiringHoliday(day, month, slot, 0);
        }
        CTimeCalendarModel& model = LoadedModel();
        ASSERT_EQ(model.m_nonExpiring.Count(), 1);
        c.doIt(model.m_nonExpiring);
        // The list shows the same single holiday in every case. Once it has been worked, though,
        // storing it moves March 17 into slot 0 and clears slot 2, and so it differs from the
        // slots.
        EXPECT_EQ(model.Differs(), c.stored);
        model.Store();
        EXPECT_EQ(Byte(kHolidays.At(0) + Holiday::kMonth), c.stored ? 3 : 0);
        EXPECT_EQ(Byte(kHolidays.At(1) + Holiday::kMonth), c.stored ? 0 : 3);
        EXPECT_EQ(Byte(kHolidays.At(2) + Holiday::kDay), c.stored ? 0 : 9);
        EXPECT_FALSE(model.Differs()) << "after the store";
    }
    // Slots already as the list writes them: a list worked back to them is no change.
    CTimeCalendarModel& model = LoadedModel();
    ASSERT_TRUE(model.m_nonExpiring.Add(march17));
    ASSERT_TRUE(model.m_nonExpiring.Remove(1));
    EXPECT_FALSE(model.Differs());
}

TEST_F(Calendar, DownlightTimesAreStoredOnlyAsClockTimes)
{
    SetNow(QDateTime(QDate(2026, 1, 1), QTime(12, 0), kZone));
    CTimeCalendarModel& model = LoadedModel();
    // 07:30 is 7 * 60 + 30 = 450 minutes, 0x01C2, and 18:05 is 1085 minutes.
    model.m_downlightOn = QStringLiteral("07:30");
    model.m_downlightOff = QStringLiteral("18:05");
    {
        MessageBoxScript boxes;
        model.Store();
        EXPECT_TRUE(boxes.Texts().isEmpty());
    }
    // The word at 692 is stored high byte first: 0x01, then 0xC2.
    EXPECT_EQ(Byte(692), 0x01);
    EXPECT_EQ(Byte(693), 0xC2);
    // A refused time names its field and the valid range; the other field and the holidays are stored.
    const struct { const char* on; const char* off; const char* message; } refused[] = {
        {"24:00", "18:05", "The downlight on time \"24:00\" is not a time of day and was not stored.\n\n"
                           "Enter a time from 00:00 to 23:59."},
        {"07:75", "18:05", "The downlight on time \"07:75\" is not a time of day and was not stored.\n\n"
                           "Enter a time from 00:00 to 23:59."},
        {"07:30", "99:99", "The downlight off time \"99:99\" is not a time of day and was not stored.\n\n"
                           "Enter a time from 00:00 to 23:59."},
    };
    // Each refused case adds one more September holiday, and the checks below look at the slot
    // just added.
    int day = 0;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        model.m_downlightOn = QString::fromLatin1(c.on);
        model.m_downlightOff = QString::fromLatin1(c.off);
        ASSERT_TRUE(model.m_nonExpiring.Add(HolidayDates::NonExpiringData(++day, 9)));
        MessageBoxScript boxes;
        model.Store();
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromLatin1(c.message)});
        // A refused field keeps the value stored before it, while the valid field is still
        // written, so 450 and 1085 remain.
        EXPECT_EQ(m_doc.m_globalMemory.Word(692), 450);
        EXPECT_EQ(m_doc.m_globalMemory.Word(694), 18 * 60 + 5);
        const int slot = model.m_nonExpiring.Count() - 1;
        EXPECT_EQ(Byte(kHolidays.At(slot) + Holiday::kMonth), 9) << "the page's other edits are stored";
        EXPECT_EQ(Byte(kHolidays.At(slot) + Holiday::kDay), day);
    }
}

} // namespace
