// Profile files that cannot be read: a NUL byte would stop the reader and give every later
// key its default (a probe's calibration, a modem's string, a telephone number), so the
// file is refused as unreadable, naming it and the line; what is not a regular file is
// never opened.
#include "base/app_settings.h"
#include "base/conversion_error.h"
#include "base/ini_file.h"
#include "config/parameter_file.h"
#include "link/gsm_modem.h"
#include "support/test_support.h"

#include <fcntl.h>
#include <functional>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace talvex;
using namespace talvex::testing;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

const std::string Nul(1, '\0');

// What a reader said about the file: the refusal's message, or "read" when it took it.
std::string refusal_of(const std::function<void()>& read) {
    try {
        read();
        return "read";
    } catch (const ConversionError& error) {
        return error.what();
    }
}

struct Unreadable {
    const char* name;
    std::string text; // a NUL byte on line 3
    // The reader's refusal, "read" when it took the file.
    std::function<std::string(const fs::path&)> refusal;
};

// The settings at start-up: the message kept for the start-up box, and values that are all
// the defaults, none read before the NUL.
std::string start_up_refusal(const fs::path& file) {
    const AppSettings s = load_app_settings(file.parent_path(), "/");
    EXPECT_EQ(s.modemIniString, "");
    EXPECT_TRUE(s.devices.empty());
    return s.unreadableFiles.empty() ? "read" : s.unreadableFiles.front();
}

const std::vector<Unreadable>& unreadable_files() {
    static const std::vector<Unreadable> rows = {
        {"sonde.par",
         "[PARAMETERS]\r\nflash_param_1=0142\r\nflash_param_5=1" + Nul +
             ".6\r\nflash_param_17=0.2\r\n",
         [](const fs::path& f) { return refusal_of([&] { load_parameter_file(f); }); }},
        {"wavecom.rtc", "[Info]\r\nModel=Wavecom\r\n" + Nul + "[Modem]\r\nCommand=ATZ\r\n",
         [](const fs::path& f) { return refusal_of([&] { read_modem_file(f); }); }},
        {"Talvex2.ini", "[MODEM]\r\nIniString=AT&F\r\nStandard=1" + Nul + "\r\nIndic=33\r\n",
         start_up_refusal},
        {"device.ini",
         "[NB DEVICE]\r\nNB=1\r\n[DEVICE LIST]" + Nul + "\r\nName1=Cave\r\nTel1=0612\r\n",
         start_up_refusal},
    };
    return rows;
}

TEST(UnreadableProfile, ANulByteIsRefusedNamingTheFileAndTheLine) {
    for (const Unreadable& row : unreadable_files()) {
        ScratchDir dir;
        const fs::path file = dir / row.name;
        write_bytes(file, row.text);
        const std::string said = row.refusal(file);
        EXPECT_THAT(said, HasSubstr("Fichier illisible : il contient un octet nul à la ligne 3"))
            << row.name;
        EXPECT_THAT(said, HasSubstr(std::string(row.name) + ", ligne 3")) << row.name;
        // Nothing of it is taken, not even the keys before the NUL.
        const IniFile ini(file);
        EXPECT_EQ(ini.loadErrorLine(), 3) << row.name;
        EXPECT_FALSE(ini.hasKey("PARAMETERS", "flash_param_1")) << row.name;
        EXPECT_FALSE(ini.hasKey("MODEM", "IniString")) << row.name;
    }
}

TEST(UnreadableProfile, AFileWithoutNulIsReadAsBefore) {
    ScratchDir dir;
    write_bytes(dir / "sonde.par", "[PARAMETERS]\r\nflash_param_5=1.6\r\n");
    EXPECT_EQ(load_parameter_file(dir / "sonde.par")[field::flash_param_5], "1.6");
    const IniFile ini(dir / "sonde.par");
    EXPECT_EQ(ini.loadError(), "");
    EXPECT_EQ(ini.loadErrorLine(), 0);
    EXPECT_NO_THROW(ini.refuseUnreadable());
    EXPECT_TRUE(load_app_settings(dir.path(), "/").unreadableFiles.empty());
}

// A FIFO given as a parameter file would block the opening until a writer comes: it is
// refused before it is opened.
TEST(UnreadableProfile, AFifoIsRefusedBeforeItIsOpened) {
    ScratchDir dir;
    const fs::path fifo = dir / "fifo.par";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto loading = std::async(std::launch::async,
                              [&] { return refusal_of([&] { load_parameter_file(fifo); }); });
    const bool ended = loading.wait_for(5s) == std::future_status::ready;
    if (!ended) // a writer lets the blocked opening end, so the test itself ends
        ::close(::open(fifo.c_str(), O_WRONLY));
    EXPECT_TRUE(ended);
    EXPECT_THAT(loading.get(), HasSubstr("ce n'est pas un fichier ordinaire"));
}

} // namespace
