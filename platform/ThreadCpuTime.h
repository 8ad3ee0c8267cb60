#pragma once

#include <QtGlobal>

#include <optional>

// The processor time, in milliseconds, that the main thread of process pid
// has used; none when no such process can be read. A process at work in a
// long step shows it growing; one stopped, or blocked on a frozen display or
// a share, does not.
std::optional<qint64> MainThreadCpuTimeMs(qint64 pid);
