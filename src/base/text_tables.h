// The program's two text tables, the curve names and the header labels, in French as the
// program is built; the windows give them in the language in force.
#pragma once

#include <array>
#include <string>

namespace talvex {

// The two text tables of the language in force.
constexpr int MeasureNameCount = 24;
constexpr int HeaderLabelCount = 51;
using MeasureNameTable = std::array<std::string, MeasureNameCount>;
using HeaderLabelTable = std::array<std::string, HeaderLabelCount>;

// Built-in French texts (UTF-8). Each header label ends with one tab, as in the files.
const MeasureNameTable& french_measure_names();
const HeaderLabelTable& french_header_labels();

} // namespace talvex
