// talvex2-cli write --dry-run: a saved parameter file printed as the frames a write sends,
// nothing on stdout when a field is refused, and the arguments that are refused.
#include "app/access_codes.h"
#include "cli/cli_process.h"
#include "config/parameter_file.h"
#include "data/standard_header.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

// Runs the built talvex2-cli "write" through the shell with stdout and stderr sent to the files
// "out" and "err" in `dir`, then reads both back. Each call overwrites them, so a result holds
// only its own run.
CliOutput write_cli(const ScratchDir& dir, const std::string& arguments) {
    const std::string command = quoted(std::string(TALVEX2_BINARY_DIR) + "/talvex2-cli") +
                                " write " + arguments + " >" + quoted((dir / "out").string()) +
                                " 2>" + quoted((dir / "err").string());
    const int raw = std::system(command.c_str());
    // A run that ends on a signal has no exit status and gives -1, so a crash can never pass for
    // status 0 or 1.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes(dir / "out"), read_bytes(dir / "err")};
}

// The typical three-channel probe as the editor shows it, with a period of 59 minutes, a
// start at 14:59 and a comment of two lines.
fs::path saved_parameters(const ScratchDir& dir) {
    // The fields are those of the typical probe as the editor fills them from a header. Only the
    // period, the start time and the comment are changed, to values the probe cannot take as
    // typed.
    ParameterFields fields = designed_parameter_fields();
    Display_Probe_Parameters(example_header("24", 672), fields);
    fields[field::eep_param_46] = "59";
    fields[field::eep_param_52_53] = "14:59";
    fields[field::flash_param_44] = "Cave\nNord";
    const fs::path file = dir / "sonde.par";
    // Every call saves to the same "sonde.par", so calling it again puts back the unedited file.
    save_parameter_file(file, fields);
    return file;
}

// Each line is a frame name, a tab, then its bytes in hex. Up to COMMENT, values go as their ASCII
// characters: "0142" is 30 31 34 32, and the comment's line break is 09. From INT_TIME on, they
// are binary, two-byte counts high byte first: 216 is 00 D8 and 675 is 02 A3.
TEST(WriteCommand, DryRunPrintsTheFramesInSendingOrder) {
    ScratchDir dir;
    const CliOutput r = write_cli(dir, "--dry-run " + quoted(saved_parameters(dir).string()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "La sonde ne peut pas recevoir 59 minutes : la période envoyée sera de 60 "
                     "minutes.\n");
    // Period 59 goes as 60 (0x3C) and minute 59 as 58 (0x3A); the alarm counts use the
    // period typed: (300 / 1.5 + 20) × 59 / 60 = 216.3 → 216, (1000 / 1.5 + 20) × 59 / 60
    // = 675.2 → 675.
    EXPECT_EQ(r.out,
              "#PROBE\t30 31 34 32\n"
              "RN1_C\t31 2E 35\n"
              "RN1_BCKG\t32 30\n"
              "RN1_BCKG_TIME\t34 38\n"
              "RN2_C\t31 2E 36\n"
              "RN2_BCKG\t31 38\n"
              "RN3_C\t30\n"
              "RN3_BCKG\t30\n"
              "PRESS_OFFSET\t30\n"
              "COM_TYPE\t31\n"
              "GSM_ON_HOUR\t30 38\n"
              "GSM_OFF_HOUR\t31 38\n"
              "RESERVED\t30\n"
              "GSM_ON_DAYS\t31 31 31 31 31 30 30\n"
              "RESERVED\t30\n"
              "COEF_BATT\t31 2E 30\n"
              "P_REF\t30 2E 32\n"
              "PRESS_A0\t34 36 33 37 32\n"
              "PRESS_A1\t34 33 39 38 31\n"
              "PRESS_A2\t32 39 30 35 39\n"
              "PRESS_A3\t32 37 38 34 32\n"
              "PRESS_B0\t33 31 35 35 33\n"
              "PRESS_B1\t32 38 31 36 35\n"
              "PRESS_B2\t30\n"
              "PRESS_B3\t30\n"
              "PRESS_C0\t30\n"
              "PRESS_C1\t30\n"
              "PRESS_C2\t30\n"
              "PRESS_C3\t30\n"
              "TEMP_COEF\t30\n"
              "HUM_COEF_A1\t30 2E 31\n"
              "HUM_COEF_B1\t2D 35\n"
              "HUM_COEF_A2\t31\n"
              "HUM_COEF_B2\t30\n"
              "HUM_COEF_C2\t30\n"
              "HUM_COEF_A3\t30\n"
              "HUM_COEF_B3\t31\n"
              "LAST_MAINT_Y\t32 35\n"
              "LAST_MAINT_M\t36\n"
              "INT_MAINT\t31\n"
              "RN1_ALM1_A\t33 30 30\n"
              "RN2_ALM1_A\t31 30 30 30\n"
              "TEMP_HEAT_A\t35\n"
              "COMMENT\t43 61 76 65 09 4E 6F 72 64\n"
              "INT_TIME\t3C\n"
              "VMIN_BAT\t3C\n"
              "VREF_BAT\t21\n"
              "START_Y\t1A\n"
              "START_M\t0B\n"
              "START_D\t01\n"
              "START_h\t0E\n"
              "START_m\t3A\n"
              "RN1_ALM1_H\t00 D8\n"
              "RN1_ALM2_H\t02 A3\n"
              "TEMP_HEAT_H\t00 0C\n"
              "PROBE_TYPE\t03\n");
}

// A single refused field must stop the whole dry run with status 1. No frame at all is printed
// before the refusal.
TEST(WriteCommand, ARefusedFieldPrintsNoFrame) {
    ScratchDir dir;
    const fs::path file = saved_parameters(dir);
    IniFile edited(file);
    // The semicolon in the comment is the only change from the saved file. The error quotes the
    // field's label with the value as typed.
    edited.writeString(ParameterSection, "flash_param_44", "Cave;Nord");
    edited.save();
    const CliOutput r = write_cli(dir, "--dry-run " + quoted(file.string()));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("« Commentaires » : Cave;Nord"));
}

