// "Imprimer" on the shipped sample, printed to a PDF file offscreen and read back with
// pdftotext: the heading with the comment and the probe's identification, the legends, the
// strip titles and the footer; the document title and the landscape page; the printer's
// orientation after the job, also after a failure; cancelling; when the entry is enabled.
#include "display/panel_display.h"
#include "display/qt_chart.h"
#include "display/qt_chart_area.h"
#include "display/sample_main_window.h"
#include "report/panel_print.h"
#include "report/print_layout.h"
#include "report/qt_page_drawing.h"
#include "report/qt_print.h"
#include "support/widget_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

using namespace talvex;
using namespace talvex::testing;

namespace {

class Printing : public SampleMainWindow {
protected:
    Printing() {
        openSample();
        print = window->printCommand();
        print->printer().setPageOrientation(QPageLayout::Portrait);
        print->runPrintDialog = [this](QPrinter& printer) {
            ++dialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf.string()));
            return confirmDialog;
        };
    }

    // When the comment window shows, types `comment` and presses "Imprimer", or closes it
    // when `press` is false.
    void answerCommentWindow(const QString& comment, bool press = true) {
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, comment, press, poll] {
            TForm_Print* form = print->form();
            if (!form->isVisible()) {
                QTimer::singleShot(10, *poll);
                return;
            }
            seenComment = form->PrintTitleEdit->text();
            form->PrintTitleEdit->setText(comment);
            if (press)
                form->PrintButton->click();
            else
                form->reject();
        };
        QTimer::singleShot(0, *poll);
    }

    // The page's text, blanks folded, and the ligatures the font draws for "ff", "fi" and
    // "fl" (a file name in the footer may hold them) read as their letters.
    std::string pageText() const {
        QString text = QString::fromStdString(output_of("pdftotext -layout '" + pdf.string() + "' -"));
        text.replace(QChar(0xFB00), QStringLiteral("ff"))
            .replace(QChar(0xFB01), QStringLiteral("fi"))
            .replace(QChar(0xFB02), QStringLiteral("fl"));
        return text.simplified().toStdString();
    }

    PrintCommand* print = nullptr;
    fs::path pdf = dir / "page.pdf";
    bool confirmDialog = true;
    int dialogs = 0;
    QString seenComment;
};

} // namespace

TEST_F(Printing, PrintsTheChartWindowsOnALandscapePageWithHeadingLegendsAndFooter) {
    answerCommentWindow(QStringLiteral("Cave Nord Lyon"));
    window->action("Imprimer")->trigger();
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = pageText();
    for (const char* expected : {
             "Lieu : Cave Nord Lyon Type de sonde : 3 N° Sonde : 0142 Période (mn) : 60 Cumul : 1",
             "Radon 1 (Bq/m³) Lissage = 0", "Radon 2 (Bq/m³) Lissage = 0",
             "Température (°C) Lissage = 0", "Humidité (%) Lissage = 0", "Pompe", "Cnx."})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin: " << text;
    const std::string footer = "Talvex 2 - Version 1.7.2 - " + sampleFile().toStdString();
    EXPECT_EQ(text.substr(text.size() - footer.size()), footer) << text;

    const std::string info = output_of("pdfinfo '" + pdf.string() + "'");
    EXPECT_NE(info.find("Title:           Pelinor HR"), std::string::npos) << info;
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts")).match(QString::fromStdString(info));
    ASSERT_TRUE(size.hasMatch()) << info;
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());

    // The user's orientation is back, the charts and the main window as they were.
    EXPECT_EQ(print->printer().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(print->form()->comment(), QStringLiteral("Cave Nord Lyon"));

    // The field keeps the comment for the next job.
    answerCommentWindow(QString());
    window->action("Imprimer")->trigger();
    EXPECT_EQ(seenComment, QStringLiteral("Cave Nord Lyon"));
    EXPECT_NE(pageText().find("Lieu : Type de sonde : 3"), std::string::npos);
}

TEST_F(Printing, AFailedJobIsReportedAndRestoresTheOrientation) {
    pdf = dir / "missing folder" / "page.pdf";
    answerCommentWindow(QStringLiteral("Sous-sol"));
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    window->action("Imprimer")->trigger();
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_TRUE(seen->text.contains(QString::fromStdString(pdf.string()))) << seen->text.toStdString();
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(print->printer().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->isEnabled());
}

