#include "report/qt_report.h"

#include "analysis/activity.h"
#include "base/conversion_error.h"
#include "base/qt_output_device.h"
#include "data/instant.h"
#include "data/load_findings.h"
#include "data/measurement.h"
#include "data/number_text.h"
#include "data/panel_qualite.h"
#include "display/qt_exposure_charts.h"
#include "report/qt_page_drawing.h"
#include "report/report_layout.h"

#include <QCoreApplication>
#include <QDate>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace talvex {

namespace {

// The report's texts, under one translation context.
class ReportTexts {
    Q_DECLARE_TR_FUNCTIONS(ExposureReport)
};

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString or_dash(const std::string& value) {
    return value.empty() ? text(MissingFigure) : text(value);
}

constexpr int TitlePoints = 16, BodyPoints = 10, TablePoints = 9;
constexpr int PageCount = 2;

class ReportPainter {
  public:
    ReportPainter(QPdfWriter& writer, QPainter& painter, const MeasurementReport& report,
                  const ReportFigures& figures)
        : writer_(writer), painter_(painter), report_(report), figures_(figures),
          result_(report.result), probe_(probe_identity(report.measurement->header)) {
        painter_.setFont(page_font(TitlePoints));
        ReportPageRequest request{.width = writer.width(),
                                  .height = writer.height(),
                                  .lineHeight = 0,
                                  .titleHeight = painter_.fontMetrics().height(),
                                  .channels = static_cast<int>(result_.channels.size()),
                                  .firstPageLines = FirstPageFixedLines,
                                  .qualityLines = QualityLines};
        painter_.setFont(page_font(BodyPoints, false));
        request.lineHeight = painter_.fontMetrics().height();
        // A text too long for one line (a long site or schedule, a conclusion) goes on to
        // the next ones: the chart below starts lower.
        page_ = report_layout(request);
        identification_ = identification();
        for (size_t c = 0; c < result_.channels.size(); ++c)
            conclusions_ << conclusion(c);
        for (const int k : result_.uncalibrated)
            conclusions_ << ReportTexts::tr("Radon %1 : voie non étalonnée, aucun résultat.").arg(k);
        if (short_period(result_.first, result_.last, report_.settings.minimumHours))
            conclusions_ << ReportTexts::tr("La mesure a duré %1, moins que la durée minimale de "
                                            "%2 heures : le résultat n'est qu'indicatif, la "
                                            "concentration du radon variant d'un jour à l'autre.")
                                .arg(text(activity_length_text(whole_seconds(result_.last) -
                                                               whole_seconds(result_.first))),
                                     text(format_number(report_.settings.minimumHours)));
        if (const auto month = overdue_maintenance(report_.measurement->header, result_.last))
            notice_ = ReportTexts::tr("Maintenance de la sonde dépassée depuis %1 : le résultat "
                                      "est à confirmer.")
                          .arg(text(*month));
        for (const QStringList* texts : {&identification_, &conclusions_})
            for (const QString& words : *texts)
                request.firstPageLines += wrapped_lines(words, page_.right - page_.left);
        if (!notice_.isEmpty()) {
            painter_.setFont(page_font(BodyPoints));
            request.firstPageLines += noticeLines() + 2;
            painter_.setFont(page_font(BodyPoints, false));
        }
        painter_.setFont(page_font(TablePoints, false));
        for (size_t c = 0; c < result_.channels.size(); ++c)
            meanLines_ = std::max(meanLines_, static_cast<int>(meanCell(c).size()));
        request.firstPageLines += meanLines_ - 1;
        painter_.setFont(page_font(BodyPoints, false));
        page_ = report_layout(request);
    }

