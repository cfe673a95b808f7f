// The files one run of talvex2-cli writes: checked against its inputs and against each
// other before anything is written, and their partial files removed when the run is
// interrupted (Ctrl-C, or a stop from the system).
#pragma once

#include <filesystem>
#include <vector>

namespace talvex::cli {

namespace fs = std::filesystem;

// A file the command will write, and the input it comes from.
struct PlannedOutput {
    fs::path output;
    fs::path source;
};

// Throws ConversionError naming the output when it is one of the inputs, or when two
// different inputs would write it (the second would replace the first). An input given
// twice writes the same output twice, with the same content: that is allowed.
void check_outputs(const std::vector<fs::path>& inputs, const std::vector<PlannedOutput>& planned);

// From now on, SIGINT and SIGTERM remove the partial files ("NAME.partPID") of the
// outputs and end the program as the signal would have.
void remove_partial_outputs_on_interrupt(const std::vector<fs::path>& outputs);
void remove_partial_outputs_on_interrupt(const std::vector<PlannedOutput>& planned);

} // namespace talvex::cli
