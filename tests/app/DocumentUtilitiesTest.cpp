/*
 * Exercises CWFDoc utilities against a demo installation, which the fixture opens before each test
 * and closes afterwards. The backup-reminder tests list backup logs in the profile's "Backups"
 * section. They run ShowBackupReminder under a fixed clock and compare the message texts that
 * MessageBoxScript captures. The other tests edit rows of the global recordsets or bytes of the
 * document's memory images. They then check what the document derives from them.
 */
#include "app/CWFDoc.h"
#include "database/CInstallationBackup.h"
#include "database/FileTimeText.h"
#include "database/GlobalRecordsets.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "tests/app/DocumentFixture.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Expected when no listed backup gives a usable date.
const char* const kNoBackupText =
    "REMINDER: Your installation has not been backed up in over a week.\n\nDo you want to do a backup now?";

class DocumentUtilities : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        QString error;
        // On failure this returns an empty path and fills error; the assertion then stops the test
        // before the document is opened.
        m_demo = InstallationTemplate::EnsureDemoInstallation(m_env.Path("home/Installations"), &error);
        ASSERT_FALSE(m_demo.isEmpty()) << error.toStdString();
        ASSERT_TRUE(m_doc.OnOpenDocument(m_demo));
    }
    void TearDown() override
    {
        // Clears any clock still installed so that no later test reads a fixed time.
        Clock::Install(nullptr);
        m_doc.OnCloseDocument();
    }

    // Lists a backup named name in slot n of the profile; with started, its
    // log records that start time as a backup writes it.
    void AddBackup(int n, const QString& name, const QDateTime& started = {})
    {
        // Each slot key holds the path of a log file; slots need not be consecutive (the first
        // test uses 3, 5, 6 and 9).
        Profile::WriteString("Backups", QStringLiteral("Backup %1").arg(n), MakeBackupLog(name, started));
    }
    QString MakeBackupLog(const QString& name, const QDateTime& started = {})
    {
        const QString folder = m_env.Path("backups/" + name);
        // Creates the folder and an empty .wfb log; the file is closed when log goes out of scope,
        // after its path is read.
        QDir().mkpath(folder);
        QFile log(folder + "/" + name + ".wfb");
        EXPECT_TRUE(log.open(QIODevice::WriteOnly));
        if (started.isValid())
            log.write(("[Options]\r\nStart Time=" + FormatBackupTime(started) + "\r\n").toUtf8());
        return log.fileName();
    }

    // The texts shown at now; a question is answered No.
    QStringList Remind(const QDateTime& now, bool asks)
    {
        // The date and time fields are rebuilt as UTC, so callers' plain local values are read as
        // those exact wall-clock fields.
        FixedClock clock(QDateTime(now.date(), now.time(), QTimeZone::utc()));
        Clock::Install(&clock);
        MessageBoxScript script;
        // Answering No lets the question return; Texts then lists every message shown, and an
        // empty list means no reminder appeared.
        if (asks)
            script.Answer(IDNO);
        m_doc.ShowBackupReminder();
        // Uninstalled here, before the FixedClock on the stack is destroyed.
        Clock::Install(nullptr);
        return script.Texts();
    }

    QString m_demo;
    CWFDoc m_doc;
};

TEST_F(DocumentUtilities, BackupReminderAsksOnlyAfterSevenDays)
{
    const QDateTime made(QDate(2026, 3, 10), QTime(1, 1, 1));
    EXPECT_EQ(Remind(made, true), QStringList{kNoBackupText}) << "no backup at all";

    // Only slot 3 yields a date: slot 5's name has none, and slot 6's month 13 cannot be read.
    AddBackup(3, "Backup 03-10-26");
    AddBackup(5, "Nightly copy"); // no date in its name: tells nothing
    AddBackup(6, "Backup 13-45-26");
    // Seven days to the second after March 10 01:01:01 is not yet late; one minute more is.
    EXPECT_TRUE(Remind(made.addDays(7), false).isEmpty()) << "exactly seven days";
    const QStringList late = Remind(made.addDays(7).addSecs(60), true);
    ASSERT_EQ(late.size(), 1);
    EXPECT_EQ(late[0], "REMINDER: Your installation has not been backed up since March 10, 2026.\n\n"
                       "Do you want to do a backup now?");

    // March 15 is newer than March 10, so the reminder falls silent at the same moment.
    AddBackup(9, "Backup 03-15-26");
    EXPECT_TRUE(Remind(made.addDays(7).addSecs(60), false).isEmpty()) << "the newest backup counts";
}

