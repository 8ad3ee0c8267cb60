/*
 * Tests for installation records kept in the settings profile, and for copying installation
 * folders. Each test builds installation files and profile slots through the
 * InstallationListFixture helpers. It then calls CInstallation, InstallationsList or the
 * folder-name and folder-copy functions. It checks the profile entries, the files on disk and the
 * message boxes that MessageBoxScript captured. ProgressRecorder captures the progress window's
 * captions, statuses and positions during copies. The FolderCopy alias reuses the same fixture
 * under its own suite name.
 */
#include "database/CInstallation.h"
#include "database/FolderCopy.h"
#include "database/InstallationName.h"
#include "database/InstallationsList.h"
#include "platform/Profile.h"
#include "tests/database/InstallationListFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ProgressRecorder.h"
#include "tests/support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

using Installation = InstallationListFixture;
using FolderCopy = InstallationListFixture;

// Each row builds a fresh CInstallation from a path and checks both Load's result and the name it
// leaves behind. Only the current-version file loads. A version 0.50 file and an empty path both
// fail and leave the name empty.
TEST_F(Installation, LoadAcceptsOnlyExistingFilesOfVersionOneOrMore)
{
    const QString current = MakeInstallation(QStringLiteral("Cur"), QStringLiteral("Current"));
    const QString old = MakeInstallation(QStringLiteral("Old"), QStringLiteral("Old one"), "0.50");
    const QString missing = m_env.Path(QStringLiteral("Gone/Gone.wfi"));
    // A row holds the path to load, whether Load must succeed, and the exact name GetName must
    // return afterwards.
    struct Case
    {
        QString path;
        bool loads;
        QString name;
    };
    const Case cases[] = {
        {current, true, QStringLiteral("Current")},
        {old, false, QString()},
        {missing, false, missing}, // the name shows what is missing
        {QString(), false, QString()},
    };
    for (const Case& c : cases) {
        // The trace labels each failure with its path, so a failing row can be told apart from the
        // others.
        SCOPED_TRACE(c.path.toStdString());
        CInstallation installation(c.path);
        EXPECT_EQ(installation.Load(), c.loads);
        EXPECT_EQ(installation.GetName(), c.name);
    }
}

// Slots 1 and 3 are taken, so the lowest free slot is 2. Register must fill that gap rather than
// append after slot 3.
TEST_F(Installation, RegisterTakesTheLowestFreeSlotAndKeepsAListedPath)
{
    ListInstallation(1, QStringLiteral("A"), QStringLiteral("A"));
    ListInstallation(3, QStringLiteral("C"), QStringLiteral("C"));
    const QString b = MakeInstallation(QStringLiteral("B"), QStringLiteral("B"));

    CInstallation installation(b);
    ASSERT_TRUE(installation.Register());
    EXPECT_EQ(installation.GetSlot(), 2);
    EXPECT_EQ(ProfileEntry(2), b);

    // Renaming the listed installation keeps its one entry.
    CInstallation listed(3);
    ASSERT_TRUE(listed.Load());
    // SetName on an installation already in slot 3 must not register it a second time. Slot 4
    // staying empty shows no duplicate entry was added.
    ASSERT_TRUE(listed.SetName(QStringLiteral("C renamed")));
    EXPECT_EQ(listed.GetSlot(), 3);
    EXPECT_TRUE(ProfileEntry(4).isEmpty());
    // A fresh object reloads from disk, so a matching name proves the rename was written to the
    // file and not just kept in memory.
    CInstallation reread(3);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetName(), QStringLiteral("C renamed"));
}

// One installation reached by another path, through a link or with steps,
// keeps the one entry it has.
TEST_F(Installation, InstallationReachedByAnotherPathKeepsItsOneEntry)
{
    // The file title Nordhafen differs from the inner name. Slot 1 is filled first, so the first
    // registration lands in slot 2.
    const QString site = MakeInstallation(QStringLiteral("Sites/Nordhafen"), QStringLiteral("Hafen Nord Werk 2"),
                                          "2.00", QStringLiteral("Nordhafen"));
    ListInstallation(1, QStringLiteral("Other"), QStringLiteral("Other"));
    ASSERT_TRUE(CInstallation(site).Register());
    // Linked becomes a symlink to Sites, so Linked/Nordhafen/Nordhafen.wfi reaches the same file
    // by another spelling.
    ASSERT_TRUE(QFile::link(m_env.Path(QStringLiteral("Sites")), m_env.Path(QStringLiteral("Linked"))));
    // Both the link path and the path with .. and . steps must resolve to the slot 2 entry. That
    // entry keeps its original spelling, and slot 3 stays empty.
    for (const QString& path : {m_env.Path(QStringLiteral("Linked/Nordhafen/Nordhafen.wfi")),
                                m_env.Path(QStringLiteral("Sites/Other/../Nordhafen/./Nordhafen.wfi"))}) {
        SCOPED_TRACE(path.toStdString());
        CInstallation installation(path);
        ASSERT_TRUE(installation.Register());
        EXPECT_EQ(installation.GetSlot(), 2);
        EXPECT_EQ(ProfileEntry(2), site);
        EXPECT_TRUE(ProfileEntry(3).isEmpty());
    }
}

