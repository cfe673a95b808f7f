// The parameter editor's fields as plain texts, named after the editor's controls: what
// the window shows, what a parameter file keeps, and what the image is collected from.
// Texts are Windows-1252 bytes, as the header and the files hold them.
#pragma once

#include "data/probe_header.h"

#include <array>
#include <string>

namespace talvex {

// The text fields, in the order the editor fills them from the header.
namespace field {
enum TextField : int {
    pic_param,
    flash_param_1, flash_param_2, flash_param_3, flash_param_4, flash_param_5, flash_param_6,
    flash_param_7, flash_param_8, flash_param_9,
    flash_param_11, flash_param_12,
    flash_param_16, flash_param_17, flash_param_18, flash_param_19, flash_param_20,
    flash_param_21, flash_param_22, flash_param_23, flash_param_24, flash_param_25,
    flash_param_26, flash_param_27, flash_param_28, flash_param_29, flash_param_30,
    flash_param_31, flash_param_32, flash_param_33, flash_param_34, flash_param_35,
    flash_param_36, flash_param_37,
    flash_param_38_39, flash_param_40, virtual_param_1,
    flash_param_41, flash_param_42, flash_param_43, flash_param_44,
    eep_param_45, eep_param_46, eep_param_47, eep_param_48, eep_param_49_51, eep_param_52_53,
    eep_param_57,
    Count
};
} // namespace field

constexpr int DayCount = 7; // Lundi .. Dimanche

struct ParameterFields {
    std::array<std::string, field::Count> text;
    int flash_param_10 = 0;          // 0 "Câble uniquement", 1 "GSM ou câble"
    int GSM_Mode = 0;                // 0 "Toujours actif", 1 "Programmé"
    std::array<bool, DayCount> days{}; // Monday first

    std::string& operator[](int f) { return text.at(static_cast<size_t>(f)); }
    const std::string& operator[](int f) const { return text.at(static_cast<size_t>(f)); }
    bool operator==(const ParameterFields&) const = default;
};

struct TextFieldInfo {
    const char* name;        // the control's name, also its key in a parameter file
    const char* designed;    // the text before anything is loaded
    const char* description; // how a message names the field to the user (French)
    int entry;               // the header entry it shows, -1 for none
};

const TextFieldInfo& text_field(int f);

// The fields as the window is designed, before anything is loaded.
ParameterFields designed_parameter_fields();

// The header shown in the fields (Display_Probe_Parameters), field after field in the
// editor's order. An entry that does not convert throws ConversionError naming it; the
// fields filled before it keep their new texts and the ones after it their old ones.
void Display_Probe_Parameters(const ProbeHeader& header, ParameterFields& fields);

// Which fields the current user may change. `maintenance`: the access level is 2;
// `gsmLink`: the link runs through the GSM modem; `gsmOrCable` and `programmed`: the
// selections of flash_param_10 and GSM_Mode.
struct FieldAccess {
    bool calibration = false; // flash_param_1..8, 10, 16..29, 31..37, 38_39, 40, eep 47, 48, 57
    bool operating = false;   // eep_param_46, flash_param_9, 30, 41, 42, 43, 44
    bool gsmMode = false;     // GSM_Mode
    bool schedule = false;    // the day boxes, flash_param_11, flash_param_12
    bool operator==(const FieldAccess&) const = default;
};
FieldAccess AccessControl(bool maintenance, bool gsmLink, bool gsmOrCable, bool programmed);

} // namespace talvex
