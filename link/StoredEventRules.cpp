/*
 * Turns one 16-byte event stored by a panel into a row of the event log. FillRow decodes the
 * packed time, copies the id and context bytes, and then ApplyTypeRule sets Door, Mod and UserID
 * from the type byte and the data byte. Some types use helpers that find the cardholder: by
 * credential number in CredentialOwners' tables, by entry-code text, or by directory code in
 * g_setPhoneEntries. Other types set one of the fixed negative cardholder numbers. Data the rules
 * do not know adds a text to notices and does not stop the fill. The caller carries previousTime
 * across calls, so an event without a valid time is placed 2 s after the row before it.
 */
#include "link/StoredEventRules.h"

#include "database/CSetEventLog.h"
#include "database/GlobalRecordsets.h"
#include "link/CredentialOwners.h"
#include "platform/JetSql.h"
#include "platform/OleDate.h"

namespace {

constexpr int kYearBase = 2000;
// The seconds field counts 4-second steps, so its low nibble 0–15 gives 0–60 seconds.
constexpr int kSecondsPerStep = 4;
constexpr int kMinutesPerHour = 60;
// Gap put after the previous row's time when an event's own time does not decode.
constexpr int kInvalidTimeStepSeconds = 2;

// Fixed cardholder numbers that name who acted where no cardholder did.
constexpr std::int32_t kPanelOperator = -1;
constexpr std::int32_t kPostalKey = -2;
constexpr std::int32_t kTimeZone = -3;
constexpr std::int32_t kPriorityAccess = -4;
constexpr std::int32_t kHostOperator = -5;

// Door value used for events that come from the node itself rather than from a door.
constexpr std::uint8_t kNodeSource = 5;
constexpr std::uint8_t kDoorMask = 0x03;
// Bit of the access data byte that marks a denied access. It becomes kDeniedDoorFlag on the row's
// Door.
constexpr std::uint8_t kDeniedBit = 0x04;
constexpr std::uint8_t kDeniedDoorFlag = 0x10;

const char* const kNotSupported = "Non-supported event type";
const char* const kUnknownMedia = "Unknown Invalid Media type, LOG14";

// Reads the byte as unsigned, so values 0x80 and above do not turn negative when widened.
std::uint8_t At(const QByteArray& bytes, int index)
{
    return static_cast<std::uint8_t>(bytes[index]);
}

std::uint8_t DoorOf(std::uint8_t d)
{
    // Takes the low two bits, so doors run from 1 to 4. For example, d = 0x46 gives 2 + 1 = 3.
    return static_cast<std::uint8_t>((d & kDoorMask) + 1);
}

// Type 4: the credential kind in the high nibble of the data byte gives the
// row's Mod and where its cardholder is looked up.
void ApplyAccessRule(CSetEventLog& row, std::uint8_t d)
{
    // One credential kind: its code in the high nibble, the Mod it gives, and the lookup by
    // number, or null for the entry-code lookup.
    struct CredentialKind
    {
        std::uint8_t kind;
        std::uint8_t mod;
        std::optional<std::int32_t> (*byNumber)(std::uint64_t);
    };
    static constexpr CredentialKind kKinds[] = {
        {3, 16, CredentialOwners::BlockTransmitter}, {4, 15, CredentialOwners::BlockCard},
        {5, 14, nullptr}, // entry code: looked up by its digits
        {6, 17, CredentialOwners::SingleTransmitter}, {7, 36, CredentialOwners::SingleCard},
    };
    // For example, d = 0x45 gives door (1 + 1) = 2. Bit 0x04 is set, so Door becomes 2 + 0x10 =
    // 0x12.
    row.m_Door = static_cast<std::uint8_t>(DoorOf(d) + ((d & kDeniedBit) ? kDeniedDoorFlag : 0));
    // Id3 is the high byte and Id4 the low byte. Id3 = 0x01 and Id4 = 0x02 give 258.
    const std::uint64_t number = row.m_Id3 * 256u + row.m_Id4;
    for (const CredentialKind& kind : kKinds) {
        // When no kind matches the high nibble, only Door has been changed.
        if (kind.kind != d >> 4)
            continue;
        row.m_Mod = kind.mod;
        const std::optional<std::int32_t> owner =
            kind.byNumber ? kind.byNumber(number) : CredentialOwners::EntryCode(row.GetEntryCodeText());
        // When no owner is found, the row keeps the UserID it already had.
        if (owner)
            row.m_UserID = *owner;
        return;
    }
}

// Type 11: the cardholder of the directory code Id0 Id1.
void ApplyPhoneRule(CSetEventLog& row, std::uint8_t directoryCodeLength)
{
    // Id0 is the high byte of the code. The digits are quoted as a Jet SQL text literal before
    // being put into the filters below.
    const QString digits = JetSql::QuoteText(StoredEvent::DirectoryCodeDigits(row.m_Id0 * 256 + row.m_Id1, directoryCodeLength));
    // Cleared first, so a closed table or a code with no match leaves UserID at 0.
    row.m_UserID = 0;
    if (!g_setPhoneEntries.IsOpen())
        return;
    // The equality search is tried only when the LIKE search finds nothing.
    if (g_setPhoneEntries.FindFirst(QStringLiteral("UserDirectoryCode LIKE ") + digits)
        || g_setPhoneEntries.FindFirst(QStringLiteral("UserDirectoryCode = ") + digits))
        row.m_UserID = g_setPhoneEntries.m_UserID;
}

// Types 5 to 7: who locked, unlocked or asked to open.
void ApplyDoorCommandRule(CSetEventLog& row, std::uint8_t d, bool openRequest)
{
    // The raw data byte is kept in Id0, overwriting the value FillRow copied there.
    row.m_Id0 = d;
    // The order of the tests matters. For an open request, bit 0x80 wins over the 0x70 nibble. For
    // lock and unlock, 0x60–0x63 wins. For example, unlocking with d = 0x71 fails the 0x60 test
    // and matches 0x70, so it gives Mod 35, the host operator and door 2.
    if (openRequest && (d & 0x80)) {
        row.m_Mod = 19;
        row.m_UserID = kPostalKey;
    } else if (!openRequest && (d & 0xFC) == 0x60) {
        row.m_Mod = 33;
        row.m_UserID = kPriorityAccess;
    } else if ((d & 0xF0) == 0x70) {
        row.m_Mod = 35;
        row.m_UserID = kHostOperator;
    } else {
        row.m_Mod = 18;
        row.m_UserID = kPanelOperator;
    }
    row.m_Door = DoorOf(d);
}

void ApplyInvalidMediaRule(CSetEventLog& row, std::uint8_t d, QStringList& notices)
{
    struct MediaMod
    {
        std::uint8_t data;
        std::uint8_t mod;
    };
    static constexpr MediaMod kMods[] = {{0x20, 32}, {0x21, 33}, {0x22, 34}, {0x30, 27}, {0x31, 28}, {0x32, 29}};
    // Door is set even when the data is unknown. Mod is then left unchanged.
    row.m_Door = kNodeSource;
    for (const MediaMod& entry : kMods) {
        if (entry.data == d) {
            row.m_Mod = entry.mod;
            return;
        }
    }
    notices << QString::fromLatin1(kUnknownMedia);
}

void ApplyTypeRule(CSetEventLog& row, std::uint8_t d, std::uint8_t directoryCodeLength, QStringList& notices)
{
    // m_Type was just set from the event's type byte. Types not listed only copy the data byte
    // into Mod.
    switch (row.m_Type) {
    case EventType::NotSupported:
    case EventType::NetworkCommand:
        notices << QString::fromLatin1(kNotSupported);
        break;
    case EventType::ObstacleXmtr:
        // Bit 0 chooses door 4 with Mod 2, or door 3 with Mod 1.
        row.m_Door = (d & 0x01) ? 4 : 3;
        row.m_Mod = (d & 0x01) ? 2 : 1;
        // The lowest set bit of 0x02, 0x04 and 0x08 decides the context. For example, d = 0x06
        // gives 1, and d = 0x01 gives 0.
        row.m_Ctx = (d & 0x02) ? 1 : (d & 0x04) ? 2 : (d & 0x08) ? 3 : 0;
        break;
    case EventType::ProgramMode:
        // Mod is offset from the data byte, so d = 2 gives 5.
        row.m_Mod = static_cast<std::uint8_t>(d + 3);
        row.m_UserID = kPanelOperator;
        row.m_Door = kNodeSource;
        break;
    case EventType::Access:
        ApplyAccessRule(row, d);
        break;
    case EventType::Locked:
    case EventType::Unlocked:
        ApplyDoorCommandRule(row, d, false);
        break;
    case EventType::OpenRequest:
        ApplyDoorCommandRule(row, d, true);
        break;
    case EventType::SystemError:
        // Mod is offset from the data byte, so d = 1 gives 21.
        row.m_Mod = static_cast<std::uint8_t>(d + 20);
        row.m_UserID = kPanelOperator;
        break;
    case EventType::TimeZone:
        row.m_UserID = kTimeZone;
        row.m_Door = DoorOf(d);
        break;
    case EventType::PanelAlarm:
        row.m_Mod = d;
        row.m_Door = DoorOf(d);
        break;
    case EventType::Phone:
        row.m_Mod = d;
        row.m_Door = DoorOf(d);
        ApplyPhoneRule(row, directoryCodeLength);
        break;
    case EventType::PriorityDialIn:
    case EventType::PriorityClose:
    case EventType::PriorityOpen:
        row.m_Mod = d;
        row.m_UserID = kPriorityAccess;
        break;
    case EventType::InvalidCredential:
        ApplyInvalidMediaRule(row, d, notices);
        break;
    case EventType::TimeSet:
        row.m_Mod = 34;
        row.m_Door = kNodeSource;
        row.m_UserID = kHostOperator;
        break;
    case EventType::AntiPassbackViolation:
        row.m_Mod = d;
        // For this type the door comes from Id1, so Id1 = 0 gives door 1.
        row.m_Door = static_cast<std::uint8_t>(row.m_Id1 + 1);
        break;
    case EventType::Tamper:
    case EventType::Screen:
    case EventType::AntiPassbackStatus:
    case EventType::ModuleRelays:
        row.m_Mod = d;
        row.m_Door = kNodeSource;
        break;
    default:
        row.m_Mod = d;
        break;
    }
}

} // namespace

