// The measurement archive: every reading of every probe in one database, on SQLite (one
// computer) or PostgreSQL (a laboratory's shared server) through Qt SQL, with one schema.
// Each reading keeps its ".bm2" bytes, its header and its measures; a measure held by
// several readings is stored once, and the same measure with a different line is kept as a
// conflict, never replacing the first. Adding a reading is one transaction.
#pragma once

#include "archive/archive_url.h"
#include "archive/archived_reading.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talvex {

struct ArchiveOptions {
    // How long a command waits for another one's transaction (SQLite's lock, PostgreSQL's
    // row locks) before it gives up and says the archive is locked.
    std::chrono::milliseconds lockTimeout{30000};
    // How long the opening waits for a PostgreSQL server.
    int connectTimeoutSeconds = 10;
    // Opened only to be read (listings, a reading written back, an export): an SQLite file
    // is opened read-only, so that an archive the user may only read (a read-only file,
    // folder or disk) serves them.
    bool readOnly = false;
};

// The files an SQLite archive keeps on disk: its database and the journals SQLite writes
// beside it ("-wal", "-shm", "-journal"); none on PostgreSQL.
std::vector<fs::path> archive_files(const ArchiveLocation& location);

// Throws ArchiveError naming the output and the archive when `output` is one of the
// archive's files (the same file through links, or the name of a journal SQLite would read
// with it): a file written there would destroy the archive.
void refuse_output_in_archive(const ArchiveLocation& location, const fs::path& output);

// Where and how a reading came to be archived.
struct ReadingSource {
    ReadingOrigin origin = ReadingOrigin::Unknown;
    ReadingLink link = ReadingLink::Unknown;
    std::string sourceFile;      // empty for a probe reading that was not saved
    std::int64_t archivedAt = 0; // seconds since 1970, UTC
};

// One measure of a reading whose line differs from the line already archived under the
// same probe, number and instant.
struct ArchiveConflict {
    std::int64_t number = 0;
    ArchiveInstant instant = 0;
    std::string archivedLine, readingLine;
};

// A conflict as the archive keeps it: a measure of a probe (its number and instant) that
// current readings hold with one line, and another current reading brought with another.
struct ConflictRow {
    std::string probe; // as the header of the reading with the other line writes it
    std::int64_t number = 0;
    ArchiveInstant instant = 0;
    std::string archivedLine;                   // the line kept, and exported
    std::vector<std::int64_t> archivedReadings; // the current readings that hold it
    std::string readingLine;                    // the other line
    std::int64_t reading = 0;                   // the reading that brought it
};

struct ConflictFilter {
    std::optional<std::string> probe;
    // The conflicts of this reading: those it brought, and those of the measures it holds.
    std::optional<std::int64_t> reading;
};

struct AddResult {
    bool alreadyArchived = false; // the same bytes were archived before: nothing changed
    std::int64_t readingId = 0;
    std::string probe;
    long newMeasures = 0, heldMeasures = 0, zeroLines = 0;
    long conflictCount = 0;
    std::vector<ArchiveConflict> conflicts; // the first ones, in instant order
};

struct ReadingRow {
    std::int64_t id = 0;
    std::string probe;
    ReadingOrigin origin = ReadingOrigin::Unknown;
    ReadingLink link = ReadingLink::Unknown;
    std::string sourceFile;
    std::int64_t archivedAt = 0;
    std::optional<ArchiveInstant> first, last; // its stored measures
    long measureLines = 0, storedMeasures = 0, zeroLines = 0;
    long newMeasures = 0, heldMeasures = 0, conflicts = 0;
    // A retired reading: when (seconds since 1970, UTC) and by whom. Nothing for a current one.
    std::optional<std::int64_t> retiredAt;
    std::string retiredBy;
};

struct ReadingFilter {
    std::optional<std::string> probe;
    // Readings with a stored measure in the period (both ends included).
    std::optional<ArchiveInstant> from, to;
    // The retired readings instead of the current ones.
    bool retired = false;
};

// The current readings. A reading retired (MeasurementArchive::retireReading) keeps its row,
// its bytes, its header and its measures, but no longer counts: not in the probes, the
// readings, the acquisitions or the exports, nor in anything built on them. A measure held by
// retired readings alone leaves the exports; where a current reading brought another line for
// it (a conflict), that line takes its place. Every query of the archive tells the current
// readings by this condition on the `readings` table, under the alias given ("r":
// "r.retired_at IS NULL"; empty: the table's own columns); a query of its own over the
// readings, their measures or their headers uses it the same way.
std::string current_reading_condition(const std::string& alias = {});

// What the archive knows of a probe: its readings, the period of its measures, and the
// reading that holds its latest measure, with that reading's header and the raw values of
// that measure.
struct ProbeRow {
    std::string probe;
    long readings = 0;
    std::optional<ArchiveInstant> first, last;
    std::int64_t latestReading = 0;
    ProbeHeader header;
    std::optional<std::array<double, RawSeriesCount>> latestRaw;
};

// An acquisition of a probe as the archive keeps it, with the instants of its measures in
// the period asked.
struct ArchivedAcquisition {
    std::int64_t id = 0;
    AcquisitionKey key;
    std::optional<ArchiveInstant> first, last;
};