TEST_F(Installation, RegisterRefusesWhenAllNinetyNineSlotsAreValid)
{
    // Every slot from 1 to kMaxInstallations is filled with a valid installation, so one more
    // registration has nowhere to go.
    for (int slot = 1; slot <= CInstallation::kMaxInstallations; ++slot)
        ListInstallation(slot, QStringLiteral("I%1").arg(slot), QStringLiteral("I%1").arg(slot));
    MessageBoxScript script;
    CInstallation extra(MakeInstallation(QStringLiteral("Extra"), QStringLiteral("Extra")));
    // Register must fail and show exactly one message, the one naming the limit.
    EXPECT_FALSE(extra.Register());
    EXPECT_EQ(script.Texts(),
              QStringList{QStringLiteral("You have exceeded the maximum allowable installations to be saved - which is 99.")});
}

// The settings refuse every write once a read of them failed: each way an
// entry reaches the list then says so once and gives no success, and the
// list is as it was.
TEST_F(Installation, EntryTheSettingsRefuseIsToldAndNoneIsReportedListed)
{
    const QString listed = ListInstallation(1, QStringLiteral("Site"), QStringLiteral("Site"));
    const QString other = MakeInstallation(QStringLiteral("Other"), QStringLiteral("Other"));
    const QString backupLog = m_env.Path(QStringLiteral("Backups/B/B.wfb"));
    WriteFile(backupLog, "[Options]\r\n");
    // The settings bytes are saved here so the last checks can show that no way below changed the
    // file.
    const QByteArray settings = ReadFile(m_env.ProfilePath());
    // Moving the file aside and putting an unreadable folder at its path makes the next profile
    // read fail.
    ASSERT_TRUE(QFile::rename(m_env.ProfilePath(), m_env.Path(QStringLiteral("aside.ini"))));
    ASSERT_TRUE(MakeUnreadable(m_env.ProfilePath(), Unreadable::Folder));
    {
        MessageBoxScript script;
        // This is the read that fails. Its own script takes whatever it shows, so only the later
        // writes are counted below.
        EXPECT_TRUE(ProfileEntry(1).isEmpty());
    }
    ASSERT_TRUE(RemoveUnreadable(m_env.ProfilePath()));
    // With the file restored, a refusal below cannot come from a missing settings file.
    ASSERT_TRUE(QFile::rename(m_env.Path(QStringLiteral("aside.ini")), m_env.ProfilePath()));

    const InstallationsList installations(InstallationsList::kInstallationsMode);
    // Each way is a lambda that tries one route into the list and returns whether it reported
    // success. For the backup route, success means BrowseBackup returned a value.
    const struct
    {
        const char* name;
        std::function<bool()> list;
    } ways[] = {
        {"register", [&] { return CInstallation(other).Register(); }},
        {"name written", [&] { return CInstallation(other).SetName(QStringLiteral("Renamed")); }},
        {"browsed installation", [&] { return installations.BrowseInstallation(other); }},
        {"browsed backup",
         [&] { return InstallationsList(InstallationsList::kBackupsMode).BrowseBackup(backupLog).has_value(); }},
        {"forgotten", [&] { return CInstallation(1).Forget(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way gets a fresh script, so exactly one settings-write error is required per way.
        MessageBoxScript script;
        EXPECT_FALSE(way.list());
        EXPECT_EQ(script.Texts(), QStringList{"Error writing to the settings file " + m_env.ProfilePath() + "."});
    }
    // Byte-for-byte equality shows that no way wrote even part of the file.
    EXPECT_EQ(ReadFile(m_env.ProfilePath()), settings);
    EXPECT_EQ(ProfileEntry(1), listed);
}

TEST_F(Installation, RenamedFileFreesItsOldEntryAndTakesTheLowestFreeSlot)
{
    // Slot 1 holds Site and slot 2 holds Other. Rename frees slot 1, which is the lowest free
    // slot, so the renamed file lands back in slot 1.
    const QString path = ListInstallation(1, QStringLiteral("Site"), QStringLiteral("Site"));
    ListInstallation(2, QStringLiteral("Other"), QStringLiteral("Other"));
    CInstallation installation(path);
    ASSERT_TRUE(installation.Rename(QStringLiteral("Site 2")));
    EXPECT_EQ(installation.GetPath(), m_env.Path(QStringLiteral("Site/Site 2.wfi")));
    EXPECT_EQ(installation.GetSlot(), 1);
    EXPECT_EQ(ProfileEntry(1), installation.GetPath());
    // The old file being gone shows that Rename moved the file rather than copying it.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(Installation, CopyRefusesATargetInsideTheSource)
{
    MakeInstallation(QStringLiteral("Src"), QStringLiteral("Src"));
    MessageBoxScript script;
    // The target Src/Database/x lies under the source Src. CopyTo must refuse, show exactly one
    // message and create no target folder.
    EXPECT_FALSE(CInstallation::CopyTo(m_env.Path(QStringLiteral("Src")), m_env.Path(QStringLiteral("Src/Database/x"))));
    EXPECT_EQ(script.Shown().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(m_env.Path(QStringLiteral("Src/Database/x"))));
}

TEST_F(Installation, CopyAsksBeforeReplacingFiles)
{
    MakeInstallation(QStringLiteral("Src"), QStringLiteral("Src"));
    const QString target = m_env.Path(QStringLiteral("Dst"));
    WriteDatabase(target + QStringLiteral("/Database/Cards.mdb"), "keep me");
    // IDNO runs first, so the file still holds "keep me" when IDYES runs and replaces it with the
    // source's data.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        MessageBoxScript script{answer};
        EXPECT_EQ(CInstallation::CopyTo(m_env.Path(QStringLiteral("Src")), target), answer == IDYES);
        EXPECT_EQ(DatabaseHolds(target + QStringLiteral("/Database/Cards.mdb")),
                  answer == IDYES ? QByteArray("cards of Src") : QByteArray("keep me"));
    }
}

// The same source is copied once by CInstallation::CopyTo and once by InstallationsList::Copy.
// Each copy must open exactly one progress window under its own caption.
TEST_F(Installation, CopiesShowTheirProgressWindowsTitledAsTheCommandSays)
{
    ListInstallation(1, QStringLiteral("Src"), QStringLiteral("Src"));
    const QString source = m_env.Path(QStringLiteral("Src"));
    const struct
    {
        const char* title;
        std::function<bool(const QString& target)> copy;
    } cases[] = {
        {"Copying installation...", [&](const QString& target) { return CInstallation::CopyTo(source, target); }},
        {"Coping Installation...",
         [](const QString& target) {
             return InstallationsList(InstallationsList::kInstallationsMode).Copy(1, target);
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // ++n yields Copy1 and Copy2, so each case copies into its own newly made folder.
        const QString target = m_env.Path(QStringLiteral("Copy%1").arg(++n));
        QDir().mkpath(target);
        MessageBoxScript script;
        ProgressRecorder progress;
        ASSERT_TRUE(c.copy(target));
        EXPECT_EQ(progress.captions, QStringList{QString::fromLatin1(c.title)});
        ASSERT_FALSE(progress.statuses.isEmpty());
        // The first status is whichever of the two files the copy met first, and the test accepts
        // either one.
        EXPECT_TRUE(QStringList({QStringLiteral("Src.wfi"), QStringLiteral("Database/Cards.mdb")})
                        .contains(progress.statuses.first()))
            << progress.statuses.first().toStdString();
        ASSERT_FALSE(progress.positions.empty());
        // The last position must equal the upper bound and the window must be closed, showing the
        // bar reached its end and was shut.
        EXPECT_EQ(progress.positions.back(), progress.upper);
        EXPECT_FALSE(progress.open);
    }
}

TEST_F(FolderCopy, ReportsEachFileWithTheBytesCopiedBeforeIt)
{
    const QString from = m_env.Path(QStringLiteral("From"));
    // With files of 10 and 20 bytes, the expected total is 30. The callback records, for each
    // relative path, the bytes already copied before that file.
    WriteFile(from + QStringLiteral("/a.wfi"), QByteArray(10, 'a'));
    WriteFile(from + QStringLiteral("/Database/b.mdb"), QByteArray(20, 'b'));
    // The empty folder reports no file but must still appear in the target.
    QDir().mkpath(from + QStringLiteral("/Empty"));
    QMap<QString, qint64> before;
    qint64 reportedTotal = -1;
    const QString to = m_env.Path(QStringLiteral("To"));
    ASSERT_TRUE(CopyFolderContents(from, to, [&](const QString& file, qint64 done, qint64 total) {
        before.insert(file, done);
        reportedTotal = total;
    }));
    // QMap keys come back sorted, so Database/b.mdb precedes a.wfi whatever order the copy used.
    EXPECT_EQ(before.keys(), QStringList({QStringLiteral("Database/b.mdb"), QStringLiteral("a.wfi")}));
    EXPECT_EQ(reportedTotal, 30);
    // Whichever came first started at 0, the other after the first's bytes.
    const qint64 a = before.value(QStringLiteral("a.wfi"));
    const qint64 b = before.value(QStringLiteral("Database/b.mdb"));
    // If a.wfi came first, a is 0 and b is 10. If b.mdb came first, b is 0 and a is 20.
    EXPECT_TRUE((a == 0 && b == 10) || (b == 0 && a == 20)) << a << " " << b;
    EXPECT_EQ(ReadFile(to + QStringLiteral("/Database/b.mdb")), QByteArray(20, 'b'));
    EXPECT_TRUE(QFileInfo(to + QStringLiteral("/Empty")).isDir());
}

TEST_F(FolderCopy, FolderHoldingWhatIsNoFileCopiesNothing)
{
    const QString from = m_env.Path(QStringLiteral("From"));
    WriteFile(from + QStringLiteral("/a.wfi"), "a");
    // The named pipe is neither a file nor a folder. It makes the whole copy fail before any file
    // is reported, so even a.wfi is missing from the target.
    ASSERT_EQ(mkfifo(QFile::encodeName(from + QStringLiteral("/pipe")).constData(), 0600), 0);
    const QString to = m_env.Path(QStringLiteral("To"));
    int reported = 0;
    EXPECT_FALSE(CopyFolderContents(from, to, [&](const QString&, qint64, qint64) { ++reported; }));
    EXPECT_EQ(reported, 0);
    EXPECT_TRUE(QDir(to).isEmpty());
}

TEST(InstallationName, WholeNameIsCheckedAsAFolderName)
{
    const QString empty = QStringLiteral("empty");
    struct Case
    {
        const char* name;
        bool accepted;
    };
    // These names are refused: empty, blank, the dot names, and any name with a separator or
    // another listed character. A dot inside a name is allowed.
    const Case cases[] = {
        {"North Gate", true}, {"", false},    {"  ", false},  {".", false},      {"..", false},
        {"a/b", false},       {"a\\b", false}, {"a:b", false}, {"ok.name", true}, {"x|y", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckFolderName(QLatin1String(c.name), QString(), empty).isEmpty(), c.accepted);
    }
    EXPECT_EQ(CheckFolderName(QString(), QString(), empty), empty);
    EXPECT_EQ(ForbiddenCharacterWarning(), QStringLiteral("A filename cannot contain any of the following characters:\n"
                                                          "             \\ / : * ? \" < > |"));
}

TEST_F(Installation, NameOfAnExistingFolderIsRefused)
{
    QDir().mkpath(m_env.Path(QStringLiteral("Installations/Taken")));
    // When a parent folder is given, a name already present there is refused, while a free name
    // passes.
    EXPECT_FALSE(CheckFolderName(QStringLiteral("Taken"), m_env.Path(QStringLiteral("Installations")), QString()).isEmpty());
    EXPECT_TRUE(CheckFolderName(QStringLiteral("Free"), m_env.Path(QStringLiteral("Installations")), QString()).isEmpty());
}

TEST_F(Installation, ListForgetsOnlyEntriesWhoseFileIsGone)
{
    ListInstallation(1, QStringLiteral("A"), QStringLiteral("Alpha"));
    const QString gone = ListInstallation(2, QStringLiteral("B"), QStringLiteral("Beta"));
    // Slot 2's file is deleted, and slot 4 points at a file of version 0.10.
    QFile::remove(gone);
    Profile::WriteString(QStringLiteral("Installations"), CInstallation::ProfileKey(4),
                         MakeInstallation(QStringLiteral("Old"), QStringLiteral("Old"), "0.10"));

    const InstallationsList list(InstallationsList::kInstallationsMode);
    // Fill(true) lists only Alpha and clears slot 2. Slot 4 is not listed but keeps its entry, so
    // only a missing file removes an entry.
    const auto rows = list.Fill(true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, QStringLiteral("Alpha"));
    EXPECT_EQ(rows[0].slot, 1);
    EXPECT_TRUE(ProfileEntry(2).isEmpty());
    EXPECT_FALSE(ProfileEntry(4).isEmpty());
}

TEST_F(Installation, BrowsedInstallationIsListedUnderItsFileTitle)
{
    // The file title is Title while the inner name is Inner name. The list must show the title for
    // a browsed installation.
    const QString path = MakeInstallation(QStringLiteral("Far"), QStringLiteral("Inner name"), "2.00", QStringLiteral("Title"));
    const InstallationsList list(InstallationsList::kInstallationsMode);
    ASSERT_TRUE(list.BrowseInstallation(path));
    ASSERT_TRUE(list.BrowseInstallation(path)); // a second browse adds no second entry
    const auto rows = list.Fill(false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, QStringLiteral("Title"));
}

TEST_F(Installation, CopyGoesIntoTheChosenFolderItself)
{
    ListInstallation(1, QStringLiteral("Src"), QStringLiteral("Src"));
    const QString target = m_env.Path(QStringLiteral("Chosen"));
    QDir().mkpath(target);
    MessageBoxScript script;
    // Copy must put Src.wfi and its Database folder directly into Chosen, not into a Src
    // subfolder, and report success with one message.
    ASSERT_TRUE(InstallationsList(InstallationsList::kInstallationsMode).Copy(1, target));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/Src.wfi")));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/Database/Cards.mdb")));
    EXPECT_EQ(script.Texts(), QStringList{QStringLiteral("Installation copied successfully.")});
}

TEST_F(Installation, PropertiesGiveTheSizeInWholeKilobytes)
{
    const QString path = ListInstallation(1, QStringLiteral("Big"), QStringLiteral("Big"));
    WriteFile(m_env.Path(QStringLiteral("Big/Database/Blob.mdb")), QByteArray(3 * 1024, 'x'));
    // The expected size is the byte total of the three files divided by 1024 with truncation. The
    // 3072-byte blob alone adds exactly 3 KB.
    const qint64 total = QFileInfo(path).size() + QFileInfo(m_env.Path(QStringLiteral("Big/Database/Cards.mdb"))).size()
                         + 3 * 1024;
    const QString text = InstallationsList(InstallationsList::kInstallationsMode).Properties(1);
    EXPECT_TRUE(text.contains(QStringLiteral("Size:\t\t%1 KB\n").arg(total / 1024))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Name:\t\tBig\nPath:\t\t") + path));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Open:\t\tNo")));
}

