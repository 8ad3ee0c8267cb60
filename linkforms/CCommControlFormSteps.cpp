#include "linkforms/CCommControlForm.h"

#include "app/AppObjects.h"
#include "app/CWFDoc.h"
#include "app/TaskExitStatus.h"
#include "app/TaskState.h"
#include "link/CCommLink.h"
#include "link/CNetCommand.h"
#include "link/CNetCommandQueue.h"
#include "link/LinkState.h"
#include "link/LinkTiming.h"
#include "link/NetCommandKinds.h"
#include "link/NetRunResults.h"
#include "linkforms/CDlgSetNetTime.h"
#include "linkforms/CEventPollDlg.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int kErrorLineBlanksAtProgram = 26;
// Longer than a memory write takes to be given up with all its resends.
constexpr int kSendStallMs = 180000;
const char* const kDeferredText =
    "Your data will be added to the network queue after the current commands are sent to the network.";
const char* const kProgramFirstText =
    "Please program all data in the command queue to the network before downloading the Event Log.";

bool AllSet(const NetworkIntTable& table)
{
    return std::all_of(table.begin(), table.end(), [](int done) { return done != 0; });
}
} // namespace

bool CCommControlForm::IsScheduledProgramOrTime() const
{
    const TaskMode mode = CurrentTaskMode();
    return mode == TaskMode::Update || mode == TaskMode::SetTime;
}

bool CCommControlForm::PendingHoldsProgrammingBack() const
{
    // A network given up (unattended: it could not be reached; in the
    // window: the operator cancelled the attempts at it) keeps its commands
    // until it answers; they hold no other network's changes back.
    return !m_link || !GetInstallationDoc() || m_link->WorkLeftFor().HoldsBack();
}

void CCommControlForm::OnProgram()
{
    if (!m_link || !Document())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_simpleMode && m_simple && !m_simple->isChecked()) {
        if (IsConnected())
            Disconnect();
    } else if (!m_dataShown && !m_simpleMode) {
        // Nothing to program.
    } else if (!PendingHoldsProgrammingBack()) {
        SetErrorText(QString(kErrorLineBlanksAtProgram, QLatin1Char(' ')));
        NakCount = 0;
        ShowNakCount(0);
        NetResponsive.fill(1);
        m_doc->PrepareNetworkProgramming(0, 0);
        if (m_simpleMode && !IsConnected())
            OnOnOffLine();
        // The run clears the flag once its commands are kept; one that
        // failed leaves it for the next.
        ShowDataToProgram(m_doc->GetDataToProgram());
    } else {
        if (!IsScheduledProgramOrTime())
            ShowMessageBox(QString::fromLatin1(kDeferredText));
        ProgramDeferred = 1;
    }
    if (m_simple)
        m_simple->setChecked(IsConnected());
    QApplication::restoreOverrideCursor();
}

void CCommControlForm::OnEventlog()
{
    if (!m_link || !Document())
        return;
    if (m_doc->GetPendingCommandCount() > 0) {
        ShowMessageBox(QString::fromLatin1(kProgramFirstText));
        return;
    }
    // The operator's network is read, also when a visit for an owed time
    // has taken the link elsewhere.
    if (!m_link->ReturnFromVisit())
        return;
    CollectEventLog();
}

void CCommControlForm::CollectEventLog()
{
    const int net = GetSelectedNetwork();
    if (net < 1 || net > kNetworkCount)
        return;
    QStringList suspended;
    for (int node = 1; node <= CNetCommandQueue::kNodes; ++node) {
        if (m_doc->m_netQueue.HasNode(net, node) && NodeLinkState[net - 1][node - 1] == kNodeStateFailed)
            suspended << QStringLiteral("Node %1 is suspended.").arg(NetRunResults::NodeName(net, node));
    }
    if (!suspended.isEmpty() && CurrentTaskMode() == TaskMode::Update) {
        // Only an interactive connect brings the node back: the log names it.
        for (const QString& reason : suspended)
            NetRunResults::Fail(net, reason);
        NetEventLogDone[net - 1] = 1;
        if (AllSet(NetEventLogDone))
            TaskStepEventLogs = kStepDone;
        return;
    }
    CEventPollDlg dialog(*m_link, m_doc->m_netQueue, *m_doc, window());
    m_eventPoll = &dialog;
    emit dialogOpened(&dialog);
    dialog.DoModal();
    m_eventPoll = nullptr;
}

int CCommControlForm::RunSetNetTimeDialog()
{
    if (!m_link || !Document())
        return 0;
    CDlgSetNetTime dialog(m_doc->m_netQueue, *m_link, window());
    m_setNetTime = &dialog;
    emit dialogOpened(&dialog);
    dialog.QueueSetTime();
    dialog.exec();
    m_setNetTime = nullptr;
    if (dialog.Acknowledged())
        m_doc->SettleNewTime(dialog.Network());
    return dialog.Acknowledged();
}

void CCommControlForm::OnStepProgram()
{
    const bool scheduled = IsScheduledProgramOrTime();
    if (scheduled && IsConnected())
        Disconnect();
    OnProgram();
    if (!scheduled)
        return;
    TaskStepProgram = kStepDone;
    if (TaskStepSend != kStepNotStarted)
        TaskStepSend = kStepNotStarted;
}

