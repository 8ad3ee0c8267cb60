#include "database/WholeReloadMark.h"

#include "database/CSetVestrels.h"
#include "database/DatabaseFiles.h"
#include "platform/Database.h"
#include "platform/DatabaseException.h"
#include "platform/PrivateProfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kSettingsSection = QStringLiteral("Installation Settings");
const QString kDataToProgramKey = QStringLiteral("Data To Program To Network");

bool MarkControllers(const QDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("Database/") + QLatin1String(DatabaseFiles::Vestrels));
    // An installation without controllers has nothing to mark.
    if (!QFileInfo(path).isFile())
        return true;
    try {
        const std::shared_ptr<Database> database = Database::Open(path);
        // Marked over a page read cut short, the rows of zeros it reads
        // would be written back as rows: the table is checked first, and
        // the mark then writes what the check read.
        database->CheckTable(QStringLiteral("Vestrels"));
        database->Execute(QStringLiteral("UPDATE Vestrels SET Flags = IFNULL(Flags, 0) | %1")
                              .arg(CSetVestrels::kReprogramWholeNode));
    } catch (const DatabaseException&) {
        return false;
    }
    return true;
}

} // namespace

bool MarkInstallationForWholeReload(const QString& installationFolder)
{
    const QDir folder(installationFolder);
    if (!MarkControllers(folder))
        return false;
    const QStringList files = folder.entryList({QStringLiteral("*.wfi")}, QDir::Files);
    return std::all_of(files.begin(), files.end(), [&](const QString& file) {
        return PrivateProfile::WriteString(kSettingsSection, kDataToProgramKey, QStringLiteral("1"), folder.filePath(file));
    });
}
