/*
 * Implements talvex2-cli import. It takes one capture path and an -o output path, refuses an
 * output that is the capture itself, and hands both to import_capture. The output is registered
 * for removal on interrupt before the import starts. A CaptureInvalid result exits with 1 and the
 * invalid-capture message.
 */
#include "cli/commands.h"
#include "cli/output_files.h"
#include "data/capture_import.h"

#include <iostream>

namespace talvex::cli {

namespace {

int usage(std::ostream& out, int status) {
    out << "Usage: talvex2-cli import CAPTURE.txt -o FILE.bm2\n"
           "Rewrites a terminal capture of the probe's \"RH\" and \"RM\" (or \"RI\") replies into\n"
           "a measurement file, measures renumbered from 1. The application's working files\n"
           "are not touched. Exits with 1 and \"Fichier Invalide.\" for a capture that holds\n"
           "no header or no measures, and with 1 for one whose result would not open as a\n"
           "measurement file; FILE.bm2 is then left as it was. FILE.bm2 may not be the\n"
           "capture itself.\n";
    return status;
}

} // namespace

int run_import(const Arguments& arguments) {
    std::string capture, output;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h")
            return usage(std::cout, 0);
        if (a == "-o" || a == "--output") {
            if (i + 1 >= arguments.size())
                return usage(std::cerr, 2);
            output = arguments[++i];
        } else if (capture.empty() && !a.starts_with("-")) {
            capture = a;
        } else {
            std::cerr << "talvex2-cli import: unexpected argument '" << a << "'\n";
            return usage(std::cerr, 2);
        }
    }
    if (capture.empty() || output.empty())
        return usage(std::cerr, 2);
    // The output is paired with the capture it comes from, so writing over the capture itself is
    // refused before anything is written.
    check_outputs({capture}, {{output, capture}});
    remove_partial_outputs_on_interrupt({output});
    if (import_capture(capture, output) == CaptureInvalid) {
        std::cerr << "talvex2-cli import: " << capture << ": " << InvalidCaptureMessage << "\n";
        return 1;
    }
    return 0;
}

} // namespace talvex::cli
