/*
 * Keeps a schedule mask for each floor column with two copies. The loaded copy is fixed at Load
 * for Changed. The written copy is moved forward by Written after a save for Unwritten. Columns
 * and schedules both count from 1. Every accessor goes through At or IsSchedule, so out-of-range
 * input is ignored. Masks gives the values a save writes, keyed by floor Index.
 */
#include "config/FloorGridCells.h"

#include <algorithm>

namespace {

std::uint32_t ScheduleBit(int schedule)
{
    // Schedule 1 is bit 0 and schedule 31 is bit 30.
    return 1u << (schedule - 1);
}

bool IsSchedule(int schedule)
{
    return schedule >= 1 && schedule <= FloorGridCells::kSchedules;
}

} // namespace

void FloorGridCells::Load(const std::vector<FloorRows::Floor>& floors)
{
    m_columns.clear();
    m_columns.reserve(floors.size());
    for (const FloorRows::Floor& floor : floors) {
        // The signed sched value is taken bit for bit as the mask.
        const auto mask = static_cast<std::uint32_t>(floor.sched);
        // Names written by other tools may be longer than the grid's slots.
        m_columns.push_back({floor.index, floor.name.left(FloorRows::kNameLength), mask, mask, mask});
    }
}

const FloorGridCells::Column* FloorGridCells::At(int column) const
{
    return column >= 1 && column <= Columns() ? &m_columns[static_cast<size_t>(column - 1)] : nullptr;
}

QString FloorGridCells::Name(int column) const
{
    const Column* c = At(column);
    return c ? c->name : QString();
}

bool FloorGridCells::Cell(int column, int schedule) const
{
    const Column* c = At(column);
    return c && IsSchedule(schedule) && (c->mask & ScheduleBit(schedule));
}

void FloorGridCells::SetCell(int column, int schedule, int value)
{
    if (!At(column) || !IsSchedule(schedule))
        return;
    std::uint32_t& mask = m_columns[static_cast<size_t>(column - 1)].mask;
    // Any nonzero value sets the cell.
    mask = value ? (mask | ScheduleBit(schedule)) : (mask & ~ScheduleBit(schedule));
}

bool FloorGridCells::Changed() const
{
    for (const Column& c : m_columns) {
        if (c.mask != c.loaded)
            return true;
    }
    return false;
}

bool FloorGridCells::Unwritten() const
{
    return std::any_of(m_columns.begin(), m_columns.end(), [](const Column& c) { return c.mask != c.written; });
}

void FloorGridCells::Written()
{
    // Called after a save, so Unwritten stays false until the next edit while Changed still
    // compares with the load.
    for (Column& c : m_columns)
        c.written = c.mask;
}

std::vector<std::pair<int, std::int32_t>> FloorGridCells::Masks() const
{
    std::vector<std::pair<int, std::int32_t>> masks;
    masks.reserve(m_columns.size());
    for (const Column& c : m_columns)
        masks.emplace_back(c.index, static_cast<std::int32_t>(c.mask));
    return masks;
}
