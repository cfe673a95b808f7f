// The recent files list: its order, cap and duplicates, the names it refuses, and the
// RECENT section of the settings file it lives in.
#include "base/conversion_error.h"
#include "base/ini_file.h"
#include "base/recent_files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Eight distinct absolute names in order; "ninth file" shows the cap is eight, because adding
// /m/9.bm2 drops /m/8.bm2, the last of them.
RecentFiles eight() {
    return {"/m/1.bm2", "/m/2.bm2", "/m/3.bm2", "/m/4.bm2",
            "/m/5.bm2", "/m/6.bm2", "/m/7.bm2", "/m/8.bm2"};
}

} // namespace

// Each row gives a list, a name added and the list expected. The added name goes first, and a name
// already listed moves up without a copy, so "full list, file in it" drops nothing.
// "/m/x/../b.bm2" is taken as /m/b.bm2, while "/m/A.bm2" is a different file. A name with a line
// break, a carriage return or a trailing blank, or an empty name, leaves the list unchanged.
TEST(RecentFiles, AddedFileHeadsTheListOnceAndTheOldestDropsOff) {
    const struct {
        const char* what;
        RecentFiles before;
        std::string added;
        RecentFiles after;
    } cases[] = {
        {"first file", {}, "/m/a.bm2", {"/m/a.bm2"}},
        {"new file", {"/m/a.bm2"}, "/m/b.bm2", {"/m/b.bm2", "/m/a.bm2"}},
        {"already first", {"/m/a.bm2", "/m/b.bm2"}, "/m/a.bm2", {"/m/a.bm2", "/m/b.bm2"}},
        {"moved up", {"/m/a.bm2", "/m/b.bm2", "/m/c.bm2"}, "/m/c.bm2",
         {"/m/c.bm2", "/m/a.bm2", "/m/b.bm2"}},
        {"ninth file", eight(), "/m/9.bm2",
         {"/m/9.bm2", "/m/1.bm2", "/m/2.bm2", "/m/3.bm2", "/m/4.bm2", "/m/5.bm2", "/m/6.bm2",
          "/m/7.bm2"}},
        {"full list, file in it", eight(), "/m/5.bm2",
         {"/m/5.bm2", "/m/1.bm2", "/m/2.bm2", "/m/3.bm2", "/m/4.bm2", "/m/6.bm2", "/m/7.bm2",
          "/m/8.bm2"}},
        {"other spelling of a listed file", {"/m/a.bm2", "/m/b.bm2"}, "/m/x/../b.bm2",
         {"/m/b.bm2", "/m/a.bm2"}},
        {"case differs: another file", {"/m/a.bm2"}, "/m/A.bm2", {"/m/A.bm2", "/m/a.bm2"}},
        {"capture", {"/m/a.bm2"}, "/m/capture.txt", {"/m/capture.txt", "/m/a.bm2"}},
        {"line break in the name", {"/m/a.bm2"}, "/m/a\n[LANGUAGE]\nlanguage=anglais.bm2",
         {"/m/a.bm2"}},
        {"carriage return in the name", {"/m/a.bm2"}, "/m/b\r.bm2", {"/m/a.bm2"}},
        {"blank at the end", {"/m/a.bm2"}, "/m/b.bm2 ", {"/m/a.bm2"}},
        {"empty name", {"/m/a.bm2"}, "", {"/m/a.bm2"}},
        {"blanks and accents inside", {}, "/m/Mesures été/cave 2.bm2",
         {"/m/Mesures été/cave 2.bm2"}},
    };
    // The row's label is printed on failure, so a failing case can be told apart from the others.
    for (const auto& c : cases)
        EXPECT_EQ(with_recent_file(c.before, c.added), c.after) << c.what;
}

// A relative name is made absolute from fs::current_path(), so "./mesure.bm2" matches the entry
// already made for "mesure.bm2" and adds no second copy.
TEST(RecentFiles, RelativeNameIsListedFromTheCurrentFolder) {
    const std::string expected = (fs::current_path() / "mesure.bm2").string();
    EXPECT_EQ(with_recent_file({}, "mesure.bm2"), RecentFiles{expected});
    EXPECT_EQ(with_recent_file({expected}, "./mesure.bm2"), RecentFiles{expected});
}

// Order is kept around a removed entry. A name that is not listed returns the list as it was, and
// removing the only entry gives an empty list.
TEST(RecentFiles, RemovedFileLeavesTheOthersInOrder) {
    const RecentFiles list = {"/m/a.bm2", "/m/b.bm2", "/m/c.bm2"};
    EXPECT_EQ(without_recent_file(list, "/m/b.bm2"), (RecentFiles{"/m/a.bm2", "/m/c.bm2"}));
    EXPECT_EQ(without_recent_file(list, "/m/z.bm2"), list);
    EXPECT_EQ(without_recent_file({"/m/a.bm2"}, "/m/a.bm2"), RecentFiles{});
}

