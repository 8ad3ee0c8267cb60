/*
 * Reads and writes the dialing location in the profile's "Dialing Location" section. Load uses
 * each field's struct default as the fallback for its key. A fresh profile therefore gives country
 * 1, an empty area code and outside line, long distance "1" and international "011". Save trims
 * the four text fields and writes all five keys in one call.
 */
#include "link/DialingLocation.h"

#include "platform/Profile.h"

namespace {
const QString kSection = QStringLiteral("Dialing Location");
const QString kCountry = QStringLiteral("Country");
const QString kAreaCode = QStringLiteral("Area Code");
const QString kOutsideLine = QStringLiteral("Outside Line");
const QString kLongDistance = QStringLiteral("Long Distance");
const QString kInternational = QStringLiteral("International");
} // namespace

DialingLocation DialingLocation::Load()
{
    // The struct's initializers are the only source of the defaults, so changing them changes what
    // a missing key loads as.
    const DialingLocation defaults;
    DialingLocation location;
    location.countryId = Profile::GetInt(kSection, kCountry, defaults.countryId);
    location.areaCode = Profile::GetString(kSection, kAreaCode, defaults.areaCode);
    location.outsideLine = Profile::GetString(kSection, kOutsideLine, defaults.outsideLine);
    location.longDistance = Profile::GetString(kSection, kLongDistance, defaults.longDistance);
    location.international = Profile::GetString(kSection, kInternational, defaults.international);
    return location;
}

bool DialingLocation::Save() const
{
    // The country is an int and is written as it is; only the text prefixes are trimmed, so stray
    // spaces never reach a dialed number.
    return Profile::WriteValues({{kSection, kCountry, countryId},
                                 {kSection, kAreaCode, areaCode.trimmed()},
                                 {kSection, kOutsideLine, outsideLine.trimmed()},
                                 {kSection, kLongDistance, longDistance.trimmed()},
                                 {kSection, kInternational, international.trimmed()}});
}
