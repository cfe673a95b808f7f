// Strict conversions of a whole text, shared by every reader of numbers in files, settings
// and probe headers.
#pragma once

#include <cstdint>
#include <string_view>

namespace talvex {

bool parse_integer(std::string_view text, std::int64_t& value);
bool parse_decimal(std::string_view text, double& value);

} // namespace talvex
