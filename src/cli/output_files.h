// The files one run of talvex2-cli writes: checked against its inputs and against each
// other before anything is written.
#pragma once

#include <filesystem>
#include <vector>

namespace talvex::cli {

namespace fs = std::filesystem;

// Whether two paths name one file (through links, "..", or a second name of the same file).
bool same_file(const fs::path& a, const fs::path& b);

// A file the command will write, and the input it comes from.
struct PlannedOutput {
    fs::path output;
    fs::path source;
};

// Throws ConversionError naming the output when it is one of the inputs, or when two
// different inputs would write it (the second would replace the first). An input given
// twice writes the same output twice, with the same content: that is allowed.
void check_outputs(const std::vector<fs::path>& inputs, const std::vector<PlannedOutput>& planned);

} // namespace talvex::cli
