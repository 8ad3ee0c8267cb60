#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// How QSettings' ini format spells keys and values.
namespace SettingsIniEscapes {

// Letters, digits, '_', '-' and '.' as they are, '/' as '\', any other
// character as %XX, or %UXXXX above U+00FF.
QByteArray EscapedKey(const QString& key);
QString UnescapedKey(QByteArrayView key);

// UTF-8, control characters, quotes and backslashes escaped, the whole in
// quotes when it holds ';', ',' or '=' or starts or ends with a blank.
QByteArray EscapedText(const QString& text);
// A value as the file spells it, read back; none for a list (a comma
// outside quotes), which QSettings gives as no text.
std::optional<QString> UnescapedText(QByteArrayView value);

} // namespace SettingsIniEscapes
