/*
 * Restores an installation folder from a backup copy without touching the live files until the
 * last step. It first settles any restore left unfinished. It then copies the backup into a
 * StagedFolder beside the live files, marks that copy for a whole reload, and carries the live
 * "Network Time" entries into each staged installation file. Finally it commits the copy, with the
 * installation file moving last. Each failing step shows its own message and returns false.
 * CompleteInterruptedRestore turns the four outcomes of StagedFolder into messages and returns
 * false only for a failure.
 */
#include "database/InstallationRestore.h"

#include "database/FolderCopy.h"
#include "database/StagedFolder.h"
#include "database/WholeReloadMark.h"
#include "platform/MessageBox.h"
#include "platform/PrivateProfile.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

// Installation files are matched by this name pattern.
const QString kInstallationFiles = QStringLiteral("*.wfi");
const QString kNetworkTimeSection = QStringLiteral("Network Time");

// Gives the restored installation file the live one's networks still owed
// the time, and none of those the backup's file owed.
bool KeepOwedNetworks(const QString& liveFile, const QString& restoredFile)
{
    // Where nothing stands, the backup's file says best what the panels lack.
    if (!QFileInfo::exists(liveFile))
        return true;
    // Both files are read whole; if either cannot be read, the restore stops.
    const std::optional<PrivateProfile::Contents> live = PrivateProfile::Read(liveFile);
    const std::optional<PrivateProfile::Contents> restored = PrivateProfile::Read(restoredFile);
    if (!live || !restored)
        return false;
    // The live file's keys are owed; the backup's keys are out of date.
    const QStringList owed = live->GetKeys(kNetworkTimeSection);
    const QStringList stale = restored->GetKeys(kNetworkTimeSection);
    // When nothing is owed, the backup's section is removed, and only if it has keys.
    if (owed.isEmpty())
        return stale.isEmpty() || PrivateProfile::DeleteSection(kNetworkTimeSection, restoredFile);
    // The backup's keys go in first with no value, then the live keys with their live values, all
    // in one write; a key found in both files is followed by its live value.
    std::vector<PrivateProfile::Entry> entries;
    for (const QString& key : stale)
        entries.push_back({kNetworkTimeSection, key, std::nullopt});
    for (const QString& key : owed)
        entries.push_back({kNetworkTimeSection, key, live->GetString(kNetworkTimeSection, key, QString())});
    return PrivateProfile::WriteStrings(entries, restoredFile);
}

bool KeepOwedNetworksOfFolder(const QDir& live, const QDir& restored)
{
    // Each installation file of the staged copy is paired by name with the live one; the first
    // failure stops the loop.
    for (const QString& file : restored.entryList({kInstallationFiles}, QDir::Files)) {
        if (!KeepOwedNetworks(live.filePath(file), restored.filePath(file)))
            return false;
    }
    return true;
}

// The installation file moves last: a folder whose file is the restored one
// holds every other restored file.
QString InstallationFileOf(const QString& folder)
{
    // With the default name sort the first match is taken; an empty string when there is none.
    const QStringList files = QDir(folder).entryList({kInstallationFiles}, QDir::Files);
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

bool RestoreInstallationFolder(const QString& copy, const QString& folder, const QString& name)
{
    // An earlier restore must be settled before a new stage is made beside the live files; this
    // returns false only when that restore could not be settled.
    if (!CompleteInterruptedRestore(folder, InstallationFileOf(copy)))
        return false;
    // Creates the folder when it is missing, so that the stage can be made beside it.
    QDir().mkpath(folder);
    StagedFolder staged(folder, StagedFolder::Kind::Files);
    if (!staged.IsValid()
        || !CopyFolderShowingProgress(QString::fromLatin1(kBackingUpInstallationTitle), copy, staged.Path())) {
        ShowInstallationCopyError(copy, name);
        return false;
    }
    // Used by every failure that happens before the commit, while the live files are still
    // untouched.
    const QString leftAsItWas = QStringLiteral("The installation at %1 was left as it was.").arg(folder);
    // Marks the staged copy, not the live one, so that a failure here changes nothing.
    if (!MarkInstallationForWholeReload(staged.Path())) {
        ShowMessageBox(QStringLiteral("Error marking the panels of the installation at %1 to be reprogrammed in "
                                      "full.\n\n%2")
                           .arg(folder, leftAsItWas));
        return false;
    }
    // Reads from the live folder and writes only into the stage.
    if (!KeepOwedNetworksOfFolder(QDir(folder), QDir(staged.Path()))) {
        ShowMessageBox(QStringLiteral("Error keeping the time still owed to the networks of the installation at "
                                      "%1.\n\n%2")
                           .arg(folder, leftAsItWas));
        return false;
    }
    // The message depends on whether the commit could be undone or was left for the next opening
    // to complete.
    if (!staged.Commit(InstallationFileOf(staged.Path()))) {
        ShowMessageBox(QStringLiteral("Error replacing the files of the installation at %1 with those of the "
                                      "backup.\n\n%2")
                           .arg(folder, staged.IsKeptToComplete()
                                            ? QStringLiteral("The files already replaced could not be put back: the "
                                                             "restore will be completed the next time the "
                                                             "installation is opened.")
                                            : leftAsItWas));
        return false;
    }
    return true;
}

bool CompleteInterruptedRestore(const QString& folder, const QString& installationFile)
{
    // Only the file name is passed; an empty name stands for a copy that has no installation file.
    const StagedFolder::Completion completion = StagedFolder::CompleteInterrupted(
        folder, QFileInfo(installationFile).fileName(), StagedFolder::Kind::Files);
    switch (completion) {
    case StagedFolder::Completion::Nothing:
        return true;
    case StagedFolder::Completion::Completed:
        ShowMessageBox(QStringLiteral("A restore of the installation at %1 was stopped before it ended and has now "
                                      "been completed.\n\nEvery panel of the installation will be reprogrammed in "
                                      "full the next time its network is programmed.")
                           .arg(folder));
        return true;
    case StagedFolder::Completion::Dropped:
        ShowMessageBox(QStringLiteral("A restore of the installation at %1 was stopped before it changed the "
                                      "installation, which is as it was before the restore.\n\nRestore the backup "
                                      "again to bring the installation back.")
                           .arg(folder));
        return true;
    // Failure, like any value not handled above, falls through to the message after the switch.
    case StagedFolder::Completion::Failed:
        break;
    }
    ShowMessageBox(QStringLiteral("A restore of the installation at %1 was stopped before it ended and could not be "
                                  "completed.\n\nExit Wardix and check your installation.")
                       .arg(folder));
    return false;
}
