/*
 * Reads one relay's record from the controller image, lets the Relays page set its timing mode and
 * associations, and writes back the fields that changed. Load's copy is kept and later passed to
 * StoreChanges as stored. Each field is written only when it differs from that copy. The exchange
 * calls read when passed 1 and write when passed 0.
 */
#include "config/RelaySettings.h"

#include "image/CVLControllerMemory.h"
#include "image/VLMemoryLayout.h"

namespace {

constexpr std::uint8_t kShunt = 1;
constexpr std::uint8_t kAlarm = 2;

} // namespace

RelaySettings RelaySettings::Load(CVLControllerMemory& image, int relay)
{
    RelaySettings settings;
    image.ExchangeRelayTimingMode(relay, settings.timingMode, 1);
    // The raw mode bits are kept beside the mode, so a record with several bits set can be told
    // from the mode the operator picks.
    settings.timingBits = image.Byte(VLLayout::kRelays.At(relay) + VLLayout::Relay::kTiming) & VLLayout::Relay::kTimingBits;
    image.ExchangeRelayOperation(relay, settings.operation, 1);
    image.ExchangeRelayPhoneDigit(relay, settings.phoneDigit, 1);
    image.ExchangeRelayExtra(relay, settings.associations, 1);
    image.ExchangeRelayActivationTime(relay, settings.activationTime, 1);
    for (int slot = 0; slot < kZoneSlots; ++slot)
        image.ExchangeRelayTimeZone(relay, slot, settings.zones[slot], 1);
    return settings;
}

void RelaySettings::SetTimingMode(int mode)
{
    timingMode = mode;
    // Mode 0 (Time) has no bit; mode m takes table entry m-1, so Toggle (2) takes entry 1. A mode
    // past the table throws std::out_of_range from at.
    timingBits = mode > 0 ? VLLayout::Relay::kTimingModeBit.at(static_cast<std::size_t>(mode - 1)) : 0;
}

void RelaySettings::SetAssociations(std::uint8_t boxes, int relay, const RelaySettings& stored)
{
    std::uint8_t shown = 0;
    // For relay 1 the others are 0, 2 and 3, giving shown = 0b1101.
    for (int other : OtherRelays(relay))
        shown |= static_cast<std::uint8_t>(1u << other);
    if (TakesAssociations(operation))
        associations = static_cast<std::uint8_t>((stored.associations & ~shown) | (boxes & shown));
    else if (TakesAssociations(stored.operation))
        associations = 0;
    else
        associations = stored.associations;
}

void RelaySettings::StoreChanges(CVLControllerMemory& image, int relay, const RelaySettings& stored) const
{
    // The stored bits are compared, but the mode is written, so an unchanged multi-bit record
    // keeps its bits.
    if (timingBits != stored.timingBits) {
        int mode = timingMode;
        image.ExchangeRelayTimingMode(relay, mode, 0);
    }
    // Copies, because the exchange calls take non-const references.
    std::uint8_t byte = operation;
    if (operation != stored.operation)
        image.ExchangeRelayOperation(relay, byte, 0);
    byte = phoneDigit;
    if (phoneDigit != stored.phoneDigit)
        image.ExchangeRelayPhoneDigit(relay, byte, 0);
    byte = associations;
    if (associations != stored.associations)
        image.ExchangeRelayExtra(relay, byte, 0);
    std::uint16_t time = activationTime;
    if (activationTime != stored.activationTime)
        image.ExchangeRelayActivationTime(relay, time, 0);
    for (int slot = 0; slot < kZoneSlots; ++slot) {
        byte = zones[slot];
        if (zones[slot] != stored.zones[slot])
            image.ExchangeRelayTimeZone(relay, slot, byte, 0);
    }
}

bool RelaySettings::TakesAssociations(std::uint8_t operation)
{
    return operation == kShunt || operation == kAlarm;
}

std::array<int, RelaySettings::kOthers> RelaySettings::OtherRelays(int relay)
{
    std::array<int, kOthers> others{};
    int n = 0;
    // Relay 2 gives {0, 1, 3}; a relay outside 0-3 gives {0, 1, 2}.
    for (int r = 0; r < kRelays && n < kOthers; ++r)
        if (r != relay)
            others[n++] = r;
    return others;
}
