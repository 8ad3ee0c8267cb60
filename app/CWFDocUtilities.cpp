/*
 * Gathers CWFDoc helpers: a backup reminder, checks and counts over the user, cardholder-set and
 * memory tables, reading and changing the display message set of a controller, panel model and
 * firmware queries on the selected controller, lookups in the in-memory controller image, the door
 * and floor schedule writers that the image preparation calls, and a report of display messages.
 * Database reads wrapped in a try show the error and fall back to what they had gathered, or to a
 * false or empty result.
 */
#include "app/CWFDoc.h"

#include "app/TaskState.h"
#include "common/RecordsetWalk.h"
#include "common/SharedHelpers.h"
#include "database/BackupSummary.h"
#include "database/CInstallationBackup.h"
#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "image/CBindManager.h"
#include "platform/Clock.h"
#include "platform/DatabaseException.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"

#include <QDate>
#include <QLocale>

namespace {
constexpr int kBackupSlots = 20;
constexpr double kReminderDays = 7.0;
constexpr qint64 kSecondsPerDay = 24 * 60 * 60;
// Starting value for the newest backup time; when no entry gives a later valid date, the age
// measured from it is far above a week, so the reminder shows.
const QDateTime kNoBackupDate(QDate(2002, 1, 1), QTime(1, 1, 1));

// A cardholder set record holds 12 group bytes, each set to 255 for an unused group, and 3 bytes
// from its mode on, which are zeroed when the record is cleared; the search for a free set starts
// at index 3.
constexpr int kFirstFreeSetIndex = 3;
constexpr std::uint8_t kUnusedGroup = 255;
constexpr int kSetGroupBytes = 12;
constexpr int kSetTailBytes = 3;

constexpr int kPanelTypeA = 0;
constexpr int kPanelTypeB = 1;
constexpr int kPanelTypeC = 2;
// The firmware version packs the major number in the high byte and the minor in the low one: 320
// is 0x0140, major 1 minor 64, the last old version for type A and B panels; 272 is 0x0110, minor
// 16, the last for type C.
constexpr int kFirmwareMajorShift = 8;
constexpr int kByteMask = 0xFF;
constexpr int kOldFirmwareMajor = 1;
constexpr int kOldMinorAB = 64;
constexpr int kOldMinorC = 16;
constexpr int kFewSubsets = 4;
constexpr int kAllSubsets = 8;

constexpr int kFirstReaderSlot = 1;
constexpr int kLastReaderSlot = 9;
constexpr int kFirstCabSlot = 1;
constexpr int kLastCabSlot = 11;
// A cab's device type is its number plus 7, so cab 1 looks for type 8.
constexpr int kCabTypeOffset = 7;
constexpr int kDeviceTypeByte = 1;
constexpr int kDeviceAddressByte = 2;
constexpr int kCabs = 4;

constexpr int kDoors = 4;
constexpr int kLastSchedule = 31;
constexpr std::uint8_t kAllSubsetsMask = 0xFF;
constexpr int kMessagesPerSet = 40;
constexpr std::int32_t kResendMessagesFlag = 2;

QString ReaderName(std::uint8_t type)
{
    static const char* const kNames[] = {"Keypad", "Radio", "Wiegand26", "Wiegand30", "Wiegand31", "Phone"};
    // Type 0, or any type above 6, falls through to "Not assigned", which ReaderTypeName also uses
    // when no slot holds the address.
    if (type >= 1 && type <= std::size(kNames))
        return QString::fromLatin1(kNames[type - 1]);
    return QStringLiteral("Not assigned");
}

// Counts the rows of set for which counted holds, walking from the first.
template <class Set, class Test>
int CountRows(Set& set, Test counted)
{
    int count = 0;
    // An empty set, where MoveToFirstRow fails, counts 0.
    for (bool row = MoveToFirstRow(set); row && !set.IsEOF(); set.MoveNext())
        count += counted(set) ? 1 : 0;
    return count;
}

// Whether the table holds a row besides row 0; the recordset is left
// re-read without filter and sort.
bool HasRowBesidesZero(Recordset& set, const QString& criteria)
{
    if (!set.IsOpen())
        return false;
    try {
        set.m_strFilter.clear();
        set.m_strSort.clear();
        // Requerying after clearing filter and sort keeps an earlier filter from hiding rows; a
        // database error reads as no row, so the Is...Empty callers then report empty.
        set.Requery();
        return set.FindFirst(criteria);
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return false;
    }
}
} // namespace

