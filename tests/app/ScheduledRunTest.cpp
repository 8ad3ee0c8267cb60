#include "app/CSingleInstance.h"
#include "app/PendingTimeSetting.h"
#include "app/TaskExitStatus.h"
#include "app/TaskSchedulerLog.h"
#include "database/CInstallation.h"
#include "database/CInstallationBackup.h"
#include "database/EventLogMaintenance.h"
#include "database/FolderCopy.h"
#include "database/GlobalRecordsets.h"
#include "database/Schema.h"
#include "image/CVLMemory.h"
#include "link/LinkConnection.h"
#include "link/NetCommandKinds.h"
#include "link/NetRunResults.h"
#include "link/PacketBuilder.h"
#include "link/StoredEventRules.h"
#include "link/WireFrame.h"
#include "platform/Archive.h"
#include "platform/Clock.h"
#include "platform/ControlRegistry.h"
#include "platform/Database.h"
#include "platform/DatabaseException.h"
#include "platform/DurableFiles.h"
#include "platform/OleDate.h"
#include "platform/PrivateProfile.h"
#include "platform/ProgramFolder.h"
#include "platform/Profile.h"
#include "platform/SqlStatement.h"
#include "tests/app/AnnexController.h"
#include "tests/app/PanelBanks.h"
#include "tests/app/ProgrammingRunFixture.h"
#include "tests/fixtures/ModemOnLine.h"
#include "tests/fixtures/PanelLine.h"
#include "tests/fixtures/SimulatedNetwork.h"
#include "tests/linkforms/EventCollectionFixture.h"
#include "tests/support/BoundedRun.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FlippedIndexedValue.h"
#include "tests/support/HotJournal.h"
#include "tests/support/InstallationEntries.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/FlippedIndexedValue.h"
#include "tests/support/ZeroedTableRows.h"
#include "zonectl/QZIdentifiers.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <csignal>
#include <sys/types.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <gtest/gtest.h>


namespace {

// The whole run waits on nothing real: a bound far above what it takes,
// so that only a run that does not end fails.
constexpr int kRunBoundMs = 90000;
// The same for a run at the link's own timing, whose passes over addresses
// without a panel take minutes.
constexpr int kOwnTimingRunBoundMs = 600000;
// How often a run to be cut is looked at while it waits for its cut.
constexpr int kCutWatchMs = 20;
const char* const kLinkTimeScale = "0.02";

// The built program run unattended, as the task scheduler starts it, on the
// demo installation whose network A (nodes 1-3) is simulated on a
// pseudo-terminal at COM1.
class ScheduledRun : public ProgrammingRun
{
protected:
    // The site backed up as the backup set "B", unattended as a scheduled
    // backup makes it, and that set restored.
    void MakeBackupB()
    {
        CInstallationBackup backup;
        backup.SetUnattended(true);
        backup.SetPaths(m_env.Path("Backups"), QStringLiteral("B"));
        ASSERT_TRUE(backup.RunBackup());
    }
    QString BackupBLog() { return m_env.Path("Backups") + QStringLiteral("/B/B.wfb"); }
    void RestoreBackupB()
    {
        CInstallationBackup restore;
        restore.SetLogPath(BackupBLog());
        ASSERT_TRUE(restore.Restore(false));
    }

    // The nodes of network 1 are owed their whole memory: a programming step
    // then has work to send.
    void OweWholeMemory(std::initializer_list<int> nodes)
    {
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        for (int node : nodes) {
            ASSERT_TRUE(g_setVestrels.FindByAddress(1, node));
            g_setVestrels.Edit();
            g_setVestrels.m_Flags |= 1; // everything to the node
            g_setVestrels.Update();
        }
        m_doc.SetDataToProgram(1);
        m_doc.OnCloseDocument();
    }

    void SetUp() override
    {
        ProgrammingRun::SetUp();
        if (HasFatalFailure())
            return;
        m_path = m_doc.GetPathName();
        // The simulated panels' link password; the log then holds the panels' events alone.
        ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 1"));
        g_setVLNetworks.Edit();
        g_setVLNetworks.m_Password = QStringLiteral("123456");
        g_setVLNetworks.Update();
        m_daylightSavings = g_setVLNetworks.m_DaylightSavings;
        m_hoursOffset = g_setVLNetworks.m_HoursOffset;
        g_setEventLog.DeleteAll();
        m_doc.OnCloseDocument();

        Profile::WriteString(QStringLiteral("Ports"), QStringLiteral("COM1"), line.SlavePath());
        Profile::WriteString(QStringLiteral("Recent File List"), QStringLiteral("File1"), m_path);
        Profile::WriteString(QStringLiteral("Installations"), QStringLiteral("Installation 1"), m_path);
        Profile::WriteInt(QStringLiteral("Setup"), QStringLiteral("First launch of Wardix"), 0);
        for (int node : {1, 2, 3})
            line.WithNode(node, [](PanelSimulator& panel) { panel.SetStatusRecord(PanelSimulator::SupportedStatus()); });
    }

    // Runs the program with one parameter; its exit code, or -1 when it
    // crashed or did not end within the bound.
    int RunProgram(const QString& parameter, const QProcessEnvironment& extra = {})
    {
        return RunBounded(WARDIX_PROGRAM, {parameter}, ProgramEnvironment(extra),
                          m_linkTimeScale == kLinkTimeScale ? kRunBoundMs : kOwnTimingRunBoundMs);
    }

    // Starts the built program's \A and waits until it logs in to the panels to send.
    void StartUpdateUntilItSends(QProcess& run)
    {
        std::atomic<bool> sending{false};
        line.SetRequestHook([&](const QByteArray& request) {
            if ((Frame::ByteAt(request, Frame::kCodeOffset) & 0x7F) == NetKind::LinkLogin)
                sending = true;
            return PanelLine::RequestAction::Answer;
        });
        run.setProcessEnvironment(ProgramEnvironment({}));
        run.start(WARDIX_PROGRAM, {"\\A"});
        ASSERT_TRUE(run.waitForStarted());
        while (!sending && run.state() != QProcess::NotRunning)
            run.waitForFinished(kCutWatchMs);
        line.SetRequestHook({});
    }

    // Runs the program with one parameter and kills it, as a power cut
    // would, while the panels hold back their answer to the first request
    // cutAt picks (called on the line's thread, for every request in turn).
    // True when the run was cut there.
    bool RunProgramCut(const QString& parameter, const std::function<bool(const QByteArray&)>& cutAt)
    {
        std::atomic<bool> reached{false};
        line.SetRequestHook([&](const QByteArray& request) {
            if (reached || cutAt(request)) {
                reached = true;
                return PanelLine::RequestAction::Hold;
            }
            return PanelLine::RequestAction::Answer;
        });
        QProcess process;
        process.setProcessEnvironment(ProgramEnvironment({}));
        process.start(WARDIX_PROGRAM, {parameter});
        EXPECT_TRUE(process.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!reached && process.state() != QProcess::NotRunning && waited.elapsed() < kRunBoundMs)
            process.waitForFinished(kCutWatchMs);
        process.kill();
        process.waitForFinished();
        line.SetRequestHook({});
        return reached && process.exitStatus() == QProcess::CrashExit;
    }

    QProcessEnvironment ProgramEnvironment(const QProcessEnvironment& extra) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(extra);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("WARDIX_HOME", m_env.ProgramFolderPath());
        environment.insert("WARDIX_PROFILE", m_env.ProfilePath());
        environment.insert("WARDIX_CONTROL_REGISTRY", m_env.Path("ControlRegistry.conf"));
        if (m_linkTimeScale.isEmpty())
            environment.remove("WARDIX_LINK_TIME_SCALE");
        else
            environment.insert("WARDIX_LINK_TIME_SCALE", m_linkTimeScale);
        for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(xdg, m_env.Path("xdg"));
        QDir().mkpath(m_env.Path("xdg"));
        QFile::setPermissions(m_env.Path("xdg"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return environment;
    }

    // The installation as a task names it: below the Installations folder,
    // with backslashes.
    QString NamedInstallation() const
    {
        return QDir(m_env.Path("home/Installations")).relativeFilePath(m_path).replace('/', '\\');
    }

    QString SiteDatabases() const { return QFileInfo(m_path).absolutePath() + "/Database/"; }

    // The rows of a table of the installation; -1 when it cannot be read.
    qint64 Rows(const QString& file, const QString& table) const
    {
        qint64 count = -1;
        {
            const auto database = Database::Open(SiteDatabases() + file);
            SqlStatement query(database->Handle(), "SELECT COUNT(*) FROM [" + table + "]");
            if (query.Step())
                count = query.Int64(0);
        }
        Database::CloseAllConnections();
        return count;
    }

    static QString Log()
    {
        QFile log(TaskSchedulerLog::FilePath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    void GiveEvents(int node, int count)
    {
        line.WithNode(node, [&](PanelSimulator& panel) {
            for (int i = 0; i < count; ++i)
                panel.AddStoredEvent(EventCollection::StoredEventOf(node, i));
        });
    }

    // The log of the last run of any kind alone.
    static QString LastTaskLog()
    {
        const QString log = Log();
        return log.mid(log.lastIndexOf(QRegularExpression(" Start[ -]auto")));
    }

    // The log of the last run alone.
    static QString LastRunLog()
    {
        const QString log = Log();
        return log.mid(log.lastIndexOf("Start auto-update"));
    }

    // The line of the last run's log just before "Net A failed.".
    static QString ReasonBeforeNetAFailed()
    {
        const QStringList lines = LastRunLog().split("\r\n");
        const qsizetype failed = lines.indexOf("Net A failed.");
        return failed >= 1 ? lines[failed - 1] : QStringLiteral("no \"Net A failed.\" in: ") + LastRunLog();
    }

    // A run with nothing in the way passes and leaves the panels equal to the files.
    void ExpectACleanRunPasses()
    {
        line.SetRequestHook({});
        ASSERT_EQ(RunProgram("\\A"), 0);
        EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
        EXPECT_FALSE(LastRunLog().contains("failed")) << LastRunLog().toStdString();
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        EXPECT_EQ(m_doc.GetPendingCommandCount(), 0);
        ExpectPanelBanksEqualTheFiles(m_doc, line, {1, 2, 3});
        m_doc.OnCloseDocument();
    }

    // The fault seam, making the call of that kind ("write", "open" or
    // "read") on files whose path holds match fail at that count.
    QProcessEnvironment FaultAt(const QString& match, const char* kind, const char* at) const
    {
        QProcessEnvironment fault;
        fault.insert("LD_PRELOAD", FAULT_LIBRARY);
        fault.insert("WARDIX_FAULT_ROOT", m_env.Root());
        fault.insert("WARDIX_FAULT_MATCH", match);
        fault.insert("WARDIX_FAULT_KIND", kind);
        fault.insert("WARDIX_FAULT_AT", at);
        return fault;
    }

    // One save of an editor in a process that is then killed with the
    // installation open, as a power cut would end it.
    void KillAfterSave(const QString& save)
    {
        ChildProcess child(QStringLiteral(SAVE_THEN_KILL_CHILD), m_env.ProfilePath());
        ASSERT_EQ(child.Run({m_path, save}, kRunBoundMs), ChildProcess::kKilled) << "the save failed";
    }

    // What the databases give now is in the panel files and in the panels:
    // a programming run finds nothing more to send.
    void ExpectThePanelsHoldWhatTheDatabasesGive()
    {
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ExpectPanelBanksEqualTheFiles(m_doc, line, {1, 2, 3});
        EXPECT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
        EXPECT_EQ(m_doc.GetPendingCommandCount(), 0) << "a change was left unsent";
        m_doc.ClearNetCommands();
        m_doc.OnCloseDocument();
    }

    static bool IsRequestTo(const QByteArray& frame, std::uint8_t address, std::uint8_t kind)
    {
        return Frame::ByteAt(frame, Frame::kAddressOffset) == address
            && (Frame::ByteAt(frame, Frame::kCodeOffset) & 0x7F) == kind;
    }

    // Link logins sent from the traffic's entry from on: one for each connect.
    int LoginsSince(qsizetype from) const
    {
        const QList<PanelLine::Traffic> traffic = line.TrafficLog();
        int logins = 0;
        for (qsizetype i = from; i < traffic.size(); ++i)
            logins += traffic[i].fromProgram && IsRequestTo(traffic[i].frame, 0x11, NetKind::LinkLogin);
        return logins;
    }

    // The last run passed network A, and named the panel at the node once,
    // as no failure.
    static void ExpectPassedNamingTheStray(int node)
    {
        const QString log = LastRunLog();
        const QString named =
            QStringLiteral("A panel answers at node A%1, which the installation does not have.").arg(node);
        EXPECT_TRUE(log.contains(named + "\r\nNet A passed.")) << log.toStdString();
        EXPECT_EQ(log.count(named), 1) << log.toStdString();
        EXPECT_FALSE(log.contains("failed")) << log.toStdString();
        EXPECT_FALSE(log.contains("not collected")) << log.toStdString();
    }

    // A controller row, with its image, for the node of the network row.
    void AddController(int net, int node, std::int32_t networkRow)
    {
        const QString file = QStringLiteral("Vestrel%1%2.dat").arg(net).arg(node);
        g_setVestrels.AddNew();
        g_setVestrels.m_VestrelName = QStringLiteral("Panel ") + NetRunResults::NodeName(net, node);
        g_setVestrels.m_NetAddress = static_cast<std::uint8_t>(net);
        g_setVestrels.m_NodeAddress = static_cast<std::uint8_t>(node);
        g_setVestrels.m_NodeID = networkRow;
        g_setVestrels.m_FileName = file;
        g_setVestrels.m_PanelType = 1;
        g_setVestrels.Update();
        CVLMemory image;
        ASSERT_TRUE(image.LoadFile(m_doc.BuildPath(CWFDoc::kVestrels, file), 1, static_cast<std::uint8_t>(net * 10 + node),
                                   {'0', '0', '1'}));
    }

    PanelLine line{EventCollection::kNetA, {1, 2, 3}};
    // The link's timing in the runs, as a fraction of its own; empty for its own.
    QString m_linkTimeScale = kLinkTimeScale;
    QString m_path;
    bool m_daylightSavings = false;
    int m_hoursOffset = 0;
};

TEST_F(ScheduledRun, UpdateProgramsThePanelsCollectsTheirLogsAndPasses)
{
    GiveEvents(1, 40);
    GiveEvents(3, 300);
    ASSERT_EQ(RunProgram("\\A"), 0);
    const QString log = Log();
    EXPECT_TRUE(log.contains("\r\nNet A passed.")) << log.toStdString();
    EXPECT_FALSE(log.contains("failed")) << log.toStdString();

    ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
    EXPECT_EQ(m_doc.GetPendingCommandCount(), 0);
    ExpectPanelBanksEqualTheFiles(m_doc, line, {1, 2, 3});
    EventCollection::ExpectLogHolds({{1, 40}, {3, 300}});
    // Started with no schedule bar registered, the program registered the one shipped beside it.
    EXPECT_EQ(ControlRegistry(m_env.Path("ControlRegistry.conf")).InprocServer(QString::fromLatin1(QZ::kClsidQZCtrl)),
              QFileInfo(QStringLiteral(WARDIX_PROGRAM)).absolutePath() + QStringLiteral("/zonectl/libzonectl.so"));
    for (int node : {1, 2, 3})
        line.WithNode(node, [&](PanelSimulator& panel) { EXPECT_EQ(panel.StoredEventCount(), 0) << node; });
}

// Nothing at all answers at A4-A8, where the installation has no panel.
TEST_F(ScheduledRun, EmptyAddressesCostOnlyTheirPollsAndEveryLogIsReadInOneRun)
{
    for (int node = 4; node <= 8; ++node)
        line.SetNodeMode(node, PanelLine::NodeMode::Silent);
    ASSERT_EQ(RunProgram("\\A"), 0);
    EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
    EXPECT_EQ(LoginsSince(0), 2) << "one connect to send, one for the event logs: no reconnect";
    for (int node = 1; node <= 8; ++node) {
        int polls = 0;
        for (const PanelLine::Traffic& t : line.TrafficLog())
            polls += t.fromProgram && IsRequestTo(t.frame, static_cast<std::uint8_t>(0x10 | node), NetKind::StatusPoll);
        // A poll and its resend at an empty address in each connect's pass.
        if (node <= 3) {
            EXPECT_GE(polls, 2) << "each connect polls A" << node;
        } else {
            EXPECT_EQ(polls, 4) << "each connect polls A" << node;
        }
    }
    ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
    ExpectPanelBanksEqualTheFiles(m_doc, line, {1, 2, 3});
    m_doc.OnCloseDocument();

    // Nothing left to program, and a profile that knows none of the empty addresses.
    ASSERT_TRUE(Profile::RemoveKey(QStringLiteral("Node States"), QStringLiteral("Network A")));
    for (int node : {1, 2, 3})
        GiveEvents(node, 10);
    const qsizetype before = line.TrafficLog().size();
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
    EXPECT_EQ(LoginsSince(before), 1);
    ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
    EventCollection::ExpectLogHolds({{1, 10}, {2, 10}, {3, 10}});
    m_doc.OnCloseDocument();
}

// A panel is often wired and powered before the operator installs it: it
// answers where the installation has no controller, and fails no run.
TEST_F(ScheduledRun, PanelNotYetInstalledFailsNoRunAndEveryControllersLogIsRead)
{
    WirePanel(line, 4);
    for (int node = 5; node <= 8; ++node)
        line.SetNodeMode(node, PanelLine::NodeMode::Silent);
    for (int node : {1, 2, 3, 4})
        GiveEvents(node, 10);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
        ExpectPassedNamingTheStray(4);
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        EXPECT_EQ(m_doc.GetPendingCommandCount(), 0);
        ExpectPanelBanksEqualTheFiles(m_doc, line, {1, 2, 3});
        EventCollection::ExpectLogHolds({{1, 10}, {2, 10}, {3, 10}});
        m_doc.OnCloseDocument();
        line.WithNode(4, [](PanelSimulator& panel) { EXPECT_EQ(panel.StoredEventCount(), 10); });
    }
}

// The walk over the logs used to end at such a panel: a controller above it
// never had its log read.
TEST_F(ScheduledRun, ControllerAboveAPanelNotYetInstalledHasItsLogRead)
{
    ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
    ASSERT_TRUE(g_setVestrels.FindByAddress(1, 3));
    g_setVestrels.Edit();
    g_setVestrels.m_NodeAddress = 5;
    g_setVestrels.Update();
    m_doc.OnCloseDocument();
    WirePanel(line, 5);
    for (int node : {4, 6, 7, 8})
        line.SetNodeMode(node, PanelLine::NodeMode::Silent);
    for (int node : {1, 2, 3, 5})
        GiveEvents(node, 10);
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    ExpectPassedNamingTheStray(3);
    ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
    EventCollection::ExpectLogHolds({{1, 10}, {2, 10}, {5, 10}});
    m_doc.OnCloseDocument();
    line.WithNode(3, [](PanelSimulator& panel) { EXPECT_EQ(panel.StoredEventCount(), 10); });
}

TEST_F(ScheduledRun, UpdateWithTheMasterQuietEndsAndFails)
{
    line.SetNodeMode(1, PanelLine::NodeMode::Quiet);
    EXPECT_EQ(RunProgram("\\A"), kExitTaskFailed);
    const QString log = Log();
    EXPECT_TRUE(log.contains("\r\nNet A failed.")) << log.toStdString();
    EXPECT_TRUE(log.contains("End auto-update")) << log.toStdString();
}

TEST_F(ScheduledRun, ExitStatusFollowsTheResultsWhetherOrNotTheLogOpens)
{
    enum class LogFate { Kept, GoneMidRun, BlockedAtStart };
    // An installation-update run names the installation below the Installations folder.
    const QString named = NamedInstallation();
    struct Case
    {
        QString parameter;
        bool masterQuiet;
        LogFate log;
        int status;
        const char* resultLine;
    };
    const Case cases[] = {
        {"\\T", true, LogFate::Kept, kExitTaskFailed, "\r\nNet A set time failed."},
        {"\\B", false, LogFate::Kept, kExitPassed, "\r\nAuto-backup passed."},
        {"\\A", true, LogFate::GoneMidRun, kExitTaskFailed, nullptr},
        {"\\A", false, LogFate::GoneMidRun, kExitPassed, nullptr},
        {"\\A", false, LogFate::BlockedAtStart, kExitRefused, nullptr},
        {named, true, LogFate::Kept, kExitTaskFailed, "\r\nNet A failed."},
    };
    const QString logPath = TaskSchedulerLog::FilePath();
    // A folder in the log's place: the log cannot be opened.
    const auto blockLog = [&] { return QFile::remove(logPath) && QDir().mkpath(logPath); };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameter.toStdString() << (c.masterQuiet ? " master quiet" : "") << " log "
                                        << static_cast<int>(c.log));
        QDir().rmdir(logPath);
        QFile log(logPath);
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.close();
        if (c.log == LogFate::BlockedAtStart) {
            ASSERT_TRUE(blockLog());
        }
        // Taken away once the run has started, at its first request to the panels.
        std::atomic<bool> taken{false};
        line.SetRequestHook([&](const QByteArray&) {
            if (c.log == LogFate::GoneMidRun && !taken.exchange(true))
                blockLog();
            return PanelLine::RequestAction::Answer;
        });
        line.SetNodeMode(1, c.masterQuiet ? PanelLine::NodeMode::Quiet : PanelLine::NodeMode::Answering);
        EXPECT_EQ(RunProgram(c.parameter), c.status);
        line.SetRequestHook({});
        if (c.log == LogFate::GoneMidRun) {
            EXPECT_TRUE(taken) << "the run reached the panels";
        }
        if (c.resultLine) {
            EXPECT_TRUE(Log().contains(c.resultLine)) << Log().toStdString();
        }
    }
    QDir().rmdir(logPath);
}

TEST_F(ScheduledRun, TimeSetLeavesThePanelsClockAtTheNetworksTime)
{
    ASSERT_EQ(RunProgram("\\T"), 0);
    const QString log = Log();
    EXPECT_TRUE(log.contains("\r\nNet A time set.")) << log.toStdString();

    QByteArray bytes;
    line.WithNode(1, [&](PanelSimulator& panel) { bytes = panel.LastTimeSetting(); });
    ASSERT_EQ(bytes.size(), 7) << "no time setting reached the master";
    const auto at = [&](int i) { return static_cast<std::uint8_t>(bytes[i]); };
    const QDateTime panelTime(QDate(2000 + at(6), at(5), at(3)), QTime(at(2), at(1)), QTimeZone::utc());
    const QDateTime expected = TimeSettingTime(m_daylightSavings ? TimeSettingMode::DaylightSavingTime
                                                                 : TimeSettingMode::StandardTime,
                                               static_cast<std::int8_t>(m_hoursOffset), Clock::Current());
    // The panel keeps whole minutes; the run took some seconds.
    EXPECT_LE(std::abs(panelTime.secsTo(expected)), 120) << panelTime.toString().toStdString() << " vs "
                                                          << expected.toString().toStdString();
}

// Panels run on standard time all summer when their network's daylight-saving
// box is clear: their events in the hour the clocks skip are stored with the
// panel's time, once, and split with the rest.
TEST_F(ScheduledRun, EventsInTheSkippedHourKeepTheirTimeAndSplitWithTheDay)
{
    const ScopedTimeZone berlin("Europe/Berlin");
    const QDate day(2027, 3, 28);
    const QTime times[] = {QTime(1, 59), QTime(2, 30), QTime(3, 10)};
    line.WithNode(2, [&](PanelSimulator& panel) {
        for (int i = 0; i < 3; ++i)
            panel.AddStoredEvent(EventCollection::StoredEventOf(2, i, WallClock(day, times[i])));
    });
    QProcessEnvironment zone;
    zone.insert("TZ", "Europe/Berlin");
    ASSERT_EQ(RunProgram("\\A", zone), 0) << LastRunLog().toStdString();

    ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
    QStringList stored;
    g_setEventLog.Requery();
    for (g_setEventLog.MoveFirst(); !g_setEventLog.IsEOF(); g_setEventLog.MoveNext())
        stored << g_setEventLog.m_Time.toString("yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(stored, (QStringList{"2027-03-28 03:10:00", "2027-03-28 02:30:00", "2027-03-28 01:59:00"}))
        << "newest first, each once: " << stored.join(", ").toStdString();
    {
        MessageBoxScript boxes;
        EXPECT_TRUE(EventLogMaintenance::SplitEventLog(m_doc.m_strInstallationFolder, day.addDays(1)));
        EXPECT_EQ(boxes.Texts(), QStringList{"Splitting of Event Log data base complete."});
    }
    EXPECT_EQ(g_setEventLog.GetRecordCount(), 0);
    m_doc.OnCloseDocument();
}

// The time promised after a daylight-saving change, still owed when the
// program closed, goes at the next connect of a scheduled run, and only once.
TEST_F(ScheduledRun, OwedTimeGoesAtTheNextConnectOnce)
{
    const auto timeSettings = [&] {
        int sent = 0;
        for (const PanelLine::Traffic& t : line.TrafficLog())
            sent += t.fromProgram && IsRequestTo(t.frame, 0x1F, NetKind::TimeSetting);
        return sent;
    };
    ASSERT_TRUE(PendingTimeSetting::Owe(m_path, {1}));
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    EXPECT_EQ(timeSettings(), 1);
    line.WithNode(1, [](PanelSimulator& panel) { EXPECT_EQ(panel.LastTimeSetting().size(), 7); });
    EXPECT_EQ(PendingTimeSetting::OwedNetworks(m_path), std::vector<int>{});

    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    EXPECT_EQ(timeSettings(), 1) << "the network has the time";
}

// The owed time acknowledged, and the read of the installation file that
// would settle it failing: the run says so and fails, the time stays owed,
// and the next run sends it again. Through the owed time of an update run
// and the time set of a time-set run.
TEST_F(ScheduledRun, OwedTimeTheInstallationFileCannotSettleFailsTheRunAndGoesAgain)
{
    const QString installation = QFileInfo(m_path).fileName();
    const QString unrecorded = "The new time was set, but the installation file could not record it: it will be sent again.";
    const auto timeSettings = [&] {
        int sent = 0;
        for (const PanelLine::Traffic& t : line.TrafficLog())
            sent += t.fromProgram && IsRequestTo(t.frame, 0x1F, NetKind::TimeSetting);
        return sent;
    };
    // The paths of every open for reading a passing run makes of the
    // installation's files, in order.
    const auto opensOf = [&](const char* run) {
        QProcessEnvironment tracing;
        tracing.insert("LD_PRELOAD", FAULT_LIBRARY);
        tracing.insert("WARDIX_FAULT_ROOT", m_env.Root());
        tracing.insert("WARDIX_FAULT_KIND", "open");
        tracing.insert("WARDIX_FAULT_TRACE", m_env.Path("trace"));
        QFile::remove(m_env.Path("trace"));
        EXPECT_EQ(RunProgram(run, tracing), kExitPassed) << LastTaskLog().toStdString();
        QStringList paths;
        const QString trace = QString::fromUtf8(ReadWholeFile(m_env.Path("trace")).value_or(""));
        const QString folder = QFileInfo(m_path).absolutePath() + "/";
        for (const QString& call : trace.split('\n', Qt::SkipEmptyParts)) {
            if (call.section(' ', 2).startsWith(folder))
                paths << call.section(' ', 2);
        }
        return paths;
    };
    for (const char* run : {"\\A", "\\T"}) {
        SCOPED_TRACE(run);
        // A run that settles the time opens the installation file where one
        // that has nothing to settle does not. The two runs part there; among
        // opens of the file one after another it is one of them, so each is
        // tried from where the runs part from the end to where they part from
        // the front. (A first run of its kind opens more than the next.)
        opensOf(run);
        ASSERT_TRUE(PendingTimeSetting::Owe(m_path, {1}));
        const QStringList settling = opensOf(run);
        const QStringList plain = opensOf(run);
        qsizetype front = 0;
        while (front < plain.size() && settling.value(front) == plain[front])
            ++front;
        qsizetype back = 0;
        while (back < plain.size() && settling.value(settling.size() - 1 - back) == plain[plain.size() - 1 - back])
            ++back;
        bool met = false;
        int sentBefore = 0;
        for (qsizetype extra = settling.size() - 1 - back; extra <= front && !met; ++extra) {
            if (!settling.value(extra).endsWith("/" + installation))
                continue;
            const qsizetype at = settling.mid(0, extra + 1).filter("/" + installation).size();
            ASSERT_TRUE(PendingTimeSetting::Owe(m_path, {1}));
            sentBefore = timeSettings();
            const int exitCode = RunProgram(run, FaultAt(installation, "open", QByteArray::number(at).constData()));
            met = LastTaskLog().contains(unrecorded);
            if (met) {
                EXPECT_EQ(exitCode, kExitTaskFailed);
            }
        }
        ASSERT_TRUE(met) << "no open of the installation file settles the time";
        const QString log = LastTaskLog();
        EXPECT_TRUE(log.contains("Error writing installation settings to file: " + m_path)) << log.toStdString();
        EXPECT_FALSE(log.contains("Net A passed.") || log.contains("Net A time set.")) << log.toStdString();
        EXPECT_EQ(timeSettings(), sentBefore + 1) << "the panels have the time";
        EXPECT_EQ(PendingTimeSetting::OwedNetworks(m_path), std::vector<int>{1}) << "still owed";

        ASSERT_EQ(RunProgram("\\A"), kExitPassed) << LastRunLog().toStdString();
        EXPECT_EQ(timeSettings(), sentBefore + 2) << "the time goes again";
        EXPECT_EQ(PendingTimeSetting::OwedNetworks(m_path), std::vector<int>{});
    }
}

TEST_F(ScheduledRun, RefusedWriteFailsTheRunWithItsReasonAndIsSentByTheNext)
{
    line.WithNode(2, [](PanelSimulator& panel) {
        panel.InjectFaultOn(NetKind::MemoryWrite, PanelSimulator::Fault::Nak, 1, Frame::kNakWrongPassword);
    });
    ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed);
    EXPECT_TRUE(ReasonBeforeNetAFailed().contains("Wrong password.")) << LastRunLog().toStdString();
    ExpectACleanRunPasses();
}

// Each fault leaves work undone: the run ends failed with its reason on the
// line before, and the next run without the fault passes.
TEST_F(ScheduledRun, UndoneWorkFailsTheRunWithItsReason)
{
    const struct
    {
        const char* fault;
        std::function<void(PanelLine&)> inject;
        const char* reason;
    } cases[] = {
        {"CRC errors until a write is given up",
         [](PanelLine& line) {
             line.WithNode(2, [](PanelSimulator& panel) {
                 panel.InjectFaultOn(NetKind::MemoryWrite, PanelSimulator::Fault::Nak, 6, Frame::kNakCrcError);
             });
         },
         "A command to node A2 was given up."},
        {"the acknowledgements of a node's event log lost",
         [](PanelLine& line) {
             line.SetRequestHook([](const QByteArray& request) {
                 return IsRequestTo(request, 0x13, NetKind::Ack) ? PanelLine::RequestAction::Drop
                                                                  : PanelLine::RequestAction::Answer;
             });
         },
         "The event log of node A3 was not read to its end."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        GiveEvents(3, 40);
        c.inject(line);
        ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed);
        EXPECT_TRUE(ReasonBeforeNetAFailed().contains(QLatin1String(c.reason))) << LastRunLog().toStdString();
        ExpectACleanRunPasses();
    }
}

TEST_F(ScheduledRun, CommandFileCutShortEndsTheRunAndIsNamed)
{
    ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
    ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
    const std::int32_t damaged = ReadStoredCommandsByNode(m_doc)[0x12].front().id;
    const QString name = CNetCommand::FileName(damaged);
    QFile file(m_doc.BuildPath(CWFDoc::kNetCommands, name));
    m_doc.OnCloseDocument();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(100));
    file.close();

    ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed) << "the run ends by itself";
    EXPECT_TRUE(ReasonBeforeNetAFailed().contains(name)) << LastRunLog().toStdString();
    ExpectACleanRunPasses();
}

