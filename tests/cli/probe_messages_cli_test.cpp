// The messages of the probe commands that fail before the probe is reached: a port that
// cannot be opened is told once, and a clock given on the command line is refused in the
// user's terms.
#include "cli/cli_process.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex::testing;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Runs talvex2-cli clock and init against a port path that does not exist, and checks three
// things: the exit status, that stdout stays empty, and that stderr holds exactly one expected
// message. The status is 1 when the port cannot be opened and 2 when the --set value is refused.
// Each MessageCase gives the command, its arguments, the status and the whole stderr text. The
// fixture gives every case its own scratch folder to run in.
struct MessageCase {
    const char* name;
    const char* command;
    std::string arguments;
    int status;
    std::string message; // the whole of stderr
};

class ProbeCommandMessages : public ::testing::TestWithParam<MessageCase> {
  protected:
    ScratchDir scratch;
};

const std::string Missing = "/nonexistent/ttyUSB9";
// The reason in parentheses is the system's text for a missing path, so Missing must stay a path
// that cannot exist.
const std::string OpenFailure = "Le port de communication n'a pas pu être ouvert : " + Missing +
                                " : ouverture impossible (No such file or directory)\n";

TEST_P(ProbeCommandMessages, StderrSaysItOnceInTheUsersTerms) {
    const MessageCase& c = GetParam();
    const CliOutput r = run_cli(c.command, c.arguments, scratch / "install", scratch.path());
    EXPECT_EQ(r.status, c.status);
    // Comparing the whole of stderr rather than a substring is what proves the failure is said
    // once, with no extra line around it.
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
}

// In the date cases the message quotes only the bad part (day 32, hour 25) and no port failure, so
// the value is refused before the port is touched.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeCommandMessages,
    ::testing::Values(
        MessageCase{"ClockPortThatCannotBeOpened", "clock", "--port " + Missing, 1,
                    "talvex2-cli clock: " + OpenFailure},
        MessageCase{"InitPortThatCannotBeOpened", "init", "--port " + Missing + " --yes", 1,
                    "talvex2-cli init: " + OpenFailure},
        MessageCase{"SetWithoutAValue", "clock", "--port " + Missing + " --set", 2,
                    "talvex2-cli clock: --set needs a value: now or \"dd/mm/yy hh:nn\"\n"},
        MessageCase{"SetADateThatDoesNotExist", "clock",
                    "--port " + Missing + " --set '32/01/20 10:00'", 2,
                    "talvex2-cli clock: '32/01/20 10:00' : la date '32/01/20' n'est pas une date "
                    "correcte (now ou jj/mm/aa hh:mm)\n"},
        MessageCase{"SetATimeThatDoesNotExist", "clock",
                    "--port " + Missing + " --set '12/01/20 25:00'", 2,
                    "talvex2-cli clock: '12/01/20 25:00' : l'heure '25:00' n'est pas une heure "
                    "correcte (now ou jj/mm/aa hh:mm)\n"}),
    CaseName{});

} // namespace
