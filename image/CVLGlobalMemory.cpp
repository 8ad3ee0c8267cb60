/*
 * Reads and writes the installation-wide settings image through typed accessors and decides which
 * settings groups changed. Each Exchange method moves one field through ExchangeByte, ExchangeWord
 * or ExchangeBits, passing get through. Those indexed by table position return false and touch
 * nothing when the index lies outside the table. CheckSettingsChanged walks a fixed list of
 * groups, compares each group's span and, when asked, either keeps the change or restores the
 * group. BuildTransitionOrder writes a table of time-zone entries sorted by the minute each one
 * starts or ends.
 */
#include "image/CVLGlobalMemory.h"

#include "common/Vocabulary.h"
#include "platform/MessageBox.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <numeric>

using namespace VLLayout;

namespace {

// Plain groups are restored when the answer is no; the other two kinds change how
// CheckSettingsChanged treats a yes or a no.
enum class GroupKind { Plain, DisplayMessages, AntiPassback };

// The compared span can be narrower than the restored one: cardholder sets compare only the first
// bytes of each record but restore the whole table.
struct SettingsGroup
{
    ImageSpan compared;
    ImageSpan restored;
    const char* question;
    GroupKind kind = GroupKind::Plain;
};

// Comparison covers each cardholder-set record up to and including Chs::kMode, and each expiring
// holiday up to its year byte.
constexpr int kComparedCardholderBytes = Chs::kMode + 1;
constexpr int kComparedExpiringBytes = Holiday::kYear + 1;

constexpr ImageSpan One(int offset)
{
    return {offset, 1};
}

// Groups are asked about in this order. The anti-passback group is last, so returning on its yes
// skips no other group.
const std::array kSettingsGroups = {
    SettingsGroup{One(kSystemSetup), One(kSystemSetup), "The system setup has changed.\nSave the changes?"},
    SettingsGroup{WholeTable(kButtonSchedules), WholeTable(kButtonSchedules),
                  "The button schedules have changed.\nSave the changes?"},
    SettingsGroup{WholeTable(kTransmitterFacilityCodes), WholeTable(kTransmitterFacilityCodes),
                  "The transmitter facility codes have changed.\nSave the changes?"},
    SettingsGroup{WholeTable(kCardFacilityCodes), WholeTable(kCardFacilityCodes),
                  "The card facility codes have changed.\nSave the changes?"},
    SettingsGroup{One(kDirCodeLength), One(kDirCodeLength),
                  "The directory code length has changed.\nSave the changes?"},
    SettingsGroup{One(kPbxDigit), One(kPbxDigit), "The pbx dialing digit has changed.\nSave the changes?"},
    SettingsGroup{One(kTalkTime), One(kTalkTime), "The Talk Time has changed.\nSave the changes?"},
    SettingsGroup{One(kPostKeyChannel), One(kPostKeyChannel), "The post key setting has changed.\nSave the changes?"},
    SettingsGroup{WholeTable(kDownlightTimes), WholeTable(kDownlightTimes),
                  "The Downlight On/Off time has changed.\nSave the changes?"},
    SettingsGroup{EachRecord(kCardholderSets, 0, kComparedCardholderBytes), WholeTable(kCardholderSets),
                  "The cardholder set settings have changed.\nSave the changes?"},
    SettingsGroup{EachRecord(kDoorValGroups, 0, kSharedValGroupBytes), WholeTable(kDoorValGroups),
                  "The door validation group settings have changed.\nSave the changes?"},
    SettingsGroup{EachRecord(kFloorValGroups, 0, kSharedValGroupBytes), WholeTable(kFloorValGroups),
                  "The floor validation group settings have changed.\nSave the changes?"},
    SettingsGroup{WholeTable(kHolidays), WholeTable(kHolidays), "The holiday settings has changed.\nSave the changes?"},
    SettingsGroup{EachRecord(kExpiringHolidays, 0, kComparedExpiringBytes), WholeTable(kExpiringHolidays),
                  "The Expiring Holiday settings have changed.\nSave the changes?"},
    SettingsGroup{WholeTable(kTimeZones), WholeTable(kTimeZones),
                  "The time zone settings has changed.\nSave the changes?"},
    SettingsGroup{WholeTable(kDisplaySlots), EachRecord(kDisplaySlots, kDisplayFlag, 1),
                  "The Display Messages has changed.\nSave the changes?", GroupKind::DisplayMessages},
    SettingsGroup{One(kAntiPassbackTime), One(kAntiPassbackTime),
                  "The Anti-PassBack time has changed.\nSave the changes?", GroupKind::AntiPassback},
};

constexpr int kMinutesPerHour = 60;
constexpr int kTransitionKeyBase = 2048;
constexpr int kMinutesPerDay = 1440;
constexpr int kEntriesPerZone = 8;
constexpr int kEdgesPerPeriod = 2;
constexpr const char* kNoHoliday = "-";
constexpr const char* kInvalidHoliday = "Invalid - Please Delete";

} // namespace

