// The probe's clock before an initialisation: reading it ("RD", "RT") for the clock window,
// the window's two fields checked and turned into the bytes of "SD" and "ST" and into the
// start of the acquisition (header entries 49 to 53), and the window's two actions, which
// end with the probe's header read for the parameter editor.
#pragma once

#include "data/instant.h"
#include "link/probe_exchange.h"

#include <optional>
#include <string>
#include <string_view>

namespace talvex {

// An initialisation erases the probe's memory: a reading not saved yet would be lost.
inline constexpr const char* UnsavedBeforeInitialisationQuestion =
    "Les mesures en cours n'ont pas été sauvegardées.\n\rVoulez-vous les sauvegarder avant "
    "l'initialisation de la sonde ?";

// Followed by the field's text.
inline constexpr const char* ProbeDateRefusedMessage =
    "La date de la sonde n'est pas une date correcte :";
inline constexpr const char* ProbeTimeRefusedMessage =
    "L'heure de la sonde n'est pas une heure correcte :";

// The probe's date "dd/mm/yy" and time "hh:nn" as the clock window's fields hold them
// (blanks of a field left incomplete are ignored). Nothing when either is not a real date
// or time: `refusal` then says which field, with its text.
std::optional<CivilDateTime> read_clock_fields(std::string_view date, std::string_view time,
                                               Notice& refusal);

// "dd/mm/yy" and "hh:nn", as the clock window shows a clock.
std::string clock_date_text(const CivilDateTime& at);
std::string clock_time_text(const CivilDateTime& at);
// "ddmmyy" and "hhnn", as "SD" and "ST" send them (12/03/20 10:30: "120320", "1030").
std::string clock_date_digits(const CivilDateTime& at);
std::string clock_time_digits(const CivilDateTime& at);

// Entries 49 to 53, the start of the acquisition: year, month, day, hour, minute in decimal
// without leading zeros; a year after 1999 loses 2000 (2020 gives "20", 1999 stays "1999").
void set_start_entries(ProbeHeader& header, const CivilDateTime& start);

// "SD" with the date, then "ST" with the time. The probe's replies are read and not
// examined.
void send_probe_clock(ProbeLink& link, const CivilDateTime& at);

// The menu command "Initialisation": connect, "RD" and "RT" (the texts exactly as the probe
// sent them), disconnect. With `setFirst`, the clock is set with "SD" and "ST" before it
// is read back (the command-line tool's clock --set).
struct ClockReading {
    int connectCode = LinkNoReply;
    int disconnectCode = LinkNoReply;
    // The system's text when the port failed on the line; the menu command shows nothing
    // for it. A port that cannot be opened is told through the hooks and not kept here.
    std::string serialError;
    ProbeClockText clock;
    bool ok() const { return connectCode == LinkOk && disconnectCode == LinkOk && serialError.empty(); }
};
// The connection and disconnection failures are told; the link is closed at the end,
// a serial failure included.
ClockReading read_probe_clock(ProbeLink& link, const ExchangeHooks& hooks,
                              const CivilDateTime* setFirst = nullptr);

// The clock window's "Conserver" (`setClock` false) and "Modifier": connect, set the clock
// (a serial failure there is passed over), "RH" into `headerFile`, entries 49 to 53 from
// `probeClock`, disconnect (its result is not shown), close the link.
struct StartHeader {
    bool connected = false;
    bool read = false; // `header` holds the probe's header with the start entries
    ProbeHeader header;
};
StartHeader read_header_for_initialisation(ProbeLink& link, const fs::path& headerFile,
                                           const CivilDateTime& probeClock, bool setClock,
                                           const ExchangeHooks& hooks);

} // namespace talvex
