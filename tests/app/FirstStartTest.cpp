#include "app/TaskExitStatus.h"
#include "platform/Archive.h"
#include "platform/SettingsIni.h"
#include "tests/support/BoundedRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

constexpr int kRunBoundMs = 120000;
const QString kRefusedWrite = QStringLiteral("Error writing to the settings file");

// Where a brand-new user's settings go: the folder is not there yet.
const struct
{
    const char* name;
    const char* variable; // set to the folder or file below the test's root
    const char* value;
    const char* file;
} kSettingsLocations[] = {
    {"the default location", nullptr, nullptr, "home/.config/Quorin/Wardix.ini"},
    {"XDG_CONFIG_HOME not yet made", "XDG_CONFIG_HOME", "xdg/config", "xdg/config/Quorin/Wardix.ini"},
    {"WARDIX_PROFILE in a folder not yet made", "WARDIX_PROFILE", "not/yet/Wardix.ini", "not/yet/Wardix.ini"},
};

// The built program started as the task scheduler starts it, by a
// brand-new user: a home with nothing in it (no settings folder, no data
// folder) and the control registry kept elsewhere, so that nothing else
// makes the settings folder first.
class BrandNewUser : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(Path("home"))); }

    QString Path(const QString& relative) const { return QDir(m_root.path()).filePath(relative); }
    QString DataFolder() const { return Path("home/.local/share/Quorin/Wardix"); }
    QString Demo() const
    {
        return DataFolder() + "/Installations/Acme Manufacturing(DEMO)/Acme Manufacturing(DEMO).wfi";
    }

    // The program's exit code, or -1 when it did not end by itself.
    int Run(const QString& parameter, const QProcessEnvironment& extra = {}) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the home: where the program keeps things is its own choice.
        for (const char* name :
             {"WARDIX_HOME", "WARDIX_PROFILE", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"})
            environment.remove(name);
        environment.insert("HOME", Path("home"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("WARDIX_CONTROL_REGISTRY", Path("ControlRegistry.conf"));
        environment.insert(extra);
        return RunBounded(WARDIX_PROGRAM, {parameter}, environment, kRunBoundMs);
    }

    // What the last run wrote into the task log.
    QString LastRunLog() const
    {
        const QString log = QString::fromUtf8(ReadWholeFile(DataFolder() + "/TaskSchedulerLog.txt").value_or(""));
        return log.mid(log.lastIndexOf(" Start"));
    }

    // A value of a settings file as QSettings gives it; none when the file
    // cannot be read or has no such key.
    static std::optional<QString> Setting(const QString& file, const QString& key)
    {
        const std::optional<QByteArray> bytes = ReadWholeFile(file);
        return bytes ? SettingsIni::Parse(*bytes).Value(key) : std::nullopt;
    }

    // The fault seam on the files below root whose path holds match: the
    // call of that kind at that count fails, as a full disk fails it.
    QProcessEnvironment FaultAt(const QString& root, const QString& match, const char* kind, const char* at) const
    {
        QProcessEnvironment fault;
        fault.insert("LD_PRELOAD", FAULT_LIBRARY);
        fault.insert("WARDIX_FAULT_ROOT", root);
        fault.insert("WARDIX_FAULT_MATCH", match);
        fault.insert("WARDIX_FAULT_KIND", kind);
        fault.insert("WARDIX_FAULT_AT", at);
        fault.insert("WARDIX_FAULT_ERRNO", "ENOSPC");
        fault.insert("WARDIX_FAULT_LOG", Path("fault"));
        return fault;
    }

    QTemporaryDir m_root;
};

} // namespace

// The first backup of a brand-new user makes the settings folder, passes and
// keeps the settings, wherever they are kept; every later run finds them.
TEST_F(BrandNewUser, FirstBackupPassesAndKeepsTheSettings)
{
    for (const auto& c : kSettingsLocations) {
        SCOPED_TRACE(c.name);
        for (const char* folder : {"home", "xdg", "not"})
            QDir(Path(folder)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Path("home")));
        QProcessEnvironment location;
        if (c.variable)
            location.insert(c.variable, Path(c.value));
        const QString file = Path(c.file);
        for (int run : {1, 2}) {
            SCOPED_TRACE(run);
            EXPECT_EQ(Run("\\B", location), kExitPassed) << LastRunLog().toStdString();
            EXPECT_FALSE(LastRunLog().contains(kRefusedWrite)) << LastRunLog().toStdString();
            EXPECT_EQ(Setting(file, "Setup/First launch of Wardix"), "0");
            EXPECT_EQ(Setting(file, "Recent File List/File1"), Demo());
            EXPECT_EQ(Setting(file, "Installations/Installation 1"), Demo());
            EXPECT_FALSE(Setting(file, "Backups/Backup 1").value_or("").isEmpty()) << "the backup is listed";
        }
    }
}

