/*
 * Tests backing up and restoring installations, the registry-format export and import of the
 * program's settings, and the backups list built over both. The Backup fixture installs a fixed
 * clock and points XDG_DATA_HOME into the test environment. Its RunBackup drives
 * CInstallationBackup with scripted message box answers and keeps the texts shown in m_shown.
 * Tests list installations with ListInstallation and back them up into <root>/Store. They then
 * change, break or remove files and check what Restore, RunScheduled and InstallationsList do with
 * them: refusing folders, keeping an old set when a run fails, choosing which list entry a new set
 * takes, and reporting a restore that stops part way.
 */
#include "database/CInstallation.h"
#include "database/CInstallationBackup.h"
#include "database/FileTimeText.h"
#include "database/InstallationsList.h"
#include "database/RegistryFile.h"
#include "platform/Clock.h"
#include "platform/PrivateProfile.h"
#include "platform/Profile.h"
#include "tests/database/InstallationListFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ProgressRecorder.h"
#include "tests/support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <set>

#include <gtest/gtest.h>

namespace {

// This settings section holds the backups list, one key per entry, each named by
// CInstallationBackup::ProfileKey(n).
const QString kBackups = QStringLiteral("Backups");

class Backup : public InstallationListFixture
{
protected:
    Backup()
    {
        m_everyDatabase = true;
        // A deleted backup goes to the trash: keep it in the test's folder.
        m_previousData = qgetenv("XDG_DATA_HOME");
        // XDG_DATA_HOME is pointed at a folder inside the test environment, and the folder is
        // created. The earlier value is put back by the destructor.
        qputenv("XDG_DATA_HOME", m_env.Path(QStringLiteral("xdg")).toLocal8Bit());
        QDir().mkpath(m_env.Path(QStringLiteral("xdg")));
        // Every backup and log time in these tests comes from m_clock, unless a test moves it with
        // Set.
        Clock::Install(&m_clock);
    }
    ~Backup() override
    {
        // The clock is uninstalled before m_clock is destroyed, so the global clock is never left
        // pointing at a dead member.
        Clock::Install(nullptr);
        qputenv("XDG_DATA_HOME", m_previousData);
    }

    // Backs up into <root>/Store as name, answering the questions given.
    bool RunBackup(const QString& name, std::initializer_list<int> answers = {},
                   CInstallationBackup::InstallationDataSwitch dataSwitch = {})
    {
        // The script is made before the backup so that it answers the boxes the run shows. Its
        // texts are copied into m_shown before it goes out of scope.
        MessageBoxScript script(answers);
        CInstallationBackup backup;
        backup.SetInstallationDataSwitch(std::move(dataSwitch));
        backup.SetPaths(Store(), name);
        const bool done = backup.RunBackup();
        m_shown = script.Texts();
        return done;
    }

    QString Store() const { return m_env.Path(QStringLiteral("Store")); }
    // Returns an empty string when entry n of the backups list is unset.
    QString BackupEntry(int n) const { return Profile::GetString(kBackups, CInstallationBackup::ProfileKey(n)); }

    // This time gives the log start time "March 07, 2026  02:05 PM" and the scheduled set name
    // "Backup 03-07-26".
    FixedClock m_clock{QDateTime(QDate(2026, 3, 7), QTime(14, 5), QTimeZone::utc())};
    QStringList m_shown;
    QByteArray m_previousData;
};

} // namespace

TEST(RegistryFile, ValuesAreQuotedAndIntegersWrittenAsDwords)
{
    // Each backslash is doubled, each quote gets a backslash before it, and the whole value is
    // wrapped in quotes.
    EXPECT_EQ(QuoteRegistryString(QStringLiteral("C:\\Sites\\\"North\"")), QStringLiteral("\"C:\\\\Sites\\\\\\\"North\\\"\""));

    TestEnvironment env;
    Profile::WriteString(QStringLiteral("Options"), QStringLiteral("Path"), QStringLiteral("a\\b"));
    Profile::WriteInt(QStringLiteral("Setup"), QStringLiteral("Small"), 26);
    Profile::WriteInt(QStringLiteral("Setup"), QStringLiteral("Negative"), -1);
    Profile::WriteString(QStringLiteral("Setup"), QStringLiteral("Zip"), QStringLiteral("007"));
    const QString text = QString::fromUtf8(ExportProfileAsRegistry());
    // The export starts with the REGEDIT4 header and ends its lines with CRLF.
    EXPECT_TRUE(text.startsWith(QStringLiteral("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Quorin\\Wardix\\")));
    // Integers become eight hex digits: 26 is 0000001a, and -1 is its two's complement, ffffffff.
    // A value written as a string, such as "007", stays quoted. A blank line comes before each new
    // key.
    for (const char* line : {"\"Path\"=\"a\\\\b\"\r\n", "\"Small\"=dword:0000001a\r\n", "\"Negative\"=dword:ffffffff\r\n",
                             "\"Zip\"=\"007\"\r\n", "\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quorin\\Wardix\\Setup]\r\n"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(text.contains(QLatin1String(line))) << text.toStdString();
    }
}

TEST(RegistryFile, ImportTakesOnlyKeysUnderOurRootAndRoundTrips)
{
    TestEnvironment env;
    Profile::WriteString(QStringLiteral("Options"), QStringLiteral("Quote"), QStringLiteral("say \"hi\" \\ bye"));
    Profile::WriteInt(QStringLiteral("Setup"), QStringLiteral("Count"), -7);
    QByteArray file = ExportProfileAsRegistry();
    // Three keys that must be ignored are appended: another program's key, the right path under
    // HKEY_LOCAL_MACHINE, and a key whose name only begins with the program's own.
    file += "\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Evil\"=\"1\"\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Quorin\\Wardix\\Setup]\r\n\"Evil\"=\"2\"\r\n"
            "[HKEY_CURRENT_USER\\Software\\Quorin\\WardixOther]\r\n\"Evil\"=\"3\"\r\n";

    // A second environment starts from empty settings, so everything found after the import came
    // from the file.
    TestEnvironment fresh;
    ASSERT_EQ(ImportRegistryIntoProfile(file), RegistryImport::Done);
    EXPECT_EQ(Profile::GetString(QStringLiteral("Options"), QStringLiteral("Quote")), QStringLiteral("say \"hi\" \\ bye"));
    EXPECT_EQ(Profile::GetInt(QStringLiteral("Setup"), QStringLiteral("Count"), 0), -7);
    // Only the two sections written come back; none of the appended keys adds a section or a
    // value.
    EXPECT_EQ(Profile::Sections(), (QStringList{QStringLiteral("Options"), QStringLiteral("Setup")}));
    EXPECT_EQ(Profile::Keys(QStringLiteral("Setup")), QStringList{QStringLiteral("Count")});
    // Text without the registry header is reported as unreadable, not imported.
    EXPECT_EQ(ImportRegistryIntoProfile("not a registry file"), RegistryImport::Unreadable);
}

// Value names a hand or another program may give, with '/' at either end or
// doubled: each lands on its normalised name, the settings file reads whole
// after the import, and a name of nothing but '/' is passed over.
TEST(RegistryFile, ImportedNamesAreNormalisedAndTheSettingsReadWhole)
{
    TestEnvironment env;
    Profile::WriteString(QStringLiteral("Ports"), QStringLiteral("COM1"), QStringLiteral("/dev/old"));
    // "/COM1" lands on COM1 and replaces its old value. "Spare/" becomes Spare, and "COM2//"
    // becomes the integer COM2. "//" and "/" normalise to nothing and are dropped.
    const QByteArray file = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Quorin\\Wardix\\Ports]\r\n"
                            "\"/COM1\"=\"/dev/restored\"\r\n\"Spare/\"=\"x\"\r\n\"COM2//\"=dword:00000002\r\n"
                            "\"//\"=\"none\"\r\n\"/\"=\"none\"\r\n";
    MessageBoxScript boxes;
    ASSERT_EQ(ImportRegistryIntoProfile(file), RegistryImport::Done);
    EXPECT_EQ(Profile::ReadString(QStringLiteral("Ports"), QStringLiteral("COM1")), QStringLiteral("/dev/restored"));
    EXPECT_EQ(Profile::ReadString(QStringLiteral("Ports"), QStringLiteral("Spare")), QStringLiteral("x"));
    EXPECT_EQ(Profile::GetInt(QStringLiteral("Ports"), QStringLiteral("COM2"), 0), 2);
    EXPECT_EQ(Profile::Sections(), QStringList{QStringLiteral("Ports")});
    EXPECT_EQ(Profile::Keys(QStringLiteral("Ports")),
              (QStringList{QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("Spare")}));
    // An empty section name lists no keys.
    EXPECT_TRUE(Profile::Keys(QString()).isEmpty());
    // A write after the import, with spaces in its key, must succeed without any box, and no
    // failed read may be recorded.
    EXPECT_TRUE(Profile::WriteInt(QStringLiteral("Setup"), QStringLiteral("First launch of Wardix"), 0));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
    EXPECT_FALSE(Profile::HasFailedRead());
}

