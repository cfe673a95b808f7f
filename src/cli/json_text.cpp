/*
 * Turns doubles and byte strings into JSON text. Numbers take their shortest round-trip form
 * through std::to_chars, and strings are quoted with the escapes JSON requires, every other byte
 * copied as it is.
 */
#include "cli/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace talvex::cli {

std::string json_number(double value) {
    // NaN and the infinities have no JSON form, so they become null.
    if (!std::isfinite(value))
        return "null";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace talvex::cli
