/*
 * Tests for splitting and clearing the event log. They use EventLogFixture's site, with a live
 * EventLog.mdb and the global g_setEventLog recordset. EventLogSplit seeds five events around
 * midnight of 30 June 2004. Each test calls SplitEventLog with a day, then checks the archives
 * under the site's Event Logs folder, the rows left in the log, the captured messages, and that
 * the global recordset is still open with the new count. ParseSplitDate and FormatSplitDate are
 * tested on their own for the mm/dd/yy text that a split day is entered as.
 */
#include "tests/database/EventLogFixture.h"

#include "database/EventLogMaintenance.h"
#include "database/GlobalRecordsets.h"
#include "database/Schema.h"
#include "platform/OleDate.h"
#include "tests/support/ScopedTimeZone.h"

#include <QDir>

namespace
{
const QString kSplitDone = QStringLiteral("Splitting of Event Log data base complete.");

QDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // Times are built in UTC so the seeded events do not depend on the machine's zone.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

class EventLogSplit : public EventLogFixture
{
protected:
    void SetUp() override
    {
        EventLogFixture::SetUp();
        // Three events sit one second before, exactly at, and one second after midnight of 30 June
        // 2004. This pins the split boundary to the second.
        for (const QDateTime& time : {At(2004, 3, 5, 10), At(2004, 6, 29, 23, 59, 59), At(2004, 6, 30),
                                      At(2004, 6, 30, 0, 0, 1), At(2004, 7, 2, 12)})
            AddEventAt(time);
    }

    QString ArchiveFolder() const { return Site() + "/Event Logs"; }
    // Only files are listed, so the archive folder itself and any subfolders never count as
    // archives.
    QStringList Archives() const { return QDir(ArchiveFolder()).entryList(QDir::Files); }
    qint64 LogRows() const { return CountRows(DatabasePath("EventLog.mdb"), "Eventlog"); }
};
} // namespace

