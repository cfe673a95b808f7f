/*
 * Writes the two-page A4 PDF measurement report. write_measurement_report computes the figures,
 * refuses a selection under one hour, reads the logo and checks the destination. It then renders
 * both pages through ReportPainter into an in-memory QPdfWriter, rewrites the font names and
 * writes the file atomically. ReportPainter's constructor runs firstPage with drawing_ off, from
 * the largest body font downwards, until page 1 ends above textBottom; the caller then calls
 * firstPage and secondPage with drawing on. Every text goes through put, or through a check of
 * drawing_, and moves the shared cursor y_, so the measuring pass and the drawing pass walk the
 * same positions.
 */
#include "report/qt_report.h"

#include "analysis/activity.h"
#include "base/conversion_error.h"
#include "data/instant.h"
#include "data/load_findings.h"
#include "data/measurement.h"
#include "data/number_text.h"
#include "display/qt_exposure_charts.h"
#include "report/pdf_font_names.h"
#include "report/qt_page_drawing.h"
#include "report/report_layout.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace talvex {

namespace {

// The report's texts, under one translation context.
class ReportTexts {
    // Gives every tr call in this file the translation context ExposureReport.
    Q_DECLARE_TR_FUNCTIONS(ExposureReport)
};

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString or_dash(const std::string& value) {
    // An empty value is printed as MissingFigure rather than left blank.
    return value.empty() ? text(MissingFigure) : text(value);
}

} // namespace

// The wording of numbers is itself translated: the decimal separator, the singular rule and the
// words for days, hours and minutes.
NumberWords report_number_words() {
    NumberWords words;
    words.decimalSeparator =
        ReportTexts::tr(",", "The decimal separator of the report's numbers").toStdString();
    // The translation is compared with the untranslated word, so a translator picks the below-two
    // rule by keeping "singulier" and the only-one rule by writing anything else.
    words.belowTwoSingular =
        ReportTexts::tr("singulier", "A quantity below 2 takes the singular (singulier) or "
                                     "only 1 does (any other word)") == QStringLiteral("singulier");
    const auto word = [](const QString& one, const QString& other) {
        return CountedWord{one.toStdString(), other.toStdString()};
    };
    words.day = word(ReportTexts::tr("jour"), ReportTexts::tr("jours"));
    words.hour = word(ReportTexts::tr("heure"), ReportTexts::tr("heures"));
    words.minute = word(ReportTexts::tr("minute"), ReportTexts::tr("minutes"));
    return words;
}

namespace {

// The laboratory's logo, a PNG (or other picture) or an SVG drawing, read before anything is
// written: a report that should carry it and cannot is not written.
class Logo {
  public:
    // An empty path means no logo: size_ stays empty and exists() is false.
    explicit Logo(const fs::path& file) {
        if (file.empty())
            return;
        const auto unreadable = [&](const QString& why) {
            return ConversionError(
                ReportTexts::tr("Le logo du laboratoire (section REPORT, clé Logo du fichier de "
                                "réglages) ne peut pas être lu : %1")
                    .arg(why)
                    .toStdString());
        };
        std::string bytes;
        try {
            // A read failure is thrown again with the settings section and key named in the
            // message.
            bytes = read_file_bytes(file);
        } catch (const ConversionError& error) {
            throw unreadable(QString::fromStdString(error.what()));
        }
        const QByteArray data = QByteArray::fromStdString(bytes);
        const QString name = QString::fromStdString(display_name(file));
        // The extension alone decides: ".svg" in any letter case is parsed as SVG, and any other
        // file goes to QImage's own format detection.
        if (QString::fromStdString(file.extension().string())
                .compare(QStringLiteral(".svg"), Qt::CaseInsensitive) == 0) {
            svg_ = std::make_unique<QSvgRenderer>(data);
            // An SVG without a default size could not be fitted into the header box, so it is
            // refused like an invalid one.
            if (!svg_->isValid() || svg_->defaultSize().isEmpty())
                throw unreadable(ReportTexts::tr("%1 n'est pas un dessin SVG").arg(name));
            size_ = svg_->defaultSize();
        } else {
            image_ = QImage::fromData(data);
            if (image_.isNull())
                throw unreadable(ReportTexts::tr("%1 n'est pas une image PNG").arg(name));
            size_ = image_.size();
        }
    }