// A settings file edited by hand may list keys of no name and groups of no
// name, which nothing can ask for: the export leaves them out, so that it
// names each key once and imports back as it was.
TEST(RegistryFile, ExportLeavesOutWhatCannotBeAskedFor)
{
    TestEnvironment env;
    QFile profile(env.ProfilePath());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(env.ProfilePath()).path()));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    // The General group holds "top" and two lines that cannot be asked for. Ports holds COM1 and
    // one nameless key.
    profile.write("[General]\ntop=1\n=no name\n\\x=2\n\n[Ports]\nCOM1=/dev/ttyUSB0\n=no name\n");
    profile.close();
    const QByteArray exported = ExportProfileAsRegistry();
    // Ports comes first, and the General values go under the root key itself with only "top" left,
    // as the integer 1.
    EXPECT_EQ(exported, "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Quorin\\Wardix\\Ports]\r\n"
                        "\"COM1\"=\"/dev/ttyUSB0\"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quorin\\Wardix]\r\n"
                        "\"top\"=dword:00000001\r\n");
    TestEnvironment fresh;
    ASSERT_EQ(ImportRegistryIntoProfile(exported), RegistryImport::Done);
    // Importing the export into fresh settings and exporting again gives the same bytes.
    EXPECT_EQ(ExportProfileAsRegistry(), exported);
}

