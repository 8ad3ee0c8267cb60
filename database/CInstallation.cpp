/*
 * Handles one entry of the profile's installations list and its .wfi file: it reads the
 * installation name and version from the file, writes the name back, and enters the path into the
 * first matching or free slot. Register scans all slots through temporary CInstallation objects
 * whose Load decides whether a slot is taken, so a slot whose file is missing, unreadable or below
 * version 1.0 counts as free. WriteName, UpdateNameFromFile, SetName and Rename all end in
 * Register; CopyTo and the name helpers work on paths alone.
 */
#include "database/CInstallation.h"

#include "common/IInstallationDocument.h"
#include "common/ProgramObjects.h"
#include "database/FileTimeText.h"
#include "database/FolderCopy.h"
#include "database/InstallationVersion.h"
#include "platform/MessageBox.h"
#include "platform/PrivateProfile.h"
#include "platform/Profile.h"
#include "platform/SamePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kInstallationsSection = QStringLiteral("Installations");
const QString kSettingsSection = QStringLiteral("Installation Settings");
const QString kNameKey = QStringLiteral("Installation Name");
const QString kExtension = QStringLiteral(".wfi");
// The name was read into a buffer of 50 characters.
constexpr int kMaxNameLength = 49;
// Files whose version reads lower than this are not treated as installations.
constexpr double kFirstWardixVersion = 1.0;

} // namespace

CInstallation::CInstallation() = default;

CInstallation::CInstallation(int slot)
    : m_nSlot(slot), m_strPath(Profile::GetString(kInstallationsSection, ProfileKey(slot)))
{
}

CInstallation::CInstallation(const QString& path, int slot) : m_nSlot(slot), m_strPath(path)
{
}

CInstallation::~CInstallation() = default;

QString CInstallation::ProfileKey(int slot)
{
    return QStringLiteral("Installation %1").arg(slot);
}

bool CInstallation::Load()
{
    m_bCannotBeRead = false;
    if (m_strPath.isEmpty() || !QFileInfo(m_strPath).isFile()) {
        // A missing file's path is kept as its name; an empty path leaves the name untouched.
        if (!m_strPath.isEmpty())
            m_strName = m_strPath;
        return false;
    }
    const std::optional<double> version = ReadInstallationVersion(m_strPath);
    // A file that is too old is not unreadable: CannotBeRead stays false.
    if (version && *version < kFirstWardixVersion)
        return false;
    // A version that could not be read skips the full read, so the file counts as unreadable.
    const std::optional<PrivateProfile::Contents> file = version ? PrivateProfile::Read(m_strPath) : std::nullopt;
    if (!file) {
        m_bCannotBeRead = true;
        return false;
    }
    m_strName = file->GetString(kSettingsSection, kNameKey, QString()).left(kMaxNameLength);
    return true;
}

bool CInstallation::UpdateNameFromFile()
{
    if (!QFileInfo(m_strPath).isFile())
        return false;
    m_strName = GetNameFromPath();
    return WriteName();
}

bool CInstallation::SetName(const QString& name)
{
    m_strName = name;
    return WriteName();
}

bool CInstallation::WriteName()
{
    // A failed write only shows a message; Register still runs, so the result tells only whether
    // the path is listed.
    if (!PrivateProfile::WriteString(kSettingsSection, kNameKey, m_strName, m_strPath)) {
        const QFileInfo file(m_strPath);
        if (file.exists() && !file.isWritable())
            ShowMessageBox(QStringLiteral("Error writing installation name to file: %1.\n\nMake sure it is not a read-only file.")
                               .arg(m_strPath));
        else
            ShowMessageBox(QStringLiteral("Error writing installation name to file: %1").arg(m_strPath));
    }
    return Register();
}

