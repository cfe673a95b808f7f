#include "report/print_layout.h"

#include <algorithm>
#include <cmath>

namespace talvex {

namespace {

// a / d rounded to the nearest integer, halves to the even one.
int divide_to_even(int a, int d) { return static_cast<int>(std::nearbyint(static_cast<double>(a) / d)); }

// Fractions of a length, floored: the page's factors are decimal (0.9, 2.8, 1.18...), and
// exact integer arithmetic keeps 0.9 x 250 at 225 where doubles may give 224.99999.
int floor_fraction(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    long long quotient = product / denominator;
    if (product % denominator < 0)
        --quotient;
    return static_cast<int>(quotient);
}

int ceil_fraction(int value, int numerator, int denominator) {
    return -floor_fraction(-value, numerator, denominator);
}

} // namespace

int centred_left(int pageWidth, int textWidth) { return divide_to_even(pageWidth - textWidth, 2); }

PageLayout print_page_layout(const PageRequest& request) {
    PageLayout page;
    const int W = request.width;
    const int H = request.height;
    const int r = request.lineHeight;
    page.b = divide_to_even(W, 50);
    page.c = divide_to_even(H, 50);
    page.R = W - page.b;
    page.U = H - 2 * page.c;
    page.q = ceil_fraction(r, 118, 100);
    page.s = static_cast<int>(std::count(request.windows.begin(), request.windows.end(), true));
    const int s = std::max(page.s, 1);
    const int b = page.b, c = page.c, R = page.R, q = page.q;
    // The bottom 4q are kept for the status strips whether or not they are printed.
    page.P = (page.U - 4 * q) / s - 2 * q;
    const int step = page.P + (page.s > 2 ? q : 0);

    page.headingTop = c;
    page.footer = {b, H - 3 * c};

    int y = c + 2 * q;
    for (int w = 0; w < CurveWindowCount; ++w) {
        if (!request.windows[w])
            continue;
        const int textTop = w == 2 ? y : y - 3;
        if (request.curves[w][0])
            page.legends[w][0] = {true, {3 * b, y, 4 * b, y + r}, {5 * b, textTop}};
        if (request.curves[w][1])
            page.legends[w][1] = {true, {R - 4 * b, y, R - 3 * b, y + r}, {R - 5 * b, textTop}};
        y += step;
    }

    const int left = floor_fraction(b, 9, 10);
    const int right = floor_fraction(R, 98, 100);
    const int y4 = H - c - 6 * q; // top of the status strips
    int top = c;
    for (int w = 0; w < CurveWindowCount; ++w) {
        if (!request.windows[w])
            continue;
        int bottom = top + q + page.P;
        // A single chart would reach q below the strips' top, and the strips, printed over
        // it, would hide the start of its time labels (the day of each date).
        if (request.strips)
            bottom = std::min(bottom, y4);
        page.charts[w] = PrintRect{left, top + floor_fraction(q, 28, 10), right, bottom};
        top += step;
    }

    page.strips = request.strips;
    if (request.strips) {
        const int second = y4 + floor_fraction(q, 12, 10);
        page.stripTitles = {PrintPoint{b, y4}, PrintPoint{b, second}};
        page.stripCharts = {PrintRect{left, y4, right, y4 + q},
                            PrintRect{left, second, right, y4 + floor_fraction(q, 22, 10)}};
    }
    return page;
}

} // namespace talvex