TEST_F(Backup, TwoInstallationsGiveTheBackupLayoutAndAListEntry)
{
    // ListInstallation returns the path of the installation's file. Entries 1 and 3 are listed,
    // and entry 2 is left unused.
    const QString north = ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    ListInstallation(3, QStringLiteral("Sites/S"), QStringLiteral("South"));
    std::vector<bool> switches;
    // The data switch is expected to be called once with false and then once with true during the
    // run.
    ASSERT_TRUE(RunBackup(QStringLiteral("B"), {}, [&](bool open) { switches.push_back(open); }));
    EXPECT_TRUE(m_shown.isEmpty()) << m_shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(switches, (std::vector<bool>{false, true}));

    const QString folder = Store() + QStringLiteral("/B");
    const QString log = folder + QStringLiteral("/B.wfb");
    // The set folder holds the log named after the set, the registry copy, and one folder per
    // installation named after that installation.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("B.wfb"), QStringLiteral("North"), QStringLiteral("RegistyBackup.reg"),
                           QStringLiteral("South")}));
    EXPECT_EQ(DatabaseHolds(folder + QStringLiteral("/North/Database/Cards.mdb")), QByteArray("cards of North"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/South/South.wfi")));

    const auto value = [&](const char* section, const char* key) {
        return PrivateProfile::GetString(QLatin1String(section), QLatin1String(key), QString(), log);
    };
    EXPECT_EQ(value("Options", "Start Time"), QStringLiteral("March 07, 2026  02:05 PM"));
    EXPECT_EQ(value("Options", "Target Folder"), folder);
    // Log sections are numbered by the installation's list entry, so South is "Installation 3",
    // not 2.
    EXPECT_EQ(value("Installation 1", "Installation Name"), QStringLiteral("North"));
    EXPECT_EQ(value("Installation 1", "From Folder"), QFileInfo(north).path());
    EXPECT_EQ(value("Installation 1", "To Folder"), folder + QStringLiteral("/North"));
    EXPECT_EQ(value("Installation 3", "To Folder"), folder + QStringLiteral("/South"));
    // The new set takes the first free entry of the backups list.
    EXPECT_EQ(BackupEntry(1), log);
}

TEST_F(Backup, EachInstallationIsCopiedInAProgressWindowBothWays)
{
    ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    ListInstallation(2, QStringLiteral("Sites/S"), QStringLiteral("South"));
    // One caption is shown per installation, so two installations give two captions.
    const QStringList titles(2, QStringLiteral("Backing up installation..."));
    {
        ProgressRecorder progress;
        ASSERT_TRUE(RunBackup(QStringLiteral("B")));
        EXPECT_EQ(progress.captions, titles);
        EXPECT_FALSE(progress.open);
    }
    // Restore uses the same copy, swapped round.
    ProgressRecorder progress;
    CInstallationBackup backup;
    // A restore is driven by the log path alone.
    backup.SetLogPath(Store() + QStringLiteral("/B/B.wfb"));
    ASSERT_TRUE(backup.Restore(true));
    EXPECT_EQ(progress.captions, titles);
    // The last progress position reaches the upper bound.
    EXPECT_EQ(progress.positions.back(), progress.upper);
}

TEST_F(Backup, RestoreBringsInstallationsAndProfileBackIntoAFreshProgramFolder)
{
    const QString north = ListInstallation(1, QStringLiteral("home/Installations/N"), QStringLiteral("North"));
    const QString south = ListInstallation(2, QStringLiteral("home/Installations/S"), QStringLiteral("South"));
    Profile::WriteString(QStringLiteral("Options"), QStringLiteral("Default Location of Backups"), QStringLiteral("C:\\x"));
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    const QString log = Store() + QStringLiteral("/B/B.wfb");

    // The machine is lost: no installations, no profile.
    QDir(m_env.Path(QStringLiteral("home/Installations"))).removeRecursively();
    // Removing the settings file loses the installations list along with it.
    ASSERT_TRUE(QFile::remove(m_env.ProfilePath()));
    CInstallationBackup backup;
    backup.SetLogPath(log);
    std::vector<bool> switches;
    backup.SetInstallationDataSwitch([&](bool open) { switches.push_back(open); });
    ASSERT_TRUE(backup.Restore(false));

    // The installations come back at their listed paths, and the list entries and the options from
    // the registry copy come back with them.
    EXPECT_EQ(DatabaseHolds(QFileInfo(north).path() + QStringLiteral("/Database/Cards.mdb")),
              QByteArray("cards of North"));
    EXPECT_TRUE(QFileInfo::exists(south));
    EXPECT_EQ(ProfileEntry(1), north);
    EXPECT_EQ(ProfileEntry(2), south);
    EXPECT_EQ(Profile::GetString(QStringLiteral("Options"), QStringLiteral("Default Location of Backups")),
              QStringLiteral("C:\\x"));
    EXPECT_EQ(switches, (std::vector<bool>{false, true}));
}

TEST_F(Backup, RestoreRefusesFoldersItsLogMustNotName)
{
    ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    const QString log = Store() + QStringLiteral("/B/B.wfb");
    const QString section = QStringLiteral("Installation 7");
    // Only the program's own installation folders may be written: not one
    // the list does not name, nor one a link carries out of the
    // Installations folder.
    ASSERT_TRUE(QDir().mkpath(m_env.Path(QStringLiteral("home/Installations"))));
    // A link inside Installations leads to Outside, so a path through it looks like an
    // installation folder but is not one.
    ASSERT_TRUE(QFile::link(m_env.Path(QStringLiteral("Outside")), m_env.Path(QStringLiteral("home/Installations/Out"))));
    const QString outside = m_env.Path(QStringLiteral("Outside/N"));
    const QString elsewhere = m_env.Path(QStringLiteral("Elsewhere/N"));
    const QString throughLink = m_env.Path(QStringLiteral("home/Installations/Out/N"));
    // Each value is refused: a relative path, a path holding "..", a folder the list does not
    // name, and the path through the link.
    for (const QString& from : {QStringLiteral("relative/path"), QStringLiteral("/tmp/../etc"), elsewhere, throughLink}) {
        SCOPED_TRACE(from.toStdString());
        PrivateProfile::WriteString(section, QStringLiteral("From Folder"), from, log);
        PrivateProfile::WriteString(section, QStringLiteral("To Folder"), Store() + QStringLiteral("/B/North"), log);
        // Sites is removed before each pass, so the check below also shows that the listed North
        // was not restored: the refusal comes before any copy.
        QDir(m_env.Path(QStringLiteral("Sites"))).removeRecursively();
        MessageBoxScript script;
        CInstallationBackup backup;
        backup.SetLogPath(log);
        EXPECT_FALSE(backup.Restore(true));
        EXPECT_EQ(script.Texts(),
                  QStringList{QStringLiteral("The backup names a folder that cannot be restored: ") + from});
        // Nothing was written, not even the listed installation's own folder.
        for (const QString& folder : {m_env.Path(QStringLiteral("Sites/N")), outside, elsewhere})
            EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
    }
}

// A backup's registry copy can add any folder to the installations list; a
// second restore must not take that entry as leave to write there.
TEST_F(Backup, RestoreRefusesAFolderThatARestoresRegistryImportListed)
{
    const QString north = ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    const QString log = Store() + QStringLiteral("/B/B.wfb");
    // The victim's folder holds one file that must survive every restore below.
    const QString victim = m_env.Path(QStringLiteral("Victim"));
    WriteFile(victim + QStringLiteral("/precious.txt"), "precious");

    // Step one: the registry copy lists the victim's folder, and the
    // restore imports it as it is.
    const QString registry = Store() + QStringLiteral("/B/RegistyBackup.reg");
    // The appended key lists the victim's folder as installation 7 in the registry copy.
    WriteFile(registry, ReadFile(registry) + "\r\n[HKEY_CURRENT_USER\\Software\\Quorin\\Wardix\\Installations]\r\n"
                            "\"Installation 7\"=\"" + (victim + QStringLiteral("/V.wfi")).toUtf8() + "\"\r\n");
    {
        MessageBoxScript script;
        CInstallationBackup backup;
        backup.SetLogPath(log);
        ASSERT_TRUE(backup.Restore(false));
        EXPECT_TRUE(script.Texts().isEmpty());
    }
    // The import is accepted as it stands, so the installations list now names the victim's file.
    EXPECT_EQ(ProfileEntry(7), victim + QStringLiteral("/V.wfi"));

    // Step two: the log names the victim's folder for a copy.
    PrivateProfile::WriteString(QStringLiteral("Installation 7"), QStringLiteral("From Folder"), victim, log);
    PrivateProfile::WriteString(QStringLiteral("Installation 7"), QStringLiteral("To Folder"),
                                Store() + QStringLiteral("/B/North"), log);
    // The listed installation's file is gone: a refused restore brings back nothing.
    QFile::remove(north);
    // Runs one restore with its own script. It checks for the single message, an unchanged victim
    // folder, and North not brought back.
    const auto expectRefused = [&](const QString& told) {
        {
            MessageBoxScript script;
            CInstallationBackup backup;
            backup.SetLogPath(log);
            EXPECT_FALSE(backup.Restore(false));
            EXPECT_EQ(script.Texts(), QStringList{told});
        }
        EXPECT_EQ(QDir(victim).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"precious.txt"});
        EXPECT_FALSE(QFileInfo::exists(north)) << "nothing of the refused restore was written";
    };
    // A folder listed only by an import is refused just as an unlisted one would be.
    expectRefused(QStringLiteral("The backup names a folder that cannot be restored: ") + victim);

    // Nor when the list of imported folders cannot be read: taken for
    // empty, it would let the victim's folder through.
    const QString list = m_env.ProgramFolderPath() + QStringLiteral("/Imported Installation Folders.txt");
    const QString aside = m_env.Path(QStringLiteral("list.txt"));
    ASSERT_TRUE(QFile::rename(list, aside));
    ASSERT_TRUE(MakeUnreadable(list, Unreadable::FailingRead));
    // A failed read of the list refuses the restore with its own message instead of letting the
    // folder through.
    expectRefused(QStringLiteral("Error reading the list of imported installation folders: ") + list);
    ASSERT_TRUE(QFile::remove(list));
    ASSERT_TRUE(QFile::rename(aside, list));

    // The folders listed before any import stay restorable.
    PrivateProfile::WriteString(QStringLiteral("Installation 7"), QStringLiteral("From Folder"), QString(), log);
    CInstallationBackup backup;
    backup.SetLogPath(log);
    // With no From Folder, section 7 is skipped, as in the next test, and North is restored.
    EXPECT_TRUE(backup.Restore(false));
    EXPECT_TRUE(QFileInfo::exists(north));
}

TEST_F(Backup, RestoreSkipsSectionsWithoutBothFolders)
{
    const QString north = ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    const QString log = Store() + QStringLiteral("/B/B.wfb");
    // Installation 5 gets a From Folder but no To Folder.
    PrivateProfile::WriteString(QStringLiteral("Installation 5"), QStringLiteral("From Folder"), m_env.Path(QStringLiteral("X")), log);
    QFile::remove(north);
    CInstallationBackup backup;
    backup.SetLogPath(log);
    // The restore succeeds and brings North back, while the half-named folder X is never created.
    ASSERT_TRUE(backup.Restore(true));
    EXPECT_TRUE(QFileInfo::exists(north));
    EXPECT_FALSE(QFileInfo::exists(m_env.Path(QStringLiteral("X"))));
}

