#include "config/parameter_image.h"

#include "base/conversion_error.h"
#include "base/number_parse.h"
#include "base/text_file.h"
#include "data/instant.h"
#include "data/standard_header.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace talvex {

namespace {

using namespace field;

// Heating threshold: the output in millivolts of a bridge excited at 2.5 V whose sensing
// element follows R(T) = R0 (1 + a T + b T²) against R0.
constexpr double HeatingA = 0.00390802;
constexpr double HeatingB = -5.80195200854e-07;

std::string named(int f) { return std::string("« ") + text_field(f).description + " »"; }

std::string shown(const std::string& text) { return cp1252_to_utf8(text); }

[[noreturn]] void refuse_conversion(int f, const std::string& text, const char* what) {
    throw ConversionError("'" + shown(text) + "' " + what + " (champ " + named(f) + ")");
}

double number(const ParameterFields& fields, int f) {
    double value = 0;
    if (!parse_decimal(fields[f], value))
        refuse_conversion(f, fields[f], "n'est pas une valeur numérique correcte");
    return value;
}

std::int64_t integer(const ParameterFields& fields, int f) {
    std::int64_t value = 0;
    if (!parse_integer(fields[f], value))
        refuse_conversion(f, fields[f], "n'est pas une valeur entière correcte");
    return value;
}

// Firmware 2.4 and later keep the pressure sensor's factory constants, whole numbers, in
// entries 18 to 23; older firmware keeps polynomial coefficients there.
bool digital_pressure(const ParameterFields& fields) {
    std::string digits;
    for (char c : fields[pic_param])
        if (c != '.')
            digits += c;
    std::int64_t version = 0;
    return parse_integer(digits, version) && version >= 24;
}

// A numeric entry goes to the probe as typed, and every later reading of the probe
// converts it again: it must be a number that conversion reads (a whole one where it
// reads a whole one), never an empty text that would leave the erased entry empty.
void require_number(const ParameterFields& fields, int f, bool whole) {
    if (whole)
        integer(fields, f);
    else
        number(fields, f);
}

// The GSM schedule hours, sent with two digits.
std::string gsm_hour(const ParameterFields& fields, int f) {
    const std::int64_t hour = integer(fields, f);
    if (hour < 0 || hour > 23)
        throw ConversionError("Valeur hors limites pour le champ " + named(f) + " : " +
                              shown(fields[f]) + " (permise de 0 à 23)");
    char text[8];
    std::snprintf(text, sizeof text, "%.2d", static_cast<int>(hour));
    return text;
}

// The probe number, the only free text with a length of its own.
constexpr size_t LongestProbeNumber = 15;

void check_probe_number(const std::string& text) {
    if (text.empty())
        throw ConversionError("Le champ " + named(flash_param_1) + " ne peut pas être vide");
    if (text.size() > LongestProbeNumber)
        throw ConversionError("Texte trop long pour le champ " + named(flash_param_1) + " : " +
                              std::to_string(text.size()) + " caractères, " +
                              std::to_string(LongestProbeNumber) + " au plus");
}

// A control byte in a text would reach the probe as a command byte (ESC starts one) or
// end the line; the tab stands for a line break in the comment only.
void refuse_control_bytes(const std::string& value, int index, const std::string& name) {
    for (size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if ((byte < 0x20 || byte == 0x7F) && !(byte == '\t' && index == entry::Comment))
            throw ConversionError("Caractère de contrôle (code " + std::to_string(byte) +
                                  ", position " + std::to_string(i + 1) +
                                  ") interdit dans le champ " + name);
    }
}

CivilDateTime date(const std::string& text, int f) {
    const auto instant = parse_date_time(text);
    if (!instant)
        refuse_conversion(f, text, "n'est pas une date correcte");
    return civil_from_instant(*instant);
}

// A number typed with one decimal, multiplied by ten, must give exactly its tenths: a
// product that differs from a whole number only by the binary representation of the
// decimal is that whole number.
double without_representation_error(double value) {
    const double whole = std::round(value);
    return std::fabs(value - whole) <= 1e-9 * std::max(1.0, std::fabs(value)) ? whole : value;
}

// Nearest whole number, a value halfway between two going to the even one.
double nearest_even(double value) {
    const double twice = without_representation_error(value * 2);
    return std::nearbyint(twice / 2);
}

std::string decimal(std::int64_t value) { return std::to_string(value); }

// A value sent as raw bytes must fit them: a negative or too large value would be cut
// to its low bits and the probe would hold something else than the editor showed.
std::int64_t raw_value(double value, std::int64_t largest, int f, const std::string& text) {
    if (!std::isfinite(value) || value < 0 || value > static_cast<double>(largest)) {
        char sent[64];
        if (std::isfinite(value))
            std::snprintf(sent, sizeof sent, "%.0f", value);
        else
            std::snprintf(sent, sizeof sent, "%s", "infinie");
        throw ConversionError("Valeur hors limites pour le champ " + named(f) + " : " +
                              shown(text) + " (valeur à envoyer : " + sent +
                              ", permise de 0 à " + std::to_string(largest) + ")");
    }
    return static_cast<std::int64_t>(value);
}

// Raw bytes equal to the separator where no neighbouring value can stand in for it.
void refuse_separator_byte(std::int64_t value, int f, const std::string& text) {
    if (value == FrameSeparator)
        throw ConversionError("La valeur 59 (le séparateur \";\" des trames) ne peut pas être "
                              "envoyée pour le champ " +
                              named(f) + " : " + shown(text));
}

std::string one_byte(std::int64_t value) { return std::string(1, static_cast<char>(value)); }

std::string two_bytes(std::int64_t value) {
    return {static_cast<char>(value / 256), static_cast<char>(value % 256)};
}

int field_of_entry(int index) {
    for (int f = 0; f < field::Count; ++f)
        if (text_field(f).entry == index)
            return f;
    return index == 38 || index == 39 ? flash_param_38_39 : -1;
}

} // namespace

