/*
 * Defines the link's shared state tables and run counters. All of them start at zero except
 * NetTaskResult, whose eight entries start as unused. ResetLinkRunState clears the per-connection
 * tables and counters and resets the run results. It leaves NetQueueState, the node link,
 * reprogram and counter tables, TestMode, NetTaskResult and the step states unchanged.
 */
#include "link/LinkState.h"

#include "link/NetRunResults.h"

NetworkByteTable NetQueueState{};
NetworkByteTable NetConnectFailures{};
NetworkByteTable NetReconnectTries{};
NetworkIntTable NetResponsive{};
NetworkIntTable NetEventLogDone{};
NetworkIntTable NetTimeSetDone{};

NodeTable NodeLinkState{};
NodeTable NodeReprogramPending{};
NodeTable NodeCounters{};
NodeFlagTable NodeTimedOut{};
NodeFlagTable NodeAsksForAll{};
NodeFlagTable NodeStatusFlag{};

int RedialCount = 0;
int ConnectCancelled = 0;
int TestMode = 0;
int NakCount = 0;

// Eight explicit entries; any further entries would start at 0, not kTaskNetUnused.
std::array<int, kTaskNetworkCount> NetTaskResult{kTaskNetUnused, kTaskNetUnused, kTaskNetUnused, kTaskNetUnused,
                                                 kTaskNetUnused, kTaskNetUnused, kTaskNetUnused, kTaskNetUnused};

int TaskStepProgram = kStepNotStarted;
int TaskStepSend = kStepNotStarted;
int TaskStepEventLogs = kStepNotStarted;
int TaskStepSetTime = kStepNotStarted;
int TaskStepBackup = kStepNotStarted;

int ProgramDeferred = 0;
int FullSendRequested = 0;

bool IsNodeInRange(int network, int node)
{
    return network >= 1 && network <= kNetworkCount && node >= 1 && node <= kNodesPerNetwork;
}

void ResetLinkRunState()
{
    NetConnectFailures.fill(0);
    NetReconnectTries.fill(0);
    // Filled with 1, not 0: every network counts as answering until a connect fails.
    NetResponsive.fill(1);
    NetEventLogDone.fill(0);
    NetTimeSetDone.fill(0);
    for (auto& row : NodeTimedOut)
        row.fill(0);
    for (auto& row : NodeAsksForAll)
        row.fill(0);
    for (auto& row : NodeStatusFlag)
        row.fill(0);
    RedialCount = 0;
    ConnectCancelled = 0;
    NakCount = 0;
    ProgramDeferred = 0;
    FullSendRequested = 0;
    // The run results are reset together with the tables, so a new connection reports nothing from
    // the last one.
    NetRunResults::Reset();
}
