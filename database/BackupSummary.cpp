/*
 * Reads a backup's log through PrivateProfile to tell when the backup was made and which
 * installations it holds; the date comes from the backup's name first and from the log's start
 * time second.
 */
#include "database/BackupSummary.h"

#include "database/BackupLogKeys.h"
#include "database/CInstallation.h"
#include "database/FileTimeText.h"
#include "platform/PrivateProfile.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr int kDateLength = 8;
constexpr int kCenturyBase = 2000;
// Time of day given to a backup that is dated only by its name.
const QTime kNamedBackupTime(1, 1, 1);

QString StartTimeText(const QString& logPath)
{
    return PrivateProfile::GetString(BackupLogKeys::kOptionsSection, BackupLogKeys::kStartTimeKey, QString(), logPath);
}
} // namespace

QString BackupDate(const QString& logPath)
{
    const QString start = StartTimeText(logPath);
    // The log keeps two blanks before the hour; a sentence reads better with one.
    return (start.isEmpty() ? FormatBackupTime(QFileInfo(logPath).lastModified()) : start).simplified();
}

QDateTime BackupMadeAt(const QString& logPath)
{
    const QString tail = QFileInfo(logPath).completeBaseName().right(kDateLength);
    const QDate date = QDate::fromString(tail, QStringLiteral("MM-dd-yy"));
    // Both the length check and the parse must pass; a two-digit year parsed into the 1900s is
    // moved into the 2000s with the same last two digits.
    if (tail.size() == kDateLength && date.isValid())
        return QDateTime(QDate(kCenturyBase + date.year() % 100, date.month(), date.day()), kNamedBackupTime);
    return ParseBackupTime(StartTimeText(logPath));
}

QStringList BackupInstallations(const QString& logPath)
{
    QStringList installations;
    for (int n = 1; n <= CInstallation::kMaxInstallations; ++n) {
        const QString section = BackupLogKeys::InstallationSection(n);
        const QString from = PrivateProfile::GetString(section, BackupLogKeys::kFromFolderKey, QString(), logPath);
        // A section that names only one folder, or none, cannot be restored and is left out; a
        // missing name falls back to the source folder in native form.
        if (from.isEmpty()
            || PrivateProfile::GetString(section, BackupLogKeys::kToFolderKey, QString(), logPath).isEmpty())
            continue;
        const QString name =
            PrivateProfile::GetString(section, BackupLogKeys::kInstallationNameKey, QString(), logPath);
        installations << (name.isEmpty() ? QDir::toNativeSeparators(from) : name);
    }
    return installations;
}
