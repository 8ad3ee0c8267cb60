/*
 * Reads and writes the settings behind the document's edit screens: bytes of the global image
 * `m_globalMemory`, the loaded controller image `m_controllerMemory`, and rows of the controller,
 * network, floor-name and display-message recordsets. Most accessors take a get flag, where
 * nonzero reads and zero writes; the byte helpers then read back what is stored. Image bytes are
 * located through record tables, and an index outside a table turns a read into 0 and drops a
 * write. Controller and network accessors depend on `FindSelectedController`, which moves
 * `g_setVestrels` onto the row whose ID `LoadControllerSettings` recorded. Database exceptions
 * from lookups are shown and become false.
 */
#include "app/CWFDoc.h"

#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "image/VLMemoryLayout.h"
#include "link/NetRunResults.h"
#include "platform/DatabaseException.h"
#include "platform/LongProperties.h"
#include "platform/MessageBox.h"

#include <QFileInfo>

using namespace VLLayout;

namespace {

constexpr int kMinutesPerHour = 60;
constexpr int kMinutesPerDay = 1440;
constexpr int kTimeZoneDayBits = 1;
constexpr int kDayBitCount = 8;
constexpr int kLongestAntiPassbackTime = 254; // stored as value + 1 in one byte
constexpr int kFloorCabs = 4;
constexpr int kPanelTypeA = 0;
constexpr int kPanelTypeB = 2;

// Dispatch identifiers of the schedule bar's period properties, begin and end
// of periods 1-4.
constexpr std::array<int, 4> kPeriodBeginDispids = {6, 7, 8, 9};
constexpr std::array<int, 4> kPeriodEndDispids = {2, 3, 4, 5};

// One byte of a record, or nothing when the index or field is outside the table.
std::optional<int> FieldOffset(const RecordTable& table, int index, int field)
{
    // `field` is a byte position inside one record, so it must be below the record size; field 0
    // is the record's first byte.
    if (!table.Has(index) || field < 0 || field >= table.size)
        return std::nullopt;
    return table.At(index) + field;
}

// With no offset, nothing is written and 0 is returned, so an out-of-range group reads as 0. After
// a write, the returned byte is the one now stored.
std::uint8_t ExchangeImageByte(CVLMemory& image, std::optional<int> offset, std::uint8_t value, int get)
{
    if (!offset)
        return 0;
    if (!get)
        image.SetByte(*offset, value);
    return image.Byte(*offset);
}

// "HH:MM" from 00:00 to 23:59 as minutes of the day; nothing for any other
// text, so a mistyped field never becomes a time the panel cannot keep.
std::optional<std::uint16_t> ParseClockText(const QString& text)
{
    // Only the four digit positions are tested, and text after the fifth character is ignored, so
    // "08:15 pm" parses as 495.
    if (text.size() < 5)
        return std::nullopt;
    for (int i : {0, 1, 3, 4}) {
        // `isDigit` also accepts non-ASCII digits; the `> '9'` test keeps only '0'–'9', so
        // subtracting '0' yields 0–9.
        if (!text[i].isDigit() || text[i].unicode() > '9')
            return std::nullopt;
    }
    const auto digit = [&text](int i) { return text[i].unicode() - '0'; };
    const int hours = digit(0) * 10 + digit(1);
    const int minutes = digit(3) * 10 + digit(4);
    // Hours must be below 24 (1440 / 60). "23:59" gives 23*60+59 = 1439, while "24:00" and "12:60"
    // are rejected.
    if (hours >= kMinutesPerDay / kMinutesPerHour || minutes >= kMinutesPerHour)
        return std::nullopt;
    return static_cast<std::uint16_t>(hours * kMinutesPerHour + minutes);
}

QString ClockText(std::uint16_t minutes)
{
    // 495 gives "08:15". Stored values of 1440 or more give hours of 24 or more, such as "24:00".
    return QString::asprintf("%.2d:%.2d", minutes / kMinutesPerHour, minutes % kMinutesPerHour);
}

} // namespace

