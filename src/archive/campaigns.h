// Measurement campaigns and the report numbers the archive issues. A campaign is what a
// laboratory bills and reports: one probe placed in one room for one period, for one client.
// A report is issued under a number of its year ("2026-0042"), taken in the archive so that
// two technicians on one shared archive never get the same one; a campaign's report written
// again keeps its number under the next version.
#pragma once

#include "archive/archive.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talvex {

struct Campaign {
    std::int64_t id = 0;
    std::string probe; // as the user wrote it, Windows-1252 as the headers write it
    ArchiveInstant from = 0, to = 0;
    // UTF-8 texts; the client and the room are never blank.
    std::string client, address, site, building, floor, room, operatorName, conditions;
    // The reference level in Bq/m³, the default one when none is given.
    std::optional<double> referenceLevel;
    std::string schedule; // the occupancy as exposure reads it, empty for the default one
    std::string notes;
    std::int64_t createdAt = 0; // seconds since 1970, UTC
    std::string createdBy;
};

// What an edit changes: the fields given, the others kept. `clearReference` drops the
// reference level, so that the default one applies.
struct CampaignChanges {
    std::optional<std::string> probe;
    std::optional<ArchiveInstant> from, to;
    std::optional<std::string> client, address, site, building, floor, room, operatorName,
        conditions;
    std::optional<double> referenceLevel;
    bool clearReference = false;
    std::optional<std::string> schedule, notes;
};
// Every field of `campaign` as an edit that sets it (no reference level: the default one).
CampaignChanges every_field(const Campaign& campaign);

struct CampaignFilter {
    // Campaigns whose client holds this text, case ignored.
    std::optional<std::string> client;
    // Campaigns of this probe, its number compared as a number (probe_key).
    std::optional<std::string> probe;
};

// A report number the archive issued: the year and its sequence, the version for one
// campaign, when and by whom, and the SHA-256 of the PDF written under it.
struct IssuedReport {
    std::int64_t id = 0;
    int year = 0, sequence = 0, version = 1;
    std::optional<std::int64_t> campaign;
    std::int64_t issuedAt = 0; // seconds since 1970, UTC
    std::string issuedBy, sha256;
};

// The campaigns of an archive. Each call is one transaction. ArchiveError, in the program's
// words, for a campaign that does not exist or would not be whole (no probe, client or room,
// a period that ends before it starts, a reference level that is not above 0, a schedule
// that does not read).
class CampaignRecords {
  public:
    explicit CampaignRecords(MeasurementArchive& archive) : archive_(archive) {}

    // Records a new campaign, created now by this user unless its creation is given;
    // returns its id (the one given is not used).
    std::int64_t add(const Campaign& campaign);
    // In the order of their probes, then of their starts.
    std::vector<Campaign> list(const CampaignFilter& filter = {});
    Campaign get(std::int64_t id);
    // Applies the changes and returns the campaign as it is now.
    Campaign edit(std::int64_t id, const CampaignChanges& changes);
    // The numbers issued, oldest first; those of one campaign when it is given.
    std::vector<IssuedReport> issued(std::optional<std::int64_t> campaign = std::nullopt);

  private:
    MeasurementArchive& archive_;
};

// One report number being issued: the archive's write transaction is held from the moment
// the number is taken until the report written under it is recorded, so that a second
// program waits and takes the next one, and a report that fails to be written leaves no
// number behind.
//
//   ReportNumberIssue issue(archive, campaign, login_name(), now);
//   ... the report written under issue.issued() into its temporary file, then:
//   issue.record(file_sha256(temporary));   // recorded and committed
//   ... the temporary renamed; should that fail: issue.withdraw()
class ReportNumberIssue {
  public:
    // Takes the number: the campaign's own with the next version when a report was issued
    // for it, else the next sequence of the year of `issuedAt` (local time). ArchiveError
    // when the campaign does not exist or the archive is held by another program too long.
    ReportNumberIssue(MeasurementArchive& archive, std::optional<std::int64_t> campaign,
                      const std::string& issuedBy, std::int64_t issuedAt);
    // Gives the number back (rolled back) unless it was recorded.
    ~ReportNumberIssue();
    ReportNumberIssue(const ReportNumberIssue&) = delete;
    ReportNumberIssue& operator=(const ReportNumberIssue&) = delete;

    const IssuedReport& issued() const { return issued_; }
    bool recorded() const { return recorded_; }
    // Records the number with the SHA-256 of the report written under it, and commits.
    void record(const std::string& sha256);
    // A recorded number whose report never took its name is removed again (best effort:
    // the failure to place the file is what the caller reports).
    void withdraw() noexcept;

  private:
    MeasurementArchive& archive_;
    IssuedReport issued_;
    bool open_ = false, recorded_ = false;
};

// The lower-case hexadecimal SHA-256 of a file's bytes. Throws ConversionError naming the
// file when it cannot be read.
std::string file_sha256(const fs::path& file);

// The user this program runs as, who creates campaigns and issues reports ("" when unknown).
std::string login_name();

} // namespace talvex
