// Reports issued under the archive's numbers: a campaign's report (its measures joined
// across the readings of its period, its client and place, its reference level and
// schedule), and any report written under the next number of the archive in use. The report
// is drawn into its temporary file, its SHA-256 recorded with the number in the same
// transaction, and only then does the file take its name.
#pragma once

#include "archive/campaigns.h"
#include "data/bm2_file.h"
#include "report/qt_report.h"

#include <memory>
#include <string>
#include <vector>

namespace talvex {

// A campaign's report ready to be written: the measures it reads and the analysis of them.
struct CampaignReport {
    Campaign campaign;
    std::unique_ptr<LoadedFile> loaded; // the measurement report.measurement points into
    MeasurementReport report;
    // The loader's continuity warning and the exposure's notices, one line each.
    std::vector<std::string> warnings;
};

// The campaign's measures of its period, as "archive export" joins them, loaded as a file
// opens, calculated with the sensors of the probe type in `settingsFile`, and analysed with
// the campaign's schedule and reference level (the defaults when it has none). ArchiveError
// when the period holds no measure of the probe or measures of several acquisitions (the
// probe started again during the campaign: one report covers one series), naming them;
// ConversionError when the measures do not calculate. The analysis may still refuse
// (report.result.check): the caller says why.
CampaignReport prepare_campaign_report(MeasurementArchive& archive, std::int64_t campaign,
                                       const fs::path& settingsFile);

// Writes `report` into `destination` under the number the archive issues (a campaign's:
// the next version of its number), recording the PDF's SHA-256 and who issued it.
// Nothing is recorded for a report that was not written, and a report whose number cannot
// be recorded is not written. Returns the number issued.
IssuedReport write_numbered_report(MeasurementArchive& archive,
                                   std::optional<std::int64_t> campaign,
                                   const fs::path& destination, MeasurementReport report,
                                   std::int64_t issuedAt);

// A report outside a campaign written under the next number of the archive the settings
// name (the default one in `installDirectory` when they name none); returns the number as
// the report prints it, "2026-0042".
std::string write_report_under_archive_number(const fs::path& settingsFile,
                                              const fs::path& installDirectory,
                                              const fs::path& destination,
                                              const MeasurementReport& report);

// The report's subject from a campaign's fields.
ReportSubject campaign_subject(const Campaign& campaign);

} // namespace talvex