// A queued write of A1's cardholders without a file to send, in each way it
// is lost, alone or with a later change beside it; A1's bank stands for a
// panel that lacks what was lost. The run fails naming the file, and no run
// passes until A1 holds its files again.
TEST_F(ScheduledRun, QueuedCommandWithoutItsFileFailsTheRunAndTheNextReloadsTheNode)
{
    const auto toggleUser = [](int nth) {
        ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
        for (int n = 1; n < nth; ++n)
            ASSERT_TRUE(g_setUsers.FindNext("UserID > 0"));
        g_setUsers.Edit();
        g_setUsers.m_Active = !g_setUsers.m_Active;
        g_setUsers.Update();
    };
    // Loses the command's file; the name the run is to give.
    using Loss = std::function<QString(CWFDoc&, std::int32_t, const QString& path)>;
    const struct
    {
        const char* loss;
        Loss lose;
    } cases[] = {
        {"file removed",
         [](CWFDoc&, std::int32_t id, const QString& path) {
             EXPECT_TRUE(QFile::remove(path));
             return CNetCommand::FileName(id);
         }},
        // A store cut between its row and its file.
        {"file never written",
         [](CWFDoc& doc, std::int32_t, const QString&) {
             CSetNetCommands& rows = doc.m_netCommandsSet;
             rows.AddNew();
             rows.m_Net = 1;
             rows.m_Node = 1;
             rows.Update();
             rows.SetBookmark(rows.GetLastModifiedBookmark());
             const QString name = CNetCommand::FileName(rows.m_NetCommandID);
             rows.Edit();
             rows.m_FileName = name;
             rows.Update();
             return name;
         }},
        // One bit of the name flipped: the row names a file that is not there.
        {"name flipped",
         [](CWFDoc& doc, std::int32_t id, const QString&) {
             CSetNetCommands& rows = doc.m_netCommandsSet;
             EXPECT_TRUE(rows.FindFirst(QStringLiteral("NetCommandID = %1").arg(id)));
             QString name = rows.m_FileName;
             name[0] = QChar(name[0].unicode() ^ 1);
             rows.Edit();
             rows.m_FileName = name;
             rows.Update();
             return name;
         }},
        {"file cut short",
         [](CWFDoc&, std::int32_t id, const QString& path) {
             QFile file(path);
             EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(100));
             return CNetCommand::FileName(id);
         }},
    };
    ASSERT_EQ(RunProgram("\\A"), kExitPassed);
    for (const auto& c : cases) {
        for (const bool secondChange : {false, true}) {
            SCOPED_TRACE(std::string(c.loss) + (secondChange ? ", with a second change" : ""));
            ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
            toggleUser(1);
            ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
            std::int32_t cardholders = 0;
            const std::map<int, std::vector<StoredCommand>> stored = ReadStoredCommandsByNode(m_doc);
            for (const StoredCommand& command : stored.at(0x11)) {
                if (command.command.m_kind == NetKind::MemoryWrite && command.command.m_payload.at(0) == 1)
                    cardholders = command.id;
            }
            ASSERT_NE(cardholders, 0) << "A1's cardholders are queued";
            const QString named =
                c.lose(m_doc, cardholders, m_doc.BuildPath(CWFDoc::kNetCommands, CNetCommand::FileName(cardholders)));
            if (secondChange) {
                toggleUser(2);
                m_doc.SetDataToProgram(1);
            }
            m_doc.OnCloseDocument();
            line.WithNode(1, [](PanelSimulator& panel) { panel.Bank(1).fill('\0'); });

            ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed) << LastRunLog().toStdString();
            EXPECT_TRUE(LastRunLog().contains(QStringLiteral("Command file %1 could not be read.").arg(named)))
                << LastRunLog().toStdString();
            ExpectACleanRunPasses();
        }
    }
}

TEST_F(ScheduledRun, CommandNoNodeCanTakeEndsTheRunFailed)
{
    // A row for a node without a panel: the link never finds it sendable.
    ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
    ASSERT_TRUE(m_doc.StoreNetCommand(CNetCommand(NetKind::NodeCommand, 1, 5, NetCommandData{1})));
    m_doc.OnCloseDocument();
    ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed) << "the run ends by itself";
    EXPECT_TRUE(ReasonBeforeNetAFailed().contains("1 command is still queued.")) << LastRunLog().toStdString();
}

TEST_F(ScheduledRun, NodeSuspendedInOneRunIsNamedByTheNext)
{
    line.SetNodeMode(2, PanelLine::NodeMode::Quiet);
    ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed);
    EXPECT_TRUE(LastRunLog().contains("\r\nNet A failed.")) << LastRunLog().toStdString();

    line.SetNodeMode(2, PanelLine::NodeMode::Answering);
    ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed);
    EXPECT_EQ(ReasonBeforeNetAFailed(), "Node A2 is suspended.");
}

// A controller whose image cannot be used fails its network with the reason,
// naming the controller and the file; its other files and the other panels
// are programmed as ever, and nothing outside the installation is touched.
TEST_F(ScheduledRun, ControllerWithoutAUsableImageFailsItsNetworkWithItsReason)
{
    const QString victim = m_env.Path("outside/victim.dat");
    const QString vestrels = QFileInfo(m_path).absolutePath() + "/Vestrels";
    const QString outsideName = QDir(vestrels).relativeFilePath(victim);
    const struct
    {
        const char* fault;
        QString fileName; // empty: the row keeps its name and the file goes
        QString reason;
    } cases[] = {
        {"the image file missing", QString(),
         "The image file \"Vestrel12.dat\" of controller A2 cannot be read. Its settings were not sent."},
        {"the row naming a file outside the installation", outsideName,
         "Controller A2 names the image file \"" + outsideName
             + "\", which is not a plain file name: the file was not used. Its settings were not sent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(victim).path()));
        const QByteArray image = ReadWholeFile(vestrels + "/Vestrel12.dat").value_or(QByteArray());
        ASSERT_TRUE(WriteWholeFile(victim, QByteArray(image).replace(100, 40, QByteArray(40, 'x'))));
        const QByteArray victimBytes = ReadWholeFile(victim).value_or(QByteArray());
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, 2));
        g_setVestrels.Edit();
        g_setVestrels.m_Flags |= 1; // everything to node A2
        if (!c.fileName.isEmpty())
            g_setVestrels.m_FileName = c.fileName;
        g_setVestrels.Update();
        m_doc.SetDataToProgram(1);
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, 2));
        m_doc.OnCloseDocument();
        if (c.fileName.isEmpty()) {
            ASSERT_TRUE(QFile::rename(vestrels + "/Vestrel12.dat", m_env.Path("Vestrel12.dat")));
        }

        ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed) << LastRunLog().toStdString();
        EXPECT_EQ(ReasonBeforeNetAFailed(), c.reason) << LastRunLog().toStdString();
        EXPECT_EQ(ReadWholeFile(victim).value_or(QByteArray()), victimBytes);
        line.WithNode(2, [&](PanelSimulator& panel) { EXPECT_NE(panel.Bank(0).left(victimBytes.size()), victimBytes); });
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        EXPECT_EQ(m_doc.GetPendingCommandCount(), 0);
        EXPECT_EQ(m_doc.GetDataToProgram(), 1) << "the image is still to be sent";
        ExpectPanelBanksEqualTheFiles(m_doc, line, {1, 3});
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, 2));
        g_setVestrels.Edit();
        g_setVestrels.m_FileName = "Vestrel12.dat";
        g_setVestrels.Update();
        m_doc.OnCloseDocument();
        if (c.fileName.isEmpty()) {
            ASSERT_TRUE(QFile::rename(m_env.Path("Vestrel12.dat"), vestrels + "/Vestrel12.dat"));
        }
    }
    ExpectACleanRunPasses();
}

// A panel file whose open, or first read, fails as the run makes node A1's
// commands: the run fails naming the controller and the file, the file is
// not taken for sent, the data stays to program, and the next plain run
// sends it.
TEST_F(ScheduledRun, PanelFileThatCannotBeReadFailsItsNodeAndIsSentByTheNext)
{
    const QString blocks = QStringLiteral("The panel file \"BlockTransmitters.dat\" cannot be read: nothing of it "
                                          "was sent to controller A1.");
    const QString image = QStringLiteral("The image file \"Vestrel11.dat\" of controller A1 cannot be read. Its "
                                         "settings were not sent.");
    const struct
    {
        const char* file;
        int bank;
        const char* kind;
        const char* match;
        const char* at;
        QString reason;
    } cases[] = {
        // Nothing reads the blocks before A1's commands are made.
        {"BlockTransmitters.dat", 3, "open", "/BlockTransmitters.dat", "1", blocks},
        {"BlockTransmitters.dat", 3, "read", "/BlockTransmitters.dat", "1", blocks},
        // The image is opened as the bind manager names it only to be sent.
        {"Vestrel11.dat", 0, "open", "/Vestrels//Vestrel11.dat", "1", image},
        // Past the reads of the installation's opening and of the preparation.
        {"Vestrel11.dat", 0, "read", "/Vestrel11.dat", "5", image},
    };
    const QString bindings = m_env.ProgramFolderPath() + "/HTML/Bindings.log";
    ASSERT_EQ(RunProgram("\\A"), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.kind);
        // The file as never sent, and a panel without it.
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        const QString copy = m_doc.BuildPath(CWFDoc::kLastProgrammed, c.file);
        ASSERT_TRUE(QFile::remove(copy));
        m_doc.SetDataToProgram(1);
        m_doc.OnCloseDocument();
        line.WithNode(1, [&](PanelSimulator& panel) { panel.Bank(c.bank).fill('\0'); });
        const QString heldBack = QStringLiteral("%1 cannot be read: nothing of it was sent to node A1").arg(c.file);
        const qsizetype heldBackBefore = QString::fromUtf8(ReadWholeFile(bindings).value_or(QByteArray())).count(heldBack);

        ASSERT_EQ(RunProgram("\\A", FaultAt(c.match, c.kind, c.at)), kExitTaskFailed) << LastRunLog().toStdString();
        EXPECT_EQ(ReasonBeforeNetAFailed(), c.reason) << LastRunLog().toStdString();
        EXPECT_EQ(QString::fromUtf8(ReadWholeFile(bindings).value_or(QByteArray())).count(heldBack), heldBackBefore + 1)
            << "the fault met the generation of A1's commands";
        line.WithNode(1, [&](PanelSimulator& panel) {
            EXPECT_EQ(panel.Bank(c.bank).count('\0'), panel.Bank(c.bank).size()) << "A1 was sent the file";
        });
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        EXPECT_EQ(m_doc.GetDataToProgram(), 1) << "the file is still to be sent";
        EXPECT_FALSE(QFileInfo::exists(copy)) << "the file was taken for sent";
        ExpectPanelBanksEqualTheFiles(m_doc, line, {2, 3});
        m_doc.OnCloseDocument();

        ExpectACleanRunPasses();
    }
}

// A whole reload of A1 whose first open, or first read, of a panel file
// fails: the panel asks for its whole memory, its row alone is marked (as
// "reprogram the whole node" leaves it, with no data to program in the
// installation file), or a restore marks every row. The run fails naming the
// file; the file's copy already equals it, so the row keeps its request, and
// the next run sends the file: no run passes while A1's bank differs.
TEST_F(ScheduledRun, WholeReloadThatCouldNotReadAPanelFileIsCompletedByTheNextRun)
{
    enum class Entrance { PanelAsks, RowMarked, Restore };
    const struct
    {
        const char* name;
        Entrance entrance;
        const char* file;
        int bank;
        const char* kind;
    } cases[] = {
        {"panel asks", Entrance::PanelAsks, "Cardholders.dat", 1, "open"},
        {"panel asks", Entrance::PanelAsks, "BlockCards.dat", 4, "read"},
        {"row marked", Entrance::RowMarked, "Cardholders.dat", 1, "read"},
        {"row marked", Entrance::RowMarked, "BlockCards.dat", 4, "open"},
        {"restore", Entrance::Restore, "Cardholders.dat", 1, "open"},
        {"restore", Entrance::Restore, "BlockCards.dat", 4, "read"},
    };
    const QString bindings = m_env.ProgramFolderPath() + "/HTML/Bindings.log";
    ASSERT_EQ(RunProgram("\\A"), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + c.file + ": " + c.kind);
        switch (c.entrance) {
        case Entrance::PanelAsks:
            line.WithNode(1, [](PanelSimulator& panel) { panel.LoseMemory(); });
            break;
        case Entrance::RowMarked:
            ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
            ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
            g_setVestrels.Edit();
            g_setVestrels.m_Flags |= CSetVestrels::kReprogramWholeNode;
            g_setVestrels.Update();
            ASSERT_EQ(m_doc.GetDataToProgram(), 0);
            m_doc.OnCloseDocument();
            break;
        case Entrance::Restore: {
            MakeBackupB();
            RestoreBackupB();
            break;
        }
        }
        // Whatever the entrance, A1's bank is not what the file holds.
        line.WithNode(1, [&](PanelSimulator& panel) { panel.Bank(c.bank).fill('\0'); });
        const QString heldBack = QStringLiteral("%1 cannot be read: nothing of it was sent to node A1").arg(c.file);
        const qsizetype heldBackBefore = QString::fromUtf8(ReadWholeFile(bindings).value_or(QByteArray())).count(heldBack);

        ASSERT_EQ(RunProgram("\\A", FaultAt(QStringLiteral("/") + c.file, c.kind, "1")), kExitTaskFailed)
            << LastRunLog().toStdString();
        EXPECT_EQ(ReasonBeforeNetAFailed(), QStringLiteral("The panel file \"%1\" cannot be read: nothing of it was "
                                                           "sent to controller A1.")
                                                .arg(c.file))
            << LastRunLog().toStdString();
        EXPECT_EQ(QString::fromUtf8(ReadWholeFile(bindings).value_or(QByteArray())).count(heldBack), heldBackBefore + 1)
            << "the fault met the generation of A1's commands";
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        EXPECT_EQ(m_doc.GetDataToProgram(), 1);
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
        EXPECT_EQ(g_setVestrels.m_Flags & CSetVestrels::kReprogramWholeNode, CSetVestrels::kReprogramWholeNode)
            << "the whole reload was taken for done";
        m_doc.OnCloseDocument();

        ExpectACleanRunPasses();
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
        EXPECT_EQ(g_setVestrels.m_Flags & CSetVestrels::kReprogramWholeNode, 0);
        m_doc.OnCloseDocument();
    }
}