// A two-digit year is the one nearest today: a log holds nothing from
// seventy years ago, and the page's own date for today reads back as today.
TEST(SplitDate, TextIsReadAsMonthDayAndTheNearestYear)
{
    // Today is fixed in 2026, so 29 maps to 2029 and 75 to 2075. 76 is fifty years off either way
    // and resolves to 1976.
    const QDate today(2026, 12, 12);
    const struct
    {
        const char* text;
        std::optional<QDate> date;
    } cases[] = {
        {"06/30/04", QDate(2004, 6, 30)}, {"12/31/99", QDate(1999, 12, 31)}, {"01/01/29", QDate(2029, 1, 1)},
        {"01/01/30", QDate(2030, 1, 1)},  {"12/31/75", QDate(2075, 12, 31)}, {"01/01/76", QDate(1976, 1, 1)},
        {"6 /3 /04", QDate(2004, 6, 3)},  {"02/29/04", QDate(2004, 2, 29)},  {"02/30/04", std::nullopt},
        {"13/01/04", std::nullopt},       {"  /  /  ", std::nullopt},         {"06/30/2004", std::nullopt},
        {"06-30-04", std::nullopt},       {"00/10/04", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EventLogMaintenance::ParseSplitDate(c.text, today), c.date);
    }
    EXPECT_EQ(EventLogMaintenance::FormatSplitDate(QDate(2004, 6, 3)), "06/03/04");
    // Formatting each day and parsing it back, with that day as today, must return it unchanged.
    // This includes 2100.
    for (const QDate& day : {QDate(2030, 1, 1), QDate(2031, 7, 4), QDate(2099, 12, 31), QDate(2100, 1, 1)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(EventLogMaintenance::ParseSplitDate(EventLogMaintenance::FormatSplitDate(day), day), day);
    }
    // With today in 2040, 99 lies nearer as 1999 than as 2099.
    EXPECT_EQ(EventLogMaintenance::ParseSplitDate("12/31/99", QDate(2040, 1, 1)), QDate(1999, 12, 31));
}

TEST_F(EventLogSplit, EventsUpToTheStartOfTheDayGoToANamedArchive)
{
    MessageBoxScript script;
    // Splitting at 30 June archives 5 March, 29 June 23:59:59 and the midnight event, which is 3
    // rows. The events at 00:00:01 and on 2 July stay in the log.
    ASSERT_TRUE(EventLogMaintenance::SplitEventLog(Site(), QDate(2004, 6, 30)));
    EXPECT_EQ(script.Texts(), QStringList{kSplitDone});
    // The archive is named from the earliest event's date to the split day, each written as mm dd
    // yy.
    ASSERT_EQ(Archives(), QStringList{"03 05 04 - 06 30 04.mdb"});
    const QString archive = ArchiveFolder() + "/03 05 04 - 06 30 04.mdb";
    EXPECT_EQ(CountRows(archive, "Eventlog"), 3) << "the event at midnight is archived";
    // The time is compared as an OLE date with 17 significant digits, so the midnight boundary is
    // matched exactly.
    EXPECT_EQ(CountRows(archive, "Eventlog", "[Time] > " + QString::number(ToOleDate(At(2004, 6, 30)), 'g', 17)), 0);
    EXPECT_EQ(LogRows(), 2);
    EXPECT_TRUE(g_setEventLog.IsOpen());
    EXPECT_EQ(g_setEventLog.GetRecordCount(), 2);

    // The archive opens through the same class as the current log.
    CSetEventLog archived;
    archived.m_strDBFolder = ArchiveFolder();
    archived.m_strDBFileName = "/03 05 04 - 06 30 04.mdb";
    archived.Open();
    EXPECT_EQ(archived.GetRecordCount(), 3);
}

TEST_F(EventLogSplit, NoEventUpToTheDateLeavesTheLogAlone)
{
    MessageBoxScript script;
    // Midnight of 5 March comes before its 10:00 event, so nothing qualifies. The split fails with
    // a plain message, writes no archive and keeps all five rows.
    EXPECT_FALSE(EventLogMaintenance::SplitEventLog(Site(), QDate(2004, 3, 5)));
    EXPECT_EQ(script.Texts(), QStringList{"There are no events in the Event Log database in the specified interval."});
    EXPECT_EQ(script.Shown().front().icon, MbIcon::None);
    EXPECT_TRUE(Archives().isEmpty());
    EXPECT_EQ(LogRows(), 5);
    EXPECT_TRUE(g_setEventLog.IsOpen());
}

TEST_F(EventLogSplit, DateAfterTheNewestEventArchivesEverything)
{
    MessageBoxScript script;
    // 3 July is after the newest event, so all five rows move. The archive name ends at the split
    // day, not at the last event.
    ASSERT_TRUE(EventLogMaintenance::SplitEventLog(Site(), QDate(2004, 7, 3)));
    ASSERT_EQ(Archives(), QStringList{"03 05 04 - 07 03 04.mdb"});
    EXPECT_EQ(CountRows(ArchiveFolder() + "/03 05 04 - 07 03 04.mdb", "Eventlog"), 5);
    EXPECT_EQ(LogRows(), 0);
    EXPECT_EQ(g_setEventLog.GetRecordCount(), 0);
}

TEST_F(EventLogSplit, LeftOverTemporaryFilesAreRemovedFirst)
{
    QDir().mkpath(ArchiveFolder());
    // Stale Temp.mdb and EventLogTemp.mdb files must not block the split, and the log's temporary
    // file must be gone afterwards.
    for (const QString& path : {ArchiveFolder() + "/Temp.mdb", DatabasePath("EventLogTemp.mdb")}) {
        QFile junk(path);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("left over");
    }
    MessageBoxScript script;
    ASSERT_TRUE(EventLogMaintenance::SplitEventLog(Site(), QDate(2004, 6, 30)));
    EXPECT_EQ(Archives(), QStringList{"03 05 04 - 06 30 04.mdb"});
    EXPECT_FALSE(QFile::exists(DatabasePath("EventLogTemp.mdb")));
    EXPECT_EQ(LogRows(), 2);
}

TEST_F(EventLogSplit, AnExistingArchiveIsNeverReplaced)
{
    QDir().mkpath(ArchiveFolder());
    const QString archive = ArchiveFolder() + "/03 05 04 - 06 30 04.mdb";
    // An empty archive with the target name already exists. The split must fail without adding
    // rows to it or taking any from the log.
    Schema::CreateDatabaseFile(archive, *Schema::FindFile("EventLog.mdb"));
    MessageBoxScript script;
    EXPECT_FALSE(EventLogMaintenance::SplitEventLog(Site(), QDate(2004, 6, 30)));
    EXPECT_EQ(script.Texts(), QStringList{"Error in the file structure."});
    EXPECT_EQ(CountRows(archive, "Eventlog"), 0);
    EXPECT_EQ(LogRows(), 5);
}

TEST_F(EventLogSplit, FailureToReplaceTheLogKeepsEveryEventAndNoArchive)
{
    // A reader holding the log open keeps it from being replaced.
    CSetEventLog reader;
    reader.m_strDBFolder = Site() + "/Database";
    reader.Open();
    MessageBoxScript script;
    // After this failure, all five rows remain, no archive or temporary file is left, and the
    // global recordset is still open.
    EXPECT_FALSE(EventLogMaintenance::SplitEventLog(Site(), QDate(2004, 6, 30)));
    EXPECT_EQ(script.Texts(), QStringList{"Error in file system structure."});
    reader.Close();
    EXPECT_EQ(LogRows(), 5);
    EXPECT_TRUE(Archives().isEmpty());
    EXPECT_FALSE(QFile::exists(DatabasePath("EventLogTemp.mdb")));
    EXPECT_TRUE(g_setEventLog.IsOpen());
}

TEST_F(EventLogSplit, FailureToWriteTheArchiveKeepsEveryEvent)
{
    // A file where the archive folder belongs: no archive can be written.
    QDir(ArchiveFolder()).removeRecursively();
    QFile blocker(ArchiveFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MessageBoxScript script;
    EXPECT_FALSE(EventLogMaintenance::SplitEventLog(Site(), QDate(2004, 6, 30)));
    // This failure shows a different message from the replace failure, and the global recordset
    // still counts five rows.
    EXPECT_EQ(script.Texts(), QStringList{"Error in database structure."});
    EXPECT_EQ(LogRows(), 5);
    EXPECT_EQ(g_setEventLog.GetRecordCount(), 5);
}

TEST_F(EventLogSplit, ClearingKeepsTheFileAndTableButNoRow)
{
    MessageBoxScript script;
    // Clearing shows no message, and a later AddEventAt still works, so the file and table remain.
    EXPECT_TRUE(EventLogMaintenance::ClearEventLog(g_setEventLog));
    EXPECT_TRUE(script.Texts().isEmpty());
    EXPECT_EQ(LogRows(), 0);
    EXPECT_EQ(g_setEventLog.GetRecordCount(), 0);
    AddEventAt(At(2005, 1, 1));
    EXPECT_EQ(LogRows(), 1);
}

// A split's day is a date, whatever the clocks do on it: a midnight that the
// clocks skip, and a year from 2030 on, archive the events before it as any
// other day does.
TEST_F(EventLogSplit, AnyDayArchivesTheEventsBeforeIt)
{
    struct Case
    {
        const char* zone;
        const char* splitText;
        const char* archive;
        qint64 archived;
    };
    const Case cases[] = {
        {"Europe/Berlin", "03/29/27", "03 05 04 - 03 29 27.mdb", 7},    // after the skipped hour
        {"America/Santiago", "09/05/27", "09 04 27 - 09 05 27.mdb", 1}, // midnight skipped
        {"UTC", "01/01/30", "09 05 27 - 01 01 30.mdb", 2},
    };
    // Today in 2027 makes the text 30 parse as 2030, not 1930.
    const QDate today(2027, 10, 1);
    // The six events added here plus the fixture's five make eleven rows. Berlin's split takes the
    // five plus 28 March's two, which is 7. Santiago's takes 4 September 23:59:59, which is 1.
    // UTC's takes 5 September 00:30 and 31 December 2029, which is 2. That leaves 1.
    for (const QDateTime& time : {At(2027, 3, 28, 2, 30), At(2027, 3, 28, 3, 10), At(2027, 9, 4, 23, 59, 59),
                                  At(2027, 9, 5, 0, 30), At(2029, 12, 31, 23), At(2030, 1, 1, 0, 0, 1)})
        AddEventAt(time);
    qint64 left = LogRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const ScopedTimeZone inZone(c.zone);
        // Parsing happens under the case's zone, so the split day comes from the same zone the
        // split runs in.
        const std::optional<QDate> day = EventLogMaintenance::ParseSplitDate(c.splitText, today);
        ASSERT_TRUE(day);
        MessageBoxScript script;
        ASSERT_TRUE(EventLogMaintenance::SplitEventLog(Site(), *day));
        EXPECT_EQ(script.Texts(), QStringList{kSplitDone});
        EXPECT_EQ(CountRows(ArchiveFolder() + "/" + c.archive, "Eventlog"), c.archived) << Archives().join(", ").toStdString();
        left -= c.archived;
        EXPECT_EQ(LogRows(), left);
    }
    EXPECT_EQ(left, 1) << "the event of 2030";
}

// Older copies stored some events without a time: the split counts and moves
// them with the earliest events, and the log splits as ever.
TEST_F(EventLogSplit, RowsWithoutATimeGoWithTheFirstArchive)
{
    // The two timeless rows join the three timed events up to 30 June, so the archive gets 5 rows
    // and the log keeps its 2 timed rows.
    AddEventAt(QDateTime());
    AddEventAt(QDateTime());
    MessageBoxScript script;
    ASSERT_TRUE(EventLogMaintenance::SplitEventLog(Site(), QDate(2004, 6, 30)));
    EXPECT_EQ(script.Texts(), QStringList{kSplitDone});
    const QString archive = ArchiveFolder() + "/03 05 04 - 06 30 04.mdb";
    EXPECT_EQ(CountRows(archive, "Eventlog"), 5);
    EXPECT_EQ(CountRows(archive, "Eventlog", "[Time] IS NULL"), 2);
    EXPECT_EQ(LogRows(), 2);
    EXPECT_EQ(CountRows(DatabasePath("EventLog.mdb"), "Eventlog", "[Time] IS NULL"), 0);

    // A log of such rows alone is archived under the split day.
    ASSERT_TRUE(EventLogMaintenance::ClearEventLog(g_setEventLog));
    AddEventAt(QDateTime());
    // With only a timeless row, the archive name runs from the split day to the split day, 07 01
    // 04 - 07 01 04.
    ASSERT_TRUE(EventLogMaintenance::SplitEventLog(Site(), QDate(2004, 7, 1)));
    EXPECT_EQ(CountRows(ArchiveFolder() + "/07 01 04 - 07 01 04.mdb", "Eventlog"), 1);
    EXPECT_EQ(LogRows(), 0);
}
