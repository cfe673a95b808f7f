/*
 * Fills the editor's text fields from a probe header and decides which fields a user may change. A
 * static table indexed by the field::TextField values gives each field its name, designed text,
 * French description and header entry; designed_parameter_fields starts from those texts and
 * Display_Probe_Parameters overwrites them from the header, reformatting dates, times and voltages
 * for the window. A date or time that does not parse throws ConversionError naming the header
 * entries involved. AccessControl derives four editable groups from the user's level and the link
 * and GSM selections.
 */
#include "config/parameter_fields.h"

#include "base/conversion_error.h"
#include "data/instant.h"

#include <cstdio>

namespace talvex {

namespace {

const std::array<TextFieldInfo, field::Count>& text_fields() {
    // The rows must stay in field::TextField order, since text_field indexes them by the enum
    // value; -1 marks fields built from several entries or from none.
    static const std::array<TextFieldInfo, field::Count> fields = {{
        {"pic_param", "1.0", "Version Soft", 0},
        {"flash_param_1", "999", "Sonde n°", 1},
        {"flash_param_2", "0.0", "Radon 1, Coef Radon", 2},
        {"flash_param_3", "0.0", "Radon 1, Bruit de fond", 3},
        {"flash_param_4", "0", "Temps de détermination du bruit de fond", 4},
        {"flash_param_5", "0.0", "Radon 2, Coef Radon", 5},
        {"flash_param_6", "0.0", "Radon 2, Bruit de fond", 6},
        {"flash_param_7", "0.0", "Radon 3, Coef Radon", 7},
        {"flash_param_8", "0.0", "Radon 3, Bruit de fond", 8},
        {"flash_param_9", "0", "Ajustement Pression", 9},
        {"flash_param_11", "0", "Plage de fonctionnement, mise en marche", 11},
        {"flash_param_12", "0", "Plage de fonctionnement, arrêt", 12},
        {"flash_param_16", "0.0", "Coefficient Batterie", 16},
        {"flash_param_17", "0.0", "Coefficient de pluviométrie", 17},
        {"flash_param_18", "0.0", "Coefficients Pression, a0", 18},
        {"flash_param_19", "0.0", "Coefficients Pression, a1", 19},
        {"flash_param_20", "0.0", "Coefficients Pression, a2", 20},
        {"flash_param_21", "0.0", "Coefficients Pression, a3", 21},
        {"flash_param_22", "0.0", "Coefficients Pression, b0", 22},
        {"flash_param_23", "0.0", "Coefficients Pression, b1", 23},
        {"flash_param_24", "0.0", "Coefficients Pression, b2", 24},
        {"flash_param_25", "0.0", "Coefficients Pression, b3", 25},
        {"flash_param_26", "0.0", "Coefficients Pression, c0", 26},
        {"flash_param_27", "0.0", "Coefficients Pression, c1", 27},
        {"flash_param_28", "0.0", "Coefficients Pression, c2", 28},
        {"flash_param_29", "0.0", "Coefficients Pression, c3", 29},
        {"flash_param_30", "0", "Coefficient Température", 30},
        {"flash_param_31", "0.0", "Coefficients Humidité, Beta", 31},
        {"flash_param_32", "0.0", "Coefficients Humidité, Gamma", 32},
        {"flash_param_33", "0.0", "Coefficients Humidité, a0", 33},
        {"flash_param_34", "0.0", "Coefficients Humidité, b0", 34},
        {"flash_param_35", "0.0", "Coefficients Humidité, c0", 35},
        {"flash_param_36", "0.0", "Coefficients Humidité, a1", 36},
        {"flash_param_37", "0.0", "Coefficients Humidité, b1", 37},
        {"flash_param_38_39", "", "Dernière maintenance", -1},
        {"flash_param_40", "0", "Intervalle (années)", 40},
        {"virtual_param_1", "", "Prochaine maintenance", -1},
        {"flash_param_41", "0", "Seuil d'alarme 1", 41},
        {"flash_param_42", "0", "Seuil d'alarme 2", 42},
        {"flash_param_43", "0", "Température de mise en route chauffage (°C)", 43},
        {"flash_param_44", "Commentaires", "Commentaires", 44},
        {"eep_param_45", "0", "Nombre de mesures", 45},
        {"eep_param_46", "0", "Période d'acquisition en minutes", 46},
        {"eep_param_47", "0.0", "Tension minimale (Volts)", 47},
        {"eep_param_48", "0.0", "Référence (Volts)", 48},
        {"eep_param_49_51", "", "Lancement le", -1},
        {"eep_param_52_53", "", "Heure de lancement", -1},
        {"eep_param_57", "0", "Type de Sonde", 57},
    }};
    return fields;
}

std::string one_decimal(double value) {
    char text[64];
    // Rounded to one decimal by printf: 12.34 gives "12.3", 11 gives "11.0".
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string entries_named(const char* what, const char* entries) {
    return std::string(what) + " (entrées " + entries + " de l'en-tête)";
}

CivilDateTime read_date(const std::string& text, const char* entries) {
    const auto instant = parse_date_time(text);
    if (!instant)
        throw ConversionError(entries_named(("'" + text + "' n'est pas une date correcte").c_str(),
                                            entries));
    return civil_from_instant(*instant);
}

} // namespace

const TextFieldInfo& text_field(int f) { return text_fields().at(static_cast<size_t>(f)); }

ParameterFields designed_parameter_fields() {
    // flash_param_10, GSM_Mode and the days keep their defaults: 0, 0 and all unticked.
    ParameterFields fields;
    for (int f = 0; f < field::Count; ++f)
        fields[f] = text_field(f).designed;
    return fields;
}

void Display_Probe_Parameters(const ProbeHeader& header, ParameterFields& fields) {
    using namespace field;
    fields[pic_param] = firmware_version_text(header.value(entry::Soft));
    // Relies on flash_param_1 to flash_param_9 being consecutive in the enum; each shows its
    // header entry as it stands.
    for (int f = flash_param_1; f <= flash_param_9; ++f)
        fields[f] = header.value(text_field(f).entry);

    const std::int64_t comType = header.integer(entry::ComType);
    // Any communication type of 1 or more shows as "GSM ou câble", anything lower as "Câble
    // uniquement".
    fields.flash_param_10 = comType >= 1 ? 1 : 0;
    const std::int64_t onHour = header.integer(11);
    const std::int64_t offHour = header.integer(12);
    // Both hours at 0 mean always active: GSM_Mode 0, and the hour fields show 18 and 14 instead
    // of the zeros.
    const bool alwaysOn = onHour == 0 && offHour == 0;
    fields.GSM_Mode = alwaysOn ? 0 : 1;
    fields[flash_param_11] = alwaysOn ? "18" : header.value(11);
    fields[flash_param_12] = alwaysOn ? "14" : header.value(12);

    const std::string& days = header.value(14);
    // Entry 14 is read character by character, Monday first: "1100000" ticks Monday and Tuesday,
    // and a shorter text leaves the remaining days unticked.
    for (size_t d = 0; d < DayCount; ++d)
        fields.days[d] = d < days.size() && days[d] == '1';

    for (int f = flash_param_16; f <= flash_param_37; ++f)
        fields[f] = header.value(text_field(f).entry);

    // The day is fixed at 01 so that month and year alone form a date; a parsed March 2021 shows
    // as "03/2021".
    const CivilDateTime last = read_date(
        "01/" + header.value(entry::LastMaintMonth) + "/" + header.value(entry::LastMaintYear),
        "38 et 39");
    char monthYear[16];
    std::snprintf(monthYear, sizeof monthYear, "%02d/%04d", last.month, last.year);
    fields[flash_param_38_39] = monthYear;
    fields[flash_param_40] = header.value(entry::MaintInterval);
    // next_maint reads the two texts just set, so they must be filled before it.
    fields[virtual_param_1] = next_maint(fields[flash_param_38_39], fields[flash_param_40]);

    for (int f = flash_param_41; f <= flash_param_43; ++f)
        fields[f] = header.value(text_field(f).entry);
    fields[flash_param_44] = comment_from_entry(header.value(entry::Comment));
    if (fields[flash_param_44] == " ")
        fields[flash_param_44].clear();

    fields[eep_param_45] = header.value(entry::MeasureCount);
    fields[eep_param_46] = header.value(entry::Period);
    double k = header.decimal(entry::CoefBatt);
    // A zero battery coefficient is taken as 1, so the minimum voltage is not shown as 0.0.
    if (k == 0)
        k = 1;
    // The header holds tenths of volts: VminBat 110 with coefficient 1 gives "11.0"; the reference
    // is divided by 10 without the coefficient.
    fields[eep_param_47] = one_decimal(header.decimal(entry::VminBat) * k / 10);
    fields[eep_param_48] = one_decimal(header.decimal(entry::VrefBat) / 10);

    const CivilDateTime start =
        read_date(header.value(entry::StartDay) + "/" + header.value(entry::StartMonth) + "/" +
                      header.value(entry::StartYear),
                  "49, 50 et 51");
    char date[16];
    // Two-digit year: day 5, month 3, year 2024 give "05/03/24".
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", start.day, start.month, start.year % 100);
    fields[eep_param_49_51] = date;

    const std::string time = header.value(entry::StartHour) + ":" + header.value(entry::StartMinute);
    // The fixed date only lets the hour and minute be checked; a parsed 9 h 5 shows as "09:05".
    const auto at = parse_date_time("01/01/2000", time);
    if (!at)
        throw ConversionError(
            entries_named(("'" + time + "' n'est pas une heure correcte").c_str(), "52 et 53"));
    const CivilDateTime t = civil_from_instant(*at);
    char hourMinute[16];
    std::snprintf(hourMinute, sizeof hourMinute, "%02d:%02d", t.hour, t.minute);
    fields[eep_param_52_53] = hourMinute;

    fields[eep_param_57] = header.value(entry::ProbeType);
}

FieldAccess AccessControl(bool maintenance, bool gsmLink, bool gsmOrCable, bool programmed) {
    // A non-maintenance user over the cable with "GSM ou câble" and "Programmé" gets operating and
    // schedule but neither calibration nor gsmMode; over the GSM link the same user gets none of
    // the four.
    FieldAccess access;
    access.calibration = maintenance;
    access.operating = maintenance || !gsmLink;
    access.gsmMode = gsmOrCable && maintenance;
    access.schedule = !gsmLink && gsmOrCable && programmed;
    return access;
}

} // namespace talvex
