#pragma once

#include "image/CVLControllerMemory.h"

#include <QString>

#include <cstdint>
#include <optional>

// One obstacle transmitter of a controller as its image block keeps it. The
// block's ID is stored low byte first.
struct ObstacleTransmitter
{
    static constexpr int kMaxFacility = 15;
    static constexpr int kMaxId = 65535;
    static constexpr int kNameLength = 24;

    int facility = 0;
    int id = 0;
    QString name;

    // What the operator entered on a row; none for a field he left alone.
    struct Entries
    {
        std::optional<int> facility;
        std::optional<int> id;
        std::optional<QString> name;
    };

    // An undefined block gives the empty row.
    static ObstacleTransmitter Decode(const ObstacleRecord& block);
    // ID 0 gives the all-zero block, whatever the facility and name hold.
    ObstacleRecord Encode() const;
    // Whether an entry differs from what the stored block holds for its field;
    // an undefined block holds the empty row.
    static bool Differ(const ObstacleRecord& stored, const Entries& entries);
    // The block to store for entries over stored: only an entry that differs
    // from what the block holds changes its bytes, so flag bits, bytes and a
    // name the row cannot show are kept. A row left with ID 0 is the all-zero
    // block, and an undefined block is built anew.
    static ObstacleRecord StoreEntries(const ObstacleRecord& stored, const Entries& entries);
};
