// talvex2-cli write: the parameters of a parameter file written to a probe as the editor's
// "Ecriture" writes them, read back and verified. The file is collected exactly as the
// editor's "Charger" and its write would collect it. With --dry-run the frames are printed
// instead of sent: one line per frame, in sending order, the key, a TAB, then the bytes in
// hexadecimal.
#include "cli/cli_probe.h"
#include "cli/commands.h"

#include "config/parameter_exchange.h"
#include "config/parameter_file.h"
#include "config/parameter_image.h"

#include <iostream>
#include <sstream>

namespace talvex::cli {

namespace {

const char* WriteUsage =
    "Usage: talvex2-cli write --port DEV [--password-stdin] FILE.par\n"
    "       talvex2-cli write --dry-run FILE.par\n"
    "\n"
    "Reads the parameter file FILE.par as the parameter editor's \"Charger\" does (a missing\n"
    "key takes its default), collects it as a write to a probe would, and writes it to the\n"
    "probe on DEV as the editor's \"Ecriture\" does: \"SH\", one frame per parameter, then the\n"
    "header read back and compared. The exit status is 0 with \"Ecriture du header terminée.\"\n"
    "and 1 with \"Erreur d'écriture du header\" when the probe returned something else.\n"
    "Writing changes a probe's calibration: it needs maintenance access, \"Auto\" in the\n"
    "per-user store or, with --password-stdin, the maintenance password or a valid temporary\n"
    "one as one line on standard input. A period of 0 is refused before connecting; above\n"
    "240 it becomes 240. Messages go to stderr.\n"
    "\n"
    "With --dry-run no port is opened: the frames that the write would send are printed, in\n"
    "sending order, one per line: the key, a TAB, then the value bytes as two-digit upper-case\n"
    "hexadecimal separated by spaces. The file is checked and collected as the write does it:\n"
    "what the write refuses is refused (exit status 1, nothing printed), and a period above\n"
    "240 is printed as 240 with the same notice.\n"
    "\n"
    "A field that cannot be sent is reported on stderr, nothing is sent or printed and the\n"
    "exit status is 1.\n"
    "\n";

// Prints the frames instead of sending them: the very frames the write sends, in its order.
int print_frames(const PreparedParameters& prepared) {
    std::ostringstream out;
    for (const Frame& frame : frames_to_send(prepared))
        out << frame_line(frame.key, frame.bytes) << '\n';
    std::cout << out.str();
    return 0;
}

} // namespace

int run_write(const Arguments& arguments) {
    bool dryRun = false, passwordFromStdin = false;
    ProbeOptions probe;
    std::string file;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            std::cout << WriteUsage << probe_options_usage();
            return 0;
        }
        if (const int taken = take_probe_option(arguments, i, probe, "write"); taken != 0) {
            if (taken < 0)
                return 2;
        } else if (a == "--dry-run") {
            dryRun = true;
        } else if (a == "--password-stdin") {
            passwordFromStdin = true;
        } else if (!a.empty() && a.front() == '-') {
            std::cerr << "talvex2-cli write: unknown option '" << a << "'\n" << WriteUsage;
            return 2;
        } else if (file.empty()) {
            file = a;
        } else {
            std::cerr << "talvex2-cli write: one parameter file only\n" << WriteUsage;
            return 2;
        }
    }
    if (file.empty() || (!dryRun && probe.port.empty())) {
        std::cerr << WriteUsage;
        return 2;
    }
    if (!probe.dial.number.empty()) {
        // As the editor's "Ecriture", which is offered over the cable only.
        std::cerr << "talvex2-cli write: the parameters are written over the cable only, not "
                     "over a GSM call\n";
        return 2;
    }
    if (dryRun && !probe.port.empty()) {
        std::cerr << "talvex2-cli write: --dry-run sends nothing: no --port with it\n";
        return 2;
    }
    ParameterFields fields = load_parameter_file(file);
    // Everything that can be refused is refused before the probe is reached; the dry run
    // refuses what the write refuses and prints what it would send.
    if (!dryRun && !maintenance_access(passwordFromStdin, "write"))
        return 1;
    long period = 0;
    const auto prepared = collect_parameters(fields, period, "write");
    if (!prepared)
        return 1;
    if (period == FrameSeparator)
        std::cerr << plain(PeriodSentAsSixtyNotice) << "\n";
    if (dryRun)
        return print_frames(*prepared);
    ProbeConnection connection(probe, "write");
    return connection.runStoppable(
        [&] {
            const ParameterWriting written = write_probe_parameters(
                connection.link(), *prepared, connection.files().header(), connection.hooks());
            return written.verified && !connection.failed() ? 0 : 1;
        },
        "écriture annulée");
}

} // namespace talvex::cli
