#include "platform/Profile.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(Profile, ReadsDefaultsAndRoundTripsInTheTestLocation)
{
    TestEnvironment env;
    EXPECT_EQ(Profile::Location(), env.ProfilePath());
    EXPECT_EQ(Profile::GetInt("Setup", "Selected Vestrels", 1), 1);
    EXPECT_EQ(Profile::GetString("Setup", "Printer Font", "Courier New"), QStringLiteral("Courier New"));
    Profile::WriteInt("Setup", "Selected Vestrels", -3);
    Profile::WriteString("Recent File List", "File1", "/data/Acme Manufacturing(DEMO).wfi");
    EXPECT_EQ(Profile::GetInt("Setup", "Selected Vestrels", 1), -3);
    EXPECT_EQ(Profile::GetString("Recent File List", "File1"), QStringLiteral("/data/Acme Manufacturing(DEMO).wfi"));
    EXPECT_EQ(Profile::Keys("Recent File List"), QStringList{"File1"});
    EXPECT_TRUE(QFileInfo::exists(env.ProfilePath()));
}

TEST(Profile, TextThatIsNotANumberReadsAsTheDefault)
{
    TestEnvironment env;
    Profile::WriteString("Setup", "Selected events", "garbage");
    EXPECT_EQ(Profile::GetInt("Setup", "Selected events", 7), 7);
}

// A change that leaves a fresh profile without values writes no file: that
// is success, not a failed write.
TEST(Profile, AChangeLeavingAFreshProfileEmptySucceeds)
{
    TestEnvironment env;
    EXPECT_TRUE(Profile::RemoveKey("Node States", "A2"));
    EXPECT_TRUE(Profile::WriteValues({}));
    EXPECT_FALSE(QFileInfo::exists(env.ProfilePath()));
}

namespace {

// A profile there that cannot be read: a folder in its place fails the open,
// a link to a process's memory (address 0) fails every read.
const struct
{
    const char* name;
    bool (*make)(const QString& path);
} kUnreadableProfiles[] = {
    {"the open fails", [](const QString& path) { return QDir().mkpath(path); }},
    {"every read fails", [](const QString& path) { return QFile::link("/proc/self/mem", path); }},
};

void RemoveProfile(const QString& path)
{
    QDir(path).removeRecursively();
    QFile::remove(path);
}

} // namespace

// The settings are told as unreadable, not taken for defaults in silence,
// and the file stays as it was: no write replaces it by what the program
// happens to hold.
TEST(Profile, AProfileThatCannotBeReadIsToldAndLeftAsItWas)
{
    for (const auto& c : kUnreadableProfiles) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        ASSERT_TRUE(c.make(env.ProfilePath()));
        const QFileInfo before(env.ProfilePath());
        MessageBoxScript boxes;
        EXPECT_EQ(Profile::GetString("Ports", "COM1", "/dev/ttyS0"), "/dev/ttyS0");
        EXPECT_FALSE(Profile::ReadString("Ports", "COM1", "/dev/ttyS0").has_value());
        EXPECT_EQ(Profile::GetInt("Setup", "Selected Vestrels", 1), 1);
        EXPECT_TRUE(Profile::Keys("Backups").isEmpty());
        EXPECT_TRUE(Profile::HasFailedRead());
        EXPECT_EQ(boxes.Texts(), QStringList{"Error reading the settings file " + env.ProfilePath() + "."})
            << "told once";
        EXPECT_FALSE(Profile::WriteInt("Setup", "Selected Vestrels", 1));
        EXPECT_FALSE(Profile::WriteValues({{"Backups", "Backup 1", QStringLiteral("/b/B.wfb")}}));
        EXPECT_FALSE(Profile::RemoveKey("Ports", "COM1"));
        const QFileInfo after(env.ProfilePath());
        EXPECT_TRUE(after.exists());
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        RemoveProfile(env.ProfilePath());
    }
}

// A read that failed once may have put defaults in the program's hands:
// even when the file reads again, nothing it holds is written over it.
TEST(Profile, AfterAFailedReadNoWriteReplacesTheSitesSettings)
{
    TestEnvironment env;
    ASSERT_TRUE(kUnreadableProfiles[0].make(env.ProfilePath()));
    MessageBoxScript boxes;
    EXPECT_EQ(Profile::GetString("Ports", "COM1", "/dev/ttyS0"), "/dev/ttyS0");
    RemoveProfile(env.ProfilePath());
    const QByteArray site = "[Backups]\nBackup%201=/b/Backup 01-02-27/Backup 01-02-27.wfb\n\n[Ports]\nCOM1=/dev/ttyUSB3\n";
    QFile file(env.ProfilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(site) == site.size());
    file.close();
    EXPECT_EQ(Profile::ReadString("Ports", "COM1", "/dev/ttyS0"), "/dev/ttyUSB3") << "the port as the site set it";
    EXPECT_FALSE(Profile::WriteString("Ports", "COM1", "/dev/ttyS0"));
    EXPECT_FALSE(Profile::WriteInt("Setup", "First launch of Wardix", 0));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), site);
    EXPECT_TRUE(Profile::HasFailedWrite());
}