    void firstPage() {
        painter_.setFont(page_font(TitlePoints));
        text_at(painter_, page_.left, page_.top, ReportTexts::tr("Rapport de mesure du radon"));

        y_ = page_.bodyTop;
        painter_.setFont(page_font(BodyPoints, false));
        for (const QString& words : identification_)
            wrapped(words);
        skip();
        if (!notice_.isEmpty())
            framedNotice();

        painter_.setFont(page_font(BodyPoints));
        text_at(painter_, page_.left, y_, ReportTexts::tr("Résultats"));
        for (size_t c = 0; c < result_.channels.size(); ++c)
            cell(c, ReportTexts::tr("Radon %1").arg(result_.channels[c].channel));
        y_ += page_.lineStep;
        painter_.setFont(page_font(TablePoints, false));
        meanRow();
        row(ReportTexts::tr("Limite de détection (Sd)"),
            [&](size_t c) { return limit_field_text(figures_.channels[c].activity); });
        row(ReportTexts::tr("Moyenne pendant l'occupation"),
            [&](size_t c) { return concentration_text(result_.channels[c].occupied.mean); });
        row(ReportTexts::tr("Moyenne hors occupation"),
            [&](size_t c) { return concentration_text(result_.channels[c].unoccupied.mean); });
        row(ReportTexts::tr("Rapport occupation / moyenne"),
            [&](size_t c) { return ratio_text(result_.channels[c].ratio); });
        row(ReportTexts::tr("Valeur la plus haute"),
            [&](size_t c) { return concentration_text(result_.channels[c].maxValue); });
        row(ReportTexts::tr("Instant de la valeur la plus haute"),
            [&](size_t c) { return format_date_time(result_.channels[c].maxInstant); });
        row(ReportTexts::tr("Temps au-dessus de la référence"),
            [&](size_t c) { return percentage_text(result_.channels[c].aboveReference); });
        skip();

        painter_.setFont(page_font(BodyPoints));
        line(ReportTexts::tr("Conclusion"));
        painter_.setFont(page_font(BodyPoints, false));
        for (const QString& words : conclusions_)
            wrapped(words);
        skip();

        painter_.setFont(page_font(BodyPoints));
        text_at(painter_, page_.left, page_.concentrationChart.top - page_.lineStep,
                ReportTexts::tr("Concentration en radon sur la période"));
        ConcentrationChart chart;
        std::vector<ConcentrationChart::ChannelCurve> curves;
        for (const ChannelExposure& c : result_.channels)
            curves.push_back(
                {c.channel, exposure_curve(*report_.measurement, c.channel, report_.request)});
        chart.setCurves(curves, report_.request.reference, result_.first, result_.last);
        draw(chart, page_.concentrationChart);
        footer(1);
    }

    void secondPage() {
        for (size_t c = 0; c < result_.channels.size(); ++c) {
            const ChannelExposure& channel = result_.channels[c];
            painter_.setFont(page_font(BodyPoints));
            text_at(painter_, page_.left, page_.profileCaptions[c],
                    ReportTexts::tr("Profil horaire de Radon %1 : moyenne de chaque heure, en "
                                    "semaine et le week-end")
                        .arg(channel.channel));
            ProfileChart chart;
            chart.setProfile(channel.profile, report_.request.reference);
            draw(chart, page_.profileCharts[c]);
        }

        y_ = page_.qualityTop;
        painter_.setFont(page_font(BodyPoints));
        line(ReportTexts::tr("Qualité des données du fichier"));
        painter_.setFont(page_font(BodyPoints, false));
        const LoadFindings& findings = report_.measurement->findings;
        const FindingCounts counts = findings.counts();
        for (int k = 0; k < FindingKindCount; ++k) {
            const auto kind = static_cast<FindingKind>(k);
            line(ReportTexts::tr("%1 : %2")
                     .arg(TForm_Qualite::kindText(kind))
                     .arg(counts.byKind[static_cast<size_t>(k)]));
        }
        line(ReportTexts::tr("%1 mesures chargées, %2 constat(s) au total")
                 .arg(report_.measurement->size())
                 .arg(counts.total));
        footer(2);
    }

  private:
    // The lines above the chart of page 1 besides the identification and the conclusions:
    // the table's heading and eight rows, three blanks, two headings.
    static constexpr int FirstPageFixedLines = 1 + 8 + 3 + 2;
    static constexpr int QualityLines = 1 + FindingKindCount + 1;

    void line(const QString& words) {
        text_at(painter_, page_.left, y_,
                painter_.fontMetrics().elidedText(words, Qt::ElideRight, page_.right - page_.left));
        y_ += page_.lineStep;
    }
    void skip() { y_ += page_.lineStep; }

