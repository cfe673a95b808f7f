// Messages for the terminal: the bytes of a hostile file are shown, never obeyed.
#include "base/text_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

struct TerminalCase {
    const char* name;
    std::string message;
    std::string shown;
};
class TerminalText : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalText, ShowsControlBytesAsHexadecimal) {
    EXPECT_EQ(terminal_text(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, TerminalText,
    ::testing::Values(
        TerminalCase{"plain", "'12a' n'est pas un numéro", "'12a' n'est pas un numéro"},
        TerminalCase{"escape_sequence", "'\x1B[31m1' erreur", "'\\x1B[31m1' erreur"},
        TerminalCase{"bell_tab_del", std::string("a\x07\tb\x7F", 5), "a\\x07\\x09b\\x7F"},
        TerminalCase{"nul", std::string("a\0b", 3), "a\\x00b"},
        TerminalCase{"line_breaks_kept", "un\n\rdeux\r\ntrois\nquatre", "un\ndeux\ntrois\nquatre"},
        TerminalCase{"lone_carriage_return", "vrai\rfaux", "vrai\\x0Dfaux"},
        // Windows-1252 letters of a file are not UTF-8; a lone 0x9B is CSI to some terminals.
        TerminalCase{"windows_1252",
                     "\xE9t\xE9 \x9B"
                     "31m",
                     "\\xE9t\\xE9 \\x9B31m"},
        TerminalCase{"c1_in_utf8",
                     "a\xC2\x9B"
                     "31m",
                     "a\\xC2\\x9B31m"},
        TerminalCase{"cut_utf8", "fin \xC3", "fin \\xC3"},
        TerminalCase{"utf8_kept", "\xC2\xB0 \xE2\x82\xAC \xF0\x9F\x99\x82",
                     "\xC2\xB0 \xE2\x82\xAC \xF0\x9F\x99\x82"}),
    CaseName());

} // namespace