TEST_F(Backup, RepeatingANameAsksAndReusesTheFreedEntry)
{
    ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    // Sets A and B take entries 1 and 2.
    ASSERT_TRUE(RunBackup(QStringLiteral("A")));
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    // IDNO to the first question stops the run after one box.
    EXPECT_FALSE(RunBackup(QStringLiteral("A"), {IDNO}));
    EXPECT_EQ(m_shown.size(), 1);
    // With two yes answers, set A is overwritten and entry 1 names it again, so no entry 3 is
    // taken.
    ASSERT_TRUE(RunBackup(QStringLiteral("A"), {IDYES, IDYES}));
    EXPECT_EQ(m_shown.size(), 2);
    EXPECT_EQ(BackupEntry(1), Store() + QStringLiteral("/A/A.wfb"));
    EXPECT_EQ(BackupEntry(2), Store() + QStringLiteral("/B/B.wfb"));
    EXPECT_TRUE(BackupEntry(3).isEmpty());
}

TEST_F(Backup, WithoutInstallationsTheBackupStopsAfterMakingItsFolder)
{
    // The one message names the missing installations. The Empty folder is still made, but no
    // entry is taken.
    EXPECT_FALSE(RunBackup(QStringLiteral("Empty")));
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_TRUE(m_shown[0].startsWith(QStringLiteral("The Backup feature requires that installation icons exist")));
    EXPECT_TRUE(QFileInfo(Store() + QStringLiteral("/Empty")).isDir());
    EXPECT_TRUE(BackupEntry(1).isEmpty());
}

TEST_F(Backup, NightlyBackupsPastTheListKeepTheNewestListedAndEverySetOnDisk)
{
    ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    // The 28 nights fall on February 1 to 28, 2026, so the "MM-dd-yy" names also sort by date as
    // text.
    const QDate first(2026, 2, 1);
    const int nights = 28;
    for (int night = 0; night < nights; ++night) {
        m_clock.Set(QDateTime(first.addDays(night), QTime(2, 0), QTimeZone::utc()));
        // RunScheduled names each set "Backup MM-dd-yy" after the clock's date and writes it under
        // Store.
        ASSERT_TRUE(CInstallationBackup::RunScheduled(Store(), {}, {}));
    }
    const auto setName = [&](int night) {
        return QStringLiteral("Backup ") + first.addDays(night).toString(QStringLiteral("MM-dd-yy"));
    };
    const auto setLog = [&](int night) { return Store() + "/" + setName(night) + "/" + setName(night) + ".wfb"; };
    const InstallationsList list(InstallationsList::kBackupsMode);
    const auto listed = [&list] {
        QStringList names;
        for (const InstallationsList::Row& row : list.Fill(false))
            names << row.text;
        names.sort();
        return names;
    };
    QStringList newest;
    // Only the newest kMaxBackups sets stay in the list, yet every night's log is still on disk.
    for (int night = nights - CInstallationBackup::kMaxBackups; night < nights; ++night)
        newest << setName(night);
    EXPECT_EQ(listed(), newest);
    for (int night = 0; night < nights; ++night)
        EXPECT_TRUE(QFileInfo::exists(setLog(night))) << night;

    // An older set restored by Browse takes the oldest listed one's entry, and
    // its own copy of the settings, made when the entries named other sets,
    // leaves the list as it is.
    const std::optional<InstallationsList::Row> row = list.BrowseBackup(setLog(3));
    // Browsing to night 3's log gives a row, which the operator then accepts.
    ASSERT_TRUE(row.has_value());
    MessageBoxScript script;
    // Accept restores the set and returns its log path without showing a box.
    EXPECT_EQ(list.Accept(row->slot), setLog(3));
    EXPECT_TRUE(script.Texts().isEmpty()) << script.Texts().join('|').toStdString();
    // newest[0] was the oldest listed night, and its entry now names night 3.
    newest.replace(0, setName(3));
    newest.sort();
    EXPECT_EQ(listed(), newest);
}

// With every entry taken, a new set, made or chosen by Browse, takes the
// entry of the set made first; a free entry is still taken before it.
TEST_F(Backup, FullListGivesANewSetTheEntryOfTheOldest)
{
    const QString cards = QFileInfo(ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"))).path()
                          + QStringLiteral("/Database/Cards.mdb");
    // Tonight's set is made first and takes entry 1; its log is the one browsed to below.
    ASSERT_TRUE(CInstallationBackup::RunScheduled(m_env.Path(QStringLiteral("Tonight")), {}, {}));
    const QString tonight = BackupEntry(1);

    struct Listed
    {
        int entry;
        const char* name;
        QDateTime started; // written into its log when valid
        bool missing = false;
    };
    // As dates, 12-31-25 is older than every February 2026 name, even though it sorts after them
    // as text. A log start of January 15 is likewise older than February 1.
    const struct
    {
        const char* what;
        std::vector<Listed> listed; // in place of entry n naming "Backup 02-<n>-26"
        int taken;
    } cases[] = {
        {"entries in date order", {}, 1},
        {"a free entry is still taken first", {{7, "Backup 02-07-26", {}, true}}, 7},
        {"the oldest by its name, wherever it lies", {{13, "Backup 01-30-26", {}}}, 13},
        {"dates across a new year", {{4, "Backup 12-31-25", {}}}, 4},
        {"a name without a date counts from its log's start time",
         {{9, "Before the move", QDateTime(QDate(2026, 1, 15), QTime(9, 0))}}, 9},
        {"a set that tells no date at all counts as the oldest", {{16, "Nightly copy", {}}}, 16},
        {"the lower of two entries of the oldest day",
         {{11, "Backup 01-20-26", {}}, {6, "Backup 01-20-26", {}}}, 6},
    };
    const InstallationsList list(InstallationsList::kBackupsMode);
    // Each case runs twice: once for a scheduled backup and once for a set chosen by Browse. All
    // entries are filled afresh each time.
    for (const bool browsed : {false, true}) {
        for (size_t c = 0; c < std::size(cases); ++c) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(browsed ? "browsed" : "made", cases[c].what).toStdString());
            std::map<int, QString> before;
            std::set<QString> onDisk;
            // Each entry n from 1 to kMaxBackups is filled with "Backup 02-nn-26" unless the case
            // lists its own, so by default the oldest is entry 1.
            for (int n = 1; n <= CInstallationBackup::kMaxBackups; ++n) {
                Listed entry{n, nullptr, {}};
                for (const Listed& listed : cases[c].listed)
                    entry = listed.entry == n ? listed : entry;
                const QString name = entry.name ? QString::fromLatin1(entry.name)
                                                : QStringLiteral("Backup 02-%1-26").arg(n, 2, 10, QLatin1Char('0'));
                // The case index and the entry number are both part of the path, so no two cases
                // share a log.
                const QString log = m_env.Path(QStringLiteral("Listed/%1/%2/%3/%3.wfb").arg(c).arg(n).arg(name));
                // A missing entry keeps its settings key but has no log on disk, which leaves the
                // entry free.
                if (!entry.missing) {
                    // With a valid start time, the log holds it in the format the backup writes;
                    // otherwise the log holds only an empty Options section.
                    WriteFile(log, entry.started.isValid()
                                       ? "[Options]\r\nStart Time=" + FormatBackupTime(entry.started).toUtf8() + "\r\n"
                                       : QByteArray("[Options]\r\n"));
                    onDisk.insert(log);
                }
                Profile::WriteString(kBackups, CInstallationBackup::ProfileKey(n), log);
                before[n] = log;
            }

            QString added = tonight;
            std::optional<InstallationsList::Row> row;
            if (browsed) {
                row = list.BrowseBackup(tonight);
                ASSERT_TRUE(row.has_value());
                // Browsing takes the same entry that a newly made set would.
                EXPECT_EQ(row->slot, cases[c].taken);
            } else {
                const QString nightly = m_env.Path(QStringLiteral("Nightly/%1").arg(c));
                ASSERT_TRUE(CInstallationBackup::RunScheduled(nightly, {}, {}));
                // The set is named after the clock's March 7 date, so it is newer than every
                // listed set.
                added = nightly + QStringLiteral("/Backup 03-07-26/Backup 03-07-26.wfb");
            }
            // Only the taken entry changes; every other entry keeps the log it had.
            for (int n = 1; n <= CInstallationBackup::kMaxBackups; ++n)
                EXPECT_EQ(BackupEntry(n), n == cases[c].taken ? added : before[n]) << n;
            // Replacing an entry deletes no set from disk.
            for (const QString& log : onDisk)
                EXPECT_TRUE(QFileInfo::exists(log)) << log.toStdString();

            if (browsed) { // the restore goes by the entry it took
                // The live database is changed so that the restore can be seen to bring back the
                // set's copy.
                WriteDatabase(cards, "cards issued since");
                MessageBoxScript script;
                EXPECT_EQ(list.Accept(row->slot), tonight);
                EXPECT_TRUE(script.Texts().isEmpty()) << script.Texts().join('|').toStdString();
                EXPECT_EQ(DatabaseHolds(cards), QByteArray("cards of North"));
            }
        }
    }
}

