// The parameter image: the editor's fields collected back into the 58 header entries and
// into the bytes each entry is sent as, one frame per entry ("KEY;bytes;"). Anything that
// would make a frame lie about its content is refused here, before a probe is reached.
#pragma once

#include "config/parameter_fields.h"
#include "data/probe_header.h"

#include <array>
#include <string>
#include <vector>

namespace talvex {

// One byte string per entry; an empty one is not sent. Entries 1..44 carry their text,
// 46..53 and 57 one raw byte, 54..56 two raw bytes (high byte first); 0 and 45 are never
// sent.
using ParameterImage = std::array<std::string, HeaderEntryCount>;

inline constexpr char FrameSeparator = ';';

struct PreparedParameters {
    ProbeHeader header;   // what the probe holds once the write succeeds
    ParameterImage image; // what is sent
};

// Prepare_Data: the fields to the 58 keys and values and to the image, every step in the
// editor's order, with the separator guard. Throws ConversionError naming the field and its
// text when a field does not convert, holds a ";" in a text entry, or gives a raw value that
// does not fit its bytes or that equals ";" where no replacement is defined.
PreparedParameters Prepare_Data(const ParameterFields& fields);

// The frame of one entry as it goes on the line: key, ";", the image bytes, ";".
std::string parameter_frame(const std::string& key, const std::string& bytes);

struct Frame {
    int entry;
    std::string key;
    std::string bytes;
};
// The frames of a write, in sending order (entries 0 to 57, the empty ones left out).
std::vector<Frame> frames_to_send(const PreparedParameters& prepared);

// A frame as a line of text: the key, a TAB, then the bytes as two-digit upper-case
// hexadecimal separated by spaces (no line end).
std::string frame_line(const std::string& key, const std::string& bytes);

} // namespace talvex
