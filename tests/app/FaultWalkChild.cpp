#include "app/AppObjects.h"
#include "app/CWFDoc.h"
#include "app/TaskLogMessageBoxes.h"
#include "app/TaskSchedulerLog.h"
#include "app/TaskState.h"
#include "database/CInstallation.h"
#include "database/CInstallationBackup.h"
#include "database/EventLogMaintenance.h"
#include "database/InstallationsList.h"
#include "database/GlobalRecordsets.h"
#include "link/CNetCommand.h"
#include "link/NetCommandKinds.h"
#include "platform/Clock.h"
#include "platform/Profile.h"

#include <QCoreApplication>
#include <QDate>

#include <algorithm>

// One operation of the fault walk, in a process of its own that the test
// preloads with the fault library. As a scheduled run does, it writes each
// message to the task log and ends with its result line; the exit code is
// 0 on success, 1 on a failure it reported.
//
//   fault_walk_child program <installation file>
//   fault_walk_child store <installation file>  (one command, as the queue stores one)
//   fault_walk_child backup <folder>     (of the profile's first installation)
//   fault_walk_child restore <backup log>
//   fault_walk_child open <installation file>  (opened and closed again)
//   fault_walk_child list <folder>       (the backups, as the restore list shows them)
//   fault_walk_child split <installation file> <yyyy-MM-dd>
//   fault_walk_child clear <installation file>
namespace {

void LogLine(const QString& line)
{
    TaskSchedulerLog::Append(TaskSchedulerLog::FilePath(), QLatin1Char('\n') + line);
}

bool Program(const QString& installation)
{
    CWFDoc doc;
    if (!doc.OnOpenDocument(installation))
        return false;
    const bool programmed = doc.PrepareNetworkProgramming(0, 0) == 1;
    doc.OnCloseDocument();
    return programmed;
}

bool StoreOne(const QString& installation)
{
    CWFDoc doc;
    if (!doc.OnOpenDocument(installation))
        return false;
    const bool stored = doc.StoreNetCommand(CNetCommand(NetKind::NodeCommand, 1, 1, NetCommandData{1}));
    doc.OnCloseDocument();
    return stored;
}

// As the program backs up: with the listed installation open, its data
// closed around the copies and opened again.
bool Backup(const QString& folder)
{
    CWFDoc doc;
    if (!doc.OnOpenDocument(Profile::GetString(QStringLiteral("Installations"), CInstallation::ProfileKey(1))))
        return false;
    const auto dataSwitch = [&doc](bool open) { doc.OpenInstallation(open); };
    const auto runFailed = [] { return TaskRunFailed != 0; };
    TaskBackupResult = CInstallationBackup::RunScheduled(folder, dataSwitch, runFailed) ? 1 : 0;
    doc.OnCloseDocument();
    return TaskBackupResult == 1;
}

bool OpenAndClose(const QString& installation)
{
    CWFDoc doc;
    if (!doc.OnOpenDocument(installation))
        return false;
    doc.OnCloseDocument();
    return true;
}

bool Restore(const QString& log)
{
    CInstallationBackup backup;
    backup.SetLogPath(log);
    return backup.Restore(false);
}

bool ListBackups()
{
    return !InstallationsList(InstallationsList::kBackupsMode).Fill(false).empty();
}

bool EventLogWork(const QString& installation, const QString& operation, const QString& date)
{
    CWFDoc doc;
    if (!doc.OnOpenDocument(installation))
        return false;
    SetInstallationDoc(&doc);
    const bool done = operation == QLatin1String("split")
                          ? EventLogMaintenance::SplitEventLog(doc.m_strInstallationFolder,
                                                               QDate::fromString(date, Qt::ISODate))
                          : EventLogMaintenance::ClearEventLog(g_setEventLog);
    SetInstallationDoc(nullptr);
    doc.OnCloseDocument();
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3)
        return 2;
    const QString operation = arguments[1];
    const TaskMode mode = operation == QLatin1String("program")  ? TaskMode::Update
                          : operation == QLatin1String("backup") ? TaskMode::Backup
                                                                 : TaskMode::None;
    ResetTaskResults();
    SetTaskMode(mode);
    const QString taskLog = TaskSchedulerLog::FilePath();
    TaskSchedulerLog::WriteStart(taskLog, TaskSchedulerLog::StartLine(mode, Clock::Current().NowLocal(), operation));
    bool done = false;
    {
        const TaskLogMessageBoxes boxes(LogLine);
        if (operation == QLatin1String("program"))
            done = Program(arguments[2]);
        else if (operation == QLatin1String("store"))
            done = StoreOne(arguments[2]);
        else if (operation == QLatin1String("backup"))
            done = Backup(arguments[2]);
        else if (operation == QLatin1String("restore"))
            done = Restore(arguments[2]);
        else if (operation == QLatin1String("open"))
            done = OpenAndClose(arguments[2]);
        else if (operation == QLatin1String("list"))
            done = ListBackups();
        else
            done = EventLogWork(arguments[2], operation, arguments.value(3));
    }
    if (Profile::HasFailedWrite() || Profile::HasFailedRead())
        NoteTaskFailure();
    TaskSchedulerLog::Append(taskLog, TaskSchedulerLog::ResultLines(mode, NetTaskResult, TaskBackupResult,
                                                                    TaskSchedulerLog::NetReasons(), TaskRunFailed != 0));
    const bool networkFailed =
        std::any_of(NetTaskResult.begin(), NetTaskResult.end(), [](int result) { return result == kTaskNetFailed; });
    return done && !TaskRunFailed && !networkFailed ? 0 : 1;
}
