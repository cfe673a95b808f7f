// The measurement report: two A4 pages written as a PDF file that a laboratory hands to its
// client. Page 1 names the laboratory (its logo, name and address) and the report's number
// when it has one, for whom, where and by whom the measurement was made, the period, the
// probe and the method; gives each radon channel's mean with its uncertainty beside its
// detection limit, the means while the place is occupied and while it is not, their ratio,
// the highest value and the share of time above the reference level, and one conclusion for
// the place; a framed notice when the probe's maintenance was overdue at the period's end,
// a word in the conclusion for a channel left out uncalibrated and for a period too short
// to conclude. Page 2 draws the concentration over the period and the hourly profile of each
// channel, says how complete the record is, and leaves room to sign. The pages' arithmetic
// is report_layout's; the texts and the numbers follow the language in force.
#pragma once

#include "analysis/exposure.h"
#include "analysis/result_checks.h"
#include "base/text_file.h"
#include "base/text_tables.h"
#include "data/number_text.h"
#include "report/report_layout.h"

#include <functional>
#include <optional>
#include <string>

namespace talvex {

struct Measurement;

struct MeasurementReport {
    const Measurement* measurement = nullptr;
    ExposureRequest request;
    // The analysis of `request`, which must be valid.
    ExposureResult result;
    // The schedule as the user wrote it (UTF-8).
    std::string schedule;
    // For whom, where and by whom the measurement was made.
    ReportSubject subject;
    // The number the report was issued under, when it has one.
    std::optional<ReportNumber> number;
    // The header labels of the language in force, for the errors of the detection limit.
    HeaderLabelTable labels = french_header_labels();
    // The minimum duration of a firm conclusion and the calibration uncertainty.
    ReportSettings settings;
};

// How the report writes its numbers in the language in force: a decimal comma in French.
NumberWords report_number_words();

// Writes the report into `destination`, replacing an earlier file only once the new one is
// complete. Throws ConversionError when the period lasts less than one whole hour (no
// detection limit exists then), when a constant of the limit is unusable, or when the file
// cannot be written.
// `beforePlacing`: as write_file_atomically calls it, with the complete report before it
// takes its name.
void write_measurement_report(
    const fs::path& destination, const MeasurementReport& report,
    const std::function<void(const fs::path& written)>& beforePlacing = {});

} // namespace talvex
