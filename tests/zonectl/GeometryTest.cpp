/*
 * Checks the mapping between minutes of the day and pixels of a 720-pixel bar, two minutes to a
 * pixel, three ways: a period to its rectangle, a position to a minute, and a point to the edge it
 * grabs. Each case carries a name so that a failure points at one row.
 */
#include "zonectl/CQZGeometry.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 20;

using Rect = CQZGeometry::Rect;

TEST(ScheduleBarGeometry, PeriodsBecomeRectanglesOfTheBar)
{
    struct Case
    {
        const char* name;
        int begin;
        int end;
        Rect expected;
    };
    // Rectangles read left, top, right, bottom, so 600/720 halves to 300 and 360. A wrapping
    // period runs on past the width instead of splitting: 1320/120 is 660 to 720 + 60 = 780, and
    // 600/600 is 300 to 1020.
    const Case cases[] = {
        {"0/0 is no period", 0, 0, {}},
        {"plain period", 600, 720, {300, 0, 360, kHeight}},
        {"23:59 lands on the right edge", 0, 1439, {0, 0, kWidth, kHeight}},
        {"1439/0 is widened to a pixel at each end", 1439, 0, {kWidth - 1, 0, kWidth + 1, kHeight}},
        {"600/600 runs the whole day round", 600, 600, {300, 0, 1020, kHeight}},
        {"1320/120 wraps past midnight", 1320, 120, {660, 0, 780, kHeight}},
        {"1440 begin is all day", 1440, 0, {0, 0, kWidth, kHeight}},
        {"1440 end runs to the end of the bar", 600, 1440, {300, 0, kWidth, kHeight}},
        {"a begin past 24:00 is no period", 1500, 360, {}},
        {"an end past 24:00 is no period", 480, 1530, {}},
        {"an erased period is no period", 15555, 15555, {}},
        {"negative values are no period", -30, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CQZGeometry::PeriodToRect(c.begin, c.end, kWidth, kHeight), c.expected);
    }
}

// 360 gives 719 rather than 720, and 780, past the bar, wraps to 119; a zero width gives 0.
TEST(ScheduleBarGeometry, PositionsBecomeMinutes)
{
    const struct
    {
        int x;
        int minutes;
    } cases[] = {{0, 0}, {360, 719}, {kWidth, 1439}, {780, 119}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(CQZGeometry::XToMinutes(c.x, kWidth), c.minutes);
    }
    EXPECT_EQ(CQZGeometry::XToMinutes(10, 0), 0);
}

TEST(ScheduleBarGeometry, EdgeHitTestsPlainAndWrapped)
{
    struct Case
    {
        const char* name;
        Rect rect;
        QPoint point;
        CQZGeometry::Edge expected;
    };
    const Rect plain{300, 0, 360, kHeight};
    const Rect wrapped{660, 0, 780, kHeight};
    const Rect wholeDay{300, 0, 1020, kHeight};
    // A point in a wrapped rectangle's morning piece counts as x + 720, so x 10 on 660..780 is
    // 730, in the end half, and 60 is 780, outside. The nearer half decides, and an exact middle
    // such as 330 of 300..360 goes to the begin.
    const Case cases[] = {
        {"plain, near the begin", plain, {301, 5}, CQZGeometry::BeginEdge},
        {"plain, near the end", plain, {359, 5}, CQZGeometry::EndEdge},
        {"plain, the middle counts as begin", plain, {330, 5}, CQZGeometry::BeginEdge},
        {"plain, right is exclusive", plain, {360, 5}, CQZGeometry::NoEdge},
        {"plain, left of it", plain, {299, 5}, CQZGeometry::NoEdge},
        {"plain, bottom is exclusive", plain, {330, kHeight}, CQZGeometry::NoEdge},
        {"wrapped, before midnight", wrapped, {700, 5}, CQZGeometry::BeginEdge},
        {"wrapped, after midnight", wrapped, {10, 5}, CQZGeometry::EndEdge},
        {"wrapped, past its wrapped piece", wrapped, {60, 5}, CQZGeometry::NoEdge},
        {"whole day, late part near the end", wholeDay, {719, 5}, CQZGeometry::EndEdge},
        {"whole day, early part of the evening", wholeDay, {310, 5}, CQZGeometry::BeginEdge},
        {"whole day, morning piece", wholeDay, {10, 5}, CQZGeometry::EndEdge},
        {"empty rectangle", Rect{}, {0, 0}, CQZGeometry::NoEdge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CQZGeometry::HitTestEdge(c.rect, c.point, kWidth), c.expected);
    }
}

} // namespace
