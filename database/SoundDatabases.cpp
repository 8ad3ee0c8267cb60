#include "database/SoundDatabases.h"

#include "platform/DamagedDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QStringList>

QString FirstUnsoundDatabase(const QString& folder)
{
    const QDir root(folder);
    QStringList databases;
    QDirIterator it(folder, {QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        databases << root.relativeFilePath(it.next());
    // Named in the same order whatever order the folder lists them in.
    databases.sort();
    for (const QString& database : databases) {
        if (!IsSoundDatabaseFile(root.filePath(database)))
            return database;
    }
    return QString();
}
