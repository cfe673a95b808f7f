/*
 * Runs the archive subcommands that retire one reading, list the archive's conflicts, list the
 * readings waiting in the installation folder and retry adding them. Each function receives an
 * archive or folder that is already open or known; it only queries, prints and chooses the exit
 * status. Probe names and lines come from the archive in CP1252 and are converted to UTF-8 before
 * printing. The listing commands return the result of flush_results("archive").
 */
#include "cli/cli_archive_review.h"

#include "cli/commands.h"
#include "cli/json_text.h"

#include "archive/pending_readings.h"
#include "archive/probe_summary.h"
#include "base/text_file.h"
#include "base/user_name.h"

#include <iostream>

namespace talvex::cli {

namespace {

// Joins the ids with the separator between them and none before the first: {4, 7} with ", " gives
// "4, 7", and an empty vector gives "".
std::string reading_list(const std::vector<std::int64_t>& ids, const char* separator) {
    std::string text;
    for (std::int64_t id : ids)
        text += (text.empty() ? "" : separator) + std::to_string(id);
    return text;
}

} // namespace

int run_archive_remove(MeasurementArchive& archive, std::int64_t id) {
    // The retired row is returned and its retiredAt is dereferenced below, so the message depends
    // on retireReading filling it in.
    const ReadingRow r = archive.retireReading(id, session_user_name());
    // The confirmation goes to stderr, so this command writes nothing on stdout.
    std::cerr << "Lecture " << r.id << " (sonde " << cp1252_to_utf8(r.probe) << ") retirée le "
              << archived_at_text(*r.retiredAt) << " par " << r.retiredBy
              << " : elle ne compte plus dans les listes ni les exports, ses octets restent "
                 "dans l'archive\n";
    return 0;
}

int run_archive_conflicts(MeasurementArchive& archive, const std::optional<std::string>& probe,
                          bool json) {
    ConflictFilter filter;
    filter.probe = probe;
    const std::vector<ConflictRow> rows = archive.conflicts(filter);
    if (json) {
        std::cout << "[";
        // The separator is empty before the first object and ", " after it, so the array never
        // starts with a comma.
        const char* separator = "";
        for (const ConflictRow& c : rows) {
            std::cout << separator << "{\"probe\": " << json_string(cp1252_to_utf8(c.probe))
                      << ", \"number\": " << c.number
                      << ", \"instant\": " << json_string(archive_instant_text(c.instant))
                      << ", \"archived_line\": " << json_string(cp1252_to_utf8(c.archivedLine))
                      << ", \"archived_readings\": [" << reading_list(c.archivedReadings, ", ")
                      << "], \"line\": " << json_string(cp1252_to_utf8(c.readingLine))
                      << ", \"reading\": " << c.reading << "}";
            separator = ", ";
        }
        std::cout << "]\n";
    } else {
        // In the tab form the archived readings are joined by blanks, because tabs already
        // separate the columns.
        std::cout << "Sonde\tMesure\tInstant\tLigne archivée\tLectures\tAutre ligne\tLecture\n";
        for (const ConflictRow& c : rows)
            std::cout << cp1252_to_utf8(c.probe) << "\t" << c.number << "\t"
                      << archive_instant_text(c.instant) << "\t" << cp1252_to_utf8(c.archivedLine)
                      << "\t" << reading_list(c.archivedReadings, " ") << "\t"
                      << cp1252_to_utf8(c.readingLine) << "\t" << c.reading << "\n";
    }
    return flush_results("archive");
}

int run_archive_pending(const std::filesystem::path& installDirectory) {
    // Only list() is called here, so the queue stays const.
    const PendingReadings queue(installDirectory);
    std::cout << "Gardée le\tOrigine\tOctets\tFichier\n";
    for (const PendingReading& p : queue.list())
        std::cout << archived_at_text(p.source.archivedAt) << "\t"
                  << origin_text(p.source.origin, p.source.link) << "\t" << p.size << "\t"
                  << p.file.string() << "\n";
    return flush_results("archive");
}

int run_archive_retry(MeasurementArchive& archive, const std::filesystem::path& installDirectory) {
    PendingReadings queue(installDirectory);
    const RetryResult r = queue.retry(archive);
    for (const RetryResult::Added& a : r.added)
        std::cout << a.file.filename().string() << " : "
                  << (a.result.alreadyArchived ? "déjà archivée" : "archivée") << " (lecture "
                  << a.result.readingId << ", sonde " << cp1252_to_utf8(a.result.probe) << ", "
                  << a.result.newMeasures << " nouvelles mesures)\n";
    // Each refused file stays queued and is reported with its reason, passed through
    // terminal_text.
    for (const auto& [file, why] : r.refused)
        std::cerr << "talvex2-cli archive: "
                  << terminal_text(file.filename().string() + " reste en attente : " + why) << "\n";
    if (!r.archiveFailure.empty())
        std::cerr << "talvex2-cli archive: " << terminal_text(r.archiveFailure) << "\n";
    // The wording changes for one reading against several.
    if (r.remaining > 0)
        std::cerr << "talvex2-cli archive: " << r.remaining
                  << (r.remaining == 1 ? " lecture reste en attente dans "
                                       : " lectures restent en attente dans ")
                  << queue.folder().string() << "\n";
    const int flushed = flush_results("archive");
    // Any reading left in the queue makes the exit status 1 even when the flush succeeded;
    // otherwise the flush result decides.
    return r.remaining > 0 ? 1 : flushed;
}

} // namespace talvex::cli
