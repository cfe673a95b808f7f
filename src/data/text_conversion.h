// Conversion of measurement files to tab-separated text that a spreadsheet opens directly:
// the raw values (".txt") and the calculated values (".xls", plain text despite the name).
// Both start with the labelled header block and end with one line per measure.
#pragma once

#include "data/bm2_file.h"
#include "data/measurement.h"

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace talvex {

constexpr int RawTitleCount = 10;
constexpr int CalculatedTitleCount = 19;

// The texts a conversion writes, from the language in force (UTF-8; written in Windows-1252).
struct ConversionTexts {
    HeaderLabelTable headerLabels;
    std::array<std::string, RawTitleCount> rawTitles;
    std::array<std::string, CalculatedTitleCount> calculatedTitles;
};
const ConversionTexts& french_conversion_texts();

enum ConversionKind { CalculatedValues = 1, RawValues = 2 };

// The extension of a kind: ".xls" for calculated values, ".txt" for raw values.
const char* conversion_extension(ConversionKind kind);
// `folder` / the source's name with the extension of the kind.
fs::path converted_file_name(const fs::path& source, const fs::path& folder, ConversionKind kind);

// The stretch of a measurement that a conversion keeps: the measure lines whose instant, to
// the second as the lines write it, lies between the bounds, both included. A bound left out
// leaves that side open; without bounds every line is kept.
struct InstantInterval {
    std::optional<double> from, to;

    bool bounded() const { return from.has_value() || to.has_value(); }
    bool contains(double instant) const;
};

// How many measure lines of the measurement lie inside the interval.
size_t lines_inside(const Measurement& measurement, const InstantInterval& interval);

// "HEADER", the 51 labelled header lines, an empty line and "MESURES", in Windows-1252 with
// CR LF. Throws ConversionError naming the entry when entry 38, 47 or 48 is not an integer.
std::string header_block(const ProbeHeader& header, const HeaderLabelTable& labels);

// The whole output of a kind, written to `out`: the header block, the titles and the measure
// lines inside `interval` (all of them by default), each line as a whole-file conversion
// writes it. The measurement must be loaded and, for calculated values, calculated. Throws
// ConversionError before writing anything when the header block cannot be built.
// `progress` receives the share of the measure lines gone through, 0 to 100.
void write_values(std::ostream& out, const Measurement& measurement, ConversionKind kind,
                  const ConversionTexts& texts, const InstantInterval& interval = {},
                  const ProgressCallback& progress = {});
std::string values_text(const Measurement& measurement, ConversionKind kind,
                        const ConversionTexts& texts, const InstantInterval& interval = {});
// Writes the output of a kind into `destination`, replacing it only once complete.
void write_values_file(const fs::path& destination, const Measurement& measurement,
                       ConversionKind kind, const ConversionTexts& texts,
                       const InstantInterval& interval = {},
                       const ProgressCallback& progress = {});

// Fills the calculated series of a loaded measurement. The caller gives the calculation of
// physical values, with the settings it reads the probe types from.
using ValueCalculation = std::function<void(Measurement&)>;

// Loads a ".bm2" file for conversion without touching the application's working files, and
// calculates it when a calculation is given. `report` receives what the measure loader
// found (a break in the numbering), which the caller tells as opening the file would.
Measurement load_for_conversion(const fs::path& source, const ValueCalculation& calculate,
                                MeasureLoadReport* report = nullptr);

// Converts one ".bm2" file into `folder`: the raw-values file first, then the
// calculated-values file, as asked, each with the measure lines inside `interval`. Returns
// the files written. A bounded interval with no measure line inside writes nothing: it
// throws ConversionError naming the file.
std::vector<fs::path> convert_bm2_file(const fs::path& source, const fs::path& folder,
                                       bool rawValues, bool calculatedValues,
                                       const ValueCalculation& calculate,
                                       const ConversionTexts& texts,
                                       MeasureLoadReport* report = nullptr,
                                       const InstantInterval& interval = {});

// Progress of a batch after file i of n: i x 100 / n rounded to the nearest integer.
int batch_percent(size_t done, size_t total);

} // namespace talvex
