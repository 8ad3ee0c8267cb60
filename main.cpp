/*
 * Program entry: chooses the task platform, creates the Qt application, applies an optional link
 * time scale and registers the schedule bar, where a failure only gives a warning. It then makes
 * the CWFApp, fills the shell hooks with dialogs, document commands and link factories, registers
 * the views and runs the app. The hooks capture the app by reference, which holds because the app
 * lives in main until Run returns.
 */
#include "app/CWFApp.h"
#include "app/CWFDoc.h"
#include "app/ShellHooks.h"
#include "app/CInstallationsDlg.h"
#include "app/CLoginDlg.h"
#include "app/COpenInstallationDlg.h"
#include "app/CModemLinesDlg.h"
#include "app/CStartupDlg.h"
#include "app/TaskPlatform.h"
#include "app/TaskState.h"
#include "cardholders/CardholderViews.h"
#include "common/CommandIds.h"
#include "common/ICommControlForm.h"
#include "common/ProgramObjects.h"
#include "config/ConfigViews.h"
#include "config/ScheduleBarRegistration.h"
#include "database/ITelephonyLines.h"
#include "image/NetworkPasswords.h"
#include "link/CCommPort.h"
#include "link/CModem.h"
#include "link/LinkConnection.h"
#include "link/LinkTiming.h"
#include "link/ModemTelephonyLines.h"
#include "linkforms/LinkFormHooks.h"
#include "linkforms/LinkViews.h"
#include "reports/ReportViews.h"

#include <QApplication>
#include <QDebug>

#include <cstdint>

namespace {

// The state byte of the network command queue while nothing is built or worked.
constexpr std::uint8_t kQueueIdle = 1;

// The start-up and file dialogs of the installations and operators.
void InstallDialogHooks(CWFApp& app)
{
    ShellHooks& hooks = Hooks();
    hooks.startupDialog = [&app] {
        CStartupDlg dialog;
        dialog.exec();
        // "Don't show again" is saved however the dialog was closed.
        app.Settings().m_hideStartupDialog = dialog.DontShowAgain();
    };
    hooks.login = [&app]() -> std::optional<bool> {
        CLoginDlg dialog(app.GetOperators());
        // A cancelled login gives nullopt; otherwise the result says whether the operator is an
        // administrator.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.IsAdministrator() != 0;
    };
    hooks.openInstallationDialog = [] {
        COpenInstallationDlg dialog;
        // A cancelled dialog gives an empty path.
        return dialog.exec() == QDialog::Accepted ? dialog.Request().path : QString();
    };
    // Owned by the main window, it closes with it as Cancel closes it.
    hooks.installationsDialog = [] {
        CInstallationsDlg dialog(0, qobject_cast<QWidget*>(GetMainWindow()));
        return dialog.exec() == QDialog::Accepted ? dialog.GetPath() : QString();
    };
}

// The document's commands, and what the shell asks of the document.
void InstallDocumentHooks(CWFApp& app)
{
    ShellHooks& hooks = Hooks();
    // Wraps a document member so its hook does nothing while no document is open.
    const auto command = [&app](void (CWFDoc::*handler)()) {
        return [&app, handler] {
            if (CWFDoc* doc = app.Document())
                (doc->*handler)();
        };
    };
    hooks.commands[CommandId::Backup] = command(&CWFDoc::OnFileBackup);
    hooks.commands[CommandId::Restore] = command(&CWFDoc::OnFileRestore);
    hooks.commands[CommandId::SetupSheet] = command(&CWFDoc::OnSetup);
    hooks.commands[CommandId::FileSaveAs] = command(&CWFDoc::OnFileSaveAs);
    hooks.commands[CommandId::FileNew] = [&app] {
        if (CWFDoc* doc = app.Document())
            doc->OnNewDocument();
    };
    hooks.commands[CommandId::PriorityAccess] = command(&CWFDoc::OnPriorityAccess);
    // ClearLastViolation takes arguments, so it cannot use the wrapper above.
    hooks.commands[CommandId::ClearLastViolated] = [&app] {
        if (CWFDoc* doc = app.Document())
            doc->ClearLastViolation(0, 0);
    };
    hooks.backupReminder = command(&CWFDoc::ShowBackupReminder);
    // With no document open the queue counts as not busy.
    hooks.queueBusy = [&app] {
        const CWFDoc* doc = app.Document();
        return doc && doc->m_netQueue.m_state != kQueueIdle;
    };
    hooks.resetLinkRunState = [] { NetworkPasswords::Reset(); };
    hooks.requestStopAndClose = [] {
        if (ICommControlForm* form = GetCommControlForm())
            form->RequestStopAndClose();
    };
}

// The COM-port and modem links, and the Dialing page's lines over the modem's.
void InstallLinkHooks(CWFApp& app)
{
    // Static, so the separate delete hook can reach it and it outlives this function.
    static std::unique_ptr<ModemTelephonyLines> lines;
    const auto linesDialog = [](QWidget* owner) {
        CModemLinesDlg dialog(owner);
        dialog.exec();
    };
    ShellHooks& hooks = Hooks();
    hooks.createLinkObjects = [&app, linesDialog] {
        // The Modem is made before the lines, which keep a reference to it.
        CommPort = std::make_unique<CCommPort>();
        Modem = std::make_unique<CModem>();
        Modem->SetLineDevice(app.Settings().m_selectedModem);
        // Counts as a scheduled run only in the Update and SetTime task modes.
        Modem->isScheduledRun = [] {
            const TaskMode mode = CurrentTaskMode();
            return mode == TaskMode::Update || mode == TaskMode::SetTime;
        };
        Modem->openLinesDialog = linesDialog;
        lines = std::make_unique<ModemTelephonyLines>(*Modem, linesDialog);
        SetTelephonyLines(lines.get());
    };
    // The teardown reverses creation: the lines are unset and freed before the Modem they refer
    // to.
    hooks.deleteLinkObjects = [] {
        SetTelephonyLines(nullptr);
        lines.reset();
        Modem.reset();
        CommPort.reset();
    };
}

// WARDIX_LINK_TIME_SCALE (a fraction of real time, above 0 and at most 1)
// shortens the link's waits, so the whole program can be run against
// simulated panels without waiting out real time-outs.
void ApplyLinkTimeScale()
{
    bool ok = false;
    // An unset or non-numeric variable leaves ok false, so timing stays real. Scale 0.1 makes
    // waits a tenth as long; 0 or 2 is ignored.
    const double scale = qEnvironmentVariable("WARDIX_LINK_TIME_SCALE").toDouble(&ok);
    if (ok && scale > 0.0 && scale <= 1.0)
        LinkTiming::SetScale(scale);
}

} // namespace

int main(int argc, char** argv)
{
    ChooseTaskPlatform(argc, argv);
    QApplication qtApp(argc, argv);
    ApplyLinkTimeScale();
    // Start-up goes on even when registration fails.
    if (QString message; !EnsureScheduleBarRegistered(QCoreApplication::applicationDirPath(), &message))
        qWarning().noquote() << message;
    CWFApp app;
    InstallDialogHooks(app);
    InstallDocumentHooks(app);
    InstallLinkHooks(app);
    RegisterReportViews();
    RegisterConfigViews();
    RegisterCardholderViews();
    RegisterLinkViews();
    InstallLinkFormHooks();
    // The first argument, the program path, is dropped.
    return app.Run(qtApp.arguments().mid(1));
}
