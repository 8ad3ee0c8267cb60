#pragma once

#include <QString>

// The first database (a ".mdb" file) at any depth of the folder whose bytes
// do not read whole or do not pass SQLite's check, by its path below the
// folder; empty when every one is sound.
QString FirstUnsoundDatabase(const QString& folder);