void CCommControlForm::OnStepSend()
{
    if (!m_link || !Document())
        return;
    if (IsConnected())
        Disconnect();
    if (!StepTablesSound(RunStep::Send, QString::fromLatin1(kCommandsNotSentText))
        || m_doc->GetPendingCommandCount() == 0) {
        TaskStepSend = kStepDone;
        return;
    }
    if (NetworkCount() >= 2 && m_network->currentIndex() != 0)
        SelectNetwork(m_network->itemData(0).toInt());
    m_sendCuts.Reset(SendProgress());
    m_sendGivenUp = false;
    OnOnOffLine();
    if (!IsConnected() || (NetworkCount() < 2 && m_doc->CountQueuedCommands() == 0))
        TaskStepSend = kStepDone;
    else if (IsScheduledProgramOrTime())
        m_runWatch.start();
}

void CCommControlForm::CheckSendStep()
{
    if (TaskStepSend != kStepPosted) {
        m_runWatch.stop();
        return;
    }
    if (m_link && m_link->IsConnecting()) {
        m_sendStall.invalidate();
        return;
    }
    // A scheduled run whose link went down for good (a reconnect that
    // failed, no other network to serve) has nothing more to send; one whose
    // queue stopped shrinking holds only what the link cannot send (rows of
    // a node without an entry, or whose commands wait); one whose link keeps
    // reconnecting with nothing sent makes no progress. Either way the step
    // ends, and what is left fails its network.
    const int pending = m_doc ? m_doc->GetPendingCommandCount() : 0;
    if (IsConnected()) {
        if (!m_sendGivenUp) {
            if (!m_sendStall.isValid() || pending != m_stallPending) {
                m_stallPending = pending;
                m_sendStall.start();
                return;
            }
            if (m_sendStall.elapsed() < LinkTiming::Ms(kSendStallMs))
                return;
        }
        Disconnect();
    }
    m_runWatch.stop();
    m_sendStall.invalidate();
    TaskStepSend = kStepDone;
}

bool CCommControlForm::StepTablesSound(RunStep step, const QString& notDone)
{
    // Read damaged, the tables would list no network, panels of zeros, no
    // queued command or no cardholder: the step would do nothing, or store
    // events of no one, and pass. Each network listed fails it.
    if (m_doc->CheckStepTables(step))
        return true;
    for (int net = 1; net <= kNetworkCount; ++net) {
        if (HasNetwork(net))
            NetRunResults::Fail(net, notDone);
    }
    return false;
}

void CCommControlForm::CountSendCut(bool connected)
{
    if (TaskStepSend != kStepPosted || !IsScheduledProgramOrTime() || !m_doc)
        return;
    const int resends = CNetCommand(NetKind::NodeCommand, 1, CNetCommandQueue::kMasterNode).m_retries;
    if (!m_sendCuts.LinkChanged(connected, resends, SendProgress()))
        m_sendGivenUp = true;
}

LinkProgress CCommControlForm::SendProgress() const
{
    return {m_doc->GetPendingCommandCount(), m_doc->NetQueue().CountSuspendedEntries()};
}

template <typename Visit>
void CCommControlForm::VisitListedNetworks(RunStep step, NetworkIntTable& done, int& stepState, const QString& notDone,
                                           Visit visit)
{
    ReadControls();
    if (IsConnected())
        Disconnect();
    if (!StepTablesSound(step, notDone)) {
        done.fill(1);
        stepState = kStepDone;
        return;
    }
    // The list as the tables read now, not as they read when it was made.
    FillNetworkCombo();
    for (int net = 1; net <= kNetworkCount; ++net)
        done[net - 1] = m_doc->FindQueuedNet(net) ? 0 : 1;
    // The first listed network is visited whatever network the link served
    // last; the others when they have panels.
    bool first = true;
    for (int net = 1; net <= kNetworkCount; ++net) {
        if (!HasNetwork(net) || (!first && done[net - 1]))
            continue;
        first = false;
        // Logs are read and clocks set once the network's commands are sent;
        // one whose commands are left (its connects failed) holds no other
        // back, and the link does not turn to it while another is read.
        if (m_link->WorkLeftFor(net).commands > 0) {
            m_link->GiveUp(net);
            done[net - 1] = 1;
            NetRunResults::Fail(net, notDone);
            continue;
        }
        SelectAndRefill(net);
        OnOnOffLine();
        // Connected elsewhere (the connect went on to another network's work) is not this network's visit.
        const bool doneHere = visit(IsConnected() && GetSelectedNetwork() == net);
        if (IsConnected())
            Disconnect();
        done[net - 1] = 1;
        if (!doneHere)
            NetRunResults::Fail(net, notDone);
    }
    stepState = kStepDone;
}

void CCommControlForm::OnStepEventLogs()
{
    if (!m_link || !Document())
        return;
    VisitListedNetworks(RunStep::EventLogs, NetEventLogDone, TaskStepEventLogs,
                        QString::fromLatin1(kEventLogsNotCollectedText), [this](bool connected) {
                            if (connected)
                                CollectEventLog();
                            return connected;
                        });
}

void CCommControlForm::OnStepTimeSet()
{
    if (!m_link || !Document())
        return;
    VisitListedNetworks(RunStep::TimeSet, NetTimeSetDone, TaskStepSetTime, QString::fromLatin1(kTimeNotSetText),
                        [this](bool connected) { return connected && RunSetNetTimeDialog(); });
}

void CCommControlForm::OnStepBackup(quintptr wParam)
{
    const bool fromTask = wParam == kBackupFromTask && CurrentTaskMode() == TaskMode::Backup;
    if (fromTask && IsConnected())
        Disconnect();
    if (Document())
        m_doc->OnFileBackup();
    if (fromTask)
        TaskStepBackup = kStepDone;
}
