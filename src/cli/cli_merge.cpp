// talvex2-cli merge: the merge window, headless.
#include "cli/commands.h"
#include "cli/output_files.h"
#include "data/merge.h"

#include <iostream>

namespace talvex::cli {

namespace {

// Writes the usage text to `out` and returns `status`, so each caller can write `return
// usage(stream, code)`. Help uses stdout with 0, and a usage error uses stderr with 2.
int usage(std::ostream& out, int status) {
    out << "Usage: talvex2-cli merge -o OUT.bm2 FILE.bm2...\n"
           "Merges measurement files as the \"Fusion\" window does: the header part of the\n"
           "last file, then the measure lines of every file in the order given. OUT.bm2 is\n"
           "replaced only once the merge is complete (it may be one of the files). A file\n"
           "that cannot be read or has no \"MESURES\" line stops with exit status 1.\n";
    return status;
}

} // namespace

// Parses every argument in one pass, then merges. A help flag returns at once, even when it comes
// after other arguments.
int run_merge(const Arguments& arguments) {
    std::string output;
    std::vector<fs::path> sources;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h")
            return usage(std::cout, 0);
        // Takes the next argument as the output and moves i past it. A later -o replaces an
        // earlier one.
        if (a == "-o" || a == "--output") {
            if (i + 1 >= arguments.size()) {
                std::cerr << "talvex2-cli merge: " << a << " needs a value\n";
                return usage(std::cerr, 2);
            }
            output = arguments[++i];
        } else if (a.starts_with("-") && a != "-") {
            std::cerr << "talvex2-cli merge: unknown option '" << a << "'\n";
            return usage(std::cerr, 2);
        } else {
            sources.emplace_back(a);
        }
    }
    // Both an output and at least one source are needed before anything is read.
    if (output.empty() || sources.empty())
        return usage(std::cerr, 2);
    // The output may be one of the files: it is replaced only once the merge is complete.
    remove_partial_outputs_on_interrupt({output});
    // The exit status is 0 whenever merge_bm2_files returns.
    merge_bm2_files(sources, output);
    return 0;
}

} // namespace talvex::cli
