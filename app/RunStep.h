#pragma once

// The steps of a run that read the installation's tables: the programming
// of the changes, the sending of the queue, and each network's visit for
// its event logs or its time.
enum class RunStep { Program, Send, EventLogs, TimeSet };
