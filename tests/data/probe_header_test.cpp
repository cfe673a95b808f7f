// The texts the header's entries make: the maintenance months, the firmware version and the
// comment, as the parameter editor, the report and the archive show them.
#include "base/conversion_error.h"
#include "data/probe_header.h"
#include "data/standard_header.h"

#include <gtest/gtest.h>

using namespace talvex;

namespace {

// The year "25" reads as 2025 and "2024" as itself, and the interval adds whole years, so 6/25
// with "1" gives 06/2026 and 12/2024 with "2" gives 12/2026. A month of 13 or an empty interval
// must throw ConversionError.
TEST(MaintenanceMonth, ComesFromTheHeadersLastMaintenanceAndInterval) {
    struct Case {
        const char *month, *year, *interval;
        const char* expected; // nullptr: refused
    };
    const Case cases[] = {
        {"6", "25", "1", "06/2026"},
        {"6", "25", "0", "06/2025"},
        {"12", "2024", "2", "12/2026"},
        {"13", "25", "1", nullptr},
        {"6", "25", "", nullptr},
    };
    for (const Case& c : cases) {
        ProbeHeader h = example_header();
        h.setValue(entry::LastMaintMonth, c.month);
        h.setValue(entry::LastMaintYear, c.year);
        if (c.expected)
            EXPECT_EQ(maintenance_month(h, c.interval), c.expected) << c.month << "/" << c.year;
        else
            EXPECT_THROW(maintenance_month(h, c.interval), ConversionError) << c.month;
    }
}

// Entries store the version without its point, so "24" shows as "2.4". A lone digit shows
// unchanged, and a text that already has its point is kept as it is.
TEST(FirmwareVersion, ShownWithItsPointAndWrittenWithout) {
    EXPECT_EQ(firmware_version_text("24"), "2.4");
    EXPECT_EQ(firmware_version_text("2.4"), "2.4");
    EXPECT_EQ(firmware_version_text("3"), "3");
    EXPECT_EQ(firmware_version_entry("2.4"), "24");
    EXPECT_EQ(firmware_version_entry("24"), "24");
}

// A CRLF pair makes a single tab, while a lone CR or LF makes one each. Tabs come back as LF only,
// so "a\n\nb" survives the round trip.
TEST(Comment, LineBreaksBecomeTabsAndBack) {
    EXPECT_EQ(comment_to_entry("Cave\r\nNord"), "Cave\tNord");
    EXPECT_EQ(comment_to_entry("Cave\nNord\rSud"), "Cave\tNord\tSud");
    EXPECT_EQ(comment_from_entry("Cave\tNord"), "Cave\nNord");
    EXPECT_EQ(comment_from_entry(comment_to_entry("a\n\nb")), "a\n\nb");
}

} // namespace
