/*
 * Loads one door or floor validation group, keeps its schedule, name and four zones beside a
 * stored copy, and builds each slot's display row. The kind only chooses between the door and the
 * floor document calls. SetZone refreshes every row because the all-days display of a zoneless
 * group depends on all four slots. StoreGroup writes and then retakes the stored copy, so Edited
 * compares with the last write.
 */
#include "config/CValGroupModel.h"

#include "app/CWFDoc.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kNoneStored = 255;

} // namespace

CValGroupModel::CValGroupModel(CWFDoc& doc, const ValGroupKind& kind) : m_doc(doc), m_kind(kind)
{
}

void CValGroupModel::LoadGroup(int group)
{
    // A group out of range is clamped: 0 becomes 1, 40 becomes 31.
    m_group = std::clamp(group, kFirstGroup, kLastGroup);
    const std::uint8_t schedule = m_kind.IsDoor() ? m_doc.DoorValGroupFlags(m_group, 0, 1)
                                                  : m_doc.FloorValGroupFlags(m_group, 0, 1);
    // A stored byte above 31, such as the 255 written for no schedule, shows as kNoSchedule.
    m_schedule = schedule <= kLastSchedule ? schedule : kNoSchedule;
    if (m_kind.IsDoor())
        m_doc.DoorValGroupName(m_group, m_name, 1);
    else
        m_doc.FloorValGroupName(m_group, 1, m_name);
    for (int slot = 0; slot < kSlots; ++slot)
        m_zones[slot] = m_doc.ValGroupByte(m_kind.docKind, m_group, slot, 0, 1);
    // Reset before the rows so that in an all-zero group the first slot takes the all-days
    // display.
    m_allZeroShown = false;
    for (int slot = 0; slot < kSlots; ++slot)
        ShowZoneRow(slot);
    m_storedSchedule = m_schedule;
    m_storedName = m_name;
    m_storedZones = m_zones;
}

bool CValGroupModel::SetZone(int slot, int zone)
{
    if (slot < 0 || slot >= kSlots)
        return false;
    m_zones[slot] = std::clamp(zone, 0, kLastZone);
    // Compared with the zone the row shows, not with the previous spin value.
    if (m_zones[slot] == m_rows[slot].zone)
        return false;
    ShowZoneRow(slot);
    // With zones {0,0,0,5}, setting slot 3 to 0 gives slot 3 the all-days row. The other three
    // then stay blank because m_allZeroShown is already set.
    for (int other = 0; other < kSlots; ++other) {
        if (other != slot)
            ShowZoneRow(other);
    }
    return true;
}

void CValGroupModel::ShowZoneRow(int slot)
{
    ZoneRow& row = m_rows[slot];
    const int zone = m_zones[slot];
    // A zone of 0 or past kLastZone leaves this reset, disabled, blank row.
    row = ZoneRow{};
    const bool noZones = std::all_of(m_zones.begin(), m_zones.end(), [](int z) { return z == 0; });
    if (noZones && !m_allZeroShown) {
        m_allZeroShown = true;
        row.enabled = true;
        row.days.fill(true);
        row.periods = PeriodValues::AllDay();
        return;
    }
    if (zone == 0 || zone > kLastZone)
        return;
    // Any slot showing a real zone clears the flag, so a group that later becomes zoneless shows
    // the all-days row again.
    m_allZeroShown = false;
    row.enabled = true;
    row.zone = zone;
    row.days = ValidDays::Load(m_doc, zone);
    std::array<std::uint8_t, 20> record{};
    m_doc.ExchangeTimeZone(record, row.periods, zone, 1);
}

void CValGroupModel::StoreGroup()
{
    // A schedule beyond the list shows none; left so, it keeps what is stored.
    if (m_schedule != m_storedSchedule) {
        // No schedule is written as 255, which LoadGroup reads back as kNoSchedule.
        const std::uint8_t schedule = m_schedule == kNoSchedule ? kNoneStored : static_cast<std::uint8_t>(m_schedule);
        if (m_kind.IsDoor())
            m_doc.DoorValGroupFlags(m_group, schedule, 0);
        else
            m_doc.FloorValGroupFlags(m_group, schedule, 0);
    }
    if (m_name != m_storedName) {
        if (m_kind.IsDoor())
            m_doc.DoorValGroupName(m_group, m_name, 0);
        else
            m_doc.FloorValGroupName(m_group, 0, m_name);
    }
    // The zones are written on every store, changed or not.
    for (int slot = 0; slot < kSlots; ++slot)
        m_doc.ValGroupByte(m_kind.docKind, m_group, slot, static_cast<std::uint8_t>(m_zones[slot]), 0);
    m_storedSchedule = m_schedule;
    m_storedName = m_name;
    m_storedZones = m_zones;
}

bool CValGroupModel::Edited() const
{
    return m_schedule != m_storedSchedule || m_name != m_storedName || m_zones != m_storedZones;
}
