// Where the program lives and what "Talvex2.ini" and "device.ini" say at start-up, with the
// defaults a missing file, section or key gives.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace talvex {

namespace fs = std::filesystem;

inline constexpr const char* ProgramTitle = "Talvex 2 - Version 1.7.2";
inline constexpr const char* ApplicationTitle = "Talvex2";
inline constexpr const char* SettingsFileName = "Talvex2.ini";
inline constexpr const char* DeviceFileName = "device.ini";

// One probe that can be called through the GSM modem. The texts are kept as "device.ini"
// holds them (Windows-1252); the windows convert them for display.
struct Device {
    std::string name, telephone, comment;
    bool operator==(const Device&) const = default;
};

// The device directory holds at most this many devices.
inline constexpr std::size_t MaxDevices = 256;

struct AppSettings {
    fs::path InstallDirectory;
    std::string DefaultDirectory;
    std::string language = "francais";
    int ConnectionType = 0; // 0 serial cable, 1 GSM modem
    std::string portName;
    std::string portSpeed = "19200";
    std::string modemIniString;
    bool modemStandard = false;
    std::string modemIndic = "0";
    double gsmFilterFactor = 2.5;
    std::vector<Device> devices;
    // "Talvex2.ini" or "device.ini" found but unreadable (a NUL byte hides every later key):
    // the message naming each, to be shown at start-up; their values are the defaults.
    std::vector<std::string> unreadableFiles;

    fs::path settingsFile() const { return InstallDirectory / SettingsFileName; }
    fs::path deviceFile() const { return InstallDirectory / DeviceFileName; }
    bool english() const { return language == "anglais"; }
};

// The places the program looks for its folders, from the environment (overridable in tests).
struct Locations {
    fs::path home;              // the user's home folder ("c:\" of the original)
    fs::path perMachineStore;   // holds "Path=" (the registry's per-machine key)
    fs::path perUserConfig;     // per-user store: access mode and regional formats
    fs::path perUserData;       // default installation folder when no "Path" is stored
    std::string installOverride; // TALVEX2_HOME

    static Locations fromEnvironment();
};

// The installation folder: TALVEX2_HOME, else the per-machine "Path", else the per-user
// folder. The per-user folder is created when missing and seeded with the shipped
// "Talvex2.ini" when it has none, so that the probe types are known at the first start.
fs::path resolve_install_directory(const Locations& where, const fs::path& shippedSettings);

// Reads "Talvex2.ini" and "device.ini" in `installDirectory`; never writes. A file that
// cannot be read gives the defaults and its message in `unreadableFiles`.
AppSettings load_app_settings(const fs::path& installDirectory, const fs::path& home);

// "device.ini": NB of section NB DEVICE, then Name<i>, Tel<i>, Comment<i> of section
// DEVICE LIST for i = 1 to NB (a missing Tel reads as "0"). Reading stops at NB (and at
// MaxDevices): keys of higher numbers that earlier saves left are ignored.
std::vector<Device> read_device_directory(const fs::path& file);
// Writes NB and the three keys of every device, keeping the rest of the file as it is.
// Throws ConversionError naming the file when it cannot be written.
void write_device_directory(const fs::path& file, const std::vector<Device>& devices);

// The default port name when none is stored.
inline constexpr const char* DefaultPortName = "/dev/ttyS0";

// The ".ini" template installed with the program (first existing candidate).
fs::path find_shipped_settings(const fs::path& executableDirectory);

} // namespace talvex
