// The measure lines of a ".bm2" text read into the model: the one loop every loader shares,
// with its findings (numbering breaks, unreadable instants) and the raw values' ranges.
#pragma once

#include "data/bm2_file.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace talvex {

// Called with the offset in the measure text of the line being read: everything before it
// is never looked at again.
using ReadPast = std::function<void(size_t offset)>;

// parse_measure_text, giving back what it has passed through `readPast` as it goes.
MeasureLoadReport parse_measures(std::string_view text, const std::string& fileName,
                                 Measurement& into, const ProgressCallback& progress,
                                 long lineOffset, const ReadPast& readPast);

// The field that ends at the next blank; the rest of the line follows it.
std::string_view next_field(std::string_view& rest);
// A text as a message quotes it: its first 40 characters.
std::string quoted(std::string_view text);

} // namespace talvex
