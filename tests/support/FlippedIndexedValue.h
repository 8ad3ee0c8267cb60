#pragma once

#include "platform/Archive.h"
#include "platform/Database.h"
#include "platform/DurableFiles.h"
#include "platform/SqlStatement.h"

#include <QString>

#include <optional>

namespace FlippedValue {

inline int Byte(const QByteArray& bytes, qint64 at)
{
    return static_cast<std::uint8_t>(bytes[at]);
}

inline qint64 BigEndian(const QByteArray& bytes, qint64 at, int size)
{
    qint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | Byte(bytes, at + i);
    return value;
}

// SQLite's variable-length integer at at; at moves past it.
inline qint64 Varint(const QByteArray& bytes, qint64& at)
{
    qint64 value = 0;
    for (int i = 0; i < 8; ++i) {
        const int byte = Byte(bytes, at++);
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
            return value;
    }
    return value << 8 | Byte(bytes, at++);
}

// The bytes a record's value of that serial type takes.
inline qint64 SerialSize(qint64 type)
{
    static constexpr int kSizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    return type < 12 ? kSizes[type] : (type - 12 - (type & 1)) / 2;
}

} // namespace FlippedValue

// Flips the lowest bit of a column's value in the row where picks, in the
// table's leaf page on disk, and leaves the index entries as they were: a
// one-byte fault that reads as a sound row (card 10001 reads 10000), which
// only matching the row with its index tells. The value must be stored as
// an integer, as a whole number in a REAL column is. Every connection is
// closed first. False when no such value could be flipped.
inline bool FlipIndexedValue(const QString& path, const QString& table, const QString& column, const QString& where)
{
    using namespace FlippedValue;
    qint64 root = 0;
    qint64 pageSize = 0;
    qint64 rowid = 0;
    int columnIndex = -1;
    {
        const auto database = Database::Open(path);
        SqlStatement page(database->Handle(), QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"));
        page.Bind(1, table);
        SqlStatement size(database->Handle(), QStringLiteral("PRAGMA page_size"));
        SqlStatement row(database->Handle(), QStringLiteral("SELECT rowid FROM [%1] WHERE %2").arg(table, where));
        SqlStatement columns(database->Handle(), QStringLiteral("SELECT cid FROM pragma_table_info(?) WHERE name = ?"));
        columns.Bind(1, table);
        columns.Bind(2, column);
        if (!page.Step() || !size.Step() || !row.Step() || !columns.Step())
            return false;
        root = page.Int64(0);
        pageSize = size.Int64(0);
        rowid = row.Int64(0);
        columnIndex = static_cast<int>(columns.Int64(0));
    }
    Database::CloseAllConnections();
    std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return false;
    constexpr int kInteriorTable = 0x05;
    constexpr int kLeafTable = 0x0D;
    // Down the table's tree to the leaf that holds the row.
    for (qint64 page = root; page >= 1 && page * pageSize <= bytes->size();) {
        const qint64 base = (page - 1) * pageSize;
        const qint64 header = base + (page == 1 ? 100 : 0);
        const int kind = Byte(*bytes, header);
        const qint64 cells = BigEndian(*bytes, header + 3, 2);
        if (kind == kInteriorTable) {
            qint64 next = BigEndian(*bytes, header + 8, 4);
            for (qint64 i = 0; i < cells; ++i) {
                qint64 cell = base + BigEndian(*bytes, header + 12 + 2 * i, 2);
                const qint64 child = BigEndian(*bytes, cell, 4);
                cell += 4;
                if (rowid <= Varint(*bytes, cell)) {
                    next = child;
                    break;
                }
            }
            page = next;
            continue;
        }
        if (kind != kLeafTable)
            return false;
        for (qint64 i = 0; i < cells; ++i) {
            qint64 at = base + BigEndian(*bytes, header + 8 + 2 * i, 2);
            Varint(*bytes, at);
            if (Varint(*bytes, at) != rowid)
                continue;
            const qint64 record = at;
            const qint64 headerEnd = record + Varint(*bytes, at);
            qint64 value = headerEnd;
            for (int c = 0; c < columnIndex; ++c)
                value += SerialSize(Varint(*bytes, at));
            const qint64 type = Varint(*bytes, at);
            if (at > headerEnd || type < 1 || type > 6)
                return false;
            (*bytes)[value + SerialSize(type) - 1] ^= 1;
            return WriteWholeFile(path, *bytes);
        }
        return false;
    }
    return false;
}
