// The probe header table: 58 entries (0..57), each a key and a value kept as the exact text
// the probe sent or the file held. Consumers convert the entries they need.
#pragma once

#include "base/number_parse.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvex {

constexpr int HeaderEntryCount = 58;

// Indices of the entries that the program reads by meaning.
namespace entry {
constexpr int Soft = 0, ProbeNumber = 1, Rn1Coefficient = 2, Rn1Background = 3,
              Rn1BackgroundTime = 4, Rn2Coefficient = 5, Rn2Background = 6, Rn3Coefficient = 7,
              Rn3Background = 8, PressOffset = 9, ComType = 10, CoefBatt = 16, PRef = 17,
              PressA0 = 18, HumCoefA1 = 31, LastMaintYear = 38, LastMaintMonth = 39,
              MaintInterval = 40, Comment = 44, MeasureCount = 45, Period = 46, VminBat = 47,
              VrefBat = 48, StartYear = 49, StartMonth = 50, StartDay = 51, StartHour = 52,
              StartMinute = 53, ProbeType = 57;
// The calibration coefficient and the background of radon channels 1 to 3.
inline constexpr int RadonCoefficient[3] = {Rn1Coefficient, Rn2Coefficient, Rn3Coefficient};
inline constexpr int RadonBackground[3] = {Rn1Background, Rn2Background, Rn3Background};
} // namespace entry

class ProbeHeader {
public:
    void clear();
    void set(int index, std::string key, std::string value);
    void setValue(int index, std::string value);

    const std::string& key(int index) const { return keys_.at(static_cast<size_t>(index)); }
    const std::string& value(int index) const { return values_.at(static_cast<size_t>(index)); }

    // Conversions for consumers: decimal digits with an optional sign, or a decimal number
    // with "." as the decimal point. Both throw ConversionError naming the entry when the
    // value is empty or not a number.
    std::int64_t integer(int index) const;
    double decimal(int index) const;

    bool operator==(const ProbeHeader&) const = default;

private:
    std::array<std::string, HeaderEntryCount> keys_;
    std::array<std::string, HeaderEntryCount> values_;
};

// The next maintenance month "mm/yyyy" from the last maintenance "m/yy" (or "mm/yyyy") and
// the interval in years. Throws ConversionError when either is not a complete date/number,
// or when the year would fall outside 1 to 9999.
std::string next_maint(const std::string& lastMaintenance, const std::string& intervalYears);
// The same from the header's last maintenance (entries 39 and 38): `intervalYears` "0" gives
// the last maintenance's own month, entry 40 the next maintenance.
std::string maintenance_month(const ProbeHeader& header, const std::string& intervalYears);

// The firmware version as the parameter editor's "Version Soft" shows entry 0: "24" is
// "2.4" (an entry already written so stays "2.4"); and back as the probe writes it: "2.4"
// is "24".
std::string firmware_version_text(const std::string& soft);
std::string firmware_version_entry(const std::string& shown);

// The comment as a header entry or a file keeps it (one line, a tab for each line break)
// and as the editor's memo shows it (lines separated by "\n").
std::string comment_to_entry(const std::string& memo);
std::string comment_from_entry(const std::string& entry);

// A header value (or a line of the comment) without the blanks, spaces and tabs, around it.
std::string without_blanks_around(std::string_view text);

} // namespace talvex