namespace StoredEvent {

// Byte 2 holds the month in its high nibble and half the day in its low nibble. Bit 7 of byte 3 is
// the day's low bit, and the rest of byte 3 with the high nibble of byte 4 counts minutes. The low
// nibble of byte 4 counts 4-second steps.
std::optional<QDateTime> DecodeTime(const QByteArray& event)
{
    const std::uint8_t b2 = At(event, 2);
    const std::uint8_t b3 = At(event, 3);
    const std::uint8_t b4 = At(event, 4);
    // b3 = 0x0F and b4 = 0x2A give 15 × 16 + 2 = 242 minutes, which is 04:02, and 10 steps, which
    // is 40 s.
    const int minutes = (b3 & 0x7F) * 16 + (b4 >> 4);
    // b2 = 0x37 with bit 7 of b3 set gives month 3, day 7 × 2 + 1 = 15. The year byte counts from
    // 2000.
    const QDate date(At(event, kYear) + kYearBase, b2 >> 4, (b2 & 0x0F) * 2 + (b3 >> 7));
    const QTime time(minutes / kMinutesPerHour, minutes % kMinutesPerHour, (b4 & 0x0F) * kSecondsPerStep);
    // Bad fields fail here, such as month 0, day 31 in a 30-day month, an hour over 23 from a
    // large minute count, or 60 seconds from a seconds nibble of 15.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // The panel's own reading, whatever the zone of this computer.
    return WallClock(date, time);
}

QString DirectoryCodeDigits(int code, std::uint8_t directoryCodeLength)
{
    // Lengths 1 to 3 pad to 2 to 4 digits; any other length does not pad.
    constexpr std::uint8_t kLongestPadded = 3;
    // Length 2 gives width 3, so code 7 becomes "007". Length 0 or 4 gives width 0, and
    // rightJustified never cuts a longer number short.
    const int width = directoryCodeLength >= 1 && directoryCodeLength <= kLongestPadded ? directoryCodeLength + 1 : 0;
    return QString::number(code).rightJustified(width, QLatin1Char('0'));
}

void FillRow(CSetEventLog& row, std::uint8_t netNode, const QByteArray& event, std::uint8_t directoryCodeLength,
             QDateTime& previousTime, QStringList& notices)
{
    row.m_NetNode = netNode;
    const std::optional<QDateTime> time = DecodeTime(event);
    // Whichever time is used becomes previousTime, so several bad events in a row step 2 s each.
    row.m_Time = time ? *time : previousTime.addSecs(kInvalidTimeStepSeconds);
    previousTime = row.m_Time;
    // Fills Id0 to Id6, in order, from event bytes kFirstId to kFirstId + 6.
    std::uint8_t* ids[kIdCount] = {&row.m_Id0, &row.m_Id1, &row.m_Id2, &row.m_Id3, &row.m_Id4, &row.m_Id5, &row.m_Id6};
    for (int i = 0; i < kIdCount; ++i)
        *ids[i] = At(event, kFirstId + i);
    row.m_Ctx = At(event, kCtx);
    row.m_Ctx2 = At(event, kCtx2);
    row.m_Ctx3 = At(event, kCtx3);
    row.m_Type = At(event, kType);
    // Runs last, because the type rules read the Id fields and m_Type set above and may overwrite
    // Id0, Door and Ctx.
    ApplyTypeRule(row, At(event, kData), directoryCodeLength, notices);
}

// The credential owner tables with the telephone directory table added at the end.
std::vector<Recordset*> OwnerTables()
{
    std::vector<Recordset*> tables = CredentialOwners::Tables();
    tables.push_back(&g_setPhoneEntries);
    return tables;
}

} // namespace StoredEvent
