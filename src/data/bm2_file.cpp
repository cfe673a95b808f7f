#include "data/bm2_file.h"
#include "data/measure_text.h"

#include "base/conversion_error.h"
#include "data/instant.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>

namespace talvex {

namespace {

// Lines of a text: the measure lines' offset in the ".bm2" file after a header text.
long line_count(std::string_view text) {
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

void append_line(std::string& out, std::string_view line) {
    out.append(line);
    out.append("\r\n");
}

} // namespace

std::string continuity_notice(const std::string& fileName, const MeasureLoadReport& report) {
    return ConversionError::describe(fileName, report.firstBreakLine, ContinuityWarning);
}

namespace {

// Where the measure text starts in a ".bm2" text, without copying it: the header lines
// before the first line "MESURES", and that line with every later one.
struct Bm2Parts {
    std::string_view header;
    std::string_view measure; // empty when there is no "MESURES" line
    long headerLines = 0;
};

Bm2Parts locate_parts(std::string_view bm2) {
    LineReader lines(bm2);
    std::string_view line;
    size_t start = 0;
    while (lines.next(line)) {
        if (line == "MESURES")
            return {bm2.substr(0, start), bm2.substr(start), lines.lineNumber() - 1};
        start = lines.offset();
    }
    return {bm2, {}, lines.lineNumber()};
}

void append_lines(std::string& out, std::string_view text) {
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line))
        append_line(out, line);
}

} // namespace

SplitText split_bm2_text(std::string_view bm2) {
    const Bm2Parts parts = locate_parts(bm2);
    SplitText split;
    append_lines(split.header, parts.header);
    if (parts.measure.empty()) {
        append_line(split.measure, "MESURES");
    } else {
        split.measure.reserve(parts.measure.size() + 16);
        append_lines(split.measure, parts.measure);
    }
    return split;
}

namespace {
// The two working files are one measurement: replaced together or not at all, so that
// "Enregistrer Sous" never joins a new header to the old measures.
void write_working_pair(const SplitText& texts, const fs::path& headerFile,
                        const fs::path& measureFile) {
    write_files_together({{headerFile, [&](std::ostream& out) { out << texts.header; }},
                          {measureFile, [&](std::ostream& out) { out << texts.measure; }}});
}
} // namespace

void Dispatch_bm2file(const fs::path& bm2, const fs::path& headerFile,
                      const fs::path& measureFile) {
    write_working_pair(split_bm2_text(read_file_bytes(bm2)), headerFile, measureFile);
}

namespace {

// One header line "ii;key;value;" into the table. Returns the index of the entry it set, or
// -1 for a line whose index is outside 0..57 (ignored); throws when the index does not read.
int read_header_line(ProbeHeader& header, std::string_view line, long lineNumber,
                     const std::string& fileName) {
    int index = 0;
    const auto digits = line.substr(0, 2);
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
        throw ConversionError(fileName, lineNumber,
                              quoted(digits) + " n'est pas un index d'en-tête correct");
    if (index < 0 || index >= HeaderEntryCount)
        return -1;
    std::string_view rest = line.size() > 3 ? line.substr(3) : std::string_view{};
    const size_t keyEnd = std::min(rest.find(';'), rest.size());
    const std::string_view key = rest.substr(0, keyEnd);
    rest = keyEnd < rest.size() ? rest.substr(keyEnd + 1) : std::string_view{};
    const std::string_view value = rest.substr(0, std::min(rest.find(';'), rest.size()));
    header.set(index, std::string(key), std::string(value));
    return index;
}

} // namespace

ProbeHeader parse_header_text(std::string_view text, const std::string& fileName) {
    ProbeHeader header;
    LineReader lines(text);
    std::string_view line;
    lines.next(line); // "HEADER", never interpreted
    while (lines.next(line))
        read_header_line(header, line, lines.lineNumber(), fileName);
    return header;
}

ProbeHeader Load_Probe_Param(const fs::path& headerFile) {
    return parse_header_text(read_file_bytes(headerFile), display_name(headerFile));
}


MeasureLoadReport Load_Probe_Measures(const fs::path& measureFile, Measurement& into,
                                      const ProgressCallback& progress, long lineOffset) {
    return parse_measure_text(read_file_bytes(measureFile), display_name(measureFile), into,
                              progress, lineOffset);
}

MeasureLoadReport load_working_files(const WorkingFiles& files, Measurement& into,
                                     const ProgressCallback& progress) {
    const std::string header = read_file_bytes(files.header());
    into.header = parse_header_text(header, display_name(files.header()));
    return Load_Probe_Measures(files.measure(), into, progress, line_count(header));
}

std::string header_text(const ProbeHeader& header) {
    std::string text = "HEADER\r\n";
    char index[4];
    for (int i = 0; i < HeaderEntryCount; ++i) {
        std::snprintf(index, sizeof index, "%02d", i);
        text += index;
        text += ';';
        text += header.key(i);
        text += ';';
        text += header.value(i);
        text += ";\r\n";
    }
    return text;
}

