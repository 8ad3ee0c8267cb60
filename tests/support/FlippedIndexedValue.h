#pragma once

#include "platform/Database.h"
#include "platform/DatabaseException.h"
#include "platform/SqlStatement.h"

#include <QString>
#include <QStringList>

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

// One row's value in an indexed column changed under its index, as a bit
// flipped on the disk leaves it: the row reads the new value, the index
// still holds the old one. The index names another column for the change,
// so that SQLite leaves it as it was.
inline bool FlipIndexedValue(const QString& path)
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
