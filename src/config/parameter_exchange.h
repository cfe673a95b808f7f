// The parameter editor's exchanges with a probe: reading its parameters ("Lecture"),
// writing them with the read-back verification ("Ecriture"), and initialising it
// ("INITIALISATION": parameters, verification, memory erase, start of acquisition). The
// windows and the command-line tool ask their questions, then run these sequences and show
// what the hooks report.
#pragma once

#include "config/parameter_image.h"
#include "link/probe_exchange.h"

#include <filesystem>
#include <string>

namespace talvex {

// Status line texts.
inline constexpr const char* ConnectingStatus = "Connexion à la sonde...";
inline constexpr const char* ErasingParametersStatus = "Effacement des paramètres...";
inline constexpr const char* SendingParametersStatus = "Envoi des paramètres...";
inline constexpr const char* VerifyingStatus = "Vérification...";
inline constexpr const char* HeaderOkStatus = "Header ok";
inline constexpr const char* ErasingMemoryStatus = "Effacement de la mémoire ..";
inline constexpr const char* StartingAcquisitionStatus = "Lancement acquisition...";
inline constexpr const char* DisconnectingStatus = "Déconnexion...";

// Questions and messages.
inline constexpr const char* PeriodZeroMessage = "Attention. La période ne peut pas être nulle.";
// 59 is the byte of the frames' separator: the probe is sent 60 instead.
inline constexpr const char* PeriodSentAsSixtyNotice =
    "La sonde ne peut pas recevoir 59 minutes : la période envoyée sera de 60 minutes.";
inline constexpr const char* EraseQuestion =
    "Toutes les données de la sonde seront effacées !\n\rVoulez-vous continuer ?";
inline constexpr const char* GsmOnlyQuestion =
    "Attention, la sonde sera accessible via GSM uniquement\r\ndurant les périodes "
    "programmées sur l'onglet \"Option GSM\"";
inline constexpr const char* WriteDoneMessage = "Ecriture du header terminée.";
inline constexpr const char* WriteFailedMessage = "Erreur d'écriture du header";
inline constexpr const char* InitialisedByCableMessage =
    "Initialisation terminée.\n\rVous pouvez déconnecter la sonde.";
inline constexpr const char* InitialisedByModemMessage = "Initialisation terminée.";
// A probe that stopped echoing the bytes of the parameters: the rest is not sent, and
// the probe erased all of them at "SH".
inline constexpr const char* EchoMissingMessage =
    "Erreur d'écriture du header : la sonde ne renvoie plus les octets envoyés, l'envoi des "
    "paramètres a été interrompu.\n\rLes paramètres de la sonde ont été effacés : ils doivent "
    "être écrits de nouveau.";
// A header read back with entries left empty (a write interrupted after "SH"), before the
// numbers and keys of those entries.
inline constexpr const char* EmptyEntriesMessage =
    "Les paramètres de la sonde sont effacés ou incomplets ; ils doivent être écrits de "
    "nouveau. Entrées vides :";
// A probe that stopped sending its progress marks while erasing its memory.
inline constexpr const char* EraseStalledMessage =
    "L'effacement de la mémoire n'a pas abouti : la sonde a cessé de répondre.\n\rLa sonde "
    "n'a pas été lancée ; recommencez l'initialisation.";

constexpr long LongestPeriod = 240;

// The period field as the write and the initialisation check it before anything else.
struct PeriodCheck {
    bool refused = false; // 0 minutes: "Attention. La période ne peut pas être nulle."
    long period = 0;      // the minutes to use, at most 240
    bool limited = false; // the field held more than 240 and now holds 240
};
// ConversionError naming the field when it is not a whole number.
PeriodCheck check_period(const std::string& field);

// "La période de mesure choisie est : 60 minutes", and for the initialisation the warning
// that the probe's data will be erased. A period of 59 minutes is said to go out as 60 in a
// frame; not `framed` (over a GSM call, "SP" and its digits) it goes out as it is.
std::string period_question(long period, bool framed = true);
std::string initialisation_question(long period, bool framed = true);
// A probe of type 12 set to "GSM ou câble" and "Programmé" answers over the modem only in
// the programmed hours: the initialisation asks first.
bool asks_gsm_only_question(const ParameterFields& fields);

// Bounds of the waits the probe could otherwise keep going for ever.
struct ParameterLimits {
    // Echoes missing in a row that end the sending of the parameters (each is awaited 3 s).
    int missingEchoes = 3;
    // While the memory is erased: the longest silence between two marks, and the whole.
    Micros eraseSilence = std::chrono::seconds(30);
    Micros eraseTotal = std::chrono::minutes(5);
};

// The entries 1 to 57 a probe holds empty, except the number of measures, which it counts:
// "02 RN1_C, 03 RN1_BCKG, ..." (number and key), or "" when none is.
std::string empty_parameter_entries(const ProbeHeader& header);

// The verification compares entries 1 to 57 except the pressure coefficients a0 to b1
// (18 to 23) and the number of measures (45), keys and values as text.
bool same_parameters(const ProbeHeader& written, const ProbeHeader& read);
// Check_Probe_Param: reads the header back ("RH") into `header`, which keeps what the
// probe returned (nothing when the read failed), and compares it with what it held.
bool Check_Probe_Param(ProbeLink& link, ProbeHeader& header, const fs::path& headerFile,
                       const ExchangeHooks& hooks);

// The two ways the image is sent: the write waits for every reply; the initialisation reads
// the frame replies and the closing reply directly.
enum class SendingStyle { Write, Initialisation };
// "SH", then one frame per non-empty image entry, each byte awaited back as its echo. False
// when the probe stopped echoing (the rest was not sent).
bool send_parameter_image(ProbeLink& link, const PreparedParameters& prepared, SendingStyle style,
                          const ExchangeHooks& hooks, const ParameterLimits& limits = {});

// "Lecture": connect, "RH" into `headerFile`, disconnect.
struct ParameterReading {
    bool connected = false;
    bool read = false; // `header` holds the probe's parameters
    ProbeHeader header;
};
ParameterReading read_probe_parameters(ProbeLink& link, const fs::path& headerFile,
                                       const ExchangeHooks& hooks);

// "Ecriture", once the parameters are collected: connect, send, pause, verify, disconnect,
// then `header` (what the probe returned, or the collected values when it was not
// reached) is written to `headerFile`.
struct ParameterWriting {
    bool connected = false;
    bool verified = false;
    ProbeHeader header;
};
ParameterWriting write_probe_parameters(ProbeLink& link, const PreparedParameters& prepared,
                                        const fs::path& headerFile, const ExchangeHooks& hooks,
                                        const ParameterLimits& limits = {});

// Over a GSM call "INITIALISATION" sends the period alone ("SP"): the probe keeps every other
// parameter. What it holds afterwards is its own header as read for the initialisation
// (`probeHeader`, the start taken from its clock) with that period and no measure; this is
// what the initialisation over the modem is given, so that nothing the user typed in the
// other fields is kept as the probe's. No frame is sent from it.
PreparedParameters period_alone(const ProbeHeader& probeHeader, long period);

// "INITIALISATION", once the parameters are collected and the questions answered. Over the
// cable: the parameters, the verification, the memory erase, the start. Over the GSM modem
// ("SP" and the period): the memory erase and the start only, `prepared` being what
// period_alone gives. `done` when the probe was released: `header` (the probe's after
// verification, or `prepared.header` over the modem) has then been written to `headerFile`.
struct Initialisation {
    bool connected = false;
    bool verified = false;
    bool erased = false;
    bool started = false;
    bool done = false;
    ProbeHeader header;
};
Initialisation initialise_probe(ProbeLink& link, const PreparedParameters& prepared, long period,
                                const fs::path& headerFile, const ExchangeHooks& hooks,
                                const ParameterLimits& limits = {});

} // namespace talvex
