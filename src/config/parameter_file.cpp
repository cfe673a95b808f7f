/*
 * Converts a ParameterFields record to and from the PARAMETERS section of an INI file through one
 * ordered key table, so writing and reading walk the same keys in the same order. Each key's kind
 * picks its conversion: text fields are copied, the connection type is a 0/1 number, the GSM hours
 * depend on GSM_Mode, the days become a '0'/'1' string and the comment passes through
 * comment_to_entry and comment_from_entry. Reading decides the GSM mode only after both hours have
 * been read. Loading refuses an unreadable file before any key is read.
 */
#include "config/parameter_file.h"

#include "base/text_file.h"

#include <vector>

namespace talvex {

namespace {

using namespace field;

// Both switch statements branch on this kind, so a new kind needs a case in each.
enum class Stored { Text, ComType, FirstHour, SecondHour, Days, Comment };

struct Key {
    const char* name;
    Stored kind;
    // Index into ParameterFields; -1 for ComType and Days, whose values live in dedicated members.
    int field; // for the texts
    // Used only when reading, for a key that is missing from the section.
    const char* defaultValue;
};

// The keys in the order a file holds them.
const std::vector<Key>& keys() {
    // Built once, on the first call, by the lambda; function-local static initialisation is
    // thread-safe.
    static const std::vector<Key> list = [] {
        std::vector<Key> k = {
            {"flash_param_1", Stored::Text, flash_param_1, "000"},
            {"pic_param", Stored::Text, pic_param, "1.0"},
            {"eep_param_57", Stored::Text, eep_param_57, "0"},
            {"eep_param_48", Stored::Text, eep_param_48, "3.3"},
            {"eep_param_47", Stored::Text, eep_param_47, "2.0"},
            {"flash_param_38_39", Stored::Text, flash_param_38_39, "01/2000"},
            {"flash_param_40", Stored::Text, flash_param_40, "1"},
            {"virtual_param_1", Stored::Text, virtual_param_1, "01/2001"},
            {"eep_param_45", Stored::Text, eep_param_45, "0"},
            {"eep_param_49_51", Stored::Text, eep_param_49_51, "01/01/00"},
            {"eep_param_52_53", Stored::Text, eep_param_52_53, "00:00"},
            {"eep_param_46", Stored::Text, eep_param_46, "1"},
        };
        // Takes every field index from flash_param_2 through flash_param_9, named by text_field.
        // flash_param_4 defaults to "1" and the others to "0".
        for (int f = flash_param_2; f <= flash_param_9; ++f)
            k.push_back({text_field(f).name, Stored::Text, f, f == flash_param_4 ? "1" : "0"});
        k.push_back({"flash_param_10", Stored::ComType, -1, "0"});
        k.push_back({"flash_param_11", Stored::FirstHour, flash_param_11, "0"});
        k.push_back({"flash_param_12", Stored::SecondHour, flash_param_12, "0"});
        k.push_back({"flash_param_14", Stored::Days, -1, "0000000"});
        k.push_back({"flash_param_16", Stored::Text, flash_param_16, "0"});
        k.push_back({"flash_param_41", Stored::Text, flash_param_41, "0"});
        k.push_back({"flash_param_42", Stored::Text, flash_param_42, "0"});
        for (int f = flash_param_18; f <= flash_param_30; ++f)
            k.push_back({text_field(f).name, Stored::Text, f, "0"});
        k.push_back({"flash_param_43", Stored::Text, flash_param_43, "0"});
        for (int f = flash_param_31; f <= flash_param_37; ++f)
            k.push_back({text_field(f).name, Stored::Text, f, "1"});
        k.push_back({"flash_param_17", Stored::Text, flash_param_17, "20"});
        k.push_back({"flash_param_44", Stored::Comment, flash_param_44, "Commentaires"});
        return k;
    }();
    return list;
}

// A longer stored value is cut, so a 3000-character entry keeps only its first 2047 characters.
std::string read_value(const IniFile& file, const Key& key) {
    std::string value = file.readString(ParameterSection, key.name, key.defaultValue);
    if (value.size() > LongestParameterValue)
        value.resize(LongestParameterValue);
    return value;
}

} // namespace

void write_parameter_fields(IniFile& file, const ParameterFields& fields) {
    const bool programmed = fields.GSM_Mode != 0;
    for (const Key& key : keys()) {
        std::string value;
        switch (key.kind) {
        case Stored::Text:
            value = fields[key.field];
            break;
        case Stored::ComType:
            value = std::to_string(fields.flash_param_10);
            break;
        case Stored::FirstHour:
        case Stored::SecondHour:
            // Outside programmed mode both hours are stored as "0", which read_parameter_fields
            // takes as the always-on mode.
            value = programmed ? fields[key.field] : "0";
            break;
        case Stored::Days:
            // One character per day, in the order of fields.days.
            for (bool ticked : fields.days)
                value += ticked ? '1' : '0';
            break;
        case Stored::Comment:
            value = comment_to_entry(fields[key.field]);
            break;
        }
        file.writeString(ParameterSection, key.name, value);
    }
}

ParameterFields read_parameter_fields(const IniFile& file) {
    // Starts from the designed values, so any member without a key keeps them.
    ParameterFields fields = designed_parameter_fields();
    long firstHour = 0, secondHour = 0;
    for (const Key& key : keys()) {
        switch (key.kind) {
        case Stored::Text:
            fields[key.field] = read_value(file, key);
            break;
        case Stored::ComType:
            // Any stored integer of 1 or more becomes 1; 0, a negative value or a missing key
            // becomes 0.
            fields.flash_param_10 = file.readInteger(ParameterSection, key.name, 0) >= 1 ? 1 : 0;
            break;
        case Stored::FirstHour:
            firstHour = file.readInteger(ParameterSection, key.name, 0);
            break;
        case Stored::SecondHour:
            secondHour = file.readInteger(ParameterSection, key.name, 0);
            break;
        case Stored::Days: {
            const std::string days = read_value(file, key);
            // Missing characters and any character other than '1' leave a day unticked, so "101"
            // ticks only the first and third days.
            for (size_t d = 0; d < DayCount; ++d)
                fields.days[d] = d < days.size() && days[d] == '1';
            break;
        }
        case Stored::Comment:
            fields[key.field] = comment_from_entry(read_value(file, key));
            break;
        }
    }
    // With both hours at 0 the mode is always-on and the shown hours become 14 and 18. Hours of 0
    // and 5 instead give the programmed mode with "0" and "5".
    const bool alwaysOn = firstHour == 0 && secondHour == 0;
    fields.GSM_Mode = alwaysOn ? 0 : 1;
    fields[flash_param_11] = alwaysOn ? "14" : std::to_string(firstHour);
    fields[flash_param_12] = alwaysOn ? "18" : std::to_string(secondHour);
    return fields;
}

std::filesystem::path parameter_file_name(const std::filesystem::path& chosen) {
    std::filesystem::path file = chosen;
    // "mesure.txt" becomes "mesure.par", and a name without an extension gets ".par" appended.
    file.replace_extension(ParameterExtension);
    return file;
}

void save_parameter_file(const std::filesystem::path& file, const ParameterFields& fields) {
    IniFile parameters(file);
    write_parameter_fields(parameters, fields);
    // Called only after every key has been written.
    parameters.save();
}

ParameterFields load_parameter_file(const std::filesystem::path& file) {
    // A file that cannot be read (missing, a folder, a FIFO that would block the opening, a
    // NUL byte that would hide every later key) must not pass for one without keys: all
    // defaults would be written to the probe.
    std::error_code ec;
    // read_file_bytes is called here only so that a missing path raises its error; its result is
    // discarded.
    if (!std::filesystem::exists(file, ec))
        read_file_bytes(file);
    const IniFile parameters(file);
    // Throws before any key is read, so an unreadable file never yields a record of defaults.
    parameters.refuseUnreadable();
    return read_parameter_fields(parameters);
}

} // namespace talvex
