#include "database/CInstallationBackup.h"

#include "database/BackupLogKeys.h"
#include "database/BackupSummary.h"
#include "database/CInstallation.h"
#include "database/FileTimeText.h"
#include "database/FolderCopy.h"
#include "database/InstallationName.h"
#include "database/InstallationRestore.h"
#include "database/InstallationVersion.h"
#include "database/RegistryFile.h"
#include "database/SoundDatabases.h"
#include "database/StagedFolder.h"
#include "common/IInstallationDocument.h"
#include "common/IProgress.h"
#include "common/SharedHelpers.h"
#include "common/ProgramObjects.h"
#include "platform/Archive.h"
#include "platform/DurableFiles.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/PrivateProfile.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/ReadFailureWatch.h"
#include "platform/SamePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

using namespace BackupLogKeys;

namespace {

const QString kBackupsSection = QStringLiteral("Backups");
const QString kInstallationsSection = QStringLiteral("Installations");
const QString kLogExtension = QStringLiteral("wfb");
const QString kRegistryFileName = QStringLiteral("RegistyBackup.reg");
// Kept in the program folder, which no restore writes and no registry
// import reaches.
const QString kImportedFoldersFile = QStringLiteral("Imported Installation Folders.txt");

QString NoInstallationsWarning()
{
    return QStringLiteral("%1\n\n%2").arg(
        QStringLiteral("The Backup feature requires that installation icons exist in the Installations window."),
        QStringLiteral("Go to File -> Open, then browse to the installation you want to backup."));
}

QString UnlistedOpenInstallationWarning(const QString& name, const QString& path)
{
    return QStringLiteral("%1\n\n%2").arg(
        QStringLiteral("The open installation '%1' (%2) is not in the Installations window, so the backup could not "
                       "hold it. The backup was not made.")
            .arg(name, path),
        QStringLiteral("Go to File -> Open, then browse to the installation you want to backup."));
}

// Closes the open installation's data for the life of the guard.
class InstallationDataClosed
{
public:
    explicit InstallationDataClosed(const CInstallationBackup::InstallationDataSwitch& dataSwitch)
        : m_switch(dataSwitch)
    {
        if (m_switch)
            m_switch(false);
    }
    ~InstallationDataClosed()
    {
        if (m_switch)
            m_switch(true);
    }
    InstallationDataClosed(const InstallationDataClosed&) = delete;
    InstallationDataClosed& operator=(const InstallationDataClosed&) = delete;

private:
    const CInstallationBackup::InstallationDataSwitch& m_switch;
};

bool HasParentStep(const QString& path)
{
    return path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

QString WithoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool Contains(const std::vector<QString>& folders, const QString& folder)
{
    return std::find(folders.begin(), folders.end(), folder) != folders.end();
}

// The files the installations list names, also those whose files are lost.
std::vector<QString> ListedFiles()
{
    std::vector<QString> files;
    for (int slot = 1; slot <= CInstallation::kMaxInstallations; ++slot) {
        const QString file = Profile::GetString(kInstallationsSection, CInstallation::ProfileKey(slot));
        if (!QDir::isRelativePath(file))
            files.push_back(file);
    }
    return files;
}

// The folders the installations list names, resolved.
std::vector<QString> ListedFolders()
{
    std::vector<QString> folders;
    for (const QString& file : ListedFiles())
        folders.push_back(ResolvedPath(QFileInfo(file).path()));
    return folders;
}

// The file of an installation listed or open whose folder holds the backup
// folder or lies in it: the backup would write over it. Empty when none.
QString InstallationWrittenOver(const QString& backupFolder)
{
    std::vector<QString> files = ListedFiles();
    if (const IInstallationDocument* open = GetOpenInstallation(); open && !open->GetPathName().isEmpty())
        files.push_back(open->GetPathName());
    const QString backup = ResolvedPath(backupFolder);
    for (const QString& file : files) {
        const QString folder = ResolvedPath(QFileInfo(file).path());
        if (IsSameOrInsideFolder(folder, backup) || IsSameOrInsideFolder(backup, folder))
            return file;
    }
    return {};
}

QString DamagedFileText(const QString& path)
{
    return QStringLiteral("'%1' is damaged, or a read of it failed.").arg(path);
}

QString ImportedFoldersPath()
{
    return ProgramFolder() + QLatin1Char('/') + kImportedFoldersFile;
}

// The folders that a restore's registry import added to the installations
// list. The import takes the list from the backup, and a crafted backup could
// name any folder there for the next restore to write into. None when the
// file cannot be read: read as empty, it would let every folder through.
std::optional<std::vector<QString>> ImportedFolders()
{
    std::vector<QString> folders;
    if (!QFileInfo::exists(ImportedFoldersPath()))
        return folders;
    const std::optional<QByteArray> text = ReadWholeFile(ImportedFoldersPath());
    if (!text)
        return std::nullopt;
    for (const QString& line : QString::fromUtf8(*text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        folders.push_back(line);
    return folders;
}

// Adds to them the folders listed now that were not before the import.
bool NoteImportedFolders(const std::vector<QString>& listedBefore)
{
    std::optional<std::vector<QString>> read = ImportedFolders();
    if (!read)
        return false;
    std::vector<QString>& imported = *read;
    const std::size_t known = imported.size();
    for (const QString& folder : ListedFolders()) {
        if (!Contains(listedBefore, folder) && !Contains(imported, folder))
            imported.push_back(folder);
    }
    if (imported.size() == known)
        return true;
    QByteArray text;
    for (const QString& folder : imported)
        text += folder.toUtf8() + '\n';
    return WriteWholeFile(ImportedFoldersPath(), text);
}

// Where a restore may write: the folders of the program's own installations,
// below its Installations folder or named by the installations list, except
// those only a registry import put there. Taken before anything is restored.
class RestoreDestinations
{
public:
    explicit RestoreDestinations(const std::vector<QString>& imported)
        : m_installations(ResolvedPath(ProgramFolder() + QStringLiteral("/Installations")))
    {
        for (const QString& folder : ListedFolders()) {
            if (!Contains(imported, folder))
                m_listed.push_back(folder);
        }
    }

    bool Allows(const QString& folder) const
    {
        const QString resolved = ResolvedPath(folder);
        return (resolved != m_installations && IsSameOrInsideFolder(resolved, m_installations))
               || Contains(m_listed, resolved);
    }

private:
    QString m_installations;
    std::vector<QString> m_listed;
};

struct RestoreStep
{
    QString from; // the copy inside the backup folder
    QString to;   // the installation folder it came from
    QString name;
};

// A restore that stops after some installations were restored says which
// stand restored, what that means for their panels, and what was not done.
void ShowRestoredBefore(const std::vector<RestoreStep>& restored, const QString& notDone)
{
    if (restored.empty())
        return;
    QStringList lines;
    for (const RestoreStep& step : restored)
        lines << QStringLiteral("'%1' at %2").arg(step.name, step.to);
    ShowMessageBox(QStringLiteral("These installations were restored from the backup, and every panel of them will "
                                  "be reprogrammed in full the next time its network is programmed:\n%1\n\n%2 "
                                  "Restore the backup again to complete it.")
                       .arg(lines.join(QLatin1Char('\n')), notDone));
}

} // namespace

bool CInstallationBackup::TrashFolderContents(const QString& folder) const
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The log goes last: a delete that stops half-way leaves the backup
    // listed, to be deleted again, not its copies without a log.
    const QString log = QFileInfo(m_strLogPath).fileName();
    if (names.removeAll(log) > 0)
        names.append(log);
    IProgressFactory* factory = GetProgressFactory();
    const std::unique_ptr<IProgress> progress =
        factory ? factory->Open(IProgress::Bar, QStringLiteral("Deleting backup files..."), QString(),
                                static_cast<int>(names.size()))
                : nullptr;
    for (qsizetype n = 0; n < names.size(); ++n) {
        if (!QFile::moveToTrash(QDir(folder).filePath(names[n])))
            return false;
        if (progress)
            progress->SetPos(static_cast<int>(n + 1));
    }
    return true;
}

CInstallationBackup::CInstallationBackup() = default;

CInstallationBackup::~CInstallationBackup() = default;

QString CInstallationBackup::ProfileKey(int number)
{
    return QStringLiteral("Backup %1").arg(number);
}

QString CInstallationBackup::DefaultBackupName()
{
    return QStringLiteral("Backup ") + Clock::Current().NowLocal().toString(QStringLiteral("MM-dd-yy"));
}

void CInstallationBackup::SetPaths(const QString& folder, const QString& name)
{
    m_strRequestedName = name;
    m_strBackupFolder = QDir(folder).filePath(name);
    // The extension is always added, so a name holding a dot keeps it whole.
    m_strLogPath = QDir(m_strBackupFolder).filePath(name + QLatin1Char('.') + kLogExtension);
}

void CInstallationBackup::SetLogPath(const QString& path)
{
    m_strLogPath = path;
    m_strBackupFolder = QFileInfo(path).path();
    m_strRequestedName = GetName();
}

QString CInstallationBackup::GetName() const
{
    return QFileInfo(m_strLogPath).completeBaseName();
}

QString CInstallationBackup::GetBackupFolder() const
{
    const QFileInfo log(m_strLogPath);
    return log.isFile() ? log.path() + QLatin1Char('/') : QString();
}

QString CInstallationBackup::GetLastModified() const
{
    return FormatLastModified(m_strLogPath);
}

bool CInstallationBackup::LiesInOwnFolder() const
{
    const QFileInfo log(m_strLogPath);
    return log.isFile() && log.suffix().compare(kLogExtension, Qt::CaseInsensitive) == 0
           && log.dir().dirName() == log.completeBaseName();
}

bool CInstallationBackup::HasInstallations()
{
    return !Profile::GetString(QStringLiteral("Installations"), CInstallation::ProfileKey(1)).isEmpty();
}

bool CInstallationBackup::LiesInBackupSet(const QString& path)
{
    for (QFileInfo folder(QFileInfo(ResolvedPath(path)).path()); !folder.isRoot(); folder.setFile(folder.path())) {
        if (QFileInfo(QDir(folder.filePath()).filePath(folder.fileName() + QLatin1Char('.') + kLogExtension)).isFile())
            return true;
    }
    return false;
}

bool CInstallationBackup::LoadBackupEntry(int number)
{
    const QString path = Profile::GetString(kBackupsSection, ProfileKey(number));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    SetLogPath(path);
    m_nNumber = number;
    return true;
}

bool CInstallationBackup::SaveBackupEntry()
{
    if (m_nNumber < 1 || m_nNumber > kMaxBackups) {
        m_nNumber = kNoNumber;
        // A backup already listed keeps its entry instead of taking a second one.
        for (int n = 1; n <= kMaxBackups && m_nNumber == kNoNumber; ++n) {
            if (Profile::GetString(kBackupsSection, ProfileKey(n)) == m_strLogPath)
                m_nNumber = n;
        }
        for (int n = 1; n <= kMaxBackups && m_nNumber == kNoNumber; ++n) {
            if (!CInstallationBackup().LoadBackupEntry(n))
                m_nNumber = n;
        }
        // All listed: a set left unlisted could not be restored, nor would the
        // reminder see it, so it takes the entry of the oldest. That set stays
        // on disk.
        if (m_nNumber == kNoNumber)
            m_nNumber = OldestListedEntry();
    }
    return Profile::WriteString(kBackupsSection, ProfileKey(m_nNumber), m_strLogPath);
}

int CInstallationBackup::OldestListedEntry()
{
    // A set that tells no date counts as older than every dated one.
    const auto madeBefore = [](const QDateTime& made, const QDateTime& other) {
        return other.isValid() && (!made.isValid() || made < other);
    };
    int oldest = 1;
    QDateTime oldestMade = BackupMadeAt(Profile::GetString(kBackupsSection, ProfileKey(oldest)));
    for (int n = 2; n <= kMaxBackups; ++n) {
        const QDateTime made = BackupMadeAt(Profile::GetString(kBackupsSection, ProfileKey(n)));
        if (madeBefore(made, oldestMade)) {
            oldest = n;
            oldestMade = made;
        }
    }
    return oldest;
}

void CInstallationBackup::FreeEntriesOf(const QString& logPath) const
{
    for (int n = 1; n <= kMaxBackups; ++n) {
        if (Profile::GetString(kBackupsSection, ProfileKey(n)) == logPath)
            Profile::WriteString(kBackupsSection, ProfileKey(n), QString());
    }
}

bool CInstallationBackup::Ask(const QString& question) const
{
    return m_bUnattended || ShowMessageBox(question, MbButtons::YesNo, MbIcon::Question) == IDYES;
}

void CInstallationBackup::AddToLog(const QString& section, const QString& key, const QString& value)
{
    m_log.push_back({section, key, value});
}

bool CInstallationBackup::WriteLog(const QString& stagingFolder)
{
    const QString path = QDir(stagingFolder).filePath(QFileInfo(m_strLogPath).fileName());
    const bool written = PrivateProfile::WriteStrings(m_log, path);
    m_log.clear();
    if (!written)
        ShowMessageBox(QStringLiteral("Error writing to backup file."));
    return written;
}

bool CInstallationBackup::PrepareBackupFolder()
{
    const QString nameProblem =
        CheckFolderName(m_strRequestedName, QString(), QStringLiteral("Please enter a name for the backup."));
    if (!nameProblem.isEmpty()) {
        ShowMessageBox(nameProblem, MbButtons::Ok, MbIcon::Exclamation);
        return false;
    }
    // Checked before anything is written there.
    if (const QString installation = InstallationWrittenOver(m_strBackupFolder); !installation.isEmpty()) {
        ShowNotMade(QStringLiteral("The backup cannot be written to [%1]: it would write into the folder of the "
                                   "installation %2.")
                        .arg(WithoutTrailingSeparator(m_strBackupFolder), installation));
        return false;
    }
    // A backup of this name stopped while it replaced the set here is
    // finished first, so that the set asked about is whole.
    if (StagedFolder::CompleteInterrupted(m_strBackupFolder, QFileInfo(m_strLogPath).fileName())
        == StagedFolder::Completion::Failed) {
        ShowMessageBox(QStringLiteral("An earlier backup into [%1] was stopped and could not be completed.")
                           .arg(m_strBackupFolder));
        return false;
    }
    if (QFileInfo::exists(m_strLogPath)) {
        if (!Ask(QStringLiteral("The specified backup file already exists.\nDo you want to overwrite the existing backup?")))
            return false;
    }
    if (QFileInfo(m_strBackupFolder).isDir()) {
        if (!Ask(QStringLiteral("The target folder for the specified backup exists.\nProceeding may overwrite files and "
                                "folders in the target folder.\nDo you want to proceed?")))
            return false;
    } else if (QDir::isRelativePath(m_strBackupFolder) || !QDir().mkpath(m_strBackupFolder)) {
        ShowFolderError();
        return false;
    }
    return true;
}

void CInstallationBackup::ShowFolderError() const
{
    ShowMessageBox(QStringLiteral("Error in creating directory [%1] for backup").arg(m_strBackupFolder));
}

void CInstallationBackup::ShowNotMade(const QString& reason) const
{
    // The set being made is dropped; one that stood before is untouched.
    if (!QFileInfo::exists(m_strLogPath)) {
        ShowMessageBox(QStringLiteral("%1\n\nThe backup was not made.").arg(reason));
        return;
    }
    ShowMessageBox(QStringLiteral("%1\n\nThe backup was not made; the earlier backup in %2 was kept as it was.")
                       .arg(reason, WithoutTrailingSeparator(m_strBackupFolder)));
}

void CInstallationBackup::ShowDamagedFile(const QString& path) const
{
    ShowNotMade(DamagedFileText(path));
}

bool CInstallationBackup::CopyInstallations(const QString& stagingFolder)
{
    QSet<QString> usedFolders;
    bool copiedAny = false;
    bool copiedOpen = false;
    for (int slot = 1; slot <= CInstallation::kMaxInstallations; ++slot) {
        CInstallation installation(slot);
        if (!installation.Load()) {
            // Passed over, it would be missing from a backup that says it passed.
            if (installation.CannotBeRead()) {
                MessageBoxFormat(QString::fromLatin1(kCannotAccessInstallationText), installation.GetPath());
                return false;
            }
            continue;
        }
        copiedOpen = copiedOpen || installation.IsOpen();
        // The name becomes a folder of the backup: a name that cannot be one
        // falls back to the file's title, and two installations of one name
        // get folders of their own instead of one overwriting the other.
        QString folderName = installation.GetName();
        if (!CheckFolderName(folderName, QString(), QStringLiteral("-")).isEmpty())
            folderName = installation.GetNameFromPath();
        const QString baseName = folderName;
        for (int n = 2; usedFolders.contains(folderName.toLower()); ++n)
            folderName = QStringLiteral("%1 (%2)").arg(baseName, QString::number(n));
        usedFolders.insert(folderName.toLower());

        const QString from = WithoutTrailingSeparator(installation.GetFolder());
        // A restore stopped part-way is finished first: the backup takes the
        // installation whole.
        if (!CompleteInterruptedRestore(from, installation.GetPath()))
            return false;
        const QString to = QDir(m_strBackupFolder).filePath(folderName);
        const QString copy = QDir(stagingFolder).filePath(folderName);
        const ReadFailureWatch reads;
        if (!CopyFolderShowingProgress(QString::fromLatin1(kBackingUpInstallationTitle), from, copy)) {
            // A file whose read failed on the way is named, as a damaged one.
            if (const QString failed = reads.FirstFailedFile(); !failed.isEmpty())
                ShowDamagedFile(failed);
            else
                ShowInstallationCopyError(from, installation.GetName());
            return false;
        }
        // The copy is what a restore would bring back: a database damaged on
        // disk, or a read of it cut short on the way, fails the backup here,
        // before it could take the place of a sound set.
        if (const QString unsound = FirstUnsoundDatabase(copy); !unsound.isEmpty()) {
            ShowDamagedFile(QDir(from).filePath(unsound));
            return false;
        }
        const QString section = InstallationSection(slot);
        AddToLog(section, kInstallationNameKey, installation.GetName());
        AddToLog(section, kToFolderKey, to);
        AddToLog(section, kFromFolderKey, from);
        copiedAny = true;
    }
    if (!copiedAny) {
        ShowMessageBox(NoInstallationsWarning(), MbButtons::Ok, MbIcon::Exclamation);
        return false;
    }
    // The installation being worked on is the one a backup must hold.
    if (const IInstallationDocument* open = GetOpenInstallation();
        open && !open->GetPathName().isEmpty() && !copiedOpen) {
        ShowMessageBox(UnlistedOpenInstallationWarning(open->InstallationName(), open->GetPathName()), MbButtons::Ok,
                       MbIcon::Exclamation);
        return false;
    }
    return true;
}

bool CInstallationBackup::WriteRegistryFile(const QString& stagingFolder) const
{
    const QByteArray registry = ExportProfileAsRegistry();
    // Settings that could not be read would be kept as defaults, or not at
    // all. Asked after the export, whose own read may be the one that fails.
    if (Profile::HasFailedRead()) {
        ShowMessageBox(QStringLiteral("The program's settings could not be read, so they could not be backed up."));
        return false;
    }
    if (WriteWholeFile(QDir(stagingFolder).filePath(kRegistryFileName), registry))
        return true;
    ShowMessageBox(QStringLiteral("Error writing to registry file: %1").arg(kRegistryFileName));
    return false;
}

bool CInstallationBackup::RunBackup()
{
    if (!PrepareBackupFolder())
        return false;
    // The new set is made beside the old one and replaces it only when whole,
    // so a run that fails leaves the old backup restorable and listed.
    StagedFolder staged(m_strBackupFolder);
    if (!staged.IsValid()) {
        ShowFolderError();
        return false;
    }
    // The log is written once, whole, when the set is complete: a log that
    // stands names a set that does.
    m_log.clear();
    AddToLog(kOptionsSection, kStartTimeKey, FormatBackupTime(Clock::Current().NowLocal()));
    AddToLog(kOptionsSection, kTargetFolderKey, WithoutTrailingSeparator(m_strBackupFolder));
    {
        const InstallationDataClosed closed(m_dataSwitch);
        if (!CopyInstallations(staged.Path()) || !WriteRegistryFile(staged.Path()))
            return false;
        AddToLog(kOptionsSection, kStopTimeKey, FormatBackupTime(Clock::Current().NowLocal()));
        if (!WriteLog(staged.Path()))
            return false;
    }
    // Asked once the data is open again, whose reopening may fail the run.
    if (m_runFailed && m_runFailed()) {
        ShowNotMade(QStringLiteral("The run failed before the backup was complete."));
        return false;
    }
    if (!staged.Commit(QFileInfo(m_strLogPath).fileName())) {
        ShowMessageBox(QStringLiteral("Error writing to backup file."));
        return false;
    }
    // A set the list does not name cannot be restored from the program.
    return SaveBackupEntry();
}

bool CInstallationBackup::Restore(bool skipRegistry)
{
    if (!LiesInOwnFolder()) {
        ShowMessageBox(QStringLiteral("The backup file [%1] does not lie in a backup folder of its own name and "
                                      "cannot be restored.")
                           .arg(m_strLogPath));
        return false;
    }
    const QString backupFolder = QFileInfo(m_strLogPath).path();
    // Every folder is checked before anything is written.
    const std::optional<std::vector<QString>> importedBefore = ImportedFolders();
    if (!importedBefore) {
        ShowMessageBox(QStringLiteral("Error reading the list of imported installation folders: %1")
                           .arg(ImportedFoldersPath()));
        return false;
    }
    const RestoreDestinations destinations(*importedBefore);
    // One read: a section taken for empty would be passed over.
    const std::optional<PrivateProfile::Contents> log = PrivateProfile::Read(m_strLogPath);
    if (!log) {
        ShowMessageBox(QStringLiteral("Error reading the backup file: %1").arg(m_strLogPath));
        return false;
    }
    std::vector<RestoreStep> steps;
    for (int n = 1; n <= CInstallation::kMaxInstallations; ++n) {
        const QString section = InstallationSection(n);
        const QString from = log->GetString(section, kFromFolderKey, QString());
        const QString to = log->GetString(section, kToFolderKey, QString());
        if (from.isEmpty() || to.isEmpty())
            continue;
        // The copy is looked for in this backup's own folder, wherever the
        // backup was moved to since.
        const QString copyName = QFileInfo(WithoutTrailingSeparator(to)).fileName();
        const QString copy = QDir(backupFolder).filePath(copyName);
        if (QDir::isRelativePath(from) || HasParentStep(from) || !destinations.Allows(from)
            || !CheckFolderName(copyName, QString(), QStringLiteral("-")).isEmpty() || !QFileInfo(copy).isDir()) {
            ShowMessageBox(QStringLiteral("The backup names a folder that cannot be restored: %1").arg(from));
            return false;
        }
        // Restored without one of its databases, the installation would
        // keep its own file among the backup's, or have none.
        if (const QString missing = FirstDatabaseMissingFromCopy(copy); !missing.isEmpty()) {
            ShowMessageBox(QStringLiteral("'%1' is missing from the backup.\n\nThe backup was not restored; every "
                                          "installation was left as it was.")
                               .arg(QDir(copy).filePath(missing)));
            return false;
        }
        // A damaged database would be restored over a sound one.
        if (const QString unsound = FirstUnsoundDatabase(copy); !unsound.isEmpty()) {
            ShowMessageBox(QStringLiteral("%1\n\nThe backup was not restored; every installation was left as it was.")
                               .arg(DamagedFileText(QDir(copy).filePath(unsound))));
            return false;
        }
        steps.push_back({copy, from, log->GetString(section, kInstallationNameKey, QString())});
    }
    std::vector<RestoreStep> restored;
    {
        const InstallationDataClosed closed(m_dataSwitch);
        for (const RestoreStep& step : steps) {
            if (!RestoreInstallationFolder(step.from, step.to, step.name)) {
                ShowRestoredBefore(restored, QStringLiteral("The rest of the backup was not restored."));
                return false;
            }
            restored.push_back(step);
        }
    }
    if (skipRegistry)
        return true;
    const QString registryFile = QDir(backupFolder).filePath(kRegistryFileName);
    const std::optional<QByteArray> registry = ReadWholeFile(registryFile);
    const std::vector<QString> listedBefore = ListedFolders();
    // The backup list names the sets on disk now, newer ones among them: the
    // set's own copy of it would drop them from entries given again since.
    const RegistryImport imported =
        registry ? ImportRegistryIntoProfile(*registry, {kBackupsSection}) : RegistryImport::Unreadable;
    if (imported == RegistryImport::Unreadable)
        ShowMessageBox(QStringLiteral("Error reading the registry file: %1").arg(registryFile));
    if (imported != RegistryImport::Done) {
        ShowRestoredBefore(restored, QStringLiteral("The program's settings were not restored."));
        return false;
    }
    if (!NoteImportedFolders(listedBefore)) {
        ShowMessageBox(QStringLiteral("Error writing the list of imported installation folders: %1")
                           .arg(ImportedFoldersPath()));
        ShowRestoredBefore(restored, QStringLiteral("The list of imported installation folders was not written."));
        return false;
    }
    return true;
}

bool CInstallationBackup::DeleteBackup()
{
    if (!LiesInOwnFolder())
        return false;
    const QString folder = QFileInfo(m_strLogPath).path();
    if (!TrashFolderContents(folder)) {
        ShowMessageBox(QStringLiteral("Error deleting backup files."));
        return false;
    }
    // The files are gone: the entry goes too, whatever is left of the folder.
    if (!QDir().rmdir(folder))
        ShowMessageBox(QStringLiteral("Error deleting backup folder."));
    // An entry the settings refuse to empty is told by them, and names a
    // log that is gone: it lists nothing and is taken as free.
    if (m_nNumber >= 1 && m_nNumber <= kMaxBackups)
        Profile::WriteString(kBackupsSection, ProfileKey(m_nNumber), QString());
    else
        FreeEntriesOf(m_strLogPath);
    return true;
}

void CInstallationBackup::CompleteInterruptedBackups()
{
    // An entry names its backup also while the swap has its log moved aside.
    for (int n = 1; n <= kMaxBackups; ++n) {
        const QFileInfo log(Profile::GetString(kBackupsSection, ProfileKey(n)));
        if (!log.fileName().isEmpty() && QDir::isAbsolutePath(log.filePath()) && QFileInfo(log.path()).isDir())
            StagedFolder::CompleteInterrupted(log.path(), log.fileName());
    }
}

bool CInstallationBackup::RunScheduled(const QString& folder, const InstallationDataSwitch& dataSwitch,
                                       const RunFailedCheck& runFailed)
{
    CInstallationBackup backup;
    backup.SetUnattended(true);
    backup.SetInstallationDataSwitch(dataSwitch);
    backup.SetRunFailedCheck(runFailed);
    backup.SetPaths(folder, DefaultBackupName());
    return backup.RunBackup();
}
