// talvex2-cli params: a probe's parameters saved as a parameter file, as the editor's
// "Lecture" then "Sauver" would save them.
#include "cli/cli_probe.h"
#include "cli/commands.h"

#include "base/text_file.h"
#include "config/parameter_exchange.h"
#include "config/parameter_file.h"

#include <iostream>
#include <optional>

namespace talvex::cli {

namespace {

const char* ParamsUsage =
    "Usage: talvex2-cli params --port DEV -o FILE.par\n"
    "\n"
    "Connects to the probe, reads its header (\"RH\"), releases it, and writes its parameters to\n"
    "FILE.par as the parameter editor's \"Lecture\" then \"Sauver\" would: the extension is\n"
    "always .par, and an existing file keeps its other sections and keys. Messages go to\n"
    "stderr; the exit status is 0 only when the file was written.\n"
    "\n";

} // namespace

// Parses options, reads the probe's parameters in a stoppable exchange, refuses a header with
// empty entries, then turns the header into editor fields and saves them. The exit status is 2 on
// a usage error, 1 on a failed or cancelled reading, and 0 after the file is written.
int run_params(const Arguments& arguments) {
    ProbeOptions probe;
    std::string output;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            std::cout << ParamsUsage << probe_options_usage();
            return 0;
        }
        // take_probe_option gives 1 when it consumed a probe or dial option (moving i past its
        // value), -1 after telling of a missing or bad value, and 0 when the argument is something
        // else.
        if (const int taken = take_probe_option(arguments, i, probe, "params"); taken != 0) {
            if (taken < 0)
                return 2;
        } else if ((a == "-o" || a == "--output") && i + 1 < arguments.size()) {
            output = arguments[++i];
        } else {
            std::cerr << "talvex2-cli params: unknown option '" << a << "'\n" << ParamsUsage;
            return 2;
        }
    }
    if (probe.port.empty() || output.empty()) {
        std::cerr << ParamsUsage << probe_options_usage();
        return 2;
    }

    ProbeConnection connection(probe, "params");
    std::optional<ParameterReading> reading;
    // The lambda returns 1 when placing the call failed, and `reading` then stays empty.
    // runStoppable hands that 1 back, so `reading` is dereferenced below only after a status of 0.
    const int status = connection.runStoppable(
        [&] {
            if (!connection.placeCall())
                return 1;
            reading = read_probe_parameters(connection.link(), connection.files().header(),
                                            connection.hooks());
            return 0;
        },
        "lecture annulée");
    if (status != 0)
        return status;
    // `read` false means the header was not read. end hangs up a placed call and keeps the status
    // 1.
    if (!reading->read)
        return connection.end(1);
    // A probe whose parameters were erased and not all written again: every empty entry is
    // named, not only the first one that does not convert.
    if (const std::string empty = empty_parameter_entries(reading->header); !empty.empty()) {
        connection.fail(EmptyEntriesMessage, empty);
        return connection.end(1);
    }
    // The fields start from the designed defaults and are filled from the probe's header before
    // they are saved under the name given by parameter_file_name.
    ParameterFields fields = designed_parameter_fields();
    Display_Probe_Parameters(reading->header, fields);
    const fs::path file = parameter_file_name(output);
    save_parameter_file(file, fields);
    // flash_param_1 is converted from CP1252 to UTF-8 for the terminal.
    std::cerr << "Paramètres de la sonde " << cp1252_to_utf8(fields[field::flash_param_1]) << " écrits dans "
              << file.string() << "\n";
    return connection.end(0);
}

} // namespace talvex::cli
