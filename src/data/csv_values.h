// The calculated values of a measurement as CSV for spreadsheets and scripts: UTF-8, a
// header line, one row per measure, its instant first in ISO 8601 as the probe's clock gives
// it ("2026-11-05T06:00:00"), then one column per channel the probe carries. Fields are
// separated by "," with "." as the decimal point, or by ";" with "," for a French
// spreadsheet; a field holding the separator, a quote or a line end is quoted, its quotes
// doubled (RFC 4180), and lines end in CR LF.
#pragma once

#include "data/measurement.h"
#include "data/text_conversion.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace talvex {

struct CsvOptions {
    bool decimalComma = false;
    // The offset the user knows the probe's clock kept, in minutes east of UTC, appended to
    // every instant ("+01:00"). A probe's clock does not follow daylight saving: one offset
    // for the whole file, never guessed.
    std::optional<int> utcOffsetMinutes;
};

// "+01:00", "-05:30", "+00:00" (also "+0100"), in minutes; nothing for another text.
std::optional<int> parse_utc_offset(const std::string& text);

// Writes the CSV of a calculated measurement: the measure lines inside `interval`, with a
// column for each of `series` (the channels the probe carries: carried_series) under the
// titles of the calculated-values conversion.
void write_csv_values(std::ostream& out, const Measurement& measurement,
                      const std::vector<CalculatedSeries>& series, const CsvOptions& options,
                      const ConversionTexts& texts, const InstantInterval& interval = {});
std::string csv_values_text(const Measurement& measurement,
                            const std::vector<CalculatedSeries>& series, const CsvOptions& options,
                            const ConversionTexts& texts, const InstantInterval& interval = {});

} // namespace talvex
