// Any bytes as an occupancy schedule (typed in the exposure window or given to talvex2-cli):
// it reads into ranges inside the day, start before end, or throws the one conversion
// error; it never crashes or hangs.
#include "analysis/exposure.h"
#include "base/conversion_error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const talvex::OccupancySchedule schedule =
            talvex::parse_schedule(talvex::fuzzing::text(data, size));
        for (const auto& day : schedule.days)
            for (const auto& range : day)
                if (range.start < 0 || range.start >= range.end || range.end > 24 * 60)
                    __builtin_trap();
    } catch (const talvex::ConversionError&) {
    }
    return 0;
}
