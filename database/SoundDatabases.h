#pragma once

#include <QString>
#include <QStringList>

// The databases of the installation in the folder that lie there, by their
// path below it: the files of its database folder that the installation
// uses and the event log's archives. The program's own work files, which a
// cut compaction or split leaves, and any other copy are none of them.
QStringList InstallationDatabases(const QString& installationFolder);

// The first of those databases whose bytes do not read whole or do not pass
// SQLite's check, by its path below the folder; empty when every one is
// sound.
QString FirstUnsoundDatabase(const QString& installationFolder);

// The first file of an installation's database folder that its copy at
// copyFolder lacks, by its path below it; empty when the copy holds each. A
// copy without it would leave the installation's own file among the copy's,
// or, where that is gone too, an installation that cannot open.
QString FirstDatabaseMissingFromCopy(const QString& copyFolder);