TEST_F(Installation, PropertiesShowNamesAndPathsAsTheyAre)
{
    // The folder Site %2 and the name Site %1 North must appear unchanged in the properties text.
    const QString path = ListInstallation(1, QStringLiteral("Site %2"), QStringLiteral("Site %1 North"));
    const QString text = InstallationsList(InstallationsList::kInstallationsMode).Properties(1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Name:\t\tSite %1 North\nPath:\t\t") + path + QStringLiteral("\nSize:\t\t")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Open:\t\tNo"))) << text.toStdString();
}

TEST_F(Installation, DeleteForgetsTheEntryOnlyAfterYesAndKeepsTheFiles)
{
    const QString path = ListInstallation(1, QStringLiteral("Keep"), QStringLiteral("Keep"));
    const InstallationsList list(InstallationsList::kInstallationsMode);
    {
        // Delete asks first. IDNO returns false and leaves slot 1 as it was.
        MessageBoxScript script{IDNO};
        EXPECT_FALSE(list.Delete(1));
        EXPECT_EQ(ProfileEntry(1), path);
    }
    MessageBoxScript script{IDYES};
    EXPECT_TRUE(list.Delete(1));
    EXPECT_TRUE(ProfileEntry(1).isEmpty());
    // After IDYES only the profile entry is gone, and the installation file stays on disk.
    EXPECT_TRUE(QFileInfo::exists(path));
}
