// Any bytes as the records of a complete download ("RF"): the first byte is the firmware
// version (entry 0: below 24 and from 24 on, the two layouts of bytes 7 to 12), then each
// 25 bytes are one record. Every record decodes to a measure line of twelve fields that the
// measure loader reads back with one measure per record, or refuses with the conversion
// error (a date the probe could not hold); nothing crashes or overflows.
#include "base/conversion_error.h"
#include "data/bm2_file.h"
#include "data/standard_header.h"
#include "fuzz_support.h"
#include "link/probe_download.h"

#include <string>

using namespace talvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int version = data[0];
    const std::string_view records = fuzzing::text(data + 1, size - 1);
    const size_t count = records.size() / 25;

    std::string measures = "MESURES\r\n";
    for (size_t k = 0; k < count; ++k) {
        const std::string line = traitement(records.substr(25 * k, 25), version);
        int blanks = 0;
        for (char c : line) {
            if (c == ' ')
                ++blanks;
            else if (!(c >= '0' && c <= '9') && c != '/' && c != ':')
                __builtin_trap();
        }
        if (blanks != 12 || line.back() != ' ')
            __builtin_trap();
        measures += line + "\r\n";
    }

    Measurement m;
    m.header = example_header(std::to_string(version), static_cast<long>(count));
    try {
        parse_measure_text(measures, "measure.tmp", m);
        if (m.instants.size() != count)
            __builtin_trap();
        for (const auto& series : m.raw)
            if (series.size() != count)
                __builtin_trap();
    } catch (const ConversionError&) {
    }
    return 0;
}