// "démarrée le 02/11/2026 00:00, période 15 min": an acquisition as messages name it.
std::string acquisition_text(const ArchivedAcquisition& acquisition);

struct ExportResult {
    std::string probe; // as the header of the file gives it
    ArchivedAcquisition acquisition;
    std::string bm2;
    long measures = 0;
    std::int64_t headerReading = 0;     // the reading whose header heads the file
    std::vector<std::int64_t> readings; // every reading that holds an exported measure
    long conflicts = 0; // measures of the period that a reading holds with another line
};

// The names of the files of an export, one per acquisition, in the same order: the probe
// and its acquisition's start, "0142_2026-11-02_0000.bm2" (the period added, then a
// count, when two would have the same name).
std::vector<std::string> acquisition_file_names(const std::vector<ExportResult>& exports);
// Those files in `folder`; ArchiveError when one would be a file of the archive itself.
std::vector<fs::path> acquisition_files(const ArchiveLocation& location, const fs::path& folder,
                                        const std::vector<ExportResult>& exports);
// Writes each export into its file (`files` in the same order): every file, or none.
void write_acquisition_files(const std::vector<fs::path>& files,
                             const std::vector<ExportResult>& exports);

// The calibration entries: a file's header describes its measures only when these agree.
inline constexpr int CalibrationEntries[] = {2,  3,  4,  5,  6,  7,  8,  9,  16, 17, 18,
                                             19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                             30, 31, 32, 33, 34, 35, 36, 37, 46, 57};

class CampaignRecords;
class ReportNumberIssue;

class MeasurementArchive {
  public:
    // 2: acquisitions, and probes keyed by their number as a number; 3: readings retired,
    // campaigns and the report numbers issued.
    static constexpr int SchemaVersion = 3;

    // Opens the archive, creating its schema on first use, or bringing an older schema up to
    // date in one transaction (an archive opened to be read as well, when it can be
    // written). An SQLite archive is created only where no file exists, made whole beside its
    // place and then put there: a creation that fails leaves no file, and an existing empty
    // file is not an archive. Throws ArchiveError, naming the URL, when it cannot be opened,
    // is not an archive, cannot be brought up to date, or has a
    // newer schema.
    explicit MeasurementArchive(const ArchiveLocation& location,
                                const ArchiveOptions& options = {});
    ~MeasurementArchive();
    MeasurementArchive(const MeasurementArchive&) = delete;
    MeasurementArchive& operator=(const MeasurementArchive&) = delete;

    const ArchiveLocation& location() const;

    // Adds a reading whole, or nothing. The same bytes again change nothing.
    AddResult add(const PreparedReading& reading, const ReadingSource& source);

    // A probe is known by its number as a number (probe_key): the readings of "0142" and
    // "00142" are one probe's, shown under the number its latest reading gives.
    std::vector<ProbeRow> probes();
    std::vector<ReadingRow> readings(const ReadingFilter& filter = {});
    // Retires a current reading, in one transaction: from now on it no longer counts (see
    // current_reading_condition), and nothing of it is deleted. `by`: who retires it;
    // `at`: when, now when not given. Gives the reading as it is now listed with the retired
    // ones. ArchiveError when there is no such reading or when it was retired already.
    ReadingRow retireReading(std::int64_t id, const std::string& by,
                             std::optional<std::int64_t> at = std::nullopt);
    // The conflicts between current readings, in the order of the probes, then of the
    // measures' instants and numbers, then of the readings.
    std::vector<ConflictRow> conflicts(const ConflictFilter& filter = {});
    // The reading's bytes as archived. ArchiveError when there is no such reading.
    std::string readingBytes(std::int64_t id);
    // The probe's acquisitions with a measure in the period, in the order of their first
    // measures there.
    std::vector<ArchivedAcquisition> acquisitions(const std::string& probe,
                                                  std::optional<ArchiveInstant> from,
                                                  std::optional<ArchiveInstant> to);
    // One ".bm2" text per acquisition of the probe with measures in the period (in the order
    // of acquisitions()): its measures joined across readings in the order of their numbers,
    // under the header of the reading that holds the latest one. ArchiveError when there is
    // none, when the readings of one acquisition differ in their calibration entries, or when
    // an acquisition's numbering starts again (a probe restarted without a new start in its
    // header): a file that would not load as one series is never written.
    std::vector<ExportResult> exportAcquisitions(const std::string& probe,
                                                 std::optional<ArchiveInstant> from,
                                                 std::optional<ArchiveInstant> to);
    // The same as one file: ArchiveError naming the acquisitions when the period holds
    // measures of more than one.
    ExportResult exportMeasures(const std::string& probe, std::optional<ArchiveInstant> from,
                                std::optional<ArchiveInstant> to);

    // The bytes the archive takes on disk (SQLite: the file; PostgreSQL: the database).
    std::int64_t diskSize();

  private:
    // Campaigns and report numbers (campaigns.h) work on the same connection.
    friend class CampaignRecords;
    friend class ReportNumberIssue;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace talvex