bool CInstallation::Register()
{
    int freeSlot = kNoSlot;
    for (int slot = 1; slot <= kMaxInstallations; ++slot) {
        CInstallation entry(slot);
        const bool valid = entry.Load();
        // Example: slot 1 holds another file, slot 2 a missing one, and slot 3 this file, so slot
        // 3 is kept. Without slot 3, slot 2 is the first free slot and is overwritten.
        if (valid && IsSamePath(entry.GetPath(), m_strPath)) { // already listed: keep that entry
            m_nSlot = slot;
            return true;
        }
        if (!valid && freeSlot == kNoSlot)
            freeSlot = slot;
    }
    if (freeSlot == kNoSlot) {
        ShowMessageBox(QStringLiteral("You have exceeded the maximum allowable installations to be saved - which is %1.")
                           .arg(kMaxInstallations));
        return false;
    }
    // On a failed profile write the slot stays as it was.
    if (!Profile::WriteString(kInstallationsSection, ProfileKey(freeSlot), m_strPath))
        return false;
    m_nSlot = freeSlot;
    return true;
}

bool CInstallation::Forget()
{
    if (m_nSlot < 1 || m_nSlot > kMaxInstallations)
        return false;
    return Profile::WriteString(kInstallationsSection, ProfileKey(m_nSlot), QString());
}

QString CInstallation::GetFolder() const
{
    // For /data/Site/Site.wfi this gives /data/Site/.
    return QFileInfo(m_strPath).path() + QLatin1Char('/');
}

QString CInstallation::GetInstallationNameFromPath(const QString& path)
{
    // With no slash, lastIndexOf gives -1, so the whole string is kept; the extension is matched
    // in any case, so Main.WFI gives Main.
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.endsWith(kExtension, Qt::CaseInsensitive))
        name.chop(kExtension.size());
    return name;
}

QString CInstallation::GetNameFromPath() const
{
    return GetInstallationNameFromPath(m_strPath);
}

bool CInstallation::CopyTo(const QString& fromFolder, const QString& toFolder, const QString& progressTitle,
                          const QString& copyError)
{
    if (!QFileInfo(fromFolder).isDir()) {
        ShowMessageBox(QStringLiteral("Could not find the directory [%1] to copy from.").arg(fromFolder));
        return false;
    }
    if (IsSameOrInsideFolder(toFolder, fromFolder)) {
        ShowMessageBox(QStringLiteral("Could not copy the installation into [%1].\nAn installation cannot be copied into its own folder.")
                           .arg(toFolder),
                       MbButtons::Ok, MbIcon::Exclamation);
        return false;
    }
    // mkdir makes only the last level, so the parent must already exist.
    if (!QFileInfo(toFolder).isDir() && !QDir().mkdir(toFolder)) {
        ShowMessageBox(QStringLiteral("Could not create the directory [%1] to copy to.\nMake sure the path to the directory exists.")
                           .arg(toFolder));
        return false;
    }
    // The question is asked only when a file name would clash; any answer but Yes stops the copy.
    if (CopyWouldOverwrite(fromFolder, toFolder)
        && ShowMessageBox(QStringLiteral("The directory [%1] already holds files of the same names.\nDo you want to overwrite them?")
                              .arg(toFolder),
                          MbButtons::YesNo, MbIcon::Question)
               != IDYES)
        return false;
    if (!CopyFolderShowingProgress(progressTitle, fromFolder, toFolder)) {
        ShowMessageBox(copyError);
        return false;
    }
    return true;
}

bool CInstallation::Rename(const QString& newName)
{
    const QString newPath = GetFolder() + newName + kExtension;
    // An existing target is refused rather than replaced.
    if (QFileInfo::exists(newPath) || !QFile::rename(m_strPath, newPath)) {
        ShowMessageBox(QStringLiteral("Error renaming file %1.").arg(QFileInfo(m_strPath).fileName()));
        return false;
    }
    m_strPath = newPath;
    // The old entry now names a missing file, so Register counts it as free; the new path takes
    // that slot unless a lower slot is free.
    return Register();
}

bool CInstallation::IsOpen() const
{
    const IInstallationDocument* doc = GetOpenInstallation();
    return doc && IsSamePath(doc->GetPathName(), m_strPath);
}

QString CInstallation::GetLastModified() const
{
    const QString text = FormatLastModified(m_strPath);
    return text.isEmpty() ? QStringLiteral("-") : text;
}
