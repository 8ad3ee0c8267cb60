/*
 * Reads an installation file's version text and takes its leading number. A version in 1.x is
 * rewritten in the file as "2.00", but the caller still gets the value that was read.
 */
#include "database/InstallationVersion.h"

#include "platform/PrivateProfile.h"

#include <QByteArray>

#include <charconv>

namespace {

const QString kVersionSection = QStringLiteral("Version");
const QString kVersionKey = QStringLiteral("Installation Version");
const QString kRewrittenVersion = QStringLiteral("2.00");
constexpr double kFirstWardixVersion = 1.0;
constexpr double kCurrentVersion = 2.0;
// The text is cut to this many characters before it is parsed.
constexpr int kVersionBufferChars = 49;

// atof in the C locale: leading blanks, then the longest number; anything else is 0.
double ParseLeadingNumber(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    double value = 0.0;
    // from_chars leaves value at 0 when no number begins the text; for example "1.50 beta" gives
    // 1.5.
    std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    return value;
}

} // namespace

std::optional<double> ReadInstallationVersion(const QString& path)
{
    const std::optional<PrivateProfile::Contents> file = PrivateProfile::Read(path);
    if (!file)
        return std::nullopt;
    // A missing key reads as "0.00", which gives 0 and counts as older than Wardix.
    const QString text = file->GetString(kVersionSection, kVersionKey, QStringLiteral("0.00")).left(kVersionBufferChars);
    const double version = ParseLeadingNumber(text);
    // Only the range from 1.0 up to but not including 2.0 is rewritten; for example 1.5 is written
    // as "2.00" and 1.5 is returned.
    if (version >= kFirstWardixVersion && version < kCurrentVersion)
        PrivateProfile::WriteString(kVersionSection, kVersionKey, kRewrittenVersion, path);
    return version;
}
