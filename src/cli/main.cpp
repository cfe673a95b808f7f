// talvex2-cli: the application's core, headless, for scripts and scheduled jobs.
#include "cli/commands.h"

#include "base/text_file.h"

#include <cstring>
#include <iostream>

using namespace talvex::cli;

namespace {

// Lists each command's synopsis in the order commands() gives them.
void usage(std::ostream& out) {
    out << "Usage: talvex2-cli COMMAND [OPTIONS] ...\n\nCommands:\n";
    for (const Command& c : commands())
        out << "  " << c.synopsis << "\n";
    out << "\nRun 'talvex2-cli COMMAND --help' for the options of a command.\n";
}

} // namespace

// Exit status is 2, with the usage on stderr, when no command or an unknown one is given. It is 0
// for the help, the command's own status otherwise, and 1 when the command throws.
int main(int argc, char* argv[]) {
    if (argc < 2) {
        usage(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        usage(std::cout);
        return 0;
    }
    for (const Command& c : commands()) {
        if (name == c.name) {
            // The command sees only what follows its name: for 'talvex2-cli exposure a.bm2 --json'
            // it gets a.bm2 and --json.
            Arguments arguments(argv + 2, argv + argc);
            try {
                return c.run(arguments);
            } catch (const std::exception& error) {
                // The message may quote a file's bytes.
                std::cerr << "talvex2-cli " << name << ": " << talvex::terminal_text(error.what())
                          << "\n";
                return 1;
            }
        }
    }
    std::cerr << "talvex2-cli: unknown command '" << name << "'\n";
    usage(std::cerr);
    return 2;
}