void CVLGlobalMemory::ExchangeDirectoryBeginsAtMiddle(bool& value, int get)
{
    ExchangeBits(kSystemSetup, kDirectoryAtMiddleBit, value, get);
}

void CVLGlobalMemory::ExchangeTalkTime(std::uint8_t& value, int get)
{
    ExchangeByte(kTalkTime, value, get);
}

void CVLGlobalMemory::ExchangeDirCodeLength(std::uint8_t& value, int get)
{
    ExchangeByte(kDirCodeLength, value, get);
}

void CVLGlobalMemory::ExchangePbxDigit(std::uint8_t& value, int get)
{
    ExchangeByte(kPbxDigit, value, get);
}

void CVLGlobalMemory::ExchangePostKeyChannel(std::uint8_t& value, int get)
{
    ExchangeByte(kPostKeyChannel, value, get);
}

bool CVLGlobalMemory::ExchangeTransmitterFacilityCode(int index, std::uint16_t& code, int get)
{
    // An index outside the table leaves code untouched and returns false.
    if (!kTransmitterFacilityCodes.Has(index))
        return false;
    ExchangeWord(kTransmitterFacilityCodes.At(index), code, get);
    return true;
}

bool CVLGlobalMemory::ExchangeCardFacilityCode(int index, std::uint16_t& code, int get)
{
    if (!kCardFacilityCodes.Has(index))
        return false;
    ExchangeWord(kCardFacilityCodes.At(index), code, get);
    return true;
}

// Returns the code at the lowest set bit of mask: mask 0x0006 gives entry 1, and a mask with no
// bit below the table's count gives 0.
std::uint16_t CVLGlobalMemory::GetFacilityCodeByMask(std::uint16_t mask, int kind) const
{
    // Any kind other than CardFacility reads the transmitter table.
    const RecordTable table = kind == CardFacility ? kCardFacilityCodes : kTransmitterFacilityCodes;
    for (int bit = 0; bit < table.count; ++bit) {
        if (mask & (1u << bit))
            return Word(table.At(bit));
    }
    return 0;
}

void CVLGlobalMemory::ExchangeDownlightTime(std::uint16_t& onTime, std::uint16_t& offTime, int get)
{
    // Both times are words inside the first downlight record.
    ExchangeWord(kDownlightTimes.At(0) + kDownlightOn, onTime, get);
    ExchangeWord(kDownlightTimes.At(0) + kDownlightOff, offTime, get);
}

bool CVLGlobalMemory::ExchangeHoliday(int index, std::uint8_t& month, std::uint8_t& day, int get)
{
    if (!kHolidays.Has(index))
        return false;
    ExchangeByte(kHolidays.At(index) + Holiday::kMonth, month, get);
    ExchangeByte(kHolidays.At(index) + Holiday::kDay, day, get);
    return true;
}

bool CVLGlobalMemory::ExchangeExpiringHoliday(int index, std::uint8_t& month, std::uint8_t& day, std::uint8_t& year,
                                              int get)
{
    if (!kExpiringHolidays.Has(index))
        return false;
    const int at = kExpiringHolidays.At(index);
    ExchangeByte(at + Holiday::kMonth, month, get);
    ExchangeByte(at + Holiday::kDay, day, get);
    ExchangeByte(at + Holiday::kYear, year, get);
    return true;
}

QString CVLGlobalMemory::FormatHoliday(int index) const
{
    if (!kHolidays.Has(index))
        return QString::fromLatin1(kNoHoliday);
    const int month = Byte(kHolidays.At(index) + Holiday::kMonth);
    const int day = Byte(kHolidays.At(index) + Holiday::kDay);
    // A zero month or day marks an unused holiday.
    if (month == 0 || day == 0)
        return QString::fromLatin1(kNoHoliday);
    return QStringLiteral("%1, %2").arg(MonthName(month), QString::number(day));
}

QString CVLGlobalMemory::FormatExpiringHoliday(int index) const
{
    if (!kExpiringHolidays.Has(index))
        return QString::fromLatin1(kNoHoliday);
    const int at = kExpiringHolidays.At(index);
    const int month = Byte(at + Holiday::kMonth);
    const int day = Byte(at + Holiday::kDay);
    const int year = Byte(at + Holiday::kYear);
    // A zero in any field marks the slot unused, so year byte 0 never shows as a date.
    if (month == 0 || day == 0 || year == 0)
        return QString::fromLatin1(kNoHoliday);
    // Out-of-range values such as month 2, day 30 make an invalid QDate and give the warning text.
    const QDate date(Holiday::kFirstYear + year, month, day);
    if (!date.isValid())
        return QString::fromLatin1(kInvalidHoliday);
    // Weekday names are stored from Sunday; Qt counts from Monday.
    const int weekday = date.dayOfWeek() % 7 + 1;
    return QStringLiteral("%1, %2, %3, %4").arg(WeekdayName(weekday), MonthName(month), QString::number(day), QString::number(date.year()));
}

