/*
 * Compares four regional values against fixed required ones. Each value is read from the
 * "International" section of the per-user ini store and falls back, one by one, to the system
 * default when absent. On any mismatch the guard writes all four required values to the store and
 * answers false.
 */
#include "app/regional_guard.h"

#include "base/ini_file.h"

namespace talvex {

namespace {
constexpr const char* Section = "International";
}

const RegionalFormats& required_regional_formats() {
    // Built once, on the first call.
    static const RegionalFormats required{".", "dddd d MMMM yyyy", "dd/MM/yyyy", "HH:mm:ss"};
    return required;
}

bool regional_formats_match(const RegionalFormats& current) {
    const RegionalFormats& required = required_regional_formats();
    // The match is exact: a decimal separator of "," against "." fails, and so does "d/M/yyyy"
    // against "dd/MM/yyyy".
    return current.decimalSeparator == required.decimalSeparator &&
           current.longDate == required.longDate && current.shortDate == required.shortDate &&
           current.timeFormat == required.timeFormat;
}

RegionalFormats read_regional_formats(const std::filesystem::path& perUserStore,
                                      const RegionalFormats& systemDefaults) {
    const IniFile store(perUserStore);
    // The fallback is per key. A store holding only sDecimal "," gives "," plus the three system
    // defaults.
    return {store.readString(Section, "sDecimal", systemDefaults.decimalSeparator),
            store.readString(Section, "sLongDate", systemDefaults.longDate),
            store.readString(Section, "sShortDate", systemDefaults.shortDate),
            store.readString(Section, "sTimeFormat", systemDefaults.timeFormat)};
}

void write_required_regional_formats(const std::filesystem::path& perUserStore) {
    std::error_code ec;
    // Failing to create the folder does not throw here; any failure shows up when the store is
    // saved.
    std::filesystem::create_directories(perUserStore.parent_path(), ec);
    IniFile store(perUserStore);
    const RegionalFormats& required = required_regional_formats();
    store.writeString(Section, "sDecimal", required.decimalSeparator);
    store.writeString(Section, "sLongDate", required.longDate);
    store.writeString(Section, "sShortDate", required.shortDate);
    store.writeString(Section, "sTimeFormat", required.timeFormat);
    store.save();
}

bool pass_regional_guard(const std::filesystem::path& perUserStore,
                         const RegionalFormats& systemDefaults) {
    if (regional_formats_match(read_regional_formats(perUserStore, systemDefaults)))
        return true;
    // The guard writes the values even when only one differs. It still answers false, because the
    // new values take effect only at the next start.
    write_required_regional_formats(perUserStore);
    return false;
}

} // namespace talvex
