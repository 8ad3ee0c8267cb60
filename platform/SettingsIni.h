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
// QSettings takes them ("section/key"); a value the file holds and no one
// changes is written back as it stands.
class SettingsIni
{
public:
    // None when a line is neither a section, a key and its value nor a
    // comment: the file is not what it should be.
    static std::optional<SettingsIni> Parse(const QByteArray& bytes);
    // Sections and keys in QSettings' order, so that either reads the other's.
    QByteArray Text() const;

    // The value as QSettings' toString gives it; none when there is no key.
    std::optional<QString> Value(const QString& key) const;
    void SetValue(const QString& key, const QVariant& value);
    // The key and every key below it.
    void Remove(const QString& key);
    // The groups and the keys directly below a group (the empty one for the
    // top), sorted, as QSettings' childGroups and childKeys give them.
    QStringList ChildGroups(const QString& group) const;
    QStringList ChildKeys(const QString& group) const;

private:
    QStringList Children(const QString& group, bool groups) const;

    // By key, each value as the file writes it.
    std::map<QString, QByteArray> m_values;
};
