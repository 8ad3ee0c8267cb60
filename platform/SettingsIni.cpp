#include "platform/SettingsIni.h"

#include "platform/SettingsIniEscapes.h"

#include <QByteArrayView>

#include <algorithm>

using namespace SettingsIniEscapes;

namespace {

const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray kNoValue = QByteArrayLiteral("@Invalid()");
const QString kTextStart = QStringLiteral("@String(");
// The section of keys that have none; a section of that name is written
// with a '%' before it.
const QByteArray kGeneral = QByteArrayLiteral("General");
const QByteArray kEscapedSlash = QByteArrayLiteral("%2F");

bool IsLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct Line
{
    QByteArrayView text;
    // The first '=' outside quotes, in text; -1 when there is none.
    qsizetype equals = -1;
};

// The next line from pos on, as QSettings splits them: blanks and comment
// lines before it are skipped; it ends at a line break or a ';' outside
// quotes, and a backslash takes the next character (a line break too) in.
std::optional<Line> NextLine(QByteArrayView data, qsizetype& pos)
{
    const qsizetype size = data.size();
    qsizetype start = pos;
    while (start < size && IsLineSpace(data[start]))
        ++start;
    Line line;
    bool inQuotes = false;
    qsizetype i = start;
    for (; i < size; ++i) {
        const char c = data[i];
        if (c == '=' && !inQuotes && line.equals < 0) {
            line.equals = i;
        } else if ((c == '\n' || c == '\r') && !inQuotes) {
            break;
        } else if (c == '\\' && i + 1 < size) {
            const char next = data[++i];
            if (i + 1 < size && (next == '\n' || next == '\r') && (data[i + 1] == '\n' || data[i + 1] == '\r')
                && data[i + 1] != next)
                ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';' && i == start) {
            while (i < size && data[i] != '\n' && data[i] != '\r')
                ++i;
            while (i < size && IsLineSpace(data[i]))
                ++i;
            start = i--;
        } else if (c == ';' && !inQuotes) {
            break;
        }
    }
    pos = i;
    if (i == start)
        return std::nullopt;
    line.text = data.sliced(start, i - start);
    if (line.equals >= 0)
        line.equals -= start;
    return line;
}

// A value the file's end cut off (a quote left open, a last backslash)
// would take the next line in once another follows it: such a value is
// kept as it reads, spelled anew.
QByteArray StandingAlone(const QByteArray& value)
{
    const QByteArray line = "k=" + value;
    const QByteArray followed = line + "\n;";
    qsizetype pos = 0;
    const std::optional<Line> first = NextLine(followed, pos);
    if (first && first->text == line)
        return value;
    return EscapedText(UnescapedText(value).value_or(QString()));
}

// What a section line names, as the start of its keys' paths.
QString SectionPrefix(QByteArrayView name)
{
    const QByteArray text = name.toByteArray();
    if (text.compare(kGeneral, Qt::CaseInsensitive) == 0)
        return QString();
    if (text.compare('%' + kGeneral, Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(text.mid(1)) + u'/';
    return UnescapedKey(name) + u'/';
}

// QSettings writes a section whose name is "general" in any case as
// "[%General]", which reads back as "General": the name is kept as it is.
QByteArray SectionLine(const QString& section)
{
    const QByteArray name = EscapedKey(section);
    if (name.isEmpty())
        return '[' + kGeneral + "]\n";
    if (name.compare(kGeneral, Qt::CaseInsensitive) == 0)
        return "[%" + name + "]\n";
    return '[' + name + "]\n";
}

// A key as its section spells it. QSettings writes a '/' as '\', which at
// a key's end takes the '=' in, and drops it at the start of a key of the
// top section: there it is written as %2F, so the key reads back as the
// file named it.
QByteArray KeyText(const QString& key)
{
    QByteArray text = EscapedKey(key);
    if (key.startsWith(u'/'))
        text.replace(0, 1, kEscapedSlash);
    if (key.endsWith(u'/') && text.endsWith('\\'))
        text.replace(text.size() - 1, 1, kEscapedSlash);
    return text;
}

QByteArray ValueText(const QVariant& value)
{
    if (!value.isValid())
        return kNoValue;
    QString text = value.toString();
    // A leading '@' marks a typed value: a text that starts with one doubles
    // it, and one holding a NUL character is marked as text.
    if (text.contains(QChar(0)))
        text = kTextStart + text + u')';
    else if (text.startsWith(u'@'))
        text.prepend(u'@');
    return EscapedText(text);
}

} // namespace

SettingsIni SettingsIni::Parse(const QByteArray& bytes)
{
    QByteArrayView data(bytes);
    if (data.startsWith(kUtf8Mark))
        data = data.sliced(kUtf8Mark.size());
    SettingsIni settings;
    QString prefix;
    qsizetype pos = 0;
    while (const std::optional<Line> line = NextLine(data, pos)) {
        if (line->text.startsWith('[')) {
            // A section left open takes the rest of its line.
            const qsizetype end = line->text.indexOf(']');
            prefix = SectionPrefix(line->text.sliced(1, (end < 0 ? line->text.size() : end) - 1).trimmed());
        } else if (line->equals >= 0) {
            settings.m_values[prefix + UnescapedKey(line->text.first(line->equals).trimmed())] =
                StandingAlone(line->text.sliced(line->equals + 1).toByteArray());
        }
    }
    return settings;
}

QByteArray SettingsIni::Text() const
{
    // A key's section is what comes before its first '/'; a key that starts
    // with one is of the top section.
    std::map<QString, std::map<QString, QByteArray>> sections;
    for (const auto& [key, value] : m_values) {
        const qsizetype slash = key.indexOf(u'/');
        if (slash <= 0)
            sections[QString()][key] = value;
        else
            sections[key.left(slash)][key.mid(slash + 1)] = value;
    }
    QByteArray text;
    for (const auto& [section, keys] : sections) {
        if (!text.isEmpty())
            text += '\n';
        text += SectionLine(section);
        for (const auto& [key, value] : keys)
            text += KeyText(key) + '=' + value + '\n';
    }
    return text;
}

std::optional<QString> SettingsIni::Value(const QString& key) const
{
    if (key.isEmpty())
        return std::nullopt;
    const auto found = m_values.find(NormalizedKey(key));
    if (found == m_values.end())
        return std::nullopt;
    const std::optional<QString> text = UnescapedText(found->second);
    if (!text || *text == QLatin1String(kNoValue))
        return QString();
    if (text->startsWith(kTextStart) && text->endsWith(u')'))
        return text->sliced(kTextStart.size()).chopped(1);
    if (text->startsWith(QLatin1String("@@")))
        return text->mid(1);
    return text;
}

void SettingsIni::SetValue(const QString& key, const QVariant& value)
{
    if (!key.isEmpty())
        m_values[NormalizedKey(key)] = ValueText(value);
}

void SettingsIni::Remove(const QString& key)
{
    const QString removed = NormalizedKey(key);
    if (removed.isEmpty()) {
        m_values.clear();
        return;
    }
    const QString below = removed + u'/';
    std::erase_if(m_values,
                  [&](const auto& entry) { return entry.first == removed || entry.first.startsWith(below); });
}

QStringList SettingsIni::Children(const QString& group, bool groups) const
{
    QString prefix = NormalizedKey(group);
    if (!prefix.isEmpty())
        prefix += u'/';
    QStringList names;
    for (auto entry = m_values.lower_bound(prefix); entry != m_values.end() && entry->first.startsWith(prefix);
         ++entry) {
        const QString rest = entry->first.mid(prefix.size());
        const qsizetype slash = rest.indexOf(u'/');
        if (groups && slash >= 0)
            names << rest.left(slash);
        else if (!groups && slash < 0)
            names << rest;
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QStringList SettingsIni::ChildGroups(const QString& group) const
{
    return Children(group, true);
}

QStringList SettingsIni::ChildKeys(const QString& group) const
{
    return Children(group, false);
}

QString SettingsIni::NormalizedKey(const QString& key)
{
    return key.split(u'/', Qt::SkipEmptyParts).join(u'/');
}