QString CWFDoc::DoorValGroupName(int group, QString& text, int get)
{
    // An out-of-range group returns an empty string and leaves `text` untouched.
    if (group < 0 || group >= kValidationGroups)
        return QString();
    if (get)
        text = m_doorValGroupNames[group];
    else
        m_doorValGroupNames[group] = text;
    return m_doorValGroupNames[group];
}

// The argument order is (group, get, text), unlike `DoorValGroupName`'s (group, text, get).
QString CWFDoc::FloorValGroupName(int group, int get, QString& text)
{
    if (group < 0 || group >= kValidationGroups)
        return QString();
    if (get)
        text = m_floorValGroupNames[group];
    else
        m_floorValGroupNames[group] = text;
    return m_floorValGroupNames[group];
}

std::uint8_t CWFDoc::DoorValGroupFlags(int group, std::uint8_t value, int get)
{
    return ExchangeImageByte(m_globalMemory, FieldOffset(kDoorValGroups, group, 0), value, get);
}

std::uint8_t CWFDoc::FloorValGroupFlags(int group, std::uint8_t value, int get)
{
    return ExchangeImageByte(m_globalMemory, FieldOffset(kFloorValGroups, group, 0), value, get);
}

std::uint8_t CWFDoc::ValGroupByte(int kind, int group, int j, std::uint8_t value, int get)
{
    // A kind of 1 selects the door table and any other value selects the floor table. `j` is
    // shifted by one because byte 0 is the flags byte, so j = 0 addresses byte 1.
    const RecordTable& table = kind == 1 ? kDoorValGroups : kFloorValGroups;
    return ExchangeImageByte(m_globalMemory, FieldOffset(table, group, j + 1), value, get);
}

int CWFDoc::TimeZoneDayBit(int zone, int bit, int get, int value)
{
    const auto offset = FieldOffset(kTimeZones, zone, kTimeZoneDayBits);
    // `bit` must be 0–7 because the days are one byte, field 1 of the zone record.
    if (!offset || bit < 0 || bit >= kDayBitCount)
        return 0;
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << bit);
    if (!get) {
        // A write clears then optionally sets only this bit, and the other days keep their values.
        // Bit 3 uses mask 0x08.
        std::uint8_t days = m_globalMemory.Byte(*offset) & ~mask;
        if (value)
            days |= mask;
        m_globalMemory.SetByte(*offset, days);
    }
    return (m_globalMemory.Byte(*offset) & mask) ? 1 : 0;
}

bool CWFDoc::ExchangeTimeZone(std::array<std::uint8_t, 20>& record, ILongProperties& control, int zone, int toControl)
{
    if (!kTimeZones.Has(zone))
        return false;
    const int base = kTimeZones.At(zone);
    for (int period = 0; period < TimeZone::kPeriodCount; ++period) {
        // Each period is `kPeriodSize` bytes starting at `kPeriods`. Its start and end are each an
        // hour byte followed by a minute byte.
        const int at = base + TimeZone::kPeriods + period * TimeZone::kPeriodSize;
        const std::array<std::pair<int, int>, 2> ends = {std::pair{at + TimeZone::kStartHour, kPeriodBeginDispids[period]},
                                                         std::pair{at + TimeZone::kEndHour, kPeriodEndDispids[period]}};
        for (const auto& [hourAt, dispid] : ends) {
            // Bytes 8 and 30 give 510 minutes. The bytes are not range-checked, so the value can
            // exceed 1439.
            const std::int32_t stored = m_globalMemory.Byte(hourAt) * kMinutesPerHour + m_globalMemory.Byte(hourAt + 1);
            // Toward the control, the eight times are only pushed to the control and the image is
            // not touched.
            if (toControl) {
                control.SetLong(dispid, stored);
                continue;
            }
            std::int32_t minutes = 0;
            // A time the control still holds as it was given keeps its bytes,
            // so an erased period or one past 24:00 survives until it is moved;
            // one the user entered is stored as entered, whatever it showed.
            if (!control.GetLong(dispid, &minutes) || (minutes == stored && !control.Entered(dispid)))
                continue;
            // The upper bound 1440 lets an end time be 24:00, stored as hour 24, minute 0. A
            // negative time becomes 0:00.
            minutes = std::clamp<std::int32_t>(minutes, 0, kMinutesPerDay);
            m_globalMemory.SetByte(hourAt, static_cast<std::uint8_t>(minutes / kMinutesPerHour));
            m_globalMemory.SetByte(hourAt + 1, static_cast<std::uint8_t>(minutes % kMinutesPerHour));
        }
    }
    // The copy is taken after any writes, so it holds the bytes as now stored. `IsSameTimeZone`
    // compares two such copies byte for byte.
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = m_globalMemory.Byte(base + static_cast<int>(i));
    return true;
}

