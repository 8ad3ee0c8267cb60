#include "config/ButtonScheduleValues.h"

#include "app/CWFDoc.h"

void ButtonScheduleValues::Load(CWFDoc& doc)
{
    for (int r = 0; r < kRelays; ++r) {
        const int stored = doc.ButtonSchedule(r + 1, 0, 1);
        index[r] = stored < kChoices ? stored : kNoSelection;
    }
}

void ButtonScheduleValues::Store(CWFDoc& doc) const
{
    // A list without a selection shows a byte beyond it, or none: it stays.
    for (int r = 0; r < kRelays; ++r) {
        if (index[r] >= 0 && index[r] < kChoices)
            doc.ButtonSchedule(r + 1, static_cast<std::uint8_t>(index[r]), 0);
    }
}