// A1 loses its memory and asks for all of it; the run that sends it is cut
// by a power failure after A1's start, with the rest of A1's whole memory
// still stored. A1 then loses its memory again: the next run sends A1 its
// whole memory afresh, not only what was left, and every bank ends equal
// to its file, as in every run after.
TEST_F(ScheduledRun, PanelThatLosesItsMemoryAfterACutRunIsSentAllOfItAgain)
{
    enum class Cut { FirstWrite, EndCommand };
    const struct
    {
        const char* name;
        Cut cut;
    } cases[] = {
        {"cut at its first write", Cut::FirstWrite},
        {"cut at its end command", Cut::EndCommand},
    };
    const auto nodeCommandTo = [](const QByteArray& request, const char* command) {
        return IsRequestTo(request, 0x11, NetKind::NodeCommand)
            && request.mid(Frame::kPayloadOffset, 2) == QByteArray(command, 2);
    };
    const auto startsOfA1 = [&] {
        qsizetype count = 0;
        line.WithNode(1, [&](PanelSimulator& panel) {
            count = std::count_if(panel.NodeCommands().begin(), panel.NodeCommands().end(),
                                  [](const QByteArray& command) { return command.startsWith("\x01\x40"); });
        });
        return count;
    };
    const auto loseA1sMemory = [&] { line.WithNode(1, [](PanelSimulator& panel) { panel.LoseMemory(); }); };
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loseA1sMemory();
        // Written and read on the line's thread alone.
        bool started = false;
        ASSERT_TRUE(RunProgramCut("\\A", [&](const QByteArray& request) {
            if (nodeCommandTo(request, "\x01\x40"))
                started = true;
            const bool cutHere = c.cut == Cut::FirstWrite ? IsRequestTo(request, 0x11, NetKind::MemoryWrite)
                                                          : nodeCommandTo(request, "\x01\x01");
            return started && cutHere;
        }));
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        EXPECT_GT(m_doc.CountNetCommands(1, 1), 0) << "the rest of A1's whole memory is kept";
        m_doc.OnCloseDocument();
        const qsizetype startsBefore = startsOfA1();

        loseA1sMemory();
        ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
        EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
        EXPECT_EQ(startsOfA1(), startsBefore + 1) << "A1's whole memory is sent once more";
        line.WithNode(1, [](PanelSimulator& panel) { EXPECT_FALSE(panel.MemoryLost()); });
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        EXPECT_EQ(m_doc.GetPendingCommandCount(), 0);
        ExpectPanelBanksEqualTheFiles(m_doc, line, {1, 2, 3});
        m_doc.OnCloseDocument();
        ExpectACleanRunPasses();
    }
}

// The installation's data is closed around a backup's copies, which writes
// its installation file: when that write fails the run fails, and its log
// says so rather than that the backup passed.
TEST_F(ScheduledRun, BackupThatCannotWriteTheInstallationFileSaysItFailed)
{
    // A folder where the file's new content is written beside it.
    ASSERT_TRUE(QDir().mkpath(m_path + ".new"));
    EXPECT_EQ(RunProgram("\\B"), kExitTaskFailed);
    const QString log = Log().mid(Log().lastIndexOf("Start-auto backup"));
    EXPECT_TRUE(log.contains("\r\nError writing installation settings to file: " + m_path)) << log.toStdString();
    EXPECT_TRUE(log.contains("\r\nAuto-backup failed.")) << log.toStdString();
    EXPECT_FALSE(log.contains("passed")) << log.toStdString();
    ASSERT_TRUE(QDir().rmdir(m_path + ".new"));
}

// The nightly backup once the list is full of the sets of earlier nights:
// the night's set takes the entry of the oldest, which stays on disk.
TEST_F(ScheduledRun, NightlyBackupWithTheListFullTakesTheEntryOfTheOldestSet)
{
    const QDate today = QDate::currentDate();
    std::map<int, QString> earlier;
    for (int n = 1; n <= CInstallationBackup::kMaxBackups; ++n) { // entry n: n nights ago
        const QString name = "Backup " + today.addDays(-n).toString("MM-dd-yy");
        earlier[n] = m_env.Path("Earlier/" + name + "/" + name + ".wfb");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(earlier[n]).path()));
        ASSERT_TRUE(WriteWholeFile(earlier[n], "[Options]\r\n"));
        Profile::WriteString("Backups", CInstallationBackup::ProfileKey(n), earlier[n]);
    }
    ASSERT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
    const int oldest = CInstallationBackup::kMaxBackups;
    const QFileInfo made(Profile::GetString("Backups", CInstallationBackup::ProfileKey(oldest)));
    EXPECT_TRUE(made.isFile()) << made.filePath().toStdString();
    // The run may have passed midnight.
    EXPECT_TRUE(made.completeBaseName() == "Backup " + today.toString("MM-dd-yy")
                || made.completeBaseName() == "Backup " + today.addDays(1).toString("MM-dd-yy"))
        << made.filePath().toStdString();
    for (int n = 1; n < oldest; ++n)
        EXPECT_EQ(Profile::GetString("Backups", CInstallationBackup::ProfileKey(n)), earlier[n]) << n;
    EXPECT_TRUE(QFileInfo::exists(earlier[oldest]));
}

// The built program's backup with the day's set already made by a sound
// one, on an installation whose database is damaged on disk.
class DamagedDatabaseBackup : public ScheduledRun
{
protected:
    using Files = std::map<QString, QByteArray>;

    void SetUp() override
    {
        ScheduledRun::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
        m_set = QFileInfo(Profile::GetString("Backups", "Backup 1")).absolutePath();
        ASSERT_TRUE(QFileInfo(m_set).isDir()) << m_set.toStdString();
    }

    QString SiteDatabase(const QString& file) const { return SiteDatabases() + file; }
    // A file's copy in the day's set, in the set's one installation.
    QString InTheSet(const QString& relative) const
    {
        const QStringList installations = QDir(m_set).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return installations.size() == 1 ? m_set + "/" + installations[0] + "/" + relative : QString();
    }
    QString CopyInTheSet(const QString& file) const { return InTheSet("Database/" + file); }

    // Every file of the day's set, by its path below the set.
    Files TheSet() const
    {
        Files files;
        for (QDirIterator it(m_set, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            files[QDir(m_set).relativeFilePath(path)] = ReadWholeFile(path).value_or("<unreadable>");
        }
        return files;
    }

    // The backup's own line for a damaged database, the earlier set kept.
    QString BackupRefusal(const QString& file) const
    {
        return "\r\n'" + SiteDatabase(file) + "' is damaged, or a read of it failed. The backup was not made; the "
               "earlier backup in " + m_set + " was kept as it was.\r\n";
    }

    // The run failed naming the database, the backup or the opening before
    // it, and left the day's set as it was.
    void ExpectFailedNamingItAndTheSetKept(int exit, const QString& file, const Files& set) const
    {
        const QString log = LastTaskLog();
        EXPECT_TRUE(exit == kExitTaskFailed || exit == kExitRefused) << "exit " << exit << log.toStdString();
        EXPECT_TRUE(log.contains("\r\n'" + SiteDatabase(file) + "' is damaged, or a read of it failed."))
            << log.toStdString();
        EXPECT_TRUE(log.contains("\r\nAuto-backup failed.")) << log.toStdString();
        EXPECT_FALSE(log.contains("passed")) << log.toStdString();
        EXPECT_TRUE(TheSet() == set) << "the day's set changed: " << ChangedSince(set);
    }

    // The files of the day's set that are not as they were, for a message.
    std::string ChangedSince(const Files& before) const
    {
        const Files now = TheSet();
        QStringList changed;
        for (const auto& [path, bytes] : now) {
            if (const auto it = before.find(path); it == before.end() || it->second != bytes)
                changed << path;
        }
        for (const auto& [path, bytes] : before) {
            if (!now.count(path))
                changed << path + " (gone)";
        }
        return changed.join(", ").toStdString();
    }

    QString m_set;
};

// The whole page, as a write lost on the disk leaves it.
bool ZeroPage(const QString& path, int page)
{
    std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes || bytes->size() < 100)
        return false;
    // The header's page size: two bytes, high first, 1 standing for 65536.
    const int field = (static_cast<std::uint8_t>(bytes->at(16)) << 8) | static_cast<std::uint8_t>(bytes->at(17));
    const qsizetype size = field == 1 ? 65536 : field;
    if (page < 1 || bytes->size() < page * size)
        return false;
    std::fill(bytes->begin() + (page - 1) * size, bytes->begin() + page * size, '\0');
    return WriteWholeFile(path, *bytes);
}

