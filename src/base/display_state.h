// What the display options decided: the chart windows shown and the displayed interval,
// shared by the main window and the dialogs.
#pragma once

#include <array>
#include <string>

namespace talvex {

// Windows 1 to 3 draw up to two curves each; window 4 the two status strips.
constexpr int CurveWindowCount = 3;
constexpr int CurvesPerWindow = 2;
constexpr int StripCount = 2;

struct DisplayState {
    std::array<bool, 4> WindowShown{}; // windows 1 to 4
    double DisplayFrom = 0, DisplayTo = 0;
    // The selection dates of the display options, remembered between showings.
    double StartSelection = 0, EndSelection = 0;
    // The volumetric activity's period: the data bounds after each load, then the last
    // period applied in the activity window.
    double Debut_Av = 0, Fin_Av = 0;
    // The occupancy schedule and the reference level last used by the exposure window or
    // the measurement report; empty and 0 until then, when the defaults are offered.
    std::string Occupancy;
    double ReferenceLevel = 0;
};

} // namespace talvex
