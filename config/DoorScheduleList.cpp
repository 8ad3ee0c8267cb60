/*
 * Reads each controller's four door schedule fields and keeps one half of each field as a 15-bit
 * mask per door line. The page flips bits in these masks. Changed masks are written back with the
 * other half of each field left as it was. Each line keeps mask, as edited, and stored, as the
 * table last held it. Read must come first: the row-indexed accessors use vector::at and throw
 * std::out_of_range for a row not read.
 */
#include "config/DoorScheduleList.h"

#include "common/RecordsetWalk.h"
#include "database/CSetVestrels.h"
#include "database/DatabaseErrors.h"
#include "platform/DatabaseException.h"
#include "platform/MessageBox.h"

namespace {

// The first half is bits 0-14 and the second half bits 15-30. For field 0x00018003, the first half
// is 0x0003 (schedules 1 and 2) and the second is 0x18000 >> 15 = 3 (schedules 16 and 17).
constexpr std::uint32_t kFirstHalfBits = 0x7FFFU;
constexpr std::uint32_t kSecondHalfBits = 0x7FFF8000U;
constexpr int kSecondHalfShift = 15;

// Door fields A to D, indexed by Line::door.
std::int32_t CSetVestrels::* const kDoorFields[DoorScheduleList::kDoorsPerController] = {
    &CSetVestrels::m_DoorScheduleA, &CSetVestrels::m_DoorScheduleB, &CSetVestrels::m_DoorScheduleC,
    &CSetVestrels::m_DoorScheduleD};

} // namespace

std::uint16_t DoorScheduleList::MaskOf(std::int32_t field) const
{
    const auto bits = static_cast<std::uint32_t>(field);
    if (m_half == Half::First)
        return static_cast<std::uint16_t>(bits & kFirstHalfBits);
    return static_cast<std::uint16_t>((bits & kSecondHalfBits) >> kSecondHalfShift);
}

std::int32_t DoorScheduleList::WithMask(std::int32_t field, std::uint16_t mask) const
{
    const auto bits = static_cast<std::uint32_t>(field);
    // Bits of the mask beyond the half are dropped. In the first half, field 0x00018003 with mask
    // 0x0004 becomes 0x00018004.
    if (m_half == Half::First)
        return static_cast<std::int32_t>((bits & ~kFirstHalfBits) | (mask & kFirstHalfBits));
    return static_cast<std::int32_t>((bits & ~kSecondHalfBits) |
                                     ((static_cast<std::uint32_t>(mask) << kSecondHalfShift) & kSecondHalfBits));
}

void DoorScheduleList::Read(CSetVestrels& controllers)
{
    m_lines.clear();
    try {
        if (!MoveToFirstRow(controllers))
            return;
        // The limit is checked per controller, and each controller adds four lines, so reading
        // stops at exactly 256.
        for (; !controllers.IsEOF() && static_cast<int>(m_lines.size()) < kMaxLines; controllers.MoveNext())
            for (int door = 0; door < kDoorsPerController; ++door) {
                const std::uint16_t mask = MaskOf(controllers.*kDoorFields[door]);
                m_lines.push_back({controllers.GetDoorLabel(door + 1, true), controllers.m_VestrelID, door, mask, mask});
            }
    } catch (const DatabaseException& error) {
        ShowDatabaseExceptionReport(error);
    }
}

bool DoorScheduleList::InSchedule(int row, int index) const
{
    return (m_lines.at(static_cast<size_t>(row)).mask >> index) & 1U;
}

void DoorScheduleList::SetInSchedule(int row, int index, bool member)
{
    std::uint16_t& mask = m_lines.at(static_cast<size_t>(row)).mask;
    const auto bit = static_cast<std::uint16_t>(1U << index);
    mask = member ? static_cast<std::uint16_t>(mask | bit) : static_cast<std::uint16_t>(mask & ~bit);
}

bool DoorScheduleList::Commit(CSetVestrels& controllers, bool write)
{
    if (!controllers.IsOpen())
        return false;
    bool changed = false;
    for (Line& line : m_lines) {
        try {
            // FindByID repositions the recordset. A controller it cannot find is reported, and the
            // remaining lines go on.
            if (!controllers.FindByID(line.vestrelID)) {
                ShowMessageBox(QStringLiteral("Database syntax error related to TabDoorSchedules."));
                continue;
            }
            std::int32_t& field = controllers.*kDoorFields[line.door];
            // A field the table already holds as edited brings stored up to date and is not
            // counted as a change.
            if (MaskOf(field) == line.mask) {
                line.stored = line.mask;
                continue;
            }
            changed = true;
            // In compare-only mode a difference is reported without editing the row.
            if (!write)
                continue;
            controllers.Edit();
            field = WithMask(field, line.mask);
            controllers.Update();
            line.stored = line.mask;
        } catch (const DatabaseException& error) {
            ShowDatabaseExceptionReport(error);
            // The first database error ends the pass. Lines after it keep their old stored values.
            return changed;
        }
    }
    return changed;
}

bool DoorScheduleList::DiffersFromTable(int row, int index, bool member) const
{
    const Line& line = m_lines.at(static_cast<size_t>(row));
    const auto bit = static_cast<std::uint16_t>(1U << index);
    // The mask as it would be with the bit set to member. With stored 0b01, mask 0b01, index 1 and
    // member true, 0b11 differs, so the result is true.
    const auto mask = static_cast<std::uint16_t>(member ? (line.mask | bit) : (line.mask & ~bit));
    return mask != line.stored;
}
