/*
 * Turns setting keys and values into the escaped byte form of the ini file and back. Keys carry
 * '/' as a backslash and other characters outside letters, digits, '_', '-' and '.' as %XX or
 * %UXXXX hex codes. Values carry backslash escapes and quotes, and the writer adds quotes when a
 * ';', ',' or '=' appears or a space starts or ends the text. The reader undoes both and gives no
 * text for a value that a comma outside quotes makes a list.
 */
#include "platform/SettingsIniEscapes.h"

namespace {

constexpr int kHexBase = 16;
constexpr int kOctalBase = 8;
constexpr int kByteDigits = 2;
constexpr int kWideDigits = 4;
// Characters up to this one fit a key's two-digit %XX form; above it the four-digit %UXXXX form is
// used.
constexpr char16_t kLastByteChar = 0xFF;
// Below this, a character with no letter escape is written as \x and its hex digits.
constexpr char16_t kFirstPrintable = 0x20;

bool IsPlainKeyChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-'
           || c == u'.';
}

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The digit's value, or -1 when c is no digit of base: '9' in base 8 gives 9, which is not below
// 8, so -1.
int DigitValue(char c, int base)
{
    const int value = c >= '0' && c <= '9' ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : base;
    return value < base ? value : -1;
}

// Upper-case hex padded with zeros on the left: 0x7 with two digits gives "07".
QByteArray Hex(char16_t c, int digits)
{
    return QByteArray::number(c, kHexBase).toUpper().rightJustified(digits, '0');
}

// The escapes written as a backslash and one letter; the writer spells
// each control character it does not name as \x and hex digits.
const struct
{
    char letter;
    char16_t character;
} kLetterEscapes[] = {{'a', u'\a'}, {'b', u'\b'}, {'f', u'\f'}, {'n', u'\n'}, {'r', u'\r'}, {'t', u'\t'},
                      {'v', u'\v'}, {'"', u'"'},  {'\\', u'\\'}};

// The reader also takes these two.
const struct
{
    char letter;
    char16_t character;
} kReadOnlyEscapes[] = {{'?', u'?'}, {'\'', u'\''}};

std::optional<char16_t> LetterEscaped(char letter)
{
    for (const auto& escape : kLetterEscapes) {
        if (escape.letter == letter)
            return escape.character;
    }
    for (const auto& escape : kReadOnlyEscapes) {
        if (escape.letter == letter)
            return escape.character;
    }
    return std::nullopt;
}

// Only the first table is searched, so '?' and '\'' are written as they are.
std::optional<char> EscapeLetter(char16_t c)
{
    for (const auto& escape : kLetterEscapes) {
        if (escape.character == c)
            return escape.letter;
    }
    return std::nullopt;
}

// The digits of a numeric escape from pos on; only the low 16 bits are kept,
// as QSettings keeps them.
QChar NumberEscaped(QByteArrayView value, qsizetype& pos, int base)
{
    unsigned number = 0;
    // Digits are taken until a byte that is no digit of base; pos is left on that byte.
    for (int digit = 0; pos < value.size() && (digit = DigitValue(value[pos], base)) >= 0; ++pos)
        number = number * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    return QChar(static_cast<char16_t>(number));
}

} // namespace

namespace SettingsIniEscapes {

// For example "a/b é" becomes "a\b%20%E9": the space and 0xE9 take two hex digits each.
QByteArray EscapedKey(const QString& key)
{
    QByteArray escaped;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u == u'/')
            escaped += '\\';
        else if (IsPlainKeyChar(u))
            escaped += static_cast<char>(u);
        else if (u <= kLastByteChar)
            escaped += '%' + Hex(u, kByteDigits);
        else
            escaped += "%U" + Hex(u, kWideDigits);
    }
    return escaped;
}