void CWFDoc::ShowBackupReminder()
{
    QDateTime last = kNoBackupDate;
    bool anyBackup = false;
    // Takes the newest valid date among the 20 backup slots; slots that do not load are skipped.
    for (int n = 1; n <= kBackupSlots; ++n) {
        CInstallationBackup backup;
        if (!backup.LoadBackupEntry(n))
            continue;
        anyBackup = true;
        const QDateTime made = BackupMadeAt(backup.GetLogPath());
        if (made.isValid() && made > last)
            last = made;
    }
    // Backup dates are wall-clock times: compare them with the wall clock.
    const QDateTime clock = Clock::Current().NowLocal();
    const QDateTime now(clock.date(), clock.time());
    // Fractional days: a last backup 8.5 days ago gives 8.5, above 7, so the question is asked;
    // exactly 7 days or less returns quietly.
    const double days = static_cast<double>(last.secsTo(now)) / kSecondsPerDay;
    if (days <= kReminderDays)
        return;
    const QString question = QStringLiteral("Do you want to do a backup now?");
    const QString text =
        anyBackup ? QStringLiteral("%1 %2.\n\n%3")
                        .arg(QStringLiteral("REMINDER: Your installation has not been backed up since"),
                             QLocale(QLocale::English).toString(last.date(), QStringLiteral("MMMM dd, yyyy")), question)
                  : QStringLiteral("%1\n\n%2")
                        .arg(QStringLiteral("REMINDER: Your installation has not been backed up in over a week."),
                             question);
    // Answering Yes posts the backup step to the task window rather than backing up here.
    if (ShowMessageBox(text, MbButtons::YesNo, MbIcon::Question) == IDYES)
        PostAppMessage(TaskTargetWindow, Msg::TaskStepBackup);
}

bool CWFDoc::CanBackup() const
{
    return CInstallationBackup::HasInstallations();
}

bool CWFDoc::IsUserTableEmpty()
{
    return !HasRowBesidesZero(g_setUsers, QStringLiteral("UserID <> 0"));
}

bool CWFDoc::IsCardholderSetsEmpty()
{
    return !HasRowBesidesZero(g_setUserGroups, QStringLiteral("CHSetID <> 0"));
}

int CWFDoc::FindFreeCardholderSetIndex(std::uint8_t highest)
{
    int index = kFirstFreeSetIndex;
    try {
        // Returns the first index from 3 up to highest with no row or only a deleted one; if the
        // table is closed it returns 3, and if every index is taken it returns highest + 1, as it
        // does when highest is below 3. On a database error it returns the index it had reached.
        for (; index <= highest; ++index) {
            if (!g_setUserGroups.IsOpen() || !g_setUserGroups.FindFirst(QStringLiteral("CHSetIndex = %1").arg(index))
                || g_setUserGroups.m_Deleted)
                return index;
        }
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
    }
    return index;
}

void CWFDoc::ClearCardholderSetRecord(int set)
{
    using namespace VLLayout;
    // A set outside the layout's range is ignored; the record lives in m_globalMemory.
    if (!kCardholderSets.Has(set))
        return;
    const int base = kCardholderSets.At(set);
    m_globalMemory.SetByte(base + Chs::kFlags, 0);
    for (int i = 0; i < kSetGroupBytes; ++i)
        m_globalMemory.SetByte(base + Chs::kDvg + i, kUnusedGroup);
    for (int i = 0; i < kSetTailBytes; ++i)
        m_globalMemory.SetByte(base + Chs::kMode + i, 0);
}

void CWFDoc::GetMemoryStatus(std::array<int, kMemoryStatusCounts>& counts)
{
    const auto notDeleted = [](const auto& set) { return !set.m_Deleted; };
    const auto notDeletedSingle = [](const auto& set) { return !set.m_DeletedSingle; };
    const auto held = [](const auto& set) { return set.m_UserID > 0; };
    // Zeroed first, so a database error leaves the counts not yet reached at 0; the slots follow
    // the order of the calls below, and transmitters, cards and phone entries count only when held
    // by a user above 0.
    counts.fill(0);
    try {
        counts[0] = CountRows(g_setTransmitterBlocks, notDeleted);
        counts[1] = CountRows(g_setTransmitters, held);
        counts[2] = CountRows(g_setSingleXmtr, notDeletedSingle);
        counts[3] = CountRows(g_setCardBlocks, notDeleted);
        counts[4] = CountRows(g_setCards, held);
        counts[5] = CountRows(g_setSingleCard, notDeletedSingle);
        counts[6] = CountRows(g_setPhoneEntries, held);
        counts[7] = CountRows(g_setEntryCodes, notDeleted);
        counts[8] = CountRows(g_setUsers, notDeleted);
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
    }
}

