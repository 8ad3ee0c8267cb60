/*
 * Loads and saves the modem lines in the profile's "Modem Lines" section. Load scans the section's
 * keys for "Line<i> Device" and skips identifiers of 64 and above as well as blank devices. It
 * names a line after its device when the line's name is blank, and returns the lines sorted by
 * identifier. Save rewrites the whole section from the lines that have a device.
 */
#include "link/ModemLines.h"

#include "platform/Profile.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Modem Lines");

QString DeviceKey(int id)
{
    return QStringLiteral("Line%1 Device").arg(id);
}

QString NameKey(int id)
{
    return QStringLiteral("Line%1 Name").arg(id);
}

} // namespace

namespace ModemLines {

std::vector<ModemLineSetting> Load()
{
    // One or two digits in any case, so "line7 device" gives identifier 7.
    static const QRegularExpression deviceKey(QStringLiteral("^Line(\\d{1,2}) Device$"),
                                              QRegularExpression::CaseInsensitiveOption);
    std::vector<ModemLineSetting> lines;
    for (const QString& key : Profile::Keys(kSection)) {
        const QRegularExpressionMatch match = deviceKey.match(key);
        if (!match.hasMatch())
            continue;
        ModemLineSetting line;
        line.id = match.captured(1).toInt();
        // Two digits allow up to 99, so identifiers 64 to 99 are dropped here.
        if (line.id >= kMaxLines)
            continue;
        line.device = Profile::GetString(kSection, key).trimmed();
        if (line.device.isEmpty())
            continue;
        line.name = Profile::GetString(kSection, NameKey(line.id)).trimmed();
        if (line.name.isEmpty())
            line.name = line.device;
        lines.push_back(line);
    }
    // Sorted so DeviceCount can read the highest identifier from the back.
    std::sort(lines.begin(), lines.end(), [](const ModemLineSetting& a, const ModemLineSetting& b) { return a.id < b.id; });
    return lines;
}

bool Save(const std::vector<ModemLineSetting>& lines)
{
    std::vector<Profile::Value> values;
    for (const ModemLineSetting& line : lines) {
        if (line.device.trimmed().isEmpty())
            continue;
        values.push_back({kSection, DeviceKey(line.id), line.device.trimmed()});
        // A blank name is written as empty; Load then names the line after its device.
        values.push_back({kSection, NameKey(line.id), line.name.trimmed()});
    }
    return Profile::ReplaceSection(kSection, values);
}

int DeviceCount(const std::vector<ModemLineSetting>& lines)
{
    // Relies on the ascending order Load gives; identifiers 0, 2 and 5 give 6.
    return lines.empty() ? 0 : lines.back().id + 1;
}

std::optional<ModemLineSetting> Find(const std::vector<ModemLineSetting>& lines, int id)
{
    const auto line = std::find_if(lines.begin(), lines.end(), [id](const ModemLineSetting& l) { return l.id == id; });
    if (line == lines.end())
        return std::nullopt;
    return *line;
}

} // namespace ModemLines
