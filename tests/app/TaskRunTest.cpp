#include "app/CBackupDlg.h"
#include "app/CSingleInstance.h"
#include "app/CWFApp.h"
#include "app/CMainFrame.h"
#include "app/CWFDoc.h"
#include "app/InstallationTemplate.h"
#include "app/PendingTimeSetting.h"
#include "app/ShellHooks.h"
#include "app/TaskLogMessageBoxes.h"
#include "app/TaskSchedulerLog.h"
#include "app/TaskState.h"
#include "platform/Archive.h"
#include "linkforms/LinkViews.h"
#include "platform/Clock.h"
#include "platform/DurableFiles.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/WindowMessages.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/StandInViews.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kDemoName = QStringLiteral("Acme Manufacturing(DEMO)");
const QString kStamp = QStringLiteral("March 07, 2026 06:05");
// Far above what a refused start takes.
constexpr int kBuiltProgramBoundMs = 60000;

class TaskRunRefusal : public ::testing::Test
{
protected:
    void SetUp() override { Clock::Install(&clock); }
    void TearDown() override
    {
        Clock::Install(nullptr);
        Hooks() = ShellHooks{};
        SetTaskMode(TaskMode::None);
    }

    QString InstallationPath(const QString& name) const
    {
        return env.ProgramFolderPath() + QStringLiteral("/Installations/%1/%1.wfi").arg(name);
    }
    static QStringList LogLines()
    {
        QFile log(TaskSchedulerLog::FilePath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"));
    }
    // The built program run as the scheduler starts it, while this process
    // goes on answering its own events; the exit code.
    int RunBuiltProgram(const QString& parameter) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("WARDIX_PROFILE", env.ProfilePath());
        environment.insert("WARDIX_CONTROL_REGISTRY", env.Path("ControlRegistry.conf"));
        for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(xdg, env.Path("xdg"));
        QDir().mkpath(env.Path("xdg"));
        QFile::setPermissions(env.Path("xdg"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcess process;
        process.setProcessEnvironment(environment);
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(kBuiltProgramBoundMs, &loop, &QEventLoop::quit);
        process.start(WARDIX_PROGRAM, {parameter});
        loop.exec();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    // The demo, recent and listed, backed up into a folder of its own; that folder.
    QString ListDemoToBackUp() const
    {
        EnsureFolder(env.ProgramFolderPath());
        const QString demo =
            InstallationTemplate::EnsureDemoInstallation(env.ProgramFolderPath() + "/Installations");
        const QString backups = env.Path("Backups");
        EXPECT_TRUE(QDir().mkpath(backups));
        Profile::WriteString("Recent File List", "File1", demo);
        Profile::WriteString("Installations", "Installation 1", demo);
        Profile::WriteString("Options", "Default Location of Backups", backups);
        return backups;
    }
    // Runs the program as the scheduler would; the exit code.
    static int RunTask(const QString& parameter)
    {
        QFile::remove(TaskSchedulerLog::FilePath());
        CWFApp app;
        return app.Run({parameter});
    }

    TestEnvironment env;
    FixedClock clock{QDateTime(QDate(2026, 3, 7), QTime(6, 5), QTimeZone::utc())};
    MessageBoxScript boxes;
};

TEST_F(TaskRunRefusal, ARefusedRunLogsItsStartTheReasonAndItsEnd)
{
    {
        // The program folder and the demo as a first start leaves them.
        CWFApp first;
        RegisterStandInViews();
        ASSERT_TRUE(first.InitInstance({}));
        first.ExitInstance();
    }
    const QString missing = QDir::toNativeSeparators(InstallationPath("Missing"));
    const QString outside = QDir::cleanPath(env.ProgramFolderPath() + "/Installations/../Elsewhere/x.wfi");
    ASSERT_EQ(RunTask("Missing\\Missing.wfi"), 1);
    EXPECT_EQ(LogLines(), (QStringList{"Task Scheduler Log for Wardenfold", "",
                                       kStamp + " Start auto-update for Missing\\Missing.wfi",
                                       "The installation file does not exist at: " + missing,
                                       kStamp + " End auto-update for Missing\\Missing.wfi"}));
    ASSERT_EQ(RunTask("..\\Elsewhere\\x.wfi"), 1);
    EXPECT_EQ(LogLines().value(3).left(40), "The installation file does not exist at:");

    // A backup of a most recent installation that has gone: no dialog to choose another.
    int dialogs = 0;
    Hooks().openInstallationDialog = [&dialogs] {
        ++dialogs;
        return QString();
    };
    const QString gone = InstallationPath("Gone");
    Profile::WriteString("Recent File List", "File1", gone);
    ASSERT_EQ(RunTask("\\B"), 1);
    EXPECT_EQ(dialogs, 0);
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[2], kStamp + " Start-auto backup for " + gone);
    EXPECT_TRUE(lines[3].startsWith("Wardenfold cannot locate " + gone)) << lines[3].toStdString();
    EXPECT_EQ(lines[4], "Auto-backup failed.");
    EXPECT_EQ(lines[5], kStamp + " End auto-backup for " + gone);

    Profile::WriteString("Recent File List", "File1", QString());
    ASSERT_EQ(RunTask("\\T"), 1);
    EXPECT_EQ(LogLines().mid(2), (QStringList{kStamp + " Start-auto time set for \\T",
                                              "There is no recent installation to open: the task did not run.",
                                              kStamp + " End-auto time set for \\T"}));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// A file of the installation that is there but cannot be read is no older
// installation and no lost one: the run names the file as one it cannot
// access, fails, and the recent list keeps the installation for the next.
TEST_F(TaskRunRefusal, AnInstallationFileThatCannotBeReadIsNotOldAndStaysRecent)
{
    RegisterStandInViews();
    EnsureFolder(env.ProgramFolderPath());
    const QString demo = InstallationTemplate::EnsureDemoInstallation(env.ProgramFolderPath() + "/Installations");
    const QString site = QFileInfo(demo).path();
    const struct
    {
        const char* name;
        QString path;
        bool (*make)(const QString& path);
    } cases[] = {
        // Reading a process's memory at address 0 fails with EIO.
        {"the installation file's reads fail", demo, [](const QString& path) { return QFile::link("/proc/self/mem", path); }},
        {"a database's open fails", site + "/Database/FloorNames.mdb", [](const QString& path) { return QDir().mkpath(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString kept = c.path + ".kept";
        ASSERT_TRUE(QFile::rename(c.path, kept));
        ASSERT_TRUE(c.make(c.path));
        ASSERT_TRUE(Profile::WriteString("Recent File List", "File1", demo));
        EXPECT_NE(RunTask("\\B"), 0);
        const QStringList lines = LogLines();
        ASSERT_GE(lines.size(), 4);
        EXPECT_TRUE(lines[3].startsWith("Wardenfold cannot locate " + c.path + " or there is a problem accessing it."))
            << lines.join("\n").toStdString();
        EXPECT_FALSE(lines.join("\n").contains("prior to Wardix")) << lines.join("\n").toStdString();
        EXPECT_EQ(Profile::GetString("Recent File List", "File1"), demo);
        QDir(c.path).removeRecursively();
        QFile::remove(c.path);
        ASSERT_TRUE(QFile::rename(kept, c.path));
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Settings that cannot be read are not taken for the defaults: a scheduled
// run stops before it opens anything, and the file stays as it was.
TEST_F(TaskRunRefusal, ARunWhoseSettingsCannotBeReadStopsAndWritesNone)
{
    RegisterStandInViews();
    EnsureFolder(env.ProgramFolderPath());
    ASSERT_TRUE(QFile::link("/proc/self/mem", env.ProfilePath()));
    EXPECT_NE(RunTask("\\A"), 0);
    const QStringList lines = LogLines();
    EXPECT_TRUE(lines.contains("The program's settings could not be read: the task did not run."))
        << lines.join("\n").toStdString();
    EXPECT_TRUE(QFileInfo(env.ProfilePath()).isSymLink());
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(TaskRunRefusal, AnotherCopyThatDoesNotAnswerEndsTheRunAtOnceWithItsReason)
{
    EnsureFolder(env.ProgramFolderPath());
    const QString demo = InstallationTemplate::EnsureDemoInstallation(env.ProgramFolderPath() + "/Installations");
    Profile::WriteString("Recent File List", "File1", demo);
    CSingleInstance running(ProgramFolder());
    ASSERT_TRUE(running.TryAcquire());
    ASSERT_EQ(RunTask("\\B"), 1);
    EXPECT_EQ(LogLines().mid(2),
              (QStringList{kStamp + " Start-auto backup for " + demo,
                           "Another copy of Wardenfold is running and did not close: the task did not run.",
                           "Auto-backup failed.", kStamp + " End auto-backup for " + demo}));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// The running copy answers from its own thread, as another process would.
// None of these ends, so none is closed: a copy that answers nothing (its
// event loop stopped) and a window that agreed and stays are not waited for
// past the bound.
TEST_F(TaskRunRefusal, RunningCopyThatDoesNotCloseIsLeftRunning)
{
    EnsureFolder(env.ProgramFolderPath());
    const struct
    {
        const char* name;
        CSingleInstance::Answer answer;
        bool eventLoopStopped;
        CSingleInstance::CloseResult result;
    } cases[] = {
        {"busy", CSingleInstance::Answer::Busy, false, CSingleInstance::CloseResult::Programming},
        {"starting", CSingleInstance::Answer::Starting, false, CSingleInstance::CloseResult::Starting},
        {"agreed and stays", CSingleInstance::Answer::ClosingNow, false, CSingleInstance::CloseResult::NotAnswering},
        {"event loop stopped", CSingleInstance::Answer::ClosingNow, true, CSingleInstance::CloseResult::NotAnswering},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QThread thread;
        thread.start();
        auto* running = new CSingleInstance(ProgramFolder());
        ASSERT_TRUE(running->TryAcquire());
        running->moveToThread(&thread);
        std::atomic<int> asked{0};
        std::atomic<int> closes{0};
        QMetaObject::invokeMethod(
            running,
            [&] {
                running->Listen(
                    [&] {
                        ++asked;
                        return c.answer;
                    },
                    [&] { ++closes; }, {});
            },
            Qt::BlockingQueuedConnection);
        QSemaphore stopped;
        if (c.eventLoopStopped)
            QMetaObject::invokeMethod(running, [&stopped] { stopped.acquire(); });
        CSingleInstance later(ProgramFolder());
        EXPECT_FALSE(later.TryAcquire());
        EXPECT_EQ(later.AskRunningCopyToClose(), c.result);
        EXPECT_FALSE(later.TryAcquire());
        // Going on, the stopped copy reads the request of an asker that has gone.
        stopped.release();
        QElapsedTimer waited;
        waited.start();
        while (asked == 0 && waited.elapsed() < kBuiltProgramBoundMs)
            QThread::msleep(10);
        QMetaObject::invokeMethod(running, [running] { delete running; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(closes, c.eventLoopStopped ? 0 : c.answer == CSingleInstance::Answer::ClosingNow ? 1 : 0);
    }
}

// A window that agreed closes within its own bounds, which for one on line
// over a modem that takes no escape is the escape's and ATH0's whole waits:
// it is waited for, and the asker then holds the lock.
TEST_F(TaskRunRefusal, WindowThatAgreedIsWaitedForWhileItsCloseHangsUpTheModem)
{
    constexpr int kCloseMs = 12000;
    EnsureFolder(env.ProgramFolderPath());
    QThread thread;
    thread.start();
    auto* running = new CSingleInstance(ProgramFolder());
    ASSERT_TRUE(running->TryAcquire());
    running->moveToThread(&thread);
    QMetaObject::invokeMethod(
        running,
        [running] {
            running->Listen([] { return CSingleInstance::Answer::ClosingNow; },
                            [running] {
                                // The hang-up's waits block the window's thread as they would.
                                QThread::msleep(kCloseMs);
                                QTimer::singleShot(0, running, [running] { delete running; });
                            },
                            {});
        },
        Qt::BlockingQueuedConnection);
    CSingleInstance later(ProgramFolder());
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(later.AskRunningCopyToClose(), CSingleInstance::CloseResult::Closed);
    EXPECT_GE(waited.elapsed(), kCloseMs);
    EXPECT_TRUE(later.TryAcquire());
    thread.quit();
    thread.wait();
}

// A copy whose step holds its event loop at work for longer than a stuck
// copy is given (a backup's check of a large event log) is waited for: it
// answers once its loop turns and ends, and the run, the built program, then
// does its task.
TEST_F(TaskRunRefusal, RunWaitsForACopyAtWorkInALongStepAndThenDoesItsTask)
{
    constexpr int kBusyMs = 13000;
    const QString backups = ListDemoToBackUp();
    QProcess copy;
    copy.start(BUSY_COPY_CHILD, {QString::number(kBusyMs)});
    ASSERT_TRUE(copy.waitForReadyRead(5000));
    ASSERT_EQ(copy.readLine(), "listening\n");
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(RunBuiltProgram("\\B"), 0) << LogLines().join("\n").toStdString();
    EXPECT_GE(waited.elapsed(), kBusyMs - 1000) << "the copy was waited for";
    copy.waitForFinished(5000);
    ASSERT_EQ(copy.state(), QProcess::NotRunning);
    EXPECT_EQ(copy.exitCode(), 0);
    EXPECT_EQ(QDir(backups).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// A window whose start-up still waits for its operator (the backup reminder)
// is not closed by a scheduled run: the run, the built program, is told the
// copy is starting and ends 1, and the operator's Yes then makes the backup.
TEST_F(TaskRunRefusal, WindowAtItsStartupBoxAnswersStartingAndTheOperatorsYesMakesTheBackup)
{
    RegisterLinkViews();
    RegisterStandInViews();
    const QString backups = ListDemoToBackUp();
    Profile::WriteInt("Setup", "First launch of Wardix", 0);
    Profile::WriteInt("Setup", "Don't show dialog", 1);

    CWFApp app;
    Hooks().backupReminder = [&app] { app.Document()->ShowBackupReminder(); };
    // The backup dialog is taken as it comes, with its own name.
    QTimer acceptBackup;
    QObject::connect(&acceptBackup, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<CBackupDlg*>(QApplication::activeModalWidget()))
            QMetaObject::invokeMethod(dialog, "accept");
    });
    acceptBackup.start(50);
    int askerExit = -1;
    QStringList shown;
    const MessageBoxPresenter previous = SetMessageBoxPresenter([&](const MessageBoxRequest& box) {
        shown << box.text;
        if (box.text.contains("Do you want to do a backup now?")) {
            askerExit = RunBuiltProgram("\\B");
            return IDYES;
        }
        if (box.text == "Backup completed successfully")
            PostAppMessage(app.MainFrame(), Msg::WM_CLOSE);
        return IDOK;
    });
    // A window that never gets as far as its backup ends the test all the same.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(); });
    bound.start(2 * kBuiltProgramBoundMs);
    app.Run({});
    SetMessageBoxPresenter(previous);
    EXPECT_EQ(askerExit, 1);
    EXPECT_TRUE(LogLines().contains(
        "Another copy of Wardenfold is still starting (its start-up dialog, login, backup reminder or "
        "daylight-saving notice is open): the task did not run."))
        << LogLines().join("\n").toStdString();
    EXPECT_TRUE(shown.contains("Backup completed successfully")) << shown.join("\n").toStdString();
    EXPECT_EQ(QDir(backups).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// Everything an interactive start shows the operator, counted; the task runs must show none of it.
TEST_F(TaskRunRefusal, TaskRunsShowNoStartupDialogLoginReminderOrTimeNotice)
{
    const QString demo = InstallationTemplate::EnsureDemoInstallation(env.ProgramFolderPath() + "/Installations");
    ASSERT_FALSE(demo.isEmpty());
    Profile::WriteString("Recent File List", "File1", demo);
    Profile::WriteInt("Setup", "First launch of Wardix", 0);
    Profile::WriteInt("Setup", "Don't show dialog", 0);
    Profile::WriteInt("Setup", "Enable Backup Warning", 1);
    // Winter when last used, summer now: a daylight-saving change to report.
    clock.Set(QDateTime(QDate(2026, 7, 10), QTime(12, 0), QTimeZone::utc()));
    const FixedClock summer(clock.NowUtc(), QTimeZone("Europe/Berlin"));
    Clock::Install(&summer);

    int startupDialogs = 0;
    int logins = 0;
    int reminders = 0;
    Hooks().startupDialog = [&startupDialogs] { ++startupDialogs; };
    Hooks().login = [&logins]() -> std::optional<bool> {
        ++logins;
        return true;
    };
    Hooks().backupReminder = [&reminders] { ++reminders; };
    const struct
    {
        const char* parameter;
        int shown;
        // A run that sets every network's time sends its own instead.
        std::size_t owedQueued;
    } cases[] = {{"", 1, 1}, {"\\A", 0, 1}, {"\\B", 0, 1}, {"\\TM", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        startupDialogs = logins = reminders = 0;
        QFile file(demo);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 1, 10), QTime(12, 0), QTimeZone::utc()),
                                     QFileDevice::FileModificationTime));
        file.close();
        MessageBoxScript notices;
        CWFApp app;
        const QString parameter = QString::fromLatin1(c.parameter);
        RegisterStandInViews();
        ASSERT_TRUE(app.InitInstance(parameter.isEmpty() ? QStringList() : QStringList{parameter}));
        app.MainFrame()->UpdateClock();
        EXPECT_EQ(startupDialogs, c.shown);
        EXPECT_EQ(logins, c.shown);
        EXPECT_EQ(reminders, c.shown);
        EXPECT_EQ(notices.Texts().size(), c.shown) << "the daylight-saving notice";
        // The time the interactive start promised is still owed: never
        // connected, every run after it queues it for its connect.
        EXPECT_EQ(app.Document()->m_netQueue.GetNode(1, 1)->PendingCount(), c.owedQueued);
        EXPECT_EQ(PendingTimeSetting::OwedNetworks(demo), std::vector<int>{1});
        app.ExitInstance();
    }
    Clock::Install(&clock);
}

TEST(TaskLogMessageBoxes, TextGoesToTheLogAsOneLineAndNothingIsAgreedTo)
{
    QStringList lines;
    {
        MessageBoxScript outer;
        TaskLogMessageBoxes boxes([&lines](const QString& line) { lines << line; });
        EXPECT_EQ(ShowMessageBox("Unable to open /x.\n\nWardix will close."), IDOK);
        EXPECT_EQ(ShowMessageBox("Proceed?\n\rReally?", MbButtons::YesNo), IDNO);
        EXPECT_EQ(ShowMessageBox("Retry?", MbButtons::RetryCancel), IDCANCEL);
        EXPECT_TRUE(outer.Texts().isEmpty());
    }
    EXPECT_EQ(lines, (QStringList{"Unable to open /x. Wardix will close.", "Proceed? Really?", "Retry?"}));
}

// A backup the program was killed in while it replaced one of its name:
// the installation copy and the registry copy of the new set moved in, the
// old log still in place and the new one not. The next start finishes it.
TEST(StartUp, CompletesABackupStoppedWhileItReplacedOneOfItsName)
{
    TestEnvironment env;
    const QString set = env.Path("Backups/Backup 12-12-26");
    const QString staging = set + "/.staging-a1b2c3";
    const QString log = set + "/Backup 12-12-26.wfb";
    const auto write = [](const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(WriteWholeFile(path, bytes));
    };
    write(set + "/Site/Site.wfi", "new");
    write(set + "/RegistyBackup.reg", "new");
    write(log, "old");
    write(staging + "/.replaced/Site/Site.wfi", "old");
    write(staging + "/.replaced/RegistyBackup.reg", "old");
    write(staging + "/Backup 12-12-26.wfb", "new");
    Profile::WriteString("Backups", "Backup 1", log);
    const QString demo = InstallationTemplate::EnsureDemoInstallation(env.ProgramFolderPath() + "/Installations");
    ASSERT_FALSE(demo.isEmpty());
    Profile::WriteString("Recent File List", "File1", demo);
    Profile::WriteInt("Setup", "First launch of Wardix", 0);
    struct ResetHooks
    {
        ~ResetHooks() { Hooks() = ShellHooks{}; }
    } resetHooks;
    Hooks().startupDialog = [] {};
    Hooks().login = []() -> std::optional<bool> { return true; };
    MessageBoxScript boxes;
    {
        CWFApp app;
        RegisterStandInViews();
        ASSERT_TRUE(app.InitInstance({})) << boxes.Texts().join('|').toStdString();
        app.ExitInstance();
    }
    for (const QString& file : {set + "/Site/Site.wfi", set + "/RegistyBackup.reg", log})
        EXPECT_EQ(ReadWholeFile(file).value_or("missing"), "new") << file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(staging));
}

} // namespace
