// "Imprimer" on the shipped sample, printed to a PDF file offscreen and read back with
// pdftotext: the heading with the comment and the probe's identification, the legends, the
// strip titles and the footer; the document title and the landscape page; the printer's
// orientation after the job, also after a failure; cancelling; when the entry is enabled.
#include "display/panel_print.h"
#include "display/qt_chart_area.h"
#include "display/qt_print.h"
#include "support/widget_support.h"
#include "display/sample_main_window.h"

#include <QAction>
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

    // The page's text, blanks folded.
    std::string pageText() const {
        const QString text = QString::fromStdString(output_of("pdftotext -layout '" + pdf.string() + "' -"));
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