TEST_F(Backup, DeleteRemovesOnlyTheBackupsOwnFolder)
{
    ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    // A file the operator browsed to, lying in a folder of some other name.
    const QString foreign = m_env.Path(QStringLiteral("Documents/notes.wfb"));
    WriteFile(foreign, "[Options]\r\n");
    WriteFile(m_env.Path(QStringLiteral("Documents/thesis.txt")), "precious");
    const InstallationsList list(InstallationsList::kBackupsMode);
    const InstallationsList::Row browsed = list.BrowseBackup(foreign).value();
    // Entry 1 holds B, so the browsed file takes entry 2.
    EXPECT_EQ(browsed.slot, 2);
    {
        MessageBoxScript script;
        // Deleting it is refused with one error box, and the other file in that folder stays.
        EXPECT_FALSE(list.Delete(browsed.slot));
        EXPECT_EQ(script.Texts(), QStringList{QStringLiteral("Error deleting the selected backup.")});
    }
    EXPECT_TRUE(QFileInfo::exists(m_env.Path(QStringLiteral("Documents/thesis.txt"))));

    // Deleting set B removes its folder and frees entry 1, but leaves the installation itself.
    EXPECT_TRUE(list.Delete(1));
    EXPECT_FALSE(QFileInfo::exists(Store() + QStringLiteral("/B")));
    EXPECT_TRUE(BackupEntry(1).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(m_env.Path(QStringLiteral("Sites/N/North.wfi"))));
}

TEST_F(Backup, DeletingShowsItsProgressAndReportsAFolderThatStays)
{
    ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    ListInstallation(2, QStringLiteral("Sites/S"), QStringLiteral("South"));
    ASSERT_TRUE(RunBackup(QStringLiteral("A")));
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    {
        ProgressRecorder progress;
        MessageBoxScript script;
        // Deleting set A steps through four items: the log, the registry copy and the two
        // installations' copies.
        EXPECT_TRUE(InstallationsList(InstallationsList::kBackupsMode).Delete(1));
        EXPECT_EQ(progress.captions, QStringList{QStringLiteral("Deleting backup files...")});
        // The log, the registry copy and the two installations' copies.
        EXPECT_EQ(progress.upper, 4);
        EXPECT_EQ(progress.positions, (std::vector<int>{1, 2, 3, 4}));
        EXPECT_FALSE(progress.open);
        EXPECT_TRUE(script.Texts().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(Store() + QStringLiteral("/A")));
    EXPECT_TRUE(BackupEntry(1).isEmpty());

    // A folder that cannot be removed once its files are gone (here a link
    // to where they lay) is reported; the backup is deleted all the same.
    const QString real = m_env.Path(QStringLiteral("Real/B"));
    ASSERT_TRUE(QDir().mkpath(m_env.Path(QStringLiteral("Real"))));
    // B's folder is moved to Real/B, and a link to it is left under the old name.
    ASSERT_TRUE(QDir().rename(Store() + QStringLiteral("/B"), real));
    ASSERT_TRUE(QFile::link(real, Store() + QStringLiteral("/B")));
    MessageBoxScript script;
    // The files are deleted through the link and the entry is freed. Only the link-named folder
    // stays, and it is reported once.
    EXPECT_TRUE(InstallationsList(InstallationsList::kBackupsMode).Delete(2));
    EXPECT_EQ(script.Texts(), QStringList{QStringLiteral("Error deleting backup folder.")});
    EXPECT_TRUE(QDir(real).isEmpty());
    EXPECT_TRUE(BackupEntry(2).isEmpty());
}

// A delete whose entry the settings refuse to empty, after a failed read,
// is told once by them and deletes the backup all the same: the entry left
// names a log that is gone, so it lists nothing and the next backup takes it.
TEST_F(Backup, DeleteWhoseEntryTheSettingsRefuseIsToldOnceAndFreesTheEntry)
{
    ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    ASSERT_TRUE(RunBackup(QStringLiteral("A")));
    const QString profile = m_env.ProfilePath();
    // The script is made first so that it captures both the read error and the later write error.
    MessageBoxScript script;
    // The settings are moved aside and an unreadable file takes their place. The read then fails,
    // shows its box and gives an empty entry.
    ASSERT_TRUE(QFile::rename(profile, profile + QStringLiteral(".kept")));
    ASSERT_TRUE(MakeUnreadable(profile, Unreadable::FailingRead));
    EXPECT_TRUE(BackupEntry(1).isEmpty());
    // The real settings are put back, but the failed read stays recorded for this session.
    ASSERT_TRUE(RemoveUnreadable(profile));
    ASSERT_TRUE(QFile::rename(profile + QStringLiteral(".kept"), profile));
    const InstallationsList list(InstallationsList::kBackupsMode);
    // Delete succeeds and the set is gone, even though the settings refuse the write that would
    // empty entry 1.
    EXPECT_TRUE(list.Delete(1));
    EXPECT_EQ(script.Texts(), QStringList({QStringLiteral("Error reading the settings file %1.").arg(profile),
                                           QStringLiteral("Error writing to the settings file %1.").arg(profile)}));
    EXPECT_FALSE(QFileInfo::exists(Store() + QStringLiteral("/A")));
    // The list is empty because entry 1's log no longer exists.
    EXPECT_TRUE(list.Fill(false).empty());

    Profile::SetLocation(profile); // the next session
    // Read afresh, entry 1 still names A's missing log yet lists nothing, and the next backup
    // reuses that entry.
    EXPECT_EQ(BackupEntry(1), Store() + QStringLiteral("/A/A.wfb"));
    EXPECT_TRUE(list.Fill(false).empty());
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    EXPECT_EQ(BackupEntry(1), Store() + QStringLiteral("/B/B.wfb"));
}

TEST_F(Backup, ScheduledRunAsksNothingAndNamesTheBackupByDate)
{
    ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    // A folder with the day's name already exists, without a log in it.
    QDir().mkpath(Store() + QStringLiteral("/Backup 03-07-26"));
    for (int run = 0; run < 2; ++run) { // the second run finds its own log
        MessageBoxScript script;
        // Neither run shows any box.
        EXPECT_TRUE(CInstallationBackup::RunScheduled(Store(), {}, {}));
        EXPECT_TRUE(script.Shown().isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(Store() + QStringLiteral("/Backup 03-07-26/Backup 03-07-26.wfb")));
}

TEST_F(Backup, SameNamedInstallationsGetFoldersOfTheirOwn)
{
    ListInstallation(1, QStringLiteral("Sites/One"), QStringLiteral("Site"));
    ListInstallation(2, QStringLiteral("Sites/Two"), QStringLiteral("Site"));
    // Installation three is listed, and the name inside its own file is changed to "../escape".
    CInstallation bad(ListInstallation(3, QStringLiteral("Sites/Three"), QStringLiteral("Three")), 3);
    PrivateProfile::WriteString(QStringLiteral("Installation Settings"), QStringLiteral("Installation Name"),
                                QStringLiteral("../escape"), bad.GetPath());
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    const QString folder = Store() + QStringLiteral("/B");
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Site/Database/Cards.mdb")));
    // The second "Site" gets the suffix " (2)".
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Site (2)/Database/Cards.mdb")));
    // Three's copy goes into "Three", and nothing lands beside the store through "../escape".
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Three/Three.wfi")));
    EXPECT_FALSE(QFileInfo::exists(Store() + QStringLiteral("/escape")));
}

TEST_F(Backup, NamesWithPercentSignsKeepTheirFoldersAndProperties)
{
    ListInstallation(1, QStringLiteral("Sites/One"), QStringLiteral("Site %1 North"));
    // Both names contain "%1", which must reach the folder names as written, not replaced.
    ListInstallation(2, QStringLiteral("Sites/Two"), QStringLiteral("Site %1 North"));
    ASSERT_TRUE(RunBackup(QStringLiteral("Copy %1")));
    const QString folder = Store() + QStringLiteral("/Copy %1");
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Site %1 North/Database/Cards.mdb")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Site %1 North (2)/Database/Cards.mdb")));
    // Properties gives the name and the path, each after tabs on its own line.
    const QString text = InstallationsList(InstallationsList::kBackupsMode).Properties(1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Name:\t\tCopy %1\nPath:\t\t") + folder + QStringLiteral("/Copy %1.wfb\n")))
        << text.toStdString();
}