bool CWFDoc::IsSameTimeZone(std::array<std::uint8_t, 20> a, std::array<std::uint8_t, 20> b)
{
    return a == b;
}

std::uint8_t CWFDoc::ButtonSchedule(int button, std::uint8_t value, int get)
{
    // Buttons are numbered from `kFirstButton`, so that button maps to record 0. A lower number
    // finds no record and reads as 0.
    return ExchangeImageByte(m_globalMemory, FieldOffset(kButtonSchedules, button - kFirstButton, 0), value, get);
}

int CWFDoc::AntiPassbackTime(int minutes, int get)
{
    // Minutes 0–254 are stored as 1–255, so 30 becomes 31. Negative input is clamped to 0.
    if (!get)
        m_globalMemory.SetByte(kAntiPassbackTime,
                               static_cast<std::uint8_t>(std::clamp(minutes, 0, kLongestAntiPassbackTime) + 1));
    const int stored = m_globalMemory.Byte(kAntiPassbackTime);
    // A stored 0 reads back as 0, the same as a stored 1.
    return stored == 0 ? 0 : stored - 1;
}

// `set` is the cardholder-set index, not a write flag; the write flag is `get`.
std::uint8_t CWFDoc::CardholderSetAntiPassback(std::uint8_t value, int set, int get)
{
    return ExchangeImageByte(m_globalMemory, FieldOffset(kCardholderSets, set, Chs::kMode), value, get);
}

void CWFDoc::NonExpiringHoliday(std::uint8_t& a, std::uint8_t& b, int holiday, int get)
{
    // `a` and `b` are passed to the image in swapped order, `b` first.
    m_globalMemory.ExchangeHoliday(holiday, b, a, get);
}

void CWFDoc::ExpiringHoliday(std::uint8_t& a, std::uint8_t& b, std::uint8_t& c, int holiday, int get)
{
    // As in `NonExpiringHoliday`, `b` is passed before `a`, and `c` comes last.
    m_globalMemory.ExchangeExpiringHoliday(holiday, b, a, c, get);
}

bool CWFDoc::DownlightTimes(QString& on, QString& off, int get)
{
    std::uint16_t onTime = 0;
    std::uint16_t offTime = 0;
    if (get) {
        m_globalMemory.ExchangeDownlightTime(onTime, offTime, 1);
        on = ClockText(onTime);
        off = ClockText(offTime);
        return true;
    }
    // Each field on its own: one that is not a time keeps the stored time.
    m_globalMemory.ExchangeDownlightTime(onTime, offTime, 1);
    const auto onMinutes = ParseClockText(on);
    const auto offMinutes = ParseClockText(off);
    onTime = onMinutes.value_or(onTime);
    offTime = offMinutes.value_or(offTime);
    m_globalMemory.ExchangeDownlightTime(onTime, offTime, 0);
    return onMinutes && offMinutes;
}

void CWFDoc::PbxDialingDigit(std::uint8_t& value, int get)
{
    m_globalMemory.ExchangePbxDigit(value, get);
}

