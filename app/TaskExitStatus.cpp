/*
 * Works out the program's exit status from the global task state, and fails the networks of a step
 * left undone. FirstUndoneStep checks the steps in run order: program, send, then event logs for
 * Update or the time for SetTime. Both the pass test and FailNetworksOfUndoneStep rely on that
 * order.
 */
#include "app/TaskExitStatus.h"

#include "app/TaskState.h"
#include "link/NetRunResults.h"

#include <algorithm>

namespace {

bool NoNetworkFailed()
{
    return std::none_of(NetTaskResult.begin(), NetTaskResult.end(), [](int result) { return result == kTaskNetFailed; });
}

// The text naming the first step of the run's task left undone; null when
// every step is done.
const char* FirstUndoneStep(TaskMode mode)
{
    if (mode != TaskMode::Update && mode != TaskMode::SetTime)
        return nullptr;
    if (TaskStepProgram != kStepDone)
        return kNotProgrammedText;
    if (TaskStepSend != kStepDone)
        return kCommandsNotSentText;
    if (mode == TaskMode::Update)
        return TaskStepEventLogs == kStepDone ? nullptr : kEventLogsNotCollectedText;
    return TaskStepSetTime == kStepDone ? nullptr : kTimeNotSetText;
}

bool Passed(TaskMode mode)
{
    // A run-wide failure fails any scheduled mode before its steps are looked at.
    if (mode != TaskMode::None && TaskRunFailed)
        return false;
    switch (mode) {
    case TaskMode::None:
        return true;
    case TaskMode::Update:
    case TaskMode::SetTime:
        return !FirstUndoneStep(mode) && NoNetworkFailed();
    case TaskMode::Backup:
        // A backup passes only when its step is done and TaskBackupResult is 1.
        return TaskStepBackup == kStepDone && TaskBackupResult == 1;
    }
    return false;
}

} // namespace

int TaskExitStatus()
{
    return Passed(CurrentTaskMode()) ? kExitPassed : kExitTaskFailed;
}

void FailNetworksOfUndoneStep(const std::function<bool(int net)>& inRun)
{
    const char* undone = FirstUndoneStep(CurrentTaskMode());
    if (!undone)
        return;
    for (int net = 1; net <= kTaskNetworkCount; ++net) {
        // Each network with any recorded result, passed or failed, or named by inRun, gets the
        // undone step's text.
        if (NetTaskResult[net - 1] != kTaskNetUnused || inRun(net))
            NetRunResults::Fail(net, QString::fromLatin1(undone));
    }
}
