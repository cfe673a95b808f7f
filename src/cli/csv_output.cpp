// The CSV files of talvex2-cli (convert --csv, archive export --format csv): a measurement
// calculated with its probe type's sensors, the columns of the channels it carries.
#include "analysis/carried_series.h"
#include "base/conversion_error.h"
#include "base/text_file.h"
#include "cli/commands.h"
#include "data/csv_values.h"

namespace talvex::cli {

fs::path csv_file_name(const fs::path& source, const fs::path& folder) {
    return folder / source.filename().replace_extension(".csv");
}

void write_csv_file(const fs::path& destination, Measurement measurement,
                    const fs::path& settingsFile, const CsvOptions& options,
                    const InstantInterval& interval, const std::string& name) {
    const int mask = calculate_with_known_sensors(measurement, settingsFile);
    if (interval.bounded() && lines_inside(measurement, interval) == 0)
        throw ConversionError(name, 0, "Aucune mesure dans l'intervalle demandé");
    const std::vector<CalculatedSeries> series = carried_series(mask);
    write_file_atomically(destination, [&](std::ostream& out) {
        write_csv_values(out, measurement, series, options, french_conversion_texts(), interval);
    });
}

} // namespace talvex::cli
