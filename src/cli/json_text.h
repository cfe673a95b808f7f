// The JSON forms of talvex2-cli's --json outputs: numbers that read back as the same
// double, and strings with their quotes and escapes.
#pragma once

#include <string>

namespace talvex::cli {

// The shortest text that reads back as the same double; null for what JSON cannot hold.
std::string json_number(double value);
// A UTF-8 text in double quotes, with the characters JSON requires escaped.
std::string json_string(const std::string& text);

} // namespace talvex::cli
