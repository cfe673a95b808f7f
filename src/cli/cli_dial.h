// The GSM call of the probe commands: --dial NUMBER places a call through the modem on the
// port before the command talks to the probe, and hangs it up at the end. The call log goes
// to stderr line by line; a call that fails ends the command with a non-zero status.
#pragma once

#include "cli/commands.h"
#include "link/gsm_modem.h"

#include <optional>

namespace talvex::cli {

struct DialOptions {
    std::string number;                    // --dial: empty, no call
    std::optional<std::string> initString; // --init-string, else MODEM/IniString
    std::optional<std::string> prefix;     // --prefix ("" for none), else MODEM/Standard, Indic
    std::string settings;                  // --settings, where the MODEM section is read
};

// The usage lines of the options.
extern const char* const DialUsage;

// Takes arguments[i] when it is one of the options above (and its value, moving i on):
// 1 taken, 0 not one of them, -1 its value is missing (already told on stderr).
int take_dial_option(const Arguments& arguments, size_t& i, DialOptions& options,
                     const char* command);

// One call for one command. Nothing happens without --dial.
class ModemCall {
public:
    ModemCall(ProbeLink& link, DialOptions options, const char* command);
    ~ModemCall();
    ModemCall(const ModemCall&) = delete;
    ModemCall& operator=(const ModemCall&) = delete;

    // Places the call; over it the link takes the modem's ways (the port stays open).
    // False when the call failed: the log and the reason are on stderr.
    bool place();
    // Hangs up and gives the command's `status`, or 1 when the command had succeeded but
    // the hang-up failed.
    int end(int status);

private:
    bool hangUp();

    ProbeLink& link_;
    DialOptions options_;
    const char* command_;
    GsmModem modem_;
    bool established_ = false;
};

} // namespace talvex::cli
