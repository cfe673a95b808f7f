#include "data/merge.h"

#include "base/conversion_error.h"
#include "data/bm2_file.h"
#include "data/text_conversion.h"
#include "base/text_file.h"

#include <ostream>

namespace talvex {

namespace {

constexpr std::string_view MeasuresLine = "MESURES";

// Offset just after the line "MESURES" (or the end of the text when it is the last line
// and has no line end). Throws when the text has no such line.
size_t after_measures_line(std::string_view text, const std::string& name) {
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line))
        if (line == MeasuresLine)
            return lines.offset();
    if (text.empty())
        throw ConversionError(name, 0, "Fichier illisible : le fichier est vide");
    throw ConversionError(name, 0, NoMeasuresLineMessage);
}

// Copies the lines of `text`, each ended with CR LF whatever it had.
void copy_lines(std::ostream& out, std::string_view text) {
    std::string buffer;
    buffer.reserve(1 << 20);
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        buffer += line;
        buffer += "\r\n";
        if (buffer.size() >= (1 << 20)) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
}

void write_header_part(std::ostream& out, std::string_view lastText, const std::string& name) {
    copy_lines(out, lastText.substr(0, after_measures_line(lastText, name)));
}

} // namespace

void merge_bm2_files(const std::vector<fs::path>& sources, const fs::path& destination,
                     const ProgressCallback& progress) {
    if (sources.empty())
        throw ConversionError("Aucun fichier à fusionner");
    // A source that cannot be read or has no measure part stops the merge before the
    // destination is replaced: the partial output is thrown away. Each file is read once:
    // the last one's text, whose header comes first, is kept for its own measures.
    write_file_atomically(destination, [&](std::ostream& out) {
        const std::string last = read_file_bytes(sources.back());
        write_header_part(out, last, display_name(sources.back()));
        for (size_t i = 0; i < sources.size(); ++i) {
            const bool isLast = i + 1 == sources.size();
            const std::string read = isLast ? std::string() : read_file_bytes(sources[i]);
            const std::string& text = isLast ? last : read;
            const size_t start = after_measures_line(text, display_name(sources[i]));
            copy_lines(out, std::string_view(text).substr(start));
            if (progress)
                progress(batch_percent(i + 1, sources.size()));
        }
    });
}

fs::path merged_file_name(const fs::path& firstSource) {
    fs::path name = firstSource;
    name.replace_extension();
    name += "_all.bm2";
    return name;
}

} // namespace talvex
