/*
 * Keeps, for each task network numbered 1 to kTaskNetworkCount, the texts that explain how its run
 * went, and sets NetTaskResult as failures and answers come in. Fail and ConnectFailed mark a
 * network failed at once. Answered passes it only when no failure reason was recorded. Settle runs
 * once the work is over: it adds failures for commands still queued, suspended nodes and
 * whole-memory requests left unsent, filtering the command store per network and clearing the
 * filter at the end. ReasonLine and NoteLine join the texts for display, and Reset clears them for
 * a new run.
 */
#include "link/NetRunResults.h"

#include "link/CNetCommandQueue.h"
#include "link/INetCommandStore.h"
#include "link/LinkState.h"
#include "link/NodeAddress.h"

#include <QStringList>

#include <array>

namespace NetRunResults {

namespace {
// Texts of one network's run. reasons and notes hold each text once, in the order first seen.
struct NetworkRun
{
    QStringList reasons;
    // The reason a connect failed, kept apart from reasons. Answered clears it, and ReasonLine
    // puts it first.
    QString connectReason;
    QStringList notes;
};

// Indexed by network minus one, so network 1 is g_runs[0].
std::array<NetworkRun, kTaskNetworkCount> g_runs;

// Every public function checks this first and does nothing, or returns an empty string, for 0,
// negative or too large numbers.
bool InRange(int net)
{
    return net >= 1 && net <= kTaskNetworkCount;
}

// Network 1 gives 'A' and network 3 gives 'C'. There is no range check, so callers pass a valid
// network.
QChar Letter(int net)
{
    return QChar(u'A' + (net - 1));
}

// A connect's reason is the line's own text ("Disconnected: No Answer"),
// which has no full stop of its own to part it from the next sentence.
QString AsSentence(const QString& reason)
{
    // An empty reason, or one already ending in '.', '!' or '?', is returned as it is. "No Answer"
    // becomes "No Answer.".
    if (reason.isEmpty() || reason.endsWith(QLatin1Char('.')) || reason.endsWith(QLatin1Char('!'))
        || reason.endsWith(QLatin1Char('?')))
        return reason;
    return reason + QLatin1Char('.');
}
} // namespace

void Reset()
{
    // Clears only the kept texts. NetTaskResult is left as it is.
    g_runs = {};
}

void Fail(int net, const QString& reason)
{
    if (!InRange(net))
        return;
    // The network is failed even when the same reason was already recorded.
    NetTaskResult[net - 1] = kTaskNetFailed;
    QStringList& reasons = g_runs[net - 1].reasons;
    if (!reasons.contains(reason))
        reasons.append(reason);
}

void Note(int net, const QString& text)
{
    if (!InRange(net))
        return;
    QStringList& notes = g_runs[net - 1].notes;
    if (!notes.contains(text))
        notes.append(text);
}

void Answered(int net)
{
    if (!InRange(net))
        return;
    // A connect that was answered leaves no connect reason behind, so an earlier failed attempt no
    // longer shows.
    g_runs[net - 1].connectReason.clear();
    // The run still fails if any reason was recorded before the answer.
    NetTaskResult[net - 1] = g_runs[net - 1].reasons.isEmpty() ? kTaskNetPassed : kTaskNetFailed;
}

void ConnectFailed(int net, const QString& reason)
{
    if (!InRange(net))
        return;
    NetTaskResult[net - 1] = kTaskNetFailed;
    g_runs[net - 1].connectReason = reason;
}

QString ReasonLine(int net)
{
    if (!InRange(net))
        return QString();
    // Works on a copy, so the prepend below leaves the stored reasons unchanged.
    QStringList reasons = g_runs[net - 1].reasons;
    const QString& connectReason = g_runs[net - 1].connectReason;
    // Skips the connect reason if it is already listed in either form. For example, reasons {"Node
    // A1 is suspended."} and connect reason "Disconnected: No Answer" give "Disconnected: No
    // Answer. Node A1 is suspended.".
    if (!connectReason.isEmpty() && !reasons.contains(connectReason) && !reasons.contains(AsSentence(connectReason)))
        reasons.prepend(AsSentence(connectReason));
    return reasons.join(QLatin1Char(' '));
}

QString NoteLine(int net)
{
    return InRange(net) ? g_runs[net - 1].notes.join(QLatin1Char(' ')) : QString();
}

void Settle(CNetCommandQueue& queue, INetCommandStore& store)
{
    for (int net = 1; net <= kTaskNetworkCount; ++net) {
        // A network that did not take part but still has nodes in the queue is checked for queued
        // commands. Any it has fail it here.
        const bool tookPart = NetTaskResult[net - 1] != kTaskNetUnused;
        if (!tookPart && queue.CountNodes(net) == 0)
            continue;
        // Narrows the store to this network so the counts below cover only its commands.
        store.FilterNetCommands(QStringLiteral("Net = %1").arg(net));
        const int queued = store.CountQueuedCommands();
        if (queued == 1)
            Fail(net, QStringLiteral("1 command is still queued."));
        else if (queued > 1)
            Fail(net, QStringLiteral("%1 commands are still queued.").arg(queued));
        // The node checks below are made only for networks that took part in the run.
        if (!tookPart)
            continue;
        for (int node = 1; node <= CNetCommandQueue::kNodes; ++node) {
            // A panel the installation does not have fails nothing of its run.
            if (!queue.IsConfigured(net, node))
                continue;
            if (NodeLinkState[net - 1][node - 1] == kNodeStateFailed)
                Fail(net, QStringLiteral("Node %1 is suspended.").arg(NodeName(net, node)));
            // A request for the whole memory that no programming run took up,
            // or whose commands are still queued.
            const CNetQueueNode* entry = queue.GetNode(net, node);
            // Fails the run when the queue entry is still marked to reprogram everything, or when
            // the node still has queued commands.
            if (entry && NodeAsksForAll[net - 1][node - 1]
                && (entry->m_reprogramAll || store.HasQueuedCommand(net, node)))
                Fail(net, QStringLiteral("Node %1 asked for its whole memory, which was not sent.").arg(NodeName(net, node)));
        }
    }
    // Lifts the filter so later store queries see every network again.
    store.FilterNetCommands(QString());
}

QString NodeName(int net, int node)
{
    // Network 2, node 5 gives "B5".
    return QStringLiteral("%1%2").arg(QString(Letter(net)), QString::number(node));
}

QString Addressee(int net, int node)
{
    // Node 0 names the whole network.
    if (node == 0)
        return QStringLiteral("network %1").arg(Letter(net));
    if (node == NodeAddress::kAllNodes)
        return QStringLiteral("all nodes of network %1").arg(Letter(net));
    return QStringLiteral("node ") + NodeName(net, node);
}

} // namespace NetRunResults
