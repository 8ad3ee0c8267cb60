/*
 * Maps minutes to pixels and back, and finds which edge of a period a point touches. Scale maps 0
 * to 1439 onto 0 to width. PeriodToRect gives a rectangle whose right edge passes the bar's width
 * when the period wraps past midnight. HitTestEdge splits such a rectangle into the piece before
 * midnight and the wrapped piece.
 */
#include "zonectl/CQZGeometry.h"

#include <algorithm>

namespace {

int Scale(long long minutes, int width)
{
    // Long long keeps the product from overflowing; 12:00 (720) at width 288 gives 144.
    return static_cast<int>(minutes * width / CQZGeometry::kLastMinute);
}

} // namespace

int CQZGeometry::ClampMinutes(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, 0, kDayEnd));
}

bool CQZGeometry::Holds(long long minutes)
{
    return minutes >= 0 && minutes <= kDayEnd;
}

CQZGeometry::Rect CQZGeometry::PeriodToRect(int begin, int end, int width, int height)
{
    // A time past 24:00 or erased is drawn as no period, never as a whole day.
    if (!Holds(begin) || !Holds(end) || (begin == 0 && end == 0))
        return {};
    Rect rect{0, 0, width, height};
    // A begin of 1440 marks the whole day, so the full bar is returned.
    if (begin >= kDayEnd)
        return rect;
    rect.left = Scale(begin, width);
    if (end >= kDayEnd)
        rect.right = width;
    else
        rect.right = Scale(begin < end ? end : end + kLastMinute, width);
    // A zero-width period is widened to 2 px so it stays visible.
    if (rect.left == rect.right) {
        --rect.left;
        ++rect.right;
    }
    return rect;
}

int CQZGeometry::XToMinutes(int x, int width)
{
    if (width <= 0)
        return 0;
    // A point past the width folds back onto the wrapped piece.
    if (x > width)
        x -= width;
    return static_cast<int>(static_cast<long long>(x) * kLastMinute / width);
}

CQZGeometry::Edge CQZGeometry::HitTestEdge(const Rect& rect, QPoint point, int clientRight)
{
    const int x = point.x();
    const int y = point.y();
    bool nearEnd = (x - rect.left) > (rect.right - x);
    if (rect.right <= clientRight) {
        if (!rect.Contains(x, y))
            return NoEdge;
        return nearEnd ? EndEdge : BeginEdge;
    }
    // When the midpoint lies past the bar's edge, nearEnd is cleared, so the wrapped piece below
    // reports the end edge and the piece before midnight reports the begin edge.
    if ((rect.left + rect.right) / 2 > clientRight)
        nearEnd = false;
    const Rect wrapped{0, rect.top, rect.right - clientRight, rect.bottom};
    if (wrapped.Contains(x, y))
        return nearEnd ? BeginEdge : EndEdge;
    const Rect beforeMidnight{rect.left, rect.top, clientRight, rect.bottom};
    if (beforeMidnight.Contains(x, y))
        return nearEnd ? EndEdge : BeginEdge;
    return NoEdge;
}
