#pragma once

#include <QString>

// Whether the file surely holds no sound database: its bytes read whole,
// without an error, and SQLite finds them no database or a damaged one.
// SQLite reports a page it could not read as damage, so a failed open says
// nothing of the file until this second look. A file that cannot be read
// whole, or whose journal still holds part of it, is not known to be damaged.
bool IsDamagedDatabaseFile(const QString& path);

// Whether the file may be kept as a sound copy of a database: its bytes read
// whole and SQLite's check of every table and index finds nothing wrong. A
// file whose journal still holds part of it is judged with the journal,
// which completes it when it opens: it is not refused here.
bool IsSoundDatabaseFile(const QString& path);
