/*
 * Holds one holiday list as packed date values and moves it to and from the document's fixed
 * holiday slots. Load and Stored read the slots, Entry gives the slot an entry will become, Store
 * writes all slots, and Differs compares the two only after Add or Remove.
 */
#include "config/CHolidayList.h"

#include "app/CWFDoc.h"
#include "config/HolidayDates.h"

using namespace HolidayDates;

void CHolidayList::Load(CWFDoc& doc)
{
    m_entries.clear();
    m_entered = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        const Slot stored = Stored(doc, slot);
        // An expiring slot needs day, month and year nonzero, a non-expiring one day and month;
        // years are stored as offsets from kBaseYear.
        if (m_expiring && stored.day != 0 && stored.month != 0 && stored.year != 0)
            m_entries.push_back(ExpiringData(stored.day, stored.month, kBaseYear + stored.year));
        else if (!m_expiring && stored.day != 0 && stored.month != 0)
            m_entries.push_back(NonExpiringData(stored.day, stored.month));
    }
}

void CHolidayList::Store(CWFDoc& doc) const
{
    // Every slot is written; Entry gives zeros past the last entry, emptying those slots.
    for (int slot = 0; slot < kSlots; ++slot) {
        Slot entry = Entry(slot);
        if (m_expiring)
            doc.ExpiringHoliday(entry.day, entry.month, entry.year, slot, 0);
        else
            doc.NonExpiringHoliday(entry.day, entry.month, slot, 0);
    }
}

bool CHolidayList::Differs(CWFDoc& doc) const
{
    if (!m_entered)
        return false;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!(Entry(slot) == Stored(doc, slot)))
            return true;
    }
    return false;
}

CHolidayList::Slot CHolidayList::Entry(int slot) const
{
    if (slot >= Count())
        return {};
    const std::uint32_t data = m_entries[static_cast<std::size_t>(slot)];
    Slot entry{static_cast<std::uint8_t>(Day(data)), static_cast<std::uint8_t>(Month(data)), 0};
    if (m_expiring)
        entry.year = static_cast<std::uint8_t>(Year(data) - kBaseYear);
    return entry;
}

CHolidayList::Slot CHolidayList::Stored(CWFDoc& doc, int slot) const
{
    Slot stored;
    // The final argument 1 reads into stored, as Store passes 0 to write.
    if (m_expiring)
        doc.ExpiringHoliday(stored.day, stored.month, stored.year, slot, 1);
    else
        doc.NonExpiringHoliday(stored.day, stored.month, slot, 1);
    return stored;
}

bool CHolidayList::Add(std::uint32_t data)
{
    if (!CanAdd())
        return false;
    m_entries.push_back(data);
    m_entered = true;
    return true;
}

bool CHolidayList::Remove(int index)
{
    if (index < 0 || index >= Count())
        return false;
    m_entries.erase(m_entries.begin() + index);
    m_entered = true;
    return true;
}

QString CHolidayList::Text(int index) const
{
    // at() throws on an index outside the list.
    return m_expiring ? ExpiringText(m_entries.at(index)) : NonExpiringText(m_entries.at(index));
}
