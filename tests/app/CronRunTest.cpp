#include "app/TaskExitStatus.h"
#include "platform/Archive.h"
#include "platform/Database.h"
#include "platform/Profile.h"
#include "platform/SqlStatement.h"
#include "tests/fixtures/PanelLine.h"
#include "tests/linkforms/EventCollectionFixture.h"
#include "tests/support/BoundedRun.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

#include <gtest/gtest.h>

namespace {

constexpr int kRunBoundMs = 180000;
// Wider than the offscreen platform's screen and off its left edge: taken
// by a run without a display, it would come back clamped.
const QString kOperatorsPlacement = QStringLiteral("0,3,-1,-1,-1,-1,1210,45,2890,1105");

// The built program started as cron starts it: PATH and HOME alone, so no
// display and no platform named; the home is a temporary folder, where the
// data and the settings land.
class StartedByCron : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(Path("home"))); }
    void TearDown() override { Profile::SetLocation(m_previousProfile); }

    QString Path(const QString& relative) const { return QDir(m_root.path()).filePath(relative); }
    QString SettingsFile() const { return Path("home/.config/Quorin/Wardix.ini"); }

    // PATH and HOME, and whatever the crontab sets besides (name=value).
    QProcessEnvironment CronEnvironment(const QStringList& crontab = {}) const
    {
        QProcessEnvironment environment;
        environment.insert("PATH", qEnvironmentVariable("PATH"));
        environment.insert("HOME", Path("home"));
        for (const QString& variable : crontab)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        return environment;
    }

    int Run(const QString& parameter, const QStringList& crontab = {}) const
    {
        return RunBounded(WARDIX_PROGRAM, {parameter}, CronEnvironment(crontab), kRunBoundMs);
    }

    QString LastRunLog() const
    {
        const QString log = QString::fromUtf8(
            ReadWholeFile(Path("home/.local/share/Quorin/Wardix/TaskSchedulerLog.txt")).value_or(""));
        return log.mid(log.lastIndexOf(" Start"));
    }

    // The placement's line of the settings file, as its bytes stand.
    std::string PlacementLine() const
    {
        const QByteArray bytes = ReadWholeFile(SettingsFile()).value_or("");
        const qsizetype start = bytes.indexOf("\nWindowPos=");
        return start < 0 ? std::string() : bytes.mid(start + 1, bytes.indexOf('\n', start + 1) - start - 1).toStdString();
    }

    // The operator's window placement and the simulated panels on COM1, in
    // the settings and the demo the first run made.
    void PrepareSettings()
    {
        {
            const auto database = Database::Open(
                Path("home/.local/share/Quorin/Wardix/Installations/Acme Manufacturing(DEMO)/Database/NetworkNodes.mdb"));
            SqlStatement update(database->Handle(), "UPDATE [NetworkNodes] SET Password = '123456' WHERE Net = 1");
            update.Step();
        }
        Database::CloseAllConnections();
        Profile::SetLocation(SettingsFile());
        ASSERT_TRUE(Profile::WriteString("Settings", "WindowPos", kOperatorsPlacement));
        ASSERT_TRUE(Profile::WriteString("Ports", "COM1", line.SlavePath()));
        for (int node : {1, 2, 3})
            line.WithNode(node, [](PanelSimulator& panel) { panel.SetStatusRecord(PanelSimulator::SupportedStatus()); });
    }

    QTemporaryDir m_root;
    QString m_previousProfile = Profile::Location();
    PanelLine line{EventCollection::kNetA, {1, 2, 3}};
};

// A display nobody answers on: no X server has its socket there.
QString UnansweredDisplay()
{
    int display = 99;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)))
        ++display;
    return QStringLiteral("DISPLAY=:%1").arg(display);
}

const char* const kNoCompositor = "WAYLAND_DISPLAY=wardix-no-compositor";

} // namespace

// Each scheduled run starts with no display, ends with a status that says
// how it went and the log lines that go with it, and leaves the window
// placement the operator left to the byte.
TEST_F(StartedByCron, RunsWithoutADisplayAndLeavesTheWindowPlacement)
{
    ASSERT_EQ(Run("\\B"), kExitPassed) << LastRunLog().toStdString();
    ASSERT_TRUE(LastRunLog().contains("Start-auto backup for ")) << LastRunLog().toStdString();
    PrepareSettings();
    if (HasFatalFailure())
        return;
    const std::string placement = PlacementLine();
    ASSERT_FALSE(placement.empty());
    const struct
    {
        const char* parameter;
        QStringList crontab;
        const char* start;
        const char* result;
    } cases[] = {
        {"\\B", {}, "Start-auto backup for ", "\r\nAuto-backup passed."},
        {"\\A", {}, "Start auto-update for ", "\r\nNet A passed."},
        {"\\TM", {}, "Start-auto time set for ", "\r\nNet A time set."},
        {"Acme Manufacturing(DEMO)\\Acme Manufacturing(DEMO).wfi", {}, "Start auto-update for ",
         "\r\nNet A passed."},
        // Named by whoever set up the task, the platform shows the window to nobody all the same.
        {"\\AM", {"QT_QPA_PLATFORM=offscreen"}, "Start auto-update for ", "\r\nNet A passed."},
        // A crontab that names the display of whoever may be logged in, on a
        // night nobody is: the run goes on with no screen.
        {"\\B", {UnansweredDisplay()}, "Start-auto backup for ", "\r\nAuto-backup passed."},
        {"\\A", {UnansweredDisplay()}, "Start auto-update for ", "\r\nNet A passed."},
        {"\\B", {kNoCompositor}, "Start-auto backup for ", "\r\nAuto-backup passed."},
        {"\\A", {kNoCompositor, UnansweredDisplay()}, "Start auto-update for ", "\r\nNet A passed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.parameter) + ' ' + c.crontab.join(' ')).toStdString());
        EXPECT_EQ(Run(QString::fromLatin1(c.parameter), c.crontab), kExitPassed) << LastRunLog().toStdString();
        const QString log = LastRunLog();
        EXPECT_TRUE(log.contains(c.start)) << log.toStdString();
        EXPECT_TRUE(log.contains(c.result)) << log.toStdString();
        EXPECT_TRUE(log.contains(" End")) << log.toStdString();
        EXPECT_EQ(PlacementLine(), placement);
    }
}

// A mistyped task reaches no screen either, whatever display the crontab
// names: it is refused with its status, the usage going to the run's output
// for cron to mail.
TEST_F(StartedByCron, BadParameterIsRefusedWithItsUsage)
{
    for (const QStringList& crontab : {QStringList(), QStringList{UnansweredDisplay()}, QStringList{kNoCompositor}}) {
        SCOPED_TRACE(crontab.join(' ').toStdString());
        QProcess process;
        process.setProcessEnvironment(CronEnvironment(crontab));
        process.start(WARDIX_PROGRAM, {"\\AX"});
        ASSERT_TRUE(process.waitForFinished(kRunBoundMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), kExitRefused);
        EXPECT_TRUE(process.readAllStandardError().contains("INVALID COMMAND LINE ARGUMENT IN TASK SHCHEDULER"));
    }
}
