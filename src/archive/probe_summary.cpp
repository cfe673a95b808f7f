/*
 * Builds what the archive shows of a probe from its archived row. The header gives the type,
 * firmware, maintenance months and site, and the latest raw measure goes through the calculation
 * for the battery alone. Dates become text either through the instant formatter or through this
 * computer's local time. summarize_probe catches the failures of the battery and maintenance
 * steps, so a bad value leaves its field empty or unknown instead of failing the whole summary.
 */
#include "archive/probe_summary.h"

#include "analysis/calculation.h"
#include "analysis/result_checks.h"

#include <ctime>

namespace talvex {

namespace {

// The battery voltage of one measure, through the calculation itself: the battery alone
// is asked for, so that a coefficient the other sensors need cannot hide it.
std::optional<double> battery_volts(const ProbeRow& row,
                                    const std::filesystem::path& settingsFile) {
    // With no latest raw measure or no last instant there is nothing to calculate from, so there
    // is no battery.
    if (!row.latestRaw || !row.last)
        return std::nullopt;
    try {
        const SensorMaskResult sensors = lookup_sensor_mask(settingsFile, row.header);
        // A probe type the settings do not know, or a type without the battery sensor, gives no
        // battery rather than a wrong value.
        if (!sensors.problem.empty() || !(sensors.mask & sensor::Battery))
            return std::nullopt;
        // A measurement of one instant is built from the last instant and one raw value per
        // series, which is enough for Calcul to give the single battery value read at index 0.
        Measurement m;
        m.header = row.header;
        m.instants = {instant_from_seconds(*row.last)};
        for (int s = 0; s < RawSeriesCount; ++s)
            m.raw[static_cast<size_t>(s)] = {(*row.latestRaw)[static_cast<size_t>(s)]};
        Calcul(m, sensor::Battery);
        return m.calculated[Calc_Series_TensionPile].at(0);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

std::string archive_instant_text(ArchiveInstant instant) {
    return format_date_time(instant_from_seconds(instant));
}

namespace {
std::tm local_time(std::time_t t) {
    std::tm local{};
    // localtime_r fills `local` itself rather than returning a shared static buffer.
    localtime_r(&t, &local);
    return local;
}
} // namespace

std::string archived_at_text(std::int64_t seconds) {
    const std::tm local = local_time(static_cast<std::time_t>(seconds));
    char text[32];
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
    return text;
}

CivilDateTime local_today() {
    const std::tm local = local_time(std::time(nullptr));
    CivilDateTime today;
    // std::tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 11 give 2026 and
    // 12.
    today.year = local.tm_year + 1900;
    today.month = local.tm_mon + 1;
    today.day = local.tm_mday;
    return today;
}

ProbeSummary summarize_probe(const ProbeRow& row, const std::filesystem::path& settingsFile,
                             const CivilDateTime& today) {
    ProbeSummary p;
    const ProbeHeader& h = row.header;
    p.probe = row.probe;
    p.type = h.value(entry::ProbeType);
    p.firmware = firmware_version_text(h.value(entry::Soft));
    p.readings = row.readings;
    if (row.first)
        p.first = instant_from_seconds(*row.first);
    if (row.last)
        p.last = instant_from_seconds(*row.last);
    p.battery = battery_volts(row, settingsFile);
    try {
        // An interval of 0 years gives the month itself, as the editor shows it.
        p.lastMaintenance = maintenance_month(h, "0");
        p.nextMaintenance = maintenance_month(h, h.value(entry::MaintInterval));
        p.maintenanceOverdue = maintenance_overdue(p.nextMaintenance, today.year, today.month);
    } catch (const std::exception&) {
        // maintenanceOverdue is assigned only after both months succeed, so after any throw it
        // keeps its false default, with no next month shown.
        p.nextMaintenance.clear();
    }
    std::string site = comment_from_entry(h.value(entry::Comment));
    // Each line break becomes " / ". The next search starts at at + 3, just past the inserted
    // text, so "a\nb\nc" gives "a / b / c".
    for (size_t at = site.find('\n'); at != std::string::npos; at = site.find('\n', at + 3))
        site.replace(at, 1, " / ");
    // A site made only of spaces counts as none.
    p.site = site.find_first_not_of(' ') == std::string::npos ? std::string() : site;
    return p;
}

} // namespace talvex
