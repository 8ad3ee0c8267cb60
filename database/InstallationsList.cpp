/*
 * Serves a list dialog in one of two modes, chosen by m_nMode in every method: numbered
 * installation slots, or backup entries. It builds the rows, and carries out each action on a slot
 * number: browsing for a file, copying, deleting, showing properties, renaming, and confirming and
 * accepting a restore. Rows pair a name with their slot number, plus a date for backups. The work
 * itself is passed to CInstallation and CInstallationBackup, and every failure is shown to the
 * user here.
 */
#include "database/InstallationsList.h"

#include "common/SharedHelpers.h"
#include "database/BackupSummary.h"
#include "database/CInstallation.h"
#include "database/FolderCopy.h"
#include "database/InstallationName.h"
#include "database/InstallationVersion.h"
#include "platform/MessageBox.h"

#include <QFileInfo>

namespace {

// Properties sizes are shown in whole kilobytes.
constexpr qint64 kBytesPerKilobyte = 1024;
// The lowest version that BrowseInstallation accepts; a lower one gets the old-version warning.
constexpr double kFirstWardixVersion = 1.0;

// A lone "/" is kept. For example, "C:/Data/" becomes "C:/Data".
QString WithoutTrailingSeparator(QString folder)
{
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

InstallationsList::InstallationsList(int mode) : m_nMode(mode)
{
}

QString InstallationsList::Title() const
{
    return m_nMode == kBackupsMode ? QStringLiteral("Select a backup to restore") : QStringLiteral("Installations");
}

std::vector<InstallationsList::Row> InstallationsList::Fill(bool cleanUp) const
{
    std::vector<Row> rows;
    if (m_nMode == kBackupsMode) {
        // Runs before the entries are loaded, so whatever it finishes is seen by the loads that
        // follow.
        CInstallationBackup::CompleteInterruptedBackups();
        // Empty backup slots are skipped; each row keeps its own slot number.
        for (int n = 1; n <= CInstallationBackup::kMaxBackups; ++n) {
            CInstallationBackup backup;
            if (backup.LoadBackupEntry(n))
                rows.push_back({backup.GetName(), n, BackupDate(backup.GetLogPath())});
        }
        return rows;
    }
    for (int slot = 1; slot <= CInstallation::kMaxInstallations; ++slot) {
        CInstallation installation(slot);
        if (installation.Load())
            rows.push_back({installation.GetName(), slot, QString()});
        else if (cleanUp && !installation.GetPath().isEmpty() && !QFileInfo::exists(installation.GetPath()))
            installation.Forget(); // a refusal is told by the settings; the row is left out all the same
    }
    return rows;
}

QString InstallationsList::OldVersionWarning(const QString& path)
{
    return QStringLiteral("%1\n\nPath: %2\n\n%3\n\n%4")
        .arg(QStringLiteral("The installation you are trying to open was created with a version of Wardenfold prior "
                            "to Wardix."),
             path, QStringLiteral("The Convert Wizard can be used to make this installation compatible with Wardix."),
             QStringLiteral("The Convert Wizard is found with the Wardenfold programs in the applications menu."));
}

bool InstallationsList::BrowseInstallation(const QString& path) const
{
    const std::optional<double> version = ReadInstallationVersion(path);
    // No version means the file could not be read, and the message names the path.
    if (!version) {
        MessageBoxFormat(QString::fromLatin1(kCannotAccessInstallationText), path);
        return false;
    }
    // A file with no version key reads as 0 and gets this warning.
    if (*version < kFirstWardixVersion) {
        ShowMessageBox(OldVersionWarning(path), MbButtons::Ok, MbIcon::Exclamation);
        return false;
    }
    return CInstallation(path).UpdateNameFromFile();
}

std::optional<InstallationsList::Row> InstallationsList::BrowseBackup(const QString& path) const
{
    CInstallationBackup backup;
    backup.SetLogPath(path);
    // The row takes the name and number that the backup has once it is saved.
    if (!backup.SaveBackupEntry())
        return std::nullopt;
    return Row{backup.GetName(), backup.GetNumber(), BackupDate(backup.GetLogPath())};
}

bool InstallationsList::CanCopyOrDelete() const
{
    // Backups can always be copied or deleted; installations need the configure privilege.
    return m_nMode == kBackupsMode || OperatorHasPrivilege(kConfigurePrivilege);
}

bool InstallationsList::Copy(int slot, const QString& folder) const
{
    CInstallation installation(slot);
    // A slot that cannot be loaded, or an empty target, fails with no message.
    if (!installation.Load() || folder.isEmpty())
        return false;
    // An open installation is taken offline first; if that is refused, nothing is copied.
    if (installation.IsOpen() && !GoOfflineForCommand(true, false))
        return false;
    if (!CInstallation::CopyTo(WithoutTrailingSeparator(installation.GetFolder()), folder,
                               QString::fromLatin1(kCopingInstallationTitle),
                               QStringLiteral("Error in copying the installation!")))
        return false;
    ShowMessageBox(QStringLiteral("Installation copied successfully."));
    return true;
}

bool InstallationsList::Delete(int slot) const
{
    if (m_nMode == kBackupsMode) {
        CInstallationBackup backup;
        if (backup.LoadBackupEntry(slot) && backup.DeleteBackup())
            return true;
        ShowMessageBox(QStringLiteral("Error deleting the selected backup."));
        return false;
    }
    CInstallation installation(slot);
    const QString question = QStringLiteral("%1\n\n%2\n\n%3\n\nDo you want to delete the icon?")
                                 .arg(QStringLiteral("This will delete the icon for the installation at"),
                                      WithoutTrailingSeparator(installation.GetFolder()),
                                      QStringLiteral("If you want to delete the installation, you will need to use "
                                                     "Windows Explorer after deleting the icon."));
    // Nothing changes unless the user answers Yes; only the slot is forgotten and the
    // installation's files stay.
    if (ShowMessageBox(question, MbButtons::YesNo, MbIcon::Question) != IDYES)
        return false;
    if (!installation.Forget()) {
        ShowMessageBox(QStringLiteral("Error deleting this icon."));
        return false;
    }
    return true;
}

QString InstallationsList::Properties(int slot) const
{
    if (m_nMode == kBackupsMode) {
        CInstallationBackup backup;
        if (!backup.LoadBackupEntry(slot))
            return QStringLiteral("Error getting information from the selected installation.");
        // Kilobytes are whole by integer division; for example 1536 bytes shows as 1 KB.
        return QStringLiteral("Name:\t\t%1\nPath:\t\t%2\nLast Modified:\t%3\nSize:\t\t%4 KB")
            .arg(backup.GetName(), backup.GetLogPath(), backup.GetLastModified(),
                 QString::number(GetFolderSize(backup.GetBackupFolder()) / kBytesPerKilobyte));
    }
    CInstallation installation(slot);
    if (!installation.Load())
        return QStringLiteral("Error getting information from the selected installation.");
    return QStringLiteral("Name:\t\t%1\nPath:\t\t%2\nSize:\t\t%3 KB\nLast Modified:\t%4\nOpen:\t\t%5")
        .arg(installation.GetName(), installation.GetPath(),
             QString::number(GetFolderSize(installation.GetFolder()) / kBytesPerKilobyte),
             installation.GetLastModified(), installation.IsOpen() ? QStringLiteral("Yes") : QStringLiteral("No"));
}

bool InstallationsList::Rename(int slot, const QString& text) const
{
    // An empty result means the name is acceptable.
    const QString problem = CheckFolderName(text, QString(), QStringLiteral("Please enter a name for the installation."));
    if (!problem.isEmpty()) {
        ShowMessageBox(problem, MbButtons::Ok, MbIcon::Exclamation);
        return false;
    }
    CInstallation installation(slot);
    return installation.Load() && installation.SetName(text);
}

bool InstallationsList::HasValidInstallation() const
{
    // Stops at the first slot that loads.
    for (int slot = 1; slot <= CInstallation::kMaxInstallations; ++slot) {
        if (CInstallation(slot).Load())
            return true;
    }
    return false;
}

QString InstallationsList::RestoreQuestion(const QString& backup, const QString& date,
                                           const QStringList& installations)
{
    QStringList quoted;
    for (const QString& name : installations)
        quoted << QStringLiteral("\"%1\"").arg(name);
    // No names give an empty text; one name gives 'the installation "A" and '; two give 'the
    // installations "A", "B" and ', which the question follows with "the program's settings".
    const QString replaced =
        quoted.isEmpty() ? QString()
                         : (quoted.size() == 1 ? QStringLiteral("the installation ") : QStringLiteral("the installations "))
                               + quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ");
    return QStringLiteral("Restoring the backup \"%1\" of %2 replaces %3the program's settings with what they were "
                          "then. Every change made since that backup is lost.\n\nDo you want to restore this backup?")
        .arg(backup, date, replaced);
}

bool InstallationsList::ConfirmRestore(int slot) const
{
    CInstallationBackup backup;
    // A slot that cannot be loaded asks nothing and returns true, leaving Accept to report the
    // failure.
    if (!backup.LoadBackupEntry(slot))
        return true;
    const QString question =
        RestoreQuestion(backup.GetName(), BackupDate(backup.GetLogPath()), BackupInstallations(backup.GetLogPath()));
    // The second button, No, is the default.
    return ShowMessageBox(question, MbButtons::YesNo, MbIcon::Question, QString(), MbDefault::Second) == IDYES;
}

std::optional<QString> InstallationsList::Accept(std::optional<int> slot) const
{
    if (!slot) {
        ShowMessageBox(QStringLiteral("Please select the installation to open."));
        return std::nullopt;
    }
    // In installations mode the slot's path is returned without any check.
    if (m_nMode == kInstallationsMode)
        return CInstallation(*slot).GetPath();
    CInstallationBackup backup;
    // The data switch is set before the entry is loaded and restored.
    backup.SetInstallationDataSwitch(m_dataSwitch);
    if (backup.LoadBackupEntry(*slot) && backup.Restore(false))
        return backup.GetLogPath();
    ShowMessageBox(QStringLiteral("Error restoring the selected backup."));
    return std::nullopt;
}