    int wrapped_lines(const QString& words, int width) const {
        const QFontMetrics metrics = painter_.fontMetrics();
        const QRect needed = metrics.boundingRect(QRect(0, 0, width, 100 * metrics.height()),
                                                  Qt::TextWordWrap, words);
        return std::max(1, (needed.height() + metrics.height() / 2) / metrics.height());
    }
    // A text over as many lines as it needs.
    void wrapped(const QString& words) {
        const int width = page_.right - page_.left;
        const int lines = wrapped_lines(words, width);
        painter_.drawText(QRect(page_.left, y_, width, lines * page_.lineStep), Qt::TextWordWrap,
                          words);
        y_ += lines * page_.lineStep;
    }

    // A channel's mean with its uncertainty, on two lines when its column is too narrow for
    // one: the coverage factor "(k = 2)" goes under the figure.
    QStringList meanCell(size_t c) const {
        const QString words = text(mean_report_text(figures_.channels[c], limit_texts()));
        const int width = page_.columnWidth - page_.lineStep / 2;
        const qsizetype at = words.lastIndexOf(QStringLiteral(" ("));
        if (painter_.fontMetrics().horizontalAdvance(words) <= width || at < 0)
            return {words};
        return {words.left(at), words.mid(at + 1)};
    }
    void meanRow() {
        text_at(painter_, page_.left, y_, ReportTexts::tr("Moyenne"));
        for (size_t c = 0; c < result_.channels.size(); ++c) {
            const QStringList lines = meanCell(c);
            const int top = y_;
            for (const QString& words : lines) {
                cell(c, words);
                y_ += page_.lineStep;
            }
            y_ = top;
        }
        y_ += meanLines_ * page_.lineStep;
    }

    // The notice's text inside its frame: half a line of margin on each side.
    int noticeWidth() const { return page_.right - page_.left - page_.lineStep; }
    int noticeLines() const { return wrapped_lines(notice_, noticeWidth()); }
    // The notice in bold in a frame the width of the text, half a line above and below it,
    // then a blank line.
    void framedNotice() {
        painter_.setFont(page_font(BodyPoints));
        const int lines = noticeLines();
        const int margin = page_.lineStep / 2;
        painter_.drawRect(
            QRect(page_.left, y_, page_.right - page_.left, (lines + 1) * page_.lineStep));
        painter_.drawText(
            QRect(page_.left + margin, y_ + margin, noticeWidth(), lines * page_.lineStep),
            Qt::TextWordWrap, notice_);
        y_ += (lines + 1) * page_.lineStep;
        painter_.setFont(page_font(BodyPoints, false));
        skip();
    }

    static ActivityTexts limit_texts() {
        return {ReportTexts::tr("< Sd").toStdString(),
                ReportTexts::tr("Aucune mesure").toStdString()};
    }

    void cell(size_t column, const QString& words) {
        const int width = page_.columnWidth - page_.lineStep / 2;
        text_at(painter_, page_.columnLeft[column], y_,
                painter_.fontMetrics().elidedText(words, Qt::ElideRight, width));
    }

    template <class Figure> void row(const QString& label, Figure figure) {
        text_at(painter_, page_.left, y_,
                painter_.fontMetrics().elidedText(label, Qt::ElideRight,
                                                  page_.labelWidth - page_.lineStep / 2));
        for (size_t c = 0; c < result_.channels.size(); ++c)
            cell(c, text(figure(c)));
        y_ += page_.lineStep;
    }

    // The probe, the site, the period and what the figures were computed with.
    QStringList identification() const {
        QStringList lines;
        lines << ReportTexts::tr("Sonde n° %1, type %2, version du programme %3")
                     .arg(or_dash(probe_.number), or_dash(probe_.type), or_dash(probe_.firmware));
        lines << ReportTexts::tr("Dernière maintenance : %1 — prochaine maintenance : %2")
                     .arg(or_dash(probe_.lastMaintenance), or_dash(probe_.nextMaintenance));
        lines << ReportTexts::tr("Lieu : %1").arg(or_dash(report_.subject.site));
        const ChannelExposure& any = result_.channels.front();
        QString period =
            ReportTexts::tr("Période : du %1 au %2 (%3), %4 mesures")
                .arg(text(format_date_time(result_.first)), text(format_date_time(result_.last)),
                     text(activity_length_text(whole_seconds(result_.last) -
                                               whole_seconds(result_.first))))
                .arg(any.measures);
        if (any.excluded > 0)
            period +=
                ReportTexts::tr(", %1 point(s) placé(s) à zéro par le chargeur laissé(s) de côté")
                    .arg(any.excluded);
        lines << period;
        lines << ReportTexts::tr("Horaire d'occupation : %1").arg(text(report_.schedule));
        lines << ReportTexts::tr("Niveau de référence : %1")
                     .arg(text(reference_level_text(report_.request.reference)));
        return lines;
    }

