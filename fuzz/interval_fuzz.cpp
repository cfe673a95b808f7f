// Any bytes as a probe's whole reply to an interval download ("RI"): the dialogue, then the
// measures sent as text through the line filter. The download ends (the bytes run out, an
// "E", a line too long, too many lines) and leaves a "measure.tmp" whose every line is a
// non-empty line of digits, blanks, "/" and ":", as many as it counted; nothing crashes or
// hangs. The probe is the tests' scripted probe on a virtual clock.
#include "base/text_file.h"
#include "fuzz_support.h"
#include "link/probe_download.h"
#include "link/scripted_probe.h"

#include <string>

using namespace talvex;
using namespace talvex::testing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VirtualClock clock;
    ScriptedProbe port(clock);
    const std::string reply(fuzzing::text(data, size));
    port.onWrite = [&port, &reply](const std::string& bytes) {
        if (bytes == "RI")
            port.reply(reply, milliseconds(5));
    };
    ProbeLink link(port, clock);
    port.Open();
    const fs::path measureFile = fuzzing::scratch_folder() / "measure.tmp";
    DownloadLimits limits;
    // The bytes come at once or never: a long search wait would only slow the run down.
    limits.intervalSearch = milliseconds(100);
    const DownloadResult result =
        Read_Probe_Interval(link, 46000, 46001, 10, measureFile, {}, false, limits);

    const std::string written = read_file_bytes(measureFile);
    LineReader lines(written);
    std::string_view line;
    if (!lines.next(line) || line != "MESURES")
        __builtin_trap();
    long count = 0;
    while (lines.next(line)) {
        ++count;
        if (line.empty() || line.size() > limits.intervalMaxLine)
            __builtin_trap();
        for (char c : line)
            if (!(c >= '0' && c <= '9') && c != ' ' && c != '/' && c != ':')
                __builtin_trap();
    }
    if (count != result.lines || count > limits.intervalMaxLines + 1)
        __builtin_trap();
    return 0;
}
