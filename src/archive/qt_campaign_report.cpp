/*
 * Prepares and writes reports numbered by the archive. prepare_campaign_report fetches the
 * campaign and exports its probe's measures over its period. It refuses measures from more than
 * one acquisition, loads the single export as a file, calculates the series the exposure reads,
 * and fills a MeasurementReport with the campaign's schedule, reference level and subject.
 * write_numbered_report takes a number from the archive, records the PDF's SHA-256 from the
 * writer's callback, and withdraws the number if writing throws. write_report_under_archive_number
 * does the same for a report outside any campaign, on the archive the settings name.
 */
#include "archive/qt_campaign_report.h"

#include "analysis/calculation.h"
#include "analysis/exposure.h"
#include "analysis/result_checks.h"
#include "archive/archive_error.h"
#include "archive/archive_settings.h"
#include "archive/probe_summary.h"
#include "base/conversion_error.h"
#include "data/instant.h"

#include <ctime>

namespace talvex {

ReportSubject campaign_subject(const Campaign& c) {
    return {c.client, c.address, c.site, c.building, c.floor, c.room, c.operatorName, c.conditions};
}

CampaignReport prepare_campaign_report(MeasurementArchive& archive, std::int64_t id,
                                       const fs::path& settingsFile) {
    CampaignReport prepared;
    prepared.campaign = CampaignRecords(archive).get(id);
    const Campaign& c = prepared.campaign;
    std::vector<ExportResult> exports = archive.exportAcquisitions(c.probe, c.from, c.to);
    // Several exports mean the probe was started again within the period. The error lists each
    // acquisition with its first and last measure, so the user can see how to narrow the period.
    if (exports.size() > 1) {
        std::string named;
        for (const ExportResult& e : exports)
            named += "\n  acquisition " + acquisition_text(e.acquisition) + " : mesures du " +
                     archive_instant_text(*e.acquisition.first) + " au " +
                     archive_instant_text(*e.acquisition.last);
        throw ArchiveError("Les mesures de la campagne " + std::to_string(id) + " (sonde " +
                           cp1252_to_utf8(c.probe) + ") viennent de " +
                           std::to_string(exports.size()) +
                           " acquisitions : la sonde a été relancée pendant la période, et un "
                           "rapport porte sur une seule série de mesures. Modifiez la période "
                           "de la campagne pour qu'elle n'en couvre qu'une." +
                           named);
    }
    // The loaded file is held through a unique_ptr, so the measurement keeps its address when the
    // CampaignReport is moved; report.measurement points into it.
    prepared.loaded = std::make_unique<LoadedFile>(
        load_bm2_text(exports.front().bm2, "campagne " + std::to_string(id), {}, KeptTexts::None));
    Measurement& m = prepared.loaded->measurement;
    const SensorMaskResult sensors = lookup_sensor_mask(settingsFile, m.header);
    // An unknown probe type or unreadable settings stop here, with the lookup's own message.
    if (!sensors.problem.empty())
        throw ConversionError(sensors.problem);
    // The radon activities are what the analysis and the report read, with the temperature
    // and the humidity that give the humidity factor of the uncertainty.
    Calcul(m, sensors.mask, {},
           RadonActivitySeries | (1u << Calc_Series_Temperature) | (1u << Calc_Series_Humidite));

    MeasurementReport& report = prepared.report;
    report.measurement = &m;
    // The period analysed is the whole loaded measure, from its first to its last instant in whole
    // seconds.
    report.request.start = whole_seconds(m.StartAll);
    report.request.end = whole_seconds(m.EndAll);
    // A campaign without a schedule gets DefaultOccupancy. The text kept for printing is the one
    // parsed, so the report prints what the analysis used.
    report.schedule = c.schedule.empty() ? std::string(DefaultOccupancy) : c.schedule;
    report.request.schedule = parse_schedule(report.schedule);
    report.request.reference = c.referenceLevel.value_or(DefaultReferenceLevel);
    report.result = compute_exposure(m, sensors.mask, report.request);
    report.subject = campaign_subject(c);
    report.settings = read_report_settings(settingsFile);

    // The loader's continuity break becomes a warning naming the first line where it occurs.
    if (prepared.loaded->report.continuityError)
        prepared.warnings.push_back(std::string(ContinuityWarning) + " (ligne " +
                                    std::to_string(prepared.loaded->report.firstBreakLine) + ")");
    for (const std::string& notice : exposure_notices(report.result, m.header))
        prepared.warnings.push_back(notice);
    return prepared;
}

IssuedReport write_numbered_report(MeasurementArchive& archive,
                                   std::optional<std::int64_t> campaign,
                                   const fs::path& destination, MeasurementReport report,
                                   std::int64_t issuedAt) {
    // The number is taken for this campaign, or for none, with the login name and the issue time.
    // issued() gives the year, sequence and version the report prints.
    ReportNumberIssue issue(archive, campaign, login_name(), issuedAt);
    const IssuedReport& n = issue.issued();
    report.number = ReportNumber{n.year, n.sequence, n.version};
    try {
        // The hash is recorded from inside the writer's callback, on the file just written, so the
        // number and the file's SHA-256 are recorded together.
        write_measurement_report(destination, report, [&](const fs::path& written) {
            issue.record(file_sha256(written));
        });
    } catch (...) {
        // Recorded, but the file never took its name: the number goes again.
        issue.withdraw();
        // The original exception goes on to the caller once the number is withdrawn.
        throw;
    }
    return issue.issued();
}

std::string write_report_under_archive_number(const fs::path& settingsFile,
                                              const fs::path& installDirectory,
                                              const fs::path& destination,
                                              const MeasurementReport& report) {
    MeasurementArchive archive(archive_location_from_settings(settingsFile, installDirectory));
    // A destination inside the archive's own location is refused before any number is taken.
    refuse_output_in_archive(archive.location(), destination);
    const IssuedReport n = write_numbered_report(archive, std::nullopt, destination, report,
                                                 static_cast<std::int64_t>(std::time(nullptr)));
    return report_number_text({n.year, n.sequence, n.version});
}

} // namespace talvex
