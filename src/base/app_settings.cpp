/*
 * Finds where the program keeps its files and reads its start-up settings.
 * Locations::fromEnvironment gathers the home folder, the XDG folders and the program's own
 * variables. resolve_install_directory picks the installation folder from them, seeding a folder
 * of the user's own with the shipped Talvex2.ini. load_app_settings then reads Talvex2.ini and
 * device.ini there through IniFile, keeping each unreadable file's message instead of throwing.
 * The device list is read and written in one layout: NB, then Name<i>, Tel<i> and Comment<i>.
 */
#include "base/app_settings.h"

#include "base/conversion_error.h"
#include "base/ini_file.h"
#include "base/text_file.h"

#include <cstdlib>

namespace talvex {

namespace {
std::string env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives the empty text, and each caller treats empty as unset, so a variable
    // set to "" also falls back to its default.
    return value ? value : "";
}
} // namespace

Locations Locations::fromEnvironment() {
    Locations where;
    where.home = env("HOME").empty() ? fs::path("/") : fs::path(env("HOME"));
    // XDG_CONFIG_HOME when set, else ~/.config, so the per-user store is
    // ~/.config/Orvane/Talvex2.conf by default.
    const fs::path config =
        env("XDG_CONFIG_HOME").empty() ? where.home / ".config" : fs::path(env("XDG_CONFIG_HOME"));
    // XDG_DATA_HOME when set, else ~/.local/share, so the default installation folder is
    // ~/.local/share/Orvane/Talvex2.
    const fs::path data = env("XDG_DATA_HOME").empty() ? where.home / ".local/share"
                                                       : fs::path(env("XDG_DATA_HOME"));
    where.perMachineStore = env("TALVEX2_MACHINE_STORE").empty()
                                ? fs::path("/etc/xdg/Orvane/Talvex2.conf")
                                : fs::path(env("TALVEX2_MACHINE_STORE"));
    where.perUserConfig = config / "Orvane" / "Talvex2.conf";
    where.perUserData = data / "Orvane" / "Talvex2";
    where.installOverride = env("TALVEX2_HOME");
    return where;
}

namespace {
// A folder of the user's own gets the shipped settings when it has none yet, so that a first
// start knows the probe types' sensors. The per-machine folder is the administrator's: left as is.
fs::path seeded_folder(const fs::path& folder, const fs::path& shippedSettings) {
    // The error_code forms keep failures quiet: a folder that cannot be made is still returned,
    // and the failure shows at the first save.
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path settings = folder / SettingsFileName;
    // The shipped file is copied only when the folder has no Talvex2.ini, one was found and it
    // still exists; an existing Talvex2.ini is never overwritten.
    if (!fs::exists(settings, ec) && !shippedSettings.empty() && fs::exists(shippedSettings, ec)) {
        // Written whole or not at all: a copy cut short (a full disk) would be read at every
        // start. A folder where it cannot be written is told at the first save.
        try {
            const std::string shipped = read_file_bytes(shippedSettings);
            write_file_atomically(settings, [&](std::ostream& out) { out << shipped; });
        } catch (const ConversionError&) {
        }
    }
    return folder;
}
} // namespace

fs::path resolve_install_directory(const Locations& where, const fs::path& shippedSettings) {
    // The TALVEX2_HOME folder is seeded too, like the per-user folder.
    if (!where.installOverride.empty())
        return seeded_folder(where.installOverride, shippedSettings);
    std::error_code ec;
    // The per-machine Path is returned as it stands, neither created nor seeded. A missing or
    // empty Path falls through to the per-user folder.
    if (fs::exists(where.perMachineStore, ec)) {
        const std::string path = IniFile(where.perMachineStore).readString("Settings", "Path", "");
        if (!path.empty())
            return path;
    }
    return seeded_folder(where.perUserData, shippedSettings);
}

namespace {

// The file's load error becomes a message kept for start-up instead of an exception, so loading
// goes on with the defaults.
void note_unreadable(const IniFile& file, std::vector<std::string>& unreadable) {
    try {
        file.refuseUnreadable();
    } catch (const ConversionError& error) {
        unreadable.push_back(error.what());
    }
}

std::vector<Device> devices_of(const IniFile& ini) {
    const long count = ini.readInteger("NB DEVICE", "NB", 0);
    std::vector<Device> devices;
    // Reading stops at NB or at MaxDevices, whichever comes first: with NB = 300, devices 1 to 256
    // are read. A missing or non-positive NB gives no devices.
    for (long i = 1; i <= count && devices.size() < MaxDevices; ++i) {
        const std::string n = std::to_string(i);
        devices.push_back({ini.readString("DEVICE LIST", "Name" + n, ""),
                           ini.readString("DEVICE LIST", "Tel" + n, "0"),
                           ini.readString("DEVICE LIST", "Comment" + n, "")});
    }
    return devices;
}

} // namespace

AppSettings load_app_settings(const fs::path& installDirectory, const fs::path& home) {
    AppSettings s;
    s.InstallDirectory = installDirectory;
    {
        const IniFile ini(s.settingsFile());
        note_unreadable(ini, s.unreadableFiles);
        s.DefaultDirectory = ini.readString("DIRECTORY", "path", home.string());
        s.language = ini.readString("LANGUAGE", "language", "francais");
        s.ConnectionType = static_cast<int>(ini.readInteger("CONNEXION", "type", 0));
        s.portName = ini.readString("COMPORT", "number", DefaultPortName);
        s.portSpeed = ini.readString("COMPORT", "speed", "19200");
        s.modemIniString = ini.readString("MODEM", "IniString", "");
        s.modemStandard = ini.readBool("MODEM", "Standard", false);
        s.modemIndic = ini.readString("MODEM", "Indic", "0");
        s.gsmFilterFactor = ini.readFloat("GSM FILTER", "Factor", 2.5);
    }
    const IniFile devices(s.deviceFile());
    note_unreadable(devices, s.unreadableFiles);
    s.devices = devices_of(devices);
    std::error_code ec;
    // A stored default directory that is not an existing directory falls back to the home folder.
    if (!fs::is_directory(s.DefaultDirectory, ec))
        s.DefaultDirectory = home.string();
    return s;
}

std::vector<Device> read_device_directory(const fs::path& file) {
    return devices_of(IniFile(file));
}

void write_device_directory(const fs::path& file, const std::vector<Device>& devices) {
    IniFile ini(file);
    // NB is written as the list size. Name<i> keys above it, left by a longer earlier list, stay
    // in the file, and reading skips them because it stops at NB.
    ini.writeInteger("NB DEVICE", "NB", static_cast<long>(devices.size()));
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        ini.writeString("DEVICE LIST", "Name" + n, devices[i].name);
        ini.writeString("DEVICE LIST", "Tel" + n, devices[i].telephone);
        ini.writeString("DEVICE LIST", "Comment" + n, devices[i].comment);
    }
    ini.save();
}

fs::path find_shipped_settings(const fs::path& executableDirectory) {
    const fs::path candidates[] = {
        executableDirectory / SettingsFileName,
        executableDirectory / "packaging" / SettingsFileName,
        executableDirectory / ".." / "share" / "talvex2" / SettingsFileName,
        executableDirectory / ".." / "packaging" / SettingsFileName,
    };
    std::error_code ec;
    // The candidates are tried in order and the first that exists wins. If none exists, the empty
    // path tells seeded_folder there is nothing to copy.
    for (const auto& c : candidates)
        if (fs::exists(c, ec))
            return c;
    return {};
}

} // namespace talvex
