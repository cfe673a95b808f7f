// What makes a figure no result: a channel without a calibration coefficient, a period
// ending past the probe's next maintenance, a period under the laboratory's minimum; and
// the [REPORT] settings that decide the minimum and the calibration uncertainty.
#include "analysis/result_checks.h"

#include "base/conversion_error.h"
#include "data/instant.h"
#include "data/standard_header.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

double at(const char* text) {
    return *parse_date_time(std::string_view(text));
}

} // namespace

TEST(ResultChecks, ChannelWithoutCoefficientIsNotCalibrated) {
    ProbeHeader header = example_header(); // RN1_C 1.5, RN2_C 1.6, RN3_C 0
    EXPECT_TRUE(channel_calibrated(header, 1));
    EXPECT_TRUE(channel_calibrated(header, 2));
    EXPECT_FALSE(channel_calibrated(header, 3));
    header.setValue(entry::Rn1Coefficient, "0.000");
    EXPECT_FALSE(channel_calibrated(header, 1));
    header.setValue(entry::Rn2Coefficient, "-0");
    EXPECT_FALSE(channel_calibrated(header, 2));
    // A coefficient that does not read is the calculation's to name, not a missing one.
    header.setValue(entry::Rn3Coefficient, "abc");
    EXPECT_TRUE(channel_calibrated(header, 3));
    EXPECT_EQ(uncalibrated_channel_notice(3), "Radon 3 : voie non étalonnée, aucun résultat.");
}

TEST(ResultChecks, MaintenanceOverdueFromItsMonthOn) {
    ProbeHeader header = example_header(); // last maintenance 06/2025, every year: 06/2026
    struct {
        const char* end;
        bool overdue;
    } const cases[] = {
        {"31/05/2026 23:59:59", false}, {"01/06/2026 00:00:00", true},
        {"30/11/2026 12:00:00", true},  {"15/01/2027 00:00:00", true},
        {"15/12/2025 00:00:00", false},
    };
    for (const auto& c : cases) {
        const auto month = overdue_maintenance(header, at(c.end));
        EXPECT_EQ(month.has_value(), c.overdue) << c.end;
        if (month) {
            EXPECT_EQ(*month, "06/2026");
        }
    }
    EXPECT_EQ(overdue_maintenance_notice("06/2026"),
              "Maintenance de la sonde dépassée depuis 06/2026 : le résultat est à confirmer.");
    // Dates that do not read say nothing.
    header.setValue(entry::LastMaintMonth, "13");
    EXPECT_FALSE(overdue_maintenance(header, at("30/11/2026 12:00:00")));
}

TEST(ResultChecks, PeriodShorterThanTheMinimum) {
    const double first = at("06/11/2026 18:00:00");
    EXPECT_TRUE(short_period(first, at("08/11/2026 17:00:00"), 48));  // 47 h
    EXPECT_FALSE(short_period(first, at("08/11/2026 18:00:00"), 48)); // 48 h
    EXPECT_FALSE(short_period(first, at("08/11/2026 17:00:00"), 0));
    // A minimum in hours and a fraction: 6 h 30 m is not less than 6.5 h, it is less than 6.6.
    EXPECT_FALSE(short_period(first, at("07/11/2026 00:30:00"), 6.5));
    EXPECT_TRUE(short_period(first, at("07/11/2026 00:30:00"), 6.6));
}

TEST(ResultChecks, ReportSettingsWithTheirDefaults) {
    ScratchDir dir;
    const fs::path ini = dir / "Talvex2.ini";
    const ReportSettings none = read_report_settings(ini);
    EXPECT_EQ(none.minimumHours, 48);
    EXPECT_EQ(none.calibrationUncertainty, 10);

    write_bytes(ini, "[SENSORS]\r\ntype3=255\r\n[REPORT]\r\nMinimumHours=72\r\n"
                     "CalibrationUncertainty=7.5\r\n");
    const ReportSettings given = read_report_settings(ini);
    EXPECT_EQ(given.minimumHours, 72);
    EXPECT_EQ(given.calibrationUncertainty, 7.5);

    EXPECT_EQ(given.laboratory, "");
    EXPECT_EQ(given.logo, fs::path());

    // The laboratory's identity, its logo found beside the settings file unless the path
    // is absolute.
    write_bytes(ini, "[REPORT]\r\nLaboratoire= Laboratoire Radon Est \r\n"
                     "Adresse=12 rue des Mines, 54000 Nancy\r\nLogo=logos/labo.svg\r\n"
                     "Methode=Mesure intégrée.\r\nRecommandation=Aérez.\r\n"
                     "Operateur=J. Martin\r\n");
    const ReportSettings lab = read_report_settings(ini);
    EXPECT_EQ(lab.laboratory, "Laboratoire Radon Est");
    EXPECT_EQ(lab.address, "12 rue des Mines, 54000 Nancy");
    EXPECT_EQ(lab.logo, dir / "logos/labo.svg");
    EXPECT_EQ(lab.method, "Mesure intégrée.");
    EXPECT_EQ(lab.recommendation, "Aérez.");
    EXPECT_EQ(lab.operatorName, "J. Martin");
    write_bytes(ini, "[REPORT]\r\nLogo=/srv/labo/logo.png\r\n");
    EXPECT_EQ(read_report_settings(ini).logo, fs::path("/srv/labo/logo.png"));

    for (const char* wrong : {"-1", "dix", "1e999"}) {
        write_bytes(ini, std::string("[REPORT]\r\nCalibrationUncertainty=") + wrong + "\r\n");
        EXPECT_THROW(read_report_settings(ini), ConversionError) << wrong;
    }
}
