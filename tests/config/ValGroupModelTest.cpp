/*
 * Tests CValGroupModel for door and floor valid groups: where StoreGroup writes a group, how each
 * zone row is shown, and how a schedule byte outside the list is kept. The ValGroups fixture gives
 * time zone 5 fixed valid days and a period of 08:00 to 17:30. SetZones writes a group's four zone
 * slots, so that loading the group builds its rows from those zones.
 */
#include "config/CValGroupModel.h"
#include "image/VLMemoryLayout.h"
#include "tests/config/ConfigFixture.h"
#include "zonectl/QZIdentifiers.h"

using namespace VLLayout;

namespace {

constexpr int kZone5 = 5;
constexpr int kZone7 = 7;

class ValGroups : public OpenInstallation
{
protected:
    // Zone 5: not valid on Sunday and holidays, 08:00-17:30.
    void SetUp() override
    {
        OpenInstallation::SetUp();
        // The byte after the zone's start holds its day bits. With 0x81 the row for zone 5 shows
        // its last two boxes unticked.
        SetByte(kTimeZones.At(kZone5) + 1, 0x81);
        const int periods = kTimeZones.At(kZone5) + TimeZone::kPeriods;
        // Period bytes are hours and minutes: 8, 0 gives 08:00 and 17, 30 gives 17:30.
        for (const auto& [at, value] : {std::pair{0, 8}, std::pair{1, 0}, std::pair{2, 17}, std::pair{3, 30}})
            SetByte(periods + at, static_cast<std::uint8_t>(value));
    }
    void SetZones(const ValGroupKind& kind, int group, std::array<int, 4> zones)
    {
        for (int slot = 0; slot < 4; ++slot)
            m_doc.ValGroupByte(kind.docKind, group, slot, static_cast<std::uint8_t>(zones[slot]), 0);
    }
};

TEST_F(ValGroups, StoreWritesTheShownGroupAtItsKindsOffset)
{
    struct Case { const ValGroupKind* kind; RecordTable table; };
    for (const Case& c : {Case{&kDoorValGroupKind, kDoorValGroups}, Case{&kFloorValGroupKind, kFloorValGroups}}) {
        SCOPED_TRACE(c.kind->pageClass);
        const int group = 9;
        // Door groups take 8 bytes each from 2330 and floor groups 6 bytes each from 2586, so
        // group 9 sits at 2402 or at 2640.
        ASSERT_EQ(c.table.At(group), c.kind->IsDoor() ? 2330 + 8 * group : 2586 + 6 * group);
        // Offset 5 lies past the schedule byte and the four zone bytes. StoreGroup must leave it
        // as it was for both kinds.
        const std::uint8_t untouched = 0x5A;
        SetByte(c.table.At(group) + 5, untouched);
        CValGroupModel model(m_doc, *c.kind);
        model.LoadGroup(group);
        model.m_schedule = 12;
        model.m_name = QStringLiteral("Loading dock");
        model.SetZone(0, 3);
        model.SetZone(3, 31);
        model.StoreGroup();
        const int at = c.table.At(group);
        // The schedule is the group's first byte and zones 0 to 3 follow it. Slot 1 was never set
        // and stays 0.
        EXPECT_EQ(Byte(at), 12);
        EXPECT_EQ(Byte(at + 1), 3);
        EXPECT_EQ(Byte(at + 2), 0);
        EXPECT_EQ(Byte(at + 4), 31);
        EXPECT_EQ(Byte(at + 5), untouched);
        QString name;
        if (c.kind->IsDoor())
            m_doc.DoorValGroupName(group, name, 1);
        else
            m_doc.FloorValGroupName(group, 1, name);
        EXPECT_EQ(name, QStringLiteral("Loading dock"));
    }
}

TEST_F(ValGroups, ZoneRowsFollowTheAllZeroRule)
{
    CValGroupModel model(m_doc, kDoorValGroupKind);
    SetZones(kDoorValGroupKind, 2, {0, 0, 0, 0});
    model.LoadGroup(2);
    const CValGroupModel::ZoneRow& first = model.Row(0);
    // With all four zones 0, the first row stands for every day and the whole day, 1440 minutes.
    // The other three rows are empty and disabled.
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.days, ValidDays::Boxes({true, true, true, true, true, true, true, true}));
    EXPECT_EQ(first.periods.m_minutes, PeriodValues::AllDay().m_minutes);
    EXPECT_EQ(first.periods.m_minutes[0], 1440);
    for (int slot = 1; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(model.Row(slot).enabled);
        EXPECT_EQ(model.Row(slot).days, ValidDays::Boxes{});
        EXPECT_EQ(model.Row(slot).periods.m_minutes, PeriodValues().m_minutes);
    }

    // Slot 2 set to zone 5: row 1 empties, row 2 shows zone 5.
    ASSERT_TRUE(model.SetZone(1, kZone5));
    EXPECT_FALSE(model.Row(0).enabled);
    EXPECT_EQ(model.Row(0).days, ValidDays::Boxes{});
    const CValGroupModel::ZoneRow& second = model.Row(1);
    EXPECT_TRUE(second.enabled);
    // A box is ticked when its day bit is clear: Sunday and holidays are not.
    EXPECT_EQ(second.days, ValidDays::Boxes({true, true, true, true, true, true, false, false}));
    std::int32_t begin = 0;
    std::int32_t end = 0;
    second.periods.GetLong(QZ::DISPID_lTimeZone1Begin, &begin);
    second.periods.GetLong(QZ::DISPID_lTimeZone1End, &end);
    // 08:00 is 480 minutes, and 17:30 is 17 * 60 + 30 = 1050 minutes.
    EXPECT_EQ(begin, 480);
    EXPECT_EQ(end, 1050);
}

TEST_F(ValGroups, ARowFollowsItsSpinBackToAnEarlierPosition)
{
    SetZones(kDoorValGroupKind, 4, {kZone5, kZone7, 0, 0});
    // Each editor starts afresh: a spin moved to 0 empties its row also when an
    // earlier editor left that spin at 0.
    for (int editor = 0; editor < 2; ++editor) {
        SCOPED_TRACE(editor);
        // A new model on each pass shows whether anything from the first model's SetZone calls
        // carries over into the second.
        CValGroupModel model(m_doc, kDoorValGroupKind);
        model.LoadGroup(4);
        EXPECT_EQ(model.Row(0).zone, kZone5);
        EXPECT_TRUE(model.SetZone(0, 0));
        EXPECT_FALSE(model.Row(0).enabled);
        EXPECT_EQ(model.Row(0).zone, 0);
        EXPECT_TRUE(model.SetZone(0, kZone5));
        EXPECT_EQ(model.Row(0).zone, kZone5);
        EXPECT_TRUE(model.Row(0).enabled);
        EXPECT_FALSE(model.SetZone(0, kZone5)) << "the row already shows that zone";
    }
}

TEST_F(ValGroups, ScheduleBeyondTheListShowsNoneAndKeepsItsByteUntilChosen)
{
    m_doc.FloorValGroupFlags(6, 40, 0);
    CValGroupModel model(m_doc, kFloorValGroupKind);
    model.LoadGroup(6);
    // 40 is past the schedule list. The model shows no schedule, and StoreGroup writes the loaded
    // byte back unchanged until a schedule is chosen.
    EXPECT_EQ(model.m_schedule, CValGroupModel::kNoSchedule);
    model.StoreGroup();
    EXPECT_EQ(Byte(kFloorValGroups.At(6)), 40);
    model.m_schedule = 5;
    model.StoreGroup();
    EXPECT_EQ(Byte(kFloorValGroups.At(6)), 5);
}

} // namespace
