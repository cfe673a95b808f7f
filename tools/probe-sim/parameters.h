// What the simulated probe does with the parameters it is sent: each frame ("KEY;bytes;")
// becomes the value of its header entry, raw bytes kept as the decimal text the probe
// returns at the next "RH"; and the faults a test can ask of it while it takes them.
#pragma once

#include "data/probe_header.h"

#include <string>

namespace probesim {

// The header as "SH" leaves it: every entry emptied but the firmware version and the
// number of measures, which the probe keeps.
void erase_parameters(talvex::ProbeHeader& header);

// Stores one whole frame. Frames come in entry order, so a key met twice ("RESERVED") is
// the next entry of that name after `lastEntry`, which moves on. False for an unknown key.
bool store_frame(talvex::ProbeHeader& header, const std::string& frame, int& lastEntry);

// The value "RH" sends for an entry under the fault "read-back": changed, so that a
// verification finds it.
std::string differing_value(const std::string& value);

// The entry the fault "read-back" changes when --fault-at does not name one: PRESS_B2.
constexpr int DefaultDifferingEntry = 24;

// Time between two "E" marks while the memory is erased (15 marks, then "OK").
constexpr int EraseMarkMilliseconds = 200;

} // namespace probesim