// Printed to a PDF file on a full disk: the job fails and says why, the older file is kept
// whole, nothing of the new one is left.
TEST_F(Printing, APdfThatCannotBeWrittenWholeKeepsTheOldFile) {
    SmallFileSystem small(dir / "petit", 300 * 1024);
    if (!small.available())
        GTEST_SKIP() << small.why();
    pdf = small / "page.pdf";
    write_bytes(pdf, "ancienne page");
    small.fill();
    answerCommentWindow(QStringLiteral("Cave"));
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    window->action("Imprimer")->trigger();
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_TRUE(seen->text.contains(QStringLiteral("No space left on device"))) << seen->text.toStdString();
    EXPECT_EQ(read_bytes(pdf), "ancienne page");
    for (const auto& entry : fs::directory_iterator(small.path()))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    EXPECT_EQ(print->printer().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(Printing, ClosingTheCommentWindowOrCancellingTheDialogPrintsNothing) {
    answerCommentWindow(QStringLiteral("Grenier"), false);
    window->action("Imprimer")->trigger();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(print->form()->comment(), QString());

    confirmDialog = false;
    answerCommentWindow(QStringLiteral("Cave"));
    window->action("Imprimer")->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(print->printer().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(Printing, EntryIsEnabledOnlyWhileAChartWindowIsDisplayed) {
    QAction* imprimer = window->action("Imprimer");
    EXPECT_TRUE(imprimer->isEnabled());
    // A newly opened file waits for the display options' OK.
    ASSERT_TRUE(window->OuvrirFichier(sampleFile()));
    EXPECT_FALSE(imprimer->isEnabled());
    ASSERT_TRUE(window->displayOptions()->ButtonOKClick());
    EXPECT_TRUE(imprimer->isEnabled());
    window->charts()->CloseWindowClick(1);
    EXPECT_TRUE(imprimer->isEnabled());
    window->charts()->CloseWindowClick(2);
    EXPECT_FALSE(imprimer->isEnabled());
    ASSERT_TRUE(window->displayOptions()->ButtonOKClick());
    EXPECT_TRUE(imprimer->isEnabled());
    window->action("Fermer")->trigger();
    EXPECT_FALSE(imprimer->isEnabled());
}

// With three chart windows on the page each chart is short: the titles of its value axes,
// centred on the plotting rectangle, are made to fit its height. A cut title leaves its
// colour on the chart's top or bottom row (red on the left, green on the right).
TEST_F(Printing, WithThreeChartWindowsTheAxisTitlesAreNotCut) {
    TForm_Display* options = window->displayOptions();
    options->CheckBoxWindow[2]->setChecked(true);
    options->Courbe[2][0]->setCurrentText(QStringLiteral("Radon 1 (Bq/m³)"));
    options->Courbe[2][1]->setCurrentText(QStringLiteral("Radon 2 (Bq/m³)"));
    ASSERT_TRUE(options->ButtonOKClick());

    QPrinter& printer = print->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    QFont font10;
    font10.setPointSize(10);
    font10.setBold(true);
    PageRequest request;
    request.width = printer.width();
    request.height = printer.height();
    request.lineHeight = QFontMetrics(font10, &printer).height();
    request.windows = {true, true, true};
    for (auto& curves : request.curves)
        curves = {true, true};
    request.strips = true;
    const PageLayout page = print_page_layout(request);

    // Red (the left title) or green (the right one); the curves are drawn below the top
    // margin, the time labels in black.
    auto titleColoured = [](QRgb pixel) {
        const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
        return r - std::max(g, b) >= 60 || g - std::max(r, b) >= 40;
    };
    for (int w = 0; w < 3; ++w) {
        Chart& chart = *window->charts()->graphe(w + 1);
        for (int c = 0; c < 2; ++c)
            ASSERT_FALSE(chart.valueAxis(c)->label().isEmpty()) << w << c;
        const PrintRect& rect = *page.charts[w];
        const QImage image =
            printed_chart(chart, QSize(rect.right - rect.left, rect.bottom - rect.top),
                          printer.resolution())
                .toImage();
        ASSERT_FALSE(image.isNull());
        for (int y : {0, 1, image.height() - 2, image.height() - 1})
            for (int x = 0; x < image.width(); ++x)
                ASSERT_FALSE(titleColoured(image.pixel(x, y)))
                    << "window " << w + 1 << ", row " << y << ", x " << x;
    }
}