QString UnescapedKey(QByteArrayView key)
{
    const QString text = QString::fromUtf8(key);
    QString unescaped;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\\') {
            unescaped += u'/';
            ++i;
            continue;
        }
        // A 'U' after '%' asks for four hex digits, otherwise two, so "%41" gives 'A'. When they
        // do not parse, the '%' is kept as a plain character and reading goes on after it.
        const qsizetype first = i + 1 < text.size() && text[i + 1] == u'U' ? i + 2 : i + 1;
        const int digits = first == i + 2 ? kWideDigits : kByteDigits;
        bool ok = false;
        const ushort code = c == u'%' && first + digits <= text.size()
                                ? QStringView(text).sliced(first, digits).toUShort(&ok, kHexBase)
                                : 0;
        if (ok) {
            unescaped += QChar(code);
            i = first + digits;
        } else {
            unescaped += c;
            ++i;
        }
    }
    return unescaped;
}

QByteArray EscapedText(const QString& text)
{
    QByteArray escaped;
    QString plain; // written as UTF-8
    bool quoted = false;
    // After a numeric escape a hex digit would read as more of it.
    bool afterNumber = false;
    // Plain characters are gathered and written as UTF-8 before each escape, so the order of the
    // text holds.
    const auto flush = [&] {
        escaped += plain.toUtf8();
        plain.clear();
    };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // One of these anywhere in the text quotes the whole value.
        if (u == u';' || u == u',' || u == u'=')
            quoted = true;
        // A NUL then '1' is written \0\x31, not \01. The flag stays set, so a run of hex digits is
        // escaped digit by digit.
        if (afterNumber && IsHexDigit(u)) {
            flush();
            escaped += "\\x" + QByteArray::number(u, kHexBase);
            continue;
        }
        afterNumber = false;
        if (u == 0) {
            flush();
            escaped += "\\0";
            afterNumber = true;
        } else if (const std::optional<char> letter = EscapeLetter(u)) {
            flush();
            escaped += '\\';
            escaped += *letter;
        } else if (u < kFirstPrintable) {
            flush();
            escaped += "\\x" + QByteArray::number(u, kHexBase);
            afterNumber = true;
        } else {
            plain += c;
        }
    }
    flush();
    // Quotes also keep a leading or trailing space that reading would trim.
    if (quoted || escaped.startsWith(' ') || escaped.endsWith(' '))
        return '"' + escaped + '"';
    return escaped;
}

std::optional<QString> UnescapedText(QByteArrayView value)
{
    QString text;
    bool list = false;
    bool inQuotes = false;
    // Blanks at the end of an item are dropped unless it had quotes or
    // they came from an escape.
    bool quoted = false;
    qsizetype kept = 0;
    qsizetype i = 0;
    const qsizetype size = value.size();
    const auto skipBlanks = [&] {
        while (i < size && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        kept = text.size();
    };
    skipBlanks();
    while (i < size) {
        const char c = value[i];
        if (c == '\\') {
            kept = text.size();
            // A backslash at the very end is dropped.
            if (++i == size)
                break;
            const char letter = value[i++];
            if (const std::optional<char16_t> escaped = LetterEscaped(letter)) {
                text += QChar(*escaped);
            } else if (letter == 'x' && i < size && IsHexDigit(static_cast<uchar>(value[i]))) {
                text += NumberEscaped(value, i, kHexBase);
            } else if (letter >= '0' && letter <= '7') {
                // The octal digits begin at the letter itself, so i steps back onto it: \101 gives
                // 'A'.
                text += NumberEscaped(value, --i, kOctalBase);
            } else if ((letter == '\n' || letter == '\r') && i < size && (value[i] == '\n' || value[i] == '\r')
                       && value[i] != letter) {
                ++i; // a line continued: the break is dropped
            } // any other letter is dropped with its backslash
            kept = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            // After a closing quote, the blanks are skipped and kept marks where the final trim
            // must stop.
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            list = true;
            // Each item starts the text anew; once the list flag is set, the result is no text
            // whatever follows.
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            // A run up to the next backslash, quote or comma is decoded as UTF-8 in one piece.
            qsizetype end = i + 1;
            while (end < size && value[end] != '\\' && value[end] != '"' && value[end] != ',')
                ++end;
            text += QString::fromUtf8(value.sliced(i, end - i));
            i = end;
        }
    }
    // Only blanks after the last escape or quote are trimmed: for an escaped tab followed by a
    // space, only the space goes.
    if (!quoted) {
        qsizetype end = text.size();
        while (end > kept && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
            --end;
        text.truncate(end);
    }
    if (list)
        return std::nullopt;
    return text;
}

} // namespace SettingsIniEscapes