// A database damaged where the installation's opening does not read fails
// the backup, naming the file, and the day's sound set stays as it was; once
// the file is sound again the backup passes and its set holds it. A sound
// change is backed up over the day's set.
TEST_F(DamagedDatabaseBackup, DamagedDatabaseFailsTheBackupNamingItAndKeepsTheDaysSet)
{
    struct Case
    {
        const char* what;
        const char* file;
        std::function<bool(const QString&)> change;
        bool damaged;
    };
    const Case cases[] = {
        {"the Cards table's root page half zeroed", "Cards.mdb",
         [](const QString& path) { return ZeroTableRows(path, "Cards"); }, true},
        {"Users.mdb's page 4 zeroed", "Users.mdb", [](const QString& path) { return ZeroPage(path, 4); }, true},
        {"the controller table's root page half zeroed", "Vestrels.mdb",
         [](const QString& path) { return ZeroTableRows(path, "Vestrels"); }, true},
        {"a cardholder renamed", "Users.mdb",
         [](const QString& path) {
             {
                 const auto database = Database::Open(path);
                 SqlStatement rename(database->Handle(), "UPDATE [Users] SET [LastName] = 'Renamed'");
                 rename.Step();
             }
             Database::CloseAllConnections();
             return true;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = SiteDatabase(c.file);
        const QByteArray before = ReadWholeFile(path).value_or(QByteArray());
        const Files set = TheSet();
        ASSERT_TRUE(c.change(path));
        ASSERT_NE(ReadWholeFile(path).value_or(QByteArray()), before);
        const int exit = RunProgram("\\B");
        if (!c.damaged) {
            EXPECT_EQ(exit, kExitPassed) << LastTaskLog().toStdString();
            EXPECT_TRUE(LastTaskLog().contains("\r\nAuto-backup passed.")) << LastTaskLog().toStdString();
            EXPECT_EQ(ReadWholeFile(CopyInTheSet(c.file)).value_or(QByteArray()), ReadWholeFile(path).value_or("-"));
            continue;
        }
        EXPECT_EQ(exit, kExitTaskFailed);
        EXPECT_TRUE(LastTaskLog().contains(BackupRefusal(c.file))) << LastTaskLog().toStdString();
        ExpectFailedNamingItAndTheSetKept(exit, c.file, set);

        ASSERT_TRUE(WriteWholeFile(path, before));
        EXPECT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
        EXPECT_EQ(ReadWholeFile(CopyInTheSet(c.file)).value_or(QByteArray()), before);
    }
}

// Each read of a database in a backup cut short, those of its copy among
// them: the backup passes only with a sound copy in the day's set, and
// one that fails names the file and keeps the day's set as it was.
TEST_F(DamagedDatabaseBackup, ReadCutShortInTheCopyFailsTheBackupAndKeepsTheDaysSet)
{
    for (const char* file : {"Cards.mdb", "Vestrels.mdb"}) {
        const QString path = SiteDatabase(file);
        const QByteArray sound = ReadWholeFile(path).value_or(QByteArray());
        QProcessEnvironment counted = FaultAt(path, "read", "0");
        counted.insert("WARDIX_FAULT_COUNT", m_env.Path("count"));
        ASSERT_EQ(RunProgram("\\B", counted), kExitPassed) << LastTaskLog().toStdString();
        const int calls = ReadWholeFile(m_env.Path("count")).value_or("0").trimmed().toInt();
        ASSERT_GE(calls, 2) << file;
        bool metInTheCopy = false;
        for (int at = 1; at <= calls; ++at) {
            SCOPED_TRACE(::testing::Message() << file << " read " << at << " of " << calls);
            const Files set = TheSet();
            QProcessEnvironment cut = FaultAt(path, "read", QByteArray::number(at).constData());
            cut.insert("WARDIX_FAULT_ERRNO", "SHORT");
            const int exit = RunProgram("\\B", cut);
            ASSERT_NE(exit, -1);
            if (exit == kExitPassed) {
                EXPECT_EQ(ReadWholeFile(CopyInTheSet(file)).value_or(QByteArray()), sound);
                continue;
            }
            ExpectFailedNamingItAndTheSetKept(exit, file, set);
            metInTheCopy = metInTheCopy || LastTaskLog().contains(BackupRefusal(file));
        }
        EXPECT_TRUE(metInTheCopy) << file << ": no cut read of the copy failed the backup";
        EXPECT_EQ(ReadWholeFile(path).value_or(QByteArray()), sound);
    }
    EXPECT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
}

// Any other file of the installation whose read is cut short on its way
// into the set fails the backup naming it, and the set is kept: a panel's
// image cut short would be restored as one. A cut read of the run's own
// (the installation file's writes read it first) fails the run otherwise.
TEST_F(DamagedDatabaseBackup, ReadOfAnotherFileCutShortInTheCopyFailsTheBackupAndKeepsTheDaysSet)
{
    const QString site = QFileInfo(m_path).absolutePath() + "/";
    for (const QString& file :
         {QStringLiteral("Vestrels/GlobalSettings.dat"), QStringLiteral("Vestrels/Vestrel11.dat"),
          QFileInfo(m_path).fileName()}) {
        const QByteArray sound = ReadWholeFile(site + file).value_or(QByteArray());
        ASSERT_FALSE(sound.isEmpty()) << file.toStdString();
        QProcessEnvironment counted = FaultAt(site + file, "read", "0");
        counted.insert("WARDIX_FAULT_COUNT", m_env.Path("count"));
        ASSERT_EQ(RunProgram("\\B", counted), kExitPassed) << LastTaskLog().toStdString();
        const int calls = ReadWholeFile(m_env.Path("count")).value_or("0").trimmed().toInt();
        ASSERT_GE(calls, 1) << file.toStdString();
        bool refused = false;
        for (int at = 1; at <= calls; ++at) {
            SCOPED_TRACE(::testing::Message() << file.toStdString() << " read " << at << " of " << calls);
            const Files set = TheSet();
            QProcessEnvironment cut = FaultAt(site + file, "read", QByteArray::number(at).constData());
            cut.insert("WARDIX_FAULT_ERRNO", "SHORT");
            const int exit = RunProgram("\\B", cut);
            const QString log = LastTaskLog();
            if (exit == kExitPassed) {
                EXPECT_EQ(ReadWholeFile(InTheSet(file)).value_or(QByteArray()), sound);
                continue;
            }
            EXPECT_TRUE(exit == kExitTaskFailed || exit == kExitRefused) << "exit " << exit << log.toStdString();
            EXPECT_TRUE(log.contains("\r\nAuto-backup failed.")) << log.toStdString();
            EXPECT_FALSE(log.contains("passed")) << log.toStdString();
            if (log.contains("\r\n'" + site + file + "' is damaged, or a read of it failed.")) {
                refused = true;
                EXPECT_TRUE(TheSet() == set) << "the day's set changed: " << ChangedSince(set);
            }
        }
        EXPECT_TRUE(refused) << file.toStdString() << ": no cut read of the copy failed the backup";
        EXPECT_EQ(ReadWholeFile(site + file).value_or(QByteArray()), sound);
    }
    EXPECT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
}

// A page count of the file by the page size its header gives; 0 when it has none.
qsizetype PageCount(const QByteArray& bytes)
{
    if (bytes.size() < 100)
        return 0;
    const int field = (static_cast<std::uint8_t>(bytes.at(16)) << 8) | static_cast<std::uint8_t>(bytes.at(17));
    return bytes.size() / (field == 1 ? 65536 : field);
}

// The first of the file's own tables that holds a row; empty when none does.
QString TableWithRows(const QString& path)
{
    QString found;
    {
        const auto database = Database::Open(path);
        SqlStatement tables(database->Handle(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                                "ORDER BY rootpage");
        while (found.isEmpty() && tables.Step()) {
            SqlStatement rows(database->Handle(), "SELECT COUNT(*) FROM [" + tables.Value(0).toString() + "]");
            if (rows.Step() && rows.Int64(0) > 0)
                found = tables.Value(0).toString();
        }
    }
    Database::CloseAllConnections();
    return found;
}

// A file whose tables are all empty is given a row, in a table with an
// index where there is one, for damage to meet. False when it holds a row already.
bool GiveARowWhereNone(const QString& path)
{
    if (!TableWithRows(path).isEmpty())
        return false;
    {
        const auto database = Database::Open(path);
        SqlStatement table(database->Handle(),
                           "SELECT tbl_name FROM sqlite_master WHERE name NOT LIKE 'sqlite%' ORDER BY type, name");
        if (table.Step())
            database->Execute("INSERT INTO [" + table.Value(0).toString() + "] DEFAULT VALUES");
    }
    Database::CloseAllConnections();
    return true;
}

// The damage a database file may meet on the disk.
struct Damage
{
    const char* what;
    std::function<bool(const QString&)> make;
    bool onAnIndex = false; // met only by a file with an index
};

bool HasAnIndex(const QString& path)
{
    bool has = false;
    {
        const auto database = Database::Open(path);
        SqlStatement index(database->Handle(), "SELECT 1 FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        has = index.Step();
    }
    Database::CloseAllConnections();
    return has;
}

const Damage kDamages[] = {
    {"a table's root page half zeroed",
     [](const QString& path) {
         const QString table = TableWithRows(path);
         return !table.isEmpty() && ZeroTableRows(path, table);
     }},
    {"a middle page zeroed",
     [](const QString& path) {
         const qsizetype pages = PageCount(ReadWholeFile(path).value_or(QByteArray()));
         return pages >= 2 && ZeroPage(path, static_cast<int>(std::max<qsizetype>(2, (pages + 1) / 2)));
     }},
    {"truncated",
     [](const QString& path) {
         const QByteArray bytes = ReadWholeFile(path).value_or(QByteArray());
         return !bytes.isEmpty() && WriteWholeFile(path, bytes.left(bytes.size() / 2));
     }},
    {"0 bytes", [](const QString& path) { return WriteWholeFile(path, QByteArray()); }},
    {"an indexed value flipped", FlipFirstIndexedValue, true},
};

// What a connection that held the file alone leaves when the program is
// killed: a journal whose header is zeros, its pages behind it.
bool PutZeroHeaderJournal(const QString& path)
{
    const QByteArray bytes = ReadWholeFile(path).value_or(QByteArray());
    return WriteWholeFile(path + "-journal", QByteArray(512, '\0') + QByteArray("\0\0\0\1", 4) + bytes.left(4096)
                                                 + QByteArray(4, '\0'));
}

// The database files of the installation by their path below its folder:
// those of its database folder and the event log's archives.
const char* const kTheArchive = "the event log's archive";

std::vector<std::string> ListedDatabases()
{
    std::vector<std::string> files;
    for (const DatabaseFileDef& file : Schema::InstallationFiles())
        files.push_back("Database/" + file.fileName.toStdString());
    files.push_back(kTheArchive);
    return files;
}

// Each database of the installation damaged on disk in each way, with a
// journal of a zero header beside it or none: the backup fails naming it,
// and the day's set stays as it was to the byte. FloorNames.mdb damaged
// where the opening reads it is replaced by an empty table: that run fails
// as well and keeps the set that holds the floor names.
class DamagedListedDatabase : public DamagedDatabaseBackup, public testing::WithParamInterface<std::string>
{
};

TEST_P(DamagedListedDatabase, FailsTheBackupWithOrWithoutAJournalAndKeepsTheDaysSet)
{
    const QString site = QFileInfo(m_path).absolutePath() + "/";
    QString file = QString::fromStdString(GetParam());
    if (file == kTheArchive) {
        const QStringList archives = QDir(site + "Event Logs").entryList({"*.mdb"}, QDir::Files);
        ASSERT_EQ(archives.size(), 1);
        file = "Event Logs/" + archives[0];
    }
    const QString path = site + file;
    if (GiveARowWhereNone(path)) {
        ASSERT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
    }
    const QByteArray sound = ReadWholeFile(path).value_or(QByteArray());
    ASSERT_FALSE(sound.isEmpty());
    ASSERT_EQ(ReadWholeFile(InTheSet(file)).value_or(QByteArray()), sound);
    const bool floorNames = file.endsWith("/FloorNames.mdb");
    const bool indexed = HasAnIndex(path);
    for (const Damage& damage : kDamages) {
        if (damage.onAnIndex && !indexed)
            continue;
        for (const bool journal : {false, true}) {
            SCOPED_TRACE(testing::Message() << damage.what << (journal ? ", a journal beside it" : ""));
            const Files set = TheSet();
            ASSERT_TRUE(damage.make(path));
            ASSERT_NE(ReadWholeFile(path).value_or(QByteArray()), sound);
            if (journal) {
                ASSERT_TRUE(PutZeroHeaderJournal(path));
            }
            const int exit = RunProgram("\\B");
            const QString log = LastTaskLog();
            // Damage the opening meets refuses the run before its backup.
            EXPECT_TRUE(exit == kExitTaskFailed || exit == kExitRefused) << "exit " << exit << log.toStdString();
            // The backup's check, or the opening's before it, names the file.
            const bool named = log.contains("'" + path + "'")
                               || (floorNames && log.contains("\r\nFloorNames.mdb is damaged and was replaced by an empty "
                                                         "floor-names table."));
            EXPECT_TRUE(named) << "exit " << exit << log.toStdString();
            EXPECT_TRUE(log.contains("\r\nAuto-backup failed.")) << log.toStdString();
            EXPECT_FALSE(log.contains("passed")) << log.toStdString();
            EXPECT_TRUE(TheSet() == set) << "the day's set changed: " << ChangedSince(set);

            ASSERT_TRUE(WriteWholeFile(path, sound));
            QFile::remove(path + "-journal");
            QFile::remove(path + ".bad");
            Profile::WriteString(QStringLiteral("Recent File List"), QStringLiteral("File1"), m_path);
        }
    }
    EXPECT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachOfTheList, DamagedListedDatabase, testing::ValuesIn(ListedDatabases()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return QFileInfo(QString::fromStdString(info.param))
                                 .completeBaseName()
                                 .replace(QRegularExpression("\\W"), "_")
                                 .toStdString();
                         });

// What the program leaves itself (a compaction or an event-log split that
// was cut) and a stray copy of a database below the installation are no
// databases it uses: half written, they do not fail the backup, which
// passes as it does without them.
TEST_F(DamagedDatabaseBackup, WorkFilesAndStrayCopiesDoNotFailTheBackup)
{
    const QString site = QFileInfo(m_path).absolutePath() + "/";
    const QByteArray cards = ReadWholeFile(SiteDatabase("Cards.mdb")).value_or(QByteArray());
    ASSERT_FALSE(cards.isEmpty());
    const QByteArray halfWritten = cards.left(cards.size() / 2);
    for (const char* file : {"Database/Temp.mdb", "Database/EventLogTemp.mdb", "Event Logs/Temp.mdb",
                             "Database/Old/Cards.mdb", "Copies/Cards.mdb"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(site + file).path()));
        ASSERT_TRUE(WriteWholeFile(site + file, halfWritten));
        EXPECT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
        EXPECT_TRUE(LastTaskLog().contains("\r\nAuto-backup passed.")) << LastTaskLog().toStdString();
        EXPECT_EQ(ReadWholeFile(CopyInTheSet("Cards.mdb")).value_or(QByteArray()), cards);
        ASSERT_TRUE(QFile::remove(site + file));
    }
}

// A restore of a set whose copy of a database is damaged, with a journal of
// a zero header beside it or none: it refuses naming the file, and the
// installation stays as it was to the byte. The sound set still restores.
TEST_F(DamagedDatabaseBackup, RestoreOfASetWithADamagedDatabaseRefusesNamingItAndLeavesTheInstallation)
{
    const QString site = QFileInfo(m_path).absolutePath();
    for (const DatabaseFileDef& file : Schema::InstallationFiles())
        GiveARowWhereNone(SiteDatabase(file.fileName));
    ASSERT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
    const auto installation = [&] {
        Files files;
        for (QDirIterator it(site, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            files[path] = ReadWholeFile(path).value_or("<unreadable>");
        }
        return files;
    };
    const Files live = installation();
    QStringList files;
    for (const DatabaseFileDef& file : Schema::InstallationFiles())
        files << "Database/" + file.fileName;
    const QStringList archives = QDir(InTheSet("Event Logs")).entryList({"*.mdb"}, QDir::Files);
    ASSERT_EQ(archives.size(), 1);
    files << "Event Logs/" + archives[0];
    for (const QString& file : files) {
        const QString copy = InTheSet(file);
        const QByteArray sound = ReadWholeFile(copy).value_or(QByteArray());
        ASSERT_FALSE(sound.isEmpty()) << file.toStdString();
        const bool indexed = HasAnIndex(copy);
        // The restore is refused naming the set's file, and the installation stays as it was.
        const auto expectRefused = [&](const QString& why, const Files& before) {
            MessageBoxScript boxes;
            CInstallationBackup restore;
            restore.SetLogPath(Profile::GetString("Backups", "Backup 1"));
            EXPECT_FALSE(restore.Restore(false));
            EXPECT_EQ(boxes.Texts(), QStringList("'" + copy + "' " + why +
                                                 "\n\nThe backup was not restored; every installation was left as it was."));
            EXPECT_TRUE(installation() == before);
        };
        for (const Damage& damage : kDamages) {
            if (damage.onAnIndex && !indexed)
                continue;
            for (const bool journal : {false, true}) {
                SCOPED_TRACE(testing::Message() << file.toStdString() << ": " << damage.what
                                                << (journal ? ", a journal beside it" : ""));
                ASSERT_TRUE(damage.make(copy));
                if (journal) {
                    ASSERT_TRUE(PutZeroHeaderJournal(copy));
                }
                expectRefused("is damaged, or a read of it failed.", live);
                ASSERT_TRUE(WriteWholeFile(copy, sound));
                QFile::remove(copy + "-journal");
            }
        }
        // A set without one of the installation's databases would leave the
        // live file among the set's, or, the live one lost too, an
        // installation that cannot open. New archives are the installation's
        // own.
        if (!file.startsWith("Database/"))
            continue;
        ASSERT_TRUE(QFile::remove(copy));
        const QString liveFile = site + "/" + file;
        for (const bool lost : {false, true}) {
            SCOPED_TRACE(file.toStdString() + " missing from the set" + (lost ? " and from the installation" : ""));
            if (lost) {
                ASSERT_TRUE(QFile::remove(liveFile));
            }
            expectRefused("is missing from the backup.", installation());
        }
        ASSERT_TRUE(WriteWholeFile(liveFile, live.at(liveFile)));
        ASSERT_TRUE(WriteWholeFile(copy, sound));
    }
    MessageBoxScript boxes;
    CInstallationBackup restore;
    restore.SetLogPath(Profile::GetString("Backups", "Backup 1"));
    EXPECT_TRUE(restore.Restore(false)) << boxes.Texts().join('|').toStdString();
}

// A run cut while it wrote a database leaves a journal beside it. A restore
// takes it away with the file it replaces, so the next opening rolls no page
// of the old file into the restored one; a journal the set holds beside its
// copy comes with the copy.
TEST_F(DamagedDatabaseBackup, RestoreLeavesNoJournalOfAReplacedDatabaseBesideTheRestoredOne)
{
    for (const char* file : {"Cards.mdb", "EventLog.mdb"}) {
        for (const bool setHoldsOne : {false, true}) {
            SCOPED_TRACE(testing::Message() << file << (setHoldsOne ? ", the set holding a journal of its own" : ""));
            const QString live = SiteDatabase(file);
            const QString copy = CopyInTheSet(file);
            if (GiveARowWhereNone(live)) {
                ASSERT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
            }
            const QString table = TableWithRows(copy);
            ASSERT_FALSE(table.isEmpty());
            const qint64 rows = Rows(file, table);
            ASSERT_GT(rows, 0);
            {
                const auto database = Database::Open(live);
                database->Execute("DELETE FROM [" + table + "]");
            }
            Database::CloseAllConnections();
            const QByteArray moved = ReadWholeFile(live).value_or(QByteArray());
            ASSERT_TRUE(WriteWholeFile(live + "-journal", HotJournal(moved, {1, 2})));
            if (setHoldsOne) {
                ASSERT_TRUE(PutZeroHeaderJournal(copy));
            }
            const QByteArray setsJournal = ReadWholeFile(copy + "-journal").value_or(QByteArray());

            MessageBoxScript boxes;
            CInstallationBackup restore;
            restore.SetLogPath(Profile::GetString("Backups", "Backup 1"));
            ASSERT_TRUE(restore.Restore(false)) << boxes.Texts().join('|').toStdString();
            EXPECT_EQ(ReadWholeFile(live + "-journal").value_or(QByteArray()), setsJournal);
            EXPECT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
            EXPECT_EQ(Rows(file, table), rows);
            QFile::remove(copy + "-journal");
        }
    }
}

// The installation file is written as the run opens the installation, as
// its programming clears "Data To Program To Network", and three times as
// the program closes it (saved, opened again, closed). Whichever write
// fails, the run fails and its log says so, and the next run that sends
// everything leaves the flag clear, as a run that never met the fault does.
TEST_F(ScheduledRun, FailedWriteOfTheInstallationFileFailsTheRunAndTheNextClearsTheFlag)
{
    // The calls on the installation file: each write's data, sync and
    // rename; one of them in each of the five writes.
    for (const char* call : {"1", "6", "7", "12", "15"}) {
        SCOPED_TRACE(call);
        OweWholeMemory({2});
        ASSERT_EQ(RunProgram("\\A", FaultAt(QFileInfo(m_path).fileName(), "write", call)), kExitTaskFailed);
        EXPECT_TRUE(LastRunLog().contains("\r\nError writing installation settings to file: " + m_path))
            << LastRunLog().toStdString();
        EXPECT_EQ(ReasonBeforeNetAFailed(), "The run could not write all its settings.") << LastRunLog().toStdString();
        EXPECT_FALSE(LastRunLog().contains("passed")) << LastRunLog().toStdString();

        // The next run passes and leaves the flag clear.
        ExpectACleanRunPasses();
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        EXPECT_EQ(m_doc.GetDataToProgram(), 0);
        m_doc.OnCloseDocument();
    }
}

// A read of a database that fails as the installation opens is no damage
// (SQLite reports a page it could not read as one): the run fails naming
// the file, the table keeps its rows, and the next run passes with them.
TEST_F(ScheduledRun, DatabaseReadThatFailsAtOpeningLeavesTheTableAndFailsTheRun)
{
    struct Case
    {
        const char* parameter;
        const char* file;
        const char* table;
        const char* read; // a read of a page by the file's check at opening
    };
    const Case cases[] = {
        {"\\A", "FloorNames.mdb", "FloorNames", "2"},
        {"\\A", "FloorNames.mdb", "FloorNames", "5"},
        {"\\B", "FloorNames.mdb", "FloorNames", "2"},
        {"\\A", "NetworkNodes.mdb", "NetworkNodes", "2"},
        {"\\B", "NetworkNodes.mdb", "NetworkNodes", "3"},
        // Opened with the installation's other tables, after the checks.
        {"\\A", "Users.mdb", "Users", "2"},
        {"\\B", "Cards.mdb", "Cards", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameter << " " << c.file << " read " << c.read);
        const qint64 before = Rows(c.file, c.table);
        ASSERT_GT(before, 0);
        QProcessEnvironment fault;
        fault.insert("LD_PRELOAD", FAULT_LIBRARY);
        fault.insert("WARDIX_FAULT_ROOT", SiteDatabases());
        fault.insert("WARDIX_FAULT_MATCH", c.file);
        fault.insert("WARDIX_FAULT_KIND", "read");
        fault.insert("WARDIX_FAULT_AT", c.read);

        EXPECT_NE(RunProgram(c.parameter, fault), kExitPassed) << LastTaskLog().toStdString();
        EXPECT_TRUE(LastTaskLog().contains(SiteDatabases() + c.file)) << LastTaskLog().toStdString();
        EXPECT_FALSE(LastTaskLog().contains("passed")) << LastTaskLog().toStdString();
        EXPECT_FALSE(LastTaskLog().contains("replaced")) << LastTaskLog().toStdString();
        EXPECT_EQ(Rows(c.file, c.table), before);
        EXPECT_EQ(QDir(SiteDatabases()).entryList({"*.bad", "NetworkNodes2.mdb"}), QStringList());

        EXPECT_EQ(RunProgram(c.parameter), kExitPassed) << LastTaskLog().toStdString();
        EXPECT_TRUE(LastTaskLog().contains("passed.")) << LastTaskLog().toStdString();
        EXPECT_EQ(Rows(c.file, c.table), before);
    }
}

// One open or read that fails, of the queue's database or of the settings
// every controller shares, as a run opens the installation: the run fails
// naming the file, which is there and is never told as missing, the recent
// list keeps the installation, and the next backup finds it.
TEST_F(ScheduledRun, FailedReadOfTheQueueOrTheSharedSettingsAtOpeningKeepsTheRecentList)
{
    const QString site = QFileInfo(m_path).absolutePath();
    const QString queue = site + "/Database/NetCommands.mdb";
    const QString settings = site + "/Vestrels/GlobalSettings.dat";
    const struct
    {
        QString file;
        const char* kind;
        const char* at;
    } faults[] = {
        {queue, "open", "1"}, {queue, "read", "1"},    {queue, "read", "2"},
        {queue, "read", "3"}, {settings, "open", "1"}, {settings, "read", "1"},
    };
    for (const char* run : {"\\A", "\\B", "\\T"}) {
        for (const auto& f : faults) {
            SCOPED_TRACE(::testing::Message() << run << " " << f.kind << " " << f.at << " " << f.file.toStdString());
            QProcessEnvironment fault = FaultAt(f.file, f.kind, f.at);
            fault.insert("WARDIX_FAULT_LOG", m_env.Path("fault"));
            QFile::remove(m_env.Path("fault"));
            EXPECT_NE(RunProgram(run, fault), kExitPassed);
            EXPECT_TRUE(QFileInfo::exists(m_env.Path("fault"))) << "the fault was not met";
            const QString log = LastTaskLog();
            EXPECT_TRUE(log.contains(f.file)) << log.toStdString();
            if (f.file == settings) {
                EXPECT_TRUE(log.contains("\r\nError reading the settings file " + settings + ".\r\n"))
                    << log.toStdString();
            }
            EXPECT_FALSE(log.contains("Cannot locate")) << log.toStdString();
            EXPECT_FALSE(log.contains("passed")) << log.toStdString();
            EXPECT_EQ(Profile::GetString("Recent File List", "File1"), m_path);

            EXPECT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
        }
    }
}

// Each open and each read of the settings every controller shares in an
// update: at the opening, as the time-zone order is rebuilt, at each
// controller's merge and as the run closes the installation. One that fails
// is told as a file that cannot be read, never as a missing one, and fails
// the run; the recent list keeps the installation.
TEST_F(ScheduledRun, FailedReadOfTheSharedSettingsAtAnyStepIsToldAsUnreadable)
{
    const QString settings = QFileInfo(m_path).absolutePath() + "/Vestrels/GlobalSettings.dat";
    // Every node's whole image to send, each merged with the settings.
    const auto everythingToSend = [this] { OweWholeMemory({1, 2, 3}); };
    for (const char* kind : {"open", "read"}) {
        everythingToSend();
        QProcessEnvironment counted = FaultAt(settings, kind, "0");
        counted.insert("WARDIX_FAULT_COUNT", m_env.Path("count"));
        ASSERT_EQ(RunProgram("\\A", counted), kExitPassed) << LastRunLog().toStdString();
        const int calls = ReadWholeFile(m_env.Path("count")).value_or("0").trimmed().toInt();
        ASSERT_GE(calls, 5) << kind << ": the opening, the rebuild, three merges";
        for (int at = 1; at <= calls; ++at) {
            SCOPED_TRACE(::testing::Message() << kind << " " << at << " of " << calls);
            everythingToSend();
            const int exit = RunProgram("\\A", FaultAt(settings, kind, QByteArray::number(at).constData()));
            const QString log = LastRunLog();
            // The end of a file read whole is no failed read; any other
            // fails the run, also the one as the run closes the installation.
            EXPECT_EQ(log.contains("\r\nError reading the settings file " + settings + ".\r\n"), exit != kExitPassed)
                << log.toStdString();
            EXPECT_EQ(log.contains("Net A passed."), exit == kExitPassed) << log.toStdString();
            EXPECT_FALSE(log.contains("Cannot locate")) << log.toStdString();
            EXPECT_EQ(Profile::GetString("Recent File List", "File1"), m_path);
        }
    }
    ExpectACleanRunPasses();
}

// The first open, then the first read, of each file of the installation
// that a backup reads fails: whatever the file and the step, the recent list
// keeps the installation, a file that is there is never told as missing,
// and a backup that meets nothing passes after all of them.
TEST_F(ScheduledRun, FailedReadOfAnyFileOfTheInstallationKeepsTheRecentList)
{
    const QString site = QFileInfo(m_path).absolutePath();
    QProcessEnvironment traced = FaultAt(site, "open", "0");
    traced.insert("WARDIX_FAULT_TRACE", m_env.Path("trace"));
    QFile::remove(m_env.Path("trace"));
    ASSERT_EQ(RunProgram("\\B", traced), kExitPassed) << LastTaskLog().toStdString();
    QStringList files;
    for (const QString& line : QString::fromUtf8(ReadWholeFile(m_env.Path("trace")).value_or("")).split('\n')) {
        const QString path = line.section(' ', 2, -1);
        // What the backup writes is no file of the installation.
        if (!path.isEmpty() && !path.contains("/Backups/") && !path.endsWith("-journal") && !files.contains(path))
            files << path;
    }
    ASSERT_GE(files.size(), 15) << files.join('\n').toStdString();
    for (const QString& file : files) {
        for (const char* kind : {"open", "read"}) {
            SCOPED_TRACE(::testing::Message() << kind << " " << file.toStdString());
            const int exit = RunProgram("\\B", FaultAt(file, kind, "1"));
            const QString log = LastTaskLog();
            EXPECT_EQ(log.contains("passed"), exit == kExitPassed) << log.toStdString();
            EXPECT_FALSE(log.contains("Cannot locate")) << log.toStdString();
            EXPECT_FALSE(log.contains("Could not find file")) << log.toStdString();
            EXPECT_EQ(Profile::GetString("Recent File List", "File1"), m_path);
        }
    }
    EXPECT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
}

// Another program's write lock on one database file, held while it lives.
class ForeignWriteLock
{
public:
    explicit ForeignWriteLock(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_locked = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ForeignWriteLock()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    ForeignWriteLock(const ForeignWriteLock&) = delete;
    ForeignWriteLock& operator=(const ForeignWriteLock&) = delete;
    bool Locked() const { return m_locked; }

private:
    sqlite3* m_db = nullptr;
    bool m_locked = false;
};

// Each database of the installation held locked by another program while a
// run starts: the run fails naming the file as in use, the recent list keeps
// the installation, and the next runs, the lock gone, pass.
TEST_F(ScheduledRun, DatabaseLockedByAnotherProgramFailsThatRunAndKeepsTheRecentList)
{
    const QStringList files = QDir(SiteDatabases()).entryList({"*.mdb"}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 13) << files.join(' ').toStdString();
    for (const QString& file : files) {
        for (const char* run : {"\\A", "\\B"}) {
            SCOPED_TRACE(::testing::Message() << run << " " << file.toStdString());
            {
                const ForeignWriteLock lock(SiteDatabases() + file);
                ASSERT_TRUE(lock.Locked());
                EXPECT_NE(RunProgram(run), kExitPassed);
            }
            const QString log = LastTaskLog();
            EXPECT_TRUE(log.contains("The file '" + SiteDatabases() + file + "' is in use: another program holds a "
                                     "lock on it."))
                << log.toStdString();
            EXPECT_FALSE(log.contains("passed")) << log.toStdString();
            EXPECT_EQ(Profile::GetString("Recent File List", "File1"), m_path);
        }
    }
    EXPECT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
    ExpectACleanRunPasses();
}

// Writing allowed or refused, by the mode, to the folder and all it holds.
bool SetWritable(const QString& folder, bool writable)
{
    constexpr QFile::Permissions kWrite = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    QStringList paths = {folder};
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
        paths << it.next();
    return std::all_of(paths.begin(), paths.end(), [&](const QString& path) {
        const QFile::Permissions mode = QFile::permissions(path);
        return QFile::setPermissions(path, writable ? mode | QFile::WriteOwner | QFile::WriteUser : mode & ~kWrite);
    });
}

// A database whose pages are damaged as the installation opens, one a cut
// write left empty, or an installation the mode makes read-only: the run
// fails naming the file, and the recent list keeps the installation, so the
// nightly runs meet it again and pass once it is mended.
TEST_F(ScheduledRun, DatabaseDamagedAtTheOpeningFailsThatRunAndKeepsTheRecentList)
{
    constexpr qint64 kPageSize = 4096;
    const QString site = QFileInfo(m_path).absolutePath();
    const QString cards = SiteDatabases() + "Cards.mdb";
    const QByteArray sound = ReadWholeFile(cards).value_or(QByteArray());
    ASSERT_GE(sound.size(), 6 * kPageSize);
    const auto written = [&](const QByteArray& bytes) {
        return [&cards, bytes] { return WriteWholeFile(cards, bytes); };
    };
    const struct
    {
        const char* what;
        std::function<bool()> make;
        QString named;
    } cases[] = {
        {"a middle page zeroed",
         written(sound.left(4 * kPageSize) + QByteArray(kPageSize, '\0') + sound.mid(5 * kPageSize)), cards},
        {"truncated", written(sound.left(3 * kPageSize)), cards},
        {"0 bytes, as a cut write leaves it", written(QByteArray()), cards},
        {"read-only", [&] { return SetWritable(cards, false); }, cards},
        {"the installation folder read-only, with all it holds", [&] { return SetWritable(site, false); },
         SiteDatabases()},
    };
    for (const auto& c : cases) {
        for (const char* run : {"\\A", "\\B"}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", " << run);
            ASSERT_TRUE(c.make());
            EXPECT_NE(RunProgram(run), kExitPassed);
            const QString log = LastTaskLog();
            EXPECT_TRUE(log.contains(c.named)) << log.toStdString();
            EXPECT_FALSE(log.contains("passed")) << log.toStdString();
            EXPECT_EQ(Profile::GetString("Recent File List", "File1"), m_path) << log.toStdString();
            ASSERT_TRUE(SetWritable(site, true));
            ASSERT_TRUE(WriteWholeFile(cards, sound));
            EXPECT_EQ(RunProgram(run), kExitPassed) << "mended: " << LastTaskLog().toStdString();
        }
    }
}

// A site's folder copied in from another computer, its file titled after
// the folder and holding the site's own name, with nothing queued; its file.
QString CopiedInSite(const QString& site, const QString& folder, const QString& name)
{
    if (!CopyFolderContents(QFileInfo(site).absolutePath(), folder))
        return {};
    const QString file = folder + "/" + QFileInfo(folder).fileName() + ".wfi";
    if (!QFile::rename(folder + "/" + QFileInfo(site).fileName(), file)
        || !PrivateProfile::WriteString("Installation Settings", "Installation Name", name, file))
        return {};
    {
        const auto database = Database::Open(folder + "/Database/NetCommands.mdb");
        SqlStatement empty(database->Handle(), "DELETE FROM [NetCommands]");
        empty.Step();
    }
    Database::CloseAllConnections();
    return file;
}

// The installations of the day's set, by their folders in it.
QStringList InstallationsInTheDaysSet()
{
    const QString set = QFileInfo(Profile::GetString("Backups", "Backup 1")).absolutePath();
    return QDir(set).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// An installation the list does not name, opened by a task that names it or
// from the desktop: the run lists it once, under the name its file holds,
// also when named again through a link, and the nightly backup that opens it
// next holds it beside the demo and passes.
TEST_F(ScheduledRun, InstallationOpenedByItsFileIsListedAndTheNextBackupHoldsIt)
{
    Profile::WriteInt("Setup", "Don't show dialog", 1);
    Profile::WriteInt("Setup", "Enable Backup Warning", 0);
    const QString named = CopiedInSite(m_path, m_env.Path("home/Installations/Night Site"), "Hafen Nord Werk 2");
    const QString opened = CopiedInSite(m_path, m_env.Path("elsewhere/Old Site"), "Old Works");
    ASSERT_FALSE(named.isEmpty());
    ASSERT_FALSE(opened.isEmpty());
    ASSERT_TRUE(QFile::link(m_env.Path("home/Installations/Night Site"), m_env.Path("home/Installations/Night Link")));
    const auto listed = [&](const QString& file) { return InstallationEntriesNaming(file) == 1; };
    const auto ownName = [](const QString& file) {
        return PrivateProfile::GetString("Installation Settings", "Installation Name", QString(), file);
    };

    // The task names it below the Installations folder, then through a link.
    for (const char* task : {"Night Site\\Night Site.wfi", "Night Link\\Night Site.wfi"}) {
        SCOPED_TRACE(task);
        RunProgram(task);
        EXPECT_TRUE(listed(named));
        EXPECT_EQ(ownName(named), "Hafen Nord Werk 2");
    }
    EXPECT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
    EXPECT_TRUE(LastTaskLog().contains("Start-auto backup for Hafen Nord Werk 2\r\n")) << LastTaskLog().toStdString();
    EXPECT_EQ(InstallationsInTheDaysSet(), QStringList({"Acme Manufacturing", "Hafen Nord Werk 2"}));

    // Opened from the desktop; the backup's start asks that window to close.
    QProcess window;
    window.setProcessEnvironment(ProgramEnvironment({}));
    window.start(WARDIX_PROGRAM, {"--open", opened});
    ASSERT_TRUE(window.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (!listed(opened) && window.state() == QProcess::Running && waited.elapsed() < kRunBoundMs)
        window.waitForFinished(kCutWatchMs);
    EXPECT_TRUE(listed(opened));
    EXPECT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
    EXPECT_TRUE(window.waitForFinished(kRunBoundMs));
    EXPECT_TRUE(LastTaskLog().contains("Start-auto backup for Old Works\r\n")) << LastTaskLog().toStdString();
    EXPECT_EQ(ownName(opened), "Old Works");
    EXPECT_EQ(InstallationsInTheDaysSet(), QStringList({"Acme Manufacturing", "Hafen Nord Werk 2", "Old Works"}));
}

// The open installation missing from the set a backup made: named by the
// recent list as an earlier version left it, or opened by a task when the
// list is full. The backup fails naming it and keeps the day's set; beside
// it the demo's backup passes.
TEST_F(ScheduledRun, BackupWithoutTheOpenInstallationFailsNamingItAndKeepsTheDaysSet)
{
    ASSERT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
    const QString setLog = Profile::GetString("Backups", "Backup 1");
    const std::optional<QByteArray> daysSet = ReadWholeFile(setLog);
    ASSERT_TRUE(daysSet.has_value());

    // Left most recent, unlisted, by a start from the desktop of an earlier version.
    const QString unlisted = CopiedInSite(m_path, m_env.Path("elsewhere/Old Site"), "Acme Manufacturing");
    ASSERT_FALSE(unlisted.isEmpty());
    Profile::WriteString("Recent File List", "File1", unlisted);
    EXPECT_EQ(RunProgram("\\B"), kExitTaskFailed);
    const auto expectFailedNaming = [&](const QString& name, const QString& file) {
        const QString log = LastTaskLog();
        EXPECT_TRUE(log.contains("The open installation '" + name + "' (" + file
                                 + ") is not in the Installations window, so the backup could not hold it."))
            << log.toStdString();
        EXPECT_TRUE(log.contains("\r\nAuto-backup failed.")) << log.toStdString();
        EXPECT_FALSE(log.contains("passed")) << log.toStdString();
        EXPECT_EQ(ReadWholeFile(setLog), daysSet);
    };
    expectFailedNaming("Acme Manufacturing", unlisted);

    // A list whose every entry is taken cannot take the one a task names.
    for (int slot = 2; slot <= CInstallation::kMaxInstallations; ++slot) {
        const QString filler = m_env.Path(QStringLiteral("fillers/%1/Filler %1.wfi").arg(slot));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(filler).path()));
        ASSERT_TRUE(WriteWholeFile(filler, "[Installation Settings]\r\nInstallation Name=Filler\r\n"
                                           "[Version]\r\nInstallation Version=2.00\r\n"));
        Profile::WriteString("Installations", CInstallation::ProfileKey(slot), filler);
    }
    const QString named = CopiedInSite(m_path, m_env.Path("home/Installations/Night Site"), "Hafen Nord Werk 2");
    ASSERT_FALSE(named.isEmpty());
    RunProgram("Night Site\\Night Site.wfi");
    EXPECT_TRUE(LastTaskLog().contains("You have exceeded the maximum allowable installations to be saved - which is "
                                       "99."))
        << LastTaskLog().toStdString();
    EXPECT_EQ(RunProgram("\\B"), kExitTaskFailed);
    // Under the name its file holds, though the list is full.
    expectFailedNaming("Hafen Nord Werk 2", named);

    // The demo, listed, backed up beside them.
    for (int slot = 2; slot <= CInstallation::kMaxInstallations; ++slot)
        Profile::WriteString("Installations", CInstallation::ProfileKey(slot), QString());
    Profile::WriteString("Recent File List", "File1", m_path);
    EXPECT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
    EXPECT_EQ(InstallationsInTheDaysSet(), QStringList({"Acme Manufacturing"}));
}

// The day's set holds an installation the program has open or lists: its
// copy there left the most recent by a window that opened it, or listed by
// the operator's Browse. The same day's backup would be written over it: it
// fails naming it and keeps the set; not listed nor open, the copy is
// replaced as any set is.
TEST_F(ScheduledRun, NoBackupIsWrittenOverAnInstallationOpenOrListedInTheDaysSet)
{
    ASSERT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
    const QString setLog = Profile::GetString("Backups", "Backup 1");
    const QString set = QFileInfo(setLog).absolutePath();
    const QString copy = set + "/Acme Manufacturing/" + QFileInfo(m_path).fileName();
    ASSERT_TRUE(QFileInfo(copy).isFile());
    const std::optional<QByteArray> daysSet = ReadWholeFile(setLog);
    ASSERT_TRUE(daysSet.has_value());
    const struct
    {
        const char* how;
        QString recent;
        QString listed;
    } cases[] = {
        {"open", copy, QString()},
        {"listed", m_path, copy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Profile::WriteString("Recent File List", "File1", c.recent);
        Profile::WriteString("Installations", CInstallation::ProfileKey(2), c.listed);
        EXPECT_EQ(RunProgram("\\B"), kExitTaskFailed);
        const QString log = LastTaskLog();
        EXPECT_TRUE(log.contains("The backup cannot be written to [" + set
                                 + "]: it would write into the folder of the installation " + copy + "."))
            << log.toStdString();
        EXPECT_TRUE(log.contains("\r\nAuto-backup failed.")) << log.toStdString();
        EXPECT_EQ(ReadWholeFile(setLog), daysSet);
        EXPECT_TRUE(QFileInfo(copy).isFile());
    }
    Profile::WriteString("Recent File List", "File1", m_path);
    Profile::WriteString("Installations", CInstallation::ProfileKey(2), QString());
    EXPECT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
    EXPECT_EQ(InstallationsInTheDaysSet(), QStringList({"Acme Manufacturing"}));
}

// A file whose bytes are no database is still replaced and kept aside, and
// the run that went on with the empty table fails, saying so.
TEST_F(ScheduledRun, DamagedFloorNamesAreReplacedAndTheRunSaysSo)
{
    const QString floors = SiteDatabases() + "FloorNames.mdb";
    const QByteArray garbage(8192, 'x');
    struct Case
    {
        const char* parameter;
        const char* result;
    };
    const Case cases[] = {
        {"\\B", "\r\nAuto-backup failed."},
        {"\\A", "\r\nThe damaged FloorNames.mdb was replaced by an empty table.\r\nNet A failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        ASSERT_TRUE(WriteWholeFile(floors, garbage));
        EXPECT_EQ(RunProgram(c.parameter), kExitTaskFailed);
        const QString log = LastTaskLog();
        EXPECT_TRUE(log.contains("\r\nFloorNames.mdb is damaged and was replaced by an empty floor-names table. The "
                                 "old file was kept as " + floors + ".bad.\r\n")) << log.toStdString();
        EXPECT_TRUE(log.contains(c.result)) << log.toStdString();
        EXPECT_FALSE(log.contains("passed")) << log.toStdString();
        EXPECT_EQ(ReadWholeFile(floors + ".bad").value_or(QByteArray()), garbage);
        EXPECT_EQ(Rows("FloorNames.mdb", "FloorNames"), 0);

        EXPECT_EQ(RunProgram(c.parameter), kExitPassed) << LastTaskLog().toStdString();
        EXPECT_TRUE(LastTaskLog().contains(" passed.")) << LastTaskLog().toStdString();
        ASSERT_TRUE(QFile::remove(floors + ".bad"));
    }
}

// An open or a read of the installation file, or of the program's
// settings, that fails is no empty file and no older installation: the run
// fails and says so, and writes nothing of what it could not read. The
// installation file, the recent list, the ports and the backups stay as
// they were, and the next run opens the installation and passes.
TEST_F(ScheduledRun, FailedReadOfTheSettingsFailsTheRunAndLosesNothing)
{
    ASSERT_EQ(RunProgram("\\B"), kExitPassed) << "a backup listed in the profile";
    const QString backup = Profile::GetString("Backups", "Backup 1");
    ASSERT_FALSE(backup.isEmpty());
    const QString port = Profile::GetString("Ports", "COM1");
    const QString profile = QFileInfo(m_env.ProfilePath()).fileName();
    const QString installation = QFileInfo(m_path).fileName();
    const struct
    {
        const char* run;
        const char* kind;
        QString file;
        const char* at;
    } cases[] = {
        {"\\A", "open", installation, "1"}, // the version, before anything opens
        // Each read of a small file is two calls: its bytes, then the end.
        {"\\B", "read", installation, "3"}, // the document's own read at opening
        {"\\B", "open", installation, "4"}, // the read before the opening's rewrite
        {"\\A", "read", profile, "1"},      // the settings, before anything opens
        {"\\B", "open", profile, "3"},      // the read before a write of the settings at exit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.run << " " << c.kind << " " << c.file.toStdString() << " " << c.at);
        const QByteArray file = ReadWholeFile(m_path).value_or(QByteArray());
        QProcessEnvironment fault;
        fault.insert("LD_PRELOAD", FAULT_LIBRARY);
        fault.insert("WARDIX_FAULT_ROOT", m_env.Root());
        fault.insert("WARDIX_FAULT_MATCH", c.file);
        fault.insert("WARDIX_FAULT_KIND", c.kind);
        fault.insert("WARDIX_FAULT_AT", c.at);
        fault.insert("WARDIX_FAULT_LOG", m_env.Path("fault"));
        QFile::remove(m_env.Path("fault"));
        EXPECT_NE(RunProgram(c.run, fault), kExitPassed);
        EXPECT_TRUE(QFileInfo::exists(m_env.Path("fault"))) << "the fault was not met";
        const QString log = Log().mid(Log().lastIndexOf(" Start"));
        EXPECT_FALSE(log.contains("passed")) << log.toStdString();
        EXPECT_FALSE(log.contains("prior to Wardix")) << log.toStdString();
        EXPECT_EQ(ReadWholeFile(m_path).value_or(QByteArray()), file);
        EXPECT_EQ(Profile::GetString("Recent File List", "File1"), m_path);
        EXPECT_EQ(Profile::GetString("Installations", "Installation 1"), m_path);
        EXPECT_EQ(Profile::GetString("Ports", "COM1"), port);
        EXPECT_EQ(Profile::GetString("Backups", "Backup 1"), backup);
    }
    ExpectACleanRunPasses();
}

// Each open and each read of the installation file in an update, a time set
// and a backup: as the run opens the installation, as it programs, settles
// the time or backs up, as the backup opens the installation again, and as
// the run closes it (saved, opened again, closed). One that fails ends the
// run failed and told; only the read that finds the end of a file already
// read whole is no failed read. The recent list keeps the installation, and
// the next run passes.
TEST_F(ScheduledRun, FailedReadOfTheInstallationFileAtAnyStepFailsTheRun)
{
    const QString installation = QFileInfo(m_path).fileName();
    // What met the fault tells it: the opening or a read of the settings, a
    // write that reads the file first, or the backup's copy of it.
    const QStringList told = {"Wardenfold cannot locate " + m_path + " or there is a problem accessing it.",
                              "Error writing installation settings to file: " + m_path,
                              "'" + m_path + "' is damaged, or a read of it failed."};
    const auto toldIn = [&](const QString& log) {
        return std::any_of(told.begin(), told.end(), [&](const QString& text) { return log.contains(text); });
    };
    for (const char* run : {"\\A", "\\T", "\\B"}) {
        for (const char* kind : {"open", "read"}) {
            // The calls of a run that starts as each faulted one does: after a run that passed.
            ASSERT_EQ(RunProgram(run), kExitPassed) << LastTaskLog().toStdString();
            QProcessEnvironment counted = FaultAt(installation, kind, "0");
            counted.insert("WARDIX_FAULT_COUNT", m_env.Path("count"));
            ASSERT_EQ(RunProgram(run, counted), kExitPassed) << LastTaskLog().toStdString();
            const int calls = ReadWholeFile(m_env.Path("count")).value_or("0").trimmed().toInt();
            ASSERT_GE(calls, 7) << run << " " << kind;
            for (int at = 1; at <= calls; ++at) {
                SCOPED_TRACE(::testing::Message() << run << " " << kind << " " << at << " of " << calls);
                const int exit = RunProgram(run, FaultAt(installation, kind, QByteArray::number(at).constData()));
                const QString log = LastTaskLog();
                // A small file is read in two calls: its bytes, then its end.
                const bool endOfFile = qstrcmp(kind, "read") == 0 && at % 2 == 0;
                if (endOfFile) {
                    EXPECT_EQ(exit, kExitPassed) << log.toStdString();
                    EXPECT_FALSE(toldIn(log)) << log.toStdString();
                } else {
                    EXPECT_NE(exit, kExitPassed) << log.toStdString();
                    EXPECT_TRUE(toldIn(log)) << log.toStdString();
                    EXPECT_FALSE(log.contains(" passed.") || log.contains("Net A time set.")) << log.toStdString();
                }
                EXPECT_EQ(Profile::GetString("Recent File List", "File1"), m_path);
                if (exit != kExitPassed) {
                    EXPECT_EQ(RunProgram(run), kExitPassed) << "the next run: " << LastTaskLog().toStdString();
                }
            }
        }
    }
}

// The settings are parsed where they were read: with the temporary folder a
// file, missing or full, a run still opens the installation they name, or
// the one it is given, and talks to the panels on the port they name.
TEST_F(ScheduledRun, SettingsAndPortsAreReadWhateverTheTemporaryFolder)
{
    QFile blocker(m_env.Path("tmp-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir().mkpath(m_env.Path("tmp-full")));
    QProcessEnvironment full = FaultAt(m_env.Path("tmp-full"), "write", "1");
    full.insert("WARDIX_FAULT_ERRNO", "ENOSPC");
    const struct
    {
        const char* name;
        QString folder;
        QProcessEnvironment environment;
    } cases[] = {
        {"a file", m_env.Path("tmp-file"), {}},
        {"not there", m_env.Path("tmp-missing"), {}},
        {"full", m_env.Path("tmp-full"), full},
    };
    // The most recent installation, and one named on the command line.
    const QString named = NamedInstallation();
    for (const auto& c : cases) {
        for (const QString& parameter : {QStringLiteral("\\A"), named}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", " << parameter.toStdString());
            QProcessEnvironment environment = c.environment;
            environment.insert("TMPDIR", c.folder);
            ASSERT_EQ(RunProgram(parameter, environment), 0) << LastRunLog().toStdString();
            EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
        }
    }
}

// A settings file edited by hand: a "# note", a stray word, a NUL byte or
// CR LF line ends are passed over, as QSettings passes over them. Each kind
// of run reads every value the file holds, the panels' port among them, and
// goes on; the values stay as the site set them.
TEST_F(ScheduledRun, HandEditedSettingsFileIsReadWholeAndEveryRunGoesOn)
{
    const QByteArray site = ReadWholeFile(m_env.ProfilePath()).value_or(QByteArray());
    ASSERT_TRUE(site.contains("[Ports]\n")) << site.toStdString();
    const auto inPorts = [&site](const QByteArray& line) {
        return QByteArray(site).replace("[Ports]\n", "[Ports]\n" + line);
    };
    const QByteArray nul("\0\n", 2);
    const struct
    {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"a # note", "# kept by hand\n" + inPorts("# the desk\n")},
        {"a stray word", inPorts("spare\n")},
        {"a NUL byte", inPorts(nul)},
        {"CR LF line ends", QByteArray(site).replace("\n", "\r\n")},
        {"all of them", "# kept by hand\r\n" + inPorts("# the desk\nspare\n" + nul).replace("\n", "\r\n")},
    };
    for (const auto& c : cases) {
        for (const char* run : {"\\A", "\\T", "\\B"}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", " << run);
            ASSERT_TRUE(WriteWholeFile(m_env.ProfilePath(), c.text));
            EXPECT_EQ(RunProgram(QString::fromLatin1(run)), kExitPassed) << LastTaskLog().toStdString();
            EXPECT_FALSE(LastTaskLog().contains("could not be read")) << LastTaskLog().toStdString();
            EXPECT_FALSE(LastTaskLog().contains("failed")) << LastTaskLog().toStdString();
            EXPECT_EQ(Profile::ReadString("Ports", "COM1"), line.SlavePath());
            EXPECT_EQ(Profile::ReadString("Recent File List", "File1"), m_path);
            EXPECT_EQ(Profile::ReadString("Installations", "Installation 1"), m_path);
            EXPECT_EQ(Profile::ReadString("Setup", "First launch of Wardix"), "0");
        }
    }
    EXPECT_FALSE(Profile::HasFailedRead());
}

// A restored registry file whose value names start or end with "/", or hold
// "//": each value lands on its normalised name, the restored port in place
// of the one the site had, the settings file reads whole and the run passes
// on that port.
TEST_F(ScheduledRun, RestoredValueNamesEdgedWithSlashesAreTakenAndTheRunPasses)
{
    MakeBackupB();
    const QString registry = m_env.Path("Backups") + "/B/RegistyBackup.reg";
    QByteArray text = ReadWholeFile(registry).value_or(QByteArray());
    const QByteArray ports = "[HKEY_CURRENT_USER\\Software\\Quorin\\Wardix\\Ports]\r\n";
    ASSERT_TRUE(text.contains(ports + "\"COM1\"=")) << text.toStdString();
    text.replace(ports + "\"COM1\"=", ports + "\"Spare/\"=\"x\"\r\n\"Modem//Line\"=\"y\"\r\n\"/COM1\"=");
    ASSERT_TRUE(WriteWholeFile(registry, text));
    ASSERT_TRUE(Profile::WriteString("Ports", "COM1", m_env.Path("no-port")));

    RestoreBackupB();
    EXPECT_EQ(Profile::ReadString("Ports", "COM1"), line.SlavePath());
    EXPECT_EQ(Profile::ReadString("Ports", "Spare"), "x");
    EXPECT_EQ(Profile::ReadString("Ports/Modem", "Line"), "y");
    EXPECT_EQ(Profile::Keys("Ports"), (QStringList{"COM1", "Spare"}));
    ASSERT_EQ(RunProgram("\\A"), kExitPassed) << LastRunLog().toStdString();
    EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
    EXPECT_EQ(Profile::ReadString("Ports", "Spare"), "x");
    EXPECT_FALSE(Profile::HasFailedRead());
}

// Each editor's save, the program then killed before it closes the
// installation: the next scheduled run sends the change. "unflagged" is a
// save killed between its commit and the marking of data to program.
TEST_F(ScheduledRun, ChangeSavedBeforeTheProgramIsKilledIsSentByTheNextRun)
{
    ASSERT_EQ(RunProgram("\\A"), 0);
    for (const char* save : {"delete-cardholder", "assign-card", "time-zone", "relay-time", "unflagged"}) {
        SCOPED_TRACE(save);
        KillAfterSave(QString::fromLatin1(save));
        ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
        EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
        ExpectThePanelsHoldWhatTheDatabasesGive();
    }
}

// A panel that lost its memory asks for all of it at every status poll,
// also when its controller row already asks for a whole reload (a full send
// that failed, a network enabled again). The run that meets it sends the
// whole memory once and passes, and the next run finds nothing to do.
TEST_F(ScheduledRun, PanelThatLostItsMemoryIsSentItByTheRunThatMeetsIt)
{
    struct Case
    {
        const char* name;
        int node;
        bool rowMarked;
    };
    const Case cases[] = {{"row not marked", 2, false}, {"row marked", 3, true}};
    ASSERT_EQ(RunProgram("\\A"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rowMarked)
            OweWholeMemory({c.node});
        const auto starts = [&] {
            qsizetype count = 0;
            line.WithNode(c.node, [&](PanelSimulator& panel) {
                count = std::count_if(panel.NodeCommands().begin(), panel.NodeCommands().end(),
                                      [](const QByteArray& command) { return command.startsWith("\x01\x40"); });
            });
            return count;
        };
        const qsizetype startsBefore = starts();
        line.WithNode(c.node, [](PanelSimulator& panel) { panel.LoseMemory(); });
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
            EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
            line.WithNode(c.node, [](PanelSimulator& panel) { EXPECT_FALSE(panel.MemoryLost()); });
            ExpectThePanelsHoldWhatTheDatabasesGive();
        }
        EXPECT_EQ(starts() - startsBefore, 1) << "the whole memory is sent once";
    }
}

// Panels blank while the installation holds no last-programmed copy of
// their files: each asks for its memory while the whole memory the missing
// copy made is stored. That whole memory meets the request, its start
// included: each panel is sent it once, as a panel that did not ask is,
// asks no more, and the next run sends nothing.
TEST_F(ScheduledRun, BlankPanelWithoutALastProgrammedCopyIsSentItsWholeMemoryOnce)
{
    const struct
    {
        const char* name;
        std::vector<int> blank;
    } cases[] = {
        {"A1 blank", {1}},
        {"every panel blank", {1, 2, 3}},
    };
    const auto writes = [&](int node) {
        int count = 0;
        line.WithNode(node, [&](PanelSimulator& panel) { count = panel.WritesApplied(); });
        return count;
    };
    ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
    QDir copies(m_doc.BuildPath(CWFDoc::kLastProgrammed, QString()));
    m_doc.OnCloseDocument();
    // The writes of one whole memory, as a panel that did not ask is sent it.
    std::optional<int> whole;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : copies.entryList(QDir::Files))
            ASSERT_TRUE(copies.remove(name));
        std::map<int, int> before;
        for (int node : {1, 2, 3})
            before[node] = writes(node);
        for (int node : c.blank)
            line.WithNode(node, [](PanelSimulator& panel) { panel.LoseMemory(); });

        ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
        EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
        // A3 asks nothing in the first case.
        if (!whole)
            whole = writes(3) - before[3];
        ASSERT_GT(*whole, 0);
        for (int node : {1, 2, 3}) {
            SCOPED_TRACE(node);
            EXPECT_EQ(writes(node) - before[node], *whole) << "one whole memory";
            line.WithNode(node, [](PanelSimulator& panel) { EXPECT_FALSE(panel.MemoryLost()); });
        }
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ExpectPanelBanksEqualTheFiles(m_doc, line, {1, 2, 3});
        m_doc.OnCloseDocument();
    }
    const int writesBefore = writes(1);
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    EXPECT_EQ(writes(1), writesBefore) << "nothing is left to send";
}

// The start of the full send never reaches the panel: the run fails its
// network naming the node, the request stays on disk, and the next run
// sends the whole memory without the window.
TEST_F(ScheduledRun, FullSendThatCannotReachThePanelFailsTheRunAndTheNextSendsIt)
{
    ASSERT_EQ(RunProgram("\\A"), 0);
    line.WithNode(2, [](PanelSimulator& panel) { panel.LoseMemory(); });
    line.SetRequestHook([](const QByteArray& request) {
        return IsRequestTo(request, 0x12, NetKind::NodeCommand) ? PanelLine::RequestAction::Drop
                                                                 : PanelLine::RequestAction::Answer;
    });
    ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed) << LastRunLog().toStdString();
    EXPECT_TRUE(ReasonBeforeNetAFailed().contains("Node A2 asked for its whole memory, which was not sent."))
        << LastRunLog().toStdString();
    ExpectACleanRunPasses();
    line.WithNode(2, [](PanelSimulator& panel) { EXPECT_FALSE(panel.MemoryLost()); });
    ExpectThePanelsHoldWhatTheDatabasesGive();
}

// Two crontab lines at the same minute start their runs a few hundredths of
// a second apart, and the later asks the earlier to close. Both end by
// themselves, at least one of them does its task, each says how it went in
// the task log, and the next run starts.
TEST_F(ScheduledRun, TwoRunsStartedTogetherBothEndWithTheirLinesAndTheNextStarts)
{
    struct Task
    {
        const char* parameter;
        const char* start;
        const char* end;
        const char* passed;
    };
    const Task backup{"\\B", "Start-auto backup for ", "End auto-backup for ", "\r\nAuto-backup passed."};
    const Task update{"\\A", "Start auto-update for ", "End auto-update for ", "\r\nNet A passed."};
    // What a run that did not do its task says, by its exit status.
    const std::map<int, QString> reasons = {
        {kExitRefused, "Tasks started by Task Scheduler is not allowed when an instance of Wardenfold is already "
                       "running and network is being programmed."},
        {kExitTaskFailed, "This run was closed by another start of Wardenfold before its task was done."},
    };
    const struct
    {
        Task first;
        Task second;
    } orders[] = {{backup, update}, {update, backup}};
    for (const auto& order : orders) {
        for (const int gapMs : {0, 20, 50, 100, 200, 300}) {
            SCOPED_TRACE(::testing::Message() << order.first.parameter << " then " << order.second.parameter << " "
                                              << gapMs << " ms later");
            const qsizetype logFrom = Log().size();
            QProcess first;
            QProcess second;
            first.setProcessEnvironment(ProgramEnvironment({}));
            second.setProcessEnvironment(ProgramEnvironment({}));
            first.start(WARDIX_PROGRAM, {order.first.parameter});
            ASSERT_TRUE(first.waitForStarted());
            QThread::msleep(gapMs);
            second.start(WARDIX_PROGRAM, {order.second.parameter});
            ASSERT_TRUE(second.waitForStarted());
            std::map<const Task*, int> status;
            for (auto [task, process] : {std::pair{&order.first, &first}, std::pair{&order.second, &second}}) {
                const bool ended = process->waitForFinished(kRunBoundMs);
                if (!ended) {
                    process->kill();
                    process->waitForFinished();
                }
                EXPECT_TRUE(ended) << task->parameter << " did not end by itself";
                EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << task->parameter;
                status[task] = ended ? process->exitCode() : -1;
            }
            const QString log = Log().mid(logFrom);
            EXPECT_TRUE(status[&order.first] == kExitPassed || status[&order.second] == kExitPassed)
                << log.toStdString();
            for (const Task* task : {&order.first, &order.second}) {
                EXPECT_EQ(log.count(task->start), 1) << log.toStdString();
                EXPECT_EQ(log.count(task->end), 1) << log.toStdString();
                const int code = status[task];
                if (code == kExitPassed)
                    EXPECT_TRUE(log.contains(task->passed)) << task->parameter << log.toStdString();
                else if (reasons.count(code))
                    EXPECT_TRUE(log.contains(reasons.at(code))) << task->parameter << log.toStdString();
                else
                    ADD_FAILURE() << task->parameter << " ended " << code << log.toStdString();
            }
            ASSERT_EQ(RunProgram("\\B"), kExitPassed) << LastTaskLog().toStdString();
        }
    }
}

// Two scheduled runs that meet: the later asks the earlier to close. The
// earlier does its whole task, or ends 2 naming each network's step it left
// undone and passing none of them; the later waits for it however long its
// step under way takes, and then does its whole task.
class RunsThatMeet : public ScheduledRun
{
protected:
    struct Task
    {
        const char* parameter;
        const char* start;
        // Lines of a run that did its whole task, and of one that did not.
        const char* passed;
        const char* failed;
        // Requests of the run's steps that leave the panels: a later start
        // there meets the run inside that step.
        std::vector<std::uint8_t> sendStep;
        std::vector<std::uint8_t> lastStep;
    };
    static const Task& TaskOf(char letter)
    {
        static const Task update{"\\A", "Start auto-update", "\r\nNet A passed.", "\r\nNet A failed.",
                                 {NetKind::MemoryWrite, NetKind::NodeCommand}, {NetKind::EventLogRead}};
        static const Task backup{"\\B", "Start-auto backup", "\r\nAuto-backup passed.", "\r\nAuto-backup failed.",
                                 {}, {}};
        static const Task timeSet{"\\T", "Start-auto time set", "\r\nNet A time set.", "\r\nNet A set time failed.",
                                  {NetKind::MemoryWrite, NetKind::NodeCommand}, {NetKind::TimeSetting}};
        return letter == 'A' ? update : letter == 'B' ? backup : timeSet;
    }

    // Starts first, then second once meetAt says so of a request the panels
    // see (none: at once), or gapMs later; both must end by themselves.
    // Checks what each says of its task and its exit status; the earlier's log.
    QString RunBoth(const Task& first, const Task& second, const std::vector<std::uint8_t>& meetAt, int gapMs = 0)
    {
        const qsizetype logFrom = Log().size();
        std::atomic<bool> met{meetAt.empty()};
        line.SetRequestHook([&](const QByteArray& request) {
            const std::uint8_t kind = Frame::ByteAt(request, Frame::kCodeOffset) & 0x7F;
            if (std::find(meetAt.begin(), meetAt.end(), kind) != meetAt.end())
                met = true;
            return PanelLine::RequestAction::Answer;
        });
        const int bound = m_linkTimeScale == kLinkTimeScale ? kRunBoundMs : kOwnTimingRunBoundMs;
        QProcess earlier;
        QProcess later;
        earlier.setProcessEnvironment(ProgramEnvironment({}));
        later.setProcessEnvironment(ProgramEnvironment({}));
        earlier.start(WARDIX_PROGRAM, {first.parameter});
        EXPECT_TRUE(earlier.waitForStarted());
        while (!met && earlier.state() != QProcess::NotRunning)
            earlier.waitForFinished(kCutWatchMs);
        QThread::msleep(gapMs);
        later.start(WARDIX_PROGRAM, {second.parameter});
        EXPECT_TRUE(later.waitForStarted());
        std::map<QProcess*, int> status;
        for (QProcess* process : {&earlier, &later}) {
            // The earlier may have ended while the later was awaited.
            const bool ended = process->state() == QProcess::NotRunning || process->waitForFinished(bound);
            if (!ended) {
                process->kill();
                process->waitForFinished();
            }
            EXPECT_TRUE(ended) << (process == &earlier ? first.parameter : second.parameter) << " did not end";
            status[process] = ended && process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        }
        line.SetRequestHook({});
        // A run writes its lines once it holds the lock, so the log tells
        // which of two started together was the earlier.
        const QString log = Log().mid(logFrom);
        const QRegularExpression startLine(" Start[ -]auto");
        const qsizetype laterFrom = log.indexOf(startLine, log.indexOf(startLine) + 1);
        if (laterFrom < 0) {
            ADD_FAILURE() << "two runs are logged: " << log.toStdString();
            return QString();
        }
        const std::array<QString, 2> sections = {log.left(laterFrom), log.mid(laterFrom)};
        const auto taskOf = [&](const QString& section) -> const Task& {
            for (const Task* task : {&first, &second}) {
                if (section.contains(task->start))
                    return *task;
            }
            ADD_FAILURE() << "a run of neither task: " << section.toStdString();
            return first;
        };
        const QString closed = "This run was closed by another start of Wardenfold before its task was done.";
        const Task& laterTask = taskOf(sections[1]);
        EXPECT_TRUE(sections[1].contains(laterTask.passed)) << log.toStdString();
        EXPECT_FALSE(sections[1].contains(closed)) << log.toStdString();
        const Task& earlierTask = taskOf(sections[0]);
        int earlierStatus = kExitPassed;
        if (!sections[0].contains(closed)) {
            EXPECT_TRUE(sections[0].contains(earlierTask.passed)) << log.toStdString();
        } else {
            earlierStatus = kExitTaskFailed;
            EXPECT_FALSE(sections[0].contains(earlierTask.passed)) << log.toStdString();
            EXPECT_TRUE(sections[0].contains(earlierTask.failed)) << log.toStdString();
            if (&earlierTask != &TaskOf('B')) {
                const QStringList undone = {"The network was not programmed.", "The network's commands were not sent.",
                                            "The network's event logs were not collected.",
                                            "The network's time was not set."};
                EXPECT_TRUE(std::any_of(undone.begin(), undone.end(),
                                        [&](const QString& step) { return sections[0].contains(step); }))
                    << "the step left undone is named: " << log.toStdString();
            }
        }
        std::multiset<int> expected = {earlierStatus, kExitPassed};
        EXPECT_EQ((std::multiset<int>{status[&earlier], status[&later]}), expected) << log.toStdString();
        return sections[0];
    }
};

// Every ordered pair of tasks, started together and the later inside each
// of the earlier's steps, at a fiftieth of the link's timing; each case is
// the later task after each earlier one.
class MeetingPair : public RunsThatMeet, public testing::WithParamInterface<char>
{
};

TEST_P(MeetingPair, EachDoesItsWholeTaskOrNamesWhatItLeftAndTheLaterRuns)
{
    const Task& second = TaskOf(GetParam());
    ASSERT_EQ(RunProgram("\\A"), kExitPassed) << LastRunLog().toStdString();
    for (const char earlier : {'A', 'B', 'T'}) {
        const Task& first = TaskOf(earlier);
        const struct
        {
            std::vector<std::uint8_t> meetAt;
            int gapMs;
        } meetings[] = {{{}, 0}, {{}, 200}, {first.sendStep, 0}, {first.lastStep, 0}};
        for (const auto& meeting : meetings) {
            // A backup sends nothing to the panels: no step of it to meet inside.
            if (meeting.gapMs == 0 && meeting.meetAt.empty() && &meeting != &meetings[0])
                continue;
            SCOPED_TRACE(::testing::Message() << first.parameter << " then " << second.parameter << " at request kind "
                                              << (meeting.meetAt.empty() ? 0 : int(meeting.meetAt.front())) << ", "
                                              << meeting.gapMs << " ms later");
            OweWholeMemory({2});
            RunBoth(first, second, meeting.meetAt, meeting.gapMs);
            // Whatever the earlier left undone, nothing of it was lost.
            ASSERT_EQ(RunProgram("\\A"), kExitPassed) << LastRunLog().toStdString();
            ExpectThePanelsHoldWhatTheDatabasesGive();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OrderedPairs, MeetingPair, testing::Values('A', 'B', 'T'),
                         [](const testing::TestParamInfo<char>& info) { return std::string("Then") + info.param; });

// The nights a site that gives each task a minute of its own still meets,
// at the link's own timing: the backup starts inside a step of the earlier
// run that lasts a while.
struct NightCase
{
    const char* name;
    char first;
    // The panels hold everything already, but node 2 is owed its whole memory.
    bool node2Owed;
    std::uint8_t meetAt;
    // Events that panel A1 holds for the run to read.
    int events;
    // The step the earlier run closes before: the one after the step it is met in.
    const char* leftUndone;
};

void PrintTo(const NightCase& c, std::ostream* os)
{
    *os << c.name;
}

class MeetingAtNight : public RunsThatMeet, public testing::WithParamInterface<NightCase>
{
};

TEST_P(MeetingAtNight, TheLaterRunMakesItsBackup)
{
    const NightCase& c = GetParam();
    if (c.node2Owed) {
        ASSERT_EQ(RunProgram("\\A"), kExitPassed) << LastRunLog().toStdString();
        OweWholeMemory({2});
    }
    GiveEvents(1, c.events);
    m_linkTimeScale.clear();
    const QString earlierLog = RunBoth(TaskOf(c.first), TaskOf('B'), {c.meetAt});
    EXPECT_TRUE(earlierLog.contains("This run was closed by another start of Wardenfold before its task was done.\r\n"
                                    + QString::fromLatin1(c.leftUndone)))
        << earlierLog.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    OwnTiming, MeetingAtNight,
    testing::Values(NightCase{"UpdateSendingAWholeMemory", 'A', false, NetKind::MemoryWrite, 40,
                              "The network's event logs were not collected."},
                    NightCase{"UpdateConnectingToSend", 'A', false, NetKind::LinkLogin, 40,
                              "The network's event logs were not collected."},
                    NightCase{"TimeSetSendingAWholeMemory", 'T', true, NetKind::MemoryWrite, 0,
                              "The network's time was not set."}),
    [](const testing::TestParamInfo<NightCase>& info) { return std::string(info.param.name); });

// A start that asked the run to close and then went away (killed, its line
// closed) waits for nothing: the run does its whole task.
TEST_F(ScheduledRun, RunWhoseAskerHasGoneDoesItsWholeTask)
{
    QProcess run;
    StartUpdateUntilItSends(run);
    {
        QLocalSocket asker;
        asker.connectToServer(CSingleInstance::ServerName(ProgramFolder()));
        ASSERT_TRUE(asker.waitForConnected(kRunBoundMs));
        asker.write("close\n");
        ASSERT_TRUE(asker.waitForBytesWritten(kRunBoundMs));
        while (!asker.canReadLine() && asker.waitForReadyRead(kRunBoundMs)) {
        }
        EXPECT_EQ(asker.readLine(), "closing\n");
    }
    ASSERT_TRUE(run.waitForFinished(kRunBoundMs));
    EXPECT_EQ(run.exitCode(), kExitPassed) << LastRunLog().toStdString();
    EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
    EXPECT_FALSE(LastRunLog().contains("closed by another start")) << LastRunLog().toStdString();
    ExpectThePanelsHoldWhatTheDatabasesGive();
}

// A run stopped inside its task (SIGSTOP, as a read of a network share or a
// frozen display stops it) answers nothing: the later start ends at once
// with its reason and waits for nothing. Going on, the run reads that
// request of an asker that has gone, and does its whole task.
TEST_F(ScheduledRun, RunThatDoesNotAnswerEndsTheLaterAndThenDoesItsWholeTask)
{
    QProcess run;
    StartUpdateUntilItSends(run);
    ASSERT_EQ(::kill(static_cast<pid_t>(run.processId()), SIGSTOP), 0);
    const int later = RunProgram("\\B");
    const QString laterLog = LastTaskLog();
    ASSERT_EQ(::kill(static_cast<pid_t>(run.processId()), SIGCONT), 0);
    EXPECT_EQ(later, kExitRefused) << laterLog.toStdString();
    EXPECT_TRUE(laterLog.contains("\r\nAnother copy of Wardenfold is running and did not close: the task did not "
                                  "run.\r\nAuto-backup failed.\r\n"))
        << laterLog.toStdString();
    ASSERT_TRUE(run.waitForFinished(kRunBoundMs));
    EXPECT_EQ(run.exitCode(), kExitPassed) << LastRunLog().toStdString();
    EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
    EXPECT_FALSE(LastRunLog().contains("closed by another start")) << LastRunLog().toStdString();
    ExpectThePanelsHoldWhatTheDatabasesGive();
}

// Network A set to its time by the built program, at the link's own timing
// and at a quarter of it. Nothing at all answers at an address without a
// panel, so each costs a poll and its resend before the time frame goes.
struct TimeSetCase
{
    const char* name;
    // The panels of A1-A8 the installation keeps; those past A3 are wired
    // and added to it.
    std::vector<int> installed;
    // Installed panels that answer nothing at all.
    std::vector<int> silent;
    bool modem = false;
    // What the master does with every poll once it has taken the login:
    // answers it when none, else the fault (a NAK with nakReason).
    std::optional<PanelSimulator::Fault> masterPolls = std::nullopt;
    std::uint8_t nakReason = 0;
    // The link's timings the runs take, as fractions of its own ("" for its own).
    std::vector<const char*> scales = {"", "0.25"};
};

void PrintTo(const TimeSetCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimeSetRun : public ScheduledRun, public testing::WithParamInterface<TimeSetCase>
{
protected:
    static constexpr int kDialsARun = 4;

    static bool Holds(const std::vector<int>& nodes, int node)
    {
        return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
    }

    void SetUp() override
    {
        ScheduledRun::SetUp();
        if (HasFatalFailure())
            return;
        const TimeSetCase& c = GetParam();
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        for (int node : {2, 3}) {
            if (Holds(c.installed, node))
                continue;
            ASSERT_TRUE(g_setVestrels.FindByAddress(1, node));
            g_setVestrels.Delete();
        }
        ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 1"));
        const std::int32_t networkA = g_setVLNetworks.m_NodeID;
        for (int node : c.installed) {
            if (node <= 3)
                continue;
            WirePanel(line, node);
            AddController(1, node, networkA);
            m_doc.SetDataToProgram(1);
        }
        if (c.modem) {
            PutModemOnLine(line);
            ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 1"));
            g_setVLNetworks.Edit();
            DialOnTheModem(g_setVLNetworks);
            g_setVLNetworks.Update();
        }
        m_doc.OnCloseDocument();
        for (int node = 1; node <= 8; ++node) {
            if (!Holds(c.installed, node))
                line.SetNodeMode(node, PanelLine::NodeMode::Silent);
        }
        // The panels hold their memory, as a nightly run finds them: the
        // time setting is all the runs do.
        ScriptDials();
        ASSERT_EQ(RunProgram("\\A"), kExitPassed) << LastRunLog().toStdString();
        for (int node : c.silent)
            line.SetNodeMode(node, PanelLine::NodeMode::Silent);
    }

    // Enough calls for a run on the modem, each answered.
    void ScriptDials()
    {
        for (int dial = 0; GetParam().modem && dial < kDialsARun; ++dial)
            line.ScriptDial({"CONNECT 38400"});
    }
};

// Every panel that answers gets its time; a silent one fails the network
// with its reason and keeps no other panel from its time.
TEST_P(TimeSetRun, EveryAnsweringPanelGetsItsTime)
{
    const TimeSetCase& c = GetParam();
    for (const char* scale : c.scales) {
        SCOPED_TRACE(*scale ? scale : "the link's own timing");
        m_linkTimeScale = scale;
        for (int node : c.installed)
            line.WithNode(node, [](PanelSimulator& panel) { panel.ForgetTimeSetting(); });
        ScriptDials();
        const int exit = RunProgram("\\T");
        const QString log = LastTaskLog();
        if (c.silent.empty()) {
            EXPECT_EQ(exit, kExitPassed) << log.toStdString();
            EXPECT_TRUE(log.contains("\r\nNet A time set.")) << log.toStdString();
        } else {
            EXPECT_EQ(exit, kExitTaskFailed) << log.toStdString();
            for (int node : c.silent) {
                EXPECT_TRUE(log.contains(QStringLiteral("Node A%1 is suspended.").arg(node))) << log.toStdString();
            }
            EXPECT_FALSE(log.contains("The network's time was not set.")) << log.toStdString();
            EXPECT_TRUE(log.contains("\r\nNet A set time failed.")) << log.toStdString();
        }
        for (int node : c.installed) {
            const bool answers = !Holds(c.silent, node);
            line.WithNode(node, [&](PanelSimulator& panel) {
                EXPECT_EQ(panel.LastTimeSetting().size(), answers ? 7 : 0) << "A" << node;
            });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, TimeSetRun,
                         testing::Values(TimeSetCase{"OnePanel", {1}, {}}, TimeSetCase{"ThreePanels", {1, 2, 3}, {}},
                                         TimeSetCase{"SilentPanelAmongAnsweringOnes", {1, 2, 3}, {3}},
                                         TimeSetCase{"SilentPanelOnTheModem", {1, 2, 3}, {3}, true},
                                         // Each silent slave has the link reconnect once before it is
                                         // suspended: more reconnects than the time is resent, each
                                         // getting on with the pass. A8, the last of the pass, answers.
                                         TimeSetCase{.name = "SixSilentPanelsAmongAnsweringOnes",
                                                     .installed = {1, 2, 3, 4, 5, 6, 7, 8},
                                                     .silent = {2, 3, 4, 5, 6, 7},
                                                     .scales = {"0.25"}},
                                         TimeSetCase{.name = "SixSilentPanelsAmongAnsweringOnesAtTheLinksOwnTiming",
                                                     .installed = {1, 2, 3, 4, 5, 6, 7, 8},
                                                     .silent = {2, 3, 4, 5, 6, 7},
                                                     .scales = {""}}),
                         [](const testing::TestParamInfo<TimeSetCase>& info) { return std::string(info.param.name); });

// A master that takes the login and then answers no poll, in silence or
// with a NAK whose reason the link does not act on, has the link reconnect
// for the same poll again and again: each task still ends within its bound
// and fails the network with its reason. The sound master beside them passes.
class MasterAnswersNoPoll : public TimeSetRun
{
protected:
    // Far above what a task takes to give the network up at the link's own
    // timing, its resends of the master's poll and reconnects all spent.
    static constexpr int kGiveUpBoundMs = 420000;
};

TEST_P(MasterAnswersNoPoll, TasksEndWithTheNetworkFailed)
{
    const TimeSetCase& c = GetParam();
    if (c.masterPolls)
        line.WithNode(1, [&](PanelSimulator& panel) { panel.FaultEvery(NetKind::StatusPoll, *c.masterPolls, c.nakReason); });
    const struct
    {
        const char* parameter;
        // A change waits to be sent.
        bool change;
        const char* passed;
        const char* failed;
        // What the line before the failed one names.
        const char* reason;
    } tasks[] = {{"\\T", false, "\r\nNet A time set.", "Net A set time failed.", "The network's time was not set."},
                 {"\\A", false, "\r\nNet A passed.", "Net A failed.", "event log"},
                 {"\\A", true, "\r\nNet A passed.", "Net A failed.", "still queued."}};
    for (const char* scale : {"", "0.25"}) {
        m_linkTimeScale = scale;
        const int bound = !c.masterPolls ? kOwnTimingRunBoundMs : *scale ? kGiveUpBoundMs / 4 : kGiveUpBoundMs;
        for (const auto& task : tasks) {
            SCOPED_TRACE(::testing::Message() << task.parameter << (task.change ? " with a change" : "") << " at "
                                              << (*scale ? scale : "the link's own timing"));
            line.WithNode(1, [](PanelSimulator& panel) { panel.ForgetTimeSetting(); });
            if (task.change) {
                ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
                ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
                g_setUsers.Edit();
                g_setUsers.m_Active = !g_setUsers.m_Active;
                g_setUsers.Update();
                m_doc.SetDataToProgram(1);
                m_doc.OnCloseDocument();
            }
            const int exit = RunBounded(WARDIX_PROGRAM, {task.parameter}, ProgramEnvironment({}), bound);
            const QString log = LastTaskLog();
            if (task.parameter[1] == 'T') {
                line.WithNode(1, [&](PanelSimulator& panel) {
                    EXPECT_EQ(panel.LastTimeSetting().size(), c.masterPolls ? 0 : 7);
                });
            }
            if (!c.masterPolls) {
                EXPECT_EQ(exit, kExitPassed) << log.toStdString();
                EXPECT_TRUE(log.contains(task.passed)) << log.toStdString();
                continue;
            }
            EXPECT_EQ(exit, kExitTaskFailed) << log.toStdString();
            const QStringList lines = log.split("\r\n");
            const qsizetype failed = lines.indexOf(task.failed);
            ASSERT_GE(failed, 1) << log.toStdString();
            EXPECT_TRUE(lines[failed - 1].contains(task.reason)) << log.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, MasterAnswersNoPoll,
                         testing::Values(TimeSetCase{"SoundMaster", {1}, {}},
                                         TimeSetCase{"MasterSilentToPolls", {1}, {}, false, PanelSimulator::Fault::Drop},
                                         // A NAK reason the link does not act on.
                                         TimeSetCase{"MasterRefusesPolls", {1}, {}, false, PanelSimulator::Fault::Nak, 4}),
                         [](const testing::TestParamInfo<TimeSetCase>& info) { return std::string(info.param.name); });

// A site of two networks, each on a line of its own: A1-A8 on COM1 beside
// B1-B2 on COM2.
class SeveralNetworksRun : public ScheduledRun
{
protected:
    static constexpr int kEvents = 5;

    void SetUp() override
    {
        ScheduledRun::SetUp();
        if (HasFatalFailure())
            return;
        for (int node = 4; node <= 8; ++node)
            WirePanel(line, node);
        for (int node : {1, 2})
            lineB.WithNode(node, [](PanelSimulator& panel) { panel.SetStatusRecord(PanelSimulator::SupportedStatus()); });
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 1"));
        const std::int32_t networkA = g_setVLNetworks.m_NodeID;
        const std::int32_t networkB = ActivateAnnexNetwork(lineB.SlavePath());
        ASSERT_NE(networkB, 0);
        for (int node = 4; node <= 8; ++node)
            AddController(1, node, networkA);
        for (int node : {1, 2})
            AddController(2, node, networkB);
        m_doc.SetDataToProgram(1);
        m_doc.OnCloseDocument();
    }

    PanelLine& LineOf(int net) { return net == 1 ? line : lineB; }
    static std::vector<int> NodesOf(int net)
    {
        return net == 1 ? std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8} : std::vector<int>{1, 2};
    }

    void GiveEventsTo(int net)
    {
        for (int node : NodesOf(net)) {
            LineOf(net).WithNode(node, [&](PanelSimulator& panel) {
                for (int i = 0; i < kEvents; ++i)
                    panel.AddStoredEvent(EventCollection::StoredEventOf(node, i));
            });
        }
    }

    // The first cardholder made active or suspended, then programmed by a run.
    void SetFirstCardholderActiveAndProgram(bool active)
    {
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
        g_setUsers.Edit();
        g_setUsers.m_Active = active;
        g_setUsers.Update();
        m_doc.SetDataToProgram(1);
        m_doc.OnCloseDocument();
        ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    }

    int QueuedFor(int net)
    {
        m_doc.FilterNetCommands(QStringLiteral("Net = %1").arg(net));
        const int count = m_doc.CountQueuedCommands();
        m_doc.FilterNetCommands(QString());
        return count;
    }

    // The installation open: nothing of the network is queued and its banks equal the files.
    void ExpectNetworkProgrammed(int net)
    {
        SCOPED_TRACE(testing::Message() << "network " << net);
        EXPECT_EQ(QueuedFor(net), 0);
        for (int node : NodesOf(net)) {
            if (net == 1)
                ExpectPanelBanksEqualTheFiles(m_doc, line, {node});
            else
                ExpectPanelBanksEqualTheFiles(m_doc, lineB, {node}, net);
        }
    }

    // ... and each of its panels' events is stored once.
    void ExpectNetworkServed(int net)
    {
        ExpectNetworkProgrammed(net);
        SCOPED_TRACE(testing::Message() << "network " << net);
        std::map<int, std::set<int>> events;
        std::map<int, int> rows;
        g_setEventLog.Requery();
        for (g_setEventLog.MoveFirst(); !g_setEventLog.IsEOF(); g_setEventLog.MoveNext()) {
            if (g_setEventLog.m_NetNode >> 4 != net || g_setEventLog.m_Type == kConnectFailedEvent)
                continue;
            ++rows[g_setEventLog.m_NetNode & 0x0F];
            events[g_setEventLog.m_NetNode & 0x0F].insert(g_setEventLog.m_Id5 << 8 | g_setEventLog.m_Id6);
        }
        for (int node : NodesOf(net)) {
            EXPECT_EQ(rows[node], kEvents) << "node " << node;
            EXPECT_EQ(events[node].size(), static_cast<std::size_t>(kEvents)) << "node " << node;
            LineOf(net).WithNode(node, [&](PanelSimulator& panel) { EXPECT_EQ(panel.StoredEventCount(), 0) << node; });
        }
    }

    // Rows the failed connects to the network left in the event log.
    static int ConnectFailedRows(int net)
    {
        int rows = 0;
        g_setEventLog.Requery();
        for (g_setEventLog.MoveFirst(); !g_setEventLog.IsEOF(); g_setEventLog.MoveNext())
            rows += g_setEventLog.m_Type == kConnectFailedEvent && g_setEventLog.m_NetNode == (net << 4);
        return rows;
    }

    // A2 of network 1 and B1 of network 2 to be reprogrammed in full, and an empty event log.
    void ChangeNetworks(std::initializer_list<int> nets = {1, 2})
    {
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        g_setEventLog.DeleteAll();
        for (int net : nets) {
            ASSERT_TRUE(g_setVestrels.FindByAddress(net, 3 - net));
            g_setVestrels.Edit();
            g_setVestrels.m_Flags |= 1;
            g_setVestrels.Update();
        }
        m_doc.SetDataToProgram(1);
        m_doc.OnCloseDocument();
    }

    // The line of the last run's log just before its result line.
    static QString ReasonBefore(const QString& resultLine)
    {
        const QStringList lines = LastRunLog().split("\r\n");
        const qsizetype at = lines.indexOf(resultLine);
        return at >= 1 ? lines[at - 1] : QStringLiteral("no \"") + resultLine + QStringLiteral("\" in: ") + LastRunLog();
    }

    // Time settings the network's panels have had.
    int TimeSettingsTo(int net)
    {
        int sent = 0;
        for (const PanelLine::Traffic& t : LineOf(net).TrafficLog())
            sent += t.fromProgram && IsRequestTo(t.frame, static_cast<std::uint8_t>(net << 4 | 0x0F), NetKind::TimeSetting);
        return sent;
    }

    static constexpr std::uint8_t kConnectFailedEvent = 0x17;
    PanelLine lineB{2, {1, 2}};
};

TEST_F(SeveralNetworksRun, EveryNetworkIsProgrammedReadAndTimedInOneRun)
{
    for (int net : {1, 2})
        GiveEventsTo(net);
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.\r\nNet B passed.")) << LastRunLog().toStdString();
    ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
    EXPECT_EQ(m_doc.GetPendingCommandCount(), 0);
    ExpectNetworkServed(1);
    ExpectNetworkServed(2);
    m_doc.OnCloseDocument();

    // A change to both networks, then their clocks set.
    ChangeNetworks();
    ASSERT_EQ(RunProgram("\\T"), 0) << LastRunLog().toStdString();
    EXPECT_TRUE(LastRunLog().contains("\r\nNet A time set.\r\nNet B time set.")) << LastRunLog().toStdString();
    for (PanelLine* each : {&line, &lineB}) {
        each->WithNode(1, [](PanelSimulator& panel) { EXPECT_EQ(panel.LastTimeSetting().size(), 7); });
    }
}

// A network that cannot be reached fails with its reason after a few
// tries, the other network's work is done all the same, and once it is back
// the next run sends it what it missed.
TEST_F(SeveralNetworksRun, UnreachableNetworkFailsWithItsReasonAndHoldsNoOtherBack)
{
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    const QString missing = m_env.Path("no-such-port");
    const auto portOf = [&](int net, bool broken) {
        Profile::WriteString(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(net),
                             broken ? missing : LineOf(net).SlavePath());
    };
    const struct
    {
        const char* fault;
        int net;
        std::function<void(bool)> breakLine;
        QString reason;
    } cases[] = {
        {"B's port missing", 2, [&](bool broken) { portOf(2, broken); }, "COM2 (" + missing + ") could not be opened"},
        {"B's panels silent", 2, [&](bool broken) { lineB.SetDead(broken); },
         "COM2 (" + lineB.SlavePath() + "): Connection timeout."},
        {"A's port missing", 1, [&](bool broken) { portOf(1, broken); }, "COM1 (" + missing + ") could not be opened"},
        {"A's panels silent", 1, [&](bool broken) { line.SetDead(broken); },
         "COM1 (" + line.SlavePath() + "): Connection timeout."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const int other = 3 - c.net;
        const QString failed = QStringLiteral("Net %1 failed.").arg(QChar('A' + c.net - 1));
        ChangeNetworks();
        GiveEventsTo(other);
        c.breakLine(true);
        ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed) << LastRunLog().toStdString();
        c.breakLine(false);
        const QString log = LastRunLog();
        EXPECT_TRUE(ReasonBefore(failed).contains(c.reason)) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Net %1 passed.").arg(QChar('A' + other - 1)))) << log.toStdString();
        EXPECT_LE(log.split("\r\n").size(), 12) << log.toStdString();
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ExpectNetworkServed(other);
        EXPECT_GT(QueuedFor(c.net), 0) << "kept for the next run";
        EXPECT_LE(ConnectFailedRows(c.net), 3);
        m_doc.OnCloseDocument();

        // A change to the other network made while this one is still down
        // reaches it all the same, behind what this one keeps.
        ChangeNetworks({other});
        const int changedNode = 3 - other;
        int writesBefore = 0;
        LineOf(other).WithNode(changedNode, [&](PanelSimulator& panel) { writesBefore = panel.WritesApplied(); });
        c.breakLine(true);
        ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed) << LastRunLog().toStdString();
        c.breakLine(false);
        LineOf(other).WithNode(changedNode, [&](PanelSimulator& panel) {
            EXPECT_GT(panel.WritesApplied(), writesBefore) << "the change made while the other network was down";
        });
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ExpectNetworkProgrammed(other);
        EXPECT_GT(QueuedFor(c.net), 0) << "still kept for the next run";
        m_doc.OnCloseDocument();

        ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ExpectNetworkProgrammed(c.net);
        m_doc.OnCloseDocument();
    }
}

// The time promised to both networks after a daylight-saving change: the
// network reached has it and is owed nothing more, the one that is down is
// still owed it and has it at the next run.
TEST_F(SeveralNetworksRun, OwedTimeIsSettledNetworkByNetwork)
{
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    const auto hasTime = [&](int net) {
        bool set = false;
        LineOf(net).WithNode(1, [&](PanelSimulator& panel) { set = panel.LastTimeSetting().size() == 7; });
        return set;
    };
    ASSERT_FALSE(hasTime(1) || hasTime(2));
    ASSERT_TRUE(PendingTimeSetting::Owe(m_path, {1, 2}));
    lineB.SetDead(true);
    ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed) << LastRunLog().toStdString();
    lineB.SetDead(false);
    EXPECT_TRUE(hasTime(1));
    EXPECT_FALSE(hasTime(2));
    EXPECT_EQ(PendingTimeSetting::OwedNetworks(m_path), std::vector<int>{2});

    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    EXPECT_TRUE(hasTime(2));
    EXPECT_EQ(PendingTimeSetting::OwedNetworks(m_path), std::vector<int>{});
}

// A restore brings back the databases of the backup's time, while the panels
// still hold what was sent since: the next run makes every panel of both
// networks equal to the restored database, a cardholder active again at the
// restore as well as one suspended by it.
TEST_F(SeveralNetworksRun, RunAfterARestoreMakesEveryPanelEqualTheRestoredDatabase)
{
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    for (const bool activeInBackup : {true, false}) {
        SCOPED_TRACE(activeInBackup ? "active again" : "suspended");
        SetFirstCardholderActiveAndProgram(activeInBackup);
        MakeBackupB();
        SetFirstCardholderActiveAndProgram(!activeInBackup);

        RestoreBackupB();
        ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
        EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.\r\nNet B passed.")) << LastRunLog().toStdString();
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
        EXPECT_EQ(g_setUsers.m_Active, activeInBackup) << "the database is the backup's";
        ExpectNetworkProgrammed(1);
        ExpectNetworkProgrammed(2);
        m_doc.OnCloseDocument();
    }
}

// A restore marks every panel for a whole reload; B is down and given up,
// so its whole memory stays stored. B comes back with blank panels that ask
// for their whole memory: the next run, in a program that did not store it,
// sends what is stored, and each of B's panels gets its whole memory once.
TEST_F(SeveralNetworksRun, NetworkGivenUpAfterARestoreThatComesBackBlankIsSentItsWholeMemoryOnce)
{
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    MakeBackupB();
    RestoreBackupB();

    lineB.SetDead(true);
    ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed) << LastRunLog().toStdString();
    lineB.SetDead(false);
    EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
    ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
    ASSERT_GT(QueuedFor(2), 0) << "B's whole memory is kept for it";
    m_doc.OnCloseDocument();

    const auto starts = [&](int node) {
        qsizetype count = 0;
        lineB.WithNode(node, [&](PanelSimulator& panel) {
            count = std::count_if(panel.NodeCommands().begin(), panel.NodeCommands().end(),
                                  [](const QByteArray& command) { return command.startsWith("\x01\x40"); });
        });
        return count;
    };
    std::map<int, qsizetype> startsBefore;
    for (int node : NodesOf(2)) {
        startsBefore[node] = starts(node);
        lineB.WithNode(node, [](PanelSimulator& panel) { panel.LoseMemory(); });
    }
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.\r\nNet B passed.")) << LastRunLog().toStdString();
    for (int node : NodesOf(2)) {
        EXPECT_EQ(starts(node) - startsBefore[node], 1) << "B" << node << "'s whole memory is sent once";
        lineB.WithNode(node, [](PanelSimulator& panel) { EXPECT_FALSE(panel.MemoryLost()); });
    }
    ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
    EXPECT_EQ(m_doc.GetPendingCommandCount(), 0);
    ExpectNetworkProgrammed(1);
    ExpectNetworkProgrammed(2);
    m_doc.OnCloseDocument();
}

// What the networks are owed describes the panels, not the data: a time
// owed to a network that could not be reached is still owed after a
// restore of a backup made before, and reaches it once it answers.
TEST_F(SeveralNetworksRun, TimeOwedBeforeARestoreReachesItsNetworkAfterIt)
{
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    MakeBackupB();
    ASSERT_TRUE(PendingTimeSetting::Owe(m_path, {1, 2}));
    lineB.SetDead(true);
    ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed) << LastRunLog().toStdString();
    lineB.SetDead(false);
    ASSERT_EQ(PendingTimeSetting::OwedNetworks(m_path), std::vector<int>{2});

    RestoreBackupB();
    EXPECT_EQ(PendingTimeSetting::OwedNetworks(m_path), std::vector<int>{2});
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    EXPECT_EQ(TimeSettingsTo(1), 1);
    EXPECT_EQ(TimeSettingsTo(2), 1);
    EXPECT_EQ(PendingTimeSetting::OwedNetworks(m_path), std::vector<int>{});
}

// A restore killed at a step of its copy, of its marks or of its moves, or
// one whose read fails there: the next run finds the old installation or
// the restored one marked, never a mix, and makes every panel of both
// networks equal to it.
TEST_F(SeveralNetworksRun, RunAfterARestoreKilledOrFailingAtAnyStepMakesEveryPanelEqualTheDatabase)
{
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    const QString site = QFileInfo(QFileInfo(m_path).absolutePath()).canonicalFilePath();
    const QString marker = site + "/Vestrels/Set marker.dat";
    const auto setCardholder = [&](bool active) {
        ASSERT_TRUE(WriteWholeFile(marker, active ? "backup" : "since"));
        SetFirstCardholderActiveAndProgram(active);
    };
    setCardholder(true);
    MakeBackupB();
    setCardholder(false);

    // The site, the profile and the panels as the restore finds them.
    Database::CloseAllConnections();
    QTemporaryDir pristine;
    ASSERT_TRUE(CopyFolderContents(m_env.Root(), pristine.path()));
    std::map<std::pair<int, int>, std::array<QByteArray, PanelSimulator::kBankCount>> banks;
    const auto eachPanel = [&](const std::function<void(std::array<QByteArray, PanelSimulator::kBankCount>&,
                                                        PanelSimulator&)>& f) {
        for (int net : {1, 2}) {
            for (int node : NodesOf(net))
                LineOf(net).WithNode(node, [&](PanelSimulator& panel) { f(banks[{net, node}], panel); });
        }
    };
    eachPanel([](auto& kept, PanelSimulator& panel) {
        for (int bank = 0; bank < PanelSimulator::kBankCount; ++bank)
            kept[static_cast<std::size_t>(bank)] = panel.Bank(bank);
    });
    const auto backToPristine = [&] {
        Database::CloseAllConnections();
        for (const QString& name : QDir(m_env.Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (QFileInfo(m_env.Path(name)).isDir())
                QDir(m_env.Path(name)).removeRecursively();
            else
                QFile::remove(m_env.Path(name));
        }
        ASSERT_TRUE(CopyFolderContents(pristine.path(), m_env.Root()));
        eachPanel([](auto& kept, PanelSimulator& panel) {
            for (int bank = 0; bank < PanelSimulator::kBankCount; ++bank)
                panel.Bank(bank) = kept[static_cast<std::size_t>(bank)];
        });
    };

    // The restore in a process of its own, the fault seam at the call given.
    QTemporaryDir scratch;
    const QString trace = scratch.filePath("trace");
    const auto restore = [&](const char* kind, long at, bool kill) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(FaultAt(QString(), kind, QByteArray::number(static_cast<qlonglong>(at)).constData()));
        environment.insert("WARDIX_PROFILE", m_env.ProfilePath());
        environment.insert("WARDIX_HOME", m_env.ProgramFolderPath());
        if (kill)
            environment.insert("WARDIX_FAULT_KILL", "1");
        if (at == 0) {
            QFile::remove(trace);
            environment.insert("WARDIX_FAULT_TRACE", trace);
        }
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(FAULT_WALK_CHILD, {"restore", BackupBLog()});
        const bool ended = child.waitForStarted() && child.waitForFinished(kRunBoundMs);
        return ended && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    };
    // The calls of a clean restore, "kind path" by number.
    const auto traced = [&](const char* kind) {
        backToPristine();
        EXPECT_EQ(restore(kind, 0, false), 0);
        std::map<long, QString> calls;
        const QString text = QString::fromUtf8(ReadWholeFile(trace).value_or(QByteArray()));
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
            calls[line.section(' ', 0, 0).toLong()] = line.section(' ', 1);
        return calls;
    };
    const std::map<long, QString> writes = traced("write");
    const std::map<long, QString> reads = traced("read");
    const QString staging = QRegularExpression::escape(site) + "/\\.merging-[^/]+";
    struct Step
    {
        const char* kind;
        QString call; // the first call that matches, or with last the last one
        bool last;
        // A first run whose move of the stopped restore's first file fails.
        bool finishingFailsFirst = false;
    };
    const Step steps[] = {
        {"write", "^write " + staging + "/", false},                           // the copy begun
        {"write", "^rename " + staging + "/Database/", false},                 // the copy part-way
        {"write", "^write " + staging + "/Database/Vestrels\\.mdb$", false},  // the controllers' marks
        {"write", "^rename " + staging + "/[^/]+\\.wfi$", true},               // the installation file's
        {"write", "^fsync " + staging + "$", true},                             // the moves about to begin
        {"write", "^rename " + QRegularExpression::escape(site) + "/Database/Users\\.mdb$", false, true},
        {"write", "^rename " + QRegularExpression::escape(site) + "/[^/]+\\.wfi$", false}, // the last move
        {"write", "^(f\\w*sync|syncfs) " + QRegularExpression::escape(site) + "(/|$)", true}, // the moves made durable
        {"read", "^read .*/Backups/B/.*/Database/Users\\.mdb$", false},        // the copy fails part-way
        {"read", "^read " + QRegularExpression::escape(site) + "/[^/]+\\.wfi$", false}, // the time owed
        {"read", "^read " + staging + "/[^/]+\\.wfi$", false},                 // the installation file's mark
        {"read", "^read " + staging + "/Database/Vestrels\\.mdb$", false},     // the controllers' marks
    };
    bool metOld = false;
    bool metRestored = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.call.toStdString());
        const bool kill = qstrcmp(step.kind, "write") == 0;
        const std::map<long, QString>& calls = kill ? writes : reads;
        long at = 0;
        const QRegularExpression call(step.call);
        for (const auto& [number, text] : calls) {
            if (call.match(text).hasMatch() && (at == 0 || step.last))
                at = number;
        }
        ASSERT_NE(at, 0) << "no such call";
        backToPristine();
        EXPECT_EQ(restore(step.kind, at, kill), kill ? -1 : 1);
        if (step.finishingFailsFirst) {
            EXPECT_NE(RunProgram("\\A", FaultAt(site + "/", "write", "1")), 0) << LastRunLog().toStdString();
            EXPECT_TRUE(LastTaskLog().contains("A restore of the installation at " + QFileInfo(m_path).absolutePath()
                                               + " was stopped before it ended and could not be completed."))
                << LastTaskLog().toStdString();
            EXPECT_EQ(Profile::GetString("Recent File List", "File1", QString()), m_path) << "the list keeps it";
        }
        ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
        EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.\r\nNet B passed.")) << LastRunLog().toStdString();
        EXPECT_TRUE(QDir(site).entryList({".merging-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
        const QByteArray held = ReadWholeFile(marker).value_or(QByteArray());
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
        EXPECT_EQ(g_setUsers.m_Active, held == "backup") << "the files are all the backup's or all the site's";
        ExpectNetworkProgrammed(1);
        ExpectNetworkProgrammed(2);
        m_doc.OnCloseDocument();
        metOld = metOld || held == "since";
        metRestored = metRestored || held == "backup";
    }
    EXPECT_TRUE(metOld && metRestored);
}

// B owed the new time and silent, events in A's panels, with a change for
// A and with nothing to program: the time waits for B and holds A back in
// no step, so A is programmed, read once and passes while B fails with its
// reason and stays owed. Once B answers it has the time once.
TEST_F(SeveralNetworksRun, TimeOwedToAnUnreachableNetworkHoldsNoOtherBack)
{
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    ASSERT_TRUE(PendingTimeSetting::Owe(m_path, {2}));
    lineB.SetDead(true);
    for (const bool change : {true, false}) {
        SCOPED_TRACE(change ? "a change for A" : "nothing to program");
        ChangeNetworks(change ? std::initializer_list<int>{1} : std::initializer_list<int>{});
        GiveEventsTo(1);
        ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed) << LastRunLog().toStdString();
        EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
        EXPECT_TRUE(ReasonBefore("Net B failed.").contains("COM2 (" + lineB.SlavePath() + "): Connection timeout."))
            << LastRunLog().toStdString();
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ExpectNetworkServed(1);
        m_doc.OnCloseDocument();
        EXPECT_EQ(PendingTimeSetting::OwedNetworks(m_path), std::vector<int>{2});
    }
    lineB.SetDead(false);
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    EXPECT_EQ(TimeSettingsTo(2), 1);
    EXPECT_EQ(PendingTimeSetting::OwedNetworks(m_path), std::vector<int>{});
}

// A run that sets the clocks gives each network one time setting, the time
// it is owed included, and settles what is owed.
TEST_F(SeveralNetworksRun, TimeSetRunSendsTheOwedTimeOnce)
{
    ASSERT_EQ(RunProgram("\\A"), 0) << LastRunLog().toStdString();
    ASSERT_TRUE(PendingTimeSetting::Owe(m_path, {1, 2}));
    ASSERT_EQ(RunProgram("\\T"), 0) << LastRunLog().toStdString();
    EXPECT_EQ(TimeSettingsTo(1), 1);
    EXPECT_EQ(TimeSettingsTo(2), 1);
    EXPECT_EQ(PendingTimeSetting::OwedNetworks(m_path), std::vector<int>{});
}

// Network B on a dial-up modem that does not reach the panels: B fails with
// the reason, a sentence of its own before the next, while A passes. Calls
// not answered are redialled over the two cycles; a modem whose device does
// not open names the device and the cause, as a COM port does.
TEST_F(SeveralNetworksRun, ModemThatDoesNotReachThePanelsFailsTheNetworkWithTheReason)
{
    struct Case
    {
        const char* name;
        QString device;
        QString reason;
        qsizetype dials;
    };
    const Case cases[] = {
        {"unanswered", lineB.SlavePath(), "Modem 0: Disconnected: No Answer. ", 10},
        {"no device", "/nonexistent/ttyM0", "Modem 0 (/nonexistent/ttyM0) could not be opened: No such file or directory. ", 0},
    };
    lineB.EnableModem();
    Profile::WriteString(QStringLiteral("Modem Lines"), QStringLiteral("Line0 Name"), QStringLiteral("Modem 0"));
    Profile::WriteInt(QStringLiteral("Setup"), QStringLiteral("The number of the modem selected"), 0);
    ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
    ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 2"));
    g_setVLNetworks.Edit();
    g_setVLNetworks.m_ConnectUsing = LinkConnection::kModem;
    g_setVLNetworks.m_PhoneNo = QStringLiteral("5551234");
    g_setVLNetworks.Update();
    m_doc.OnCloseDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile::WriteString(QStringLiteral("Modem Lines"), QStringLiteral("Line0 Device"), c.device);
        for (qsizetype dial = 0; dial < c.dials; ++dial)
            lineB.ScriptDial({"NO ANSWER"});
        const qsizetype dialledBefore = lineB.DialledNumbers().size();
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        g_setEventLog.DeleteAll();
        m_doc.OnCloseDocument();
        GiveEventsTo(1);

        ASSERT_EQ(RunProgram("\\A"), kExitTaskFailed) << LastRunLog().toStdString();
        EXPECT_TRUE(LastRunLog().contains("\r\nNet A passed.")) << LastRunLog().toStdString();
        EXPECT_TRUE((ReasonBefore("Net B failed.") + " ").startsWith(c.reason)) << LastRunLog().toStdString();
        EXPECT_EQ(lineB.DialledNumbers().size() - dialledBefore, c.dials);
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ExpectNetworkServed(1);
        m_doc.OnCloseDocument();
    }
}

// A value of an indexed column, in the row where picks.
struct IndexedValue
{
    const char* table;
    const char* column;
    const char* where;
};

// A file of the installation's database folder and the tables in it that
// a run reads, damaged on disk: each table's root page half zeroed, and
// each indexed value flipped by one bit. The opening meets the floor names'
// root page damaged and replaces the file: only a read cut short reaches
// the run.
struct DamageCase
{
    const char* parameter;
    const char* failedLine;
    const char* file;
    std::vector<const char*> tables;
    std::vector<IndexedValue> flipped = {};
};

void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << c.parameter << " " << c.file;
}

// The built program run on an installation one of whose tables reads as
// damaged: a page read cut short, which SQLite fills with zeros and takes
// as rows, or the page such a read left on disk.
class DamagedTables : public ScheduledRun
{
protected:
    // The most lines of the damage a run may write: a few, never one a reply.
    static constexpr int kFewTimes = 4;

    QString FilePath(const char* file) const { return SiteDatabases() + file; }

    // A change of node A2's doors for the next run to send.
    void ChangeAControllersDoors()
    {
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, 2));
        g_setVestrels.Edit();
        g_setVestrels.m_DoorScheduleA ^= 1;
        g_setVestrels.Update();
        m_doc.SetDataToProgram(1);
        m_doc.OnCloseDocument();
    }

    static int DamageLines(const QString& log, const QString& path)
    {
        return static_cast<int>(log.count("'" + path + "' is damaged, or a read of it failed."));
    }

    // The run that met the damage ended by itself, failed, told it a few
    // times naming the file and passed nothing.
    void ExpectFailedTellingAFewTimes(int exit, const QString& path)
    {
        const QString log = LastTaskLog();
        EXPECT_TRUE(exit == kExitTaskFailed || exit == kExitRefused) << "exit " << exit << log.toStdString();
        EXPECT_GE(DamageLines(log, path), 1) << log.toStdString();
        EXPECT_LE(DamageLines(log, path), kFewTimes) << log.toStdString();
        EXPECT_FALSE(log.contains("passed.") || log.contains("time set.")) << log.toStdString();
    }

    int WritesApplied()
    {
        int writes = 0;
        for (int node : {1, 2, 3})
            line.WithNode(node, [&](PanelSimulator& panel) { writes += panel.WritesApplied(); });
        return writes;
    }

    // A suspended transmitter in a block, suspended single credentials and
    // an entry code of a cardholder, on the installation open.
    void GiveCredentials()
    {
        ASSERT_TRUE(g_setUsers.FindFirst("UserID > 0"));
        const std::int32_t holder = g_setUsers.m_UserID;
        g_setTransmitterBlocks.AddNew();
        g_setTransmitterBlocks.m_BlockBegin = 500;
        g_setTransmitterBlocks.m_BlockEnd = 599;
        g_setTransmitterBlocks.m_BlockName = QStringLiteral("[01] Gate");
        g_setTransmitterBlocks.Update();
        for (const bool suspended : {false, true}) {
            g_setTransmitters.AddNew();
            g_setTransmitters.m_XmtrID = suspended ? 501 : 500;
            g_setTransmitters.m_Suspended = suspended;
            g_setTransmitters.m_UserID = holder;
            g_setTransmitters.Update();
        }
        g_setSingleXmtr.AddNew();
        g_setSingleXmtr.m_XmtrIDSingle = 70001;
        g_setSingleXmtr.m_SuspendedSingle = true;
        g_setSingleXmtr.m_UserIDSingle = holder;
        g_setSingleXmtr.Update();
        g_setSingleCard.AddNew();
        g_setSingleCard.m_CardIDSingle = 50001;
        g_setSingleCard.m_SuspendedSingle = true;
        g_setSingleCard.m_UserIDSingle = holder;
        g_setSingleCard.Update();
        g_setEntryCodes.AddNew();
        g_setEntryCodes.m_Code = QStringLiteral("2468");
        g_setEntryCodes.m_dCode = g_setEntryCodes.GetCodeValue().value_or(0);
        g_setEntryCodes.m_UserID = holder;
        g_setEntryCodes.Update();
    }

    // A run with the table sound sends what the damaged one kept back.
    void ExpectTheNextRunProgramsEveryPanel()
    {
        ExpectACleanRunPasses();
        ExpectThePanelsHoldWhatTheDatabasesGive();
    }
};