bool CVLGlobalMemory::LoadGlobalSettings(const QString& controllerFolder)
{
    return LoadFile(QDir(controllerFolder).filePath(QString::fromLatin1(kGlobalSettingsFile)), 0, 0, {});
}

QString CVLGlobalMemory::LoadGlobalSettingsOrShowWhy(const QString& controllerFolder)
{
    if (LoadGlobalSettings(controllerFolder))
        return {};
    const QString path = QDir(controllerFolder).filePath(QString::fromLatin1(kGlobalSettingsFile));
    // The message tells a file that exists but will not load apart from one that is missing.
    const QString why = QFileInfo::exists(path)
                            ? QString::fromLatin1(kGlobalSettingsReadErrorText).arg(path)
                            : QStringLiteral("Cannot locate %1\n\n%2").arg(path, QStringLiteral("Exit Wardix and check your installation."));
    ShowMessageBox(why, MbButtons::Ok, MbIcon::Exclamation);
    // The shown text is returned; empty means the settings loaded.
    return why;
}

bool CVLGlobalMemory::CompareCardholderSets() const
{
    return SpanDiffers(EachRecord(kCardholderSets, 0, kComparedCardholderBytes));
}

void CVLGlobalMemory::RestoreCardholderSets()
{
    RestoreSpan(WholeTable(kCardholderSets));
}

int CVLGlobalMemory::CheckSettingsChanged(int ask)
{
    int result = 0;
    for (const SettingsGroup& group : kSettingsGroups) {
        if (!SpanDiffers(group.compared))
            continue;
        // Without asking, the first changed group returns 1 and nothing is restored.
        if (!ask)
            return 1;
        const bool save = AskToSave(group.question);
        if (save && group.kind == GroupKind::AntiPassback)
            return 1;
        if (save) {
            result = 1;
            continue;
        }
        if (group.kind == GroupKind::DisplayMessages) {
            // Display messages count as changed whatever the answer; only the
            // flags from the first changed slot on are put back.
            result = 1;
            int first = 0;
            // Finds the first slot that differs, stopping at the last slot. If slots 0 to 2 match
            // and slot 3 differs, first is 3 and the flag byte of slots 3 onward is restored.
            while (first + 1 < kDisplaySlots.count && !SpanDiffers({kDisplaySlots.At(first), kDisplaySlots.size}))
                ++first;
            RestoreSpan({kDisplaySlots.At(first) + kDisplayFlag, 1, kDisplaySlots.size, kDisplaySlots.count - first});
            continue;
        }
        // A refused plain group is put back over its restored span, which may be wider than what
        // was compared.
        RestoreSpan(group.restored);
    }
    return result;
}

int CVLGlobalMemory::TransitionKey(int entry) const
{
    if (!kTransitionOrder.Has(entry))
        return 0;
    // There are eight entries per zone and two per period: entry 13 is zone 1, the end edge, and
    // period 6 taken modulo the zone's period count.
    const int zone = entry / kEntriesPerZone;
    const int period = entry / kEdgesPerPeriod % TimeZone::kPeriodCount;
    const int edge = entry % kEdgesPerPeriod;
    const int at = kTimeZones.At(zone) + TimeZone::kPeriods + TimeZone::kPeriodSize * period;
    // A time is an hour byte followed by a minute byte, so 08:30 gives 510 minutes and key 2558.
    const int startMinutes = Byte(at + TimeZone::kStartHour) * kMinutesPerHour + Byte(at + TimeZone::kStartHour + 1);
    const int endMinutes = Byte(at + TimeZone::kEndHour) * kMinutesPerHour + Byte(at + TimeZone::kEndHour + 1);
    // Equal start and end mark an unused period, which gets key 0.
    if (startMinutes == endMinutes)
        return 0;
    // Adding 2048 keeps midnight at 2048, so 0 stays free to mean unused.
    return (edge == 0 ? startMinutes : endMinutes) + kTransitionKeyBase;
}

void CVLGlobalMemory::BuildTransitionOrder()
{
    // Entry 0 doubles as the mark of an empty place and sorts by its own key;
    // the panel reads the table that way.
    std::array<std::uint8_t, kTransitionOrder.count> order{};
    std::iota(order.begin(), order.end(), std::uint8_t{0});
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Starts above the key of any time up to 23:59, which is 3487.
        int best = kTransitionKeyBase + kMinutesPerDay;
        for (std::size_t j = i; j < order.size(); ++j) {
            const int key = TransitionKey(order[j]);
            // Entries with no key are replaced by entry 0 in place.
            if (key == 0) {
                order[j] = 0;
            } else if (key <= best) {
                std::swap(order[i], order[j]);
                best = key;
            }
        }
    }
    for (int i = 0; i < kTransitionOrder.count; ++i)
        SetByte(kTransitionOrder.At(i), order[static_cast<std::size_t>(i)]);
}
