/*
 * Builds the text of the scheduled-run log and writes it to TaskSchedulerLog.txt in the program
 * folder. StartLine, ResultLines and EndLine produce the pieces with \n line ends. WriteStart
 * opens or creates the log and adds the header ahead of the start line; Append adds later pieces
 * only to a log that already exists. On the way out, ToFileText turns every \n into CRLF and
 * encodes the text as UTF-8.
 */
#include "app/TaskSchedulerLog.h"

#include "app/TaskLogMessageBoxes.h"
#include "link/NetRunResults.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QLocale>

namespace TaskSchedulerLog {

namespace {

// The format gives the full month name, a two-digit day, a four-digit year and 24-hour time.
QString Stamp(const QDateTime& now)
{
    // Month names stay English whatever the machine's language.
    return QLocale::c().toString(now, QStringLiteral("MMMM dd, yyyy HH:mm"));
}

QByteArray ToFileText(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toUtf8();
}

QString NetworkLines(const std::array<int, kTaskNetworkCount>& results, const NetReasonLines& reasons,
                     bool runFailed, const QString& runReason, const NetReasonLines& notes, const char* passed,
                     const char* failed)
{
    QString text;
    for (int net = 0; net < kTaskNetworkCount; ++net) {
        // Network index 0 is lettered A and index 2 is lettered C.
        const QChar letter(u'A' + net);
        const QString note = TaskLogMessageBoxes::AsLogLine(notes[static_cast<std::size_t>(net)]);
        // A network's note is written only when the network took part, and it comes before its
        // result line.
        if (!note.isEmpty() && results[net] != kTaskNetUnused)
            text += QLatin1Char('\n') + note;
        // A passed network is logged as failed when the run failed otherwise, with runReason or
        // kRunFailedReason as its reason; an unused network writes nothing. For {passed, failed,
        // unused...} with runFailed false, the output is "\nNet A passed.", then B's reason line,
        // then "\nNet B failed.".
        if (results[net] == kTaskNetPassed && !runFailed) {
            text += QString::fromLatin1(passed).arg(letter);
        } else if (results[net] == kTaskNetPassed || results[net] == kTaskNetFailed) {
            const QString reason = results[net] == kTaskNetPassed
                                       ? (runReason.isEmpty() ? QString::fromLatin1(kRunFailedReason)
                                                              : TaskLogMessageBoxes::AsLogLine(runReason))
                                       : TaskLogMessageBoxes::AsLogLine(reasons[static_cast<std::size_t>(net)]);
            if (!reason.isEmpty())
                text += QLatin1Char('\n') + reason;
            text += QString::fromLatin1(failed).arg(letter);
        }
    }
    return text;
}

} // namespace

QString FilePath()
{
    return ProgramFolder() + QStringLiteral("/TaskSchedulerLog.txt");
}

QString StartLine(TaskMode mode, const QDateTime& now, const QString& installation)
{
    // Start lines begin with two newlines, so each run follows a blank line.
    const char* format = mode == TaskMode::Backup    ? "\n\n%1 Start-auto backup for %2"
                         : mode == TaskMode::SetTime ? "\n\n%1 Start-auto time set for %2"
                                                     : "\n\n%1 Start auto-update for %2";
    return QString::fromLatin1(format).arg(Stamp(now), installation);
}

QString ResultLines(TaskMode mode, const std::array<int, kTaskNetworkCount>& netResults, int backupResult,
                    const NetReasonLines& reasons, bool runFailed, const NetReasonLines& notes,
                    const QString& runReason)
{
    switch (mode) {
    case TaskMode::Update:
        return NetworkLines(netResults, reasons, runFailed, runReason, notes, "\nNet %1 passed.", "\nNet %1 failed.");
    case TaskMode::SetTime:
        return NetworkLines(netResults, reasons, runFailed, runReason, notes, "\nNet %1 time set.",
                            "\nNet %1 set time failed.");
    case TaskMode::Backup:
        // A backup passes only with backupResult 1 and no run-wide failure.
        return backupResult == 1 && !runFailed ? QStringLiteral("\nAuto-backup passed.")
                                               : QStringLiteral("\nAuto-backup failed.");
    case TaskMode::None:
        break;
    }
    // TaskMode::None, or any other value, has no result lines.
    return QString();
}

namespace {
NetReasonLines LinesOfEachNetwork(QString (*lineOf)(int net))
{
    NetReasonLines lines;
    for (int net = 1; net <= kTaskNetworkCount; ++net)
        lines[static_cast<std::size_t>(net - 1)] = lineOf(net);
    return lines;
}
} // namespace

NetReasonLines NetReasons()
{
    return LinesOfEachNetwork(&NetRunResults::ReasonLine);
}

NetReasonLines NetNotes()
{
    return LinesOfEachNetwork(&NetRunResults::NoteLine);
}

QString EndLine(TaskMode mode, const QDateTime& now, const QString& installation)
{
    const char* format = mode == TaskMode::Backup    ? "\n%1 End auto-backup for %2"
                         : mode == TaskMode::SetTime ? "\n%1 End-auto time set for %2"
                                                     : "\n%1 End auto-update for %2";
    return QString::fromLatin1(format).arg(Stamp(now), installation);
}

bool WriteStart(const QString& path, const QString& startLine)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // Only the first line is checked, after trimming and ignoring case.
    const QString first = QString::fromLatin1(file.readLine()).trimmed();
    QByteArray text;
    // The header goes at the end, never over what the log already holds.
    if (first.compare(QLatin1String(kHeader), Qt::CaseInsensitive) != 0)
        text += ToFileText(QString::fromLatin1(kHeader));
    text += ToFileText(startLine);
    // Also returns false when the write is short.
    return file.seek(file.size()) && file.write(text) == text.size();
}

bool Append(const QString& path, const QString& text)
{
    QFile file(path);
    // The exists check keeps Append from creating a log that WriteStart never started.
    if (!file.exists() || !file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = ToFileText(text);
    return file.write(bytes) == bytes.size();
}

} // namespace TaskSchedulerLog