// Every table a programming run reads holds rows that change what it sends.
class DamagedTableRun : public DamagedTables, public ::testing::WithParamInterface<DamageCase>
{
protected:
    void SetUp() override
    {
        ScheduledRun::SetUp();
        if (HasFatalFailure())
            return;
        GiveEveryReadTableRows();
    }

    // Credentials, a floor of A3 in schedule 1 and a display message's own
    // justification: rows of zeros in place of any of them change a file.
    void GiveEveryReadTableRows()
    {
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        GiveCredentials();
        ASSERT_TRUE(g_setFloorNames.FindFirst("Net = 1 AND Node = 3"));
        g_setFloorNames.Edit();
        g_setFloorNames.m_Sched = 1;
        g_setFloorNames.m_Cab1 = 1;
        g_setFloorNames.Update();
        ASSERT_TRUE(g_setDisplayMessages.SetMessage(QStringLiteral("WELCOME"), 2, 1, 1));
        m_doc.SetDataToProgram(1);
        m_doc.OnCloseDocument();
    }

    // Failed as any run that met the damage, and kept the change to send.
    void ExpectFailedTellingAFewTimes(int exit, const QString& path)
    {
        DamagedTables::ExpectFailedTellingAFewTimes(exit, path);
        EXPECT_EQ(PrivateProfile::GetString("Installation Settings", "Data To Program To Network", {}, m_path), "1")
            << "the data to program was taken for sent";
    }
};