TEST_F(Backup, FailedOverwriteKeepsTheOldBackupRestorableAndListed)
{
    const QString north = ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    ASSERT_TRUE(RunBackup(QStringLiteral("A")));
    const QString folder = Store() + QStringLiteral("/A");
    const QString log = folder + QStringLiteral("/A.wfb");
    const QByteArray oldLog = ReadFile(log);

    // The second run copies North anew, then fails on a broken installation.
    WriteDatabase(m_env.Path(QStringLiteral("Sites/N/Database/Cards.mdb")), "changed cards");
    ListInstallation(2, QStringLiteral("Sites/S"), QStringLiteral("South"));
    // A link to a missing file in South's folder makes the copy of South fail.
    ASSERT_TRUE(QFile::link(m_env.Path(QStringLiteral("nowhere")), m_env.Path(QStringLiteral("Sites/S/broken"))));
    // Two yes answers let the run overwrite A; it then fails, so the third box is the copy error.
    EXPECT_FALSE(RunBackup(QStringLiteral("A"), {IDYES, IDYES}));
    ASSERT_EQ(m_shown.size(), 3);
    EXPECT_TRUE(m_shown[2].startsWith(QStringLiteral("Error copying files for the installation at "))) << m_shown[2].toStdString();

    // The old log, entry 1 and the folder's contents are as they were before the run. No work
    // folder is left, hidden or not, in A or beside it in Store.
    EXPECT_EQ(ReadFile(log), oldLog);
    EXPECT_EQ(BackupEntry(1), log);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("A.wfb"), QStringLiteral("North"), QStringLiteral("RegistyBackup.reg")}));
    EXPECT_EQ(QDir(Store()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("A")});

    // With the live installations gone, restoring entry 1 must bring back the first run's North,
    // not the changed cards.
    QDir(m_env.Path(QStringLiteral("Sites"))).removeRecursively();
    MessageBoxScript boxes;
    CInstallationBackup backup;
    ASSERT_TRUE(backup.LoadBackupEntry(1));
    ASSERT_TRUE(backup.Restore(true));
    EXPECT_EQ(DatabaseHolds(QFileInfo(north).path() + QStringLiteral("/Database/Cards.mdb")),
              QByteArray("cards of North"));
}

// A listed installation that lies in the set a backup would replace (its
// copy there, opened and listed), or whose folder holds the set: the backup
// fails naming it before it writes anything, and the day's set stands.
TEST_F(Backup, BackupNeverWritesIntoTheFolderOfAListedInstallation)
{
    ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    const QString set = Store() + QStringLiteral("/B");
    const QString log = set + QStringLiteral("/B.wfb");
    const QByteArray daysLog = ReadFile(log);
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList daysSet = entries(set);
    // Linked store is a link to Store, giving a second path to the same set.
    ASSERT_TRUE(QFile::link(Store(), m_env.Path(QStringLiteral("Linked store"))));
    const struct
    {
        const char* what;
        QString listed;
    } cases[] = {
        {"its copy in the set", set + QStringLiteral("/North/North.wfi")},
        {"that copy through a link", m_env.Path(QStringLiteral("Linked store/B/North/North.wfi"))},
        {"a folder holding the set", MakeInstallation(QStringLiteral("Store"), QStringLiteral("Keeper"))},
    };
    // The cases are the copy of North in the set, that same copy reached through the link, and an
    // installation whose folder is Store itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Entry 2 of the installations list names the case's installation.
        Profile::WriteString(QStringLiteral("Installations"), CInstallation::ProfileKey(2), c.listed);
        EXPECT_FALSE(RunBackup(QStringLiteral("B")));
        // The message names the set folder twice and the listed path once.
        EXPECT_EQ(m_shown, QStringList{QStringLiteral("The backup cannot be written to [%1]: it would write into the "
                                                      "folder of the installation %2.\n\nThe backup was not made; the "
                                                      "earlier backup in %1 was kept as it was.")
                                           .arg(set, c.listed)});
        // The set's log, its entries and North's copy are all unchanged.
        EXPECT_EQ(ReadFile(log), daysLog);
        EXPECT_EQ(entries(set), daysSet);
        EXPECT_EQ(DatabaseHolds(set + QStringLiteral("/North/Database/Cards.mdb")), QByteArray("cards of North"));
    }
    // Not listed, the copy is no installation of the program's.
    Profile::WriteString(QStringLiteral("Installations"), CInstallation::ProfileKey(2), QString());
    // Once entry 2 is cleared, two yes answers let the overwrite through.
    EXPECT_TRUE(RunBackup(QStringLiteral("B"), {IDYES, IDYES})) << m_shown.join(QLatin1Char('|')).toStdString();
}

