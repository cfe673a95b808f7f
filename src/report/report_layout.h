// The measurement report a technician hands to a client: what it says beyond the exposure
// figures (the probe's identification as it prints, the mean of each channel beside its
// detection limit, the conclusion against the reference level) and where everything goes on
// its two A4 pages, in device pixels (x to the right, y downwards).
#pragma once

#include "analysis/activity.h"
#include "analysis/exposure.h"
#include "analysis/result_checks.h"
#include "base/text_tables.h"
#include "data/probe_header.h"
#include "report/print_layout.h"

#include <string>
#include <vector>

namespace talvex {

// The probe as the report names it, from its header (UTF-8 texts). A maintenance date that
// does not read is left empty; the firmware "24" is version "2.4".
struct ProbeIdentity {
    std::string number, type, firmware, lastMaintenance, nextMaintenance;
    // The header's comment, its line breaks (tabs) written ", ", blank when there is none.
    std::string comment;
};
ProbeIdentity probe_identity(const ProbeHeader& header);

// For whom, where and by whom a measurement was made, as the report prints it (UTF-8 texts;
// a blank one is left out). The conditions are what the operator observed: heating,
// ventilation, occupancy.
struct ReportSubject {
    std::string client, address, site, building, floor, room, operatorName, conditions;
};

// The number a report is issued under: a year and a sequence in that year, kept by the
// archive, and the version of the report for one campaign (1, then 2 when it is written
// again, replacing version 1).
struct ReportNumber {
    int year = 0, sequence = 0, version = 1;
};
// "2026-0042": the year and the sequence on at least four digits.
std::string report_number_text(const ReportNumber& number);

// How a channel's mean compares with the reference level. The mean is compared as it is
// printed (whole Bq/m³); a mean below the detection limit is below the level only when the
// limit itself does not exceed it.
enum class Conclusion { Below, Equal, Above, BelowLimit, BelowLimitAboveReference };

struct ChannelReport {
    // The exposure mean beside the detection limit for the period's whole hours, as the
    // volumetric activity window computes it ("< Sd" below it).
    ChannelActivity activity;
    Conclusion conclusion = Conclusion::Below;
    // The expanded uncertainty U = 2u of the mean (expanded_uncertainty).
    double uncertainty = 0;
};
// The mean as the report's table writes it: "152 ± 31 Bq/m³ (k = 2)", or what
// mean_field_text writes when there is no mean to give ("< Sd", no measure).
std::string mean_report_text(const ChannelReport& channel, const ActivityTexts& texts);
struct ReportFigures {
    // The whole hours from the first to the last measure used; below 1 no limit exists.
    long long hours = 0;
    std::vector<ChannelReport> channels; // in the order of the exposure's channels
};
// The uncertainty takes the calibration uncertainty in percent. Throws ConversionError as
// detection_constants and expanded_uncertainty do when a constant is unusable. Nothing is
// computed for a period shorter than one hour (`hours` < 1).
ReportFigures report_figures(const ExposureResult& result, double reference,
                             const ProbeHeader& header, const HeaderLabelTable& labels,
                             double calibrationUncertainty = DefaultCalibrationUncertainty);

// The page: its size, and the heights of the fonts in device pixels.
struct ReportPageRequest {
    int width = 0, height = 0;
    int lineHeight = 0;  // the body text
    int titleHeight = 0; // the title
    int channels = 1;
    // The lines written on page 2 under its charts: the data quality and the signature.
    int closingLines = 0;
};

struct ReportLayout {
    // The text box inside the margins (a twelfth of the width on each side, as much at the
    // top and the bottom), and the step from one line to the next: 1.35 line heights,
    // rounded up.
    int left = 0, right = 0, top = 0, bottom = 0, lineStep = 0;
    // The step under the title's line.
    int titleStep = 0;
    // The results table: the labels from `left` (seven twentieths of the width), then one
    // column per channel.
    int labelWidth = 0, columnWidth = 0;
    std::vector<int> columnLeft;
    // Page 1 is text down to a line above the footer. Page 2: the concentration over the
    // period, then one hourly profile per channel, each chart under its caption line, all
    // of one height; the data quality and the signature under them.
    int concentrationCaption = 0;
    PrintRect concentrationChart;
    std::vector<int> profileCaptions;
    std::vector<PrintRect> profileCharts;
    int closingTop = 0;
    // The footer line of both pages, and where the text of page 1 must end.
    int footerTop = 0, textBottom = 0;
};
ReportLayout report_layout(const ReportPageRequest& request);

} // namespace talvex
