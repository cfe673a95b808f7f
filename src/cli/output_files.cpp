/*
 * Guards the files a run writes. Before anything is written, check_outputs refuses an output that
 * is also an input or that two different inputs would both produce.
 * remove_partial_outputs_on_interrupt installs a SIGINT and SIGTERM handler that unlinks the
 * outputs' partial files. The handler and the installer share only the partialFiles pointer, and
 * each installation publishes a fresh list, so the call must come before the partial files are
 * made for the handler to know them.
 */
#include "cli/output_files.h"

#include "base/conversion_error.h"
#include "base/text_file.h"

#include <atomic>
#include <csignal>
#include <string>
#include <unistd.h>

namespace talvex::cli {

namespace {

// The partial files of this run, made before the handler is installed and never changed
// while it may run: the handler only reads them.
std::atomic<std::vector<std::string>*> partialFiles = nullptr;

// Only unlink is called on the files. The default action is then restored and the signal raised
// again, so the process ends with that signal's status.
extern "C" void remove_partial_files_and_stop(int signal) {
    if (const std::vector<std::string>* files = partialFiles.load())
        for (const std::string& file : *files)
            ::unlink(file.c_str());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void check_outputs(const std::vector<fs::path>& inputs, const std::vector<PlannedOutput>& planned) {
    for (size_t i = 0; i < planned.size(); ++i) {
        const fs::path& output = planned[i].output;
        for (const fs::path& input : inputs)
            if (same_file(output, input))
                throw ConversionError("Le fichier de sortie " + display_name(output) +
                                      " est aussi un fichier d'entrée : il n'est pas remplacé");
        // Each output is compared with the earlier ones only, so every pair is checked once. With
        // inputs a and b both planned to write x, the second entry throws, while a given twice
        // writes x twice and passes.
        for (size_t j = 0; j < i; ++j)
            if (same_file(output, planned[j].output) &&
                !same_file(planned[i].source, planned[j].source))
                throw ConversionError("Le fichier de sortie " + display_name(output) +
                                      " serait écrit à partir de " +
                                      display_name(planned[j].source) + " puis de " +
                                      display_name(planned[i].source) +
                                      " : le second remplacerait le premier");
    }
}

void remove_partial_outputs_on_interrupt(const std::vector<PlannedOutput>& planned) {
    std::vector<fs::path> outputs;
    for (const PlannedOutput& p : planned)
        outputs.push_back(p.output);
    remove_partial_outputs_on_interrupt(outputs);
}

void remove_partial_outputs_on_interrupt(const std::vector<fs::path>& outputs) {
    auto* files = new std::vector<std::string>;
    for (const fs::path& output : outputs)
        files->push_back(partial_file(output).string());
    // The previous list stays allocated: a signal arriving now may still be reading it.
    partialFiles = files;
    struct sigaction action {};
    action.sa_handler = remove_partial_files_and_stop;
    // No extra signal is blocked while the handler runs.
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace talvex::cli
