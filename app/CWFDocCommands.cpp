/*
 * Runs the installation-level commands: setup, backup, restore, save-as, new installation,
 * clearing an anti-passback violation and priority access. Backup, restore and new installation
 * first take the program offline through GoOfflineForCommand. Each then runs a dialog and relies
 * on the anonymous helpers. DataSwitch closes and reopens the open installation's data around file
 * copies, IsFreeFolderName vets a target folder name, and CopyNamedInstallation copies a folder
 * and names its installation file. Save-as and new installation both end by opening the copied
 * installation file, while the network commands queue work in m_netQueue and ask the communication
 * form to service it.
 */
#include "app/CWFDoc.h"

#include "app/AppObjects.h"
#include "app/CMainFrame.h"
#include "app/CWFApp.h"
#include "app/CWFSetupSheet.h"
#include "app/RunState.h"
#include "app/TaskState.h"
#include "app/CBackupDlg.h"
#include "app/CInstallationsDlg.h"
#include "app/CNewInstallationDlg.h"
#include "app/CSaveAsInstallationDlg.h"
#include "common/ICommControlForm.h"
#include "common/ProgramObjects.h"
#include "common/SharedHelpers.h"
#include "database/CInstallation.h"
#include "database/CInstallationBackup.h"
#include "database/InstallationName.h"
#include "database/WaitCursor.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

#include <QDialog>

namespace {

// Appended to a file title to form an installation file name, so the title "Site" gives
// "Site.wfi".
const QString kInstallationExtension = QStringLiteral(".wfi");
// The installation file of the template a new installation is copied from.
const QString kTemplateFileTitle = QStringLiteral("New installation");

const char* const kAntiPassbackDisabledText = "All networks have anti-passback disabled.";
const char* const kPriorityAccessUpdatingText =
    "Controller's database is being updated. Priority Access will cause the application to terminate database "
    "update. \t\t\t\tThis may cause the controller to contain a corrupted database and leave the controller in an "
    "inoperable state requiring a local reset.";
const char* const kPriorityAccessQuestionText =
    "\n\r\n\rClick YES to interrupt database update and perform Priority Access or click NO to let the database "
    "update finish.";

// Closes the open installation's data around the copies of a backup or a
// restore, so its files are copied whole.
CInstallationBackup::InstallationDataSwitch DataSwitch(CWFDoc& doc)
{
    // The document is captured by reference, so the switch must not outlive it; with no
    // installation open, each call does nothing and the files are copied without closing anything.
    return [&doc](bool open) {
        if (doc.m_bInstallationOpen)
            doc.OpenInstallation(open);
    };
}

QString BackupsFolder()
{
    const CWFApp* app = GetApp();
    // Without an application object, the backups folder of a default-constructed CColumnWidths is
    // used.
    return app ? app->Settings().m_backupsFolder : CColumnWidths().m_backupsFolder;
}

CMainFrame* MainFrame()
{
    return qobject_cast<CMainFrame*>(GetMainWindow());
}

// The name becomes a folder in parent: refuse what the dialogs refuse.
bool IsFreeFolderName(const QString& name, const QString& parent)
{
    // An empty problem text means the name is accepted; otherwise the text is shown and the caller
    // stops before anything is copied.
    const QString problem = CheckFolderName(name, parent, QStringLiteral("Please enter a name for the installation."));
    if (problem.isEmpty())
        return true;
    ShowMessageBox(problem, MbButtons::Ok, MbIcon::Exclamation);
    return false;
}

// Copies an installation folder to parent/name and gives the copy of its
// installation file (fileTitle.wfi) the name, inside and as its title.
// Returns the copy's installation file, empty after a failure (the copy stays).
QString CopyNamedInstallation(const QString& fromFolder, const QString& parent, const QString& name,
                              const QString& fileTitle)
{
    QString target = parent;
    // A slash is added only when parent lacks one, so both "C:/Inst" and "C:/Inst/" with the name
    // "Site" give "C:/Inst/Site".
    if (!target.endsWith(QLatin1Char('/')))
        target += QLatin1Char('/');
    target += name;
    if (!CInstallation::CopyTo(fromFolder, target))
        return QString();
    // The copied file still carries the source's title here, so the template title "New
    // installation" gives target + "/New installation.wfi".
    CInstallation copy(target + QLatin1Char('/') + fileTitle + kInstallationExtension);
    if (!copy.SetName(name)) {
        ShowMessageBox(QStringLiteral("Error setting the name for the intstallation"));
        return QString();
    }
    // A copy already bearing the new file name has nothing to rename.
    if (fileTitle != name && !copy.Rename(name)) {
        ShowMessageBox(QStringLiteral("Error renaming the file name for this intstallation"));
        return QString();
    }
    return copy.GetPath();
}

} // namespace

