// The pieces of the JSON that talvex2-cli writes for scripts: numbers in their shortest
// round-trip form, texts with the characters JSON requires escaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talvex::cli {

// The shortest text that reads back as the same double; null for what JSON cannot hold
// (NaN, infinities) and for a missing value.
std::string json_number(double value);
std::string json_number(const std::optional<double>& value);

// A JSON string: the text in double quotes, with the quote, the backslash and the control
// characters escaped; other bytes are kept as they are (the program's texts are UTF-8).
std::string json_string(std::string_view text);

} // namespace talvex::cli
