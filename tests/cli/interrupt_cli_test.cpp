// Ctrl-C (SIGINT) and a service stop (SIGTERM) sent to the built talvex2-cli: no partial
// output is left beside the outputs, and a reading stops during the handshake at once.
#include "cli/cli_process.h"
#include "support/pseudo_terminal.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

using namespace talvex::testing;

namespace {

const fs::path BinaryDir = TALVEX2_BINARY_DIR;

// The files of a folder whose name holds ".part" (the outputs being written).
std::vector<std::string> partial_files(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".part") != std::string::npos)
            found.push_back(e.path().filename().string());
    return found;
}

// A measurement file large enough that its conversion is still writing when signalled.
fs::path large_measurement(const ScratchDir& dir) {
    const std::string sample = read_bytes(test_data("conversion_sample.bm2"));
    std::string text = sample.substr(0, sample.find("MESURES")) + "MESURES\r\n";
    text.reserve(text.size() + 400000 * 60);
    for (int k = 1; k <= 400000; ++k)
        text += std::to_string(k) + " 1/1/25 0:0 6465444 8077636 200 300 100 50 33 2 65 \r\n";
    const fs::path file = dir / "large.bm2";
    write_bytes(file, text);
    return file;
}

class InterruptedConversion : public ::testing::TestWithParam<int> {};

TEST_P(InterruptedConversion, LeavesNoPartialOutput) {
    ScratchDir dir;
    fs::create_directories(dir / "out");
    fs::create_directories(dir / "home");
    write_bytes(dir / "home" / "Talvex2.ini", "[SENSORS]\r\ntype3=2303\r\n");
    const fs::path source = large_measurement(dir);
    Child cli(BinaryDir / "talvex2-cli", {"convert", "-o", (dir / "out").string(), source.string()},
              {"TALVEX2_HOME=" + (dir / "home").string()});
    // Signalled while an output is being written.
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (partial_files(dir / "out").empty() && std::chrono::steady_clock::now() < end &&
           cli.wait(1ms) == -1) {
    }
    ASSERT_FALSE(partial_files(dir / "out").empty()) << cli.errors();
    cli.signal(GetParam());
    EXPECT_EQ(cli.wait(30s), 128 + GetParam()) << cli.errors();
    EXPECT_THAT(partial_files(dir / "out"), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedConversion, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) {
                             return std::string(info.param == SIGINT ? "sigint" : "sigterm");
                         });

// A pseudo-terminal with nothing behind it: the probe that never answers. The test reads
// what the tool sent.
using SilentLine = PseudoTerminal;

size_t count(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// The silent handshake sends "ID" three times over about 7 seconds: Ctrl-C in it stops
// the reading at once, before the next attempt.
TEST(InterruptedReading, StopsDuringTheHandshake) {
    ScratchDir dir;
    SilentLine line;
    Child cli(BinaryDir / "talvex2-cli",
              {"read", "--port", line.path(), "-o", (dir / "x.bm2").string()},
              {"TALVEX2_HOME=" + (dir / "home").string()});
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (cli.errors().find("Connexion") == std::string::npos &&
           std::chrono::steady_clock::now() < end && cli.wait(1ms) == -1) {
    }
    ASSERT_THAT(cli.errors(), ::testing::HasSubstr("Connexion"));
    cli.signal(SIGINT);
    EXPECT_EQ(cli.wait(30s), 1);
    EXPECT_THAT(cli.errors(), ::testing::HasSubstr("lecture annulée"));
    EXPECT_LT(count(line.received(), "ID"), 3u) << "the handshake ran to its end";
    EXPECT_FALSE(fs::exists(dir / "x.bm2"));
}

} // namespace
