#include "app/CWFDoc.h"

#include "app/AppObjects.h"
#include "app/CMainFrame.h"
#include "app/CWFApp.h"
#include "app/RunState.h"
#include "app/TaskState.h"
#include "common/ICommControlForm.h"
#include "common/RecordsetWalk.h"
#include "common/SharedHelpers.h"
#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "database/InstallationDatabases.h"
#include "database/InstallationRestore.h"
#include "image/NetworkPasswords.h"
#include "platform/DatabaseException.h"
#include "platform/MessageBox.h"
#include "platform/PrivateProfile.h"
#include "platform/ProgramFolder.h"
#include "platform/ReadFailureWatch.h"

#include <QFileInfo>

namespace {

const QString kSettingsSection = QStringLiteral("Installation Settings");
const QString kDataToProgramKey = QStringLiteral("Data To Program To Network");
const QString kNameKey = QStringLiteral("Installation Name");
const QString kIgnoreCaseKey = QStringLiteral("Ignore Case for Directory Codes");
// "0" while the program has the installation open: one found so at the next
// opening was not closed, and what its last saves left for the panels may
// not have reached "Data To Program To Network".
const QString kClosedKey = QStringLiteral("Closed Cleanly");
constexpr int kMaxKeyText = 49;
constexpr int kMasterNode = 1;

QString FlagText(int flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

QString LabelKey(int i)
{
    return QStringLiteral("UserTypeLabel%1").arg(i + 1);
}

// Names of a validation-group table, row by row from the first.
void ReadGroupNames(CSetDoorValGroup& set, std::array<QString, CWFDoc::kValidationGroups>& names)
{
    // Groups beyond a short table have no name, not the last one read.
    names.fill(QString());
    if (!MoveToFirstRow(set))
        return;
    for (std::size_t i = 0; i < names.size() && !set.IsEOF(); ++i, set.MoveNext())
        names[i] = set.m_Name;
}

// Writes each differing name; with ask, only those the operator agrees to.
bool WriteGroupNames(CSetDoorValGroup& set, const std::array<QString, CWFDoc::kValidationGroups>& names, bool ask)
{
    bool written = false;
    if (!MoveToFirstRow(set))
        return false;
    for (std::size_t i = 0; i < names.size() && !set.IsEOF(); ++i, set.MoveNext()) {
        if (set.m_Name == names[i])
            continue;
        if (ask && ShowMessageBox(QStringLiteral("The name for validation group %1 has changed\nSave the changes?").arg(i),
                                  MbButtons::YesNo, MbIcon::Question) != IDYES)
            continue;
        set.Edit();
        set.m_Name = names[i];
        set.Update();
        written = true;
    }
    return written;
}

} // namespace

CWFDoc::CWFDoc()
    : m_netQueue(this)
{
    SkipProfileSave = 0;
    SetInstallationDoc(this);
}

CWFDoc::~CWFDoc()
{
    if (m_bInstallationOpen)
        CloseInstallationData();
    if (GetInstallationDoc() == this)
        SetInstallationDoc(nullptr);
}

QString CWFDoc::BuildPath(int kind, const QString& name) const
{
    return BuildPath(kind, name, m_strInstallationFolder);
}

void CWFDoc::CreateInstallationFolders() const
{
    for (int kind : {kNetCommands, kVestrels, kLastProgrammed, kEventLogs, kInstallationDatabase})
        EnsureFolder(BuildPath(kind, QString()));
}

bool CWFDoc::OnOpenDocument(const QString& path)
{
    const QString previous = m_bInstallationOpen ? m_strPathName : QString();
    if (m_bInstallationOpen) {
        OnSaveDocument(m_strPathName);
        OpenInstallation(false);
        m_bInstallationOpen = 0;
    }
    // Each open starts afresh: a refusal of an earlier one must not turn this into a close.
    SkipProfileSave = 0;
    const ReadFailureWatch reads;
    const QFileInfo file(path);
    m_strPathName = file.absoluteFilePath();
    m_installationFileRead = false;
    m_strInstallationFolder = file.absolutePath();
    // Looked for once a stopped restore's moves are finished: they may have
    // moved the installation file aside.
    if (FinishInterruptedRestore() && QFileInfo(m_strPathName).isFile()) {
        CreateInstallationFolders();
        m_bChecksDone = 0;
        OpenInstallation(true);
    } else {
        SkipProfileSave = 1;
    }
    if (SkipProfileSave) {
        AbandonOpening(previous, reads);
        return false;
    }
    m_bInstallationOpen = 1;
    if (ICommControlForm* form = GetCommControlForm())
        form->RefreshAfterOpen();
    return true;
}

void CWFDoc::AbandonOpening(const QString& previousPath, const ReadFailureWatch& reads)
{
    const QString folder = m_strInstallationFolder;
    const QString failedPath = m_strPathName;
    CloseInstallationData();
    m_bInstallationOpen = 0;
    m_netQueue.RemoveAllNodes();
    m_nPendingCommands = 0;
    HasControllers = 0;
    m_strPathName.clear();
    m_strInstallationFolder.clear();
    m_strInstallationName.clear();
    if (CWFApp* app = GetApp(); app && app->IsInitialised()) {
        app->OnOpenFailed(folder, failedPath, previousPath);
    } else {
        const bool choiceFollows = app && app->OffersAnotherInstallation();
        MessageBoxFormat(QString::fromLatin1(choiceFollows ? kUnableToOpenChooseText : kUnableToOpenCloseText), folder);
        // A file that could not be read this time may be read the next, and
        // a damaged database once it is mended: the nightly runs must meet
        // it again, failing and naming it, not stop for want of a recent
        // installation. A list the settings refuse to clear is told by
        // them, and the program closes all the same.
        if (app && reads.FirstFailedFile().isEmpty() && reads.FirstDamagedDatabase().isEmpty())
            app->ClearRecentFileList();
    }
}

bool CWFDoc::OnSaveDocument(const QString&)
{
    OpenInstallation(false);
    // Before the reopen, which sets again what the reset clears (HasControllers).
    if (CWFApp* app = GetApp())
        app->ResetRunState();
    OpenInstallation(true);
    return !SkipProfileSave;
}

void CWFDoc::OnCloseDocument()
{
    if (!m_bInstallationOpen)
        return;
    OnSaveDocument(m_strPathName);
    OpenInstallation(false);
    m_bInstallationOpen = 0;
}

void CWFDoc::OpenInstallation(bool open)
{
    g_bDatabasesClosed = false;
    ClearPendingNodeRequest();
    if (open && !SkipProfileSave) {
        if (!FinishInterruptedRestore() || !ReadInstallationFile() || !OpenInstallationData()) {
            SkipProfileSave = 1;
            return;
        }
        // A marked row is data to program by itself: a restore or a run cut
        // short may have marked the rows and not the file.
        if (HasControllerRequest())
            m_bDataToProgram = 1;
        WriteInstallationFile(false);
        if (RebuildQueueNodes())
            ShowNetworkStatus();
        // The rebuilt queue has lost what it held in memory. A run that sets
        // every network's time sends its own, which settles what is owed.
        // The time stays owed in the file; a run that could not read it
        // has not sent it.
        if (CurrentTaskMode() != TaskMode::SetTime && !m_pendingTimeSetting.QueueOwed(m_netQueue, m_strPathName))
            ReportUnreadableFile(m_strPathName);
        ResyncPendingCount();
        return;
    }
    CloseInstallationData();
    WriteInstallationFile(true);
    // Closed, the members describe the file no longer: a reopen that does
    // not read it again (a stopped restore it could not finish) writes nothing.
    m_installationFileRead = false;
}

bool CWFDoc::FinishInterruptedRestore()
{
    if (CompleteInterruptedRestore(m_strInstallationFolder, m_strPathName))
        return true;
    // No fault of the installation: the recent list keeps it.
    ReadFailureWatch::NoteFailedRead(m_strPathName);
    return false;
}

bool CWFDoc::OpenInstallationData()
{
    if (!m_bChecksDone) {
        m_bChecksDone = 1;
        if (!CheckInstallationCompatibility())
            return false;
    }
    return CheckNetCommandsDatabase() && OpenInstallationDatabases(BuildPath(kInstallation, QStringLiteral("Database")))
           && ExchangeGlobalSettings(true, true);
}

void CWFDoc::CloseInstallationData()
{
    m_netCommandsSet.Close();
    CloseInstallationDatabases();
}

bool CWFDoc::RebuildQueueNodes()
{
    bool suspended = false;
    m_netQueue.RemoveAllNodes();
    HasControllers = 0;
    try {
        for (bool row = MoveToFirstRow(g_setVestrels); row && !g_setVestrels.IsEOF(); g_setVestrels.MoveNext()) {
            HasControllers = 1;
            m_netQueue.AddNode(g_setVestrels);
            const int net = g_setVestrels.m_NetAddress;
            if (!IsNodeInRange(net, g_setVestrels.m_NodeAddress))
                continue;
            const bool networkSilent = NetQueueState[net - 1] == kNetworkStateNoAnswer;
            for (int node = 1; node <= kNodesPerNetwork; ++node) {
                CNetQueueNode* entry = m_netQueue.GetNode(net, node);
                if (!entry)
                    continue;
                std::uint8_t& state = NodeLinkState[net - 1][node - 1];
                if (networkSilent || state == kNodeStateFailed) {
                    suspended = entry->SetState(CNetQueueNode::Suspended) != 0 || suspended;
                    NodeTimedOut[net - 1][node - 1] = 1;
                    state = kNodeStateFailed;
                    NodeReprogramPending[net - 1][node - 1] = 1;
                } else if (state == kNodeStateAnswers) {
                    entry->SetState(CNetQueueNode::InService);
                }
            }
            if (g_setVestrels.m_NodeAddress == kMasterNode)
                LoadNetworkPasswords(net);
        }
    } catch (const DatabaseException& error) {
        ShowDatabaseExceptionReport(error);
    }
    return suspended;
}

void CWFDoc::ShowNetworkStatus()
{
    if (auto* frame = qobject_cast<CMainFrame*>(GetMainWindow()))
        frame->ShowNetworkStatusPanes();
}

bool CWFDoc::ReadInstallationFile()
{
    // One read for every key: defaults taken for a failed read would be
    // written back as the installation opens.
    const std::optional<PrivateProfile::Contents> file = PrivateProfile::Read(m_strPathName);
    m_installationFileRead = file.has_value();
    if (!file) {
        ReportUnreadableFile(m_strPathName);
        return false;
    }
    for (int i = 0; i < kUserTypeLabels; ++i)
        m_userTypeLabels[i] = file->GetString(kSettingsSection, LabelKey(i), QString()).left(kMaxKeyText);
    m_bDataToProgram = file->GetInt(kSettingsSection, kDataToProgramKey, 1);
    m_dataToProgramInFile = m_bDataToProgram ? 1 : 0;
    if (file->GetInt(kSettingsSection, kClosedKey, 1) == 0)
        m_bDataToProgram = 1;
    m_strInstallationName = file->GetString(kSettingsSection, kNameKey, m_strPathName).left(kMaxKeyText);
    m_bIgnoreCaseDirCodes = file->GetInt(kSettingsSection, kIgnoreCaseKey, 1);
    return true;
}

bool CWFDoc::WriteInstallationFile(bool closed)
{
    if (m_strPathName.isEmpty())
        return true;
    std::vector<PrivateProfile::Entry> entries;
    for (int i = 0; i < kUserTypeLabels; ++i)
        entries.push_back({kSettingsSection, LabelKey(i), m_userTypeLabels[i]});
    entries.push_back(DataToProgramEntry());
    entries.push_back({kSettingsSection, kIgnoreCaseKey, FlagText(m_bIgnoreCaseDirCodes)});
    entries.push_back({kSettingsSection, kClosedKey, FlagText(closed ? 1 : 0)});
    return WriteInstallationKeys(entries);
}

void CWFDoc::WriteDataToProgram()
{
    if (m_strPathName.isEmpty() || (m_bDataToProgram ? 1 : 0) == m_dataToProgramInFile)
        return;
    WriteInstallationKeys({DataToProgramEntry()});
}

PrivateProfile::Entry CWFDoc::DataToProgramEntry() const
{
    return {kSettingsSection, kDataToProgramKey, FlagText(m_bDataToProgram)};
}

void CWFDoc::OweNewTime(const std::vector<int>& networks)
{
    // Kept in the installation file before the notice promises it, so that
    // neither a close nor a crash before the next connect loses it.
    if (!m_strPathName.isEmpty() && !PendingTimeSetting::Owe(m_strPathName, networks))
        ShowInstallationFileWriteError();
    m_pendingTimeSetting.Queue(m_netQueue, networks);
}

void CWFDoc::SettleNewTime(int net)
{
    if (m_strPathName.isEmpty() || PendingTimeSetting::Settle(m_strPathName, net))
        return;
    ShowInstallationFileWriteError();
    NoteTaskFailure({net}, QStringLiteral("The new time was set, but the installation file could not record it: "
                                          "it will be sent again."));
}

void CWFDoc::ShowInstallationFileWriteError() const
{
    ShowMessageBox(QStringLiteral("Error writing installation settings to file: %1").arg(m_strPathName));
}

bool CWFDoc::WriteInstallationKeys(const std::vector<PrivateProfile::Entry>& entries)
{
    // Values older than the file's, such as the flag a restore set while the
    // restored file could not be read, must not be written over it.
    if (!m_installationFileRead)
        return false;
    if (PrivateProfile::WriteStrings(entries, m_strPathName)) {
        m_dataToProgramInFile = m_bDataToProgram ? 1 : 0;
        return true;
    }
    ShowInstallationFileWriteError();
    NoteTaskFailure();
    return false;
}

QString CWFDoc::ShowGlobalSettingsError(bool reading) const
{
    const QString text = (reading ? QString::fromLatin1(kGlobalSettingsReadErrorText)
                                  : QStringLiteral("Error writing to the settings file %1."))
                             .arg(BuildPath(kVestrels, QString::fromLatin1(kGlobalSettingsFile)));
    ShowMessageBox(text);
    return text;
}

bool CWFDoc::ExchangeGlobalSettings(bool load, bool ask)
{
    if (SkipProfileSave)
        return false;
    try {
        if (load) {
            if (const QString why = m_globalMemory.LoadGlobalSettingsOrShowWhy(BuildPath(kVestrels, QString()));
                !why.isEmpty()) {
                // Also the opening inside a save, as a run ends or after its
                // backup, which nothing else fails.
                NoteTaskFailure({}, why);
                return false;
            }
            m_globalMemory.File().close();
            // The image in memory is whole; only the file stays short.
            if (NetworkPasswords::ConsumeShortFileFlag() && !m_globalMemory.SaveFile()) {
                ShowGlobalSettingsError();
                NoteTaskFailure();
            }
            ReadGroupNames(g_setDoorValGroup, m_doorValGroupNames);
            ReadGroupNames(g_setFloorValGroup, m_floorValGroupNames);
        } else {
            if (CheckSettingsChanges(ask))
                MarkDataToProgram();
            SaveSettingsChanges();
        }
    } catch (const DatabaseException& error) {
        ShowDatabaseExceptionReport(error);
    }
    return true;
}

bool CWFDoc::CheckSettingsChanges(bool ask)
{
    const bool imageChanged = m_globalMemory.CheckSettingsChanged(ask ? 1 : 0) != 0;
    const bool doorNames = WriteGroupNames(g_setDoorValGroup, m_doorValGroupNames, ask);
    const bool floorNames = WriteGroupNames(g_setFloorValGroup, m_floorValGroupNames, ask);
    return imageChanged || doorNames || floorNames;
}

void CWFDoc::SaveSettingsChanges()
{
    if (!m_globalMemory.SaveFile())
        ShowMessageBox(QStringLiteral("File Error"), MbButtons::Ok, MbIcon::Exclamation);
    WriteGroupNames(g_setDoorValGroup, m_doorValGroupNames, false);
    WriteGroupNames(g_setFloorValGroup, m_floorValGroupNames, false);
}

void CWFDoc::LoadNetworkPasswords(int net)
{
    // An image of its own: an editor may be holding m_controllerMemory.
    // A name that is not plain is refused when the image is edited or programmed.
    const QString path = ControllerFilePath(kVestrels, g_setVestrels);
    if (path.isEmpty())
        return;
    CVLControllerMemory image;
    image.SetNetworkOverride(static_cast<std::uint8_t>(net));
    if (!image.LoadFile(path, 0, 0, {}))
        return;
    image.File().close();
    RemotePassword remote{};
    PriorityPassword priority{};
    image.GetLoadedPasswords(remote, priority);
    NetworkPasswords::Store(net, remote, priority);
}
