/*
 * Converts an obstacle transmitter's image block to and from a facility, ID and name, and merges a
 * row's entries into a stored block. Byte 0 holds the defined and named flag bits, byte 1 the
 * facility, bytes 3 and 4 the ID, and the bytes from 8 to the block's end the NUL-padded name.
 * StoreEntries asks ChangesOf which entries differ from what the block holds. It then returns the
 * block untouched, encodes a new one, or patches only the changed bytes.
 */
#include "config/ObstacleTransmitter.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kDefined = 0x80;
constexpr std::uint8_t kNamed = 0x10;
// Bytes 2 and 5 to 7 are never written here, so a patched block keeps them.
constexpr int kFlags = 0;
constexpr int kFacility = 1;
constexpr int kIdLow = 3;
constexpr int kIdHigh = 4;
constexpr int kName = 8;
constexpr int kByteBits = 8;
constexpr int kByteMask = 0xFF;

// block with name's characters and flag in place of its own.
ObstacleRecord WithName(ObstacleRecord block, const QString& name)
{
    // The name is cut to 24 Latin-1 characters.
    const QByteArray text = name.toLatin1().left(ObstacleTransmitter::kNameLength);
    // Only the named bit changes; other flag bits, the defined bit included, stay.
    block[kFlags] = static_cast<std::uint8_t>(text.isEmpty() ? block[kFlags] & ~kNamed : block[kFlags] | kNamed);
    // The whole name area is zeroed first so a shorter name leaves no tail of the old one.
    std::fill(block.begin() + kName, block.end(), std::uint8_t{0});
    std::copy(text.begin(), text.end(), block.begin() + kName);
    return block;
}

int StoredId(const ObstacleRecord& block)
{
    // Low byte 0x34 and high byte 0x12 give 0x1234, that is 4660.
    return block[kIdLow] | (block[kIdHigh] << kByteBits);
}

void PutId(ObstacleRecord& block, int id)
{
    // 4660 is stored as 0x34 then 0x12; bits above 16 are dropped.
    block[kIdLow] = static_cast<std::uint8_t>(id & kByteMask);
    block[kIdHigh] = static_cast<std::uint8_t>((id >> kByteBits) & kByteMask);
}

struct Changes
{
    bool facility = false;
    bool id = false;
    bool name = false;

    bool Any() const { return facility || id || name; }
};

// An undefined block holds no transmitter whatever its other bytes: the row
// shows it empty, and an entry is compared with that. A defined block's name
// is compared with its bytes, so a name typed as it shows drops what followed.
Changes ChangesOf(const ObstacleRecord& stored, const ObstacleTransmitter::Entries& entries)
{
    const ObstacleTransmitter meant = ObstacleTransmitter::Decode(stored);
    const bool defined = stored[kFlags] & kDefined;
    // For an undefined block the name entry is compared with the empty name Decode gives.
    return {entries.facility && *entries.facility != meant.facility, entries.id && *entries.id != meant.id,
            entries.name && (defined ? WithName(stored, *entries.name) != stored : *entries.name != meant.name)};
}

} // namespace

ObstacleTransmitter ObstacleTransmitter::Decode(const ObstacleRecord& block)
{
    ObstacleTransmitter transmitter;
    // Whatever the other bytes hold, an undefined block decodes to facility 0, ID 0 and no name.
    if (!(block[kFlags] & kDefined))
        return transmitter;
    transmitter.facility = block[kFacility];
    transmitter.id = StoredId(block);
    // Without the named bit the name is empty, even when the name bytes hold text.
    if (block[kFlags] & kNamed) {
        const auto begin = block.begin() + kName;
        // The name ends at the first NUL, or at the block's end when all the bytes are used.
        const auto end = std::find(begin, block.end(), std::uint8_t{0});
        transmitter.name = QString::fromLatin1(reinterpret_cast<const char*>(&*begin), static_cast<int>(end - begin));
    }
    return transmitter;
}

ObstacleRecord ObstacleTransmitter::Encode() const
{
    ObstacleRecord block{};
    if (id == 0)
        return block;
    block[kFlags] = kDefined;
    // Only the facility's low byte is stored.
    block[kFacility] = static_cast<std::uint8_t>(facility);
    PutId(block, id);
    return WithName(block, name);
}

ObstacleRecord ObstacleTransmitter::StoreEntries(const ObstacleRecord& stored, const Entries& entries)
{
    const Changes changes = ChangesOf(stored, entries);
    if (!changes.Any())
        return stored;
    ObstacleTransmitter now = Decode(stored);
    // A field with no entry keeps the decoded value, so an undefined block given only ID 5 gets
    // facility 0 and no name.
    now.facility = entries.facility.value_or(now.facility);
    now.id = entries.id.value_or(now.id);
    now.name = entries.name.value_or(now.name);
    if (!(stored[kFlags] & kDefined) || now.id == 0)
        return now.Encode();
    // Patch path: the stored bytes stay, apart from those of each field that differs.
    ObstacleRecord block = stored;
    if (changes.facility)
        block[kFacility] = static_cast<std::uint8_t>(now.facility);
    if (changes.id)
        PutId(block, now.id);
    return changes.name ? WithName(block, now.name) : block;
}

bool ObstacleTransmitter::Differ(const ObstacleRecord& stored, const Entries& entries)
{
    // Shares ChangesOf with StoreEntries, so when this is false StoreEntries returns the stored
    // block as it is.
    return ChangesOf(stored, entries).Any();
}
