// Any bytes as a parameter file (".par"): it is read as "Charger" reads it (defaults for
// what is missing), collected as a write would collect it, and either refused with a
// message or turned into frames that say what they carry: every frame is "KEY;bytes;" with
// no separator inside its key or its bytes (a raw byte equal to it is replaced or refused).
// Saved again ("Sauver") and read back, the file gives the same fields.
#include "base/conversion_error.h"
#include "config/parameter_file.h"
#include "config/parameter_image.h"
#include "fuzz_support.h"

#include <fstream>

using namespace talvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = fuzzing::scratch_folder() / "fuzz.par";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ParameterFields fields;
    try {
        fields = load_parameter_file(file);
    } catch (const ConversionError&) {
        return 0;
    }
    try {
        const PreparedParameters prepared = Prepare_Data(fields);
        for (const Frame& frame : frames_to_send(prepared)) {
            if (frame.key.find(FrameSeparator) != std::string::npos ||
                frame.bytes.find(FrameSeparator) != std::string::npos)
                __builtin_trap();
            if (frame.entry >= 46 && frame.bytes.size() > 2)
                __builtin_trap();
        }
    } catch (const ConversionError&) {
    }
    save_parameter_file(file, fields);
    if (load_parameter_file(file) != fields)
        __builtin_trap();
    return 0;
}
