/*
 * Reads and edits Windows-style INI files as a list of lines, so comments, blank lines and unknown
 * lines survive a write. IniLines loads a file, finds sections and keys case-insensitively and
 * changes single lines. Contents keeps loaded lines for repeated lookups. Each write loads the
 * file afresh, applies all its entries and saves the whole file only when something changed.
 */
#include "platform/PrivateProfile.h"

#include "platform/Archive.h"
#include "platform/DurableFiles.h"

#include <QStringDecoder>

#include <limits>

namespace {

// Files written by older copies hold one byte per character; a file that is
// not valid UTF-8 is one of them.
QString Decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // On any decoding error the bytes are taken one character each, as Latin-1.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QString StripQuotes(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        // Only a matching pair comes off: "x" gives x, but 'x" stays as it is.
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// A read trims a value and takes one pair of quotes off it, as Windows
// does: a value that would not read back as it stands (quotes or blanks of
// its own at an end) is written inside one more pair.
QString StoredValue(const QString& value)
{
    // " a" trims to "a", which differs, so it is written as "" a"" and reads back, trimmed and
    // unquoted, as " a". A plain "x" is written as it stands.
    return StripQuotes(value.trimmed()) == value ? value : QLatin1Char('"') + value + QLatin1Char('"');
}

struct IniLines
{
    QStringList lines;

    static std::optional<IniLines> Load(const QString& file)
    {
        const std::optional<QByteArray> bytes = ReadWholeFileOrEmpty(file);
        if (!bytes)
            return std::nullopt;
        IniLines ini;
        if (bytes->isEmpty())
            return ini;
        ini.lines = Decode(*bytes).split(QLatin1Char('\n'));
        for (QString& line : ini.lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        }
        // A file ending in a newline splits into a trailing empty string; dropping it stops Save,
        // which ends every line with CRLF, from adding a blank line on each round trip.
        if (!ini.lines.isEmpty() && ini.lines.last().isEmpty())
            ini.lines.removeLast();
        return ini;
    }

    bool Save(const QString& file) const
    {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += line.toUtf8() + "\r\n";
        return WriteWholeFile(file, bytes);
    }

    // False when nothing changed.
    bool Set(const QString& section, const QString& key, const std::optional<QString>& value)
    {
        const QString stored = value ? StoredValue(*value) : QString();
        const QString line = value ? key + QLatin1Char('=') + stored : QString();
        const qsizetype header = FindSection(section);
        // A missing section is appended at the file's end with the key; deleting from a missing
        // section is no change.
        if (header < 0) {
            if (!value)
                return false;
            lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
            return true;
        }
        const qsizetype at = FindKey(header, key);
        if (at >= 0) {
            // This counts as a change even when the stored value is the same. The line is rebuilt,
            // so spacing around '=' is lost.
            if (value) // the key keeps the spelling it already has
                lines[at] = KeyValue(lines[at])->first + QLatin1Char('=') + stored;
            else
                lines.removeAt(at);
            return true;
        }
        if (!value)
            return false;
        // A new key goes after the section's last non-blank line.
        qsizetype insertAt = SectionEnd(header);
        // With the header at 2, "a=1" at 3, a blank line at 4 and "[next]" at 5, SectionEnd gives
        // 5 and this steps back to 4, keeping the blank line before the next header.
        while (insertAt > header + 1 && lines[insertAt - 1].trimmed().isEmpty())
            --insertAt;
        lines.insert(insertAt, line);
        return true;
    }

    static std::optional<QString> SectionName(const QString& line)
    {
        const QString t = line.trimmed();
        if (!t.startsWith(QLatin1Char('[')))
            return std::nullopt;
        const qsizetype end = t.indexOf(QLatin1Char(']'));
        if (end < 0)
            return std::nullopt;
        // Text after the first ']' is ignored: "[ Main ] ;x" names Main.
        return t.mid(1, end - 1).trimmed();
    }

    static bool SameName(const QString& a, const QString& b)
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }

    // Index of the section's header line, or -1.
    qsizetype FindSection(const QString& section) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto name = SectionName(lines[i]);
            if (name && SameName(*name, section))
                return i;
        }
        return -1;
    }

    // One past the section's last line.
    qsizetype SectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        // Any header ends the section, even a repeat of the same name; FindSection returns the
        // first match, so keys under a later duplicate are never found.
        while (i < lines.size() && !SectionName(lines[i]))
            ++i;
        return i;
    }

    static std::optional<std::pair<QString, QString>> KeyValue(const QString& line)
    {
        const QString t = line.trimmed();
        // Lines starting with ';' and lines without '=' are not entries.
        if (t.startsWith(QLatin1Char(';')))
            return std::nullopt;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return std::nullopt;
        return std::make_pair(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }

    qsizetype FindKey(qsizetype header, const QString& key) const
    {
        const qsizetype end = SectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            const auto kv = KeyValue(lines[i]);
            if (kv && SameName(kv->first, key))
                return i;
        }
        return -1;
    }
};

} // namespace

namespace PrivateProfile {

QString Contents::GetString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const IniLines ini{m_lines};
    const qsizetype header = ini.FindSection(section);
    if (header < 0)
        return defaultValue;
    const qsizetype at = ini.FindKey(header, key);
    if (at < 0)
        return defaultValue;
    // FindKey found the line through KeyValue, so the result is present.
    return StripQuotes(IniLines::KeyValue(ini.lines[at])->second);
}

int Contents::GetInt(const QString& section, const QString& key, int defaultValue) const
{
    const QString value = GetString(section, key, QString());
    // Only an absent or empty value gives the default; "abc" gives 0.
    if (value.isEmpty())
        return defaultValue;
    qsizetype i = 0;
    bool negative = false;
    if (value[0] == QLatin1Char('-') || value[0] == QLatin1Char('+')) {
        negative = value[0] == QLatin1Char('-');
        ++i;
    }
    qint64 result = 0;
    // Optional sign, then ASCII digits up to the first other character: "12ab" gives 12. isDigit
    // alone would accept digits of other scripts. The value is capped at each step, so the qint64
    // cannot overflow: "99999999999" gives 2147483647 and "-99999999999" gives -2147483647.
    for (; i < value.size() && value[i].isDigit() && value[i].unicode() < 128; ++i) {
        result = result * 10 + (value[i].unicode() - '0');
        if (result > std::numeric_limits<int>::max())
            result = std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -result : result);
}

QStringList Contents::GetKeys(const QString& section) const
{
    const IniLines ini{m_lines};
    QStringList keys;
    const qsizetype header = ini.FindSection(section);
    if (header < 0)
        return keys;
    const qsizetype end = ini.SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (const auto kv = IniLines::KeyValue(ini.lines[i]))
            keys << kv->first;
    }
    return keys;
}

std::optional<Contents> Read(const QString& file)
{
    std::optional<IniLines> ini = IniLines::Load(file);
    if (!ini)
        return std::nullopt;
    Contents contents;
    contents.m_lines = std::move(ini->lines);
    return contents;
}

QString GetString(const QString& section, const QString& key, const QString& defaultValue,
                  const QString& file)
{
    // A file that cannot be read behaves as an empty one and gives the default.
    return Read(file).value_or(Contents()).GetString(section, key, defaultValue);
}

int GetInt(const QString& section, const QString& key, int defaultValue, const QString& file)
{
    return Read(file).value_or(Contents()).GetInt(section, key, defaultValue);
}

QStringList GetKeys(const QString& section, const QString& file)
{
    return Read(file).value_or(Contents()).GetKeys(section);
}

bool WriteString(const QString& section, const QString& key, const std::optional<QString>& value,
                 const QString& file)
{
    return WriteStrings({{section, key, value}}, file);
}

bool WriteStrings(const std::vector<Entry>& entries, const QString& file)
{
    std::optional<IniLines> ini = IniLines::Load(file);
    if (!ini)
        return false;
    bool changed = false;
    for (const Entry& entry : entries)
        changed = ini->Set(entry.section, entry.key, entry.value) || changed;
    // Nothing changed, for example when deleting a key that is absent, counts as success without a
    // write.
    return !changed || ini->Save(file);
}

bool DeleteSection(const QString& section, const QString& file)
{
    std::optional<IniLines> ini = IniLines::Load(file);
    if (!ini)
        return false;
    const qsizetype header = ini->FindSection(section);
    // An absent section counts as success, and nothing is written.
    if (header < 0)
        return true;
    // The header and every line up to the next header go, comments and blank lines included.
    ini->lines.remove(header, ini->SectionEnd(header) - header);
    return ini->Save(file);
}

} // namespace PrivateProfile
