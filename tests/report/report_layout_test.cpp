// The measurement report's own content and pages: the probe as it is named, the mean beside
// its detection limit and the conclusion against the reference level, and where the text,
// the charts and the data-quality block go on two A4 pages.
#include "report/report_layout.h"

#include "data/bm2_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

ProbeHeader sample_header() {
    return load_bm2_in_memory(fs::path(TALVEX2_SOURCE_DIR) / "packaging/samples/sample.bm2")
        .measurement.header;
}

// One channel of the given mean over `hours` hours from 05/11/2026 00:00.
ExposureResult one_channel(int channel, double mean, long long hours) {
    ExposureResult r;
    r.first = 46331; // 05/11/2026
    r.last = r.first + static_cast<double>(hours) / 24;
    r.channels.emplace_back();
    r.channels.back().channel = channel;
    r.channels.back().measures = static_cast<size_t>(hours) + 1;
    r.channels.back().mean = mean;
    return r;
}

} // namespace

TEST(ReportProbe, IsNamedFromItsHeader) {
    ProbeHeader header = sample_header();
    ProbeIdentity probe = probe_identity(header);
    EXPECT_EQ(probe.number, "0142");
    EXPECT_EQ(probe.type, "3");
    EXPECT_EQ(probe.firmware, "2.4");
    EXPECT_EQ(probe.lastMaintenance, "06/2025");
    EXPECT_EQ(probe.nextMaintenance, "06/2026");
    EXPECT_EQ(probe.comment, "Cave Nord, Site de Lyon");

    // Dates that do not read are left out; the comment "one blank" is no comment; a
    // firmware that is not a number is shown as it stands; Windows-1252 becomes UTF-8.
    header.setValue(entry::LastMaintMonth, "13");
    header.setValue(entry::Comment, " ");
    header.setValue(entry::Soft, "v2");
    header.setValue(entry::ProbeNumber, "S\xE9rie 1");
    probe = probe_identity(header);
    EXPECT_EQ(probe.lastMaintenance, "");
    EXPECT_EQ(probe.nextMaintenance, "");
    EXPECT_EQ(probe.comment, "");
    EXPECT_EQ(probe.firmware, "v2");
    EXPECT_EQ(probe.number, "Série 1");
}

TEST(ReportFigures, MeanBesideTheLimitAndTheConclusion) {
    const ProbeHeader header = sample_header();
    struct Case {
        double mean;
        double reference;
        Conclusion conclusion;
    };
    // The sample's channel 1 over 60 hours: a limit of 2.6 Bq/m³.
    const Case cases[] = {
        {141.2, 300, Conclusion::Below},
        {299.5, 300, Conclusion::Equal}, // printed 300
        {300.5, 300, Conclusion::Equal},
        {301, 300, Conclusion::Above},
        {150.6, 150.25, Conclusion::Above},
        {1, 300, Conclusion::BelowLimit},
        {1, 2, Conclusion::BelowLimitAboveReference},
    };
    for (const Case& c : cases) {
        const ReportFigures f =
            report_figures(one_channel(1, c.mean, 60), c.reference, header, french_header_labels());
        EXPECT_EQ(f.hours, 60);
        ASSERT_EQ(f.channels.size(), 1u);
        const ChannelActivity& a = f.channels[0].activity;
        EXPECT_NEAR(a.limit, 2.648557292037257, 1e-12) << c.mean;
        EXPECT_EQ(a.mean.value, c.mean);
        EXPECT_EQ(f.channels[0].conclusion, c.conclusion) << c.mean << " against " << c.reference;
    }
    // The window's texts: the mean rounded, or "< Sd" below the limit.
    EXPECT_EQ(mean_field_text(
                  report_figures(one_channel(1, 141.2, 60), 300, header, french_header_labels())
                      .channels[0]
                      .activity,
                  ActivityTexts{}),
              "141 Bq/m³");
    EXPECT_EQ(
        mean_field_text(report_figures(one_channel(1, 1, 60), 300, header, french_header_labels())
                            .channels[0]
                            .activity,
                        ActivityTexts{}),
        "< Sd");

    // Under one whole hour there is no limit.
    EXPECT_TRUE(report_figures(one_channel(1, 141, 0), 300, header, french_header_labels())
                    .channels.empty());
}

