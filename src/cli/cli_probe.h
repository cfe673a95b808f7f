// What the probe commands of talvex2-cli share: the options that say how to reach the probe
// (--port, and --dial with its modem options for a GSM call), the link on a POSIX terminal
// with a clock that has no window events, the call placed and hung up, a private folder for
// the work files so that the application's own are never touched, and the program's
// messages on stderr.
#pragma once

#include "base/working_files.h"
#include "cli/cli_dial.h"
#include "cli/commands.h"
#include "config/parameter_fields.h"
#include "config/parameter_image.h"
#include "data/instant.h"
#include "link/posix_serial_port.h"
#include "link/probe_exchange.h"

#include <optional>
#include <string>

namespace talvex::cli {

struct ProbeOptions {
    std::string port; // --port DEV
    DialOptions dial; // --dial NUMBER and the modem's options
    int retries = 0;  // --retries N: a silent probe, a busy line or an unanswered call
    long retryPauseSeconds = 30; // --retry-pause SECONDS between two attempts
};

// The usage lines of the options above.
std::string probe_options_usage();

// Takes arguments[i] when it is one of the options above (and its value, moving i on):
// 1 taken, 0 not one of them, -1 its value is missing (already told on stderr).
int take_probe_option(const Arguments& arguments, size_t& i, ProbeOptions& options,
                      const char* command);

// The program's texts use "\n\r" (and a few "\r\n") for one line break.
std::string plain(const std::string& text);

// A folder of its own for the work files of one command, removed at the end.
class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Thrown out of the link's waits when an interrupted command must stop at once.
struct CommandInterrupted {};

// One command's way to the probe.
class ProbeConnection {
public:
    ProbeConnection(const ProbeOptions& options, const char* command);
    ProbeConnection(const ProbeConnection&) = delete;
    ProbeConnection& operator=(const ProbeConnection&) = delete;

    ProbeLink& link() { return link_; }
    // With --dial, places the GSM call (the link then takes the modem's ways); false when it
    // failed, already told. Without --dial, nothing to do.
    bool placeCall() { return call_.place(); }
    bool overModem() const { return !dial_.empty(); }
    // Hangs up a call placed and gives the command's `status` (1 when the command succeeded
    // but the hang-up failed).
    int end(int status) { return call_.end(status); }
    SystemLinkClock& clock() { return clock_; }
    // Ctrl-C (or a termination signal), checked at every turn of the link's waits. During a
    // download the first one raises the link's AbortFlag, as the reading window's Cancel
    // does, so that the probe is released; before the download (a silent probe's handshake
    // lasts 7 seconds), or pressed again, CommandInterrupted stops the command at once.
    void cancelOnInterrupt();
    void downloadStarted() { downloading_ = true; }
    // Runs the exchange of a command that reads or changes a probe (write, init, params,
    // clock) and gives its exit status. Ctrl-C or a termination signal stops it at the next
    // safe point: at once while the probe's parameters or memory are not being rewritten,
    // otherwise once that step is over (pressed again, at once, and the step is told as
    // cut short). The probe is then released, the call hung up, and the state the probe
    // was left in is told after "COMMAND: `cancelled`"; the exit status is then 1.
    // `changed` is the state of a probe reached by a command that changes nothing the
    // status lines tell (the clock set).
    int runStoppable(const std::function<int()>& exchange, const std::string& cancelled,
                     const std::string& changed = {});
    // The work files of the command, in a private folder.
    const WorkingFiles& files() const { return files_; }

    // Messages on stderr in the program's words: information as it stands, warnings and
    // errors after "talvex2-cli COMMAND: "; each status line once.
    ExchangeHooks hooks();
    // A warning or an error has been told.
    bool failed() const { return failed_; }
    // Tells a failure of this command on stderr.
    void fail(const std::string& text, const std::string& detail = {});

private:
    std::string command_;
    PrivateFolder folder_;
    WorkingFiles files_;
    PosixSerialPort serial_;
    SystemLinkClock clock_;
    ProbeLink link_;
    std::string dial_;
    ModemCall call_;
    bool failed_ = false;
    bool downloading_ = false;
    // How far the command has gone in changing the probe, from its status lines; the
    // steps that rewrite its parameters or memory, or start it, are not cut short.
    enum class Step { Untouched, WritingParameters, ParametersWritten, ErasingMemory, Starting };
    // A new status line: a pending interruption stops the command before the step begins.
    void onStatus(const std::string& text);
    std::string probeState(const std::string& changed) const;
    bool stoppable_ = false;
    Step step_ = Step::Untouched;
    // Stopped between two steps rather than in the middle of one.
    bool stepDone_ = false;
    bool releasing_ = false;
};

// The computer's clock now, to the minute.
CivilDateTime local_now();
// Today as days since 30/12/1899, as the temporary passwords count them.
long local_today();

// A clock given on the command line: "now" (the computer's clock) or "dd/mm/yy hh:nn".
// Nothing, after telling which part is not a date or a time, when it is neither.
std::optional<CivilDateTime> clock_option(const std::string& value, const char* command);

// Maintenance access for a command that changes a probe's calibration: "Auto" in the
// per-user store, or the maintenance password or a valid temporary one read as one line
// from standard input (`passwordFromStdin`). False after telling why on stderr.
bool maintenance_access(bool passwordFromStdin, const char* command);

// The period checks of the write and the initialisation, before the probe is reached: 0 is
// refused, above 240 becomes 240 with a notice. False after telling the refusal.
bool checked_period(ParameterFields& fields, long& period, const char* command);

// The fields collected as the write sends them, for the write, its dry run and the
// initialisation alike: the period checks, then Prepare_Data. Nothing, after telling why,
// when they cannot be sent.
std::optional<PreparedParameters> collect_parameters(ParameterFields& fields, long& period,
                                                     const char* command);

} // namespace talvex::cli
