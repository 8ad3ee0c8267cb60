#include "tests/app/DocumentFixture.h"

#include "database/SoundDatabases.h"
#include "platform/Archive.h"
#include "platform/Database.h"
#include "platform/DatabaseException.h"
#include "platform/DurableFiles.h"
#include "platform/SqlStatement.h"

#include <QDirIterator>
#include <QStringList>

#include <algorithm>

namespace {

// Everything a reader gets from the file: each table's rows in key order,
// and each index's columns in the index's own order; the engine's complaint
// when it refuses.
QString WhatIsRead(const QString& path)
{
    QStringList read;
    try {
        const auto database = Database::Open(path);
        // Each row as one text, every value quoted.
        const auto row = [](const QStringList& columns) {
            QStringList quoted;
            for (const QString& column : columns)
                quoted << "quote([" + column + "])";
            return quoted.join(" || '|' || ");
        };
        QStringList queries;
        {
            SqlStatement tables(database->Handle(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
            while (tables.Step()) {
                const QString table = tables.Value(0).toString();
                QStringList columns;
                for (const ColumnDef& column : database->Fields(table))
                    columns << column.name;
                queries << "SELECT " + row(columns) + " FROM [" + table + "] ORDER BY rowid";
            }
        }
        {
            SqlStatement indexes(database->Handle(),
                                 "SELECT i.tbl_name, i.name, group_concat(c.name, char(9)) FROM sqlite_master i, "
                                 "pragma_index_info(i.name) c WHERE i.type = 'index' GROUP BY i.name ORDER BY i.name");
            while (indexes.Step()) {
                const QStringList columns = indexes.Value(2).toString().split('\t');
                queries << "SELECT " + row(columns) + " FROM [" + indexes.Value(0).toString() + "] INDEXED BY ["
                               + indexes.Value(1).toString() + "] ORDER BY " + "[" + columns.join("], [") + "]";
            }
        }
        for (const QString& query : queries) {
            SqlStatement rows(database->Handle(), query);
            while (rows.Step())
                read << rows.Value(0).toString();
        }
    } catch (const DatabaseException& error) {
        read << error.Description();
    }
    Database::CloseAllConnections();
    return read.join(QLatin1Char('|'));
}

// The demo installation, made in a fresh program folder.
class DemoDatabases : public DocumentFixture
{
};

} // namespace

// Each page of each database of the demo zeroed in turn, whole as a write
// lost on the disk leaves it or its second half as a read cut short does:
// whatever a reader would get otherwise than from the sound file, the check
// a backup makes of its copy names that file.
TEST_F(DemoDatabases, AnyPageZeroedThatChangesWhatIsReadIsFoundBeforeABackupKeepsIt)
{
    QString error;
    const QString demo = InstallationTemplate::EnsureDemoInstallation(m_env.Path("home/Installations"), &error);
    ASSERT_FALSE(demo.isEmpty()) << error.toStdString();
    Database::CloseAllConnections();
    const QDir site = QFileInfo(demo).absoluteDir();
    ASSERT_EQ(FirstUnsoundDatabase(site.path()), QString());
    QStringList databases;
    for (QDirIterator it(site.path(), {"*.mdb"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        databases << it.next();
    ASSERT_GE(databases.size(), 10);

    int changed = 0;
    for (const QString& path : databases) {
        const QByteArray sound = *ReadWholeFile(path);
        const QString soundRead = WhatIsRead(path);
        const qsizetype pageSize =
            (static_cast<std::uint8_t>(sound.at(16)) << 8) | static_cast<std::uint8_t>(sound.at(17));
        ASSERT_GE(pageSize, 512) << path.toStdString();
        for (qsizetype page = 1; page * pageSize <= sound.size(); ++page) {
            for (const qsizetype from : {qsizetype{0}, pageSize / 2}) {
                SCOPED_TRACE(::testing::Message() << site.relativeFilePath(path).toStdString() << " page " << page
                                                  << " zeroed from " << from);
                QByteArray damaged = sound;
                std::fill(damaged.begin() + (page - 1) * pageSize + from, damaged.begin() + page * pageSize, '\0');
                ASSERT_TRUE(WriteWholeFile(path, damaged));
                if (WhatIsRead(path) == soundRead)
                    continue;
                ++changed;
                ASSERT_TRUE(WriteWholeFile(path, damaged)); // as it was before the read
                EXPECT_EQ(FirstUnsoundDatabase(site.path()), site.relativeFilePath(path));
            }
        }
        ASSERT_TRUE(WriteWholeFile(path, sound));
    }
    EXPECT_GT(changed, 0);
}