    QString conclusion(size_t c) const {
        const ChannelActivity& a = figures_.channels[c].activity;
        const QString channel = ReportTexts::tr("Radon %1").arg(result_.channels[c].channel);
        const QString mean = text(mean_field_text(a, limit_texts()));
        const QString reference = text(reference_level_text(report_.request.reference));
        switch (figures_.channels[c].conclusion) {
        case Conclusion::Below:
            return ReportTexts::tr("%1 : moyenne de %2, inférieure au niveau de référence de %3.")
                .arg(channel, mean, reference);
        case Conclusion::Equal:
            return ReportTexts::tr("%1 : moyenne de %2, égale au niveau de référence de %3.")
                .arg(channel, mean, reference);
        case Conclusion::Above:
            return ReportTexts::tr("%1 : moyenne de %2, supérieure au niveau de référence de %3.")
                .arg(channel, mean, reference);
        case Conclusion::BelowLimit:
            return ReportTexts::tr("%1 : moyenne inférieure à la limite de détection (%2), donc au "
                                   "niveau de référence de %3.")
                .arg(channel, text(limit_field_text(a)), reference);
        case Conclusion::BelowLimitAboveReference:
            return ReportTexts::tr("%1 : moyenne inférieure à la limite de détection (%2), qui "
                                   "dépasse le niveau de référence de %3 : la mesure ne permet pas "
                                   "de conclure.")
                .arg(channel, text(limit_field_text(a)), reference);
        }
        return {};
    }

    void draw(QCustomPlot& chart, const PrintRect& rect) {
        if (!render_chart(painter_, chart, to_rect(rect), writer_.resolution()))
            throw ConversionError(
                ReportTexts::tr(
                    "Le rapport n'a pas pu être écrit : un graphique n'a pas pu être dessiné")
                    .toStdString());
    }

    void footer(int page) {
        painter_.setFont(page_font(TablePoints, false));
        text_at(painter_, page_.left, page_.footerTop,
                ReportTexts::tr("Talvex 2 — rapport de mesure édité le %1 — page %2 / %3")
                    .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))
                    .arg(page)
                    .arg(PageCount));
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    const MeasurementReport& report_;
    const ReportFigures& figures_;
    const ExposureResult& result_;
    const ProbeIdentity probe_;
    QStringList identification_, conclusions_;
    QString notice_;
    // The lines of the means' row.
    int meanLines_ = 1;
    ReportLayout page_;
    int y_ = 0;
};

} // namespace

void write_measurement_report(const fs::path& destination, const MeasurementReport& report,
                              const std::function<void(const fs::path& written)>& beforePlacing) {
    const ReportFigures figures =
        report_figures(report.result, report.request.reference, report.measurement->header,
                       report.labels, report.settings.calibrationUncertainty);
    if (figures.hours < 1)
        throw ConversionError(
            ReportTexts::tr("L'intervalle sélectionné est inférieur à 1 heure").toStdString());
    check_can_write(destination);
    const std::string cannotWrite =
        ReportTexts::tr("Le rapport n'a pas pu être écrit").toStdString();
    write_file_atomically(destination, [&](std::ostream& out) {
        StreamDevice device(out);
        QPdfWriter writer(&device);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(300);
        writer.setTitle(ReportTexts::tr("Rapport de mesure du radon"));
        writer.setCreator(QStringLiteral("Talvex 2"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ConversionError(display_name(destination), 0, cannotWrite);
        ReportPainter pages(writer, painter, report, figures);
        pages.firstPage();
        writer.newPage();
        pages.secondPage();
        if (!painter.end())
            throw ConversionError(display_name(destination), 0, cannotWrite);
    }, beforePlacing);
}

} // namespace talvex
