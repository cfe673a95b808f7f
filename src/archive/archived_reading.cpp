/*
 * Turns a ".bm2" file's bytes into the archive's form of a reading, and supplies the keys and
 * words the archive compares and stores. prepare_reading loads the bytes with the application's
 * loader, uses zero_point_lines to find the measure lines the loader replaced with zero points,
 * walks the measure text line by line keeping only the lines read as they stand, and hashes the
 * untouched bytes. probe_key and acquisition_key normalise header entries so that different
 * spellings of one probe or one start compare equal. One table, OriginWords, serves the origin
 * keyword in both directions and the text the user reads.
 */
#include "archive/archived_reading.h"

#include "archive/archive_error.h"
#include "base/number_parse.h"
#include "data/bm2_file.h"
#include "data/instant.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <cstdio>

namespace talvex {

namespace {

// One row per known origin: its stored keyword and its French display text. Unknown has no row, so
// lookups fall through to their defaults.
struct OriginWord {
    ReadingOrigin origin;
    const char* word;
    const char* text;
};
constexpr OriginWord OriginWords[] = {
    {ReadingOrigin::File, "file", "fichier"},
    {ReadingOrigin::Complete, "complete", "lecture complète"},
    {ReadingOrigin::Partial, "partial", "lecture partielle"},
    {ReadingOrigin::Incremental, "incremental", "lecture à la suite d'un fichier"},
};

// Whether each measure line (by its place among the measure lines) was replaced by a zero
// point, from the loader's own findings.
std::vector<bool> zero_point_lines(const Measurement& m, long firstMeasureLine,
                                   const std::string& fileName) {
    std::vector<bool> zero(m.size(), false);
    const FindingCounts notKept = m.findings.notKept;
    // Findings the loader did not keep cannot be mapped back to lines, so one such numbering break
    // or unreadable instant refuses the whole file.
    if (notKept.byKind[static_cast<size_t>(FindingKind::NumberingBreak)] > 0 ||
        notKept.byKind[static_cast<size_t>(FindingKind::UnreadableInstant)] > 0)
        throw ArchiveError("Le fichier " + fileName +
                           " a trop de lignes réparées par le chargement pour être archivé");
    auto mark = [&](long fileLine, long count) {
        for (long k = 0; k < count; ++k) {
            const long index = fileLine - firstMeasureLine + k;
            if (index >= 0 && static_cast<size_t>(index) < zero.size())
                zero[static_cast<size_t>(index)] = true;
        }
    };
    for (const LoadFinding& f : m.findings.kept) {
        if (f.kind == FindingKind::NumberingBreak)
            mark(f.line, f.zeroPoints);
        else if (f.kind == FindingKind::UnreadableInstant)
            mark(f.line, 1);
    }
    return zero;
}

} // namespace

std::string sha256_hex(const std::string& bytes) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                 QCryptographicHash::Sha256);
    return digest.toHex().toStdString();
}

std::string probe_key(const std::string& probe) {
    const std::string trimmed = without_blanks_around(probe);
    // Anything that is not all digits, the empty string included, is compared as trimmed.
    if (trimmed.empty() || trimmed.find_first_not_of("0123456789") != std::string::npos)
        return trimmed;
    const size_t significant = trimmed.find_first_not_of('0');
    // "000" has no significant digit and becomes "0", not an empty key.
    return significant == std::string::npos ? std::string("0") : trimmed.substr(significant);
}

AcquisitionKey acquisition_key(const ProbeHeader& header) {
    AcquisitionKey key;
    std::int64_t values[5] = {};
    bool readable = true;
    std::string entries = "?";
    for (int i = 0; i < 5; ++i) {
        const std::string value = without_blanks_around(header.value(entry::StartYear + i));
        entries += (i == 0 ? "" : "/") + value;
        // All five entries must be integers from 0 to 9999, or no instant is attempted.
        readable =
            readable && parse_integer(value, values[i]) && values[i] >= 0 && values[i] <= 9999;
    }
    if (readable) {
        CivilDateTime start;
        // The year loses 2000 in the header from 2000 on.
        start.year = static_cast<int>(values[0] < 100 ? values[0] + 2000 : values[0]);
        start.month = static_cast<int>(values[1]);
        start.day = static_cast<int>(values[2]);
        start.hour = static_cast<int>(values[3]);
        start.minute = static_cast<int>(values[4]);
        // make_instant gives nothing for a date that does not exist (month 13, say), which leaves
        // start empty and falls back to the raw entries, e.g. "?26/13/01/08/00".
        if (const auto instant = make_instant(start)) {
            key.startInstant = whole_seconds(*instant);
            char text[32];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", start.year, start.month,
                          start.day, start.hour, start.minute);
            key.start = text;
        }
    }
    if (key.start.empty())
        key.start = entries;
    const std::string period = without_blanks_around(header.value(entry::Period));
    std::int64_t minutes = 0;
    // "060" gives "60"; a period that does not parse as an integer is kept as trimmed text.
    key.period = parse_integer(period, minutes) ? std::to_string(minutes) : period;
    return key;
}