const DamageCase kDamageCases[] = {
    {"\\T", "\r\nNet A set time failed.", "Vestrels.mdb", {"Vestrels"}},
    {"\\A", "\r\nNet A failed.", "Vestrels.mdb", {"Vestrels"}},
    // Ada's set reads another; her card 10001 reads 10000.
    {"\\A", "\r\nNet A failed.", "Users.mdb", {"Users"}, {{"Users", "CHSetIndex", "FirstName = 'Ada'"}}},
    {"\\A", "\r\nNet A failed.", "Cards.mdb", {"Cards", "CardBlocks", "CardsSingle"},
     {{"Cards", "CardID", "CardID = 10001"}}},
    {"\\A", "\r\nNet A failed.", "Transmitters.mdb", {"Transmitters", "TransmitterBlocks", "TransmittersSingle"}},
    {"\\A", "\r\nNet A failed.", "EntryCodes.mdb", {"EntryCodes"}},
    {"\\A", "\r\nNet A failed.", "FloorNames.mdb", {}},
    {"\\A", "\r\nNet A failed.", "DisplayMessages.mdb", {"DisplayMessages"}},
};

struct RunCase
{
    const char* parameter;
    const char* failedLine;
    const char* passedLine;
};
const RunCase kRunCases[] = {{"\\T", "\r\nNet A set time failed.", "\r\nNet A time set."},
                             {"\\A", "\r\nNet A failed.", "\r\nNet A passed."}};

