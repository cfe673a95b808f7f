/*
 * Keeps the recent-files list in the settings file's RecentSection under keys File1 up to
 * MaxRecentFiles, newest first. with_recent_file and without_recent_file build a new list from
 * normalized absolute names. remember_recent_file and forget_recent_file read the section, apply
 * one of those helpers and rewrite the section only when the list changed.
 */
#include "base/recent_files.h"

#include "base/ini_file.h"

#include <algorithm>

namespace talvex {

namespace {

std::string key(std::size_t position) {
    return "File" + std::to_string(position);
}

// The profile layout keeps one value per line and trims the blanks at its end: a name with
// a line break would split into a line of its own (even a section of its own), and one
// ending with a blank would come back as another file's name.
bool fits_one_line(const std::string& name) {
    if (name.empty() || name.back() == ' ' || name.back() == '\t')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

} // namespace

std::string recent_file_name(const std::string& file) {
    if (file.empty())
        return {};
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    // lexically_normal folds "." and ".." parts, so "/m/./x/../a.bm2" and "/m/a.bm2" compare
    // equal.
    return (ec ? fs::path(file) : absolute).lexically_normal().string();
}

RecentFiles with_recent_file(RecentFiles list, const std::string& file) {
    const std::string name = recent_file_name(file);
    if (!fits_one_line(name))
        return list;
    // Removing the name first and then inserting it at the front moves an existing name to the top
    // rather than listing it twice; the list is then cut to MaxRecentFiles.
    list = without_recent_file(std::move(list), name);
    list.insert(list.begin(), name);
    if (list.size() > MaxRecentFiles)
        list.resize(MaxRecentFiles);
    return list;
}

RecentFiles without_recent_file(RecentFiles list, const std::string& file) {
    const std::string name = recent_file_name(file);
    std::erase_if(list, [&](const std::string& entry) { return recent_file_name(entry) == name; });
    return list;
}

RecentFiles read_recent_files(const fs::path& settingsFile) {
    const IniFile ini(settingsFile);
    RecentFiles list;
    for (std::size_t i = 1; i <= MaxRecentFiles; ++i) {
        const std::string entry = ini.readString(RecentSection, key(i), "");
        // Empty and repeated values are skipped, so File1 and File3 set with no File2 give a list
        // of two.
        if (entry.empty() || std::find(list.begin(), list.end(), entry) != list.end())
            continue;
        list.push_back(entry);
    }
    return list;
}

void write_recent_files(const fs::path& settingsFile, const RecentFiles& list) {
    IniFile ini(settingsFile);
    // Erasing the section first removes the keys beyond the new list's length that an older,
    // longer list wrote.
    ini.eraseSection(RecentSection);
    for (std::size_t i = 0; i < list.size() && i < MaxRecentFiles; ++i)
        ini.writeString(RecentSection, key(i + 1), list[i]);
    ini.save();
}

namespace {
RecentFiles change_recent_files(const fs::path& settingsFile, const RecentFiles& before,
                                RecentFiles after) {
    if (after != before)
        write_recent_files(settingsFile, after);
    return after;
}
} // namespace

RecentFiles remember_recent_file(const fs::path& settingsFile, const std::string& file) {
    const RecentFiles list = read_recent_files(settingsFile);
    return change_recent_files(settingsFile, list, with_recent_file(list, file));
}

RecentFiles forget_recent_file(const fs::path& settingsFile, const std::string& file) {
    const RecentFiles list = read_recent_files(settingsFile);
    return change_recent_files(settingsFile, list, without_recent_file(list, file));
}

std::string recent_menu_text(std::size_t position, const std::string& file) {
    // The "&" before the position makes it the menu shortcut; each "&" in the name is doubled so
    // it shows as itself: "a&b.bm2" at position 2 gives "&2 a&&b.bm2".
    std::string text = "&" + std::to_string(position) + " ";
    for (char c : file) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}

} // namespace talvex
