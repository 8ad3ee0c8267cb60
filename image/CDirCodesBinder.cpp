/*
 * Builds the directory file from the phone-entry rows in four steps. It collects an entry per row
 * while grouping rows by cardholder and tenant name, then stable-sorts the entries by the name
 * bytes of their panel entries. Next it gives each entry the first free directory code of its
 * group, and finally links each entry to its neighbours in a ring and copies it to the record at
 * its code. Bind also clears parts of the run's directory work area, using a local one when the
 * manager has none, and writes an empty file when the table has no rows.
 */
#include "image/CDirCodesBinder.h"

#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "image/AllRowsWalk.h"
#include "image/CBindManager.h"
#include "image/IBindDocument.h"
#include "platform/DatabaseException.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <map>

namespace {

// Copying 49 bytes into a 52-byte record leaves the record's last three bytes zero.
constexpr int kEntryRecordStart = 4; // the entry's bytes 4-52 are the record's 0-48
constexpr int kNextLink = 6;
constexpr int kPreviousLink = 8;
constexpr int kHolderHigh = 10;
constexpr int kHolderLow = 11;
constexpr int kNameStart = 28;
constexpr int kNameWidth = 24;
constexpr int kSubsetByte = 52;
// The name, the subset byte and the terminating zero compare as one text.
constexpr int kSortTextLength = kNameWidth + 2;
constexpr char kPhoneFill = '*';
// The work area: three words, settings the index leaves alone, two tables.
constexpr int kWordsLength = 6;
constexpr int kTablesStart = 18;

struct GroupKey
{
    std::int32_t holder;
    QByteArray name;
};

// Cardholder, then the name as the database compares text.
struct GroupOrder
{
    bool operator()(const GroupKey& a, const GroupKey& b) const
    {
        if (a.holder != b.holder)
            return a.holder < b.holder;
        return CompareJetText(static_cast<int>(a.name.size()), a.name.constData(), static_cast<int>(b.name.size()),
                              b.name.constData()) < 0;
    }
};

void Log(const BindLog& log, const QString& text)
{
    if (log)
        log(text);
}

// Stores the high byte first: 1234 (0x04D2) becomes 0x04 then 0xD2.
void PutBigWord(CSetPhoneEntries::PanelEntry& entry, int at, int value)
{
    entry[at] = static_cast<std::uint8_t>(value >> 8);
    entry[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

std::uint8_t Folded(std::uint8_t c, bool ignoreCase)
{
    return ignoreCase && c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c - 'A' + 'a') : c;
}

} // namespace

QString CDirCodesBinder::FormatDirectoryPhone(const QByteArray& field)
{
    QString phone;
    // Every '*' is dropped wherever it lies, so "123**" reads as "123".
    for (const char c : field)
        if (c != kPhoneFill)
            phone.append(QLatin1Char(c));
    return phone;
}

int CDirCodesBinder::CollectDirectoryEntries(DirectoryWork& work, std::uint8_t mask, const BindLog& log)
{
    work = {};
    std::map<GroupKey, int, GroupOrder> groups;
    ReadAllRows(g_setPhoneEntries, QStringLiteral("UserID <> 0"), [&](const CSetPhoneEntries& set) {
        // Rows are matched to their entry by cardholder and the name as the
        // entry holds it, never through SQL built from the name.
        const GroupKey key{set.m_UserID, set.m_TenantName.left(kNameWidth).toUtf8()};
        // A new key gets the next group index, which is the count of groups so far; a later row
        // with the same cardholder and name reuses that index.
        auto [at, made] = groups.try_emplace(key, static_cast<int>(work.codes.size()));
        if (made)
            work.codes.emplace_back();
        bool ok = false;
        // The code is trimmed and read in base 10, so " 0042 " gives 42. A bad code is kept as -1
        // so the group's list stays one item per row.
        const int code = set.m_UserDirectoryCode.trimmed().toInt(&ok, 10);
        const bool valid = ok && code >= 0 && code < kRecords;
        if (!valid)
            Log(log, QStringLiteral("Directory code \"%1\" of %2 (cardholder %3) is not a number from 0 to %4.")
                         .arg(set.m_UserDirectoryCode, set.m_TenantName, QString::number(set.m_UserID),
                              QString::number(kRecords - 1)));
        work.codes[at->second].push_back(valid ? code : -1);
        // A row outside the mask still adds its code to its group but gets no entry of its own.
        if ((set.GetSubsetMask() & mask) == 0)
            return;
        WorkRecord record;
        set.BuildPanelEntry(record.entry);
        record.group = at->second;
        work.records.push_back(record);
    });
    return static_cast<int>(work.records.size());
}

int CDirCodesBinder::CompareDirectoryNames(const CSetPhoneEntries::PanelEntry& a,
                                           const CSetPhoneEntries::PanelEntry& b, bool ignoreCase)
{
    // Positions past the panel entry read as zero. Two names that match up to a zero byte compare
    // equal there without reading further.
    for (int i = 0; i < kSortTextLength; ++i) {
        const int at = kNameStart + i;
        const std::uint8_t ca = at < CSetPhoneEntries::kPanelEntrySize ? Folded(a[at], ignoreCase) : 0;
        const std::uint8_t cb = at < CSetPhoneEntries::kPanelEntrySize ? Folded(b[at], ignoreCase) : 0;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
    return 0;
}

void CDirCodesBinder::SortDirectoryEntries(DirectoryWork& work, bool ignoreCase)
{
    // A stable sort keeps rows with equal names in table order, and that order decides who gets a
    // contested code first.
    std::stable_sort(work.records.begin(), work.records.end(), [ignoreCase](const WorkRecord& a, const WorkRecord& b) {
        return CompareDirectoryNames(a.entry, b.entry, ignoreCase) < 0;
    });
}

void CDirCodesBinder::AssignDirectorySlots(DirectoryWork& work, const BindLog& log)
{
    // Codes are marked taken across all groups, so when two groups share a code, the entry earlier
    // in name order wins it.
    std::vector<bool> taken(kRecords, false);
    std::vector<WorkRecord> placed;
    placed.reserve(work.records.size());
    for (WorkRecord& record : work.records) {
        // The group's codes are tried in table order: a -1 or a code already taken is skipped, so
        // with codes 7 and 9 the group's first entry gets 7 and its second gets 9.
        for (const int code : work.codes[static_cast<std::size_t>(record.group)]) {
            if (code >= 0 && !taken[static_cast<std::size_t>(code)]) {
                record.number = code;
                taken[static_cast<std::size_t>(code)] = true;
                break;
            }
        }
        // Left in, it would share another entry's record and links.
        if (record.number < 0) {
            Log(log, QStringLiteral("The directory entry %1 of cardholder %2 has no free directory code "
                                    "and was not bound.")
                         .arg(QString::fromLatin1(reinterpret_cast<const char*>(&record.entry[kNameStart]),
                                                  kNameWidth)
                                  .trimmed(),
                              QString::number(record.entry[kHolderHigh] << 8 | record.entry[kHolderLow])));
            continue;
        }
        placed.push_back(record);
    }
    work.records = std::move(placed);
}

QByteArray CDirCodesBinder::LayOutDirectory(DirectoryWork& work)
{
    QByteArray file(kRecords * kRecordSize, '\0');
    // With no records the loop never runs, so the modulo by zero is never reached and the file
    // stays all zeros.
    const std::size_t n = work.records.size();
    for (std::size_t i = 0; i < n; ++i) {
        WorkRecord& record = work.records[i];
        // Links form a ring in sorted order. Entries numbered 12, 40 and 7 link 12 to 40, 40 to 7
        // and 7 back to 12, and a lone entry links to itself both ways.
        PutBigWord(record.entry, kNextLink, work.records[(i + 1) % n].number);
        PutBigWord(record.entry, kPreviousLink, work.records[(i + n - 1) % n].number);
        // The record sits at its code times 52, so code 3 starts at byte 156.
        file.replace(record.number * kRecordSize, kSubsetByte + 1 - kEntryRecordStart,
                     reinterpret_cast<const char*>(&record.entry[kEntryRecordStart]),
                     kSubsetByte + 1 - kEntryRecordStart);
    }
    return file;
}

QByteArray CDirCodesBinder::BuildDirectory(DirectoryWorkArea& area, bool ignoreCase)
{
    DirectoryWork work;
    // When no entry is collected, sorting and slot assignment are skipped and the layout gives an
    // all-zero file.
    if (CollectDirectoryEntries(work, kAllSubsets, LogBinding) > 0) {
        SortDirectoryEntries(work, ignoreCase);
        AssignDirectorySlots(work, LogBinding);
    }
    // Only the tables part of the work area, from byte 18 on, is cleared here; the words and the
    // settings before it are kept.
    std::fill(area.begin() + kTablesStart, area.end(), std::uint8_t(0));
    return LayOutDirectory(work);
}

std::vector<Recordset*> CDirCodesBinder::Tables() const
{
    return {&g_setPhoneEntries};
}

int CDirCodesBinder::Bind()
{
    // Outside a programming run the file is still made; the index is not.
    DirectoryWorkArea scratch{};
    DirectoryWorkArea* area = m_manager.WorkArea() ? m_manager.WorkArea() : &scratch;
    QByteArray file;
    try {
        bool empty = true;
        ReadAllRows(g_setPhoneEntries, QString(), [&](const CSetPhoneEntries&) { empty = false; });
        if (empty) {
            // An empty directory is an empty file, which clears the panels' directory.
            std::fill(area->begin(), area->begin() + kWordsLength, std::uint8_t(0));
            std::fill(area->begin() + kTablesStart, area->end(), std::uint8_t(0));
        } else {
            file = BuildDirectory(*area, m_manager.Document().IgnoreCaseDirCodes());
        }
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return 0;
    }
    // In the empty case the file written has no bytes; a failed write returns 0 with no message.
    return WriteBinderFile(file) ? 1 : 0;
}
