// The calculated series of the channels a probe carries, by its sensor mask: what a CSV of
// its values holds.
#pragma once

#include "data/measurement.h"

#include <vector>

namespace talvex {

// In the order of the calculated-values conversion: the probe's radon channels (counts and
// activity), temperature, pressure, humidity, rain, battery and shocks, then the state flags
// every probe has.
std::vector<CalculatedSeries> carried_series(int sensorMask);

} // namespace talvex
