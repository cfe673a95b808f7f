/*
 * Checks how the program's settings are read from its INI profile files and how its working folder
 * is chosen. Defaults, key reading and fallbacks go through load_app_settings, and IniFile is
 * checked for the CRLF layout it writes and for keeping sections it never touched.
 * resolve_install_directory is checked for the order in which it picks a folder, and for copying
 * the shipped template only where no settings file exists and leaving nothing on a full disk. The
 * regional-format guard and the device directory are checked through the files they read and
 * write.
 */
#include "base/app_settings.h"
#include "base/ini_file.h"
#include "app/regional_guard.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

// With both arguments the same empty scratch folder, every field shows the value load_app_settings
// gives when neither profile file exists.
TEST(AppSettings, DefaultsWhenNothingIsStored) {
    ScratchDir dir;
    const AppSettings s = load_app_settings(dir.path(), dir.path());
    EXPECT_EQ(s.DefaultDirectory, dir.path().string());
    EXPECT_EQ(s.language, "francais");
    EXPECT_EQ(s.ConnectionType, 0);
    EXPECT_EQ(s.portSpeed, "19200");
    EXPECT_EQ(s.modemIniString, "");
    EXPECT_FALSE(s.modemStandard);
    EXPECT_EQ(s.modemIndic, "0");
    EXPECT_DOUBLE_EQ(s.gsmFilterFactor, 2.5);
    EXPECT_TRUE(s.devices.empty());
    EXPECT_FALSE(fs::exists(dir / "Talvex2.ini")); // nothing is written at start-up
}

// Every key gets a value other than its default, so each check shows the key was read rather than
// defaulted.
TEST(AppSettings, ReadsEveryKeyOfTheProfileFiles) {
    ScratchDir dir;
    fs::create_directories(dir / "data");
    write_bytes(dir / "Talvex2.ini",
                crlf_lines({"[DIRECTORY]", "path=" + (dir / "data").string(), "[LANGUAGE]",
                            "language=anglais", "[CONNEXION]", "type=1", "[COMPORT]",
                            "number=/dev/ttyUSB0", "speed=9600", "[MODEM]", "IniString=AT&F",
                            "Standard=1", "Indic=33", "[GSM FILTER]", "Factor=3"}));
    write_bytes(dir / "device.ini",
                crlf_lines({"[NB DEVICE]", "NB=2", "[DEVICE LIST]", "Name1=Cave", "Tel1=0612",
                            "Comment1=Nord", "Name2=Puits", "Tel2=0613", "Comment2="}));
    // The fallback argument is "/" here, so DefaultDirectory can only equal the data folder if the
    // stored path was taken, that folder existing.
    const AppSettings s = load_app_settings(dir.path(), "/");
    EXPECT_EQ(s.DefaultDirectory, (dir / "data").string());
    EXPECT_TRUE(s.english());
    EXPECT_EQ(s.ConnectionType, 1);
    EXPECT_EQ(s.portName, "/dev/ttyUSB0");
    EXPECT_EQ(s.portSpeed, "9600");
    EXPECT_EQ(s.modemIniString, "AT&F");
    EXPECT_TRUE(s.modemStandard);
    EXPECT_EQ(s.modemIndic, "33");
    EXPECT_DOUBLE_EQ(s.gsmFilterFactor, 3.0);
    // NB=2 bounds the list; keys numbered from 1 land from index 0, so Tel1 is devices[0].
    ASSERT_EQ(s.devices.size(), 2u);
    EXPECT_EQ(s.devices[1].name, "Puits");
    EXPECT_EQ(s.devices[0].telephone, "0612");
}

