#include "app/InstallationTemplate.h"
#include "app/TaskSchedulerLog.h"
#include "database/CInstallation.h"
#include "database/FolderCopy.h"
#include "platform/Archive.h"
#include "platform/Database.h"
#include "platform/DatabaseException.h"
#include "platform/DurableFiles.h"
#include "platform/OleDate.h"
#include "platform/PrivateProfile.h"
#include "platform/Profile.h"
#include "platform/SqlStatement.h"
#include "tests/support/HotJournal.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <optional>

// Each operation is run in a child process whose N-th write, sync or rename
// below the test's folder fails, as a failing or full disk would make it; or,
// walking its reads, whose N-th open for reading or N-th read fails.
// Whatever N is, the operation either reports its failure (a message in the
// task log, its failed result line, a failing exit code) or succeeds
// wholly; the databases stay sound, the queue's rows and files match, every
// ini file is whole, and a clean run afterwards leaves what a run that never
// met a fault leaves. CI walks a sample of N; WARDIX_FAULT_WALK=all walks
// every call (the "sweep" label), WARDIX_FAULT_WALK=<n> a sample of n.
namespace {

constexpr int kSampledCalls = 15;
constexpr int kChildBoundMs = 120000;
const QString kQueueCommands = QStringLiteral("the queue's commands");

struct Outcome
{
    int exitCode = -1;
    QString faultedCall; // what the library made fail, when it did
};

using Snapshot = std::map<QString, QByteArray>;

class FaultWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(InstallationTemplate::EnsureNewInstallationTemplate(&error)) << error.toStdString();
        m_site = InstallationTemplate::EnsureDemoInstallation(m_env.Path("home/Installations"), &error);
        ASSERT_FALSE(m_site.isEmpty()) << error.toStdString();
        ASSERT_TRUE(Profile::WriteString("Installations", CInstallation::ProfileKey(1), m_site));
    }

    QString SiteFolder() const { return QFileInfo(m_site).absolutePath(); }
    QDate FirstEventDay() const
    {
        const auto database = Database::Open(SiteFolder() + "/Database/EventLog.mdb");
        SqlStatement first(database->Handle(), "SELECT MIN([Time]) FROM [Eventlog]");
        EXPECT_TRUE(first.Step());
        const QDate day = FromOleDate(first.Value(0).toDouble()).date();
        Database::CloseAllConnections();
        return day;
    }
    QString TaskLog() const { return m_env.Path("home/TaskSchedulerLog.txt"); }

    // Runs the child; failAt 0 makes nothing fail and counts the calls; the
    // code "KILL" kills the child at that call instead.
    Outcome Run(const QStringList& arguments, long failAt, const char* code, long* calls = nullptr)
    {
        Database::CloseAllConnections();
        QFile::remove(TaskLog());
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("WARDIX_PROFILE", m_env.ProfilePath());
        environment.insert("WARDIX_HOME", m_env.ProgramFolderPath());
        environment.insert("LD_PRELOAD", FAULT_LIBRARY);
        environment.insert("WARDIX_FAULT_ROOT", m_env.Root());
        environment.insert("WARDIX_FAULT_SPARE", QFileInfo(m_env.Root()).canonicalFilePath() + "/home/TaskSchedulerLog.txt");
        environment.insert("WARDIX_FAULT_AT", QString::number(failAt));
        environment.insert("WARDIX_FAULT_ERRNO", code);
        environment.insert("WARDIX_FAULT_KIND", m_kind);
        if (qstrcmp(code, "KILL") == 0)
            environment.insert("WARDIX_FAULT_KILL", "1");
        environment.insert("WARDIX_FAULT_COUNT", m_scratch.filePath("count"));
        environment.insert("WARDIX_FAULT_LOG", m_scratch.filePath("fault"));
        QFile::remove(m_scratch.filePath("fault"));
        QFile::remove(m_scratch.filePath("trace"));
        if (calls)
            environment.insert("WARDIX_FAULT_TRACE", m_scratch.filePath("trace"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(FAULT_WALK_CHILD, arguments);
        const bool finished = child.waitForStarted() && child.waitForFinished(kChildBoundMs);
        EXPECT_TRUE(finished) << "the child did not end";
        Outcome outcome;
        outcome.exitCode = finished && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        outcome.faultedCall = QString::fromUtf8(ReadWholeFile(m_scratch.filePath("fault")).value_or(QByteArray()));
        if (calls)
            *calls = ReadWholeFile(m_scratch.filePath("count")).value_or("0").trimmed().toLong();
        return outcome;
    }

    void KeepPristine()
    {
        Database::CloseAllConnections();
        ASSERT_TRUE(CopyFolderContents(m_env.Root(), m_pristine.path()));
    }
    void RestorePristine()
    {
        Database::CloseAllConnections();
        for (const QString& name : QDir(m_env.Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString path = m_env.Path(name);
            if (QFileInfo(path).isDir())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
        ASSERT_TRUE(CopyFolderContents(m_pristine.path(), m_env.Root()));
    }

    // What a run leaves that must not depend on whether it met a fault:
    // every file's bytes, the times in a backup log left out; of a database,
    // the rows of each table; of the queue, its commands in order (a run
    // taken back leaves its numbers used, as numbers are never reused).
    Snapshot Take()
    {
        Snapshot files;
        std::map<long, QByteArray> queue;
        QDirIterator it(m_env.Root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QDir(m_env.Root()).relativeFilePath(path);
            if (name.endsWith(".txt") || name.endsWith(".log") || name.endsWith("-journal"))
                continue;
            if (name.endsWith(".mdb")) {
                files[name] = TableRows(path);
                continue;
            }
            if (QFileInfo(path).dir().dirName() == "NetCommands" && name.endsWith(".dat")) {
                queue[QFileInfo(path).completeBaseName().mid(11).toLong()] = ReadWholeFile(path).value_or("<unreadable>");
                continue;
            }
            QByteArray bytes = ReadWholeFile(path).value_or("<unreadable>");
            if (name.endsWith(".wfb")) {
                QList<QByteArray> lines = bytes.split('\n');
                lines.removeIf([](const QByteArray& line) { return line.startsWith("Start Time=") || line.startsWith("Stop Time="); });
                bytes = lines.join('\n');
            }
            // The registry copy lists the backups made before it: one that
            // failed only after its set was listed is among them.
            if (name.endsWith("RegistyBackup.reg")) {
                QList<QByteArray> kept;
                bool backups = false;
                for (const QByteArray& line : bytes.split('\n')) {
                    if (line.startsWith('['))
                        backups = line.trimmed().endsWith("\\Backups]");
                    if (!backups)
                        kept << line;
                }
                bytes = kept.join('\n');
            }
            files[name] = bytes;
        }
        Database::CloseAllConnections();
        QByteArray commands;
        for (const auto& [number, bytes] : queue)
            commands += bytes.toHex() + '\n';
        files[kQueueCommands] = commands;
        return files;
    }

    static QByteArray TableRows(const QString& path)
    {
        const auto database = Database::Open(path);
        QStringList tables;
        {
            SqlStatement list(database->Handle(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
            while (list.Step())
                tables << list.Value(0).toString();
        }
        QByteArray rows;
        for (const QString& table : tables) {
            SqlStatement count(database->Handle(), "SELECT COUNT(*) FROM [" + table + "]");
            count.Step();
            rows += table.toUtf8() + '=' + QByteArray::number(count.Int64(0)) + ' ';
        }
        return rows;
    }

    // What must hold after any run, faulted or not.
    void ExpectSound(const Snapshot& pristine)
    {
        QDirIterator it(m_env.Root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QDir(m_env.Root()).relativeFilePath(path);
            SCOPED_TRACE(name.toStdString());
            if (name.endsWith(".mdb")) {
                const auto database = Database::Open(path);
                SqlStatement check(database->Handle(), "PRAGMA integrity_check");
                ASSERT_TRUE(check.Step());
                EXPECT_EQ(check.Value(0).toString(), "ok");
            } else if (name.endsWith(".wfi") || name.endsWith(".wfb") || name.endsWith(".ini")) {
                ExpectWholeIni(path, pristine.count(name) ? pristine.at(name) : QByteArray());
            }
        }
        ExpectQueueRowsAndFilesMatch();
        Database::CloseAllConnections();
    }

    // Every line a section, a key or a comment, the last one ended, and no
    // section the file had before gone.
    static void ExpectWholeIni(const QString& path, const QByteArray& before)
    {
        const QByteArray bytes = ReadWholeFile(path).value_or(QByteArray());
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes.endsWith('\n'));
        const auto sections = [](const QByteArray& text) {
            QSet<QByteArray> names;
            for (const QByteArray& line : text.split('\n'))
                if (line.trimmed().startsWith('['))
                    names.insert(line.trimmed());
            return names;
        };
        for (const QByteArray& line : bytes.split('\n')) {
            const QByteArray text = line.trimmed();
            EXPECT_TRUE(text.isEmpty() || text.startsWith('[') || text.startsWith(';') || text.contains('='))
                << line.toStdString();
        }
        for (const QByteArray& section : sections(before))
            EXPECT_TRUE(sections(bytes).contains(section)) << section.toStdString() << " was lost";
        if (path.endsWith(".wfb")) {
            EXPECT_TRUE(bytes.contains("Stop Time=")) << "the log of a set not finished";
        }
    }

    // With filesWithoutRows, a file may lack its row (a crash before the
    // row was committed leaves one for the next run to remove).
    void ExpectQueueRowsAndFilesMatch(bool filesWithoutRows = false)
    {
        const QString folder = SiteFolder() + "/NetCommands";
        QSet<QString> files;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            files.insert(name);
        QSet<QString> rows;
        const QString path = SiteFolder() + "/Database/NetCommands.mdb";
        // A site never opened has no queue yet.
        if (!QFileInfo::exists(path) || !TableRows(path).contains("NetCommands=")) {
            EXPECT_TRUE(files.isEmpty());
            return;
        }
        const auto database = Database::Open(path);
        SqlStatement list(database->Handle(), "SELECT FileName FROM [NetCommands]");
        while (list.Step())
            rows.insert(list.Value(0).toString());
        if (filesWithoutRows)
            EXPECT_TRUE(files.contains(rows)) << "every queued row has its file";
        else
            EXPECT_EQ(rows, files) << "every queued row has its file and every file its row";
    }

    // The task log's lines of the run other than its start, its result lines
    // and its header.
    QStringList TaskLogMessages() const
    {
        QStringList messages;
        const QString text = QString::fromUtf8(ReadWholeFile(TaskLog()).value_or(QByteArray()));
        for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts)) {
            if (!line.contains(" Start") && !line.startsWith("Net ") && !line.startsWith("Auto-backup")
                && !line.startsWith(TaskSchedulerLog::kHeader))
                messages << line;
        }
        return messages;
    }

    // Walks the fault over a sample of the operation's calls; resultFailed
    // is the task log's result line of a failed run, if the operation has one.
    void Walk(const QStringList& arguments, const QString& resultFailed = {})
    {
        // "all", a number of calls to sample, or the default sample.
        const QString asked = qEnvironmentVariable("WARDIX_FAULT_WALK");
        WalkCalls(arguments, resultFailed, false, [&asked](long calls, const QStringList&) {
            const long samples = asked == "all" ? calls : std::max(2, asked.toInt() > 0 ? asked.toInt() : kSampledCalls);
            std::vector<long> walk;
            for (long i = 0; i < std::min(samples, calls); ++i)
                walk.push_back(samples >= calls ? i + 1 : 1 + (calls - 1) * i / (samples - 1));
            return walk;
        });
    }

    // Walks the fault over every call whose "kind path" matches; with
    // eachReported, every one of them must end the run failed and reported.
    void WalkMatching(const QStringList& arguments, const QRegularExpression& call, const QString& resultFailed = {},
                      bool eachReported = false)
    {
        WalkCalls(arguments, resultFailed, eachReported, [&call](long, const QStringList& trace) {
            std::vector<long> walk;
            for (const QString& line : trace) {
                const qsizetype number = line.indexOf(' ');
                if (call.match(line.mid(number + 1)).hasMatch())
                    walk.push_back(line.left(number).toLong());
            }
            EXPECT_FALSE(walk.empty()) << "no call matches " << call.pattern().toStdString();
            return walk;
        });
    }

    // A node whose file could not be read fails alone: what the run queued
    // for the other files stays, and the clean run after it queues the rest.
    // So after a read that failed the queue holds every command of a clean
    // run, among those of the failed one.
    bool SameOutcome(const QString& name, const QByteArray& reference, const QByteArray& after, bool failedFirst) const
    {
        if (!failedFirst || m_kind == "write")
            return reference == after;
        if (name.endsWith("/NetCommands.mdb"))
            return true;
        if (name != kQueueCommands)
            return reference == after;
        QList<QByteArray> queued = after.split('\n');
        for (const QByteArray& command : reference.split('\n')) {
            if (!queued.removeOne(command))
                return false;
        }
        return true;
    }

    // The walk over opens for reading, then over reads.
    void WalkReads(const std::function<void()>& walk)
    {
        for (const char* kind : {"open", "read"}) {
            SCOPED_TRACE(kind);
            m_kind = kind;
            walk();
            RestorePristine();
        }
        m_kind = "write";
    }

    // A backup of the site; its log.
    QString Backup()
    {
        EXPECT_EQ(Run({"backup", m_env.Path("Backups")}, 0, "EIO").exitCode, 0);
        QString log;
        for (QDirIterator it(m_env.Path("Backups"), {"*.wfb"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            log = it.next();
        EXPECT_FALSE(log.isEmpty());
        return log;
    }

    // A backup of the site, then the site changed since.
    QString BackupToRestore()
    {
        const QString log = Backup();
        EXPECT_TRUE(QFile::remove(SiteFolder() + "/Database/Users.mdb"));
        return log;
    }

    // pick chooses the calls to fail from the clean run's count and trace.
    void WalkCalls(const QStringList& arguments, const QString& resultFailed, bool eachReported,
                   const std::function<std::vector<long>(long, const QStringList&)>& pick)
    {
        KeepPristine();
        const Snapshot pristine = Take();
        long calls = 0;
        ASSERT_EQ(Run(arguments, 0, "EIO", &calls).exitCode, 0) << "the run itself must succeed";
        ASSERT_GT(calls, 0) << "the fault library saw no call";
        ExpectSound(pristine);
        const Snapshot reference = Take();
        const QString trace = QString::fromUtf8(ReadWholeFile(m_scratch.filePath("trace")).value_or(QByteArray()));
        const std::vector<long> walk = pick(calls, trace.split('\n', Qt::SkipEmptyParts));
        QStringList failedAt;
        QStringList unsoundAt;
        const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
        for (std::size_t i = 0; i < walk.size(); ++i) {
            // A full disk fails writes only.
            const char* code = m_kind != "write" ? m_readFault : i % 2 ? "ENOSPC" : "EIO";
            const int partsBefore = result.total_part_count();
            RestorePristine();
            const Outcome faulted = Run(arguments, walk[i], code);
            SCOPED_TRACE(::testing::Message() << "call " << walk[i] << " of " << calls << " failed with " << code
                                              << ": " << faulted.faultedCall.trimmed().toStdString());
            if (faulted.exitCode != 0 && faulted.exitCode != 1) {
                ADD_FAILURE() << "exit " << faulted.exitCode;
                unsoundAt << QString::number(walk[i]) + " crashed";
                continue;
            }
            if (eachReported) {
                EXPECT_EQ(faulted.exitCode, 1) << "a failed call passed for success";
            }
            if (faulted.exitCode == 1) {
                failedAt << QString::number(walk[i]);
                EXPECT_FALSE(TaskLogMessages().isEmpty()) << "a failure without its message";
            }
            // The log says what the exit status says.
            if (!resultFailed.isEmpty()) {
                const QByteArray log = ReadWholeFile(TaskLog()).value_or(QByteArray());
                const QString resultPassed = QString(resultFailed).replace("failed.", "passed.");
                EXPECT_EQ(log.contains(resultFailed.toUtf8()), faulted.exitCode == 1) << log.toStdString();
                EXPECT_EQ(log.contains(resultPassed.toUtf8()), faulted.exitCode == 0) << log.toStdString();
            }
            ExpectSound(pristine);
            if (faulted.exitCode == 1) {
                SCOPED_TRACE("the clean run after it");
                EXPECT_EQ(Run(arguments, 0, code).exitCode, 0);
                ExpectSound(pristine);
            }
            const Snapshot after = Take();
            for (const auto& [name, bytes] : reference) {
                const auto found = after.find(name);
                EXPECT_TRUE(found != after.end() && SameOutcome(name, bytes, found->second, faulted.exitCode == 1))
                    << name.toStdString() << " differs";
            }
            for (const auto& [name, bytes] : after)
                EXPECT_TRUE(reference.count(name)) << name.toStdString() << " was left over";
            if (result.total_part_count() != partsBefore)
                unsoundAt << QString::number(walk[i]) + ' ' + code + ' ' + faulted.faultedCall.trimmed();
        }
        RecordProperty("calls", static_cast<int>(calls));
        RecordProperty("reported_failures_at", failedAt.join(' ').toStdString());
        if (!unsoundAt.isEmpty())
            ADD_FAILURE() << "calls whose fault was not met soundly:\n" << unsoundAt.join('\n').toStdString();
    }

    // Fails an open for reading, then a read, at each call on the files
    // whose paths match; with closeLeftOut, but for the calls of the
    // installation file's last read.
    void WalkOpensAndReads(const QStringList& arguments, const QString& files, const QString& resultFailed = {},
                           bool closeLeftOut = false)
    {
        const QRegularExpression call(files);
        WalkReads([&] {
            WalkCalls(arguments, resultFailed, false, [&](long, const QStringList& trace) {
                std::vector<long> walk;
                std::vector<long> installationFile;
                for (const QString& line : trace) {
                    const QString path = line.mid(line.indexOf(' ') + 1);
                    const long number = line.left(line.indexOf(' ')).toLong();
                    if (call.match(path).hasMatch())
                        walk.push_back(number);
                    if (path.endsWith(".wfi"))
                        installationFile.push_back(number);
                }
                // A read is two calls: the bytes, then the end.
                const std::size_t last = m_kind == "read" ? 2 : 1;
                if (closeLeftOut && installationFile.size() >= last)
                    std::erase_if(walk, [&](long n) { return n >= installationFile[installationFile.size() - last]; });
                EXPECT_FALSE(walk.empty()) << "no call matches " << files.toStdString();
                return walk;
            });
        });
    }

    // The calls the walk fails: "write" (writes, syncs and renames), "open"
    // (opens for reading) or "read".
    QString m_kind = "write";
    // How an open or a read fails: "EIO", or "SHORT" for a read cut short.
    const char* m_readFault = "EIO";
    TestEnvironment m_env;
    QTemporaryDir m_pristine;
    QTemporaryDir m_scratch;
    QString m_site;
};

} // namespace

TEST_F(FaultWalk, ProgrammingRun)
{
    Walk({"program", m_site});
}

// The queue's commit can fail after its rows reached the disk, at the
// journal's last sync: the sample seldom lands there.
TEST_F(FaultWalk, ProgrammingRunAtEachSyncOfTheQueuesJournal)
{
    WalkMatching({"program", m_site}, QRegularExpression("^f(data)?sync .*/NetCommands\\.mdb-journal$"));
}

// The installation-wide settings are saved once a run has rebuilt their
// time-zone order: a save that fails is reported and fails the run.
TEST_F(FaultWalk, ProgrammingRunAtEachCallOfTheInstallationSettingsSave)
{
    WalkMatching({"program", m_site}, QRegularExpression("/Vestrels/GlobalSettings\\.dat"), "Net A failed.", true);
}

// The installation file is written as the run's installation closes: a
// write that fails fails the run, and a clean run after it leaves the file,
// "Data To Program To Network" with it, as a run that never met the fault.
TEST_F(FaultWalk, ProgrammingRunAtEachCallOfTheInstallationFileWrite)
{
    WalkMatching({"program", m_site}, QRegularExpression("\\.wfi(\\.new)?$"), {}, true);
}

// One command stored as the queue stores it, the program killed at each
// write, sync or rename of the queue: no row is left without its file, and
// the next programming run leaves the queue's rows and files matched.
TEST_F(FaultWalk, CommandStoredAloneKilledAtEachStepLeavesNoRowWithoutItsFile)
{
    KeepPristine();
    const Snapshot pristine = Take();
    long calls = 0;
    ASSERT_EQ(Run({"store", m_site}, 0, "EIO", &calls).exitCode, 0);
    const QRegularExpression step("/NetCommands(\\.mdb|/)");
    std::vector<long> steps;
    const QString trace = QString::fromUtf8(ReadWholeFile(m_scratch.filePath("trace")).value_or(QByteArray()));
    for (const QString& line : trace.split('\n', Qt::SkipEmptyParts)) {
        if (step.match(line).hasMatch())
            steps.push_back(line.left(line.indexOf(' ')).toLong());
    }
    ASSERT_GE(steps.size(), 2u) << "the command file and the row's commit";
    for (const long at : steps) {
        SCOPED_TRACE(::testing::Message() << "killed at call " << at << " of " << calls);
        RestorePristine();
        EXPECT_EQ(Run({"store", m_site}, at, "KILL").exitCode, -1) << "the kill";
        ExpectQueueRowsAndFilesMatch(true);
        EXPECT_EQ(Run({"program", m_site}, 0, "EIO").exitCode, 0);
        ExpectSound(pristine);
    }
}

TEST_F(FaultWalk, Backup)
{
    Walk({"backup", m_env.Path("Backups")}, "Auto-backup failed.");
}

// The registry copy and the log are the last of a set moved into place: a
// move that fails fails the backup, and the old set stays whole.
TEST_F(FaultWalk, BackupAtEachRenameOfItsRegistryCopyAndLog)
{
    // A set of the same name to replace.
    ASSERT_EQ(Run({"backup", m_env.Path("Backups")}, 0, "EIO").exitCode, 0);
    WalkMatching({"backup", m_env.Path("Backups")}, QRegularExpression("^rename .*/(RegistyBackup\\.reg|[^/]*\\.wfb)$"),
                 "Auto-backup failed.", true);
}

// A backup killed at any step of replacing a set of its name is completed or
// taken back when the program next meets it, in the backup list or in the
// next backup: it restores whole, as the old set or the new one, and no
// staging folder stays.
TEST_F(FaultWalk, BackupKilledAtEachStepOfReplacingOneOfItsName)
{
    const QString backups = m_env.Path("Backups");
    const QString marker = SiteFolder() + "/Set marker.dat";
    ASSERT_TRUE(WriteWholeFile(marker, "old"));
    ASSERT_EQ(Run({"backup", backups}, 0, "EIO").exitCode, 0);
    QString log;
    for (QDirIterator it(backups, {"*.wfb"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        log = it.next();
    ASSERT_FALSE(log.isEmpty());
    const QString set = QFileInfo(log).path();
    ASSERT_TRUE(WriteWholeFile(marker, "new"));
    KeepPristine();
    const auto setFiles = [this] {
        Snapshot files = Take();
        std::erase_if(files, [](const auto& file) { return !file.first.startsWith("Backups/"); });
        return files;
    };
    const Snapshot oldSet = setFiles();
    long calls = 0;
    ASSERT_EQ(Run({"backup", backups}, 0, "EIO", &calls).exitCode, 0);
    const Snapshot newSet = setFiles();
    ASSERT_NE(oldSet, newSet);
    // Each move into the set's folder or aside, and each sync of the folders.
    const QRegularExpression step(
        "^(rename .*/Backups/[^/]+/(\\.staging-[^/]+/\\.replaced/)?[^/]+|fsync .*/Backups/[^/]+(/\\.staging-[^/]+)?)$");
    std::vector<long> steps;
    const QString trace = QString::fromUtf8(ReadWholeFile(m_scratch.filePath("trace")).value_or(QByteArray()));
    for (const QString& line : trace.split('\n', Qt::SkipEmptyParts)) {
        if (step.match(line.mid(line.indexOf(' ') + 1)).hasMatch())
            steps.push_back(line.left(line.indexOf(' ')).toLong());
    }
    ASSERT_GE(steps.size(), 6u) << "both moves of each of the set's entries";
    bool metOld = false;
    bool metNew = false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "killed at call " << steps[i]);
        RestorePristine();
        EXPECT_EQ(Run({"backup", backups}, steps[i], "KILL").exitCode, -1) << "the kill";
        const bool byNextBackup = i % 2;
        EXPECT_EQ(Run({byNextBackup ? "backup" : "list", backups}, 0, "EIO").exitCode, 0);
        EXPECT_TRUE(QDir(set).entryList({".staging-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
        const Snapshot files = setFiles();
        EXPECT_TRUE(files == newSet || (!byNextBackup && files == oldSet)) << "the set is whole";
        metOld = metOld || files == oldSet;
        metNew = metNew || files == newSet;
        ASSERT_TRUE(WriteWholeFile(marker, "changed since"));
        EXPECT_EQ(Run({"restore", log}, 0, "EIO").exitCode, 0);
        const QByteArray restored = ReadWholeFile(marker).value_or(QByteArray());
        EXPECT_TRUE(restored == (files == oldSet ? "old" : "new")) << restored.toStdString();
    }
    EXPECT_TRUE(metOld && metNew) << "the kills fell both before and inside the moves";
}

TEST_F(FaultWalk, Restore)
{
    Walk({"restore", BackupToRestore()});
}

// A restore killed at any step of its copy, its marks or its moves leaves,
// once the installation is next opened, either the old installation or the
// restored one with every controller marked to be sent its whole memory and
// data to program; never some of its files restored beside others not, nor
// the journal a write cut since left beside the old file rolled into the
// restored one. The opening that finds a restore stopped inside it says what
// it made of it.
TEST_F(FaultWalk, RestoreKilledAtEachStepLeavesTheOldInstallationOrTheRestoredOneMarked)
{
    const QStringList markers = {SiteFolder() + "/Set marker.dat", SiteFolder() + "/Database/Set marker.dat",
                                 SiteFolder() + "/Vestrels/Set marker.dat"};
    for (const QString& marker : markers)
        ASSERT_TRUE(WriteWholeFile(marker, "backup"));
    const QString log = Backup();
    for (const QString& marker : markers)
        ASSERT_TRUE(WriteWholeFile(marker, "since"));
    const QString cards = SiteFolder() + "/Database/Cards.mdb";
    const auto rows = [&]() -> std::optional<qint64> {
        std::optional<qint64> count;
        try {
            const auto database = Database::Open(cards);
            SqlStatement query(database->Handle(), "SELECT COUNT(*) FROM [CardBlocks]");
            if (query.Step())
                count = query.Int64(0);
        } catch (const DatabaseException&) {
        }
        Database::CloseAllConnections();
        return count;
    };
    const std::optional<qint64> rowsOfTheBackup = rows();
    ASSERT_GT(rowsOfTheBackup.value_or(0), 0);
    {
        const auto database = Database::Open(cards);
        database->Execute("DELETE FROM [CardBlocks]");
    }
    Database::CloseAllConnections();
    // A write cut since: its journal holds every page of the file as it
    // was, and the file the backup's pages. Only the journal taken back into
    // the old file, and into no other, gives either time whole.
    const QByteArray since = ReadWholeFile(cards).value_or(QByteArray());
    std::vector<qint64> pages(since.size() / kJournalPageSize);
    std::iota(pages.begin(), pages.end(), 1);
    ASSERT_TRUE(WriteWholeFile(cards + "-journal", HotJournal(since, pages)));
    QDirIterator copy(QFileInfo(log).path(), {"Cards.mdb"}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(copy.hasNext());
    ASSERT_TRUE(WriteWholeFile(cards, ReadWholeFile(copy.next()).value_or(QByteArray())));
    // Which of the backup's time each file holds.
    const auto held = [&] {
        QStringList times;
        for (const QString& marker : markers)
            times << QString::fromUtf8(ReadWholeFile(marker).value_or("<unreadable>"));
        const std::optional<qint64> cardRows = rows();
        times << (cardRows == rowsOfTheBackup ? "backup" : cardRows == 0 ? "since" : "<damaged or mixed>");
        return times;
    };
    const QStringList backup(markers.size() + 1, "backup");
    const auto marked = [&] {
        if (PrivateProfile::GetString("Installation Settings", "Data To Program To Network", {}, m_site) != "1")
            return false;
        const auto database = Database::Open(SiteFolder() + "/Database/Vestrels.mdb");
        SqlStatement unmarked(database->Handle(), "SELECT COUNT(*) FROM Vestrels WHERE (IFNULL(Flags, 0) & 1) = 0");
        const bool all = unmarked.Step() && unmarked.Int64(0) == 0;
        Database::CloseAllConnections();
        return all;
    };
    const auto stagings = [&] {
        return QDir(SiteFolder()).entryList({".merging-*"}, QDir::Dirs | QDir::Hidden);
    };
    // A stopped restore's files still to be moved into place.
    const auto movesLeft = [&] {
        const QString staging = SiteFolder() + '/' + stagings().first();
        if (!QFileInfo::exists(staging + "/.replaced"))
            return false;
        for (QDirIterator it(staging, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            if (!it.next().startsWith(staging + "/.replaced/"))
                return true;
        }
        return false;
    };
    KeepPristine();
    long calls = 0;
    ASSERT_EQ(Run({"restore", log}, 0, "EIO", &calls).exitCode, 0);
    ASSERT_EQ(held(), backup);
    ASSERT_TRUE(marked());
    // The calls on the site's files: a sample of the copy's and the marks',
    // every one of the moves (WARDIX_FAULT_WALK=all: every one).
    const QString site = QFileInfo(SiteFolder()).canonicalFilePath() + '/';
    const bool all = qEnvironmentVariable("WARDIX_FAULT_WALK") == "all";
    std::vector<long> steps;
    const QString trace = QString::fromUtf8(ReadWholeFile(m_scratch.filePath("trace")).value_or(QByteArray()));
    bool moving = false;
    long before = 0;
    for (const QString& line : trace.split('\n', Qt::SkipEmptyParts)) {
        const QString kind = line.section(' ', 1, 1);
        const QString path = line.section(' ', 2);
        if (!path.startsWith(site))
            continue;
        moving = moving || (kind == "rename" && (!path.startsWith(site + ".merging-") || path.contains("/.replaced/")));
        if (all || moving || ++before % 6 == 1)
            steps.push_back(line.section(' ', 0, 0).toLong());
    }
    ASSERT_GE(steps.size(), 10u);
    bool metOld = false;
    bool metRestored = false;
    bool metMovesLeft = false;
    for (const long step : steps) {
        SCOPED_TRACE(::testing::Message() << "killed at call " << step << " of " << calls);
        RestorePristine();
        EXPECT_EQ(Run({"restore", log}, step, "KILL").exitCode, -1) << "the kill";
        const bool stopped = !stagings().isEmpty();
        // An opening that cannot finish the moves refuses the installation
        // and says so; the next one finishes them.
        if (stopped && movesLeft()) {
            metMovesLeft = true;
            EXPECT_EQ(Run({"open", m_site}, 1, "EIO").exitCode, 1);
            EXPECT_TRUE(TaskLogMessages().join('\n').contains(
                "A restore of the installation at " + SiteFolder() + " was stopped before it ended and could not be "
                "completed."))
                << TaskLogMessages().join('\n').toStdString();
            EXPECT_FALSE(stagings().isEmpty());
        }
        EXPECT_EQ(Run({"open", m_site}, 0, "EIO").exitCode, 0) << TaskLogMessages().join('\n').toStdString();
        EXPECT_TRUE(stagings().isEmpty());
        const QStringList times = held();
        const bool restored = times == backup;
        EXPECT_TRUE(restored || times == QStringList(backup.size(), "since")) << times.join(' ').toStdString();
        if (restored) {
            EXPECT_TRUE(marked());
        }
        if (stopped) {
            EXPECT_TRUE(TaskLogMessages().join('\n').contains("A restore of the installation at " + SiteFolder()))
                << TaskLogMessages().join('\n').toStdString();
        }
        metOld = metOld || !restored;
        metRestored = metRestored || restored;
    }
    EXPECT_TRUE(metOld && metRestored && metMovesLeft) << "the kills fell both before and inside the moves";
}

TEST_F(FaultWalk, EventLogSplit)
{
    Walk({"split", m_site, FirstEventDay().addDays(1).toString(Qt::ISODate)});
}

// A split whose new log is renamed into place but whose folder cannot be
// synced must put the old log back, or its rerun finds nothing to archive.
TEST_F(FaultWalk, EventLogSplitAtEachFolderSync)
{
    WalkMatching({"split", m_site, FirstEventDay().addDays(1).toString(Qt::ISODate)},
                 QRegularExpression("^fsync "));
}

TEST_F(FaultWalk, EventLogClear)
{
    Walk({"clear", m_site});
}

// The settings image is merged into every controller's image, and a panel
// file's copy is what the nodes' commands were made from: no read that fails
// sends a panel less than its files say or keeps a copy that says otherwise.
TEST_F(FaultWalk, ProgrammingRunAtEachReadOfAPanelFile)
{
    WalkReads([this] { WalkMatching({"program", m_site}, QRegularExpression("/Vestrels/+[^/]*\\.dat$")); });
}

// A settings file whose open or read fails is not an empty one: no run
// writes the few keys it holds over it, and none says it passed after such
// a refusal. The installation file, the backup's log, the profile and the
// settings every controller shares.
const QString kSettingsFiles = QStringLiteral("(\\.wfi|\\.wfb|/profile\\.ini|/GlobalSettings\\.dat)$");

TEST_F(FaultWalk, ProgrammingRunAtEachOpenAndReadOfASettingsFile)
{
    WalkOpensAndReads({"program", m_site}, kSettingsFiles);
}

TEST_F(FaultWalk, BackupAtEachOpenAndReadOfASettingsFile)
{
    WalkOpensAndReads({"backup", m_env.Path("Backups")}, kSettingsFiles, "Auto-backup failed.");
}

TEST_F(FaultWalk, RestoreAtEachOpenAndReadOfASettingsFile)
{
    WalkOpensAndReads({"restore", BackupToRestore()}, kSettingsFiles);
}

// The installation's close that cannot read its file leaves it marked as
// not closed, as a crash does, and its next opening marks its data to be
// sent: a clean split does not send it, as a clean programming run does.
TEST_F(FaultWalk, EventLogSplitAtEachOpenAndReadOfASettingsFile)
{
    WalkOpensAndReads({"split", m_site, FirstEventDay().addDays(1).toString(Qt::ISODate)}, kSettingsFiles, {}, true);
}

// Any read of a run, at its open or at a read, that fails is met as a write
// that fails: no run passes with a file, a panel's copy or a table wrong, and
// none leaves a settings file stripped or a database replaced.
TEST_F(FaultWalk, ProgrammingRunWhenReadsFail)
{
    WalkReads([this] { Walk({"program", m_site}); });
}

TEST_F(FaultWalk, BackupWhenReadsFail)
{
    WalkReads([this] { Walk({"backup", m_env.Path("Backups")}, "Auto-backup failed."); });
}

TEST_F(FaultWalk, RestoreWhenReadsFail)
{
    const QString log = BackupToRestore();
    WalkReads([&] { Walk({"restore", log}); });
}

// A read of the controller table cut short reads its rows as zeros, which
// a whole-reload mark would write back as rows: the restore fails before
// its moves, or marks a table read whole.
TEST_F(FaultWalk, RestoreWhenAReadOfTheControllerTableIsCutShort)
{
    const QString log = BackupToRestore();
    m_kind = "read";
    m_readFault = "SHORT";
    WalkMatching({"restore", log}, QRegularExpression("^read .*/Vestrels\\.mdb$"));
}