// What the write refuses, its dry run refuses with the same words and prints nothing.
TEST(WriteCommand, DryRunRefusesWhatTheWriteRefuses) {
    ScratchDir dir;
    const fs::path file = saved_parameters(dir);
    struct Case {
        const char* key;
        const char* value;
        const char* said;
    };
    // Each case edits one key of the saved file. The file is rewritten from scratch at the end of
    // the case, so the next case meets only its own error and not one left over from before.
    for (const Case& c :
         {Case{"flash_param_6", ".", "'.' n'est pas une valeur numérique correcte"},
          Case{"flash_param_9", "-", "« Ajustement Pression »"},
          Case{"flash_param_26", "", "« Coefficients Pression, c0 »"},
          Case{"flash_param_1", "", "« Sonde n° » ne peut pas être vide"},
          Case{"eep_param_46", "0", "Attention. La période ne peut pas être nulle."}}) {
        IniFile edited(file);
        edited.writeString(ParameterSection, c.key, c.value);
        edited.save();
        const CliOutput r = write_cli(dir, "--dry-run " + quoted(file.string()));
        EXPECT_EQ(r.status, 1) << c.key;
        EXPECT_EQ(r.out, "") << c.key;
        EXPECT_THAT(r.err, HasSubstr(c.said)) << c.key;
        // This restores the valid file before the next case.
        saved_parameters(dir);
    }
}

// Only a nonzero status is required, but stdout must stay empty and stderr must name the cause.
TEST(WriteCommand, FailuresAreNeverSuccesses) {
    ScratchDir dir;
    const fs::path file = saved_parameters(dir);
    struct Case {
        std::string arguments;
        const char* said;
    };
    // One NUL byte would hide every later key: the calibration would go out as defaults.
    write_bytes(dir / "nul.par", read_bytes(file).insert(40, 1, '\0'));
    for (const Case& c :
         {Case{"--dry-run " + quoted((dir / "missing.par").string()), "missing.par"},
          Case{"--dry-run " + quoted((dir / "nul.par").string()),
               "octet nul à la ligne 3\nFichier : "},
          Case{quoted(file.string()), "--dry-run"}, Case{"--dry-run", "Usage"},
          Case{"--dry-run --port /dev/null " + quoted(file.string()), "--port"}}) {
        const CliOutput r = write_cli(dir, c.arguments);
        EXPECT_NE(r.status, 0) << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments;
        EXPECT_THAT(r.err, HasSubstr(c.said)) << c.arguments;
    }
}

// What would block or fill the memory is refused at once: a FIFO as the parameter file is
// not opened, and the password line is read a few hundred bytes at most.
TEST(WriteCommand, AFifoOrAnEndlessPasswordLineIsRefusedAtOnce) {
    ScratchDir dir;
    const fs::path fifo = dir / "fifo.par";
    // A FIFO with no writer would block a plain open. The check expects a refusal before any open.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path file = saved_parameters(dir);
    const std::string cli = quoted(std::string(TALVEX2_BINARY_DIR) + "/talvex2-cli");
    struct Case {
        std::string line;
        const char* said;
    };
    for (const Case& c :
         {Case{"timeout 20 " + cli + " write --dry-run " + quoted(fifo.string()),
               "ce n'est pas un fichier ordinaire"},
          Case{memory_cap(2000) + " HOME=" + quoted(dir.path().string()) +
                   " XDG_CONFIG_HOME=" + quoted(dir.path().string()) + " timeout 20 " + cli +
                   " write --port /dev/null --password-stdin " + quoted(file.string()) +
                   " </dev/zero",
               WrongPasswordMessage}}) {
        // The subshell groups the whole line, prefixes included, so everything it prints lands in
        // "out" and "err".
        const std::string line = "(" + c.line + ") >" + quoted((dir / "out").string()) + " 2>" +
                                 quoted((dir / "err").string());
        const int raw = std::system(line.c_str());
        // Both cases must end with status 1, so a timeout, a signal or a memory failure does not
        // count as a refusal.
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << c.line;
        EXPECT_THAT(read_bytes(dir / "err"), HasSubstr(c.said)) << c.line;
        EXPECT_EQ(read_bytes(dir / "out"), "") << c.line;
    }
}

} // namespace
