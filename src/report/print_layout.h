// Where everything goes on the printed page: the heading, the legend line above each chart
// window, the charts, the status strips and the footer, in printer device pixels of the
// landscape page (x to the right, y downwards). A text's position is its top-left corner,
// except a right legend's, which gives where the text ends.
#pragma once

#include "display/chart_layout.h"

#include <array>
#include <optional>

namespace talvex {

struct PrintRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PrintRect&) const = default;
};

struct PrintPoint {
    int x = 0, y = 0;
    bool operator==(const PrintPoint&) const = default;
};

// A curve's legend: a swatch in its colour and its label.
struct PrintLegend {
    bool shown = false;
    PrintRect swatch;
    PrintPoint text;
    bool operator==(const PrintLegend&) const = default;
};

struct PageRequest {
    int width = 0, height = 0; // W and H, the page in device pixels
    int lineHeight = 0;        // r, the height of the 10 point font in device pixels
    // Chart windows 1 to 3 on display, and which of their two curves are drawn.
    std::array<bool, CurveWindowCount> windows{};
    std::array<std::array<bool, CurvesPerWindow>, CurveWindowCount> curves{};
    bool strips = false; // window 4, the two status strips
};

struct PageLayout {
    // Margins b = W/50 and c = H/50 (halves to even), right edge R = W - b, usable height
    // U = H - 2c, line step q = 1.18 r rounded up, chart height P and the number s of
    // chart windows printed.
    int b = 0, c = 0, R = 0, U = 0, q = 0, P = 0, s = 0;
    int headingTop = 0;
    PrintPoint footer;
    // legends[w][0] ends at the left swatch's right; legends[w][1].text.x is where the right
    // label ends (it is aligned to its right).
    std::array<std::array<PrintLegend, CurvesPerWindow>, CurveWindowCount> legends{};
    std::array<std::optional<PrintRect>, CurveWindowCount> charts{};
    bool strips = false;
    std::array<PrintPoint, StripCount> stripTitles{};
    std::array<PrintRect, StripCount> stripCharts{};
};

// The page of a print job; `request.windows` must hold at least one window.
PageLayout print_page_layout(const PageRequest& request);

// Left edge of a text of `textWidth` centred on a page of `pageWidth` (halves to even).
int centred_left(int pageWidth, int textWidth);

} // namespace talvex
