/*
 * Holds the global state of a scheduled run: which mode is running, the backup result, a run-wide
 * failure flag and its first reason. Per-network results live in NetTaskResult and NetRunResults.
 */
#include "app/TaskState.h"

#include "link/NetRunResults.h"

int TaskModeUpdate = 0;
int TaskModeBackup = 0;
int TaskModeSetTime = 0;

QObject* TaskTargetWindow = nullptr;

int TaskBackupResult = 0;
int TaskRunFailed = 0;

namespace {
QString g_runFailureReason;
} // namespace


// When more than one flag is set, Update wins over Backup and Backup wins over SetTime.
TaskMode CurrentTaskMode()
{
    if (TaskModeUpdate)
        return TaskMode::Update;
    if (TaskModeBackup)
        return TaskMode::Backup;
    if (TaskModeSetTime)
        return TaskMode::SetTime;
    return TaskMode::None;
}

void SetTaskMode(TaskMode mode)
{
    TaskModeUpdate = mode == TaskMode::Update;
    TaskModeBackup = mode == TaskMode::Backup;
    TaskModeSetTime = mode == TaskMode::SetTime;
}

void ResetTaskResults()
{
    NetTaskResult.fill(kTaskNetUnused);
    NetRunResults::Reset();
    TaskBackupResult = 0;
    TaskRunFailed = 0;
    g_runFailureReason.clear();
}

void NoteTaskFailure(const std::vector<int>& networks, const QString& reason)
{
    if (CurrentTaskMode() == TaskMode::None)
        return;
    TaskRunFailed = 1;
    // Only the first non-empty run-wide reason is kept; each failed network gets the reason or a
    // default text.
    if (networks.empty() && g_runFailureReason.isEmpty())
        g_runFailureReason = reason;
    for (const int net : networks)
        NetRunResults::Fail(net, reason.isEmpty() ? QStringLiteral("The programming run could not store its commands.")
                                                  : reason);
}

QString TaskRunFailureReason()
{
    return g_runFailureReason;
}
