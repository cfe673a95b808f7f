// Parameter files: the keys in their order with their defaults, the GSM hours rule, the
// comment on one line, and an existing file updated in place.
#include "base/conversion_error.h"
#include "config/parameter_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::field;
using namespace talvex::testing;

namespace {

// Splits on CR LF only; a last piece without CR LF fails the test and is dropped, so a file not
// ending in CR LF is caught. Empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Values that differ from the designed ones so the file shows what was written: a probe number
// with a leading zero, a two-line comment, GSM mode 1 with hours 08 and 20, and three ticked days.
ParameterFields sample_fields() {
    ParameterFields f = designed_parameter_fields();
    f[flash_param_1] = "0142";
    f[flash_param_44] = "Cave Nord\nSite de Lyon";
    f.flash_param_10 = 1;
    f.GSM_Mode = 1;
    f[flash_param_11] = "08";
    f[flash_param_12] = "20";
    f.days = {true, false, true, false, true, false, false};
    return f;
}

TEST(ParameterFile, WritesEveryKeyInItsOrderWithCrLf) {
    ScratchDir dir;
    save_parameter_file(dir / "a.par", sample_fields());
    const std::vector<std::string> lines = lines_of(read_bytes(dir / "a.par"));
    std::vector<std::string> keys;
    for (const std::string& line : lines)
        keys.push_back(line.substr(0, line.find('=')));
    const std::vector<std::string> expected = {
        "[PARAMETERS]", "flash_param_1", "pic_param", "eep_param_57", "eep_param_48",
        "eep_param_47", "flash_param_38_39", "flash_param_40", "virtual_param_1", "eep_param_45",
        "eep_param_49_51", "eep_param_52_53", "eep_param_46", "flash_param_2", "flash_param_3",
        "flash_param_4", "flash_param_5", "flash_param_6", "flash_param_7", "flash_param_8",
        "flash_param_9", "flash_param_10", "flash_param_11", "flash_param_12", "flash_param_14",
        "flash_param_16", "flash_param_41", "flash_param_42", "flash_param_18", "flash_param_19",
        "flash_param_20", "flash_param_21", "flash_param_22", "flash_param_23", "flash_param_24",
        "flash_param_25", "flash_param_26", "flash_param_27", "flash_param_28", "flash_param_29",
        "flash_param_30", "flash_param_43", "flash_param_31", "flash_param_32", "flash_param_33",
        "flash_param_34", "flash_param_35", "flash_param_36", "flash_param_37", "flash_param_17",
        "flash_param_44"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(lines[1], "flash_param_1=0142");
    EXPECT_EQ(lines[21], "flash_param_10=1");
    EXPECT_EQ(lines[22], "flash_param_11=08");
    // The days are written as one character per day, '1' for ticked.
    EXPECT_EQ(lines[24], "flash_param_14=1010100");
    // The comment's line break is written as a tab so the value stays on one line.
    EXPECT_EQ(lines.back(), "flash_param_44=Cave Nord\tSite de Lyon");
}

TEST(ParameterFile, ComesBackAsItWasSaved) {
    ScratchDir dir;
    ParameterFields f = sample_fields();
    // A stored "08" is read back as "8", so the hour is set to "8" for the saved and loaded fields
    // to compare equal.
    f[flash_param_11] = "8";
    save_parameter_file(dir / "a.par", f);
    EXPECT_EQ(load_parameter_file(dir / "a.par"), f);
}

// Mode 0 stores the first hour as "0" and reads back as mode 0 with hours 14 and 18; mode 1 stores
// the hours as typed. Two 0 hours read back as mode 0, while 0 and 6 stay mode 1.
TEST(ParameterFile, GsmHoursFollowTheMode) {
    struct Case {
        int mode;
        const char* first;
        const char* second;
        const char* stored;     // flash_param_11 in the file
        int modeRead;
        const char* firstRead;
        const char* secondRead;
    };
    for (const Case& c : {Case{0, "08", "20", "0", 0, "14", "18"},
                          Case{1, "08", "20", "08", 1, "8", "20"},
                          Case{1, "0", "0", "0", 0, "14", "18"},
                          Case{1, "0", "6", "0", 1, "0", "6"}}) {
        ScratchDir dir;
        ParameterFields f = sample_fields();
        f.GSM_Mode = c.mode;
        f[flash_param_11] = c.first;
        f[flash_param_12] = c.second;
        save_parameter_file(dir / "a.par", f);
        // Reads the stored text directly through IniFile, before load_parameter_file interprets
        // it.
        EXPECT_EQ(IniFile(dir / "a.par").readString("PARAMETERS", "flash_param_11", ""), c.stored);
        const ParameterFields read = load_parameter_file(dir / "a.par");
        EXPECT_EQ(read.GSM_Mode, c.modeRead) << c.first << " " << c.second;
        EXPECT_EQ(read[flash_param_11], c.firstRead);
        EXPECT_EQ(read[flash_param_12], c.secondRead);
    }
}

// A key present but empty reads as empty text; "oui" for flash_param_10 reads as 0; a first hour
// "x" with an empty second gives mode 0; days "11" ticks the first two days. Absent keys take the
// defaults listed.
TEST(ParameterFile, MissingKeysTakeTheirDefaultsAndEmptyOnesStayEmpty) {
    ScratchDir dir;
    write_bytes(dir / "a.par", "[PARAMETERS]\r\nflash_param_1=\r\nflash_param_10=oui\r\n"
                               "flash_param_11=x\r\nflash_param_12=\r\nflash_param_14=11\r\n");
    const ParameterFields f = load_parameter_file(dir / "a.par");
    EXPECT_EQ(f[flash_param_1], "");
    EXPECT_EQ(f.flash_param_10, 0);
    EXPECT_EQ(f.GSM_Mode, 0);
    EXPECT_EQ(f.days, (std::array<bool, 7>{true, true, false, false, false, false, false}));
    const std::vector<std::pair<int, const char*>> defaults = {
        {pic_param, "1.0"},         {eep_param_57, "0"},        {eep_param_48, "3.3"},
        {eep_param_47, "2.0"},      {flash_param_38_39, "01/2000"}, {flash_param_40, "1"},
        {virtual_param_1, "01/2001"}, {eep_param_45, "0"},      {eep_param_49_51, "01/01/00"},
        {eep_param_52_53, "00:00"}, {eep_param_46, "1"},        {flash_param_2, "0"},
        {flash_param_4, "1"},       {flash_param_9, "0"},       {flash_param_16, "0"},
        {flash_param_41, "0"},      {flash_param_29, "0"},      {flash_param_30, "0"},
        {flash_param_43, "0"},      {flash_param_31, "1"},      {flash_param_37, "1"},
        {flash_param_17, "20"},     {flash_param_44, "Commentaires"}};
    // The field's name labels the value that failed.
    for (const auto& [f_, value] : defaults)
        EXPECT_EQ(f[f_], value) << text_field(f_).name;
}

// Keys outside [PARAMETERS] are not read, so flash_param_1 takes its default "000", not 5, unlike
// a present but empty key, which reads as empty.
TEST(ParameterFile, AFileWithoutTheSectionGivesEveryDefault) {
    ScratchDir dir;
    write_bytes(dir / "a.par", "[OTHER]\r\nflash_param_1=5\r\n");
    const ParameterFields f = load_parameter_file(dir / "a.par");
    EXPECT_EQ(f[flash_param_1], "000");
    EXPECT_EQ(f[flash_param_11], "14");
    EXPECT_EQ(f[flash_param_12], "18");
}

// Saving writes only its own keys: the other section, the unknown operator key and the start of
// the file survive, and flash_param_1 takes the new value.
TEST(ParameterFile, SavingOverAFileKeepsItsOtherSectionsAndKeys) {
    ScratchDir dir;
    write_bytes(dir / "a.par", "[NOTES]\r\nsite=Lyon\r\n\r\n[PARAMETERS]\r\nflash_param_1=777\r\n"
                               "operator=Anne\r\n");
    save_parameter_file(dir / "a.par", sample_fields());
    const IniFile file(dir / "a.par");
    EXPECT_EQ(file.readString("NOTES", "site", ""), "Lyon");
    EXPECT_EQ(file.readString("PARAMETERS", "operator", ""), "Anne");
    EXPECT_EQ(file.readString("PARAMETERS", "flash_param_1", ""), "0142");
    // The first 20 bytes are exactly the original NOTES section, so saving neither moves nor
    // rewrites it.
    EXPECT_EQ(read_bytes(dir / "a.par").substr(0, 20), "[NOTES]\r\nsite=Lyon\r\n");
}

TEST(ParameterFile, TheExtensionIsAlwaysPar) {
    // Only the last extension is replaced, whatever its case, and one is added when there is none.
    EXPECT_EQ(parameter_file_name("/data/sonde.txt"), fs::path("/data/sonde.par"));
    EXPECT_EQ(parameter_file_name("/data/sonde"), fs::path("/data/sonde.par"));
    EXPECT_EQ(parameter_file_name("/data/sonde.12.PAR"), fs::path("/data/sonde.12.par"));
}

// A 3000-character value is cut to LongestParameterValue, and byte 0xE9 is kept unchanged on
// loading and written back as the same byte.
TEST(ParameterFile, LongValuesAreCutAndWindows1252BytesKept) {
    ScratchDir dir;
    write_bytes(dir / "a.par", "[PARAMETERS]\r\nflash_param_44=" + std::string(3000, 'x') +
                                   "\r\nflash_param_1=Sud\xE9\r\n");
    const ParameterFields f = load_parameter_file(dir / "a.par");
    EXPECT_EQ(f[flash_param_44], std::string(LongestParameterValue, 'x'));
    EXPECT_EQ(f[flash_param_1], "Sud\xE9");
    save_parameter_file(dir / "b.par", f);
    EXPECT_NE(read_bytes(dir / "b.par").find("flash_param_1=Sud\xE9\r\n"), std::string::npos);
}

TEST(ParameterFile, AFileThatCannotBeReadIsAnError) {
    ScratchDir dir;
    // A missing file throws instead of giving defaults, which are only for absent keys.
    EXPECT_THROW(load_parameter_file(dir / "missing.par"), ConversionError);
}

} // namespace