// A backup set is a folder holding a backup file of its own name: what lies
// below one, however it is reached, lies in a set; what lies beside one or
// below a folder with another's backup file does not.
TEST_F(Backup, FileBelowAFolderWithABackupFileOfItsOwnNameLiesInABackupSet)
{
    ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    const QString set = Store() + QStringLiteral("/B");
    // Linked copy reaches the set's North folder through a link.
    ASSERT_TRUE(QFile::link(set + QStringLiteral("/North"), m_env.Path(QStringLiteral("Linked copy"))));
    const QString other = MakeInstallation(QStringLiteral("Other/Site"), QStringLiteral("Site"));
    // Other holds C.wfb, not Other.wfb, so it is no set, and the installation below it is not in
    // one.
    WriteFile(m_env.Path(QStringLiteral("Other/C.wfb")), "[Options]\r\n");
    const struct
    {
        QString path;
        bool inSet;
    } cases[] = {
        {set + QStringLiteral("/North/North.wfi"), true},
        {set + QStringLiteral("/North/Database/Cards.mdb"), true},
        {m_env.Path(QStringLiteral("Linked copy/North.wfi")), true},
        {m_env.Path(QStringLiteral("Sites/N/North.wfi")), false},
        {Store() + QStringLiteral("/North.wfi"), false},
        {other, false},
    };
    // Store itself holds no Store.wfb, so a file lying beside the set is not in a set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(CInstallationBackup::LiesInBackupSet(c.path), c.inSet);
    }
}

// Once the settings could not be read, a backup cannot take them: it says
// so, not that a file of its own could not be written, and leaves the set
// of that name and the list as they were.
TEST_F(Backup, BackupAfterAFailedReadOfTheSettingsSaysSoAndKeepsTheOldSet)
{
    ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    ASSERT_TRUE(RunBackup(QStringLiteral("A")));
    const QString log = Store() + QStringLiteral("/A/A.wfb");
    const QByteArray oldLog = ReadFile(log);
    const QString profile = m_env.ProfilePath();
    // Each kind of unreadable settings file is tried in turn.
    for (const Unreadable kind : kUnreadableKinds) {
        SCOPED_TRACE(Describe(kind));
        // SetLocation starts each pass as a new session, so each pass begins with readable
        // settings.
        Profile::SetLocation(profile);
        ASSERT_TRUE(QFile::rename(profile, profile + QStringLiteral(".kept")));
        ASSERT_TRUE(MakeUnreadable(profile, kind));
        {
            MessageBoxScript script;
            // The read fails once, shows one box and gives an empty entry.
            EXPECT_TRUE(Profile::GetString(kBackups, CInstallationBackup::ProfileKey(1)).isEmpty());
            ASSERT_EQ(script.Texts(), QStringList{QStringLiteral("Error reading the settings file %1.").arg(profile)});
        }
        // The settings file is put back, but the failed read stays recorded for this session.
        ASSERT_TRUE(RemoveUnreadable(profile));
        ASSERT_TRUE(QFile::rename(profile + QStringLiteral(".kept"), profile));
        // Over the old set, asked twice, and as a new one.
        const struct
        {
            const char* name;
            std::initializer_list<int> answers;
        } runs[] = {{"A", {IDYES, IDYES}}, {"B", {}}};
        // Each run, overwriting A with two yes answers or making a new set B, is refused because
        // of the failed read.
        for (const auto& run : runs) {
            SCOPED_TRACE(run.name);
            EXPECT_FALSE(RunBackup(QString::fromLatin1(run.name), run.answers));
            EXPECT_EQ(m_shown.last(),
                      QStringLiteral("The program's settings could not be read, so they could not be backed up."));
            // The cause given is the settings, not a failed write of the registry copy.
            EXPECT_FALSE(m_shown.join(QLatin1Char('\n')).contains(QStringLiteral("registry file")));
        }
        // A's log and entry stay, and B has no log and no entry.
        EXPECT_EQ(ReadFile(log), oldLog);
        EXPECT_FALSE(QFileInfo::exists(Store() + QStringLiteral("/B/B.wfb")));
        EXPECT_EQ(BackupEntry(1), log);
        EXPECT_TRUE(BackupEntry(2).isEmpty());
        // Any B folder left by the failed run is removed, so the next kind starts without it.
        QDir(Store() + QStringLiteral("/B")).removeRecursively();
    }
}

TEST_F(Backup, OverwriteReplacesTheSetAndKeepsOtherFilesOfTheFolder)
{
    ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    ASSERT_TRUE(RunBackup(QStringLiteral("A")));
    const QString folder = Store() + QStringLiteral("/A");
    // A file of the operator's own is placed in the set folder.
    WriteFile(folder + QStringLiteral("/notes.txt"), "the operator's own");
    WriteDatabase(m_env.Path(QStringLiteral("Sites/N/Database/Cards.mdb")), "changed cards");
    // A later clock gives the new log a March 8 start time.
    m_clock.Set(QDateTime(QDate(2026, 3, 8), QTime(9, 30), QTimeZone::utc()));
    ASSERT_TRUE(RunBackup(QStringLiteral("A"), {IDYES, IDYES}));

    // The set holds the changed cards and keeps notes.txt, and its log is rewritten with the same
    // folders and the new time.
    EXPECT_EQ(DatabaseHolds(folder + QStringLiteral("/North/Database/Cards.mdb")), QByteArray("changed cards"));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("/notes.txt")), QByteArray("the operator's own"));
    EXPECT_EQ(PrivateProfile::GetString(QStringLiteral("Installation 1"), QStringLiteral("To Folder"), QString(),
                                        folder + QStringLiteral("/A.wfb")),
              folder + QStringLiteral("/North"));
    EXPECT_EQ(PrivateProfile::GetString(QStringLiteral("Options"), QStringLiteral("Target Folder"), QString(),
                                        folder + QStringLiteral("/A.wfb")),
              folder);
    EXPECT_TRUE(PrivateProfile::GetString(QStringLiteral("Options"), QStringLiteral("Start Time"), QString(),
                                          folder + QStringLiteral("/A.wfb"))
                    .startsWith(QStringLiteral("March 08, 2026")));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("A.wfb"), QStringLiteral("North"), QStringLiteral("notes.txt"),
                           QStringLiteral("RegistyBackup.reg")}));
    // Entry 1 still names A, and no second entry is taken.
    EXPECT_EQ(BackupEntry(1), folder + QStringLiteral("/A.wfb"));
    EXPECT_TRUE(BackupEntry(2).isEmpty());
}

// The backup's files replace the live ones of their names, all of them or
// none; what the installation made since (an archived event log) stays, and
// nothing of the restore's own work is left in its folder.
TEST_F(Backup, RestoreReplacesTheBackupsFilesAndKeepsThoseMadeSince)
{
    const QString north = ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    const QString folder = QFileInfo(north).path();
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    // The cards are changed after the backup, and an archive database that did not exist then is
    // added.
    WriteDatabase(folder + QStringLiteral("/Database/Cards.mdb"), "cards changed since");
    WriteDatabase(folder + QStringLiteral("/EventLogs/Archive.mdb"), "made since");
    CInstallationBackup backup;
    backup.SetLogPath(Store() + QStringLiteral("/B/B.wfb"));
    ASSERT_TRUE(backup.Restore(true));
    // The cards return to the backup's copy, while the archive stays.
    EXPECT_EQ(DatabaseHolds(folder + QStringLiteral("/Database/Cards.mdb")), QByteArray("cards of North"));
    EXPECT_EQ(DatabaseHolds(folder + QStringLiteral("/EventLogs/Archive.mdb")), QByteArray("made since"));
    // Only these three entries remain, hidden ones included, so no work folder of the restore is
    // left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("Database"), QStringLiteral("EventLogs"), QStringLiteral("North.wfi")}));
    // After the restore, the installation file holds "1" under this key; the partial-restore test
    // below expects the same.
    EXPECT_EQ(PrivateProfile::GetString(QStringLiteral("Installation Settings"), QStringLiteral("Data To Program To Network"),
                                        QString(), north),
              QStringLiteral("1"));
}

