#include "cli/commands.h"

#include "base/app_settings.h"
#include "base/conversion_error.h"

namespace talvex::cli {

std::filesystem::path settings_file(const std::string& option) {
    if (!option.empty()) {
        std::error_code ec;
        if (!fs::is_regular_file(option, ec))
            throw ConversionError(option, 0, "Fichier de configuration introuvable");
        return option;
    }
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    const fs::path shipped = ec ? fs::path() : find_shipped_settings(executable.parent_path());
    return resolve_install_directory(Locations::fromEnvironment(), shipped) / SettingsFileName;
}

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"regional", "regional                  set the regional formats the application requires",
         run_regional},
        {"import", "import CAPTURE.txt -o FILE.bm2  rewrite a terminal capture into a measurement file",
         run_import},
        {"convert", "convert [--raw] [--calc] -o DIR FILE.bm2...  convert measurement files to text",
         run_convert},
        {"merge", "merge -o OUT.bm2 FILE.bm2...  merge measurement files into one", run_merge},
        {"read",
         "read --port DEV [--dial NUMBER] [--from dd/mm/yy --to dd/mm/yy] -o FILE.bm2  read a probe",
         run_read},
    };
    return all;
}

} // namespace talvex::cli
