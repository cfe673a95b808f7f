#include "cli/output_files.h"

#include "base/conversion_error.h"
#include "base/text_file.h"

#include <string>

namespace talvex::cli {

bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ea), ea);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, eb), eb);
    return !ea && !eb && ca == cb;
}

void check_outputs(const std::vector<fs::path>& inputs, const std::vector<PlannedOutput>& planned) {
    for (size_t i = 0; i < planned.size(); ++i) {
        const fs::path& output = planned[i].output;
        for (const fs::path& input : inputs)
            if (same_file(output, input))
                throw ConversionError("Le fichier de sortie " + display_name(output) +
                                      " est aussi un fichier d'entrée : il n'est pas remplacé");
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

} // namespace talvex::cli