std::string CaseName(const ::testing::TestParamInfo<DamageCase>& info)
{
    return std::string(info.param.parameter + 1) + "_" + QFileInfo(info.param.file).baseName().toStdString();
}

std::vector<DamageCase> CasesDamagedOnDisk()
{
    std::vector<DamageCase> cases;
    std::copy_if(std::begin(kDamageCases), std::end(kDamageCases), std::back_inserter(cases),
                 [](const DamageCase& c) { return !c.tables.empty(); });
    return cases;
}

using DamagedTableOnDiskRun = DamagedTableRun;

// One test a file and run: the time setting reads the controllers, a
// programming run every table here.
INSTANTIATE_TEST_SUITE_P(EveryFileARunReads, DamagedTableRun, ::testing::ValuesIn(kDamageCases), CaseName);
INSTANTIATE_TEST_SUITE_P(EveryFileARunReads, DamagedTableOnDiskRun, ::testing::ValuesIn(CasesDamagedOnDisk()),
                         CaseName);

// Each way the case's file is damaged on disk, by name.
std::vector<std::pair<std::string, std::function<bool()>>> Damages(const DamageCase& c, const QString& path)
{
    std::vector<std::pair<std::string, std::function<bool()>>> damages;
    for (const char* table : c.tables)
        damages.emplace_back(std::string(table) + " zeroed", [=] { return ZeroTableRows(path, table); });
    for (const IndexedValue& value : c.flipped)
        damages.emplace_back(std::string(value.table) + "." + value.column + " flipped",
                             [=] { return FlipIndexedValue(path, value.table, value.column, value.where); });
    return damages;
}