bool CWFDoc::ControllerDisplayMessageSet(std::uint8_t& value, int get, int controller)
{
    try {
        // Code 0 means the selected controller; otherwise the code is net times 10 plus node, as
        // in the programming run, so 23 means net 2, node 3.
        const bool found = controller == 0
                               ? FindSelectedController()
                               : g_setVestrels.IsOpen() && g_setVestrels.FindByAddress(controller / 10, controller % 10);
        if (!found)
            return false;
        if (get) {
            value = g_setVestrels.m_DisplayMessageSet;
            return true;
        }
        // Setting the same value changes nothing and leaves the data-to-program mark alone.
        if (g_setVestrels.m_DisplayMessageSet == value)
            return true;
        g_setVestrels.Edit();
        g_setVestrels.m_DisplayMessageSet = value;
        // The resend flag makes the next programming run resend the node's messages; the run
        // clears it once its commands are kept.
        g_setVestrels.m_Flags |= kResendMessagesFlag;
        g_setVestrels.Update();
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return false;
    }
    MarkDataToProgram();
    return true;
}

QString CWFDoc::PanelModelName()
{
    if (!FindSelectedController())
        return QString();
    switch (g_setVestrels.m_PanelType) {
    case kPanelTypeA:
        return QStringLiteral("PX-110");
    case kPanelTypeB:
        return QStringLiteral("VR-7");
    case kPanelTypeC:
        return QStringLiteral("PX-220");
    default:
        return QString();
    }
}

bool CWFDoc::GetFirmwareVersion(int& major, int& minor)
{
    if (!FindSelectedController())
        return false;
    // 0x0140 gives major 1 and minor 64.
    major = (g_setVestrels.m_FirmwareVersion >> kFirmwareMajorShift) & kByteMask;
    minor = g_setVestrels.m_FirmwareVersion & kByteMask;
    return true;
}

int CWFDoc::GetFirmwareLimit()
{
    int major = 0;
    int minor = 0;
    if (!GetFirmwareVersion(major, minor))
        return 0;
    const int type = g_setVestrels.m_PanelType;
    // Old firmware allows 4 subsets, newer 8: a type C panel at 0x0110 gets 4, at 0x0111 gets 8;
    // with no selected controller the limit is 0.
    const bool older = major == kOldFirmwareMajor
                       && (((type == kPanelTypeA || type == kPanelTypeB) && minor <= kOldMinorAB)
                           || (type == kPanelTypeC && minor <= kOldMinorC));
    return older ? kFewSubsets : kAllSubsets;
}

QString CWFDoc::ReaderTypeName(std::uint8_t address) const
{
    using VLLayout::kDevices;
    // The first of device slots 1 to 9 whose address byte matches names the reader; the name comes
    // with a leading space.
    for (int slot = kFirstReaderSlot; slot <= kLastReaderSlot; ++slot) {
        if (m_controllerMemory.Byte(kDevices.At(slot) + kDeviceAddressByte) == address)
            return QLatin1Char(' ') + ReaderName(m_controllerMemory.Byte(kDevices.At(slot) + kDeviceTypeByte));
    }
    return QLatin1Char(' ') + ReaderName(0);
}

bool CWFDoc::HasCabDevice(int cab) const
{
    using VLLayout::kDevices;
    // Only cabs 1 to 4 are looked for, in device slots 1 to 11.
    if (cab < 1 || cab > kCabs)
        return false;
    for (int slot = kFirstCabSlot; slot <= kLastCabSlot; ++slot) {
        if (m_controllerMemory.Byte(kDevices.At(slot) + kDeviceTypeByte) == cab + kCabTypeOffset)
            return true;
    }
    return false;
}