void CWFDoc::SetDataToProgram(int flag)
{
    // A nonzero flag set while QueueBeingCreated is nonzero is also recorded in m_markedDuringRun;
    // clearing the flag never resets that mark here.
    if (flag != 0 && QueueBeingCreated)
        m_markedDuringRun = true;
    m_bDataToProgram = flag;
    // The value is written before the frame is looked up, so it is stored even when there is no
    // main frame.
    WriteDataToProgram();
    CMainFrame* frame = MainFrame();
    if (!frame)
        return;
    if (flag != 0)
        frame->ShowDataToProgramIcon();
    else
        frame->RemoveDataToProgramIcon();
}

QString CWFDoc::GetDownloadFolder(int net, int node) const
{
    // Net and node are appended as plain numbers, so net 1 and node 12 give "VLDownload112/".
    return BuildPath(kVestrels, QStringLiteral("VLDownload%1%2/").arg(net).arg(node));
}

void CWFDoc::ClearLastViolation(int target, int single)
{
    if (!RequireConnection(true))
        return;
    ICommControlForm* form = GetCommControlForm();
    // With no form, network 0 is passed as the selection.
    const int selected = form ? form->GetSelectedNetwork() : 0;
    // The target is narrowed to 16 bits; a false return is reported as anti-passback being
    // disabled everywhere, and the queue is not serviced.
    if (!m_netQueue.QueueAntiPassbackReset(static_cast<std::uint16_t>(target), single != 0, selected)) {
        ShowMessageBox(QString::fromLatin1(kAntiPassbackDisabledText));
        return;
    }
    if (form)
        form->ServiceQueue();
}

void CWFDoc::OnPriorityAccess()
{
    if (!RequireConnection(true))
        return;
    ICommControlForm* form = GetCommControlForm();
    if (!form)
        return;
    // Priority access is queued directly only when the queue is idle; otherwise the operator is
    // warned, and on Yes the form is asked to interrupt the update.
    if (m_netQueue.m_state == CNetCommandQueue::kStageIdle) {
        m_netQueue.QueuePriorityAccess(form->GetSelectedNetwork());
        form->ServiceQueue();
        return;
    }
    if (ShowMessageBox(QString::fromLatin1(kPriorityAccessUpdatingText) + QString::fromLatin1(kPriorityAccessQuestionText),
                       MbButtons::YesNo, MbIcon::Question) == IDYES)
        form->RequestPriorityAccess();
}

QString CWFDoc::StripLabelColon(const QString& label)
{
    // Only one trailing colon is removed: "Visitor:" gives "Visitor", and "A::" gives "A:".
    return label.endsWith(QLatin1Char(':')) ? label.chopped(1) : label;
}

bool CWFDoc::ApplyUserTypeLabels(const std::array<QString, kUserTypeLabels>& labels)
{
    // The incoming labels are compared before stripping; when they equal the stored ones, nothing
    // changes, the views are not refreshed, and false is returned.
    if (labels == m_userTypeLabels)
        return false;
    for (std::size_t i = 0; i < labels.size(); ++i)
        m_userTypeLabels[i] = StripLabelColon(labels[i]);
    UpdateAllViews();
    return true;
}

void CWFDoc::OnSetup()
{
    CWFApp* app = GetApp();
    if (!app)
        return;
    CWFSetupSheet sheet(*this, app->Settings(), app->GetOperators().GetSlot(),
                        qobject_cast<QWidget*>(GetMainWindow()));
    // Settings change only through Apply after acceptance, so a cancelled sheet leaves everything
    // as it was.
    if (sheet.exec() == QDialog::Accepted)
        sheet.Apply();
}

void CWFDoc::OnFileBackup()
{
    if (!GoOfflineForCommand(true, true))
        return;
    // A scheduled backup shows no dialog and no message box.
    const bool scheduled = CurrentTaskMode() == TaskMode::Backup;
    if (!CanBackup()) {
        // The scheduled task never waits for an operator; its log says it failed.
        if (!scheduled)
            ShowMessageBox(QStringLiteral("%1\n\n%2")
                               .arg(QStringLiteral("The Backup feature requires that installation icons exist in "
                                                   "the Installations window."),
                                    QStringLiteral("Go to File -> Open, then browse to the installation you want to "
                                                   "backup.")),
                           MbButtons::Ok, MbIcon::Exclamation);
        return;
    }
    if (scheduled) {
        // TaskRunFailed is read on each call, so RunScheduled sees a failure flagged while it
        // runs.
        const auto runFailed = [] { return TaskRunFailed != 0; };
        // The outcome is kept as 1 or 0 in TaskBackupResult for the scheduled task.
        TaskBackupResult = CInstallationBackup::RunScheduled(BackupsFolder(), DataSwitch(*this), runFailed) ? 1 : 0;
        return;
    }
    CBackupDlg dialog(BackupsFolder(), qobject_cast<QWidget*>(GetMainWindow()));
    dialog.SetInstallationDataSwitch(DataSwitch(*this));
    if (dialog.exec() == QDialog::Accepted)
        ShowMessageBox(QStringLiteral("Backup completed successfully"));
}

