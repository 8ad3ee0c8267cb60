#include "app/CTaskStepDriver.h"

#include "app/AppObjects.h"
#include "app/CWFDoc.h"
#include "app/TaskState.h"
#include "common/ICommControlForm.h"
#include "common/ProgramObjects.h"
#include "platform/WindowMessages.h"

#include <algorithm>
#include <utility>

namespace {

void Post(int& step, unsigned message, quintptr wParam = 0)
{
    step = kStepPosted;
    PostAppMessage(TaskTargetWindow, message, wParam);
}

// Programming deferred behind queued commands goes once only what the
// networks given up keep is left: the reachable networks' changes must not
// wait on a line that is down.
bool ProgrammingHeldBack()
{
    if (const ICommControlForm* form = GetCommControlForm())
        return form->PendingHoldsProgrammingBack();
    const CWFDoc* doc = GetInstallationDoc();
    return doc && doc->GetPendingCommandCount() != 0;
}

} // namespace

void CTaskStepDriver::OnIdle(QObject* mainWindow)
{
    switch (CurrentTaskMode()) {
    case TaskMode::Update:
        DriveUpdateOrSetTime(mainWindow, TaskStepEventLogs, Msg::TaskStepEventLogs);
        break;
    case TaskMode::Backup:
        DriveBackup(mainWindow);
        break;
    case TaskMode::SetTime:
        DriveUpdateOrSetTime(mainWindow, TaskStepSetTime, Msg::TaskStepSetTime);
        break;
    case TaskMode::None:
        if (ProgramDeferred)
            DriveDeferredProgramming();
        break;
    }
}

bool CTaskStepDriver::Due()
{
    ++m_idleCounter;
    if (m_idleCounter < kIdleCallsPerStep || !TaskTargetWindow)
        return false;
    m_idleCounter = 0;
    return true;
}

void CTaskStepDriver::RequestClose(std::function<void()> beforeEarlyClose)
{
    m_closeRequested = true;
    m_beforeEarlyClose = std::move(beforeEarlyClose);
}

void CTaskStepDriver::WithdrawClose()
{
    if (m_closing)
        return;
    m_closeRequested = false;
    m_beforeEarlyClose = nullptr;
}

bool CTaskStepDriver::CloseOnRequest(QObject* mainWindow, std::initializer_list<int> steps)
{
    if (!m_closeRequested)
        return false;
    if (std::find(steps.begin(), steps.end(), kStepPosted) != steps.end())
        return true;
    const bool undone = std::any_of(steps.begin(), steps.end(), [](int step) { return step != kStepDone; });
    if (undone && m_beforeEarlyClose)
        std::exchange(m_beforeEarlyClose, nullptr)();
    m_closing = true;
    PostAppMessage(mainWindow, Msg::WM_CLOSE);
    return true;
}

void CTaskStepDriver::DriveUpdateOrSetTime(QObject* mainWindow, int& lastStep, unsigned lastMessage)
{
    if (!Due() || CloseOnRequest(mainWindow, {TaskStepProgram, TaskStepSend, lastStep}))
        return;
    if (TaskStepProgram == kStepNotStarted)
        Post(TaskStepProgram, Msg::TaskStepProgram);
    else if (TaskStepProgram == kStepDone && TaskStepSend == kStepNotStarted)
        Post(TaskStepSend, Msg::TaskStepSend);
    else if (TaskStepProgram == kStepDone && TaskStepSend == kStepDone && lastStep == kStepNotStarted) {
        if (ProgramDeferred && !ProgrammingHeldBack()) {
            ProgramDeferred = 0;
            Post(TaskStepProgram, Msg::TaskStepProgram);
        } else {
            Post(lastStep, lastMessage);
        }
    }
    else if (TaskStepProgram == kStepDone && TaskStepSend == kStepDone && lastStep == kStepDone)
        EndUpdateOrSetTime(mainWindow);
}

void CTaskStepDriver::EndUpdateOrSetTime(QObject* mainWindow)
{
    // A panel that asked for its whole memory after the run had programmed
    // is sent it now, not left until the next run meets the same request.
    // One such pass: a request heard after it fails the run in its results
    // rather than keeping the run going pass after pass.
    if (FullSendRequested && !m_fullSendPassTaken) {
        FullSendRequested = 0;
        m_fullSendPassTaken = true;
        TaskStepProgram = kStepNotStarted;
        TaskStepSend = kStepNotStarted;
        return;
    }
    PostAppMessage(mainWindow, Msg::WM_CLOSE);
}

void CTaskStepDriver::DriveBackup(QObject* mainWindow)
{
    if (!Due() || CloseOnRequest(mainWindow, {TaskStepBackup}))
        return;
    if (TaskStepBackup == kStepNotStarted)
        Post(TaskStepBackup, Msg::TaskStepBackup, kBackupFromTask);
    else if (TaskStepBackup == kStepDone)
        PostAppMessage(mainWindow, Msg::WM_CLOSE);
}

void CTaskStepDriver::DriveDeferredProgramming()
{
    if (!Due() || ProgrammingHeldBack())
        return;
    ProgramDeferred = 0;
    PostAppMessage(TaskTargetWindow, Msg::TaskStepProgram);
}