// What the live installation file still owes its networks describes the
// panels, not the backup's data: the restored file owes what the live one
// did, no more and no less.
TEST_F(Backup, RestoreKeepsTheNetworksTheLiveInstallationFileOwesTheTime)
{
    const QString section = QStringLiteral("Network Time");
    const QString key = QStringLiteral("Pending Networks");
    const QString north = ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    // Writes the pending list, or deletes the whole section when the list is empty.
    const auto owe = [&](const QString& networks) {
        return networks.isEmpty() ? PrivateProfile::DeleteSection(section, north)
                                  : PrivateProfile::WriteString(section, key, networks, north);
    };
    // Each case pairs what the backed-up file owed with what the live file owes at restore time.
    // For example, a backup owing "1" restored over a live file owing "1,2" must end with "1,2".
    const struct {
        const char* inBackup;
        const char* live;
    } cases[] = {{"", "2"}, {"1", ""}, {"1", "1,2"}, {"2", "2"}, {"", ""}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "backup owes '" << c.inBackup << "', the live file '" << c.live << "'");
        // Each case uses a new set name, B1 to B5.
        const QString name = QStringLiteral("B%1").arg(++n);
        ASSERT_TRUE(owe(QString::fromLatin1(c.inBackup)));
        ASSERT_TRUE(RunBackup(name));
        ASSERT_TRUE(owe(QString::fromLatin1(c.live)));
        CInstallationBackup backup;
        backup.SetLogPath(Store() + QStringLiteral("/%1/%1.wfb").arg(name));
        ASSERT_TRUE(backup.Restore(true));
        EXPECT_EQ(PrivateProfile::GetString(section, key, QString(), north), QString::fromLatin1(c.live));
        // The section has keys only when the live file owed something.
        EXPECT_EQ(PrivateProfile::GetKeys(section, north).isEmpty(), *c.live == '\0');
    }
}

// A restore that cannot read the live installation file cannot keep what it
// owes the networks: it stops before anything is replaced, says so, and
// leaves the installation as it was.
TEST_F(Backup, RestoreThatCannotReadTheLiveInstallationFileLeavesTheInstallationAsItWas)
{
    const QString north = ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    const QString folder = QFileInfo(north).path();
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    WriteDatabase(folder + QStringLiteral("/Database/Cards.mdb"), "cards changed since");
    // For each unreadable kind, the live installation file is moved aside and replaced with an
    // unreadable one.
    for (const Unreadable kind : kUnreadableKinds) {
        SCOPED_TRACE(Describe(kind));
        ASSERT_TRUE(QFile::rename(north, north + QStringLiteral(".aside")));
        ASSERT_TRUE(MakeUnreadable(north, kind));
        MessageBoxScript boxes;
        CInstallationBackup backup;
        backup.SetLogPath(Store() + QStringLiteral("/B/B.wfb"));
        EXPECT_FALSE(backup.Restore(true));
        ASSERT_EQ(boxes.Texts().size(), 1);
        // The one message names the folder and says it was left as it was.
        EXPECT_EQ(boxes.Texts()[0], QStringLiteral("Error keeping the time still owed to the networks of the "
                                                   "installation at %1.\n\nThe installation at %1 was left as it was.")
                                        .arg(folder));
        // The cards changed since the backup are still there.
        EXPECT_EQ(DatabaseHolds(folder + QStringLiteral("/Database/Cards.mdb")), QByteArray("cards changed since"));
        // No hidden ".merging-" folder is left in the installation.
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".merging-*")}, QDir::Dirs | QDir::Hidden), QStringList());
        ASSERT_TRUE(RemoveUnreadable(north));
        ASSERT_TRUE(QFile::rename(north + QStringLiteral(".aside"), north));
    }
}

// A restore that stops after some installations stand restored says which
// they are, what that means for their panels, and what was not done.
TEST_F(Backup, RestoreThatStopsPartWayNamesTheInstallationsItRestored)
{
    const QString north = ListInstallation(1, QStringLiteral("Sites/N"), QStringLiteral("North"));
    const QString south = ListInstallation(2, QStringLiteral("Sites/S"), QStringLiteral("South"));
    ASSERT_TRUE(RunBackup(QStringLiteral("B")));
    const QString log = Store() + QStringLiteral("/B/B.wfb");
    // This is how a restored installation is named in the message.
    const QString northLine = QStringLiteral("'North' at ") + QFileInfo(north).path();
    struct Case
    {
        const char* what;
        QString unreadable;
        QString restored;
        QString notDone;
    };
    // In case one, South's live file is unreadable, so only North was restored. In case two, the
    // registry copy is unreadable, so both installations were restored but the settings were not.
    const Case cases[] = {
        {"the second installation", south, northLine, QStringLiteral("The rest of the backup was not restored.")},
        {"the registry copy", Store() + QStringLiteral("/B/RegistyBackup.reg"),
         northLine + QStringLiteral("\n'South' at ") + QFileInfo(south).path(),
         QStringLiteral("The program's settings were not restored.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // North's cards are changed on each pass so that its restore can be seen.
        WriteDatabase(QFileInfo(north).path() + QStringLiteral("/Database/Cards.mdb"), "cards changed since");
        ASSERT_TRUE(QFile::rename(c.unreadable, c.unreadable + QStringLiteral(".aside")));
        ASSERT_TRUE(MakeUnreadable(c.unreadable, Unreadable::FailingRead));
        MessageBoxScript boxes;
        CInstallationBackup backup;
        backup.SetLogPath(log);
        EXPECT_FALSE(backup.Restore(false));
        ASSERT_FALSE(boxes.Texts().isEmpty());
        // The last box lists the restored installations one per line and then says what was not
        // done.
        EXPECT_EQ(boxes.Texts().back(), QStringLiteral("These installations were restored from the backup, and every "
                                                       "panel of them will be reprogrammed in full the next time its "
                                                       "network is programmed:\n%1\n\n%2 Restore the backup again "
                                                       "to complete it.")
                                            .arg(c.restored, c.notDone))
            << boxes.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(DatabaseHolds(QFileInfo(north).path() + QStringLiteral("/Database/Cards.mdb")),
                  QByteArray("cards of North"));
        // After the partial restore, North's installation file holds "1" under this key.
        EXPECT_EQ(PrivateProfile::GetString(QStringLiteral("Installation Settings"),
                                            QStringLiteral("Data To Program To Network"), QString(), north),
                  QStringLiteral("1"));
        ASSERT_TRUE(RemoveUnreadable(c.unreadable));
        ASSERT_TRUE(QFile::rename(c.unreadable + QStringLiteral(".aside"), c.unreadable));
    }
}
