#pragma once

#include <QString>

// An installation's folder brought back from a backup's copy of it in one
// step. The copy is made beside the live files and prepared there: every
// controller marked to be sent its whole memory and the installation file
// to have data to program (the panels still hold what was sent after the
// backup), and the time the live installation file still owes its networks
// kept (it describes the panels, not the backup's data). Only then does it
// replace the live files. Whatever stops it, the folder holds the old
// installation or, once the next opening has finished what was stopped, the
// restored one marked for a whole reload.

// False, after its message, when the installation could not be restored:
// the folder then holds what it held, or the rest of the restore is left for
// the next opening to complete, as the message says.
bool RestoreInstallationFolder(const QString& copy, const QString& folder, const QString& name);

// Finishes a restore of the folder that was stopped after it began to
// replace files, or drops one stopped before, and says which. False, after
// its message, when it could not: the folder may then hold some restored
// files beside old ones and must not be used.
bool CompleteInterruptedRestore(const QString& folder, const QString& installationFile);
