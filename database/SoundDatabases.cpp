#include "database/SoundDatabases.h"

#include "common/InstallationPaths.h"
#include "database/EventLogMaintenance.h"
#include "database/Schema.h"
#include "platform/DamagedDatabase.h"

#include <QDir>
#include <QFileInfo>

QStringList InstallationDatabases(const QString& installationFolder)
{
    const QDir root(installationFolder);
    QStringList databases;
    for (const DatabaseFileDef& file : Schema::InstallationFiles()) {
        const QString path =
            InstallationPaths::BuildPath(InstallationPaths::kInstallationDatabase, file.fileName, installationFolder);
        if (QFileInfo(path).isFile())
            databases << root.relativeFilePath(path);
    }
    const QDir archives(InstallationPaths::BuildPath(InstallationPaths::kEventLogs, QString(), installationFolder));
    // Listed as the event log report lists them, and named in the same order
    // whatever order the folder lists them in.
    for (const QString& archive :
         archives.entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Name)) {
        if (archive != QLatin1String(EventLogMaintenance::kArchiveWorkFile))
            databases << root.relativeFilePath(archives.filePath(archive));
    }
    return databases;
}

QString FirstUnsoundDatabase(const QString& installationFolder)
{
    const QDir root(installationFolder);
    for (const QString& database : InstallationDatabases(installationFolder)) {
        if (!IsSoundDatabaseFile(root.filePath(database)))
            return database;
    }
    return QString();
}

QString FirstDatabaseMissingFromCopy(const QString& copyFolder)
{
    for (const DatabaseFileDef& file : Schema::InstallationFiles()) {
        const QString path =
            InstallationPaths::BuildPath(InstallationPaths::kInstallationDatabase, file.fileName, copyFolder);
        if (!QFileInfo(path).isFile())
            return QDir(copyFolder).relativeFilePath(path);
    }
    return QString();
}