const char* origin_keyword(ReadingOrigin origin) {
    for (const OriginWord& w : OriginWords)
        if (w.origin == origin)
            return w.word;
    return "";
}

const char* link_keyword(ReadingLink link) {
    return link == ReadingLink::Cable ? "cable" : link == ReadingLink::Gsm ? "gsm" : "";
}

ReadingOrigin origin_from_keyword(const std::string& word) {
    for (const OriginWord& w : OriginWords)
        if (word == w.word)
            return w.origin;
    return ReadingOrigin::Unknown;
}

ReadingLink link_from_keyword(const std::string& word) {
    return word == "cable" ? ReadingLink::Cable
           : word == "gsm" ? ReadingLink::Gsm
                           : ReadingLink::Unknown;
}

std::string origin_text(ReadingOrigin origin, ReadingLink link) {
    std::string text = "inconnue";
    // Unknown finds no row and keeps "inconnue"; the link suffix is added either way.
    for (const OriginWord& w : OriginWords)
        if (w.origin == origin)
            text = w.text;
    if (link == ReadingLink::Cable)
        text += " (câble)";
    else if (link == ReadingLink::Gsm)
        text += " (GSM)";
    return text;
}

PreparedReading prepare_reading(std::string bytes, const std::string& fileName) {
    PreparedReading r;
    LoadedFile loaded = load_bm2_text(bytes, fileName);
    const Measurement& m = loaded.measurement;
    r.fileName = fileName;
    r.header = m.header;
    r.probe = m.header.value(entry::ProbeNumber);
    // Only spaces count as blank here; r.probe keeps the entry untrimmed.
    if (r.probe.find_first_not_of(' ') == std::string::npos)
        throw ArchiveError("Le fichier " + fileName +
                           " n'indique pas le numéro de sonde (entrée 1 de l'en-tête) : "
                           "ses mesures ne peuvent être rangées sous aucune sonde");

    // The "MESURES" line follows the header lines; the measure lines follow it, one point
    // of the loader per line.
    const long headerLines =
        static_cast<long>(std::count(loaded.texts.header.begin(), loaded.texts.header.end(), '\n'));
    const long firstMeasureLine = headerLines + 2;
    const std::vector<bool> zero = zero_point_lines(m, firstMeasureLine, fileName);

    LineReader lines(loaded.texts.measure);
    std::string_view line;
    lines.next(line); // "MESURES"
    r.measures.reserve(m.size());
    size_t i = 0;
    // Stops at the loader's count of points, so trailing lines beyond them are never archived and
    // zero[i] stays in range.
    while (lines.next(line) && i < m.size()) {
        if (zero[i]) {
            ++r.zeroLines;
        } else {
            ArchivedMeasure measure;
            // A line whose start yields no number is archived with number 0.
            measure.number = measure_line_start(line).number.value_or(0);
            measure.instant = whole_seconds(m.instants[i]);
            for (int s = 0; s < RawSeriesCount; ++s)
                measure.raw[static_cast<size_t>(s)] = m.raw[static_cast<size_t>(s)][i];
            measure.line = std::string(line);
            r.measures.push_back(std::move(measure));
        }
        ++i;
    }
    r.measureLines = static_cast<long>(m.size());
    // The hash is taken before `bytes` is moved into the reading, which would leave it empty.
    r.sha256 = sha256_hex(bytes);
    r.bytes = std::move(bytes);
    return r;
}

} // namespace talvex