PreparedParameters Prepare_Data(const ParameterFields& fields) {
    PreparedParameters prepared;
    ProbeHeader& h = prepared.header;
    ParameterImage& image = prepared.image;

    // 1. Keys; every value is set below.
    const auto& keys = standard_header_keys();
    for (int i = 0; i < HeaderEntryCount; ++i)
        h.set(i, keys[static_cast<size_t>(i)], "");

    // 2, 3. Version, probe number, radon and pressure offset; the type of connection.
    // Never sent: kept as the probe returns it, so that the header states the version as
    // every reader of entry 0 expects it.
    h.setValue(0, firmware_version_entry(fields[pic_param]));
    check_probe_number(fields[flash_param_1]);
    for (int f = flash_param_1; f <= flash_param_9; ++f) {
        if (f != flash_param_1)
            require_number(fields, f, false);
        h.setValue(text_field(f).entry, fields[f]);
    }
    h.setValue(10, decimal(fields.flash_param_10));

    // 4. The GSM schedule hours are sent only in programmed mode.
    if (fields.GSM_Mode == 1) {
        h.setValue(11, gsm_hour(fields, flash_param_11));
        h.setValue(12, gsm_hour(fields, flash_param_12));
    } else {
        h.setValue(11, "00");
        h.setValue(12, "00");
    }

    // 5. Reserved entries and the days, Monday first.
    h.setValue(13, "0");
    std::string days;
    for (bool ticked : fields.days)
        days += ticked ? '1' : '0';
    h.setValue(14, days);
    h.setValue(15, "0");

    // 6. Battery, rain, pressure, temperature and humidity coefficients.
    const bool digital = digital_pressure(fields);
    for (int f = flash_param_16; f <= flash_param_37; ++f) {
        require_number(fields, f, digital && f >= flash_param_18 && f <= flash_param_23);
        h.setValue(text_field(f).entry, fields[f]);
    }

    // 7. Last maintenance.
    const CivilDateTime last = date("01/" + fields[flash_param_38_39], flash_param_38_39);
    h.setValue(38, decimal(last.year > 1999 ? last.year - 2000 : last.year));
    h.setValue(39, decimal(last.month));

    // 8, 9. Interval (whole years, as the next maintenance reads it), alarm thresholds,
    // heating temperature, comment.
    for (int f : {flash_param_40, flash_param_41, flash_param_42, flash_param_43}) {
        require_number(fields, f, f == flash_param_40);
        h.setValue(text_field(f).entry, fields[f]);
    }
    const std::string comment = comment_to_entry(fields[flash_param_44]);
    h.setValue(44, comment.empty() ? " " : comment);

    // 10. Measure count and period.
    h.setValue(45, "0");
    h.setValue(46, fields[eep_param_46]);

    // 11. Battery voltages in tenths of a volt, the minimum one scaled by the battery
    // coefficient.
    double k = number(fields, flash_param_16);
    if (k == 0)
        k = 1;
    const std::int64_t vmin =
        raw_value(std::floor(without_representation_error(number(fields, eep_param_47) * 10 / k)),
                  255, eep_param_47, fields[eep_param_47]);
    const std::int64_t vref =
        raw_value(std::floor(without_representation_error(number(fields, eep_param_48) * 10)), 255,
                  eep_param_48, fields[eep_param_48]);
    h.setValue(47, decimal(vmin));
    h.setValue(48, decimal(vref));

    // 12. Start of the acquisition.
    const CivilDateTime startDay = date(fields[eep_param_49_51], eep_param_49_51);
    const auto startTime = parse_date_time("01/01/2000", fields[eep_param_52_53]);
    if (!startTime)
        refuse_conversion(eep_param_52_53, fields[eep_param_52_53], "n'est pas une heure correcte");
    const CivilDateTime at = civil_from_instant(*startTime);
    const int startYear = startDay.year > 1999 ? startDay.year - 2000 : startDay.year;
    const std::int64_t year = raw_value(startYear, 255, eep_param_49_51, fields[eep_param_49_51]);
    refuse_separator_byte(year, eep_param_49_51, fields[eep_param_49_51]);
    h.setValue(49, decimal(year));
    h.setValue(50, decimal(startDay.month));
    h.setValue(51, decimal(startDay.day));
    h.setValue(52, decimal(at.hour));
    h.setValue(53, decimal(at.minute));

    // 13. Alarm thresholds in counts per period, both from the radon-1 coefficient and
    // background.
    const double period = number(fields, eep_param_46);
    const double coefficient = number(fields, flash_param_2);
    const double background = number(fields, flash_param_3);
    if (coefficient == 0)
        throw ConversionError("Valeur hors limites pour le champ " + named(flash_param_2) + " : " +
                              shown(fields[flash_param_2]) +
                              " (les seuils d'alarme en coups seraient infinis)");
    for (int f : {flash_param_41, flash_param_42}) {
        const double count = nearest_even((number(fields, f) / coefficient + background) * period / 60);
        h.setValue(f == flash_param_41 ? 54 : 55, decimal(raw_value(count, 65535, f, fields[f])));
    }

    // 14. Heating threshold in millivolts.
    const double t = number(fields, flash_param_43);
    const double x = HeatingA * t + HeatingB * t * t;
    h.setValue(56, decimal(raw_value(std::floor(1000 * 1.25 * x / (x + 2)), 65535, flash_param_43,
                                     fields[flash_param_43])));

    // 15. Probe type.
    h.setValue(57, fields[eep_param_57]);

    // 16. Text entries, sent as typed: a ";" inside one would end its frame early and the
    // probe would take the rest for the next key.
    for (int i = 1; i <= 44; ++i) {
        const std::string& value = h.value(i);
        const int f = field_of_entry(i);
        const std::string name = f >= 0 ? named(f) : h.key(i);
        refuse_control_bytes(value, i, name);
        if (value.find(FrameSeparator) != std::string::npos)
            throw ConversionError("Le séparateur \";\" est interdit dans le champ " + name + " : " +
                                  shown(value));
        image[static_cast<size_t>(i)] = value;
    }

    // 17. One raw byte each.
    const std::int64_t periodByte =
        raw_value(static_cast<double>(integer(fields, eep_param_46)), 255, eep_param_46,
                  fields[eep_param_46]);
    const std::int64_t probeType =
        raw_value(static_cast<double>(integer(fields, eep_param_57)), 255, eep_param_57,
                  fields[eep_param_57]);
    refuse_separator_byte(probeType, eep_param_57, fields[eep_param_57]);
    image[46] = one_byte(periodByte);
    image[47] = one_byte(vmin);
    image[48] = one_byte(vref);
    image[49] = one_byte(year);
    image[50] = one_byte(startDay.month);
    image[51] = one_byte(startDay.day);
    image[52] = one_byte(at.hour);
    image[53] = one_byte(at.minute);
    image[57] = one_byte(probeType);

    // 18. Two raw bytes each, high byte first.
    for (int i = 54; i <= 56; ++i)
        image[static_cast<size_t>(i)] = two_bytes(h.integer(i));

    // 19. The separator guard: the nearest value that is not ";" is sent instead, and the
    // header states what is sent.
    const std::string separator(1, FrameSeparator);
    for (int i : {46, 47, 48}) {
        if (image[static_cast<size_t>(i)] == separator) {
            image[static_cast<size_t>(i)] = "<";
            h.setValue(i, "60");
        }
    }
    if (image[53] == separator) {
        image[53] = ":";
        h.setValue(53, "58");
    }
    for (int i = 54; i <= 56; ++i) {
        std::string& bytes = image[static_cast<size_t>(i)];
        for (char& b : bytes)
            if (b == FrameSeparator)
                b = '<';
        h.setValue(i, decimal(static_cast<unsigned char>(bytes[0]) * 256 +
                              static_cast<unsigned char>(bytes[1])));
    }
    return prepared;
}

std::string parameter_frame(const std::string& key, const std::string& bytes) {
    return key + FrameSeparator + bytes + FrameSeparator;
}

std::string frame_line(const std::string& key, const std::string& bytes) {
    std::string line = key + '\t';
    char pair[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(bytes[i]));
        if (i > 0)
            line += ' ';
        line += pair;
    }
    return line;
}

std::vector<Frame> frames_to_send(const PreparedParameters& prepared) {
    std::vector<Frame> frames;
    for (int i = 0; i < HeaderEntryCount; ++i)
        if (!prepared.image[static_cast<size_t>(i)].empty())
            frames.push_back({i, prepared.header.key(i), prepared.image[static_cast<size_t>(i)]});
    return frames;
}

} // namespace talvex