void Save_Probe_Param(const ProbeHeader& header, const fs::path& headerFile) {
    const std::string text = header_text(header);
    write_file_atomically(headerFile, [&](std::ostream& out) { out << text; });
}

std::string bm2_text(std::string_view headerText, std::string_view measureText) {
    std::string text;
    text.reserve(headerText.size() + measureText.size() +
                 (headerText.size() + measureText.size()) / 32);
    std::string_view line;
    for (const std::string_view part : {headerText, measureText}) {
        LineReader lines(part);
        while (lines.next(line))
            append_line(text, line);
    }
    return text;
}

void write_bm2_file(const fs::path& destination, const fs::path& headerFile,
                    const fs::path& measureFile) {
    const std::string text = bm2_text(read_file_bytes(headerFile), read_file_bytes(measureFile));
    write_file_atomically(destination, [&](std::ostream& out) { out << text; });
}

namespace {

// No probe sends a header line anywhere near this long: a longer one is junk, refused before
// the rest of the file is read.
constexpr size_t LongestHeaderLine = 65536;

std::string two_digits(int index) {
    return (index < 10 ? "0" : "") + std::to_string(index);
}

// The header part of a ".bm2" file, read line by line as the file's bytes come in: the one
// reader of it for the loaders and for check. A line is refused as soon as it is whole, and
// a NUL byte or a line that never ends as soon as they are seen, so that a junk file is
// refused after its first bytes however large it is.
class HeaderReader {
  public:
    explicit HeaderReader(const std::string& fileName) : fileName_(fileName) {}

    // Reads what it has not read yet of `text`, the file's bytes from its start (all of them
    // when `atEnd`). True once the header part has ended: at the line "MESURES", or at the
    // end of the file. Throws ConversionError at the first line refused.
    bool read(std::string_view text, bool atEnd) {
        while (!ended_) {
            const size_t end = text.find('\n', pos_);
            if (end == std::string_view::npos && !atEnd) {
                // Not a whole line yet, but what there is of it may be refused already.
                check_bytes(text.substr(pos_), lines_ + 1);
                return false;
            }
            const size_t next = end == std::string_view::npos ? text.size() : end + 1;
            std::string_view line = text.substr(pos_, next - pos_);
            if (line.empty()) {
                ended_ = true; // the end of the file
                break;
            }
            if (line.back() == '\n')
                line.remove_suffix(1);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            ++lines_;
            if (line == "MESURES") {
                measureStart = pos_;
                ended_ = true;
                break;
            }
            check_bytes(line, lines_);
            // The first line ("HEADER") is never interpreted.
            if (lines_ > 1) {
                const int index = read_header_line(header, line, lines_, fileName_);
                if (index >= 0) {
                    entryLine_[static_cast<size_t>(index)] = lines_;
                    lastEntry_ = index;
                }
            }
            pos_ = next;
        }
        headerLines = measureStart == std::string_view::npos ? lines_ : lines_ - 1;
        return true;
    }

    // The refusals of a header part that has ended, in the order they are told: an empty
    // file, a header without entries, one cut before its last entry or without its
    // "MESURES" line, and the entries every reader of the file needs as numbers: the
    // firmware version (00), the number of measures (45) and the probe type (57).
    void check_whole(std::string_view text) const {
        if (text.empty())
            refuse(0, "Fichier illisible : le fichier est vide");
        if (lastEntry_ < 0)
            refuse(0, "Fichier illisible : l'en-tête ne contient aucune entrée");
        if (entryLine_[entry::ProbeType] == 0)
            refuse(entryLine_[static_cast<size_t>(lastEntry_)],
                   "Fichier illisible : l'en-tête s'arrête à l'entrée " + two_digits(lastEntry_));
        if (measureStart == std::string_view::npos)
            refuse(0, NoMeasuresLineMessage);
        for (const int index : {entry::Soft, entry::MeasureCount, entry::ProbeType}) {
            try {
                header.integer(index);
            } catch (const ConversionError& error) {
                refuse(entryLine_[static_cast<size_t>(index)], error.message());
            }
        }
    }

    ProbeHeader header;
    // Where the line "MESURES" starts in the text (npos when there is none), and the lines
    // before it.
    size_t measureStart = std::string_view::npos;
    long headerLines = 0;

  private:
    [[noreturn]] void refuse(long line, const std::string& message) const {
        throw ConversionError(fileName_, line, message);
    }

    void check_bytes(std::string_view line, long number) const {
        if (const size_t nul = line.find('\0'); nul != std::string_view::npos) {
            // Shown up to a little after the NUL byte, which the message writes \x00.
            const std::string_view shown = line.substr(0, nul + 8);
            refuse(number, "Fichier illisible : il contient un octet nul à la ligne " +
                               std::to_string(number) + " : '" + std::string(shown) +
                               (shown.size() < line.size() ? "...'" : "'"));
        }
        if (line.size() > LongestHeaderLine)
            refuse(number, "Fichier illisible : la ligne " + std::to_string(number) +
                               " de l'en-tête a plus de " + std::to_string(LongestHeaderLine) +
                               " caractères");
    }

