#pragma once

// The files beside a database that SQLite takes into it as it opens it: a
// rollback journal a write left, a write-ahead log.
inline constexpr const char* kDatabaseJournalSuffixes[] = {"-journal", "-wal"};
