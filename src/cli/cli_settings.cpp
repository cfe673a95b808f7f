// The settings file the headless commands read the probe types' sensors from.
#include "cli/commands.h"

#include "analysis/calculation.h"
#include "base/app_settings.h"
#include "base/conversion_error.h"

namespace talvex::cli {

fs::path settings_file(const std::string& option) {
    if (!option.empty()) {
        std::error_code ec;
        if (!fs::is_regular_file(option, ec))
            throw ConversionError(option, 0, "Fichier de configuration introuvable");
        return option;
    }
    std::error_code ec;
    // The executable's folder is read from /proc/self/exe. If that link cannot be read, an empty
    // shipped path is passed on to resolve_install_directory.
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    const fs::path shipped = ec ? fs::path() : find_shipped_settings(executable.parent_path());
    return resolve_install_directory(Locations::fromEnvironment(), shipped) / SettingsFileName;
}

int calculate_with_known_sensors(Measurement& m, const fs::path& settingsFile, CalculatedSet kept) {
    const SensorMaskResult sensors = lookup_sensor_mask(settingsFile, m.header);
    if (!sensors.problem.empty())
        throw ConversionError(sensors.problem);
    // Only the series in kept are stored. The mask is returned so callers can choose the columns
    // or channels it carries.
    Calcul(m, sensors.mask, {}, kept);
    return sensors.mask;
}

} // namespace talvex::cli
