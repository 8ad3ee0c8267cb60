#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>

// Settings in the ini format QSettings reads and writes (sections, escaped
// keys, quoted and escaped values), parsed from bytes and written to bytes
// in memory: reading them needs no file of their own. Keys are paths as
// QSettings takes them ("section/key"), normalised as it normalises them; a
// value the file holds and no one changes is written back as it stands.
class SettingsIni
{
public:
    // As QSettings reads a file: a line that is neither a section, a key and
    // its value nor a ";" comment (a "# note", a stray word) is passed over,
    // and is not written back.
    static SettingsIni Parse(const QByteArray& bytes);
    // Sections and keys in QSettings' order, so that either reads the other's.
    QByteArray Text() const;

    // The value as QSettings' toString gives it; none when there is no key.
    std::optional<QString> Value(const QString& key) const;
    // An empty key is no key: nothing is set.
    void SetValue(const QString& key, const QVariant& value);
    // The key and every key below it; every key when it names none.
    void Remove(const QString& key);
    // The groups and the keys directly below a group (the empty one for the
    // top), sorted, as QSettings' childGroups and childKeys give them.
    QStringList ChildGroups(const QString& group) const;
    QStringList ChildKeys(const QString& group) const;

    // The key as QSettings asks for it: no '/' at either end, none doubled.
    static QString NormalizedKey(const QString& key);

private:
    QStringList Children(const QString& group, bool groups) const;

    // By key as the file names it, each value as the file writes it. A key
    // of the file that is not normalised cannot be asked for, as in
    // QSettings, but is listed and written back.
    std::map<QString, QByteArray> m_values;
};
