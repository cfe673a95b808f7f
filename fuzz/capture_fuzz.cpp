// Any bytes as a terminal capture (".txt"): it is recognised or refused, and what is
// recognised becomes a ".bm2" text of the expected shape ("HEADER", at most 58 header lines,
// "MESURES", measure lines numbered from 1) that the loader then loads or refuses with the
// conversion error; nothing crashes, hangs or reads out of bounds.
#include "base/conversion_error.h"
#include "base/text_file.h"
#include "data/bm2_file.h"
#include "data/capture_import.h"
#include "fuzz_support.h"

#include <string>
#include <vector>

using namespace talvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view capture = fuzzing::text(data, size);
    const int found = classify_capture_text(capture);
    if (found != CaptureInvalid && found != CaptureComplete && found != CaptureInterval)
        __builtin_trap();
    if (found == CaptureInvalid)
        return 0;
    const std::string bm2 = capture_to_bm2_text(capture, found);

    std::vector<std::string_view> lines;
    LineReader reader(bm2);
    for (std::string_view line; reader.next(line);)
        lines.push_back(line);
    // The measure section starts at the last "MESURES": a measure line is never one (it
    // starts with its number), a header line copied from the capture may be.
    size_t measures = lines.size();
    while (measures > 0 && lines[measures - 1] != "MESURES")
        --measures;
    if (lines.empty() || lines[0] != "HEADER" || measures < 2 || measures - 2 > 58)
        __builtin_trap();
    for (size_t i = measures; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.substr(0, line.find(' ')) != std::to_string(i - measures + 1))
            __builtin_trap();
    }

    try {
        const LoadedFile loaded = load_bm2_text(bm2, "temp.bm2");
        if (loaded.measurement.EndAll < loaded.measurement.StartAll)
            __builtin_trap();
    } catch (const ConversionError&) {
    }
    return 0;
}
