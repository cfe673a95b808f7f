// What "exposure" and "report" share: their options, and the measurement file loaded,
// calculated and analysed over the period with the schedule and the reference level.
#pragma once

#include "analysis/exposure.h"
#include "cli/commands.h"
#include "data/bm2_file.h"
#include "report/report_layout.h"

#include <optional>
#include <string>
#include <vector>

namespace talvex::cli {

struct ExposureOptions {
    std::string file, settings;
    std::optional<double> from, to;
    std::string schedule = DefaultOccupancy;
    OccupancySchedule occupancy;
    double reference = DefaultReferenceLevel;
    // exposure
    bool json = false, uncertainty = false;
    // report: the site when given (else the header's comment), and for whom, where and by
    // whom the measurement was made.
    std::string output;
    std::optional<std::string> site;
    ReportSubject subject;
    std::string archive; // --archive URL: the archive that issues the report's number
};

// Reads the arguments of `command` ("exposure" or "report", which also takes -o, --site,
// --client, --address, --building, --floor, --room, --operator and --conditions; "exposure"
// takes --json or --uncertainty). Returns the exit status when the run ends here: 0 after --help
// (the usage on stdout), 2 for a wrong argument (the message and the usage on stderr).
std::optional<int> read_exposure_options(const Arguments& arguments, const std::string& command,
                                         const char* usage, ExposureOptions& into);

struct ExposureRun {
    LoadedFile loaded;
    int sensorMask = 0;
    ExposureRequest request;
    ExposureResult result;
    // The loader's continuity warning and the other notices, one line each: the channels
    // left out uncalibrated, the maintenance overdue at the period's end.
    std::vector<std::string> warnings;
};

// Loads and calculates the file, and analyses the period (the whole file by default).
// Throws ConversionError when the file cannot be loaded or calculated.
ExposureRun analyse_exposure(const ExposureOptions& options);

// Writes the run's warnings on stderr, then its refusal when there is one. Returns the exit
// status of a refused run (1), nothing when the figures may be written.
std::optional<int> tell_warnings_and_refusal(const std::string& command, const ExposureRun& run);

} // namespace talvex::cli
