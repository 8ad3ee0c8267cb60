/*
 * Binds the entry codes into a record index tree that starts from the binder's last file. Bind
 * reads the stored file into a CBindTree and reads every entry-code row. Each row with a usable
 * code becomes a TreeRow carrying its key, its deleted flag and a callback that fills its 11-byte
 * record; these go to BindTreeRows before the tree is saved. BuildRecord, KeyOf and
 * FormatEntryCodeRecord share one record layout: a flags-and-count byte, four bytes of packed
 * digits, four link bytes and a two-byte holder. GenerateCommands hands the node work to
 * TreeSlotRuns.
 */
#include "image/CEntryCodesBinder.h"

#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "image/AllRowsWalk.h"
#include "image/BindProgress.h"
#include "image/BindingLog.h"
#include "image/CBindTree.h"
#include "image/TreeBinding.h"
#include "image/TreeSlotRuns.h"
#include "platform/DatabaseException.h"

#include <vector>

namespace {
constexpr std::uint8_t kInUse = 0x80;
constexpr std::uint8_t kNotSuspended = 0x40;
constexpr std::uint8_t kDigitCountMask = 0x0F;
constexpr int kFlagsByte = 0;
constexpr int kDigitsByte = 1;
constexpr int kDigitBytes = 4;
constexpr int kLinksByte = 5;
constexpr int kLinkBytes = 4;
constexpr int kHolderByte = 9;
constexpr int kBitsPerByte = 8;
constexpr std::uint8_t kUnusedNibble = 0x0F;
constexpr std::uint8_t kUnusedLinks = 0xFF;
const char* const kFullText = "The database for entry codes is full";
const char* const kTreeName = "Entry Codes";

// Holds the columns each row needs, copied so the whole table is read before the tree is touched.
struct Row
{
    QString code;
    bool suspended = false;
    bool deleted = false;
    std::int32_t holder = 0;
};

std::vector<Row> ReadRows()
{
    std::vector<Row> rows;
    ReadAllRows(g_setEntryCodes, QString(), [&](const CSetEntryCodes& set) {
        rows.push_back({set.m_Code, set.m_Suspended, set.m_Deleted, set.m_UserID});
    });
    return rows;
}

} // namespace

bool CEntryCodesBinder::BuildRecord(CBindTreeEntry::Data& data, const QString& code, bool suspended,
                                    std::int32_t holder)
{
    const int digits = static_cast<int>(code.size());
    // The length is checked before any byte is written, which is what leaves data untouched on
    // false.
    if (digits < 1 || digits > kMaxDigits)
        return false;
    // A 4-digit code gives 0x84 when suspended and 0xC4 when not.
    data[kFlagsByte] = static_cast<std::uint8_t>(kInUse | (suspended ? 0 : kNotSuspended) | digits);
    // Starting from all ones, each digit shifts in one nibble, so unused leading nibbles stay 0xF:
    // "1234" packs to 0xFFFF1234, stored as bytes FF FF 12 34.
    std::uint32_t packed = ~std::uint32_t(0);
    for (const QChar c : code)
        packed = (packed << 4) | static_cast<std::uint32_t>((c.unicode() - u'0') & kUnusedNibble);
    for (int i = 0; i < kDigitBytes; ++i)
        data[kDigitsByte + i] = static_cast<std::uint8_t>(packed >> (kBitsPerByte * (kDigitBytes - 1 - i)));
    for (int i = 0; i < kLinkBytes; ++i)
        data[kLinksByte + i] = kUnusedLinks;
    // Only the holder's low 16 bits are kept, high byte first.
    data[kHolderByte] = static_cast<std::uint8_t>(holder >> kBitsPerByte);
    data[kHolderByte + 1] = static_cast<std::uint8_t>(holder & 0xFF);
    return true;
}

std::optional<std::uint64_t> CEntryCodesBinder::KeyOf(const QString& code)
{
    const auto value = CSetEntryCodes::CodeValueOf(code);
    if (!value)
        return std::nullopt;
    // Through a signed number: the packed digits are negative.
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(*value));
}

QString CEntryCodesBinder::FormatEntryCodeRecord(const Record& record)
{
    const int digits = record[kFlagsByte] & kDigitCountMask;
    if (digits == 0 || digits > kMaxDigits)
        return {};
    QString text;
    for (int i = 0; i < kDigitBytes; ++i) {
        // Nibbles are read high then low and every 0xF is skipped, so FF FF 12 34 reads back as
        // "1234".
        for (const int nibble : {record[kDigitsByte + i] >> 4, record[kDigitsByte + i] & kUnusedNibble}) {
            if (nibble != kUnusedNibble)
                text.append(QChar(u'0' + nibble));
        }
    }
    return text;
}

int CEntryCodesBinder::GenerateCommands(std::uint8_t nodeCode, int force)
{
    return TreeSlotRuns::GenerateTreeCommands(m_manager, FileName(), kRecordSize, kBank, nodeCode, force);
}

std::vector<Recordset*> CEntryCodesBinder::Tables() const
{
    return {&g_setEntryCodes};
}

int CEntryCodesBinder::Bind()
{
    // A file that cannot be read stops the bind with 0; an empty one is still loaded into the
    // tree.
    const std::optional<QByteArray> stored = ReadBinderFile();
    if (!stored)
        return 0;
    CBindTree tree(FileName(), kCapacity, CBindTree::kEntryCodeRecords);
    BindProgress progress(BindProgress::Percent, QString::fromLatin1(kBindingDataCaption),
                          QStringLiteral("Binding Key Codes..."), kCapacity);
    // The tree starts from the last bind's file before any row is applied.
    tree.Load(*stored);
    std::vector<Row> rows;
    try {
        rows = ReadRows();
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return 0;
    }
    std::vector<TreeRow> treeRows;
    treeRows.reserve(rows.size());
    for (const Row& row : rows) {
        const auto key = KeyOf(row.code);
        // A code the panel cannot hold would take a slot whose record says
        // something else than its key; key 0 would read back as a free slot.
        if (!key || *key == 0 || row.code.isEmpty() || row.code.size() > kMaxDigits) {
            // A deleted row with an unusable code is skipped without a log line.
            if (!row.deleted)
                LogBinding(QStringLiteral("Entry code \"%1\" of cardholder %2 is not a code of 1 to %3 digits "
                                          "and was not bound.")
                               .arg(row.code, QString::number(row.holder), QString::number(kMaxDigits)));
            continue;
        }
        // The callback holds row by reference, so rows must stay alive until BindTreeRows has run,
        // as it does here.
        treeRows.push_back({*key, row.deleted, [&row](CBindTreeEntry::Data& data) {
                                BuildRecord(data, row.code, row.suspended, row.holder);
                            }});
    }
    if (!BindTreeRows(tree, treeRows, kFullText))
        return 0;
    return SaveTree(tree, QString::fromLatin1(kTreeName));
}