void CWFDoc::TalkTime(std::uint8_t& value, int get)
{
    m_globalMemory.ExchangeTalkTime(value, get);
}

void CWFDoc::PostalKeyChannel(std::uint8_t& value, int get)
{
    m_globalMemory.ExchangePostKeyChannel(value, get);
}

void CWFDoc::DirectoryCodeLength(std::uint8_t& value, int get)
{
    m_globalMemory.ExchangeDirCodeLength(value, get);
}

void CWFDoc::DirectoryBeginsAt(bool& value, int get)
{
    m_globalMemory.ExchangeDirectoryBeginsAtMiddle(value, get);
}

void CWFDoc::XmtrFacilityCode(std::uint16_t& code, int index, int get)
{
    m_globalMemory.ExchangeTransmitterFacilityCode(index, code, get);
}

void CWFDoc::CardFacilityCode(std::uint16_t& code, int index, int get)
{
    m_globalMemory.ExchangeCardFacilityCode(index, code, get);
}

bool CWFDoc::FindSelectedController()
{
    try {
        // An ID of 0 means no controller was loaded. A successful `FindByID` leaves
        // `g_setVestrels` on that row, which is the row the callers then read or edit.
        return m_nControllerID != 0 && g_setVestrels.IsOpen() && g_setVestrels.FindByID(m_nControllerID);
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return false;
    }
}

QString CWFDoc::ControllerFilePath(int kind, const CSetVestrels& controller) const
{
    // An empty result tells the caller that the stored name is not a plain file name.
    return IsPlainFileName(controller.m_FileName) ? BuildPath(kind, controller.m_FileName) : QString();
}

QString CWFDoc::NotPlainFileNameText(const CSetVestrels& controller)
{
    return QStringLiteral("Controller %1 names the image file \"%2\", which is not a plain file name: the file was "
                          "not used.")
        .arg(NetRunResults::NodeName(controller.m_NetAddress, controller.m_NodeAddress), controller.m_FileName);
}

bool CWFDoc::LoadControllerSettings(std::int32_t vestrelId)
{
    try {
        if (!g_setVestrels.IsOpen() || !g_setVestrels.FindByID(vestrelId))
            return false;
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return false;
    }
    const QString path = ControllerFilePath(kVestrels, g_setVestrels);
    if (path.isEmpty()) {
        ShowMessageBox(NotPlainFileNameText(g_setVestrels), MbButtons::Ok, MbIcon::Exclamation);
        return false;
    }
    // The network override applies only to this load and is reset to 0 afterwards. The file is
    // closed whether or not the load succeeded.
    m_controllerMemory.SetNetworkOverride(g_setVestrels.m_NetAddress);
    const bool loaded = m_controllerMemory.LoadFile(path, 0, 0, {});
    m_controllerMemory.SetNetworkOverride(0);
    m_controllerMemory.File().close();
    if (!loaded) {
        ShowMessageBox(QStringLiteral("File Error"), MbButtons::Ok, MbIcon::Exclamation);
        return false;
    }
    // The ID is recorded only after a successful load, so a failed load keeps the previously
    // selected controller.
    m_nControllerID = vestrelId;
    return true;
}

bool CWFDoc::AskSaveControllerSettings()
{
    // True when the image's settings-changed value is nonzero.
    return m_controllerMemory.ExchangeSettingsChanged(1) != 0;
}

bool CWFDoc::ModuleActivationTime(std::uint8_t& value, int get)
{
    m_controllerMemory.ExchangeTovixActivationTime(value, get);
    // Returns true in every case.
    return true;
}

bool CWFDoc::ControllerName(QString& text, int get)
{
    if (!FindSelectedController())
        return false;
    if (get) {
        text = g_setVestrels.m_VestrelName;
        return true;
    }
    // Exceptions from `Edit` or `Update` are not caught here and reach the caller.
    g_setVestrels.Edit();
    g_setVestrels.m_VestrelName = text;
    g_setVestrels.Update();
    return true;
}

