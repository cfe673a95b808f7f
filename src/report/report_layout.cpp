/*
 * Turns a probe header and an exposure result into what the report prints, and works out where it
 * goes on the page. report_number_text and probe_identity format the identification lines.
 * report_figures computes each channel's mean, detection limit, uncertainty and conclusion, and
 * mean_report_text picks that mean's wording. report_layout derives every position of both pages
 * from the page size, the font heights and the channel count alone.
 */
#include "report/report_layout.h"

#include "base/conversion_error.h"
#include "base/text_file.h"
#include "data/instant.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace talvex {

namespace {

// "mm/yyyy" of the last maintenance and of the next, or empty when the header's dates do
// not read: the report still goes out, without them.
std::string maintenance_month_or_none(const ProbeHeader& header, const std::string& years) {
    try {
        return maintenance_month(header, years);
    } catch (const ConversionError&) {
        return {};
    }
}

// Multiplies by numerator/denominator and rounds up, with the product in long long so it cannot
// overflow. For example, 21 × 135 / 100 = 28.35 becomes 29.
int ceil_fraction(int value, int numerator, int denominator) {
    return static_cast<int>((static_cast<long long>(value) * numerator + denominator - 1) /
                            denominator);
}

} // namespace

std::string report_number_text(const ReportNumber& number) {
    char text[32];
    // The sequence is zero-padded to four digits, so 7 prints as 0007 after the hyphen; larger
    // sequences print in full.
    std::snprintf(text, sizeof text, "%d-%04d", number.year, number.sequence);
    return text;
}

ProbeIdentity probe_identity(const ProbeHeader& header) {
    ProbeIdentity probe;
    probe.number = cp1252_to_utf8(header.value(entry::ProbeNumber));
    probe.type = cp1252_to_utf8(header.value(entry::ProbeType));
    const std::string& soft = header.value(entry::Soft);
    std::int64_t version = 0;
    // A non-negative integer Soft value is read as tenths, so 23 becomes "2.3". Any other value is
    // copied as converted text.
    probe.firmware = parse_integer(soft, version) && version >= 0
                         ? std::to_string(version / 10) + "." + std::to_string(version % 10)
                         : cp1252_to_utf8(soft);
    // The last maintenance month is asked with "0" years, the next with the header's maintenance
    // interval.
    probe.lastMaintenance = maintenance_month_or_none(header, "0");
    probe.nextMaintenance = maintenance_month_or_none(header, header.value(entry::MaintInterval));
    std::string comment = cp1252_to_utf8(header.value(entry::Comment));
    std::string joined;
    size_t start = 0;
    // Splits the comment on tabs. Using <= and clamping npos to size also handles the piece after
    // the last tab. Blank pieces are dropped, so "a\t\tb " joins to "a, b".
    while (start <= comment.size()) {
        const size_t tab = std::min(comment.find('\t', start), comment.size());
        const std::string line = without_blanks_around(comment.substr(start, tab - start));
        if (!line.empty())
            joined += (joined.empty() ? "" : ", ") + line;
        start = tab + 1;
    }
    probe.comment = joined;
    return probe;
}

std::string mean_report_text(const ChannelReport& channel, const ActivityTexts& texts) {
    const ChannelActivity& a = channel.activity;
    // With no points, or a mean under the detection limit, there is no uncertainty to show, so the
    // field's own text is used.
    if (a.mean.points == 0 || a.belowLimit())
        return mean_field_text(a, texts);
    return mean_with_uncertainty_text(a.mean.value, channel.uncertainty);
}

ReportFigures report_figures(const ExposureResult& result, double reference,
                             const ProbeHeader& header, const HeaderLabelTable& labels,
                             double calibrationUncertainty) {
    ReportFigures figures;
    figures.hours = activity_hours(whole_seconds(result.last) - whole_seconds(result.first));
    // Under one whole hour, the figures return with no channels.
    if (figures.hours < 1)
        return figures;
    for (const ChannelExposure& c : result.channels) {
        ChannelReport report;
        ChannelActivity& a = report.activity;
        a.computed = true;
        a.unit = "Bq/m³";
        a.mean.points = c.measures;
        a.mean.value = c.mean.value_or(0);
        a.limit = Calcul_Sd(figures.hours, detection_constants(header, c.channel, labels), a.unit);
        report.uncertainty = expanded_uncertainty(c, header, calibrationUncertainty, labels);
        // Conclusions compare the rounded mean, as printed. For example, 299.6 against a reference
        // of 300 counts as Equal. Below the limit, the rounded limit is compared instead.
        const double printed = std::nearbyint(a.mean.value);
        if (a.belowLimit())
            report.conclusion = std::nearbyint(a.limit) <= reference
                                    ? Conclusion::BelowLimit
                                    : Conclusion::BelowLimitAboveReference;
        else
            report.conclusion = printed < reference    ? Conclusion::Below
                                : printed == reference ? Conclusion::Equal
                                                       : Conclusion::Above;
        figures.channels.push_back(report);
    }
    return figures;
}

ReportLayout report_layout(const ReportPageRequest& request) {
    ReportLayout page;
    const int W = request.width, H = request.height;
    // The margin is the same on all four sides: a width of 1200 gives 100.
    const int margin = W / 12;
    page.left = margin;
    page.right = W - margin;
    page.top = margin;
    page.bottom = H - margin;
    page.lineStep = ceil_fraction(request.lineHeight, 135, 100);
    const int step = page.lineStep;
    page.titleStep = ceil_fraction(request.titleHeight, 150, 100);
    page.footerTop = page.bottom - request.lineHeight;
    page.textBottom = page.footerTop - step;

    const int channels = std::max(request.channels, 1);
    const int textWidth = page.right - page.left;
    // The label column takes 7/20 of the text width. The rest is split evenly among the channels,
    // with at least one column even when there are no channels.
    page.labelWidth = textWidth * 7 / 20;
    page.columnWidth = (textWidth - page.labelWidth) / channels;
    for (int c = 0; c < channels; ++c)
        page.columnLeft.push_back(page.left + page.labelWidth + c * page.columnWidth);

    // Page 2: the closing lines at the bottom, the charts sharing the height above them,
    // a line apart.
    page.closingTop = page.footerTop - (request.closingLines + 1) * step;
    const int charts = channels + 1;
    const int available = page.closingTop - step - page.top;
    // Each chart gets an equal share after one caption line per chart and one gap between charts.
    // For example, 1000 available, step 27 and 3 charts give (1000 − 81 − 54) / 3 = 288.
    const int chartHeight = std::max(1, (available - charts * step - (charts - 1) * step) / charts);
    int y = page.top;
    page.concentrationCaption = y;
    page.concentrationChart = {page.left, y + step, page.right, y + step + chartHeight};
    // Each block advances by a caption line, its chart and a gap line. The concentration chart
    // comes first, then one profile per channel.
    y += 2 * step + chartHeight;
    for (int c = 0; c < channels; ++c) {
        page.profileCaptions.push_back(y);
        page.profileCharts.push_back({page.left, y + step, page.right, y + step + chartHeight});
        y += 2 * step + chartHeight;
    }
    return page;
}

} // namespace talvex
