// The printed page's arithmetic: margins, line step and chart height, and every legend,
// chart and strip rectangle for one, two and three chart windows, with and without the
// status strips. The expected figures are worked out by hand from the page's rules.
#include "report/print_layout.h"

#include <gtest/gtest.h>

using namespace talvex;

namespace {

PageRequest page(int width, int height, int lineHeight, std::array<bool, 3> windows, bool strips,
                 std::array<std::array<bool, 2>, 3> curves = {{{true, true}, {true, true}, {true, true}}}) {
    PageRequest r;
    r.width = width;
    r.height = height;
    r.lineHeight = lineHeight;
    r.windows = windows;
    r.curves = curves;
    r.strips = strips;
    return r;
}

} // namespace

TEST(PrintLayout, PageUnitsRoundHalvesToEvenAndTheLineStepUp) {
    struct Case {
        int W, H, r;
        int b, c, R, U, q;
    };
    const Case cases[] = {
        {3300, 2550, 50, 66, 51, 3234, 2448, 59},  // 1.18 x 50 is exactly 59
        {3325, 2525, 49, 66, 50, 3259, 2425, 58},  // 66.5 -> 66, 50.5 -> 50, 57.82 -> 58
        {3375, 2575, 1, 68, 52, 3307, 2471, 2},    // 67.5 -> 68, 51.5 -> 52, 1.18 -> 2
        {14033, 9917, 166, 281, 198, 13752, 9521, 196}, // A4 at 1200 dpi: 195.88 -> 196
    };
    for (const Case& c : cases) {
        const PageLayout p = print_page_layout(page(c.W, c.H, c.r, {true, false, false}, false));
        EXPECT_EQ(p.b, c.b) << c.W;
        EXPECT_EQ(p.c, c.c) << c.H;
        EXPECT_EQ(p.R, c.R) << c.W;
        EXPECT_EQ(p.U, c.U) << c.H;
        EXPECT_EQ(p.q, c.q) << c.r;
        EXPECT_EQ(p.headingTop, c.c);
        EXPECT_EQ(p.footer, (PrintPoint{c.b, c.H - 3 * c.c}));
    }
}

TEST(PrintLayout, HeadingIsCentredWithHalvesToEven) {
    EXPECT_EQ(centred_left(3300, 1000), 1150);
    EXPECT_EQ(centred_left(3300, 1001), 1150); // 1149.5
    EXPECT_EQ(centred_left(3300, 1003), 1148); // 1148.5
    EXPECT_EQ(centred_left(3300, 3400), -50);  // a heading wider than the page
}

TEST(PrintLayout, OneWindowTakesTheWholeHeightAboveTheReservedBand) {
    for (bool strips : {false, true}) {
        const PageLayout p = print_page_layout(page(3300, 2550, 50, {false, true, false}, strips));
        EXPECT_EQ(p.s, 1);
        EXPECT_EQ(p.P, 2448 - 4 * 59 - 2 * 59); // U - 4q - 2q = 2094
        EXPECT_FALSE(p.charts[0]);
        EXPECT_FALSE(p.charts[2]);
        ASSERT_TRUE(p.charts[1]);
        // With the strips, the chart stops at their top (2145) instead of reaching q into them.
        EXPECT_EQ(*p.charts[1], (PrintRect{59, 216, 3169, strips ? 2145 : 2204}));
        EXPECT_EQ(p.legends[1][0], (PrintLegend{true, {198, 169, 264, 219}, {330, 166}}));
        EXPECT_EQ(p.legends[1][1], (PrintLegend{true, {2970, 169, 3036, 219}, {2904, 166}}));
        EXPECT_FALSE(p.legends[0][0].shown);
        EXPECT_EQ(p.strips, strips);
    }
    const PageLayout p = print_page_layout(page(3300, 2550, 50, {true, false, false}, true));
    EXPECT_EQ(p.stripTitles[0], (PrintPoint{66, 2145}));
    EXPECT_EQ(p.stripTitles[1], (PrintPoint{66, 2215}));
    EXPECT_EQ(p.stripCharts[0], (PrintRect{59, 2145, 3169, 2204}));
    EXPECT_EQ(p.stripCharts[1], (PrintRect{59, 2215, 3169, 2274}));
}

TEST(PrintLayout, TwoWindowsFollowEachOtherWithoutExtraGap) {
    // Windows 1 and 3, the first with its left curve only, the second with its right one.
    const PageLayout p = print_page_layout(
        page(3300, 2550, 50, {true, false, true}, false, {{{true, false}, {true, true}, {false, true}}}));
    EXPECT_EQ(p.s, 2);
    EXPECT_EQ(p.P, 988); // (2448 - 236) / 2 - 118
    EXPECT_EQ(*p.charts[0], (PrintRect{59, 216, 3169, 1098}));
    EXPECT_EQ(*p.charts[2], (PrintRect{59, 1204, 3169, 2086}));
    EXPECT_FALSE(p.charts[1]);
    EXPECT_EQ(p.legends[0][0], (PrintLegend{true, {198, 169, 264, 219}, {330, 166}}));
    EXPECT_FALSE(p.legends[0][1].shown);
    EXPECT_FALSE(p.legends[2][0].shown);
    // Window 3 writes its label at the swatch's top, not 3 pixels above.
    EXPECT_EQ(p.legends[2][1], (PrintLegend{true, {2970, 1157, 3036, 1207}, {2904, 1157}}));
    EXPECT_FALSE(p.legends[1][0].shown);
    EXPECT_FALSE(p.strips);
}

TEST(PrintLayout, ThreeWindowsAreSeparatedByOneLineStep) {
    for (bool strips : {false, true}) {
        const PageLayout p = print_page_layout(page(3325, 2525, 49, {true, true, true}, strips));
        EXPECT_EQ(p.s, 3);
        EXPECT_EQ(p.P, 615); // (2425 - 232) / 3 - 116, integer division
        EXPECT_EQ(*p.charts[0], (PrintRect{59, 212, 3193, 723}));
        EXPECT_EQ(*p.charts[1], (PrintRect{59, 885, 3193, 1396}));
        EXPECT_EQ(*p.charts[2], (PrintRect{59, 1558, 3193, 2069}));
        const int tops[] = {166, 839, 1512};
        const int textTops[] = {163, 836, 1512};
        for (int w = 0; w < 3; ++w) {
            EXPECT_EQ(p.legends[w][0], (PrintLegend{true, {198, tops[w], 264, tops[w] + 49}, {330, textTops[w]}}));
            EXPECT_EQ(p.legends[w][1],
                      (PrintLegend{true, {2995, tops[w], 3061, tops[w] + 49}, {2929, textTops[w]}}));
        }
        EXPECT_EQ(p.footer, (PrintPoint{66, 2375}));
        EXPECT_EQ(p.strips, strips);
    }
    const PageLayout p = print_page_layout(page(3325, 2525, 49, {true, true, true}, true));
    EXPECT_EQ(p.stripTitles[0], (PrintPoint{66, 2127}));
    EXPECT_EQ(p.stripTitles[1], (PrintPoint{66, 2196}));
    EXPECT_EQ(p.stripCharts[0], (PrintRect{59, 2127, 3193, 2185}));
    EXPECT_EQ(p.stripCharts[1], (PrintRect{59, 2196, 3193, 2254}));
}
