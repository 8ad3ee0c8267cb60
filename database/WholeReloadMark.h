#pragma once

#include <QString>

// Marks every controller of the installation in the folder to be sent its
// whole memory, and its installation file to have data to program: once the
// folder holds other databases than the panels were last sent (a restore),
// the record of what was sent no longer says what the panels hold.
// False when a mark could not be written.
bool MarkInstallationForWholeReload(const QString& installationFolder);