// The stored language is compared exactly, so "Anglais" with a capital reads as French; a path
// naming no folder falls back to the second argument.
TEST(AppSettings, MisspeltLanguageIsFrenchAndMissingFolderFallsBackToHome) {
    ScratchDir dir;
    write_bytes(dir / "Talvex2.ini",
                crlf_lines({"[LANGUAGE]", "language=Anglais", "[DIRECTORY]", "path=/no/such/dir"}));
    const AppSettings s = load_app_settings(dir.path(), "/home/tech");
    EXPECT_FALSE(s.english());
    EXPECT_EQ(s.DefaultDirectory, "/home/tech");
    // The stored value is kept in the file.
    EXPECT_EQ(IniFile(dir / "Talvex2.ini").readString("DIRECTORY", "path", ""), "/no/such/dir");
}

// A key holding a space and a bool go into a new section: the test expects the header, then each
// key in write order with the bool as 1, each line ending in CRLF, and the untouched sections
// still readable after save().
TEST(IniFile, WritesProfileLayoutAndKeepsOtherSections) {
    ScratchDir dir;
    write_bytes(dir / "Talvex2.ini", crlf_lines({"[SENSORS]", "type3=255", "", "[GSM FILTER]",
                                                 "Factor=2.5"}));
    IniFile ini(dir / "Talvex2.ini");
    ini.writeString("DISPLAY", "courbe f1c1", "4");
    ini.writeBool("DISPLAY", "controles", true);
    ini.save();
    const std::string text = read_bytes(dir / "Talvex2.ini");
    EXPECT_NE(text.find("[GSM FILTER]\r\nFactor=2.5\r\n"), std::string::npos);
    EXPECT_NE(text.find("[DISPLAY]\r\ncourbe f1c1=4\r\ncontroles=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("type3=255"), std::string::npos);
    EXPECT_EQ(IniFile(dir / "Talvex2.ini").readInteger("SENSORS", "type3", 0), 255);
}

// The folder is picked in this order: installOverride, then the Path key of [Settings] in
// perMachineStore, then perUserData; here the first two are absent, so the user folder is returned
// and the template copied into it.
TEST(InstallDirectory, OverrideThenMachineStoreThenSeededUserFolder) {
    ScratchDir dir;
    write_bytes(dir / "shipped.ini", crlf_lines({"[SENSORS]", "type3=255"}));
    Locations where;
    where.perMachineStore = dir / "machine.conf";
    where.perUserData = dir / "user" / "Talvex2";

    const fs::path userFolder = resolve_install_directory(where, dir / "shipped.ini");
    EXPECT_EQ(userFolder, where.perUserData);
    EXPECT_EQ(read_bytes(userFolder / "Talvex2.ini"), read_bytes(dir / "shipped.ini"));
    // An existing settings file is never replaced by the template.
    write_bytes(userFolder / "Talvex2.ini", "[LANGUAGE]\r\nlanguage=anglais\r\n");
    resolve_install_directory(where, dir / "shipped.ini");
    EXPECT_EQ(read_bytes(userFolder / "Talvex2.ini"), "[LANGUAGE]\r\nlanguage=anglais\r\n");

    // Once the machine store exists its Path wins over the user folder; the template argument is
    // empty since only the returned folder is checked.
    write_bytes(where.perMachineStore, crlf_lines({"[Settings]", "Path=/opt/orvane/talvex2"}));
    EXPECT_EQ(resolve_install_directory(where, {}), "/opt/orvane/talvex2");
    where.installOverride = (dir / "override").string();
    EXPECT_EQ(resolve_install_directory(where, {}), dir / "override");
    // A folder named by TALVEX2_HOME is the user's own: seeded like the default one.
    resolve_install_directory(where, dir / "shipped.ini");
    EXPECT_EQ(read_bytes(dir / "override" / "Talvex2.ini"), read_bytes(dir / "shipped.ini"));
}

// The settings a first start puts in the user's folder are written as every file of the
// program: on a disk too full for the whole file, none is left cut short for every later
// start to read.
TEST(InstallDirectory, SettingsThatDoNotFitAreNotLeftCutShort) {
    ScratchDir dir;
    // A 300 KiB file system; where one can't be set up the test is skipped with the reason.
    SmallFileSystem small(dir / "petit", 300 * 1024);
    if (!small.available())
        GTEST_SKIP() << small.why();
    write_bytes(dir / "shipped.ini", crlf_lines({"[SENSORS]", "type3=255"}));
    fs::create_directories(small / "home");
    small.fill();
    Locations where;
    where.installOverride = (small / "home").string();
    // The folder is still returned though seeding failed, and it must hold neither the settings
    // file nor any partly written file beside it.
    EXPECT_EQ(resolve_install_directory(where, dir / "shipped.ini"), small / "home");
    EXPECT_FALSE(fs::exists(small / "home" / "Talvex2.ini"));
    EXPECT_TRUE(fs::is_empty(small / "home"));
}

// One start of the guard: the name shown for the case, the regional formats the system reports,
// and what the first pass_regional_guard call should return.
struct GuardCase {
    const char* name;
    RegionalFormats system;
    bool passes;
};

// GoogleTest prints a parameter through PrintTo, so a failing case is shown by its name rather
// than its bytes.
void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }

class RegionalGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(RegionalGuard, FailingStartWritesAllFourAndTheNextStartPasses) {
    ScratchDir dir;
    const fs::path store = dir / "cfg" / "Talvex2.conf";
    EXPECT_EQ(pass_regional_guard(store, GetParam().system), GetParam().passes);
    // Whatever differed, the store now holds all four required values.
    if (!GetParam().passes) {
        EXPECT_EQ(read_regional_formats(store, GetParam().system), required_regional_formats());
    }
    // Whatever the first call returned, the second with the same system formats passes, since the
    // store now holds the required values.
    EXPECT_TRUE(pass_regional_guard(store, GetParam().system));
}

// Only AllRequired passes; each other case differs from it in a single format, down to one
// trailing blank in the long date.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionalGuard,
    ::testing::Values(
        GuardCase{"AllRequired", {".", "dddd d MMMM yyyy", "dd/MM/yyyy", "HH:mm:ss"}, true},
        GuardCase{"DecimalComma", {",", "dddd d MMMM yyyy", "dd/MM/yyyy", "HH:mm:ss"}, false},
        GuardCase{"LongDateTrailingBlank", {".", "dddd d MMMM yyyy ", "dd/MM/yyyy", "HH:mm:ss"}, false},
        GuardCase{"UsShortDate", {".", "dddd d MMMM yyyy", "M/d/yy", "HH:mm:ss"}, false},
        GuardCase{"TwelveHourTime", {".", "dddd d MMMM yyyy", "dd/MM/yyyy", "h:mm AP"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// NB claims 300 devices with only Name keys written, to show both limits: reading stops at
// MaxDevices though NB is larger, and each missing telephone and comment takes its default.
TEST(DeviceDirectoryFile, ReadsUpToNbAndTheDirectoryLimitWithTheDefaults) {
    ScratchDir dir;
    std::vector<std::string> lines = {"[NB DEVICE]", "NB=300", "[DEVICE LIST]", "Name1=Cave"};
    for (int i = 2; i <= 300; ++i)
        lines.push_back("Name" + std::to_string(i) + "=Sonde " + std::to_string(i));
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    write_bytes(dir / "device.ini", text);
    const std::vector<Device> devices = read_device_directory(dir / "device.ini");
    ASSERT_EQ(devices.size(), MaxDevices);
    EXPECT_EQ(devices[0], (Device{"Cave", "0", ""})); // a missing number reads as "0"
    // Key NameN lands at index N-1: devices[255] comes from Name256.
    EXPECT_EQ(devices[255].name, "Sonde 256");

    // Writing one device and reading back gives that device alone, though higher keys remain in
    // the file.
    write_device_directory(dir / "device.ini", {{"Puits", "0613", "Nord"}});
    EXPECT_EQ(read_device_directory(dir / "device.ini"),
              (std::vector<Device>{{"Puits", "0613", "Nord"}}));
    // The higher keys of the earlier file stay, unread.
    EXPECT_EQ(IniFile(dir / "device.ini").readString("DEVICE LIST", "Name300", ""), "Sonde 300");
}
