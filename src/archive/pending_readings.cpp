/*
 * Keeps readings that the archive could not take as files in a folder under the install directory,
 * and offers them to the archive again later. keep writes the bytes under a name made of the
 * archive time in UTC, the origin and link keywords, and the first 16 hex digits of the SHA-256.
 * list reads back only the names that parse, sorted by name, which puts the oldest stamp first.
 * retry prepares each file and adds it to the archive, removing the file only after the archive
 * took it. A file that cannot be prepared stays in place and is reported as refused. The first
 * archive failure stops the loop.
 */
#include "archive/pending_readings.h"

#include "archive/archive_error.h"
#include "base/number_parse.h"
#include "base/text_file.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace talvex {

namespace {

constexpr const char* FolderName = "archive-en-attente";

// Formats the time in UTC as 15 characters, year-month-day, a dash, then hour-minute-second.
// Example: 0 gives "19700101-000000".
std::string stamp(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Reverses stamp, using timegm so the text is read as UTC. Any length other than 15 is rejected.
std::optional<std::int64_t> seconds_of(const std::string& text) {
    std::tm utc{};
    if (text.size() != 15 || ::strptime(text.c_str(), "%Y%m%d-%H%M%S", &utc) == nullptr)
        return std::nullopt;
    return static_cast<std::int64_t>(::timegm(&utc));
}

// "20261214-031500_complete_cable_1f2e3d4c5b6a7988.bm2": when, the origin, the link (words
// of the archive, "-" for none) and the start of the bytes' SHA-256.
std::optional<PendingReading> parse_name(const fs::path& file) {
    // The stem must split on '_' into exactly four parts, so a keyword that contains '_' makes the
    // file invisible to list. The hash part is not checked, and size is set by the caller.
    if (file.extension() != ".bm2")
        return std::nullopt;
    const std::string stem = file.stem().string();
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = stem.find('_', start)) != std::string::npos; start = at + 1)
        parts.push_back(stem.substr(start, at - start));
    parts.push_back(stem.substr(start));
    if (parts.size() != 4)
        return std::nullopt;
    const auto when = seconds_of(parts[0]);
    if (!when)
        return std::nullopt;
    PendingReading p;
    p.file = file;
    p.source.archivedAt = *when;
    p.source.origin = origin_from_keyword(parts[1]);
    p.source.link = link_from_keyword(parts[2]);
    return p;
}

std::string word(const char* keyword) {
    // An empty keyword is written as "-", which keeps the four parts of the name.
    return *keyword ? keyword : "-";
}

} // namespace

fs::path pending_readings_folder(const fs::path& installDirectory) {
    return installDirectory / FolderName;
}

PendingReadings::PendingReadings(const fs::path& installDirectory)
    : folder_(pending_readings_folder(installDirectory)) {}

fs::path PendingReadings::keep(const std::string& bytes, const ReadingSource& source) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // The bytes' own print: the same reading kept twice is one file.
    const std::string sha = sha256_hex(bytes);
    // The time, origin and link are part of the name too, so the same bytes kept at two different
    // instants give two files.
    const fs::path file =
        folder_ / (stamp(source.archivedAt) + "_" + word(origin_keyword(source.origin)) + "_" +
                   word(link_keyword(source.link)) + "_" + sha.substr(0, 16) + ".bm2");
    write_file_atomically(file, [&](std::ostream& out) { out << bytes; });
    return file;
}

std::vector<PendingReading> PendingReadings::list() const {
    std::vector<PendingReading> found;
    std::error_code ec;
    // Iteration stops at the first error. A folder that does not exist yields an empty list.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        auto p = parse_name(it->path());
        if (!p)
            continue;
        p->size = it->file_size(typeError);
        found.push_back(std::move(*p));
    }
    std::sort(found.begin(), found.end(), [](const PendingReading& a, const PendingReading& b) {
        return a.file.filename() < b.file.filename();
    });
    return found;
}

RetryResult PendingReadings::retry(MeasurementArchive& archive) {
    RetryResult result;
    const std::vector<PendingReading> pending = list();
    for (size_t i = 0; i < pending.size(); ++i) {
        const PendingReading& p = pending[i];
        PreparedReading reading;
        try {
            // A reading that cannot be read or prepared is skipped and its file kept. Each one
            // counts toward remaining.
            reading = prepare_reading(read_file_bytes(p.file), display_name(p.file.filename()));
        } catch (const std::exception& error) {
            result.refused.emplace_back(p.file, error.what());
            ++result.remaining;
            continue;
        }
        try {
            const AddResult added = archive.add(reading, p.source);
            result.added.push_back({p.file, added});
        } catch (const std::exception& error) {
            result.archiveFailure = error.what();
            // The failing file and every file after it count as remaining. Example: with 5 pending
            // and a failure at i = 2, remaining grows by 3, on top of any refused earlier.
            result.remaining += static_cast<long>(pending.size() - i);
            break;
        }
        std::error_code ec;
        // Removal errors are ignored.
        fs::remove(p.file, ec);
    }
    return result;
}

} // namespace talvex
