#pragma once

#include "database/CInstallation.h"
#include "platform/Profile.h"

#include <QFileInfo>
#include <QString>

// How many entries of the installations list lead to the file, by whatever path.
inline int InstallationEntriesNaming(const QString& file)
{
    int entries = 0;
    for (int slot = 1; slot <= CInstallation::kMaxInstallations; ++slot) {
        const QString entry = Profile::GetString("Installations", CInstallation::ProfileKey(slot));
        entries += !entry.isEmpty() && QFileInfo(entry).canonicalFilePath() == QFileInfo(file).canonicalFilePath();
    }
    return entries;
}
