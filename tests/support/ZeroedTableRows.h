#pragma once

#include "platform/Archive.h"
#include "platform/Database.h"
#include "platform/DurableFiles.h"
#include "platform/SqlStatement.h"

#include <QString>

#include <algorithm>
#include <optional>

// Leaves of the table's root page what a read cut short leaves: its header
// and cell pointers, and every row zeros, which SQLite opens and scans as
// rows. Every connection is closed first. False when the file could not be
// changed.
inline bool ZeroTableRows(const QString& path, const QString& table)
{
    qint64 root = 0;
    qint64 pageSize = 0;
    {
        const auto database = Database::Open(path);
        SqlStatement page(database->Handle(), QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"));
        page.Bind(1, table);
        if (!page.Step())
            return false;
        root = page.Int64(0);
        SqlStatement size(database->Handle(), QStringLiteral("PRAGMA page_size"));
        if (!size.Step())
            return false;
        pageSize = size.Int64(0);
    }
    Database::CloseAllConnections();
    std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes || root < 1 || bytes->size() < root * pageSize)
        return false;
    std::fill(bytes->begin() + (root - 1) * pageSize + pageSize / 2, bytes->begin() + root * pageSize, '\0');
    return WriteWholeFile(path, *bytes);
}