// The table's rows zeros on disk, or a value of an indexed column that
// reads as another: the run fails its network and ends, sends nothing, the
// change stays to be sent, and a run once the table is sound sends it.
TEST_P(DamagedTableOnDiskRun, TableDamagedOnDiskEndsTheRunFailedAndTheNextProgramsEveryPanel)
{
    const DamageCase& c = GetParam();
    const QString path = FilePath(c.file);
    for (const auto& [damage, apply] : Damages(c, path)) {
        SCOPED_TRACE(damage);
        ChangeAControllersDoors();
        const QByteArray sound = ReadWholeFile(path).value_or(QByteArray());
        ASSERT_TRUE(apply());
        const int writes = WritesApplied();
        const int exit = RunProgram(c.parameter);
        EXPECT_EQ(exit, kExitTaskFailed);
        EXPECT_TRUE(LastTaskLog().contains(c.failedLine)) << LastTaskLog().toStdString();
        ExpectFailedTellingAFewTimes(exit, path);
        EXPECT_EQ(WritesApplied(), writes) << "a panel was sent what the damaged table gave";

        ASSERT_TRUE(WriteWholeFile(path, sound));
        ExpectTheNextRunProgramsEveryPanel();
    }
}

// Each read of the file in a run cut short: the run ends by itself and
// passes only when what it read was sound; one that failed (the opening
// too may refuse the installation) tells it a few times naming the file,
// and the next run sends what it kept back.
TEST_P(DamagedTableRun, ReadOfTheTableCutShortEndsTheRunAndTheNextProgramsEveryPanel)
{
    const DamageCase& c = GetParam();
    const QString path = FilePath(c.file);
    ChangeAControllersDoors();
    QProcessEnvironment counted = FaultAt(path, "read", "0");
    counted.insert("WARDIX_FAULT_COUNT", m_env.Path("count"));
    ASSERT_EQ(RunProgram(c.parameter, counted), kExitPassed) << LastTaskLog().toStdString();
    const int calls = ReadWholeFile(m_env.Path("count")).value_or("0").trimmed().toInt();
    ASSERT_GE(calls, 2);
    bool metFailure = false;
    for (int at = 1; at <= calls; ++at) {
        SCOPED_TRACE(::testing::Message() << "read " << at << " of " << calls);
        ChangeAControllersDoors();
        QProcessEnvironment cut = FaultAt(path, "read", QByteArray::number(at).constData());
        cut.insert("WARDIX_FAULT_ERRNO", "SHORT");
        const int exit = RunProgram(c.parameter, cut);
        ASSERT_NE(exit, -1);
        if (exit != kExitPassed) {
            metFailure = true;
            ExpectFailedTellingAFewTimes(exit, path);
        }
        // What a programming run that passed sent is what the sound tables
        // give; after any other run, a sound one sends it.
        if (exit != kExitPassed || QLatin1String(c.parameter) != QLatin1String("\\A"))
            ExpectACleanRunPasses();
        ExpectThePanelsHoldWhatTheDatabasesGive();
    }
    EXPECT_TRUE(metFailure) << "no cut read was met as damage";
}

// The same with nothing new to program: the run's steps on line read the
// networks and their panels from the controller and network tables, and
// what is left to send from the queue; the event logs' step reads whose
// each credential is from the credential tables. Read as zeros, they list
// no network, no panel or no queued command, or no cardholder: the step
// would do nothing, or store events with no cardholder, and pass.
struct LinkTableCase
{
    const char* file;
    const char* table;
    // What the table holds for its damage to show: the installation's own
    // rows, commands a run that could not send them queued, or credentials.
    enum class Rows { Own, QueuedCommands, Credentials } rows = Rows::Own;
};

void PrintTo(const LinkTableCase& c, std::ostream* os)
{
    *os << c.file << " " << c.table;
}

class DamagedLinkTableRun : public DamagedTables, public testing::WithParamInterface<LinkTableCase>
{
protected:
    using Rows = LinkTableCase::Rows;

    // The queue's and the credentials' cases start from panels that hold
    // everything: their runs have nothing new to program.
    void SetUp() override
    {
        DamagedTables::SetUp();
        if (HasFatalFailure() || GetParam().rows == Rows::Own)
            return;
        if (GetParam().rows == Rows::Credentials) {
            ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
            GiveCredentials();
            ASSERT_TRUE(g_setUsers.FindFirst("FirstName = 'Ada'"));
            const std::int32_t ada = g_setUsers.m_UserID;
            g_setPhoneEntries.AddNew();
            g_setPhoneEntries.m_UserID = ada;
            g_setPhoneEntries.m_UserDirectoryCode = QStringLiteral("0101");
            g_setPhoneEntries.m_PhoneNumber = QStringLiteral("5551234");
            g_setPhoneEntries.Update();
            m_doc.SetDataToProgram(1);
            m_doc.OnCloseDocument();
            // The log then holds rows for damage to hit.
            GiveEvents(3, 40);
        }
        ExpectACleanRunPasses();
    }

    QString Table() const { return FilePath(GetParam().file); }

    // The runs that read the table: only the update reads the event logs.
    std::vector<RunCase> Runs() const
    {
        if (GetParam().rows == Rows::Credentials)
            return {kRunCases[1]};
        return {std::begin(kRunCases), std::end(kRunCases)};
    }

    // Ada's card 10001 shown at A2's door 1.
    static QByteArray AdasCardEvent()
    {
        constexpr int kAccess = 4;
        constexpr int kBlockCard = 0x40;
        QByteArray event = EventCollection::StoredEventOf(2, 1);
        event[StoredEvent::kType] = char(kAccess);
        event[StoredEvent::kFirstId + 3] = char(0x27);
        event[StoredEvent::kFirstId + 4] = char(0x11);
        event[StoredEvent::kData] = char(kBlockCard);
        return event;
    }

    // Ada's card events stored in the log, and those of them stored as hers.
    std::pair<qint64, qint64> AdasCardEventsStored() const
    {
        std::int32_t ada = -1;
        std::pair<qint64, qint64> stored{-1, -1};
        {
            const auto users = Database::Open(SiteDatabases() + "Users.mdb");
            SqlStatement holder(users->Handle(), "SELECT UserID FROM Users WHERE FirstName = 'Ada'");
            if (holder.Step())
                ada = static_cast<std::int32_t>(holder.Int64(0));
            const auto database = Database::Open(SiteDatabases() + "EventLog.mdb");
            SqlStatement query(database->Handle(),
                               "SELECT COUNT(*), COALESCE(SUM(UserID = ?), 0) FROM Eventlog "
                               "WHERE Type = 4 AND Id3 = 39 AND Id4 = 17");
            query.BindInt64(1, ada);
            if (query.Step())
                stored = {query.Int64(0), query.Int64(1)};
        }
        Database::CloseAllConnections();
        return stored;
    }

    QStringList CommandFiles() const
    {
        return QDir(CWFDoc::BuildPath(CWFDoc::kNetCommands, QString(), QFileInfo(m_path).absolutePath()))
            .entryList(QDir::Files, QDir::Name);
    }

    // In the queue's case, a change of Ada bound and queued as a run that
    // could not connect leaves it: its commands in the queue, nothing new
    // to program.
    void QueueACardholderChange()
    {
        if (GetParam().rows != Rows::QueuedCommands)
            return;
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        ASSERT_TRUE(g_setUsers.FindFirst("FirstName = 'Ada'"));
        g_setUsers.Edit();
        g_setUsers.m_Active = !g_setUsers.m_Active;
        g_setUsers.Update();
        ASSERT_EQ(m_doc.PrepareNetworkProgramming(0, 0), 1);
        ASSERT_GT(m_doc.GetPendingCommandCount(), 0);
        m_doc.SetDataToProgram(0);
        m_doc.OnCloseDocument();
    }

    void ExpectFailedTellingAFewTimes(int exit) { DamagedTables::ExpectFailedTellingAFewTimes(exit, Table()); }

    // Runs the task with A1's time forgotten and events in A2, one of them
    // Ada's card; whether the run did its step: A1 took the time, or A2's
    // events were read. No run stores Ada's card event as no one's.
    bool RunDoesItsStep(const RunCase& c, const QProcessEnvironment& extra, int& exit)
    {
        const bool timeSet = QString::fromLatin1(c.parameter) == "\\T";
        line.WithNode(1, [](PanelSimulator& panel) { panel.ForgetTimeSetting(); });
        GiveEvents(2, 1);
        line.WithNode(2, [](PanelSimulator& panel) { panel.AddStoredEvent(AdasCardEvent()); });
        const auto [before, beforeAdas] = AdasCardEventsStored();
        exit = RunProgram(c.parameter, extra);
        bool done = false;
        if (timeSet)
            line.WithNode(1, [&](PanelSimulator& panel) { done = !panel.LastTimeSetting().isEmpty(); });
        else
            line.WithNode(2, [&](PanelSimulator& panel) { done = panel.StoredEventCount() == 0; });
        const auto [after, afterAdas] = AdasCardEventsStored();
        EXPECT_EQ(after - before, afterAdas - beforeAdas) << "Ada's card event was stored with no cardholder";
        return done;
    }

    // A run that passed did its step, sent what was queued and said so;
    // one that did not failed, naming the file.
    void ExpectPassedOnlyWithItsStepDone(const RunCase& c, int exit, bool stepDone)
    {
        ASSERT_NE(exit, -1) << "the run did not end";
        if (exit != kExitPassed) {
            ExpectFailedTellingAFewTimes(exit);
            return;
        }
        EXPECT_TRUE(stepDone) << LastTaskLog().toStdString();
        EXPECT_TRUE(LastTaskLog().contains(c.passedLine)) << LastTaskLog().toStdString();
        if (GetParam().rows != Rows::QueuedCommands)
            return;
        ASSERT_TRUE(m_doc.OnOpenDocument(m_path));
        EXPECT_EQ(m_doc.GetPendingCommandCount(), 0) << "a queued command was left";
        ExpectPanelBanksEqualTheFiles(m_doc, line, {1, 2, 3});
        m_doc.OnCloseDocument();
    }

    // Once the file reads sound, the next run does its step and passes.
    void ExpectTheNextRunDoesItsStep(const RunCase& c)
    {
        int exit = -1;
        const bool done = RunDoesItsStep(c, {}, exit);
        EXPECT_EQ(exit, kExitPassed) << LastTaskLog().toStdString();
        ExpectPassedOnlyWithItsStepDone(c, exit, done);
    }
};

using DamagedLinkTableOnDiskRun = DamagedLinkTableRun;

TEST_P(DamagedLinkTableOnDiskRun, TableDamagedOnDiskFailsTheRunNamingItAndTheNextDoesItsStep)
{
    for (const RunCase& c : Runs()) {
        SCOPED_TRACE(c.parameter);
        QueueACardholderChange();
        const QStringList commands = CommandFiles();
        const QByteArray sound = ReadWholeFile(Table()).value_or(QByteArray());
        ASSERT_TRUE(ZeroTableRows(Table(), GetParam().table));
        int exit = -1;
        RunDoesItsStep(c, {}, exit);
        EXPECT_EQ(exit, kExitTaskFailed) << LastTaskLog().toStdString();
        ExpectFailedTellingAFewTimes(exit);
        EXPECT_EQ(CommandFiles(), commands) << "a queued command went";

        ASSERT_TRUE(WriteWholeFile(Table(), sound));
        ExpectTheNextRunDoesItsStep(c);
    }
}

TEST_P(DamagedLinkTableRun, ReadOfTheTableCutShortPassesARunOnlyWithItsStepDone)
{
    for (const RunCase& c : Runs()) {
        QProcessEnvironment counted = FaultAt(Table(), "read", "0");
        counted.insert("WARDIX_FAULT_COUNT", m_env.Path("count"));
        int exit = -1;
        QueueACardholderChange();
        ASSERT_TRUE(RunDoesItsStep(c, counted, exit)) << c.parameter;
        ASSERT_EQ(exit, kExitPassed) << LastTaskLog().toStdString();
        const int calls = ReadWholeFile(m_env.Path("count")).value_or("0").trimmed().toInt();
        ASSERT_GE(calls, 2) << c.parameter;
        bool metFailure = false;
        for (int at = 1; at <= calls; ++at) {
            SCOPED_TRACE(::testing::Message() << c.parameter << " read " << at << " of " << calls);
            QueueACardholderChange();
            QProcessEnvironment cut = FaultAt(Table(), "read", QByteArray::number(at).constData());
            cut.insert("WARDIX_FAULT_ERRNO", "SHORT");
            const bool done = RunDoesItsStep(c, cut, exit);
            metFailure = metFailure || exit != kExitPassed;
            ExpectPassedOnlyWithItsStepDone(c, exit, done);
            ExpectTheNextRunDoesItsStep(c);
        }
        EXPECT_TRUE(metFailure) << c.parameter << ": no cut read was met as damage";
    }
}

constexpr auto kQueued = LinkTableCase::Rows::QueuedCommands;
constexpr auto kCredentials = LinkTableCase::Rows::Credentials;

// The controllers, the networks, the queue, and the cards: a read of any of
// their files cut short shows, Ada's card event what a cut read of the
// cards' file stored.
const LinkTableCase kLinkTableCases[] = {
    {"Vestrels.mdb", "Vestrels"},
    {"NetworkNodes.mdb", "NetworkNodes"},
    {"NetCommands.mdb", "NetCommands", kQueued},
    {"Cards.mdb", "Cards", kCredentials},
};
// Every other table the event logs' step looks a cardholder up in, and the
// log it stores the events in.
const LinkTableCase kOtherCredentialTables[] = {
    {"Cards.mdb", "CardsSingle", kCredentials},
    {"Transmitters.mdb", "Transmitters", kCredentials},
    {"Transmitters.mdb", "TransmittersSingle", kCredentials},
    {"EntryCodes.mdb", "EntryCodes", kCredentials},
    {"EntryNumbers.mdb", "EntryNumbers", kCredentials},
    {"EventLog.mdb", "Eventlog", kCredentials},
};

std::string LinkTableName(const testing::TestParamInfo<LinkTableCase>& info)
{
    return std::string(info.param.table);
}

INSTANTIATE_TEST_SUITE_P(Tables, DamagedLinkTableRun, testing::ValuesIn(kLinkTableCases), LinkTableName);
INSTANTIATE_TEST_SUITE_P(Tables, DamagedLinkTableOnDiskRun, testing::ValuesIn(kLinkTableCases), LinkTableName);
INSTANTIATE_TEST_SUITE_P(CredentialTables, DamagedLinkTableOnDiskRun, testing::ValuesIn(kOtherCredentialTables),
                         LinkTableName);

} // namespace
