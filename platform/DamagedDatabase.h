#pragma once

#include <QString>

// Both checks judge the file as SQLite opens it: a journal beside it that
// holds the rest of a write completes it, one that does not (a header of
// zeros) changes nothing. The journal is applied to a copy, never to the
// file. Every table and index is checked, an index against its rows among
// them, and a file that holds no table at all (an empty file) is taken for
// a damaged one: every database the program makes holds its tables.

// Whether the file surely holds no sound database: its bytes read whole,
// without an error, and SQLite finds them no database or a damaged one.
// SQLite reports a page it could not read as damage, so a failed open says
// nothing of the file until this second look. A file that cannot be read
// whole is not known to be damaged.
bool IsDamagedDatabaseFile(const QString& path);

// Whether the file may be kept as a sound copy of a database: its bytes read
// whole and SQLite's check of every table and index finds nothing wrong.
bool IsSoundDatabaseFile(const QString& path);
