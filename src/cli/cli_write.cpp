// talvex2-cli write: a parameter file collected exactly as the editor's "Charger" and its
// write would collect it. With --dry-run the frames are printed instead of sent: one line
// per frame, in sending order, the key, a TAB, then the bytes in hexadecimal.
#include "cli/commands.h"

#include "config/parameter_file.h"
#include "config/parameter_image.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace talvex::cli {

namespace {

const char* WriteUsage =
    "Usage: talvex2-cli write --dry-run FILE.par\n"
    "\n"
    "Reads the parameter file FILE.par as the parameter editor's \"Charger\" does (a missing\n"
    "key takes its default), collects it as a write to a probe would, and prints the frames\n"
    "that the write would send, in sending order, one per line: the key, a TAB, then the\n"
    "value bytes as two-digit upper-case hexadecimal separated by spaces. No port is opened.\n"
    "A field that cannot be sent is reported on stderr, no frame is printed and the exit\n"
    "status is 1.\n";

std::string hex_bytes(const std::string& bytes) {
    std::string text;
    char pair[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(bytes[i]));
        if (i > 0)
            text += ' ';
        text += pair;
    }
    return text;
}

} // namespace

int run_write(const Arguments& arguments) {
    bool dryRun = false;
    std::string file;
    for (const std::string& a : arguments) {
        if (a == "--help" || a == "-h") {
            std::cout << WriteUsage;
            return 0;
        }
        if (a == "--dry-run") {
            dryRun = true;
        } else if (!a.empty() && a.front() == '-') {
            std::cerr << "talvex2-cli write: unknown option '" << a << "'\n" << WriteUsage;
            return 2;
        } else if (file.empty()) {
            file = a;
        } else {
            std::cerr << "talvex2-cli write: one parameter file only\n" << WriteUsage;
            return 2;
        }
    }
    if (file.empty()) {
        std::cerr << WriteUsage;
        return 2;
    }
    if (!dryRun) {
        std::cerr << "talvex2-cli write: writing to a probe is not available in this version; "
                     "--dry-run prints the frames without sending them\n";
        return 2;
    }
    // Every frame is formed before the first one is printed: a refused field prints none.
    const PreparedParameters prepared = Prepare_Data(load_parameter_file(file));
    std::ostringstream out;
    for (const Frame& frame : frames_to_send(prepared))
        out << frame.key << '\t' << hex_bytes(frame.bytes) << '\n';
    std::cout << out.str();
    return 0;
}

} // namespace talvex::cli