// Rewriting the RECENT section must leave the SENSORS and LANGUAGE sections readable with their
// values.
TEST(RecentFiles, SectionRoundTripsAndKeepsTheRestOfTheFile) {
    ScratchDir dir;
    const fs::path ini = dir / "Talvex2.ini";
    write_bytes(ini, crlf_lines({"[SENSORS]", "type3=255", "[LANGUAGE]", "language=anglais"}));
    write_recent_files(ini, eight());
    EXPECT_EQ(read_recent_files(ini), eight());
    const std::string text = read_bytes(ini);
    // Checks the exact bytes: keys File1, File2 and so on, in list order, with CR LF line ends.
    EXPECT_NE(text.find("[RECENT]\r\nFile1=/m/1.bm2\r\nFile2=/m/2.bm2\r\n"), std::string::npos)
        << text;
    EXPECT_EQ(IniFile(ini).readInteger("SENSORS", "type3", 0), 255);
    EXPECT_EQ(IniFile(ini).readString("LANGUAGE", "language", ""), "anglais");

    // A shorter list leaves no key of the longer one behind; an empty one no section.
    write_recent_files(ini, {"/m/x.bm2"});
    // The one-entry list reads back alone, and File2 to File8 from the earlier write are gone.
    EXPECT_EQ(read_recent_files(ini), RecentFiles{"/m/x.bm2"});
    EXPECT_FALSE(IniFile(ini).hasKey("RECENT", "File2"));
    write_recent_files(ini, {});
    EXPECT_EQ(read_bytes(ini).find("[RECENT]"), std::string::npos);
}

// Entries are ordered by the number in the key, not by line order. File2 is empty and skipped,
// File4 repeats a and is dropped, and Other, File9 and File0 are ignored, which leaves a, c and e.
TEST(RecentFiles, HandEditedSectionReadsAsAListOfAtMostEight) {
    ScratchDir dir;
    const fs::path ini = dir / "Talvex2.ini";
    write_bytes(ini, crlf_lines({"[RECENT]", "File3=/m/c.bm2", "File1=/m/a.bm2", "File2=",
                                 "File4=/m/a.bm2", "File5=/m/e.bm2", "Other=/m/o.bm2",
                                 "File9=/m/i.bm2", "File0=/m/z.bm2"}));
    EXPECT_EQ(read_recent_files(ini), (RecentFiles{"/m/a.bm2", "/m/c.bm2", "/m/e.bm2"}));
    // A settings file that does not exist reads as an empty list, not as an error.
    EXPECT_EQ(read_recent_files(dir / "missing.ini"), RecentFiles{});
}

// remember and forget return the new list and also store it, as the read_recent_files calls after
// them show.
TEST(RecentFiles, RememberAndForgetWriteOnlyWhatChanges) {
    ScratchDir dir;
    const fs::path ini = dir / "Talvex2.ini";
    EXPECT_EQ(remember_recent_file(ini, "/m/a.bm2"), RecentFiles{"/m/a.bm2"});
    EXPECT_EQ(remember_recent_file(ini, "/m/b.bm2"), (RecentFiles{"/m/b.bm2", "/m/a.bm2"}));
    EXPECT_EQ(read_recent_files(ini), (RecentFiles{"/m/b.bm2", "/m/a.bm2"}));
    EXPECT_EQ(forget_recent_file(ini, "/m/b.bm2"), RecentFiles{"/m/a.bm2"});
    EXPECT_EQ(read_recent_files(ini), RecentFiles{"/m/a.bm2"});

    // Nothing to change, nothing written: a rewrite would give these LF line ends CR LF.
    const std::string handWritten = "[RECENT]\nFile1=/m/a.bm2\n";
    write_bytes(ini, handWritten);
    // Forgetting an unlisted name, remembering the name already first, and remembering a refused
    // name all leave the list unchanged, so the file keeps its exact bytes.
    forget_recent_file(ini, "/m/z.bm2");
    remember_recent_file(ini, "/m/a.bm2");
    remember_recent_file(ini, "/m/a\nb.bm2");
    EXPECT_EQ(read_bytes(ini), handWritten);
}

TEST(RecentFiles, UnwritableSettingsFileIsAnErrorNamingIt) {
    ScratchDir dir;
    // A regular file stands where the settings file's folder should be, so the settings file
    // cannot be created.
    write_bytes(dir / "folder", "a file where a folder should be");
    const fs::path ini = dir / "folder" / "Talvex2.ini";
    try {
        remember_recent_file(ini, "/m/a.bm2");
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        // The message must contain the full settings path, so the user can tell which file failed.
        EXPECT_NE(std::string(error.what()).find(ini.string()), std::string::npos) << error.what();
    }
}

// The caption is "&" plus the list position, a space, then the name with each "&" doubled: "R&D"
// becomes "R&&D".
TEST(RecentFiles, MenuCaptionNumbersTheEntryAndShowsAmpersands) {
    const struct {
        std::size_t position;
        const char* file;
        const char* caption;
    } cases[] = {{1, "/m/a.bm2", "&1 /m/a.bm2"},
                 {8, "/home/tech/R&D/cave & puits.bm2", "&8 /home/tech/R&&D/cave && puits.bm2"},
                 {3, "/m/été.txt", "&3 /m/été.txt"}};
    for (const auto& c : cases)
        EXPECT_EQ(recent_menu_text(c.position, c.file), c.caption) << c.file;
}