bool CWFDoc::ControllerKeldara(bool& value, int get)
{
    if (!FindSelectedController())
        return false;
    if (get) {
        value = g_setVestrels.m_Keldara;
        return true;
    }
    g_setVestrels.Edit();
    g_setVestrels.m_Keldara = value;
    g_setVestrels.Update();
    return true;
}

bool CWFDoc::ControllerNodeAddress(std::uint8_t& address)
{
    const bool found = FindSelectedController();
    // The address is copied even when the lookup failed, from whatever row the recordset holds, so
    // it is meaningful only when true is returned.
    address = g_setVestrels.m_NodeAddress;
    return found;
}

bool CWFDoc::ControllerNetAddress(std::uint8_t& address)
{
    const bool found = FindSelectedController();
    address = g_setVestrels.m_NetAddress;
    return found;
}

bool CWFDoc::NetworkName(QString& text, int get)
{
    // The network row is found through the selected controller's `NodeID`.
    if (!FindSelectedController() || !g_setVLNetworks.IsOpen() || !g_setVLNetworks.FindByNodeID(g_setVestrels.m_NodeID))
        return false;
    if (get) {
        text = g_setVLNetworks.m_NetName;
        return true;
    }
    g_setVLNetworks.Edit();
    g_setVLNetworks.m_NetName = text;
    g_setVLNetworks.Update();
    return true;
}

bool CWFDoc::DoorLabel(QString& text, int door, bool withPrefix)
{
    if (!FindSelectedController())
        return false;
    text = g_setVestrels.GetDoorLabel(door, withPrefix);
    return true;
}

bool CWFDoc::MaskFloorCabRelays(int cab, std::int32_t mask)
{
    // Cabs are numbered 1–4, and `cab - 1` selects the column. The rows are this controller's
    // floors, matched by its net and node addresses.
    if (cab < 1 || cab > kFloorCabs || !FindSelectedController() || !g_setFloorNames.IsOpen())
        return false;
    const std::array<std::int32_t CSetFloorNames::*, kFloorCabs> cabs = {&CSetFloorNames::m_Cab1, &CSetFloorNames::m_Cab2,
                                                                        &CSetFloorNames::m_Cab3, &CSetFloorNames::m_Cab4};
    const auto field = cabs[cab - 1];
    const QString rows = QStringLiteral("Net = %1 AND Node = %2").arg(g_setVestrels.m_NetAddress).arg(g_setVestrels.m_NodeAddress);
    try {
        for (bool found = g_setFloorNames.FindFirst(rows); found; found = g_setFloorNames.FindNext(rows)) {
            const std::int32_t set = g_setFloorNames.*field;
            // Values below 1 are skipped, and a value already inside the mask is left unchanged so
            // no update is written. Value 0b0110 with mask 0b0011 becomes 0b0010.
            if (set < 1 || (set & mask) == set)
                continue;
            g_setFloorNames.Edit();
            g_setFloorNames.*field = set & mask;
            g_setFloorNames.Update();
        }
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return false;
    }
    return true;
}

bool CWFDoc::HasPanelType0Or2()
{
    try {
        // True when any controller row has panel type 0 or 2.
        return g_setVestrels.IsOpen()
               && g_setVestrels.FindFirst(QStringLiteral("[PanelType] = %1 OR [PanelType] = %2").arg(kPanelTypeA).arg(kPanelTypeB));
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return false;
    }
}

bool CWFDoc::DisplayMessageText(QString& text, int& justification, int index, int set, int get)
{
    if (!g_setDisplayMessages.IsOpen())
        return false;
    // The result is that of `GetMessage` or `SetMessage`, whichever the flag selects.
    return get ? g_setDisplayMessages.GetMessage(text, justification, index, set)
               : g_setDisplayMessages.SetMessage(text, justification, index, set);
}