// The settings are read where they are: a temporary folder that is a file,
// is not there, or is full changes nothing of a run.
TEST_F(BrandNewUser, RunsReadTheSettingsWhateverTheTemporaryFolder)
{
    ASSERT_EQ(Run("\\B"), kExitPassed) << LastRunLog().toStdString();
    QFile blocker(Path("tmp-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir().mkpath(Path("tmp-full")));
    const auto temporary = [](const QString& folder) {
        QProcessEnvironment environment;
        environment.insert("TMPDIR", folder);
        return environment;
    };
    QProcessEnvironment full = FaultAt(Path("tmp-full"), Path("tmp-full"), "write", "1");
    full.insert(temporary(Path("tmp-full")));
    const struct
    {
        const char* name;
        QProcessEnvironment environment;
    } cases[] = {
        {"a file", temporary(Path("tmp-file"))},
        {"not there", temporary(Path("tmp-missing"))},
        {"full", full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run("\\B", c.environment), kExitPassed) << LastRunLog().toStdString();
        EXPECT_TRUE(LastRunLog().contains("Auto-backup passed")) << LastRunLog().toStdString();
    }
}

// The first write of the settings into their new folder fails: said, naming
// the file, with no part of it left; the run stays a first start, and the
// next one lists the demo and passes.
TEST_F(BrandNewUser, FirstWriteOfTheSettingsThatFailsIsToldAndTheNextRunListsTheDemo)
{
    const QString file = Path("not/yet/Wardix.ini");
    QProcessEnvironment location;
    location.insert("WARDIX_PROFILE", file);
    QProcessEnvironment fault = FaultAt(m_root.path(), "Wardix.ini", "write", "1");
    fault.insert(location);
    EXPECT_NE(Run("\\B", fault), kExitPassed);
    EXPECT_TRUE(QFileInfo::exists(Path("fault"))) << "the fault was not met";
    EXPECT_TRUE(LastRunLog().contains(kRefusedWrite + " " + file + ".")) << LastRunLog().toStdString();
    EXPECT_FALSE(QFileInfo::exists(file + ".new"));
    EXPECT_NE(Setting(file, "Setup/First launch of Wardix"), "0");

    EXPECT_EQ(Run("\\B", location), kExitPassed) << LastRunLog().toStdString();
    EXPECT_EQ(Setting(file, "Recent File List/File1"), Demo());
    EXPECT_EQ(Setting(file, "Setup/First launch of Wardix"), "0");
}

// After the first run, a scheduled backup meets one failed open or read of
// the settings, wherever in the run it falls: a failure told is a failed
// run, none blames a file of the backup's own, and the settings stay as
// they were. A read past the bytes already read fails nothing.
TEST_F(BrandNewUser, BackupThatCannotReadTheSettingsFailsAndLeavesThemAsTheyWere)
{
    // The second run settles the window's placement the first one left.
    for (int run : {1, 2})
        ASSERT_EQ(Run("\\B"), kExitPassed) << run << LastRunLog().toStdString();
    const QString file = Path("home/.config/Quorin/Wardix.ini");
    const std::optional<QByteArray> before = ReadWholeFile(file);
    ASSERT_TRUE(before && !before->isEmpty());
    const QString told = "Error reading the settings file " + file + ".";
    for (const char* kind : {"open", "read"}) {
        for (int at = 1; at < 100; ++at) {
            SCOPED_TRACE(::testing::Message() << kind << " " << at);
            QFile::remove(Path("fault"));
            const int code = Run("\\B", FaultAt(Path("home"), "Wardix.ini", kind, QByteArray::number(at).constData()));
            if (!QFileInfo::exists(Path("fault")))
                break;
            const QString log = LastRunLog();
            EXPECT_FALSE(log.contains("registry file")) << log.toStdString();
            EXPECT_EQ(ReadWholeFile(file), before);
            if (log.contains(told)) {
                EXPECT_NE(code, kExitPassed) << log.toStdString();
                EXPECT_TRUE(log.contains("Auto-backup failed.")) << log.toStdString();
            } else {
                EXPECT_EQ(code, kExitPassed) << log.toStdString();
            }
        }
    }
}
