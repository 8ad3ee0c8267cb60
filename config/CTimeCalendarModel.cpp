/*
 * Holds the time and calendar page's values between Load and Store. Load picks today's date in the
 * three zero-based drop-down indexes, offers the years from YearChoices and reads both holiday
 * lists and the downlight texts. The page edits the public members directly. Store writes back
 * only what differs from the document. The two Add methods turn the indexes into a date through
 * ChosenDate, which refuses impossible dates with a message box. Store finds a refused downlight
 * time by reading the stored texts back after writing and comparing them with what was entered.
 */
#include "config/CTimeCalendarModel.h"

#include "app/CWFDoc.h"
#include "config/HolidayDates.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

using namespace HolidayDates;

CTimeCalendarModel::CTimeCalendarModel(CWFDoc& doc) : m_doc(doc)
{
}

void CTimeCalendarModel::Load()
{
    const QDate today = Clock::Current().NowLocal().date();
    // QList::indexOf gives -1, the same as kNoSelection, when today's year is not among the
    // choices.
    m_years = YearChoices(today.year());
    // Indexes are zero-based: 15 March gives day index 14 and month index 2.
    m_dayIndex = today.day() - 1;
    m_monthIndex = today.month() - 1;
    m_yearIndex = static_cast<int>(m_years.indexOf(today.year()));
    m_nonExpiring.Load(m_doc);
    m_expiring.Load(m_doc);
    m_doc.DownlightTimes(m_downlightOn, m_downlightOff, 1);
}

// Keeps only the digits. With fewer than four digits the stored text comes back unchanged, so
// "7:5" stays "7:5". Otherwise the result is the first two digits, a colon and the next two, so
// "100:00" (digits "10000") shows as "10:00".
QString CTimeCalendarModel::AsShown(const QString& stored)
{
    constexpr int kDigits = 4;
    QString digits;
    for (const QChar c : stored) {
        if (c.isDigit())
            digits += c;
    }
    if (digits.size() < kDigits)
        return stored;
    return digits.left(2) + QLatin1Char(':') + digits.mid(2, 2);
}

void CTimeCalendarModel::Store()
{
    // What the operator left alone keeps its bytes: an empty slot between
    // holidays, a slot only partly filled, a downlight time past 24:00.
    if (m_nonExpiring.Differs(m_doc))
        m_nonExpiring.Store(m_doc);
    if (m_expiring.Differs(m_doc))
        m_expiring.Store(m_doc);
    // Compares with what the document holds now, not with a copy taken at Load.
    QString storedOn;
    QString storedOff;
    StoredDownlightTimes(storedOn, storedOff);
    const bool onChanged = m_downlightOn != storedOn;
    const bool offChanged = m_downlightOff != storedOff;
    if (!onChanged && !offChanged)
        return;
    // A field left alone goes as no time, which keeps its stored time.
    QString on = onChanged ? m_downlightOn : QString();
    QString off = offChanged ? m_downlightOff : QString();
    m_doc.DownlightTimes(on, off, 0);
    // A changed field that is a time comes back as it was typed.
    StoredDownlightTimes(storedOn, storedOff);
    // A changed field whose stored text does not read back as typed counts as refused.
    const bool onRefused = onChanged && storedOn != m_downlightOn;
    const bool offRefused = offChanged && storedOff != m_downlightOff;
    if (!onRefused && !offRefused)
        return;
    ShowMessageBox(QStringLiteral("The downlight %1 time \"%2\" is not a time of day and was not stored.\n\n"
                                  "Enter a time from 00:00 to 23:59.")
                       .arg(onRefused ? QStringLiteral("on") : QStringLiteral("off"),
                            onRefused ? m_downlightOn : m_downlightOff),
                   MbButtons::Ok, MbIcon::Exclamation);
}

// Reads the document on each call, so the date indexes never count as a change.
bool CTimeCalendarModel::Differs() const
{
    QString storedOn;
    QString storedOff;
    StoredDownlightTimes(storedOn, storedOff);
    return m_nonExpiring.Differs(m_doc) || m_expiring.Differs(m_doc) || m_downlightOn != storedOn
        || m_downlightOff != storedOff;
}

void CTimeCalendarModel::StoredDownlightTimes(QString& on, QString& off) const
{
    m_doc.DownlightTimes(on, off, 1);
}

bool CTimeCalendarModel::ChosenDate(int& day, int& month, int& year) const
{
    day = m_dayIndex + 1;
    month = m_monthIndex + 1;
    // An index outside the year list gives year 0, and no selection gives day or month 0.
    // QDate::isValid rejects both, so an unchosen drop-down always ends in the message.
    year = m_yearIndex >= 0 && m_yearIndex < m_years.size() ? m_years[m_yearIndex] : 0;
    if (IsValidDate(day, month, year))
        return true;
    ShowMessageBox(QStringLiteral("Invalid date selection."), MbButtons::Ok, MbIcon::Exclamation);
    return false;
}

bool CTimeCalendarModel::AddNonExpiring()
{
    int day = 0;
    int month = 0;
    int year = 0;
    if (!ChosenDate(day, month, year))
        return false;
    // Only day and month are kept, but the chosen year still decides validity: 29 February is
    // refused unless a leap year is chosen.
    return m_nonExpiring.Add(NonExpiringData(day, month));
}

bool CTimeCalendarModel::AddExpiring()
{
    int day = 0;
    int month = 0;
    int year = 0;
    if (!ChosenDate(day, month, year))
        return false;
    // IsLaterThanNow counts today only before 01:01:01 local time.
    if (!IsLaterThanNow(day, month, year, Clock::Current().NowLocal())) {
        ShowMessageBox(QStringLiteral("Expiring holidays must be newer than the current date."), MbButtons::Ok,
                       MbIcon::Exclamation);
        return false;
    }
    return m_expiring.Add(ExpiringData(day, month, year));
}

bool CTimeCalendarModel::Delete(CHolidayList& list, int index)
{
    // An index of -1 (no selection) or one past the end asks for a selection. The message names
    // the list by IsExpiring.
    if (index < 0 || index >= list.Count()) {
        ShowMessageBox(list.IsExpiring() ? QStringLiteral("Please select the expiring holiday to delete.")
                                         : QStringLiteral("Please select the non-expiring holiday to delete."),
                       MbButtons::Ok, MbIcon::Exclamation);
        return false;
    }
    // Anything but Yes leaves the list untouched and returns false.
    if (ShowMessageBox(QStringLiteral("Are you sure you want to remove this holiday?"), MbButtons::YesNo,
                       MbIcon::Question) != IDYES)
        return false;
    return list.Remove(index);
}
