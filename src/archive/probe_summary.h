// What "archive probes" and the archive window show of a probe, from what the archive
// holds of it: the header of the reading with its latest measure (type, firmware, site,
// maintenance) and that measure's battery, calculated as the conversion calculates it.
#pragma once

#include "archive/archive.h"
#include "data/instant.h"

#include <filesystem>
#include <optional>
#include <string>

namespace talvex {

inline constexpr const char* MaintenanceOverdueText = "maintenance dépassée";

struct ProbeSummary {
    std::string probe, type, firmware;
    long readings = 0;
    std::optional<double> first, last; // instants of its first and last measures
    std::optional<double> battery;     // volts; none when the type measures no battery
    // "mm/yyyy", as the parameter editor shows them; empty when the header has no date.
    std::string lastMaintenance, nextMaintenance;
    bool maintenanceOverdue = false;
    std::string site; // the header's comment, its line breaks as " / "
};

// The probe's summary, with the sensors of its type from `settingsFile` and `today` (its
// year and month) for the maintenance: overdue from the first day of the month the editor
// shows as "Prochaine maintenance", since the maintenance is due before it.
ProbeSummary summarize_probe(const ProbeRow& row, const std::filesystem::path& settingsFile,
                             const CivilDateTime& today);

// An archive instant as "dd/MM/yyyy HH:mm:ss".
std::string archive_instant_text(ArchiveInstant instant);
// When a reading was archived (seconds since 1970), in this computer's time, same form.
std::string archived_at_text(std::int64_t seconds);
// Today on this computer's clock (the day; the time of day is 0).
CivilDateTime local_today();

} // namespace talvex
