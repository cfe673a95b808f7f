// A measurement file whose text holds a terminal escape sequence: every command that quotes
// the file on stderr shows the bytes as \xHH instead of sending them to the user's terminal.
#include "cli/cli_process.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex::testing;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct Quoting {
    const char* name;
    std::string command; // FILE stands for the file, OUT for a scratch folder
};
class QuotedFileText : public ::testing::TestWithParam<Quoting> {};

TEST_P(QuotedFileText, ReachesTheTerminalEscaped) {
    ScratchDir scratch;
    fs::create_directories(scratch / "out");
    // The first measure's number starts with ESC [31m: red text on a terminal.
    const fs::path file = scratch / "hostile.bm2";
    write_bytes(
        file,
        sample_header_text({{46, "60"}}) +
            crlf_lines({"MESURES", "\x1B[31m1 1/1/25 0:0 6465444 8077636 200 300 100 50 33 2 65 ",
                        "2 1/1/25 1:0 6465444 8077636 200 300 100 50 33 2 65 "}));
    std::string arguments = GetParam().command;
    for (const auto& [word, path] : {std::pair<std::string, fs::path>{"FILE", file},
                                     std::pair<std::string, fs::path>{"OUT", scratch / "out"}})
        if (const size_t at = arguments.find(word); at != std::string::npos)
            arguments.replace(at, word.size(), quoted(path.string()));
    const size_t blank = arguments.find(' ');
    const CliOutput r = run_cli(arguments.substr(0, blank), arguments.substr(blank + 1),
                                scratch / "install", scratch.path());
    EXPECT_NE(r.status, 0);
    EXPECT_THAT(r.err, HasSubstr("'\\x1B[31m1'")) << r.err;
    EXPECT_THAT(r.err, Not(HasSubstr("\x1B"))) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, QuotedFileText,
    ::testing::Values(Quoting{"check", "check FILE"}, Quoting{"activity", "activity FILE"},
                      Quoting{"convert", "convert -o OUT FILE"},
                      Quoting{"read_since", "read --port /dev/null --since FILE -o OUT/new.bm2"}),
    CaseName());

} // namespace
