#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

class CSetEventLog;

// Clearing the event log and moving its older events into an archive file of
// the installation's "Event Logs" folder.
namespace EventLogMaintenance
{
// The split's work file in the "Event Logs" folder, moved into place as the
// archive once whole; a split that was cut leaves it, and it is no archive.
inline constexpr const char* kArchiveWorkFile = "Temp.mdb";

// The date of the page's "mm/dd/yy" text; a two-digit year is the year
// nearest today that ends in those digits ("30" is 2030 and "99" 1999 while
// today is in 2026). Nothing for a text that is not a real date.
std::optional<QDate> ParseSplitDate(const QString& text, const QDate& today);
// The page's text for a date.
QString FormatSplitDate(const QDate& date);
// "<first> - <split>.mdb", both dates "mm dd yy".
QString ArchiveFileName(const QDateTime& firstEvent, const QDate& splitDate);

// Deletes every row of the log; the file and its table stay. False after an
// error, which has been shown.
bool ClearEventLog(CSetEventLog& log);

// Moves every event up to the start of splitDate into a new archive and keeps
// the later ones. The archive is complete and in place before any event
// leaves the current log, and the current log is replaced in one rename, so
// a failure at any point leaves every event in the current log. Closes the
// program-wide event log for the file work and opens it again when it was
// open. Every outcome is shown; true when the log was split.
bool SplitEventLog(const QString& installationFolder, const QDate& splitDate);
} // namespace EventLogMaintenance