void CWFDoc::OnFileRestore()
{
    if (!GoOfflineForCommand(true, true))
        return;
    CInstallationsDlg dialog(1, qobject_cast<QWidget*>(GetMainWindow()));
    bool reopened = false;
    // The switch is wrapped to remember whether any call reopened the data; it is captured by
    // value because DataSwitch returns a temporary.
    dialog.SetInstallationDataSwitch([&reopened, open = DataSwitch(*this)](bool reopen) {
        open(reopen);
        reopened = reopened || reopen;
    });
    const bool restored = dialog.exec() == QDialog::Accepted;
    CWFApp* app = GetApp();
    // Settings are reloaded only after an accepted restore, and only when an application object
    // exists.
    if (restored && app)
        app->LoadSettings();
    // The data opened again may be the backup's, marked for a whole reload:
    // the link form and the icon show what is to program now.
    if (reopened && m_bInstallationOpen) {
        // Reapplying the current flag makes the stored value and the frame's icon match the
        // reopened data.
        SetDataToProgram(m_bDataToProgram);
        if (ICommControlForm* form = GetCommControlForm())
            form->RefreshAfterOpen();
    }
    if (!restored)
        return;
    ShowMessageBox(QStringLiteral("Backup was restored successfully\n\nEvery panel of the restored installations will "
                                  "be reprogrammed in full the next time its network is programmed."),
                   MbButtons::Ok, MbIcon::Information);
}

void CWFDoc::OnFileSaveAs()
{
    const CWFApp* app = GetApp();
    // The same default-settings fallback as for the backups folder.
    const QString folder = app ? app->Settings().m_installationsFolder : CColumnWidths().m_installationsFolder;
    CSaveAsInstallationDlg dialog(m_strInstallationName, folder, qobject_cast<QWidget*>(GetMainWindow()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    SaveAsCopy(dialog.GetName(), dialog.GetFolder());
}

bool CWFDoc::SaveAsCopy(const QString& name, const QString& folder)
{
    if (!IsFreeFolderName(name, folder))
        return false;
    WaitCursor wait;
    const QString oldPath = m_strPathName;
    // The document is saved first so the copy includes unsaved changes; the result of the save is
    // not checked.
    OnSaveDocument(oldPath);
    const QString copy = CopyNamedInstallation(m_strInstallationFolder, folder, name,
                                               CInstallation::GetInstallationNameFromPath(oldPath));
    // Only a successful copy is opened and becomes the current document; after a failure the old
    // document stays open.
    return !copy.isEmpty() && OnOpenDocument(copy);
}

bool CWFDoc::OnNewDocument()
{
    // Without a main window, the program is not taken offline first.
    if (GetMainWindow() && !GoOfflineForCommand(true, true))
        return false;
    const QString file = CreateNewInstallation();
    if (file.isEmpty())
        return false;
    CWFApp* app = GetApp();
    // Opening goes through the application when one exists; otherwise the document opens the file
    // itself.
    return app ? app->OpenDocumentFile(file) : OnOpenDocument(file);
}

QString CWFDoc::CreateNewInstallation()
{
    CNewInstallationDlg dialog(BuildPath(kProgramInstallations, QString()), qobject_cast<QWidget*>(GetMainWindow()));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return MakeNewInstallation(dialog.GetName());
}

QString CWFDoc::MakeNewInstallation(const QString& name)
{
    const QString parent = BuildPath(kProgramInstallations, QString());
    if (!IsFreeFolderName(name, parent))
        return QString();
    // The new installation starts with every network unknown and every node answering.
    NetQueueState.fill(kNodeStateUnknown);
    for (auto& row : NodeLinkState)
        row.fill(kNodeStateAnswers);
    for (auto& row : NodeTimedOut)
        row.fill(0);
    // A program folder without installations yet has no folder to copy into.
    EnsureFolder(parent);
    // Copies the template folder and renames its "New installation.wfi" to the chosen name, so
    // "Site" ends as parent/Site/Site.wfi.
    return CopyNamedInstallation(BuildPath(kNewInstallation, QString()), parent, name, kTemplateFileTitle);
}
