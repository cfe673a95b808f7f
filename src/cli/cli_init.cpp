// talvex2-cli init: a probe initialised as the probe menu's "Initialisation", the clock
// window and the editor's "INITIALISATION" do it, for technicians who start many probes
// from a script.
#include "cli/cli_probe.h"
#include "cli/commands.h"

#include "config/parameter_exchange.h"
#include "config/parameter_file.h"
#include "link/probe_clock.h"
#include "link/reading.h"

#include <iostream>
#include <optional>

namespace talvex::cli {

namespace {

const char* InitUsage =
    "Usage: talvex2-cli init --port DEV --yes [--clock keep|now|\"dd/mm/yy hh:nn\"]\n"
    "                        [--params FILE.par --password-stdin]\n"
    "\n"
    "Initialises the probe on DEV as the application does: reads its clock, keeps it (keep,\n"
    "the default) or sets it to the computer's clock (now) or to the date and time given,\n"
    "reads its header, takes the start of the acquisition from the probe's clock, collects\n"
    "the parameters, writes them, verifies them by reading them back, erases the probe's\n"
    "memory and starts the acquisition. All the data in the probe are lost.\n"
    "\n"
    "  --yes                 answers yes to the application's questions; without it the\n"
    "                        question is printed and nothing is sent\n"
    "  --params FILE.par     the parameter file's fields replace the probe's, except the start\n"
    "                        date and time, the software version and the number of measures;\n"
    "                        over the cable only (refused with --dial, exit status 2);\n"
    "                        this needs maintenance access: \"Auto\" in the per-user store, or\n"
    "                        --password-stdin with the maintenance password or a valid\n"
    "                        temporary one as one line on standard input\n"
    "\n"
    "Progress and messages go to stderr; the exit status is 0 only when the probe was\n"
    "initialised, started and released.\n"
    "\n";

// The fields a parameter file does not decide: they are the probe's own.
bool probe_keeps(int textField) {
    return textField == field::pic_param || textField == field::eep_param_45 ||
           textField == field::eep_param_49_51 || textField == field::eep_param_52_53;
}

void take_file_fields(ParameterFields& fields, const ParameterFields& file) {
    for (int f = 0; f < field::Count; ++f)
        if (!probe_keeps(f))
            fields[f] = file[f];
    fields.flash_param_10 = file.flash_param_10;
    fields.GSM_Mode = file.GSM_Mode;
    fields.days = file.days;
}

// The questions the window asks before an initialisation; over a call the period goes out
// alone, in digits.
void print_questions(const ParameterFields& fields, long period, bool overCall = false) {
    std::cerr << plain(initialisation_question(period, !overCall)) << "\n";
    if (asks_gsm_only_question(fields))
        std::cerr << plain(GsmOnlyQuestion) << "\n";
}

} // namespace

// The menu command, the clock window and "INITIALISATION", once the call (if any) is
// placed: the exit status.
static int initialise(ProbeConnection& connection, const std::string& clockChoice,
                      const std::optional<CivilDateTime>& clockGiven,
                      const std::optional<ParameterFields>& fromFile) {
    ProbeLink& link = connection.link();
    const ExchangeHooks hooks = connection.hooks();

    // The menu command: the probe's clock.
    const ClockReading clock = read_probe_clock(link, hooks);
    if (!clock.serialError.empty())
        connection.fail(SerialFailureMessage, clock.serialError);
    if (!clock.ok())
        return 1;
    std::cerr << "Horloge de la sonde : " << clock.clock.date << " " << clock.clock.time << "\n";

    // The clock window: keep the probe's clock, or set it; then the header.
    CivilDateTime start;
    if (clockChoice == "keep") {
        Notice refusal;
        const auto kept = read_clock_fields(clock.clock.date, clock.clock.time, refusal);
        if (!kept) {
            connection.fail(refusal.text, refusal.detail);
            return 1;
        }
        start = *kept;
    } else {
        start = clockGiven ? *clockGiven : local_now();
    }
    const StartHeader header = read_header_for_initialisation(
        link, connection.files().header(), start, clockChoice != "keep", hooks);
    if (!header.read)
        return 1;

    // The editor: the probe's fields, or the file's, collected.
    ParameterFields fields = designed_parameter_fields();
    Display_Probe_Parameters(header.header, fields);
    if (fromFile)
        take_file_fields(fields, *fromFile);
    long period = 0;
    auto prepared = collect_parameters(fields, period, "init");
    if (!prepared)
        return 1;
    // Over a call the probe receives the period alone and keeps the rest of its header.
    if (link.ConnectionType == 1)
        prepared = period_alone(header.header, period);
    print_questions(fields, period, link.ConnectionType == 1);
    std::cerr << "--yes : oui\n";
    const Initialisation done =
        initialise_probe(link, *prepared, period, connection.files().header(), hooks);
    return done.done && !connection.failed() ? 0 : 1;
}

int run_init(const Arguments& arguments) {
    ProbeOptions probe;
    bool yes = false, passwordFromStdin = false;
    std::string clockChoice = "keep", params;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            std::cout << InitUsage << probe_options_usage();
            return 0;
        }
        if (const int taken = take_probe_option(arguments, i, probe, "init"); taken != 0) {
            if (taken < 0)
                return 2;
        } else if (a == "--yes") {
            yes = true;
        } else if (a == "--password-stdin") {
            passwordFromStdin = true;
        } else if (a == "--clock" && i + 1 < arguments.size()) {
            clockChoice = arguments[++i];
        } else if (a == "--params" && i + 1 < arguments.size()) {
            params = arguments[++i];
        } else {
            std::cerr << "talvex2-cli init: unknown option '" << a << "'\n" << InitUsage;
            return 2;
        }
    }
    if (probe.port.empty()) {
        std::cerr << InitUsage << probe_options_usage();
        return 2;
    }
    if (!params.empty() && !probe.dial.number.empty()) {
        // Over a GSM call only the period goes to the probe: a file's parameters would not.
        std::cerr << "talvex2-cli init: the parameters of --params are written over the cable "
                     "only; over a GSM call only the probe's period is set\n";
        return 2;
    }
    // What can be refused is refused before anything is sent.
    std::optional<CivilDateTime> clockGiven;
    if (clockChoice != "keep" && clockChoice != "now") {
        clockGiven = clock_option(clockChoice, "init");
        if (!clockGiven)
            return 2;
    }
    std::optional<ParameterFields> fromFile;
    if (!params.empty())
        fromFile = load_parameter_file(params);

    if (!yes) {
        if (fromFile) {
            ParameterFields fields = *fromFile;
            long period = 0;
            if (!checked_period(fields, period, "init"))
                return 1;
            print_questions(fields, period);
        } else {
            std::cerr << "La période de mesure choisie est celle de la sonde.\n"
                      << plain(EraseQuestion) << "\n";
        }
        std::cerr << "talvex2-cli init: rien n'a été envoyé à la sonde ; --yes répond oui.\n";
        return 1;
    }
    if (fromFile && !maintenance_access(passwordFromStdin, "init"))
        return 1;
    // What the file holds is refused before the probe's clock is touched; its start is the
    // probe's clock, and the whole collection runs again once the probe's header is read.
    if (fromFile) {
        ParameterFields check = *fromFile;
        check[field::eep_param_49_51] = "01/01/20";
        check[field::eep_param_52_53] = "00:00";
        long period = 0;
        if (!collect_parameters(check, period, "init"))
            return 1;
    }

    ProbeConnection connection(probe, "init");
    return connection.runStoppable(
        [&] {
            if (!connection.placeCall())
                return 1;
            return connection.end(initialise(connection, clockChoice, clockGiven, fromFile));
        },
        "initialisation annulée");
}

} // namespace talvex::cli
