/*
 * Provides the --dial options shared by the probe commands and the GSM call they drive. A
 * command's argument loop calls take_dial_option to fill DialOptions. A ModemCall built from those
 * options places the call before the command talks to the probe. end() then hangs up and folds the
 * hang-up result into the command's exit status. The destructor hangs up any call still
 * established, so a command that leaves early does not keep the line. The modem's initialisation
 * string and prefix come from the MODEM section of the settings file, each replaced by
 * --init-string or --prefix when given.
 */
#include "cli/cli_dial.h"

#include "base/ini_file.h"

#include <iostream>

namespace talvex::cli {

const char* const DialUsage =
    "\n"
    "Over a GSM call (the port is then the local modem's):\n"
    "  --dial NUMBER         call the probe's GSM modem through the modem on the port first,\n"
    "                        and hang up at the end; the call log goes to stderr\n"
    "  --init-string TEXT    the modem's initialisation string, commands separated by ';'\n"
    "                        (default: MODEM/IniString of the settings file)\n"
    "  --prefix DIGITS       dial DIGITS before the number ('' for none; default: MODEM/Indic\n"
    "                        when MODEM/Standard is set)\n"
    "  --settings FILE       the settings file (default: Talvex2.ini of the installation folder)\n";

// The caller passes its loop index by reference. On a return of 1 the index points at the value,
// so the loop's own ++i moves past both arguments.
int take_dial_option(const Arguments& arguments, size_t& i, DialOptions& options,
                     const char* command) {
    const std::string& a = arguments[i];
    if (a != "--dial" && a != "--init-string" && a != "--prefix" && a != "--settings")
        return 0;
    // The missing value is reported here, so on -1 the caller only has to return its error status.
    if (i + 1 >= arguments.size()) {
        std::cerr << "talvex2-cli " << command << ": " << a << " needs a value\n";
        return -1;
    }
    const std::string& value = arguments[++i];
    if (a == "--dial")
        options.number = value;
    else if (a == "--init-string")
        options.initString = value;
    else if (a == "--prefix")
        options.prefix = value;
    else
        options.settings = value;
    return 1;
}

ModemCall::ModemCall(ProbeLink& link, DialOptions options, const char* command)
    : link_(link), options_(std::move(options)), command_(command), modem_(link) {
    // Sends each line of the modem's call log to stderr as it is produced.
    modem_.view.log = [](const std::string& line) { std::cerr << line << "\n"; };
}

ModemCall::~ModemCall() {
    // Covers commands that return or throw before end(). hangUp clears the flag first, so a call
    // is never hung up twice.
    if (established_)
        hangUp();
}

bool ModemCall::place() {
    // Without --dial there is nothing to place, and the command goes on over the direct link.
    if (options_.number.empty())
        return true;
    std::string initString;
    bool prefixOn = false;
    std::string prefix;
    try {
        const IniFile settings(settings_file(options_.settings));
        settings.refuseUnreadable();
        initString = settings.readString("MODEM", "IniString", "");
        prefixOn = settings.readBool("MODEM", "Standard", false);
        prefix = settings.readString("MODEM", "Indic", "0");
    } catch (const std::exception& error) {
        if (!options_.initString || !options_.prefix) {
            std::cerr << "talvex2-cli " << command_ << ": " << error.what() << "\n";
            return false;
        }
    }
    if (options_.initString)
        initString = *options_.initString;
    // An explicit prefix decides both the digits and whether to dial them, so --prefix '' turns
    // the prefix off even when MODEM/Standard is set.
    if (options_.prefix) {
        prefix = *options_.prefix;
        prefixOn = !prefix.empty();
    }
    // A busy line or a call nobody answers may be tried again (--retries); every other
    // failure would fail the same way.
    const int attempts = link_.retries.attempts();
    int result = ModemCancelled;
    for (int attempt = 1;; ++attempt) {
        // The modem's routine completes the string it is given: each call starts afresh.
        std::string callInit = initString;
        try {
            result = modem_.ConnexionModem(callInit,
                                           dial_number(options_.number, prefixOn, prefix));
        } catch (const EComError& error) {
            std::cerr << "talvex2-cli " << command_ << ": " << ModemFailureMessage << " "
                      << error.what() << "\n";
            return false;
        }
        // The loop stops on success, on any failure other than busy or no answer, or after the
        // last allowed attempt. Example: with 3 attempts and a busy line each time, three calls
        // are made with two pauses between them.
        if (result == ModemConnected || (result != ModemBusy && result != ModemNoAnswer) ||
            attempt >= attempts)
            break;
        std::cerr << "talvex2-cli " << command_ << ": "
                  << (result == ModemBusy ? "ligne occupée" : "pas de réponse à l'appel")
                  << ", nouvel appel " << attempt + 1 << " sur " << attempts << " dans "
                  << link_.retries.pauseMilliseconds() / 1000 << " s\n";
        link_.Delay(link_.retries.pauseMilliseconds());
    }
    if (result != ModemConnected)
        return false;
    established_ = true;
    // Marks the link as going through the modem; the init command tests this value to send the
    // period alone.
    link_.ConnectionType = 1;
    return true;
}

bool ModemCall::hangUp() {
    established_ = false;
    try {
        modem_.DeconnexionModem();
        return true;
    } catch (const EComError& error) {
        std::cerr << "talvex2-cli " << command_ << ": " << ModemFailureMessage << " "
                  << error.what() << "\n";
        return false;
    }
}

int ModemCall::end(int status) {
    if (!established_)
        return status;
    const bool hungUp = hangUp();
    // A failed command keeps its own status; only a success is turned into 1 when the hang-up
    // fails.
    return status == 0 && !hungUp ? 1 : status;
}

} // namespace talvex::cli
