// The incremental reading: a ".bm2" file read earlier is continued with what the probe has
// stored since, instead of downloading its whole memory again (half an hour over a GSM call
// at 9600 baud). It runs the partial reading's two halves (header and clock, then the
// interval from the file's last day to the probe's clock), keeps only the measures after
// the file's last one, and leaves in the working files the file's measure lines followed by
// the new ones, under the probe's current header, as a reading leaves them.
#pragma once

#include "link/reading.h"

#include <cstdint>
#include <string>

namespace talvex {

inline constexpr const char* BaseWithoutMeasuresMessage =
    "Le fichier ne contient aucune mesure à compléter.";
inline constexpr const char* BaseLastMeasureUnreadableMessage =
    "La dernière mesure du fichier n'a pas de numéro ou de date lisible.";
// Why the probe's memory does not continue the file; the complete reading is offered next.
inline constexpr const char* ProbeRestartedMessage =
    "La première mesure de la sonde est postérieure à la dernière mesure du fichier : la "
    "sonde a été initialisée depuis.";
inline constexpr const char* ProbeClockBeforeBaseMessage =
    "L'horloge de la sonde est antérieure à la dernière mesure du fichier.";
// The probe no longer holds the file's last measure (its number at its date): it is not
// the memory the file was read from. Followed by that measure.
inline constexpr const char* LastMeasureNotOnProbeMessage =
    "La sonde ne contient pas la dernière mesure du fichier.";
// Followed by the file's probe number and the connected probe's.
inline constexpr const char* OtherProbeMessage =
    "Le fichier a été lu sur une autre sonde.";
// Followed by the numbers expected and found.
inline constexpr const char* NumbersDoNotFollowMessage =
    "Les numéros des mesures de la sonde ne font pas suite à ceux du fichier.";
inline constexpr const char* NothingNewMessage =
    "La sonde n'a pas de nouvelle mesure depuis la dernière mesure du fichier.";

// What an incremental reading continues: the file's measure text and its last measure.
struct ReadingBase {
    std::string measureText; // "MESURES" and the file's measure lines, CR LF
    long lines = 0;
    std::int64_t lastNumber = 0;
    double lastInstant = 0;
    std::string probeNumber; // entry 1 of the file's header
};

// Loads OLD with the measurement loader (a file the application would refuse is refused
// here, before the probe is called). ConversionError naming the file when it holds no
// measure, or when its last line has no readable number, date and time.
ReadingBase reading_base(const fs::path& oldFile);

enum class IncrementalResult {
    Failed,        // told already through the hooks
    Joined,        // new measures follow the file's in the working files
    NothingNew,    // the working files hold the file's measures under the current header
    NeedsComplete, // the probe's memory does not continue the file: `refusal` says why
};

struct IncrementalOutcome {
    IncrementalResult result = IncrementalResult::Failed;
    bool connected = false; // the working files have been rewritten (header at least)
    long newMeasures = 0;
    Notice refusal;
    ReadingOutcome reading;
};

// Connect, "RH", the probe's clock, release; checks that the probe's memory can continue
// `base`; connect, "RI" from the day of the last measure to the probe's clock, release;
// then joins. A download cut short or cancelled leaves no join (Failed). The refusals are
// not told through the hooks: the caller offers the complete reading with them.
IncrementalOutcome run_incremental_reading(ProbeLink& link, const WorkingFiles& files,
                                           const ReadingBase& base, ReadingHooks& hooks);

// The join itself, over the interval's measure text: the lines dated at or before the
// base's last instant are dropped (the interval starts on that day); among them the
// probe must still hold the base's last measure (same number, same instant), and the
// first line kept must carry the next number. Gives the joined measure text, or a refusal.
struct JoinedMeasures {
    IncrementalResult result = IncrementalResult::Failed;
    std::string measureText;
    long newMeasures = 0;
    Notice refusal;
};
JoinedMeasures join_measures(const ReadingBase& base, std::string_view intervalText);

} // namespace talvex
