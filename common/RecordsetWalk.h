#pragma once

#include "platform/Recordset.h"

#include <vector>

// Moves to the first row; false, without moving, on an empty or closed recordset.
inline bool MoveToFirstRow(Recordset& set)
{
    if (!set.IsOpen() || (set.IsBOF() && set.IsEOF()))
        return false;
    set.MoveFirst();
    return true;
}

// Checks the table of each open recordset before it is read, throwing the
// damaged file's error; a closed one is left to whoever reads it, as before.
inline void CheckOpenTables(const std::vector<Recordset*>& sets)
{
    for (Recordset* set : sets) {
        if (set->IsOpen())
            set->CheckTable();
    }
}
