/*
 * Implements the fixture's helpers that lay installations out under the test environment's root.
 * An installation is a .wfi file written as CRLF Latin-1 text beside a Database folder; optionally
 * every schema database is made, and a Cards.mdb always holds "cards of <name>". ListInstallation
 * adds the profile entry that the dialogs and CInstallation read. WriteDatabase and DatabaseHolds
 * keep bytes in a one-table database and close every connection before returning, so the code
 * under test finds no file held open.
 */
#include "tests/database/InstallationListFixture.h"

#include "database/CInstallation.h"
#include "database/Schema.h"
#include "platform/Database.h"
#include "platform/DatabaseException.h"
#include "platform/Profile.h"
#include "platform/SqlStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString InstallationListFixture::MakeInstallation(const QString& folder, const QString& name, const char* version,
                                              const QString& file) const
{
    const QString dir = m_env.Path(folder);
    QDir().mkpath(dir + QStringLiteral("/Database"));
    // The file name defaults to the installation name. For example, folder "A" and name "Alpha"
    // give <root>/A/Alpha.wfi.
    const QString path = dir + QLatin1Char('/') + (file.isEmpty() ? name : file) + QStringLiteral(".wfi");
    WriteFile(path, "[Installation Settings]\r\nInstallation Name=" + name.toLatin1() +
                        "\r\n[Version]\r\nInstallation Version=" + QByteArray(version) + "\r\n");
    // Only missing schema files are created, so a database written earlier in the folder is kept.
    if (m_everyDatabase) {
        for (const DatabaseFileDef& database : Schema::InstallationFiles()) {
            const QString databasePath = dir + QStringLiteral("/Database/") + database.fileName;
            if (!QFileInfo::exists(databasePath))
                Schema::CreateDatabaseFile(databasePath, database);
        }
    }
    // This comes after the schema files, so Cards.mdb always ends up holding the marker bytes,
    // replacing any schema-made file; WriteDatabase removes it first.
    WriteDatabase(dir + QStringLiteral("/Database/Cards.mdb"), "cards of " + name.toLatin1());
    return path;
}

QString InstallationListFixture::ListInstallation(int slot, const QString& folder, const QString& name) const
{
    const QString path = MakeInstallation(folder, name);
    // The key comes from CInstallation::ProfileKey, so it matches what the program looks up for
    // that slot.
    Profile::WriteString(QStringLiteral("Installations"), CInstallation::ProfileKey(slot), path);
    return path;
}

QString InstallationListFixture::ProfileEntry(int slot) const
{
    return Profile::GetString(QStringLiteral("Installations"), CInstallation::ProfileKey(slot));
}

void InstallationListFixture::WriteDatabase(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    // Removing the file first means Database::Create starts from nothing, never from a file with
    // an existing Held table.
    QFile::remove(path);
    {
        const auto database = Database::Create(path);
        database->Execute(QStringLiteral("CREATE TABLE [Held] ([Bytes] BLOB)"));
        SqlStatement insert(database->Handle(), QStringLiteral("INSERT INTO [Held] VALUES (?)"));
        insert.BindBlob(1, bytes);
        insert.Step();
    }
    Database::CloseAllConnections();
}

void InstallationListFixture::WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // ASSERT_TRUE in a void helper only returns from the helper; the calling test goes on, with
    // the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray InstallationListFixture::DatabaseHolds(const QString& path)
{
    QByteArray bytes;
    // A missing path or a folder gives empty bytes without any attempt to open it.
    if (!QFileInfo(path).isFile())
        return bytes;
    // A damaged file or a missing Held table throws DatabaseException and is reported as empty
    // bytes, as is a table with no row.
    try {
        const auto database = Database::Open(path);
        SqlStatement held(database->Handle(), QStringLiteral("SELECT [Bytes] FROM [Held]"));
        if (held.Step())
            bytes = held.Value(0).toByteArray();
    } catch (const DatabaseException&) {
    }
    Database::CloseAllConnections();
    return bytes;
}

QByteArray InstallationListFixture::ReadFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