TEST(ReportFigures, MeanWithItsUncertaintyUnlessBelowTheLimit) {
    const ProbeHeader header = sample_header();
    // Channel 1 of the sample (C = 1.5, B = 20, Tb = 48 h), 61 hourly measures counting
    // N = 6100 in all, a mean of 141.2: T = 61 h, u(r) = sqrt(6100 / 61² + 20 / 48) =
    // sqrt(1.6393443 + 0.4166667) = 1.4338797, C u(r) = 2.1508195, A u_cal = 14.12 (10 %):
    // u = sqrt(4.6260246 + 199.3744) = 14.282872, U = 28.57, "141 ± 29".
    ExposureResult r = one_channel(1, 141.2, 60);
    r.channels[0].counts = 6100;
    ReportFigures f = report_figures(r, 300, header, french_header_labels());
    EXPECT_NEAR(f.channels[0].uncertainty, 28.565744, 1e-5);
    EXPECT_EQ(mean_report_text(f.channels[0], ActivityTexts{}), "141 ± 29 Bq/m³ (k = 2)");
    // The laboratory's calibration uncertainty of 0: the counting alone, U = 4.30.
    f = report_figures(r, 300, header, french_header_labels(), 0);
    EXPECT_EQ(mean_report_text(f.channels[0], ActivityTexts{}), "141 ± 4 Bq/m³ (k = 2)");
    // Below the detection limit (2.6 Bq/m³) the mean stays "< Sd", without a figure.
    r.channels[0].mean = 1;
    f = report_figures(r, 300, header, french_header_labels());
    EXPECT_EQ(mean_report_text(f.channels[0], ActivityTexts{}), "< Sd");
}

TEST(ReportPages, AnA4PageAt300DotsPerInch) {
    const ReportLayout page = report_layout({.width = 2480,
                                             .height = 3508,
                                             .lineHeight = 40,
                                             .titleHeight = 80,
                                             .channels = 3,
                                             .closingLines = 7});
    EXPECT_EQ(page.left, 206);
    EXPECT_EQ(page.right, 2274);
    EXPECT_EQ(page.top, 206);
    EXPECT_EQ(page.bottom, 3302);
    EXPECT_EQ(page.lineStep, 54);
    EXPECT_EQ(page.titleStep, 120);
    EXPECT_EQ(page.footerTop, 3262);
    EXPECT_EQ(page.textBottom, 3208);
    EXPECT_EQ(page.labelWidth, 723);
    EXPECT_EQ(page.columnWidth, 448);
    EXPECT_EQ(page.columnLeft, (std::vector<int>{929, 1377, 1825}));
    // Page 2: four charts of one height under their captions, the closing lines below.
    EXPECT_EQ(page.concentrationCaption, 206);
    EXPECT_EQ(page.concentrationChart, (PrintRect{206, 260, 2274, 808}));
    EXPECT_EQ(page.profileCaptions, (std::vector<int>{862, 1518, 2174}));
    EXPECT_EQ(page.profileCharts,
              (std::vector<PrintRect>{
                  {206, 916, 2274, 1464}, {206, 1572, 2274, 2120}, {206, 2228, 2274, 2776}}));
    EXPECT_EQ(page.closingTop, 2830);
}

TEST(ReportPages, NothingOverlapsWhateverTheChannels) {
    for (int channels = 1; channels <= 3; ++channels) {
        const ReportLayout page = report_layout({.width = 2480,
                                                 .height = 3508,
                                                 .lineHeight = 40,
                                                 .titleHeight = 80,
                                                 .channels = channels,
                                                 .closingLines = 9});
        EXPECT_EQ(page.columnLeft.back() + page.columnWidth,
                  page.right - (page.right - page.left - page.labelWidth) % channels);
        EXPECT_LT(page.textBottom, page.footerTop);
        std::vector<int> captions{page.concentrationCaption};
        std::vector<PrintRect> charts{page.concentrationChart};
        captions.insert(captions.end(), page.profileCaptions.begin(), page.profileCaptions.end());
        charts.insert(charts.end(), page.profileCharts.begin(), page.profileCharts.end());
        ASSERT_EQ(charts.size(), static_cast<size_t>(channels) + 1);
        int previousBottom = page.top;
        for (size_t c = 0; c < charts.size(); ++c) {
            EXPECT_GE(captions[c], previousBottom) << channels;
            EXPECT_EQ(charts[c].top, captions[c] + page.lineStep);
            EXPECT_GT(charts[c].bottom - charts[c].top, 500) << channels;
            previousBottom = charts[c].bottom;
        }
        EXPECT_LE(previousBottom, page.closingTop) << channels;
        EXPECT_LE(page.closingTop + 10 * page.lineStep, page.footerTop + page.lineStep) << channels;
    }
}
