#pragma once

#include <functional>

// Exit statuses of the program, for whoever started it (cron, a systemd timer).
inline constexpr int kExitPassed = 0;
// The start was refused: a bad parameter, no installation, another copy busy.
inline constexpr int kExitRefused = 1;
// A scheduled run ended with a step undone or a step, network or backup failed.
inline constexpr int kExitTaskFailed = 2;

// What each network of a run is told of a step the run left undone.
inline constexpr const char* kNotProgrammedText = "The network was not programmed.";
inline constexpr const char* kCommandsNotSentText = "The network's commands were not sent.";
inline constexpr const char* kEventLogsNotCollectedText = "The network's event logs were not collected.";
inline constexpr const char* kTimeNotSetText = "The network's time was not set.";

// The status of the run now ending, from its recorded results: a scheduled run
// passes only when every step of its mode is done and nothing it recorded
// failed. An interactive run passes.
int TaskExitStatus();

// A network of a programming or time-setting run passes only when every step
// of the run was done: should one be left undone (the run was closed by
// another start, or ended early), each network that took part or that
// inRun names fails, naming the first step left undone.
void FailNetworksOfUndoneStep(const std::function<bool(int net)>& inRun);
