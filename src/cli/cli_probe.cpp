/*
 * Shared plumbing for the probe commands: parsing the port and retry options, a private temporary
 * folder for the work files, and ProbeConnection, which owns the serial port, clock, link and
 * modem call. Signal handlers only count signals. The clock's onPump callback, run during the
 * link's waits, turns that count into the link's AbortFlag or a CommandInterrupted exception.
 * runStoppable follows how far a rewrite of the probe has gone, from the status lines fed through
 * hooks(), so that an interruption releases the probe and reports the state it was left in. Local
 * clock helpers, clock parsing, maintenance access and the period checks done before parameters
 * are prepared complete the file.
 */
#include "cli/cli_probe.h"

#include "app/access_codes.h"
#include "base/app_settings.h"
#include "base/conversion_error.h"
#include "base/number_parse.h"
#include "config/parameter_exchange.h"
#include "link/probe_clock.h"
#include "link/reading.h"

#include <csignal>
#include <ctime>
#include <iostream>
#include <unistd.h>

namespace talvex::cli {

namespace {

// Counts the signals received. The handler writes it, so its type is volatile sig_atomic_t. A
// count above 1 is what the pump callbacks treat as the user insisting.
volatile std::sig_atomic_t interrupted = 0;
// Only this handler writes the count. The onPump callbacks only read it.
void on_interrupt(int) { interrupted = interrupted + 1; }

// Ctrl-C and a termination signal are counted for the link's waits to see, instead of
// ending the process on the spot.
void count_interruptions() {
    // Installed again on each call with the same handler, so calling it from both
    // cancelOnInterrupt and runStoppable does no harm. sa_flags is left at zero.
    struct sigaction action{};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace

// DialUsage, the modem options' lines, is appended after the port and retry lines.
std::string probe_options_usage() {
    return std::string("  --port DEV            the probe's serial port: a device such as "
                       "/dev/ttyUSB0, or the\n"
                       "                        pseudo-terminal of probe-sim\n"
                       "  --retries N           when the probe does not answer the "
                       "identification, or the\n"
                       "                        call finds the line busy or unanswered, try "
                       "again up to N\n"
                       "                        more times (default 0); each attempt is told "
                       "on stderr. A wrong\n"
                       "                        identity, a corrupt header or a cancelled "
                       "command is never\n"
                       "                        tried again\n"
                       "  --retry-pause SECONDS the pause before each new attempt (default 30, "
                       "at most 3600)\n") +
           DialUsage;
}

// Anything other than --port, --retries and --retry-pause goes on to take_dial_option, which
// follows the same 1/0/-1 convention, so one call covers both option sets.
int take_probe_option(const Arguments& arguments, size_t& i, ProbeOptions& options,
                      const char* command) {
    const std::string& a = arguments[i];
    if (a != "--port" && a != "--retries" && a != "--retry-pause")
        return take_dial_option(arguments, i, options.dial, command);
    if (i + 1 >= arguments.size()) {
        std::cerr << "talvex2-cli " << command << ": " << a << " needs a value\n";
        return -1;
    }
    // i is moved onto the value, so the caller's loop increment steps past it.
    const std::string& value = arguments[++i];
    if (a == "--port") {
        options.port = value;
        return 1;
    }
    std::int64_t n = 0;
    const bool retries = a == "--retries";
    // The accepted ranges are --retries 0 to 100 and --retry-pause 0 to 3600. For example,
    // "--retries 150" or "--retry-pause -5" returns -1 after the French message.
    if (!parse_integer(value, n) || n < 0 || n > (retries ? 100 : 3600)) {
        std::cerr << "talvex2-cli " << command << ": " << a << " '" << value << "' "
                  << (retries ? "n'est pas un nombre d'essais correct (0 à 100)"
                              : "n'est pas une pause correcte (0 à 3600 secondes)")
                  << "\n";
        return -1;
    }
    if (retries)
        options.retries = static_cast<int>(n);
    else
        options.retryPauseSeconds = static_cast<long>(n);
    return 1;
}

// Drops each '\r' that has a '\n' right before or after it and keeps every other character. For
// example, "a\n\rb" and "a\r\nb" both become "a\nb", while a lone "\r" stays.
std::string plain(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "\n\r" and "\r\n" are both one line break.
        if (text[i] == '\r' && ((i > 0 && text[i - 1] == '\n') ||
                                (i + 1 < text.size() && text[i + 1] == '\n')))
            continue;
        out += text[i];
    }
    return out;
}

PrivateFolder::PrivateFolder() {
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder with owner-only
    // permissions. pattern.data() is a writable buffer.
    std::string pattern = (fs::temp_directory_path() / "talvex2-probe-XXXXXX").string();
    // A folder that cannot be created throws ConversionError, so no ProbeConnection is built.
    if (!::mkdtemp(pattern.data()))
        throw ConversionError("Impossible de créer un dossier de travail temporaire");
    path_ = pattern;
}

PrivateFolder::~PrivateFolder() {
    // Removal errors are swallowed, because a destructor must not throw.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

// Members are built in declaration order. folder_ comes before files_, which takes its path.
// serial_ and clock_ come before link_, which is given them, and link_ comes before call_.
ProbeConnection::ProbeConnection(const ProbeOptions& options, const char* command)
    : command_(command), files_{folder_.path()}, serial_(options.port), link_(serial_, clock_),
      dial_(options.dial.number), call_(link_, options.dial, command) {
    // The port's read timeouts come from link_timing::PortTimeOut, in milliseconds.
    serial_.SetTimeOuts(ReadTimeOuts::fromMilliseconds(link_timing::PortTimeOut));
    link_.retries.count = options.retries;
    link_.retries.pause = std::chrono::seconds(options.retryPauseSeconds);
    // The announcement captures the pause by value and prints the attempt numbers the link passes
    // in. For example, it prints "nouvel essai 1 sur 3 dans 30 s".
    link_.retries.announce = [this, pause = options.retryPauseSeconds](int attempt,
                                                                        int attempts) {
        std::cerr << "talvex2-cli " << command_ << ": pas de réponse de la sonde, nouvel essai "
                  << attempt << " sur " << attempts << " dans " << pause << " s\n";
    };
}

// Used by the read command, and it replaces any earlier onPump. With a pending signal the link's
// AbortFlag is raised. During a download the first signal stops there, so the link can release the
// probe. Before the download, or on a second signal, CommandInterrupted is thrown out of the wait.
void ProbeConnection::cancelOnInterrupt() {
    count_interruptions();
    clock_.onPump = [this] {
        if (!interrupted)
            return;
        link_.AbortFlag = true;
        if (!downloading_ || interrupted > 1)
            throw CommandInterrupted{};
    };
}

// Maps status texts to steps only once runStoppable has set stoppable_. For example,
// ErasingMemoryStatus moves step_ to ErasingMemory. Texts that start no step leave step_
// unchanged.
void ProbeConnection::onStatus(const std::string& text) {
    if (!stoppable_)
        return;
    std::optional<Step> begins;
    if (text == ErasingParametersStatus)
        begins = Step::WritingParameters;
    else if (text == VerifyingStatus || text == HeaderOkStatus)
        begins = Step::ParametersWritten;
    else if (text == ErasingMemoryStatus)
        begins = Step::ErasingMemory;
    else if (text == StartingAcquisitionStatus)
        begins = Step::Starting;
    if (!begins)
        return; // the same step goes on (the frames after "SH"), or the release
    // Between two steps: nothing is left half done.
    if (interrupted) {
        stepDone_ = true;
        throw CommandInterrupted{};
    }
    step_ = *begins;
}

// Picks the message for the step reached, and stepDone_ tells whether the stop came between steps.
// For ErasingMemory, stepDone_ false means the erase was cut short; true means the memory was
// erased but the acquisition not started.
std::string ProbeConnection::probeState(const std::string& changed) const {
    switch (step_) {
    case Step::Untouched:
        // The caller's `changed` text replaces the default only when it is given and the link had
        // identified the probe.
        return !changed.empty() && link_.identified() ? changed : "La sonde n'a pas été modifiée.";
    case Step::WritingParameters:
        if (!stepDone_)
            return "L'écriture des paramètres a été interrompue : le header de la sonde est "
                   "incomplet. Ecrivez à nouveau les paramètres.";
        // A writing step that ran to its end is reported like ParametersWritten.
        [[fallthrough]];
    case Step::ParametersWritten:
        return "Les paramètres ont été écrits dans la sonde ; sa mémoire n'a pas été effacée.";
    case Step::ErasingMemory:
        if (stepDone_)
            return "La mémoire de la sonde a été effacée mais l'acquisition n'a pas été lancée : "
                   "recommencez l'initialisation.";
        return "L'effacement de la mémoire a été interrompu : la sonde n'a pas été lancée ; "
               "recommencez l'initialisation.";
    // Starting, like any value outside the enum, gets the message after the switch.
    case Step::Starting:
        break;
    }
    return "Le lancement de l'acquisition a été interrompu : recommencez l'initialisation.";
}

int ProbeConnection::runStoppable(const std::function<int()>& exchange,
                                  const std::string& cancelled, const std::string& changed) {
    // stoppable_ lets onStatus start following steps. The onPump set here replaces any earlier one
    // and spares the steps that rewrite the probe.
    count_interruptions();
    stoppable_ = true;
    clock_.onPump = [this] {
        // Once releasing_ is set, signals no longer throw, so the release exchange below runs to
        // its end.
        if (!interrupted || releasing_)
            return;
        // A step that rewrites the probe runs to its end, unless the user insists.
        const bool rewriting = step_ == Step::WritingParameters || step_ == Step::ErasingMemory ||
                               step_ == Step::Starting;
        // For example, one Ctrl-C during ErasingMemory throws nothing here. The next status line
        // reaches onStatus, which throws between steps. A second Ctrl-C throws at once.
        if (!rewriting || interrupted > 1)
            throw CommandInterrupted{};
    };
    try {
        // A normal return keeps the exchange's own status, even when a signal came too late to act
        // on.
        const int status = exchange();
        // Pressed while the probe was being started and released: nothing was left to stop.
        if (interrupted)
            std::cerr << "talvex2-cli " << command_
                      << ": interruption reçue trop tard, la commande est allée à son terme\n";
        return status;
    } catch (const CommandInterrupted&) {
    }
    // Only an interrupted command gets here: it releases an identified probe, closes the link,
    // tells the probe's state and hangs up.
    releasing_ = true;
    std::cerr << "talvex2-cli " << command_ << ": " << cancelled << "\n";
    if (link_.identified()) {
        try {
            link_.openLink();
            // A release refused by the probe or a serial exception is told through fail, and the
            // command still ends with status 1.
            const int released = link_.ProbeDisconnect();
            if (released == LinkOk)
                std::cerr << "La sonde a été libérée.\n";
            else
                fail(LinkMessages().text(released));
        } catch (const EComError& error) {
            fail(SerialFailureMessage, error.what());
        }
    }
    link_.closeLink();
    std::cerr << probeState(changed) << "\n";
    // end(1) hangs up a placed call, and the status stays 1.
    return end(1);
}

// Marks the command as failed, then writes the text and any detail through terminal_text on a
// single line.
void ProbeConnection::fail(const std::string& text, const std::string& detail) {
    failed_ = true;
    std::cerr << "talvex2-cli " << command_ << ": " << terminal_text(text);
    if (!detail.empty())
        std::cerr << " " << terminal_text(detail);
    std::cerr << "\n";
}

ExchangeHooks ProbeConnection::hooks() {
    ExchangeHooks hooks;
    // Information notices print with their "\n\r" breaks made plain. Warnings and errors go
    // through fail, which sets failed_.
    hooks.notify = [this](const Notice& n) {
        if (n.kind == NoticeKind::Information)
            std::cerr << plain(n.text) << "\n";
        else
            fail(n.text, n.detail);
    };
    // The last status lives in a shared_ptr, so every copy of the hook shares it. onStatus runs
    // first, so an interruption throws before the line is printed. An empty or repeated status is
    // not printed.
    hooks.status = [this, last = std::make_shared<std::string>()](const std::string& text) {
        onStatus(text);
        if (!text.empty() && text != *last)
            std::cerr << text << "\n";
        *last = text;
    };
    return hooks;
}

// Uses localtime_r. tm_year counts from 1900 and tm_mon from 0, hence the offsets. Seconds are
// dropped.
CivilDateTime local_now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    CivilDateTime now;
    now.year = local.tm_year + 1900;
    now.month = local.tm_mon + 1;
    now.day = local.tm_mday;
    now.hour = local.tm_hour;
    now.minute = local.tm_min;
    return now;
}

// Today's local date, converted by days_from_civil.
long local_today() {
    const CivilDateTime now = local_now();
    return days_from_civil(now.year, now.month, now.day);
}

// Splits at the first space: the date before it, the time after it. Without a space the time part
// is empty. read_clock_fields says which part it refused through `refusal`.
std::optional<CivilDateTime> clock_option(const std::string& value, const char* command) {
    if (value == "now")
        return local_now();
    const size_t blank = value.find(' ');
    Notice refusal;
    const auto at = read_clock_fields(value.substr(0, blank),
                                      blank == std::string::npos ? "" : value.substr(blank + 1),
                                      refusal);
    // The value is the user's, not the probe's clock: said in the user's terms.
    if (!at)
        std::cerr << "talvex2-cli " << command << ": '" << value << "' : "
                  << (refusal.text == ProbeTimeRefusedMessage
                          ? "l'heure '" + refusal.detail + "' n'est pas une heure correcte"
                          : "la date '" + refusal.detail + "' n'est pas une date correcte")
                  << " (now ou jj/mm/aa hh:mm)\n";
    // On failure the result is empty after the message, and the caller chooses the exit status.
    return at;
}

// With --password-stdin only the line read is checked, and the per-user Auto setting is not
// consulted. Without it, only that setting can grant access.
bool maintenance_access(bool passwordFromStdin, const char* command) {
    const std::string prefix = std::string("talvex2-cli ") + command + ": ";
    if (passwordFromStdin) {
        // One line, read a few hundred bytes at most: a password is short, and an endless
        // input must not fill the memory. A longer line is a wrong password.
        constexpr size_t LongestPasswordLine = 256;
        std::string line;
        char c = 0;
        // The loop stops at the newline, at the end of input, or once 257 characters are kept. A
        // 300-character line is checked cut to 257, and its rest stays unread.
        while (line.size() <= LongestPasswordLine && std::cin.get(c) && c != '\n')
            line += c;
        // The carriage return of a CRLF line is dropped before the check.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Checked against today's local day number, so a temporary password depends on the
        // computer's date.
        if (check_password(line, local_today()) == PasswordVerdict::Granted)
            return true;
        std::cerr << prefix << WrongPasswordMessage << "\n";
        return false;
    }
    if (read_access_auto(Locations::fromEnvironment().perUserConfig))
        return true;
    std::cerr << prefix
              << "l'accès maintenance est nécessaire : donnez le mot de passe sur l'entrée "
                 "standard avec --password-stdin\n";
    return false;
}

// eep_param_46 holds the period in minutes. A limited period is written back into the fields, so
// the data prepared later matches the notice, and `period` receives the checked value.
bool checked_period(ParameterFields& fields, long& period, const char* command) {
    const PeriodCheck check = check_period(fields[field::eep_param_46]);
    if (check.refused) {
        std::cerr << "talvex2-cli " << command << ": " << PeriodZeroMessage << "\n";
        return false;
    }
    if (check.limited) {
        std::cerr << "talvex2-cli " << command << ": période de " << fields[field::eep_param_46]
                  << " minutes ramenée à " << check.period << " minutes\n";
        fields[field::eep_param_46] = std::to_string(check.period);
    }
    period = check.period;
    return true;
}

// The period checks run first, so a refused period never reaches Prepare_Data. A ConversionError
// from Prepare_Data is told and becomes nullopt.
std::optional<PreparedParameters> collect_parameters(ParameterFields& fields, long& period,
                                                     const char* command) {
    if (!checked_period(fields, period, command))
        return std::nullopt;
    try {
        return Prepare_Data(fields);
    } catch (const ConversionError& error) {
        std::cerr << "talvex2-cli " << command << ": " << error.what() << "\n";
        return std::nullopt;
    }
}

} // namespace talvex::cli
