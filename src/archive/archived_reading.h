// A reading as the archive keeps it, prepared from a ".bm2" file's bytes with the
// application's loader: its header, its probe, and one measure per line the loader read as
// it stands (number, instant, the nine raw values, the line). Lines the loader repaired
// into zero points (numbering breaks, unreadable instants) stay in the bytes and are only
// counted.
#pragma once

#include "data/measurement.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talvex {

// How a reading reached the archive, when it is known.
enum class ReadingOrigin { Unknown, File, Complete, Partial, Incremental };
enum class ReadingLink { Unknown, Cable, Gsm };

// The words stored in the archive ("file", "complete", "partial", "incremental"; "cable",
// "gsm"); empty for Unknown. The readers give Unknown for a word they do not know.
const char* origin_keyword(ReadingOrigin origin);
const char* link_keyword(ReadingLink link);
ReadingOrigin origin_from_keyword(const std::string& word);
ReadingLink link_from_keyword(const std::string& word);
// "lecture complète (câble)", "fichier", "inconnue": the origin as the user reads it.
std::string origin_text(ReadingOrigin origin, ReadingLink link);

// Instants in the archive: whole seconds since 30/12/1899 00:00, exact keys where a day
// fraction would not be.
using ArchiveInstant = long long;

struct ArchivedMeasure {
    std::int64_t number = 0;
    ArchiveInstant instant = 0;
    std::array<double, RawSeriesCount> raw{};
    std::string line; // as it stands in the file, without its line end
};

struct PreparedReading {
    std::string bytes;
    std::string sha256;   // lower-case hexadecimal
    std::string fileName; // names the reading in messages
    ProbeHeader header;
    std::string probe;                     // header entry 1
    std::vector<ArchivedMeasure> measures; // in line order
    long measureLines = 0;
    long zeroLines = 0; // lines the loader replaced by zero points
};

// A probe's number as the archive compares it: without the spaces around it, and without
// leading zeros when it is all digits ("0142", " 0142 " and "00142" are probe 142). Another
// number (letters in it) is compared as it stands, spaces aside.
std::string probe_key(const std::string& probe);

// The acquisition a reading's measures belong to: the start the probe was given (entries 49
// to 53) and its period (entry 46). An initialisation erases the memory and starts the
// numbering again at 1 under a new start: measures of two acquisitions are never one series.
struct AcquisitionKey {
    // "yyyy-mm-dd hh:mm" when the entries read as a date, else the entries as they stand
    // ("?" and the five values separated by "/"), so that unreadable starts stay apart.
    std::string start;
    std::optional<ArchiveInstant> startInstant;
    // Entry 46 as a number when it reads as one ("060" is "60"), else as it stands.
    std::string period;
};
AcquisitionKey acquisition_key(const ProbeHeader& header);

// The SHA-256 of bytes, lower-case hexadecimal: a reading's print.
std::string sha256_hex(const std::string& bytes);

// Loads `bytes` as the application opens a ".bm2" file. Throws ConversionError (the
// loader's, naming the file and line) for a file that does not load, and ArchiveError for
// one without a probe number.
PreparedReading prepare_reading(std::string bytes, const std::string& fileName);

} // namespace talvex