    const std::string fileName_;
    size_t pos_ = 0; // where the first line not read starts
    long lines_ = 0;
    bool ended_ = false;
    int lastEntry_ = -1;
    std::array<long, HeaderEntryCount> entryLine_{}; // 0: no line for the entry
};

// The header is read in pieces until it ends, then the rest of the file at once. The first
// piece holds the whole header of every file a probe gives.
constexpr size_t FirstHeaderPiece = size_t{64} << 10;
constexpr size_t LargestHeaderPiece = size_t{4} << 20;

// Reads the header part of `in` with `header`, piece by piece; returns the bytes read.
// Throws the header's refusals (`refusal` null) or keeps the first one in `refusal` and
// returns false in `ended`.
std::string read_header_part(InputFile& in, HeaderReader& header,
                             std::optional<ConversionError>* refusal, bool& ended) {
    std::string start;
    size_t piece = FirstHeaderPiece;
    ended = false;
    while (!ended) {
        const size_t before = start.size();
        start.resize(before + piece);
        const size_t read = in.read(start.data() + before, piece);
        start.resize(before + read);
        try {
            ended = header.read(start, read < piece);
        } catch (const ConversionError& error) {
            if (!refusal)
                throw;
            refusal->emplace(error);
            return start;
        }
        piece = std::min(piece * 2, LargestHeaderPiece);
    }
    return start;
}

// The header read, the measure text after it parsed into `loaded`. A refusal is thrown
// (`refusal` null) or kept there, the measures read before it staying in `loaded`.
void load_measures(std::string_view bm2, const HeaderReader& header, const std::string& fileName,
                   const ProgressCallback& progress, const ReadPast& readPast, LoadedFile& loaded,
                   std::optional<ConversionError>* refusal) {
    try {
        header.check_whole(bm2);
        loaded.measurement.header = header.header;
        // The "MESURES" line of the measure text is line (header lines + 1) of the file.
        const size_t measureStart = header.measureStart;
        loaded.report = parse_measures(
            bm2.substr(measureStart), fileName, loaded.measurement, progress, header.headerLines,
            readPast ? [&](size_t offset) { readPast(measureStart + offset); } : ReadPast());
    } catch (const ConversionError& error) {
        if (!refusal)
            throw;
        refusal->emplace(error);
    }
}

// load_bm2_in_memory, with check's way of keeping a refusal instead of throwing it.
LoadedFile load_file(const fs::path& bm2, const ProgressCallback& progress, KeptTexts kept,
                     std::optional<ConversionError>* refusal) {
    const std::string fileName = display_name(bm2);
    InputFile in(bm2);
    HeaderReader header(fileName);
    bool ended = false;
    std::string start = read_header_part(in, header, refusal, ended);
    LoadedFile loaded;
    if (!ended)
        return loaded;
    FileBytes bytes = in.rest(start);
    std::string().swap(start);
    if (kept == KeptTexts::WorkingFiles) {
        load_measures(bytes.view(), header, fileName, progress, {}, loaded, refusal);
        loaded.texts = split_bm2_text(bytes.view());
        return loaded;
    }
    // Nothing keeps the text: what the parse has passed is given back as it goes, so the
    // text and the series it becomes are never both held whole.
    load_measures(bytes.view(), header, fileName, progress,
                  [&](size_t offset) { bytes.release_before(offset); }, loaded, refusal);
    return loaded;
}

} // namespace

LoadedFile load_bm2_text(std::string_view bm2, const std::string& fileName,
                         const ProgressCallback& progress, KeptTexts kept) {
    HeaderReader header(fileName);
    header.read(bm2, true);
    LoadedFile loaded;
    load_measures(bm2, header, fileName, progress, {}, loaded, nullptr);
    if (kept == KeptTexts::WorkingFiles)
        loaded.texts = split_bm2_text(bm2);
    return loaded;
}

LoadedFile load_bm2_in_memory(const fs::path& bm2, const ProgressCallback& progress,
                              KeptTexts kept) {
    return load_file(bm2, progress, kept, nullptr);
}

CheckedFile check_bm2_file(const fs::path& bm2) {
    CheckedFile checked;
    Measurement& m = checked.measurement;
    m = std::move(load_file(bm2, {}, KeptTexts::None, &checked.refusal).measurement);
    if (checked.refusal) {
        // The measures read whole before the refused line: that line may have begun.
        size_t whole = m.instants.size();
        for (const auto& series : m.raw)
            whole = std::min(whole, series.size());
        m.instants.resize(whole);
        for (auto& series : m.raw)
            series.resize(whole);
    }
    return checked;
}

std::string read_bm2_bytes(const fs::path& bm2) {
    InputFile in(bm2);
    HeaderReader header(display_name(bm2));
    bool ended = false;
    const std::string start = read_header_part(in, header, nullptr, ended);
    const FileBytes bytes = in.rest(start);
    header.check_whole(bytes.view());
    return std::string(bytes.view());
}

void commit_working_files(const SplitText& texts, const WorkingFiles& files) {
    write_working_pair(texts, files.header(), files.measure());
}

} // namespace talvex