QString CWFDoc::FormatSubsets() const
{
    const bool bits[] = {g_setPhoneEntries.m_SubsetA, g_setPhoneEntries.m_SubsetB, g_setPhoneEntries.m_SubsetC,
                         g_setPhoneEntries.m_SubsetD, g_setPhoneEntries.m_SubsetE, g_setPhoneEntries.m_SubsetF,
                         g_setPhoneEntries.m_SubsetG, g_setPhoneEntries.m_SubsetH};
    std::uint8_t mask = 0;
    QStringList letters;
    for (int i = 0; i < static_cast<int>(std::size(bits)); ++i) {
        if (bits[i]) {
            // Bit i stands for subset letter 'A' + i: A and C give mask 5 and the text "A, C".
            mask = static_cast<std::uint8_t>(mask | (1u << i));
            letters << QString(QLatin1Char(static_cast<char>('A' + i)));
        }
    }
    if (mask == kAllSubsetsMask)
        return QStringLiteral("All");
    if (mask == 0)
        return QStringLiteral("None");
    return letters.join(QStringLiteral(", "));
}

void CWFDoc::WriteDoorSchedules(CVLMemory& image, const CSetVestrels& controller)
{
    const std::int32_t doors[kDoors] = {controller.m_DoorScheduleA, controller.m_DoorScheduleB,
                                        controller.m_DoorScheduleC, controller.m_DoorScheduleD};
    // Bit s-1 of each door's field selects schedule s; the byte for a schedule packs door A in bit
    // 0 through door D in bit 3, so door B alone on schedule 3 writes 0x02.
    for (int s = 1; s <= kLastSchedule; ++s) {
        std::uint8_t value = 0;
        for (int door = 0; door < kDoors; ++door) {
            if (doors[door] & (1 << (s - 1)))
                value = static_cast<std::uint8_t>(value | (1u << door));
        }
        image.SetDoorSchedule(value, s);
    }
}

void CWFDoc::WriteFloorSchedules(CVLMemory& image, const CSetVestrels& controller)
{
    std::array<CabMasks, kLastSchedule + 1> schedules{};
    try {
        const QString rows =
            QStringLiteral("Net = %1 AND Node = %2").arg(controller.m_NetAddress).arg(controller.m_NodeAddress);
        // Walks the floor rows of the controller's net and node; each row's schedule bits choose
        // the schedules its four cab masks are ORed into, so rows sharing a schedule add up.
        for (bool found = g_setFloorNames.IsOpen() && g_setFloorNames.FindFirst(rows); found;
             found = g_setFloorNames.FindNext(rows)) {
            const std::int32_t cabs[kCabs] = {g_setFloorNames.m_Cab1, g_setFloorNames.m_Cab2, g_setFloorNames.m_Cab3,
                                              g_setFloorNames.m_Cab4};
            for (int s = 1; s <= kLastSchedule; ++s) {
                if (!(g_setFloorNames.m_Sched & (1 << (s - 1))))
                    continue;
                for (int cab = 0; cab < kCabs; ++cab)
                    schedules[s][cab] |= static_cast<std::uint32_t>(cabs[cab]);
            }
        }
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
    }
    // Schedule 0 is never set from rows but is still written as zeros; after a database error the
    // masks gathered so far are written.
    for (int s = 0; s <= kLastSchedule; ++s)
        image.SetFloorSchedule(s, schedules[s]);
}

bool CWFDoc::RunBinders(CBindManager& manager, DirectoryWorkArea& workArea, int full)
{
    // A nonzero full asks BindAll with 0 and zero with 1; any nonzero result counts as success.
    return manager.BindAll(workArea, full ? 0 : 1) != 0;
}

void CWFDoc::ListDisplayMessages()
{
    AppendReportHeading(QStringLiteral("Display Messages\n"));
    m_strSettingsText += QStringLiteral("\n");
    int number = 0;
    try {
        for (bool row = MoveToFirstRow(g_setDisplayMessages); row && !g_setDisplayMessages.IsEOF();
             g_setDisplayMessages.MoveNext()) {
            // Numbers cycle 1 to 40 across all rows, so the 41st row is numbered 1, and a blank
            // line follows every 40th.
            number = number % kMessagesPerSet + 1;
            m_strSettingsText += QString::asprintf("Set[%d] [%02d]    ", g_setDisplayMessages.m_MessageSetDisplay,
                                                   number)
                                 + g_setDisplayMessages.m_Message + QLatin1Char('\n');
            if (number == kMessagesPerSet)
                m_strSettingsText += QLatin1Char('\n');
        }
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
    }
}