// A brand-new user has no settings folder yet, wherever the settings are
// kept: the first write makes it, and the settings are there to read.
TEST(Profile, FirstWriteMakesTheFoldersOfTheSettingsFile)
{
    const struct
    {
        const char* name;
        std::optional<QString> profile; // WARDIX_PROFILE
        std::optional<QString> configHome;
        QString file;
    } cases[] = {
        {"the default location in a new home", std::nullopt, std::nullopt, "user/.config/Quorin/Wardix.ini"},
        {"XDG_CONFIG_HOME not yet made", std::nullopt, QStringLiteral("xdg/config"), "xdg/config/Quorin/Wardix.ini"},
        {"WARDIX_PROFILE in a folder not yet made", QStringLiteral("not/yet/Wardix.ini"), std::nullopt,
         "not/yet/Wardix.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        const auto below = [&env](const std::optional<QString>& path) {
            return path ? std::optional<QString>(env.Path(*path)) : std::nullopt;
        };
        const ScopedVariable home("HOME", env.Path("user"));
        const ScopedVariable profile("WARDIX_PROFILE", below(c.profile));
        const ScopedVariable configHome("XDG_CONFIG_HOME", below(c.configHome));
        Profile::SetLocation({});
        ASSERT_EQ(Profile::Location(), env.Path(c.file));
        ASSERT_FALSE(QFileInfo::exists(QFileInfo(env.Path(c.file)).path()));
        MessageBoxScript boxes;
        EXPECT_TRUE(Profile::WriteValues({{"Recent File List", "File1", QStringLiteral("/data/Acme.wfi")},
                                          {"Setup", "First launch of Wardix", 0}}));
        EXPECT_TRUE(QFileInfo(env.Path(c.file)).isFile());
        EXPECT_EQ(Profile::GetString("Recent File List", "File1"), "/data/Acme.wfi");
        EXPECT_EQ(Profile::GetInt("Setup", "First launch of Wardix", 1), 0);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
        EXPECT_FALSE(Profile::HasFailedWrite());
    }
}

// The settings are parsed where they were read: a temporary folder that is
// a file, or is not there, changes nothing of what is read or written.
TEST(Profile, TheTemporaryFolderPlaysNoPart)
{
    TestEnvironment env;
    QFile blocker(env.Path("tmp-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const QString& temporary : {env.Path("tmp-file"), env.Path("tmp-missing")}) {
        SCOPED_TRACE(temporary.toStdString());
        const ScopedVariable tmpdir("TMPDIR", temporary);
        MessageBoxScript boxes;
        EXPECT_TRUE(Profile::WriteString("Ports", "COM1", "/dev/ttyUSB3"));
        EXPECT_EQ(Profile::ReadString("Ports", "COM1", "/dev/ttyS0"), "/dev/ttyUSB3");
        EXPECT_EQ(Profile::Keys("Ports"), QStringList{"COM1"});
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
    }
}

// After a failed read the file is never written over, and each change
// refused says so once, whether it is one value or many.
TEST(Profile, EveryChangeRefusedAfterAFailedReadIsToldOnce)
{
    TestEnvironment env;
    ASSERT_TRUE(kUnreadableProfiles[0].make(env.ProfilePath()));
    MessageBoxScript boxes;
    EXPECT_EQ(Profile::GetString("Ports", "COM1", "/dev/ttyS0"), "/dev/ttyS0");
    RemoveProfile(env.ProfilePath());
    const QString refused = "Error writing to the settings file " + env.ProfilePath() + ".";
    EXPECT_FALSE(Profile::WriteString("Ports", "COM1", "/dev/ttyS0"));
    EXPECT_FALSE(Profile::WriteValues({{"Setup", "First launch of Wardix", 0}, {"Setup", "Selected Vestrels", 2}}));
    EXPECT_FALSE(Profile::ReplaceSection("Modem Lines", {{"Modem Lines", "Line0 Device", "/dev/ttyACM0"}}));
    EXPECT_FALSE(Profile::RemoveKey("Ports", "COM1"));
    EXPECT_EQ(boxes.Texts(),
              QStringList({"Error reading the settings file " + env.ProfilePath() + ".", refused, refused, refused,
                           refused}));
    EXPECT_FALSE(QFileInfo::exists(env.ProfilePath()));
}

// A settings file edited by hand, with notes, a stray word, a NUL byte and
// CR LF line ends: every value reads, with no word of a failed read. A write
// that changes no value leaves the file as the site wrote it; one that does
// drops the lines no reader takes, as QSettings drops them, and keeps every
// value.
TEST(Profile, AHandEditedFileIsReadWholeAndKeptUntilAValueChanges)
{
    TestEnvironment env;
    const QByteArray site = QByteArrayLiteral("# kept by hand\r\n[Ports]\r\n# the desk\r\nCOM1=/dev/ttyUSB0\r\nspare\r\n"
                                              "\0\r\n\r\n[Setup]\r\nSelected%20Vestrels=3\r\n");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(env.ProfilePath()).path()));
    QFile file(env.ProfilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(site) == site.size());
    file.close();
    const auto bytes = [&file] { return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(); };
    MessageBoxScript boxes;
    EXPECT_EQ(Profile::ReadString("Ports", "COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(Profile::GetInt("Setup", "Selected Vestrels", 1), 3);
    EXPECT_EQ(Profile::Sections(), (QStringList{"Ports", "Setup"}));
    EXPECT_EQ(Profile::Keys("Ports"), QStringList{"COM1"});

    EXPECT_TRUE(Profile::WriteValues({{"Ports", "COM1", QStringLiteral("/dev/ttyUSB0")}, {"Setup", "Selected Vestrels", 3}}));
    EXPECT_EQ(bytes(), site);
    file.close();

    EXPECT_TRUE(Profile::WriteString("Ports", "COM2", "/dev/ttyS1"));
    EXPECT_EQ(bytes(), "[Ports]\nCOM1=/dev/ttyUSB0\nCOM2=/dev/ttyS1\n\n[Setup]\nSelected%20Vestrels=3\n");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
    EXPECT_FALSE(Profile::HasFailedRead());
    EXPECT_FALSE(Profile::HasFailedWrite());
}
