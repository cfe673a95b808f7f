// talvex2-cli clock: the probe's date and time as it sends them, and setting them with "SD"
// and "ST" as the clock window's "Modifier" does.
#include "cli/cli_probe.h"
#include "cli/commands.h"

#include "link/probe_clock.h"
#include "link/reading.h"

#include <iostream>
#include <optional>

namespace talvex::cli {

namespace {

// Printed on stdout for --help and on stderr when the port is missing or an option is unknown. The
// shared probe options are appended in both cases.
const char* ClockUsage =
    "Usage: talvex2-cli clock --port DEV [--set now|\"dd/mm/yy hh:nn\"]\n"
    "\n"
    "Connects to the probe, reads its clock (\"RD\", \"RT\"), releases it and prints its date and\n"
    "time on stdout as the probe sends them: \"dd/mm/yy hh:nn\". With --set, the clock is first\n"
    "set with \"SD\" and \"ST\" to the computer's clock (now) or to the date and time given, and\n"
    "the clock read back is printed. Messages go to stderr; the exit status is 0 only when the\n"
    "probe answered and was released.\n"
    "\n";

} // namespace

int run_clock(const Arguments& arguments) {
    ProbeOptions probe;
    std::string set;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            std::cout << ClockUsage << probe_options_usage();
            return 0;
        }
        // take_probe_option returns 0 when the argument is not a probe option, a negative value
        // after it has reported an error, and otherwise a positive value with i advanced past what
        // it took.
        if (const int taken = take_probe_option(arguments, i, probe, "clock"); taken != 0) {
            if (taken < 0)
                return 2;
        } else if (a == "--set") {
            if (i + 1 >= arguments.size()) {
                std::cerr << "talvex2-cli clock: --set needs a value: now or \"dd/mm/yy hh:nn\"\n";
                return 2;
            }
            set = arguments[++i];
        } else {
            std::cerr << "talvex2-cli clock: unknown option '" << a << "'\n" << ClockUsage;
            return 2;
        }
    }
    // Without --port nothing can be contacted, so the usage is printed and the status is 2.
    if (probe.port.empty()) {
        std::cerr << ClockUsage << probe_options_usage();
        return 2;
    }
    // A date or time that does not exist is refused before anything is sent.
    std::optional<CivilDateTime> wanted;
    // clock_option reports the error itself, so a bad --set value exits with 2 before any
    // connection is made.
    if (!set.empty()) {
        wanted = clock_option(set, "clock");
        if (!wanted)
            return 2;
    }

    ProbeConnection connection(probe, "clock");
    // The last two arguments are the message shown on cancel and the success message. The success
    // message is empty when the clock is only read.
    return connection.runStoppable(
        [&] {
            if (!connection.placeCall())
                return 1;
            // A null pointer asks only for the reading; a value makes read_probe_clock set the
            // clock first and then read it back.
            const ClockReading reading = read_probe_clock(connection.link(), connection.hooks(),
                                                          wanted ? &*wanted : nullptr);
            // A serial error is reported through the connection, and the status then follows
            // reading.ok().
            if (!reading.serialError.empty())
                connection.fail(SerialFailureMessage, reading.serialError);
            if (!reading.ok())
                return connection.end(1);
            std::cout << reading.clock.date << " " << reading.clock.time << "\n";
            // The clock's date and time are printed first; connection.end(0) then releases the
            // probe and gives the returned status.
            return connection.end(0);
        },
        "lecture de l'horloge annulée", wanted ? "L'horloge de la sonde a été réglée." : "");
}

} // namespace talvex::cli
