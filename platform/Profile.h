#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// The program's own settings (the user's profile), by section and key, in
// the ini file QSettings keeps for organisation "Quorin" and application
// "Wardix", in its format. The environment variable WARDIX_PROFILE, or
// SetLocation, points it at another file so that tests never touch the
// user's real profile.
namespace Profile {

// A profile that is there but cannot be read is told once, naming the file,
// and gives the defaults.
int GetInt(const QString& section, const QString& key, int defaultValue);
QString GetString(const QString& section, const QString& key, const QString& defaultValue = {});
// The same, but none when the profile cannot be read.
std::optional<QString> ReadString(const QString& section, const QString& key, const QString& defaultValue = {});
// A line of the file that is neither a section, a key with "=" nor a ";"
// comment is passed over, as QSettings passes over it; a write that changes
// no value leaves the file as it stands, and one that does drops such lines.
// Each write makes the file's folder when there is none yet. A write the
// file system refused leaves the file as it was, is shown naming the file,
// and gives false. So does any write once a read failed: what the program
// holds may be defaults taken for settings it could not read.
bool WriteInt(const QString& section, const QString& key, int value);
bool WriteString(const QString& section, const QString& key, const QString& value);
bool RemoveKey(const QString& section, const QString& key);
struct Value
{
    QString section;
    QString key;
    QVariant value;
};
// Every value in one write of the file: all are written or none.
bool WriteValues(const std::vector<Value>& values);
// Every key of the section removed and the values written, in one write.
bool ReplaceSection(const QString& section, const std::vector<Value>& values);
// Whether a write, or a read, failed since the program started or the
// location last changed.
bool HasFailedWrite();
bool HasFailedRead();

QStringList Sections();
QStringList Keys(const QString& section);

// An empty path returns to the default location.
void SetLocation(const QString& file);
QString Location();

} // namespace Profile
