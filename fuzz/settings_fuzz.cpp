// Any bytes as "Talvex2.ini" and "device.ini": the start-up settings, the device list and
// the sensor mask of each probe type are read (defaults for what is missing or not a
// number, the conversion error for a mask that is not an integer); and once the program
// has saved the file (as every settings window does), it reads back the same settings.
#include "analysis/calculation.h"
#include "base/app_settings.h"
#include "base/conversion_error.h"
#include "base/ini_file.h"
#include "data/standard_header.h"
#include "fuzz_support.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <tuple>

using namespace talvex;

namespace {

auto fields(const AppSettings& s) {
    std::vector<std::tuple<std::string, std::string, std::string>> devices;
    for (const Device& d : s.devices)
        devices.emplace_back(d.name, d.telephone, d.comment);
    // The factor bit for bit, so that a "nan" read twice compares equal.
    return std::tuple(s.DefaultDirectory, s.language, s.ConnectionType, s.portName, s.portSpeed,
                      s.modemIniString, s.modemStandard, s.modemIndic,
                      std::bit_cast<std::uint64_t>(s.gsmFilterFactor), devices);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& folder = fuzzing::scratch_folder();
    for (const char* name : {SettingsFileName, DeviceFileName}) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const AppSettings before = load_app_settings(folder, "/");

    const IniFile settings(before.settingsFile());
    ProbeHeader header = example_header();
    for (const char* type : {"0", "1", "2", "3", "4", "5", "9"}) {
        header.setValue(57, type);
        try {
            read_sensor_mask(settings, header);
        } catch (const ConversionError&) {
        }
    }
    read_gsm_filter_factor(settings);

    IniFile(before.settingsFile()).save();
    IniFile(before.deviceFile()).save();
    const AppSettings after = load_app_settings(folder, "/");
    if (fields(before) != fields(after))
        __builtin_trap();
    return 0;
}
