// The ".bm2" measurement file and its two working files ("header.tmp", "measure.tmp"):
// splitting, loading into the in-memory model, and writing back.
#pragma once

#include "base/conversion_error.h"
#include "base/text_file.h"
#include "base/working_files.h"
#include "data/measurement.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace talvex {

// The working files of the measurement pipeline, all in the installation folder.
// Percent done, 0..100; called only when the figure changes.
using ProgressCallback = std::function<void(int percent)>;

struct MeasureLoadReport {
    bool continuityError = false;
    long firstBreakLine = 0; // line number in the measure text, 0 when none
};

inline constexpr const char* ContinuityWarning = "Erreur de continuité. Recommencer la lecture.";
// A file with no line "MESURES" after its header, refused by every reader of ".bm2" files.
inline constexpr const char* NoMeasuresLineMessage =
    "Ligne \"MESURES\" introuvable : ce n'est pas un fichier de mesures";
// The warning for a file whose numbering breaks, naming it and the line of the first break.
std::string continuity_notice(const std::string& fileName, const MeasureLoadReport& report);

// The two halves of a ".bm2" text: everything before the first line "MESURES" (the "HEADER"
// line included), and "MESURES" followed by every later line. Lines come out with CR LF.
struct SplitText {
    std::string header;
    std::string measure;
};
SplitText split_bm2_text(std::string_view bm2);

// Splits a ".bm2" file into the two working files: both written completely, then both
// renamed into place; on any failure both stay as they were.
void Dispatch_bm2file(const fs::path& bm2, const fs::path& headerFile, const fs::path& measureFile);

// Header text (first line ignored) -> table. `fileName` names the source in errors.
ProbeHeader parse_header_text(std::string_view text, const std::string& fileName);
ProbeHeader Load_Probe_Param(const fs::path& headerFile);

// Measure text (first line ignored) -> instants, raw series, bounds and findings of `into`,
// whose header must already be loaded (entries 45 and 46 are read). Throws ConversionError;
// `into` is then partly filled and must be discarded by the caller.
// `lineOffset` is added to line numbers in errors and findings (the measure text's place in
// its file).
MeasureLoadReport parse_measure_text(std::string_view text, const std::string& fileName,
                                     Measurement& into, const ProgressCallback& progress = {},
                                     long lineOffset = 0);
MeasureLoadReport Load_Probe_Measures(const fs::path& measureFile, Measurement& into,
                                      const ProgressCallback& progress = {}, long lineOffset = 0);
// The two working files of a reading loaded (header and measures, each file read once), the
// measure lines numbered as in the ".bm2" file that write_bm2_file makes of them.
MeasureLoadReport load_working_files(const WorkingFiles& files, Measurement& into,
                                     const ProgressCallback& progress = {});

// The measure number and the instant that start a measure line, split and read as the
// loader reads them; nothing for either that does not read.
struct MeasureLineStart {
    std::optional<std::int64_t> number;
    std::optional<double> instant;
};
MeasureLineStart measure_line_start(std::string_view line);

// Header table -> "HEADER" and the 58 lines "ii;key;value;".
std::string header_text(const ProbeHeader& header);
void Save_Probe_Param(const ProbeHeader& header, const fs::path& headerFile);

// The ".bm2" text of a header text and a measure text: their lines, each ended by CR LF.
std::string bm2_text(std::string_view headerText, std::string_view measureText);
// Concatenates the two working files into a ".bm2" file, replacing it only once complete.
void write_bm2_file(const fs::path& destination, const fs::path& headerFile,
                    const fs::path& measureFile);

// A whole ".bm2" file read in memory, without touching any working file: header, raw
// series and bounds, and the two working-file texts. Errors name the ".bm2" file and its
// own line numbers. Opening a file loads it this way and writes the working files only
// once the load (and the calculation) succeeded, so a bad file leaves everything as it was.
// The header part is read and checked before the rest of the file is read: a file that is
// empty, holds a NUL byte in its header, has a header cut before its last entry (57) or no
// "MESURES" line, or whose entries 00, 45 or 57 are not whole numbers, is refused; so is a
// raw value that is not a whole number the probe's record can hold.
struct LoadedFile {
    Measurement measurement;
    MeasureLoadReport report;
    SplitText texts;
};
// The working-file texts are made only when the caller will write them (or read the
// measure text); a caller that only needs the measurement leaves them empty.
enum class KeptTexts { WorkingFiles, None };
LoadedFile load_bm2_in_memory(const fs::path& bm2, const ProgressCallback& progress = {},
                              KeptTexts kept = KeptTexts::WorkingFiles);
LoadedFile load_bm2_text(std::string_view bm2, const std::string& fileName,
                         const ProgressCallback& progress = {},
                         KeptTexts kept = KeptTexts::WorkingFiles);
void commit_working_files(const SplitText& texts, const WorkingFiles& files);

// A ".bm2" file loaded as load_bm2_in_memory loads it, for "talvex2-cli check": a refusal of
// what the file holds does not end it but is kept, with the measures and findings read
// before it. A file that cannot be read at all (missing, not a regular file, a read error)
// still throws ConversionError.
struct CheckedFile {
    Measurement measurement;
    std::optional<ConversionError> refusal;
};
CheckedFile check_bm2_file(const fs::path& bm2);

// The bytes of a ".bm2" file, its header read and checked first as load_bm2_in_memory
// reads it, for a caller that keeps the file's bytes (the archive). Throws the loader's
// refusals of the header.
std::string read_bm2_bytes(const fs::path& bm2);

} // namespace talvex
