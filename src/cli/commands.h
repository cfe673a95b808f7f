// The subcommands of talvex2-cli. Each takes its own arguments (after the command word),
// writes progress and errors to stderr, and returns the process exit status.
#pragma once

#include "analysis/calculation.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace talvex {
struct CsvOptions;
struct InstantInterval;
struct Measurement;
struct MeasureLoadReport;
class MeasurementArchive;
}

namespace talvex::cli {

using Arguments = std::vector<std::string>;

struct Command {
    const char* name;
    const char* synopsis;
    int (*run)(const Arguments& arguments);
};

// Every command of the tool, in the order `--help` lists them.
const std::vector<Command>& commands();

// The settings file named by --settings, else the application's own "Talvex2.ini" in its
// installation folder (the same folder the application resolves at start-up). Throws
// ConversionError when the named file does not exist.
std::filesystem::path settings_file(const std::string& option);

// The calculation of a loaded measurement with the sensor mask of its probe type from
// `settingsFile`. Settings that exist but do not give that mask would make every value of
// the sensors 0: ConversionError names the file and the key instead. Returns the mask.
// Only the series in `kept` are stored.
int calculate_with_known_sensors(Measurement& m, const std::filesystem::path& settingsFile,
                                 CalculatedSet kept = AllCalculatedSeries);

// The loader's warning about a file whose measure numbers break: "FILE: Erreur de
// continuité. Recommencer la lecture. (ligne N)", N the line of the first break.
std::string continuity_warning(const std::filesystem::path& file, const MeasureLoadReport& report);

// `folder` / the source's name with ".csv".
std::filesystem::path csv_file_name(const std::filesystem::path& source,
                                    const std::filesystem::path& folder);
// Calculates a loaded measurement with the sensor mask of its probe type from `settingsFile`
// and writes its CSV into `destination` (the one output routine): the columns of the
// channels its probe carries. A bounded interval with no measure inside writes nothing:
// ConversionError naming `name`.
void write_csv_file(const std::filesystem::path& destination, Measurement measurement,
                    const std::filesystem::path& settingsFile, const CsvOptions& options,
                    const InstantInterval& interval, const std::string& name);

// Flushes the results written on standard output: 0 when all of them reached it, else 1
// after telling why on standard error (a full disk, a closed pipe).
int flush_results(const char* command);

// From now on the toolkit's own notices (Qt's warnings: a database connection's, a missing
// runtime folder's) stay off standard error, which carries only the program's words; its
// critical errors are still told, after "talvex2-cli COMMAND: ".
void keep_toolkit_notices_off_the_terminal(const char* command);

// The regional formats, prepared the way the application's guard would write them, so that
// a first start of the application opens straight into its main window.
int run_regional(const Arguments& arguments);

// A terminal capture rewritten into a ".bm2" file of the user's choice.
int run_import(const Arguments& arguments);

// Measurement files converted to raw-value and calculated-value text, as the batch
// conversion window writes them.
int run_convert(const Arguments& arguments);

// Measurement files merged into one, as the merge window does.
int run_merge(const Arguments& arguments);

// A probe read over a serial port into a ".bm2" file, with the application's link code.
int run_read(const Arguments& arguments);

// A parameter file written to a probe and verified, as the editor's "Ecriture" does;
// --dry-run prints the frames instead of sending them.
int run_write(const Arguments& arguments);
// The mean radon concentration and the detection limit of each channel over a period, as
// the volumetric activity window computes them.
int run_activity(const Arguments& arguments);

// The working-hours exposure and the hourly profile of each radon channel over a period.
int run_exposure(const Arguments& arguments);

// The measurement report of a file as a PDF (only in builds with the application's windows).
int run_report(const Arguments& arguments);

// What the loader repairs or notices in a measurement file, listed with its line numbers.
int run_check(const Arguments& arguments);

// The probe's clock printed, or set and printed.
int run_clock(const Arguments& arguments);

// A probe's parameters saved as a parameter file.
int run_params(const Arguments& arguments);

// A probe initialised: clock, parameters, verification, memory erase, start.
int run_init(const Arguments& arguments);

// The measurement archive: files added, probes and readings listed, a reading or a probe's
// period written back as a ".bm2" file.
int run_archive(const Arguments& arguments);
// "archive campaign": the campaigns of the archive (arguments[word] is "campaign").
int run_archive_campaign(const Arguments& arguments, size_t word);
// "archive campaign report": the campaign's report written as a PDF under the number the
// archive issues (only in builds with the application's windows).
int write_campaign_report(MeasurementArchive& archive, std::int64_t campaign,
                          const std::filesystem::path& settingsFile, const std::string& output);

} // namespace talvex::cli