TEST_F(DocumentUtilities, BackupNamedWithoutADateCountsFromItsLogsStartTime)
{
    const QDateTime now(QDate(2026, 12, 11), QTime(9, 30));
    const struct
    {
        int daysAgo;
        const char* shown;
    } cases[] = {
        {2, nullptr},
        {10, "REMINDER: Your installation has not been backed up since December 01, 2026.\n\n"
             "Do you want to do a backup now?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.daysAgo);
        // Slot 1 is overwritten in each round, and the name has no date, so only the log's Start
        // Time can date it: 10 days before December 11 gives December 01.
        AddBackup(1, QStringLiteral("Before the move %1").arg(c.daysAgo), now.addDays(-c.daysAgo));
        const QStringList shown = Remind(now, c.shown != nullptr);
        EXPECT_EQ(shown, c.shown ? QStringList{c.shown} : QStringList{});
    }
    // A date in the name keeps its own reading, whatever the log says.
    AddBackup(1, "Backup 12-10-26", now.addDays(-30));
    EXPECT_TRUE(Remind(now, false).isEmpty());
}

// Nightly backups go on past the 20 entries of the list: the reminder dates
// the last one from the set made last night.
TEST_F(DocumentUtilities, BackupReminderDatesTheLastOfMoreNightlyBackupsThanTheListHolds)
{
    const QDate first(2026, 2, 1);
    // 20 fills the list exactly; 21 and 28 overflow it.
    for (int nights : {20, 21, 28}) {
        SCOPED_TRACE(nights);
        // Empties the section so each round lists only its own nights.
        ASSERT_TRUE(Profile::ReplaceSection("Backups", {}));
        for (int night = 0; night < nights; ++night) {
            CInstallationBackup backup; // listed as a backup lists itself
            // Names run Backup 02-01-26, 02-02-26 and so on, one per night.
            backup.SetLogPath(MakeBackupLog("Backup " + first.addDays(night).toString("MM-dd-yy")));
            ASSERT_TRUE(backup.SaveBackupEntry());
        }
        const QDateTime lastNight(first.addDays(nights - 1), QTime(2, 0));
        EXPECT_TRUE(Remind(lastNight.addDays(1), false).isEmpty());
        // Eight days after the last night the reminder names that night's date, not the date of an
        // earlier entry still in the list.
        EXPECT_EQ(Remind(lastNight.addDays(8), true),
                  QStringList{"REMINDER: Your installation has not been backed up since "
                              + QLocale(QLocale::English).toString(lastNight.date(), "MMMM dd, yyyy")
                              + ".\n\nDo you want to do a backup now?"});
    }
}

TEST_F(DocumentUtilities, FreeCardholderSetIndexSkipsTakenSets)
{
    // The demo holds sets 3 and 4.
    EXPECT_EQ(m_doc.FindFreeCardholderSetIndex(10), 5);
    // With sets 3 and 4 taken and a limit of 4, the result is 5.
    EXPECT_EQ(m_doc.FindFreeCardholderSetIndex(4), 5) << "all taken: one past the highest";
    // Marking the set 3 row deleted frees its index.
    ASSERT_TRUE(g_setUserGroups.FindFirst("CHSetIndex = 3"));
    g_setUserGroups.Edit();
    g_setUserGroups.m_Deleted = true;
    g_setUserGroups.Update();
    EXPECT_EQ(m_doc.FindFreeCardholderSetIndex(10), 3);
    // A limit below 3 still yields 3.
    EXPECT_EQ(m_doc.FindFreeCardholderSetIndex(1), 3) << "never below 3";
}

TEST_F(DocumentUtilities, FirmwareLimitFollowsPanelTypeAndVersion)
{
    ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
    // Makes the controller at net 1, node 1 the document's current one.
    m_doc.m_nControllerID = g_setVestrels.m_VestrelID;
    struct Case
    {
        int panelType;
        int version;
        int limit;
        const char* model;
    };
    // The limit is 4 or 8 depending on panel type and version: type 0 switches between 0x140 and
    // 0x141, type 2 between 0x110 and 0x111, and type 5 gives 8 with no model name.
    const Case cases[] = {
        {0, 0x140, 4, "PX-110"}, {0, 0x141, 8, "PX-110"}, {1, 0x140, 4, "VR-7"}, {2, 0x110, 4, "PX-220"},
        {2, 0x111, 8, "PX-220"}, {2, 0x205, 8, "PX-220"}, {5, 0x100, 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Each case reloads the row before editing it.
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
        g_setVestrels.Edit();
        g_setVestrels.m_PanelType = static_cast<std::uint8_t>(c.panelType);
        g_setVestrels.m_FirmwareVersion = c.version;
        g_setVestrels.Update();
        EXPECT_EQ(m_doc.GetFirmwareLimit(), c.limit);
        EXPECT_EQ(m_doc.PanelModelName(), QString(c.model));
    }
    // With no controller selected, the limit is 0 and the name is empty.
    m_doc.m_nControllerID = 0;
    EXPECT_EQ(m_doc.GetFirmwareLimit(), 0);
    EXPECT_EQ(m_doc.PanelModelName(), QString());
}

TEST_F(DocumentUtilities, SchedulesComeFromTheControllerAndItsFloors)
{
    ASSERT_TRUE(g_setVestrels.FindByAddress(1, 3));
    g_setVestrels.Edit();
    g_setVestrels.m_DoorScheduleA = 0b101; // schedules 1 and 3
    g_setVestrels.m_DoorScheduleD = 0b100; // schedule 3
    g_setVestrels.Update();
    int floor = 0;
    // Numbers the controller's floors 0, 1 and 2 in the order the recordset returns them.
    for (bool row = g_setFloorNames.FindFirst("Net = 1 AND Node = 3"); row;
         row = g_setFloorNames.FindNext("Net = 1 AND Node = 3"), ++floor) {
        g_setFloorNames.Edit();
        g_setFloorNames.m_Sched = floor == 0 ? 0b10 : 0b11; // schedule 2 for all, 1 for two
        // Floor k sets bit k of Cab1 and bit 8+k of Cab3.
        g_setFloorNames.m_Cab1 = 1 << floor;
        g_setFloorNames.m_Cab3 = 0x100 << floor;
        g_setFloorNames.Update();
    }
    ASSERT_EQ(floor, 3);
    ASSERT_TRUE(g_setVestrels.FindByAddress(1, 3));
    CVLMemory image;
    m_doc.WriteDoorSchedules(image, g_setVestrels);
    m_doc.WriteFloorSchedules(image, g_setVestrels);
    // Door schedule n takes bit 0 from A and bit 3 from D: schedule 3 is in both, giving 0b1001.
    EXPECT_EQ(image.Byte(VLLayout::kDoorSchedules.At(1)), 0b0001);
    EXPECT_EQ(image.Byte(VLLayout::kDoorSchedules.At(2)), 0);
    EXPECT_EQ(image.Byte(VLLayout::kDoorSchedules.At(3)), 0b1001);
    // Each schedule ORs the cab masks of floors whose m_Sched holds its bit. Schedule 1 covers
    // floors 1 and 2, giving 0b110 and 0x600; schedule 2 covers all three floors, giving 0b111 and
    // 0x700.
    EXPECT_EQ(image.GetFloorSchedule(1), (CabMasks{0b110, 0, 0x600, 0}));
    EXPECT_EQ(image.GetFloorSchedule(2), (CabMasks{0b111, 0, 0x700, 0}));
    EXPECT_EQ(image.GetFloorSchedule(3), (CabMasks{}));
}

TEST_F(DocumentUtilities, DisplayMessageSetChangeFlagsTheControllerOnce)
{
    // Captures any message box the calls raise.
    MessageBoxScript script;
    std::uint8_t set = 9;
    // The set is passed by reference and comes back changed: 9 returns as 0.
    ASSERT_TRUE(m_doc.ControllerDisplayMessageSet(set, 1, 12));
    EXPECT_EQ(set, 0);
    ASSERT_TRUE(m_doc.ControllerDisplayMessageSet(set, 0, 12));
    ASSERT_TRUE(g_setVestrels.FindByAddress(1, 2));
    // Bit 2 of m_Flags marks the controller as changed.
    EXPECT_EQ(g_setVestrels.m_Flags & 2, 0) << "unchanged value writes nothing";
    set = 4;
    ASSERT_TRUE(m_doc.ControllerDisplayMessageSet(set, 0, 12));
    ASSERT_TRUE(g_setVestrels.FindByAddress(1, 2));
    EXPECT_EQ(g_setVestrels.m_DisplayMessageSet, 4);
    EXPECT_EQ(g_setVestrels.m_Flags & 2, 2);
    // Node 17 matches no controller row, so the call fails.
    EXPECT_FALSE(m_doc.ControllerDisplayMessageSet(set, 1, 17)) << "no such controller";
}

TEST_F(DocumentUtilities, MemoryStatusCountsLiveRows)
{
    std::array<int, CWFDoc::kMemoryStatusCounts> counts{};
    m_doc.GetMemoryStatus(counts);
    EXPECT_EQ(counts[4], 4) << "cards held by a cardholder";
    EXPECT_EQ(counts[8], 4) << "cardholders not deleted";
    EXPECT_FALSE(m_doc.IsUserTableEmpty());
    EXPECT_FALSE(m_doc.IsCardholderSetsEmpty());
}

TEST_F(DocumentUtilities, SubsetsReadersAndCabsNameWhatTheRowAndImageHold)
{
    struct SubsetCase
    {
        std::uint8_t mask;
        const char* text;
    };
    for (const SubsetCase& c : {SubsetCase{5, "A, C"}, SubsetCase{0, "None"}, SubsetCase{255, "All"},
                                SubsetCase{0x81, "A, H"}}) {
        SCOPED_TRACE(c.text);
        // Listed in letter order so that mask bit i drives letter A+i: 5 is A and C, 0x81 is A and
        // H.
        bool* bits[] = {&g_setPhoneEntries.m_SubsetA, &g_setPhoneEntries.m_SubsetB, &g_setPhoneEntries.m_SubsetC,
                        &g_setPhoneEntries.m_SubsetD, &g_setPhoneEntries.m_SubsetE, &g_setPhoneEntries.m_SubsetF,
                        &g_setPhoneEntries.m_SubsetG, &g_setPhoneEntries.m_SubsetH};
        for (int i = 0; i < 8; ++i)
            *bits[i] = (c.mask >> i) & 1;
        EXPECT_EQ(m_doc.FormatSubsets(), QString(c.text));
    }

    using VLLayout::kDevices;
    CVLMemory& image = m_doc.m_controllerMemory;
    // Clears bytes 1 and 2 of every device slot so that demo data cannot match the codes below.
    for (int slot = 0; slot < kDevices.count; ++slot) {
        image.SetByte(kDevices.At(slot) + 1, 0);
        image.SetByte(kDevices.At(slot) + 2, 0);
    }
    image.SetByte(kDevices.At(0) + 1, 2); // slot 0 is not a reader slot
    image.SetByte(kDevices.At(0) + 2, 40);
    image.SetByte(kDevices.At(4) + 1, 3);
    image.SetByte(kDevices.At(4) + 2, 41);
    image.SetByte(kDevices.At(5) + 1, 9);
    image.SetByte(kDevices.At(5) + 2, 42);
    image.SetByte(kDevices.At(11) + 1, 7 + 2); // cab 2 in the last slot
    // Code 41 sits in a reader slot with type 3. Code 40 is found only in slot 0, and code 42 has
    // type 9, so both read as not assigned.
    EXPECT_EQ(m_doc.ReaderTypeName(41), " Wiegand26");
    EXPECT_EQ(m_doc.ReaderTypeName(40), " Not assigned");
    EXPECT_EQ(m_doc.ReaderTypeName(42), " Not assigned");
    EXPECT_TRUE(m_doc.HasCabDevice(2));
    EXPECT_FALSE(m_doc.HasCabDevice(1));
    // Cab numbers with no device byte of 7 plus the number are reported absent.
    EXPECT_FALSE(m_doc.HasCabDevice(5));
}

TEST_F(DocumentUtilities, ClearedCardholderSetHasNoGroupsOrZones)
{
    const int base = VLLayout::kCardholderSets.At(7);
    // Fills 17 bytes, one more than the record, so that a write past its end would show.
    for (int i = 0; i < 17; ++i)
        m_doc.m_globalMemory.SetByte(base + i, 0x11);
    m_doc.ClearCardholderSetRecord(7);
    EXPECT_EQ(m_doc.m_globalMemory.Byte(base), 0);
    // Bytes 1 to 12 are cleared to 255, while byte 0 and bytes 13 to 15 are cleared to 0.
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(m_doc.m_globalMemory.Byte(base + i), 255) << i;
    for (int i = 13; i <= 15; ++i)
        EXPECT_EQ(m_doc.m_globalMemory.Byte(base + i), 0) << i;
    EXPECT_EQ(m_doc.m_globalMemory.Byte(base + 16), 0x11) << "the next set is left alone";
}

} // namespace
