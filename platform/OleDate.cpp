/*
 * Converts between OLE dates and wall-clock QDateTime values: the whole part counts days from the
 * epoch, and the fraction, with its sign ignored, is the time of day. FromOleDate builds its
 * result through WallClock, so every value read back carries a UTC spec.
 */
#include "platform/OleDate.h"

#include <QTimeZone>

#include <cmath>

namespace
{
const QDate kOleEpoch(1899, 12, 30);
constexpr double kMsecsPerDay = 86400000.0;
constexpr qint64 kWholeMsecsPerDay = 86400000;
} // namespace

double ToOleDate(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0.0;
    const qint64 days = kOleEpoch.daysTo(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / kMsecsPerDay;
    // Before the epoch the fraction still counts forward from midnight while
    // the whole part counts back: -1.25 is 1899-12-29 06:00.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime FromOleDate(double oleDate)
{
    // A NaN or infinite value reads as the epoch at midnight.
    if (!std::isfinite(oleDate))
        return WallClock(kOleEpoch, QTime(0, 0));
    const double whole = std::trunc(oleDate);
    qint64 msecs = std::llround(std::fabs(oleDate - whole) * kMsecsPerDay);
    qint64 days = static_cast<qint64>(whole);
    // Rounding to the millisecond can reach a whole day: 0.9999999999 gives 86400000 ms, which
    // becomes the next day at 00:00; for a negative date the day moves back instead.
    if (msecs >= kWholeMsecsPerDay) {
        msecs -= kWholeMsecsPerDay;
        days += oleDate >= 0 ? 1 : -1;
    }
    return WallClock(kOleEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

QDateTime WallClock(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, QTimeZone::utc());
}
