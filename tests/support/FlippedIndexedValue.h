#pragma once

#include "platform/Archive.h"
#include "platform/Database.h"
#include "platform/DatabaseException.h"
#include "platform/DurableFiles.h"
#include "platform/SqlStatement.h"

#include <QString>
#include <QStringList>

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

// Runs each statement on its own connection, every connection closed after
// it, so that the next one reads the schema the last one wrote.
inline bool ExecuteEach(const QString& path, const QStringList& statements)
{
    for (const QString& statement : statements) {
        try {
            const auto database = Database::Open(path);
            database->Execute(QStringLiteral("PRAGMA writable_schema = ON"));
            database->Execute(statement);
        } catch (const DatabaseException&) {
            Database::CloseAllConnections();
            return false;
        }
        Database::CloseAllConnections();
    }
    return true;
}

// The same fault in the first indexed column of the first table with rows,
// whatever its type: the row reads the new value, the index
// still holds the old one. The index names another column for the change,
// so that SQLite leaves it as it was.
inline bool FlipFirstIndexedValue(const QString& path)
{
    QString table, index, column, other, sql;
    {
        const auto database = Database::Open(path);
        SqlStatement indexes(database->Handle(),
                             "SELECT i.tbl_name, i.name, c.name, i.sql FROM sqlite_master i, pragma_index_info(i.name) c "
                             "WHERE i.type = 'index' AND i.sql IS NOT NULL AND c.seqno = 0 ORDER BY i.tbl_name, i.name");
        while (table.isEmpty() && indexes.Step()) {
            SqlStatement rows(database->Handle(), "SELECT COUNT(*) FROM [" + indexes.Value(0).toString() + "]");
            if (!rows.Step() || rows.Int64(0) == 0)
                continue;
            table = indexes.Value(0).toString();
            index = indexes.Value(1).toString();
            column = indexes.Value(2).toString();
            sql = indexes.Value(3).toString();
        }
        if (!table.isEmpty()) {
            for (const ColumnDef& field : database->Fields(table)) {
                if (other.isEmpty() && field.name != column)
                    other = field.name;
            }
        }
    }
    Database::CloseAllConnections();
    if (other.isEmpty())
        return false;
    const auto quoted = [](const QString& text) { return "'" + QString(text).replace("'", "''") + "'"; };
    return ExecuteEach(path, {"UPDATE sqlite_master SET sql = " + quoted("CREATE INDEX [" + index + "] ON [" + table
                                                                           + "] ([" + other + "])")
                                  + " WHERE name = " + quoted(index),
                              "UPDATE [" + table + "] SET [" + column + "] = CASE typeof([" + column
                                  + "]) WHEN 'text' THEN [" + column + "] || 'x' WHEN 'null' THEN 1 ELSE [" + column
                                  + "] + 1 END WHERE rowid = (SELECT MIN(rowid) FROM [" + table + "])",
                              "UPDATE sqlite_master SET sql = " + quoted(sql) + " WHERE name = " + quoted(index)});
}
