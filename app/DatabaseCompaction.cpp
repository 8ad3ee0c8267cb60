#include "app/DatabaseCompaction.h"

#include "app/CWFDoc.h"
#include "common/SharedHelpers.h"
#include "database/DatabaseErrors.h"
#include "database/DatabaseFiles.h"
#include "database/GlobalRecordsets.h"
#include "database/InstallationDatabases.h"
#include "database/Schema.h"
#include "platform/Database.h"
#include "platform/DatabaseException.h"
#include "platform/DurableFiles.h"
#include "platform/MessageBox.h"
#include "platform/ReadFailureWatch.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <new>
#include <vector>

namespace DatabaseCompaction
{
namespace
{
const QString kTemporaryFile = QStringLiteral("Database/Temp.mdb");

// How a step reports a database error, and whether the run goes on.
enum class OnError { Report, Describe, Stop };

// What a step does before its recordsets close.
enum class Before { Nothing, PurgeDeletedCodes, CloseDocumentData };

struct Step
{
    std::vector<Recordset*> sets;
    OnError onError;
    Before before = Before::Nothing;
};

// The recordsets on the file, closed around its compaction, and how a
// failure of it is met.
Step StepOf(const QString& file, CWFDoc& doc)
{
    using namespace DatabaseFiles;
    const auto is = [&file](const char* name) { return file == QLatin1String(name); };
    if (is(Cards))
        return {{&g_setCardBlocks, &g_setCards, &g_setSingleCard}, OnError::Report};
    if (is(EntryCodes))
        return {{&g_setEntryCodes}, OnError::Report, Before::PurgeDeletedCodes};
    if (is(EntryNumbers))
        return {{&g_setPhoneEntries}, OnError::Describe};
    if (is(NetCommands))
        return {{&doc.m_netCommandsSet}, OnError::Describe, Before::CloseDocumentData};
    if (is(NetworkNodes))
        return {{&g_setVLNetworks}, OnError::Describe};
    if (is(Vestrels))
        return {{&g_setVestrels}, OnError::Describe};
    if (is(DisplayMessages))
        return {{&g_setDisplayMessages}, OnError::Describe};
    if (is(DoorValidationGroups))
        return {{&g_setDoorValGroup}, OnError::Describe};
    if (is(FloorValidationGroups))
        return {{&g_setFloorValGroup}, OnError::Describe};
    if (is(Users))
        return {{&g_setUsers, &g_setUserGroups}, OnError::Describe};
    if (is(EventLog))
        return {{&g_setEventLog}, OnError::Describe};
    if (is(FloorNames))
        return {{&g_setFloorNames}, OnError::Describe};
    if (is(Transmitters))
        return {{&g_setTransmitterBlocks, &g_setTransmitters, &g_setSingleXmtr}, OnError::Stop};
    return {{}, OnError::Describe};
}

void PurgeDeletedEntryCodes()
{
    if (!g_setEntryCodes.IsOpen())
        g_setEntryCodes.Open();
    g_setEntryCodes.m_strFilter = QStringLiteral("Deleted = TRUE");
    try {
        g_setEntryCodes.DeleteAll();
    } catch (...) {
        g_setEntryCodes.m_strFilter.clear();
        throw;
    }
    g_setEntryCodes.m_strFilter.clear();
    g_setEntryCodes.Requery();
}

void CompactStep(const QString& installationFolder, const QString& file, const Step& step)
{
    for (Recordset* set : step.sets)
        set->Close();
    CompactDatabaseFile(installationFolder, QStringLiteral("Database/") + file);
    for (Recordset* set : step.sets)
        set->Open();
}
} // namespace

void CompactDatabaseFile(const QString& installationFolder, const QString& relativeName)
{
    const QString target = CWFDoc::BuildPath(CWFDoc::kInstallation, relativeName, installationFolder);
    const QString temporary = CWFDoc::BuildPath(CWFDoc::kInstallation, kTemporaryFile, installationFolder);
    QFile::remove(temporary);
    Database::CompactInto(target, temporary);
    // A rename, not a copy: the file is either the old one or the compacted one.
    errno = 0;
    if (Database::IsOpenFile(target) || !MoveIntoPlace(temporary, target)) {
        const bool denied = errno == EACCES || errno == EPERM;
        const QString text = denied
                                 ? QStringLiteral("ACCESS DENIED: Error copying Temp.mdb during database optimization.\n\nDestination: %1")
                                 : QStringLiteral("Error copying Temp.mdb during database optimization.\n\nDestination: %1");
        ShowMessageBox(text.arg(target));
    }
    QFile::remove(temporary);
}

bool CompactAll(CWFDoc& doc)
{
    if (!GoOfflineForCommand(true, true))
        return false;
    const QString folder = doc.m_strInstallationFolder;
    try {
        for (const DatabaseFileDef& file : Schema::InstallationFiles()) {
            const Step step = StepOf(file.fileName, doc);
            try {
                if (step.before == Before::PurgeDeletedCodes)
                    PurgeDeletedEntryCodes();
                else if (step.before == Before::CloseDocumentData)
                    doc.OpenInstallation(false);
                CompactStep(folder, file.fileName, step);
            } catch (const DatabaseException& error) {
                if (step.onError == OnError::Describe) {
                    ShowDatabaseError(error);
                    continue;
                }
                ShowDatabaseExceptionReport(error);
                if (step.onError == OnError::Stop)
                    return false;
            }
        }
    } catch (const std::bad_alloc&) {
        ShowMemoryExceptionReport();
        return false;
    }
    return true;
}

void Optimize(CWFDoc& doc)
{
    const bool compacted = CompactAll(doc);
    // A run that ended after the document closed its data still reopens it,
    // so the program is not left without its databases.
    if (!compacted && !g_bDatabasesClosed)
        return;
    // A reopen that failed part way (a file left read-only) leaves some
    // recordsets closed; nothing may run on such a half-open installation.
    const ReadFailureWatch reads;
    if (!doc.OnSaveDocument(doc.GetPathName())) {
        // The installation to go back to is the one that failed: the program closes.
        doc.AbandonOpening(doc.GetPathName(), reads);
        return;
    }
    if (!compacted)
        return;
    MarkDataToProgram();
    ShowMessageBox(QStringLiteral("The internal database has been optimized."));
}
} // namespace DatabaseCompaction