    // Both branches of the constructor throw on an empty size, so any logo that was loaded exists.
    bool exists() const { return !size_.isEmpty(); }
    // Its size within `box`, its proportions kept.
    QSize fitted(const QSize& box) const { return size_.scaled(box, Qt::KeepAspectRatio); }
    void draw(QPainter& painter, const QRect& where) const {
        if (svg_) {
            // An SVG is rendered as a drawing into the rectangle, so it keeps its vector form in
            // the PDF.
            svg_->render(&painter, QRectF(where));
            return;
        }
        // Scaled to the page's own detail first, so that a large picture does not weigh the
        // report down.
        painter.drawImage(
            where, image_.scaled(where.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

  private:
    // At most one of image_ and svg_ holds the logo; size_ is its natural size, from which
    // fitted() scales.
    QImage image_;
    std::unique_ptr<QSvgRenderer> svg_;
    QSize size_;
};

// The body font is tried from 10 points down to 7; the title stays at 16 points whatever body font
// is chosen.
constexpr int TitlePoints = 16, LargestBodyPoints = 10, SmallestBodyPoints = 7;
// Used only in the footers' "page n / N"; write_measurement_report draws exactly these two pages.
constexpr int PageCount = 2;
// Past these many lines a free text of the laboratory or the user is cut short, so that
// page 1 always holds everything.
constexpr int MaxAddressLines = 2, MaxFreeTextLines = 4;

// Holds the layout for the body font in force and the cursor y_ that each drawing method moves;
// firstPage starts again from page_.top on every call.
class ReportPainter {
  public:
    ReportPainter(QPdfWriter& writer, QCPPainter& painter, const MeasurementReport& report,
                  const ReportFigures& figures, const Logo& logo)
        : writer_(writer), painter_(painter), report_(report), figures_(figures),
          result_(report.result), probe_(probe_identity(report.measurement->header)), logo_(logo),
          words_(report_number_words()) {
        // The operator named for this measurement takes precedence over the settings' operator.
        operator_ = report_.subject.operatorName.empty() ? report_.settings.operatorName
                                                         : report_.subject.operatorName;
        // The largest body font with which page 1 holds everything.
        for (bodyPoints_ = LargestBodyPoints;; --bodyPoints_) {
            // setUp rebuilds the layout for this size, then firstPage only moves y_. If page 1
            // ends below textBottom at 10 points but fits at 9, the loop stops at 9; at 7 points
            // it stops whether or not the page fits.
            setUp();
            drawing_ = false;
            firstPage();
            // Drawing is turned back on, so the caller's calls to firstPage and secondPage paint.
            drawing_ = true;
            if (y_ <= page_.textBottom || bodyPoints_ == SmallestBodyPoints)
                break;
        }
    }

    void firstPage() {
        // Resetting y_ here makes the drawing pass start where the measuring pass started.
        y_ = page_.top;
        header();
        painter_.setFont(page_font(TitlePoints));
        put(page_.left, y_, ReportTexts::tr("Rapport de mesure du radon"));
        y_ += page_.titleStep;

        heading(ReportTexts::tr("Mesure"));
        // Each line of the measurement section wraps to at most MaxFreeTextLines lines.
        for (const QString& words : measurementLines())
            wrapped(words, MaxFreeTextLines);
        skip();

        heading(ReportTexts::tr("Appareil de mesure"));
        line(ReportTexts::tr("Sonde n° %1, type %2, version du programme %3")
                 .arg(or_dash(probe_.number), or_dash(probe_.type), or_dash(probe_.firmware)));
        line(ReportTexts::tr("Dernière maintenance : %1 — prochaine maintenance : %2")
                 .arg(or_dash(probe_.lastMaintenance), or_dash(probe_.nextMaintenance)));
        skip();
        // The framed notice appears only when overdue_maintenance gives a month for the period's
        // last instant.
        if (const auto month = overdue_maintenance(report_.measurement->header, result_.last))
            framedNotice(ReportTexts::tr("Maintenance de la sonde dépassée depuis %1 : le "
                                         "résultat est à confirmer.")
                             .arg(text(*month)));

        heading(ReportTexts::tr("Méthode"));
        // The method text gets two more lines than the other free texts.
        wrapped(method(), MaxFreeTextLines + 2);
        skip();

        results();
        skip();

        heading(ReportTexts::tr("Conclusion"));
        for (const QString& words : conclusions())
            wrapped(words, MaxFreeTextLines);
        footer(1);
    }

    void secondPage() {
        // Page 2's captions and charts sit at fixed positions from page_; only the closing block
        // below uses y_.
        painter_.setFont(page_font(bodyPoints_));
        QString caption = ReportTexts::tr("Concentration en radon sur la période");
        if (daily())
            caption = ReportTexts::tr("Concentration en radon sur la période : moyenne et plage "
                                      "de chaque jour");
        put(page_.left, page_.concentrationCaption, caption);
        ConcentrationChart concentration;
        concentration.setLook(ConcentrationChart::Look::Paper);
        if (daily()) {
            std::vector<ConcentrationChart::ChannelDays> days;
            // Each channel's exposure curve is reduced by daily_ranges to one entry per day.
            for (const ChannelExposure& c : result_.channels)
                days.push_back({c.channel, daily_ranges(exposure_curve(
                                               *report_.measurement, c.channel, report_.request))});
            concentration.setDailyRanges(days, report_.request.reference, result_.first,
                                         result_.last);
        } else {
            std::vector<ConcentrationChart::ChannelCurve> curves;
            for (const ChannelExposure& c : result_.channels)
                curves.push_back(
                    {c.channel, exposure_curve(*report_.measurement, c.channel, report_.request)});
            concentration.setCurves(curves, report_.request.reference, result_.first, result_.last);
        }
        // Drawn as lines and texts at the writer's resolution, so the chart stays sharp in the
        // PDF.
        draw_chart(painter_, concentration, to_rect(page_.concentrationChart),
                   writer_.resolution());

        for (size_t c = 0; c < result_.channels.size(); ++c) {
            const ChannelExposure& channel = result_.channels[c];
            painter_.setFont(page_font(bodyPoints_));
            // report_layout gives one profile caption and chart position per channel, from the
            // channel count in the request.
            put(page_.left, page_.profileCaptions[c],
                ReportTexts::tr("Profil horaire de Radon %1 : moyenne de chaque heure, en "
                                "semaine et le week-end")
                    .arg(channel.channel));
            ProfileChart chart;
            chart.setProfile(channel.profile, report_.request.reference);
            draw_chart(painter_, chart, to_rect(page_.profileCharts[c]), writer_.resolution());
        }

        // closingTop was computed by report_layout from the closing lines counted in setUp, so
        // this block fits above the footer.
        y_ = page_.closingTop;
        heading(ReportTexts::tr("Qualité des données"));
        for (const QString& words : qualityLines())
            wrapped(words, MaxFreeTextLines);
        skip();
        signature();
        footer(2);
    }

  private:
    // The fonts, the page's layout and what depends on them, for the body font in force.
    void setUp() {
        // The layout is computed twice. The first pass gives the text width at which the quality
        // lines are wrapped and counted; the second gives closingTop room for them.
        painter_.setFont(page_font(TitlePoints));
        // lineHeight is filled in below, once the regular body font is set.
        ReportPageRequest request{.width = writer_.width(),
                                  .height = writer_.height(),
                                  .lineHeight = 0,
                                  .titleHeight = painter_.fontMetrics().height(),
                                  .channels = static_cast<int>(result_.channels.size()),
                                  .closingLines = 0};
        painter_.setFont(page_font(bodyPoints_, false));
        request.lineHeight = painter_.fontMetrics().height();
        page_ = report_layout(request);
        int closing = 1;
        // closing starts at 1 for the heading, and each quality line counts at most
        // MaxFreeTextLines, as wrapped draws it. With quality lines of 1 and 2 lines, closing is 4
        // and closingLines is 4 + 1 + 6 = 11.
        for (const QString& words : qualityLines())
            closing += std::min(wrapped_lines(words, page_.right - page_.left), MaxFreeTextLines);
        request.closingLines = closing + 1 + SignatureLines;
        page_ = report_layout(request);
        // meanLines_ is measured in the table's font, one point smaller than the body, as results
        // draws it.
        painter_.setFont(page_font(bodyPoints_ - 1, false));
        meanLines_ = 1;
        for (size_t c = 0; c < result_.channels.size(); ++c)
            meanLines_ = std::max(meanLines_, static_cast<int>(meanCell(c).size()));
    }

    // Over two weeks a chart shows the daily means and ranges rather than every measure.
    bool daily() const { return result_.last - result_.first > DailyChartDays; }

    // All the page's text passes through here, so the measuring pass draws nothing while y_ still
    // advances.
    void put(int x, int y, const QString& words) {
        if (drawing_)
            text_at(painter_, x, y, words);
    }
    // Always a single line, cut with an ellipsis at the text width, never wrapped.
    void line(const QString& words) {
        put(page_.left, y_,
            painter_.fontMetrics().elidedText(words, Qt::ElideRight, page_.right - page_.left));
        y_ += page_.lineStep;
    }
    void skip() { y_ += page_.lineStep; }
    // Bold for the heading, then back to the regular body font that the following text expects.
    void heading(const QString& words) {
        painter_.setFont(page_font(bodyPoints_));
        line(words);
        painter_.setFont(page_font(bodyPoints_, false));
    }

    // Measures in a box 100 lines tall so the height is not clipped, then rounds to the nearest
    // whole line. A needed height of 2.6 line heights gives (2.6 + 0.5) / 1 = 3; empty text still
    // counts as one line.
    int wrapped_lines(const QString& words, int width) const {
        const QFontMetrics metrics = painter_.fontMetrics();
        const QRect needed = metrics.boundingRect(QRect(0, 0, width, 100 * metrics.height()),
                                                  Qt::TextWordWrap, words);
        return std::max(1, (needed.height() + metrics.height() / 2) / metrics.height());
    }
    // A text over as many lines as it needs, up to `most` (what does not fit then left out).
    void wrapped(const QString& words, int most, int indent = 0) {
        const int left = page_.left + indent;
        const int width = page_.right - left;
        // kept already ends in an ellipsis when the text runs past `most` lines, so a box of
        // `lines` rows holds it all.
        const QString kept = first_lines(words, width, most);
        const int lines = std::min(wrapped_lines(kept, width), most);
        if (drawing_)
            painter_.drawText(QRect(left, y_, width, lines * page_.lineStep), Qt::TextWordWrap,
                              kept);
        y_ += wrapped_height(lines);
    }
    // The text of its first `most` lines at that width, the last one cut short with an
    // ellipsis when more would follow.
    QString first_lines(const QString& words, int width, int most) const {
        // The text is laid out with the painter's font on the PDF device, at the resolution the
        // page is drawn at.
        QTextLayout layout(words, painter_.font(), painter_.device());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QString kept;
        int count = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (++count == most) {
                const QString rest = words.mid(line.textStart());
                kept += painter_.fontMetrics().elidedText(rest, Qt::ElideRight, width);
                break;
            }
            // The kept lines are joined without separators; the word wrap of drawText breaks them
            // again.
            kept += words.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        return kept;
    }
    // The lines of a paragraph lie at the font's own spacing, closer than the report's
    // lines; after it, the usual step.
    int wrapped_height(int lines) const {
        // 3 lines take two of the font's line spacings plus one lineStep; 1 line takes only
        // lineStep.
        return (lines - 1) * painter_.fontMetrics().lineSpacing() + page_.lineStep;
    }

    // The laboratory's logo at the top left, its name and address beside it, and the
    // report's number at the top right; under them the title.
    void header() {
        const int step = page_.lineStep;
        const int width = page_.right - page_.left;
        int textLeft = page_.left, bottom = page_.top;
        if (logo_.exists()) {
            // The logo fits a box a quarter of the text width wide and three line steps tall,
            // keeping its proportions; the texts beside it start one step to its right.
            const QSize size = logo_.fitted(QSize(width / 4, 3 * step));
            if (drawing_)
                logo_.draw(painter_, QRect(QPoint(page_.left, page_.top), size));
            textLeft += size.width() + step;
            bottom = std::max(bottom, page_.top + size.height());
        }
        QStringList number;
        // The report number, and from version 2 on the version it replaces, are right-aligned at
        // the top. The first line is bold, and the font turns regular after it for any line that
        // follows.
        if (report_.number) {
            number
                << ReportTexts::tr("Rapport n° %1").arg(text(report_number_text(*report_.number)));
            if (report_.number->version > 1)
                number << ReportTexts::tr("version %1, remplace la version %2")
                              .arg(report_.number->version)
                              .arg(report_.number->version - 1);
        }
        // numberWidth is measured in the same fonts the lines are drawn in, and it keeps the
        // laboratory's texts clear of the number.
        int numberWidth = 0;
        painter_.setFont(page_font(bodyPoints_));
        for (const QString& words : number)
            numberWidth = std::max(numberWidth, painter_.fontMetrics().horizontalAdvance(words));
        int y = page_.top;
        for (const QString& words : number) {
            put(page_.right - painter_.fontMetrics().horizontalAdvance(words), y, words);
            y += step;
            painter_.setFont(page_font(bodyPoints_, false));
        }
        bottom = std::max(bottom, y);

        // When there is no number, numberWidth is zero and the laboratory's texts run to the right
        // edge.
        const int textWidth = page_.right - textLeft - (numberWidth > 0 ? numberWidth + step : 0);
        y = page_.top;
        if (!report_.settings.laboratory.empty()) {
            // The laboratory's name is one point larger than the body and cut to one line.
            painter_.setFont(page_font(bodyPoints_ + 1));
            put(textLeft, y,
                painter_.fontMetrics().elidedText(text(report_.settings.laboratory), Qt::ElideRight,
                                                  textWidth));
            y += page_.lineStep;
        }
        painter_.setFont(page_font(bodyPoints_, false));
        if (!report_.settings.address.empty()) {
            const QString address = text(report_.settings.address);
            // The address is held to MaxAddressLines lines.
            const QString kept = first_lines(address, textWidth, MaxAddressLines);
            const int lines = std::min(wrapped_lines(kept, textWidth), MaxAddressLines);
            if (drawing_)
                painter_.drawText(QRect(textLeft, y, textWidth, lines * step), Qt::TextWordWrap,
                                  kept);
            y += wrapped_height(lines);
        }
        bottom = std::max(bottom, y);
        // The title goes one step below the lowest of logo, number and address; when the header is
        // empty, bottom stays at page_.top and the title starts at the top.
        y_ = bottom > page_.top ? bottom + step : page_.top;
    }

    // For whom, where, by whom and when: the blank ones left out, the site always said.
    QStringList measurementLines() const {
        const ReportSubject& s = report_.subject;
        QStringList lines;
        if (!s.client.empty())
            lines << ReportTexts::tr("Client : %1").arg(text(s.client));
        if (!s.address.empty())
            lines << ReportTexts::tr("Adresse : %1").arg(text(s.address));
        lines << ReportTexts::tr("Lieu : %1").arg(or_dash(s.site));
        QStringList place;
        if (!s.building.empty())
            place << ReportTexts::tr("Bâtiment : %1").arg(text(s.building));
        if (!s.floor.empty())
            place << ReportTexts::tr("Étage : %1").arg(text(s.floor));
        if (!s.room.empty())
            place << ReportTexts::tr("Pièce : %1").arg(text(s.room));
        if (!place.isEmpty())
            lines << place.join(QStringLiteral(" — "));
        if (!operator_.empty())
            lines << ReportTexts::tr("Opérateur : %1").arg(text(operator_));
        if (!s.conditions.empty())
            lines << ReportTexts::tr("Conditions observées : %1").arg(text(s.conditions));
        // The period's length and its count of measures come from the first channel; front() needs
        // result_.channels to hold at least one.
        const ChannelExposure& any = result_.channels.front();
        const QString length =
            text(duration_text(whole_seconds(result_.last) - whole_seconds(result_.first), words_));
        // Singular or plural is chosen by the translated rule from report_number_words.
        lines << (takes_singular(static_cast<double>(any.measures), words_)
                      ? ReportTexts::tr("Période : du %1 au %2 (%3), %4 mesure")
                      : ReportTexts::tr("Période : du %1 au %2 (%3), %4 mesures"))
                     .arg(text(format_date_time(result_.first)),
                          text(format_date_time(result_.last)), length)
                     .arg(any.measures);
        lines << ReportTexts::tr("Horaire d'occupation : %1").arg(text(report_.schedule));
        lines << ReportTexts::tr("Niveau de référence : %1").arg(reference());
        return lines;
    }

    // Numbers in the program's text form are passed through with_decimal_separator using the
    // report's translated separator.
    QString number(const std::string& programText) const {
        return text(with_decimal_separator(programText, words_.decimalSeparator));
    }
    QString reference() const { return number(reference_level_text(report_.request.reference)); }

    QString method() const {
        // The settings' own method text replaces the standard paragraph whole.
        if (!report_.settings.method.empty())
            return text(report_.settings.method);
        QString period = text(MissingFigure);
        // A period the header cannot give as a number leaves MissingFigure in the text instead of
        // failing the report.
        try {
            period = number(format_number(report_.measurement->header.decimal(entry::Period)));
        } catch (const ConversionError&) {
        }
        return ReportTexts::tr(
                   "La concentration du radon dans l'air a été mesurée en continu avec un "
                   "moniteur actif, une mesure toutes les %1 minutes. La moyenne est celle des "
                   "mesures de la période ; son incertitude élargie U (k = 2) réunit celle du "
                   "comptage, celle du bruit de fond de la sonde et celle de son étalonnage "
                   "(%2 %). La limite de détection (Sd) est celle de la durée de la mesure.")
            .arg(period, number(format_number(report_.settings.calibrationUncertainty)));
    }

    void results() {
        // The header row puts "Résultats" in bold in the label column and one "Radon n" per
        // channel column; the rows below are one point smaller.
        painter_.setFont(page_font(bodyPoints_));
        put(page_.left, y_, ReportTexts::tr("Résultats"));
        for (size_t c = 0; c < result_.channels.size(); ++c)
            cell(c, ReportTexts::tr("Radon %1").arg(result_.channels[c].channel));
        y_ += page_.lineStep;
        painter_.setFont(page_font(bodyPoints_ - 1, false));
        // The mean row comes first, because it alone may take two lines.
        meanRow();
        row(ReportTexts::tr("Limite de détection (Sd)"),
            [&](size_t c) { return text(limit_field_text(figures_.channels[c].activity)); });
        row(ReportTexts::tr("Moyenne pendant l'occupation"),
            [&](size_t c) { return text(concentration_text(result_.channels[c].occupied.mean)); });
        row(ReportTexts::tr("Moyenne hors occupation"), [&](size_t c) {
            return text(concentration_text(result_.channels[c].unoccupied.mean));
        });
        row(ReportTexts::tr("Rapport occupation / moyenne"),
            [&](size_t c) { return number(ratio_text(result_.channels[c].ratio)); });
        row(ReportTexts::tr("Valeur la plus haute"),
            [&](size_t c) { return text(concentration_text(result_.channels[c].maxValue)); });
        row(ReportTexts::tr("Instant de la valeur la plus haute"),
            [&](size_t c) { return text(format_date_time(result_.channels[c].maxInstant)); });
        row(ReportTexts::tr("Temps au-dessus de la référence"),
            [&](size_t c) { return number(percentage_text(result_.channels[c].aboveReference)); });
        painter_.setFont(page_font(bodyPoints_, false));
    }

    // A channel's mean with its uncertainty, on two lines when its column is too narrow for
    // one: the coverage factor "(k = 2)" goes under the figure.
    QStringList meanCell(size_t c) const {
        // Split at the last " (" only when the whole text overflows the column. The space is
        // dropped, so the second line starts at the parenthesis; a text with no " (" stays one
        // line and is elided by cell.
        const QString words = text(mean_report_text(figures_.channels[c], limit_texts()));
        // Columns keep half a line step free on their right, as cell does.
        const int width = page_.columnWidth - page_.lineStep / 2;
        const qsizetype at = words.lastIndexOf(QStringLiteral(" ("));
        if (painter_.fontMetrics().horizontalAdvance(words) <= width || at < 0)
            return {words};
        return {words.left(at), words.mid(at + 1)};
    }
    void meanRow() {
        put(page_.left, y_, ReportTexts::tr("Moyenne"));
        // Each channel's lines start from the same top. y_ then moves by meanLines_, the most
        // lines any channel needs as counted in setUp, so the rows below line up.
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

    // A notice in bold in a frame the width of the text, half a line above and below it,
    // then a blank line.
    void framedNotice(const QString& notice) {
        painter_.setFont(page_font(bodyPoints_));
        // The text is a line step narrower than the frame, leaving half a step of margin on each
        // side.
        const int width = page_.right - page_.left - page_.lineStep;
        const int lines = wrapped_lines(notice, width);
        const int margin = page_.lineStep / 2;
        if (drawing_) {
            painter_.drawRect(
                QRect(page_.left, y_, page_.right - page_.left, (lines + 1) * page_.lineStep));
            painter_.drawText(
                QRect(page_.left + margin, y_ + margin, width, lines * page_.lineStep),
                Qt::TextWordWrap, notice);
        }
        y_ += (lines + 1) * page_.lineStep;
        painter_.setFont(page_font(bodyPoints_, false));
        skip();
    }

    // The translated words that mean_report_text uses for a mean below the detection limit and for
    // a channel with no measure.
    static ActivityTexts limit_texts() {
        return {ReportTexts::tr("< Sd").toStdString(),
                ReportTexts::tr("Aucune mesure").toStdString()};
    }

    void cell(size_t column, const QString& words) {
        // Each cell is cut to its column's width less half a line step.
        const int width = page_.columnWidth - page_.lineStep / 2;
        put(page_.columnLeft[column], y_,
            painter_.fontMetrics().elidedText(words, Qt::ElideRight, width));
    }

    // figure(c) gives the text for channel c; the label is cut to the label column less half a
    // step.
    template <class Figure> void row(const QString& label, Figure figure) {
        put(page_.left, y_,
            painter_.fontMetrics().elidedText(label, Qt::ElideRight,
                                              page_.labelWidth - page_.lineStep / 2));
        for (size_t c = 0; c < result_.channels.size(); ++c)
            cell(c, figure(c));
        y_ += page_.lineStep;
    }

    // One conclusion for the place, from its highest channel (the others stay in the
    // table), with the laboratory's advice when the level is exceeded; then the channels
    // left out and a word on a period too short.
    QStringList conclusions() const {
        QStringList lines;
        size_t highest = 0;
        // Ties go to the earlier channel, since only a strictly greater mean replaces the one
        // held.
        for (size_t c = 1; c < figures_.channels.size(); ++c)
            if (figures_.channels[c].activity.mean.value >
                figures_.channels[highest].activity.mean.value)
                highest = c;
        lines << conclusion(highest);
        // The advice follows only when that channel's conclusion is Above; the settings'
        // recommendation replaces the standard advice.
        if (figures_.channels[highest].conclusion == Conclusion::Above)
            lines << (report_.settings.recommendation.empty()
                          ? ReportTexts::tr(
                                "Il est recommandé de rechercher les entrées du radon dans le "
                                "bâtiment, d'améliorer l'étanchéité entre le sol et le "
                                "bâtiment ainsi que l'aération ou la ventilation, puis de "
                                "vérifier l'effet des travaux par une nouvelle mesure.")
                          : text(report_.settings.recommendation));
        // Each channel listed in result_.uncalibrated gets its own line.
        for (const int k : result_.uncalibrated)
            lines << ReportTexts::tr("Radon %1 : voie non étalonnée, aucun résultat.").arg(k);
        if (short_period(result_.first, result_.last, report_.settings.minimumHours)) {
            const double hours = report_.settings.minimumHours;
            lines << (takes_singular(hours, words_)
                          ? ReportTexts::tr("La mesure a duré %1, moins que la durée minimale de "
                                            "%2 heure : le résultat n'est qu'indicatif, la "
                                            "concentration du radon variant d'un jour à l'autre.")
                          : ReportTexts::tr("La mesure a duré %1, moins que la durée minimale de "
                                            "%2 heures : le résultat n'est qu'indicatif, la "
                                            "concentration du radon variant d'un jour à l'autre."))
                         .arg(text(duration_text(whole_seconds(result_.last) -
                                                     whole_seconds(result_.first),
                                                 words_)),
                              number(format_number(hours)));
        }
        return lines;
    }

    QString conclusion(size_t c) const {
        const ChannelActivity& a = figures_.channels[c].activity;
        const QString channel = ReportTexts::tr("Radon %1").arg(result_.channels[c].channel);
        const QString mean = text(mean_report_text(figures_.channels[c], limit_texts()));
        // One text per Conclusion value; the below-limit cases give the detection limit in place
        // of the mean.
        switch (figures_.channels[c].conclusion) {
        case Conclusion::Below:
            return ReportTexts::tr("%1 : moyenne de %2, inférieure au niveau de référence de %3.")
                .arg(channel, mean, reference());
        case Conclusion::Equal:
            return ReportTexts::tr("%1 : moyenne de %2, égale au niveau de référence de %3.")
                .arg(channel, mean, reference());
        case Conclusion::Above:
            return ReportTexts::tr("%1 : moyenne de %2, supérieure au niveau de référence de %3.")
                .arg(channel, mean, reference());
        case Conclusion::BelowLimit:
            return ReportTexts::tr("%1 : moyenne inférieure à la limite de détection (%2), donc au "
                                   "niveau de référence de %3.")
                .arg(channel, text(limit_field_text(a)), reference());
        case Conclusion::BelowLimitAboveReference:
            return ReportTexts::tr("%1 : moyenne inférieure à la limite de détection (%2), qui "
                                   "dépasse le niveau de référence de %3 : la mesure ne permet pas "
                                   "de conclure.")
                .arg(channel, text(limit_field_text(a)), reference());
        }
        // Reached only for a value outside the enumeration, and then it gives an empty line.
        return {};
    }

    // How many of the period's measures count, and where the record was interrupted (the
    // zero points the loader placed), in a client's words.
    QStringList qualityLines() const {
        const ChannelExposure& any = result_.channels.front();
        // Valid measures against valid plus excluded: 330 measures and 6 excluded give "Mesures
        // valides : 330 sur 336".
        const QString valid = ReportTexts::tr("Mesures valides : %1 sur %2")
                                  .arg(any.measures)
                                  .arg(any.measures + any.excluded);
        const std::vector<MeasureInterruption> stretches =
            measure_interruptions(*report_.measurement, report_.request);
        QStringList lines;
        if (stretches.empty()) {
            lines << ReportTexts::tr("%1 ; aucune interruption").arg(valid);
        } else {
            // At most three interruptions are listed by date, with an ellipsis after them when
            // there are more; the counts still cover every interruption.
            constexpr size_t Listed = 3;
            QStringList when;
            for (size_t i = 0; i < stretches.size() && i < Listed; ++i) {
                const MeasureInterruption& s = stretches[i];
                // An interruption of a single value is given by one instant, a longer one by its
                // first and last.
                when << (s.values == 1 ? ReportTexts::tr("le %1").arg(minute_text(s.first))
                                       : ReportTexts::tr("du %1 au %2")
                                             .arg(minute_text(s.first), minute_text(s.last)));
            }
            if (stretches.size() > Listed)
                when << QStringLiteral("…");
            size_t values = 0;
            for (const MeasureInterruption& s : stretches)
                values += s.values;
            const QString interruptions =
                (takes_singular(static_cast<double>(stretches.size()), words_)
                     ? ReportTexts::tr("%1 interruption de la mesure (%2)")
                     : ReportTexts::tr("%1 interruptions de la mesure (%2)"))
                    .arg(stretches.size())
                    .arg(when.join(QStringLiteral(", ")));
            const QString excluded = (takes_singular(static_cast<double>(values), words_)
                                          ? ReportTexts::tr("%1 valeur exclue")
                                          : ReportTexts::tr("%1 valeurs exclues"))
                                         .arg(values);
            lines << ReportTexts::tr("%1 ; %2 : %3").arg(valid, interruptions, excluded);
        }
        // Values the loader's findings counted as unreadable get one more line.
        const long unreadable = report_.measurement->findings.counts()
                                    .byKind[static_cast<size_t>(FindingKind::UnreadableValue)];
        if (unreadable > 0)
            lines << (takes_singular(static_cast<double>(unreadable), words_)
                          ? ReportTexts::tr("%1 valeur illisible dans le fichier de la sonde, "
                                            "remplacée par la précédente de sa série.")
                          : ReportTexts::tr("%1 valeurs illisibles dans le fichier de la sonde, "
                                            "remplacées par la précédente de leur série."))
                         .arg(unreadable);
        return lines;
    }
    static QString minute_text(double instant) { return text(format_date_time(instant)).left(16); }

    // Who measured, when the report was written, and room to sign.
    static constexpr int SignatureLines = 6;
    // Takes six lines, SignatureLines: heading, operator, date, two blank lines and the signing
    // line. setUp adds them to the closing block.
    void signature() {
        heading(ReportTexts::tr("Signature"));
        line(ReportTexts::tr("Opérateur : %1").arg(or_dash(operator_)));
        line(ReportTexts::tr("Date : %1")
                 .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        // Two lines of room above the line to sign on.
        y_ += 2 * page_.lineStep;
        const QString label = ReportTexts::tr("Signature :");
        put(page_.left, y_, label);
        if (drawing_) {
            // The signing line starts half a step after the label and runs to the middle of the
            // text width, on the label's baseline.
            const int x =
                page_.left + painter_.fontMetrics().horizontalAdvance(label) + page_.lineStep / 2;
            const int baseline = y_ + painter_.fontMetrics().ascent();
            painter_.drawLine(
                QLineF(x, baseline, page_.left + (page_.right - page_.left) / 2, baseline));
        }
        y_ += page_.lineStep;
    }

    // Without a report number the footer has another wording; both give today's date and page n of
    // PageCount.
    void footer(int page) {
        painter_.setFont(page_font(bodyPoints_ - 1, false));
        const QString date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        put(page_.left, page_.footerTop,
            report_.number
                ? ReportTexts::tr("Rapport n° %1 — Talvex 2, édité le %2 — page %3 / %4")
                      .arg(text(report_number_text(*report_.number)), date)
                      .arg(page)
                      .arg(PageCount)
                : ReportTexts::tr("Talvex 2 — rapport de mesure édité le %1 — page %2 / %3")
                      .arg(date)
                      .arg(page)
                      .arg(PageCount));
        painter_.setFont(page_font(bodyPoints_, false));
    }

    // The writer, painter, report, figures and logo are held by reference and must outlive the
    // ReportPainter.
    QPdfWriter& writer_;
    QCPPainter& painter_;
    const MeasurementReport& report_;
    const ReportFigures& figures_;
    const ExposureResult& result_;
    const ProbeIdentity probe_;
    const Logo& logo_;
    const NumberWords words_;
    std::string operator_;
    int bodyPoints_ = LargestBodyPoints;
    // Only measuring, while the body font is chosen.
    bool drawing_ = true;
    // The lines of the means' row.
    int meanLines_ = 1;
    // Rebuilt by setUp for each body font tried; after the constructor it is the layout of the
    // chosen font.
    ReportLayout page_;
    // The vertical cursor, in device pixels, shared by every method that places text.
    int y_ = 0;
};

} // namespace

void write_measurement_report(const fs::path& destination, const MeasurementReport& report,
                              const std::function<void(const fs::path& written)>& beforePlacing) {
    // The figures are computed first, so a selection under one hour fails before the logo is read
    // or the destination checked.
    const ReportFigures figures =
        report_figures(report.result, report.request.reference, report.measurement->header,
                       report.labels, report.settings.calibrationUncertainty);
    if (figures.hours < 1)
        throw ConversionError(
            ReportTexts::tr("L'intervalle sélectionné est inférieur à 1 heure").toStdString());
    // The logo is read and check_can_write runs before any PDF is made, so these failures leave
    // nothing written.
    const Logo logo(report.settings.logo);
    check_can_write(destination);
    const std::string cannotWrite =
        ReportTexts::tr("Le rapport n'a pas pu être écrit").toStdString();
    // The document is made in memory (a few hundred kilobytes), its font names mended, then
    // written out whole.
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // A4 portrait without margins at 300 dots per inch; report_layout places everything from
        // the full page size.
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(300);
        writer.setTitle(ReportTexts::tr("Rapport de mesure du radon"));
        writer.setCreator(QStringLiteral("Talvex 2"));
        QCPPainter painter;
        // A painter that cannot begin or end on the buffer gives the same error, naming the
        // destination.
        if (!painter.begin(&writer))
            throw ConversionError(display_name(destination), 0, cannotWrite);
        // The constructor picks the body font by a measuring pass, and these two calls then draw
        // the pages.
        ReportPainter pages(writer, painter, report, figures, logo);
        pages.firstPage();
        writer.newPage();
        pages.secondPage();
        if (!painter.end())
            throw ConversionError(display_name(destination), 0, cannotWrite);
    }
    // The whole document is rewritten by with_subset_font_names before it is written out.
    const std::string pdf = with_subset_font_names(document.toStdString());
    write_file_atomically(destination, [&](std::ostream& out) { out << pdf; }, beforePlacing);
}

} // namespace talvex
