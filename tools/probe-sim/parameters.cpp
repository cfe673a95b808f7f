/*
 * Applies parameter frames to a probe header: erase_parameters clears it as "SH" does, then
 * store_frame places each frame by key, searching forward from the last entry stored.
 */
#include "parameters.h"

#include "data/standard_header.h"

namespace probesim {

using namespace talvex;

void erase_parameters(ProbeHeader& header) {
    for (int i = 0; i < HeaderEntryCount; ++i)
        if (i != entry::Soft && i != entry::MeasureCount)
            header.setValue(i, "");
}

bool store_frame(ProbeHeader& header, const std::string& frame, int& lastEntry) {
    const size_t separator = frame.find(';');
    // A frame needs its ";" and at least one character after it; the last character, the closing
    // ";", is dropped, so "KEY;ab;" gives "ab".
    if (separator == std::string::npos || frame.size() < separator + 2)
        return false;
    const std::string key = frame.substr(0, separator);
    const std::string value = frame.substr(separator + 1, frame.size() - separator - 2);
    const auto& keys = standard_header_keys();
    for (int i = lastEntry + 1; i < HeaderEntryCount; ++i) {
        if (keys[static_cast<size_t>(i)] != key)
            continue;
        lastEntry = i;
        if (i == entry::Soft || i == entry::MeasureCount)
            return true; // read from the probe, never written
        std::string text = value;
        // These entries keep raw bytes as decimal text: one byte for 46 to 53 and 57, two
        // big-endian bytes for 54 to 56, so bytes 1 and 2 become "258"; missing bytes count as 0.
        if ((i >= 46 && i <= 53) || i == 57) {
            text = value.empty() ? "0" : std::to_string(static_cast<unsigned char>(value[0]));
        } else if (i >= 54 && i <= 56) {
            const unsigned hi = value.size() > 0 ? static_cast<unsigned char>(value[0]) : 0;
            const unsigned lo = value.size() > 1 ? static_cast<unsigned char>(value[1]) : 0;
            text = std::to_string(hi * 256 + lo);
        }
        header.set(i, key, text);
        return true;
    }
    return false;
}

std::string differing_value(const std::string& value) { return value + "9"; }

} // namespace probesim
