// talvex2-cli read: reads a probe on a serial port into a ".bm2" file, with the link code and
// the messages of the application's reading commands. The application's working files are
// never touched: the reading goes through a private folder, and the file is written only
// when the reading is complete.
#include "cli/cli_probe.h"
#include "cli/commands.h"
#include "cli/output_files.h"

#include "analysis/result_checks.h"
#include "base/number_parse.h"
#include "data/bm2_file.h"
#include "link/incremental_reading.h"
#include "link/reading.h"

#include <iostream>
#include <optional>
#include <unistd.h>

namespace talvex::cli {

namespace {

// Printed with the probe options on --help, and alone after an unknown option or a missing value.
const char* ReadUsage =
    "Usage: talvex2-cli read --port DEV [--dial NUMBER]\n"
    "                        [--from dd/mm/yy --to dd/mm/yy [--search-timeout S]] -o FILE.bm2\n"
    "       talvex2-cli read --port DEV [--dial NUMBER] --since OLD.bm2 [--search-timeout S]\n"
    "                        -o FILE.bm2\n"
    "\n"
    "Connects to the probe on the serial port DEV (a device such as /dev/ttyUSB0, or the\n"
    "pseudo-terminal of probe-sim), reads its header and all its measures (or those from\n"
    "--from to --to, both days included, checked against the probe's first stored date and\n"
    "its clock), releases it and writes FILE.bm2. Progress and messages go to stderr.\n"
    "A probe searches its memory before it sends an interval; the reading gives up after\n"
    "--search-timeout seconds without a first measure (default 1800, half an hour).\n"
    "Ctrl-C cancels a download as the reading window's Cancel button does (the probe is\n"
    "released); before the download, or pressed again, it stops the reading at once.\n"
    "FILE.bm2 is checked before the probe is connected. The exit status is 0 only when the\n"
    "file was written; nothing is written otherwise.\n"
    "\n"
    "--since OLD.bm2 continues a reading made earlier instead of reading the whole memory:\n"
    "it reads the probe's header and clock, then the interval from the day of OLD's last\n"
    "measure to the probe's clock, and writes FILE.bm2 with OLD's measures followed by the\n"
    "new ones, under the probe's current header (-o may name OLD itself: it is replaced only\n"
    "once the reading is complete). When the probe has nothing new, FILE.bm2 holds OLD's\n"
    "measures under the current header, a notice says so and the exit status is 0. When the\n"
    "probe's memory does not continue OLD (the probe was initialised since, or the measure\n"
    "numbers do not follow on), nothing is written, the reason is told and the exit status\n"
    "is 3: run talvex2-cli read without --since for a complete reading. --since cannot be\n"
    "given with --from and --to.\n";

// How long an interval search may last before the tool gives up (a window has Cancel).
constexpr long DefaultSearchTimeoutSeconds = 1800;

// "--search-timeout": whole seconds, at least 1.
std::optional<Micros> search_timeout(const std::string& text) {
    // Accepts 1 to 604800 seconds, which is seven days. For example, "0", "-3" or "abc" gives
    // nullopt.
    std::int64_t seconds = 0;
    if (!parse_integer(text, seconds) || seconds < 1 || seconds > 7 * 24 * 3600)
        return std::nullopt;
    return std::chrono::seconds(seconds);
}

// Progress on stderr: one line rewritten in place on a terminal, a line per 10 % otherwise.
class Progress {
public:
    // isatty is checked once, so the progress style is fixed for the whole command.
    Progress() : tty_(::isatty(STDERR_FILENO)) {}
    // `partial` adds " (max)" after the expected count in every progress line.
    void expected(long n, bool partial) {
        expected_ = n;
        partial_ = partial;
    }
    void read(long k) { read_ = k; }
    // A repeated percentage prints nothing. Off a terminal only multiples of 10 print, each on its
    // own line. On a terminal "\r" rewrites the line, with trailing spaces to cover a longer
    // previous one.
    void percent(int p) {
        if (p == shown_)
            return;
        shown_ = p;
        if (!tty_ && p % 10 != 0)
            return;
        std::cerr << (tty_ ? "\r" : "") << "Mesures lues : " << read_ << " / " << expected_
                  << (partial_ ? " (max)" : "") << "  " << p << " %";
        if (!timeLeft_.empty())
            std::cerr << "  " << timeLeft_;
        std::cerr << (tty_ ? "   " : "\n") << std::flush;
    }
    void time(const std::string& text) { timeLeft_ = text; }
    // Only the start of a search is announced, not its end.
    void searching(bool on) {
        if (on)
            std::cerr << "Recherche des mesures en cours\n";
    }
    // Ends a rewritten terminal line with a newline when something was shown. Resetting shown_
    // makes the next percentage print again. It is called before each notice and at the end.
    void end() {
        if (tty_ && shown_ >= 0)
            std::cerr << "\n";
        shown_ = -1;
    }

private:
    bool tty_;
    long expected_ = 0, read_ = 0;
    bool partial_ = false;
    // -1 means nothing has been shown since the last end().
    int shown_ = -1;
    std::string timeLeft_;
};

} // namespace

// Checks the options, dates, timeout, output and --since file before the probe is called. It then
// runs an incremental, complete or interval reading and writes the file only on success. The exit
// status is 2 for usage, 1 for a failure or cancel, 3 when --since cannot continue, and 0 when
// written.
int run_read(const Arguments& arguments) {
    ProbeOptions probe;
    std::string output, from, to, since;
    std::optional<std::string> searchTimeout;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Takes the next argument into `into`, moving i past it. It returns false after telling
        // that the value is missing.
        auto value = [&](std::string& into) {
            if (i + 1 >= arguments.size()) {
                std::cerr << "talvex2-cli read: " << a << " needs a value\n" << ReadUsage;
                return false;
            }
            into = arguments[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            std::cout << ReadUsage << probe_options_usage();
            return 0;
        }
        bool ok = true;
        // A probe or dial option gives 1 when taken and -1 after its own message, so ok false ends
        // with status 2.
        if (const int taken = take_probe_option(arguments, i, probe, "read"); taken != 0)
            ok = taken > 0;
        else if (a == "-o" || a == "--output")
            ok = value(output);
        else if (a == "--from")
            ok = value(from);
        else if (a == "--to")
            ok = value(to);
        else if (a == "--since")
            ok = value(since);
        else if (a == "--search-timeout")
            ok = value(searchTimeout.emplace());
        else {
            std::cerr << "talvex2-cli read: unknown option '" << a << "'\n" << ReadUsage;
            return 2;
        }
        if (!ok)
            return 2;
    }
    // --from and --to must come together or not at all.
    if (probe.port.empty() || output.empty() || from.empty() != to.empty()) {
        std::cerr << ReadUsage;
        return 2;
    }
    if (!since.empty() && !from.empty()) {
        std::cerr << "talvex2-cli read: --since ne se combine pas avec --from et --to\n";
        return 2;
    }
    // The dates are checked before anything is sent to the probe.
    std::optional<double> startDay, endDay;
    if (!from.empty()) {
        startDay = parse_short_date(from);
        endDay = parse_short_date(to);
        // The message names --from's value when it failed, and otherwise --to's.
        if (!startDay || !endDay) {
            std::cerr << "talvex2-cli read: '" << (startDay ? to : from)
                      << "' n'est pas une date correcte (jj/mm/aa)\n";
            return 2;
        }
    }

    std::optional<Micros> searchLimit = std::chrono::seconds(DefaultSearchTimeoutSeconds);
    // A given value replaces the default. Because it is assigned inside the condition, a bad value
    // leaves searchLimit empty and returns 2.
    if (searchTimeout && !(searchLimit = search_timeout(*searchTimeout))) {
        std::cerr << "talvex2-cli read: --search-timeout '" << *searchTimeout
                  << "' n'est pas un nombre de secondes correct\n";
        return 2;
    }

    // A complete reading must not be thrown away at the end for want of a place to write it.
    check_can_write(output);
    // The file to continue is loaded before the probe is called: a file the application
    // would refuse is refused here.
    std::optional<ReadingBase> base;
    if (!since.empty())
        base = reading_base(since);

    ProbeConnection connection(probe, "read");
    connection.cancelOnInterrupt();
    ProbeLink& link = connection.link();
    const WorkingFiles& files = connection.files();

    Progress progress;
    bool failed = false;
    ReadingHooks hooks;
    hooks.limits.intervalSearch = searchLimit;
    // Ends the progress line first, so the notice starts a fresh line. Any notice other than
    // information marks the reading failed, which silences the generic failure message below.
    hooks.notify = [&](const Notice& n) {
        progress.end();
        std::cerr << "talvex2-cli read: " << terminal_text(n.text);
        if (!n.detail.empty())
            std::cerr << " " << terminal_text(n.detail);
        std::cerr << "\n";
        if (n.kind != NoticeKind::Information)
            failed = true;
    };
    // Called when the download begins. From here the first Ctrl-C raises AbortFlag instead of
    // stopping at once.
    hooks.showReadingWindow = [&](long expected, const std::string& notice, bool partial) {
        connection.downloadStarted();
        progress.expected(expected, partial);
        if (!notice.empty())
            std::cerr << plain(notice.substr(notice.find_first_not_of(' '))) << "\n";
        std::cerr << "Lecture des mesures en cours\n";
    };
    hooks.view.measuresRead = [&](long k) { progress.read(k); };
    hooks.view.progress = [&](int p) { progress.percent(p); };
    hooks.view.timeLeft = [&](const std::string& t) { progress.time(t); };
    hooks.view.searching = [&](bool on) { progress.searching(on); };

    ReadingOutcome outcome;
    IncrementalOutcome incremental;
    try {
        // Ctrl-C while the modem dials (or waits to dial again) stops here too.
        if (!connection.placeCall())
            return 1;
        std::cerr << "Connexion à la sonde sur " << probe.port << "\n";
        if (base) {
            // Both Joined and NothingNew count as success. NeedsComplete is handled after the try.
            incremental = run_incremental_reading(link, files, *base, hooks);
            outcome = incremental.reading;
            outcome.succeeded = incremental.result == IncrementalResult::Joined ||
                                incremental.result == IncrementalResult::NothingNew;
        } else if (!startDay) {
            outcome = run_complete_reading(link, files, hooks);
        } else {
            const PartialPreparation prepared = prepare_partial_reading(link, files, hooks);
            // A preparation that is not ready ends the command with status 1.
            if (!prepared.ready)
                return 1;
            // The requested days are checked against the probe's first stored date and its clock
            // before any interval is asked for. A refusal shows both bounds.
            if (!interval_accepted(*startDay, *endDay, prepared.firstDate, prepared.probeClock)) {
                std::cerr << "talvex2-cli read: " << IntervalIncorrectMessage << " (du "
                          << short_date(prepared.firstDate) << " au "
                          << short_date(prepared.probeClock) << ")\n";
                return 1;
            }
            outcome = run_interval_reading(link, files, prepared, *startDay, *endDay, hooks);
        }
    } catch (const CommandInterrupted&) {
        progress.end();
        std::cerr << "talvex2-cli read: lecture annulée\n";
        return 1;
    }
    progress.end();
    // Only an incremental reading can set NeedsComplete. Status 3 tells the caller that a complete
    // reading is needed, and no file has been written.
    if (incremental.result == IncrementalResult::NeedsComplete) {
        std::cerr << "talvex2-cli read: " << terminal_text(incremental.refusal.text);
        if (!incremental.refusal.detail.empty())
            std::cerr << " " << terminal_text(incremental.refusal.detail);
        std::cerr << "\ntalvex2-cli read: rien n'a été écrit ; lancez talvex2-cli read sans "
                     "--since pour une lecture complète\n";
        return connection.end(3);
    }
    // A cancelled download says so. Otherwise a generic message is added only when the probe was
    // connected and no failure notice was printed.
    if (!outcome.succeeded) {
        if (outcome.download.stop == DownloadStop::Cancelled)
            std::cerr << "talvex2-cli read: lecture annulée\n";
        else if (outcome.connected && !failed)
            std::cerr << "talvex2-cli read: la lecture n'a pas abouti\n";
        return 1;
    }

    // Loaded as the application loads a reading, so that a file this tool writes is one
    // the application opens.
    Measurement check;
    // Loads the working files into `check`, which serves only for the warnings below and the final
    // count.
    const MeasureLoadReport report = load_working_files(files, check);
    if (report.continuityError)
        std::cerr << "talvex2-cli read: " << ContinuityWarning << "\n";
    // Overdue maintenance is checked only when at least one measure was loaded, using the header
    // and EndAll.
    if (check.size() > 0)
        if (const auto month = overdue_maintenance(check.header, check.EndAll))
            std::cerr << "talvex2-cli read: " << overdue_maintenance_notice(*month) << "\n";
    // Registered just before the write, once the reading is complete.
    remove_partial_outputs_on_interrupt({output});
    // The file is built from the header and measure files in the private folder.
    write_bm2_file(output, files.header(), files.measure());
    if (base)
        std::cerr << incremental.newMeasures << " nouvelles mesures à la suite de " << since
                  << "\n";
    std::cerr << check.size() << " mesures écrites dans " << output << "\n";
    // end(0) hangs up a placed call. A failed hang-up turns the status into 1.
    return connection.end(0);
}

} // namespace talvex::cli
