// The " Paramètres " menu and its "Qualité des données" window: the findings of the
// measurement on display (an opened file or a reading), row by row, and the summary.
#include "app/panel_main.h"
#include "config/panel_init.h"
#include "data/bm2_file.h"
#include "data/panel_qualite.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Measure 2's temperature does not read, the first humidity differs from the second, and
// measure 4 is missing: lines 61 (humidity), 62 (value) and 64 (break) of the file.
const std::initializer_list<std::string> DamagedMeasures = {
    "MESURES",
    "1 5/3/19 14:0 100 200 150 999 10 11 12 1 0 ",
    "2 5/3/19 15:0 101 x 150 300 10 11 12 1 0 ",
    "3 5/3/19 16:0 102 202 150 300 10 11 12 1 0 ",
    "5 5/3/19 18:0 103 203 150 300 10 11 12 1 0 ",
};

class QualityWindow : public ::testing::Test {
  protected:
    // The session is prepared before TForm_Main is built from it. The quality window is the main
    // window's own form, so the fixture keeps only a raw pointer to it.
    QualityWindow() {
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        window = std::make_unique<TForm_Main>(session);
        quality = window->formQualite();
    }

    // The header has its fields 45 and 46 overridden, and the measure lines follow, joined with
    // CRLF.
    QString writeFile(const std::string& name, std::initializer_list<std::string> measures) {
        const fs::path file = dir / name;
        write_bytes(file, sample_header_text({{45, "4"}, {46, "60"}}) + crlf_lines(measures));
        return QString::fromStdString(file.string());
    }

    // Triggering the action and processing events lets the window show and fill its table before
    // the test reads it.
    void openQuality() {
        window->action("QualiteDonnees")->trigger();
        QCoreApplication::processEvents();
    }

    // Returns the display text of each column in row r, in column order.
    QStringList row(int r) const {
        QStringList cells;
        const QAbstractItemModel* model = quality->Findings->model();
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->data(model->index(r, c)).toString();
        return cells;
    }
    int rows() const { return quality->Findings->model()->rowCount(); }

    ScratchDir dir;
    Session session;
    BoxRecorder boxes; // the continuity warning of a damaged file is answered OK
    std::unique_ptr<TForm_Main> window;
    TForm_Qualite* quality = nullptr;
};

} // namespace

TEST_F(QualityWindow, ParametresIsAMenuEnabledWithAMeasurement) {
    auto* menu = window->menuBar()->findChild<QMenu*>(QStringLiteral("MenuParametre"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(window->menuBar()->actions().contains(menu->menuAction()));
    QStringList entries;
    for (QAction* a : menu->actions())
        entries << a->text();
    EXPECT_EQ(entries, (QStringList{"Paramètres de la sonde", "Qualité des données"}));
    // The lambda also checks that the submenu's own action follows the "Parametre" action at every
    // step.
    const auto enabled = [&] {
        EXPECT_EQ(menu->menuAction()->isEnabled(), window->action("Parametre")->isEnabled());
        return window->action("Parametre")->isEnabled() &&
               window->action("QualiteDonnees")->isEnabled();
    };
    EXPECT_FALSE(window->action("Parametre")->isEnabled());
    EXPECT_FALSE(enabled());

    ASSERT_TRUE(window->OuvrirFichier(
        writeFile("clean.bm2", {"MESURES", "7 5/3/19 14:0 1 2 3 4 5 6 7 8 9 "})));
    EXPECT_TRUE(enabled());
    // Another window disabling the main window while it works leaves the rule as it was.
    window->setEnabled(false);
    EXPECT_TRUE(window->action("Parametre")->isEnabled());
    window->setEnabled(true);
    EXPECT_TRUE(enabled());

    window->FermerSession();
    EXPECT_FALSE(window->action("Parametre")->isEnabled());
    EXPECT_FALSE(enabled());
    // Re-enabling the main window after the session closes must not re-enable the menu.
    window->setEnabled(false);
    window->setEnabled(true);
    EXPECT_FALSE(menu->menuAction()->isEnabled());
    // With the menu disabled its entries do nothing, as the former entry did.
    window->action("ParametresSonde")->trigger();
    openQuality();
    EXPECT_FALSE(window->formInit()->isVisible());
    EXPECT_FALSE(quality->isVisible());
}

TEST_F(QualityWindow, ListsTheFindingsOfTheOpenedFile) {
    const QString file = writeFile("damaged.bm2", DamagedMeasures);
    ASSERT_TRUE(window->OuvrirFichier(file));
    openQuality();

    ASSERT_TRUE(quality->isVisible());
    EXPECT_EQ(quality->windowTitle(), QStringLiteral("Qualité des données"));
    // The summary counts each finding kind, and the table has one row per finding, ordered by file
    // line.
    EXPECT_EQ(quality->Source->text(), "Fichier : " + file);
    EXPECT_EQ(quality->Summary->text(),
              QStringLiteral("3 constat(s) sur 4 mesures : 1 rupture(s) de numérotation, 1 "
                             "valeur(s) illisible(s), 1 humidité remplacée, 0 instant(s) "
                             "illisible(s), 0 instant(s) en arrière."));
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(row(0), (QStringList{"61", "Humidité remplacée",
                                   "Humidité de la première mesure (999) remplacée par celle "
                                   "de la deuxième (300)"}));
    EXPECT_EQ(row(1), (QStringList{"62", "Valeur illisible",
                                   "Température : « x » illisible, remplacé par la valeur "
                                   "précédente (200)"}));
    EXPECT_EQ(row(2), (QStringList{"64", "Rupture de numérotation",
                                   "Mesure 3 puis mesure 5 : 1 mesure(s) manquante(s), écart : "
                                   "2 h 00 min ; 1 ligne(s) remplacée(s) par des points à zéro"}));
    // The table cannot be edited, and the tooltip repeats the details text for cells too narrow to
    // show it.
    EXPECT_EQ(quality->Findings->editTriggers(), QAbstractItemView::NoEditTriggers);
    const QAbstractItemModel* model = quality->Findings->model();
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Détails"));
    EXPECT_EQ(model->data(model->index(2, 2), Qt::ToolTipRole).toString(), row(2).last());
    EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(QualityWindow, ACleanFileSaysSoAndAnOpenWindowFollowsTheNextFile) {
    ASSERT_TRUE(window->OuvrirFichier(writeFile("damaged.bm2", DamagedMeasures)));
    openQuality();
    ASSERT_EQ(rows(), 3);

    const QString clean = writeFile("clean.bm2", {"MESURES", "7 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ",
                                                  "8 5/3/19 15:0 1 2 3 4 5 6 7 8 9 "});
    // The quality window left open refills itself from the newly opened file.
    ASSERT_TRUE(window->OuvrirFichier(clean));
    ASSERT_TRUE(quality->isVisible());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(quality->Source->text(), "Fichier : " + clean);
    EXPECT_EQ(quality->Summary->text(),
              QStringLiteral("Aucune anomalie : les 2 mesures ont été chargées telles que le "
                             "fichier les donne."));

    // A file that fails to open leaves the measurement, and its findings, as they were.
    const fs::path broken = dir / "broken.bm2";
    write_bytes(broken, sample_header_text() + crlf_lines({"MESURES", "x 5/3/19 14:0 1 "}));
    // The failed open must leave the previous measurement's source text and empty findings in
    // place.
    EXPECT_FALSE(window->OuvrirFichier(QString::fromStdString(broken.string())));
    EXPECT_EQ(quality->Source->text(), "Fichier : " + clean);
    EXPECT_EQ(rows(), 0);

    // Closing the session hides the quality window.
    window->FermerSession();
    EXPECT_FALSE(quality->isVisible());
}

// A reading is shown from the working files: its lines are those of the ".bm2" file that
// saving it makes.
TEST_F(QualityWindow, AReadingCountsTheLinesOfTheFileItSavesAs) {
    const QString file = writeFile("probe.bm2", DamagedMeasures);
    // Splits the file into the session's working header and measure files, so loadWorkingFiles
    // treats it as a reading rather than an opened file.
    Dispatch_bm2file(file.toStdString(), session.working.header(), session.working.measure());
    ASSERT_TRUE(window->loadWorkingFiles(true));
    openQuality();
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(quality->Source->text(), QStringLiteral("Lecture de la sonde"));
    // The line numbers match those of the opened file (61, 64), as the saved ".bm2" would number
    // them.
    EXPECT_EQ(row(0).first(), QStringLiteral("61"));
    EXPECT_EQ(row(2).first(), QStringLiteral("64"));
}

TEST(QualityTexts, DurationsAndTheOtherKinds) {
    // Minutes are padded to two digits once hours are shown ("2 h 00 min"). Zero seconds are left
    // out, and zero gives "0 min".
    EXPECT_EQ(TForm_Qualite::durationText(7200), QStringLiteral("2 h 00 min"));
    EXPECT_EQ(TForm_Qualite::durationText(90061), QStringLiteral("1 j 1 h 01 min 1 s"));
    EXPECT_EQ(TForm_Qualite::durationText(-900), QStringLiteral("-15 min"));
    EXPECT_EQ(TForm_Qualite::durationText(45), QStringLiteral("45 s"));
    EXPECT_EQ(TForm_Qualite::durationText(0), QStringLiteral("0 min"));

    LoadFinding instant;
    instant.kind = FindingKind::UnreadableInstant;
    instant.text = "31/2/19 1:0";
    // Only the fields a kind's text uses are set, and the others keep their defaults.
    instant.instant = 43529.625; // 05/03/2019 15:00
    EXPECT_EQ(TForm_Qualite::detailsText(instant),
              QStringLiteral("Date et heure « 31/2/19 1:0 » illisibles : point à zéro placé au "
                             "05/03/2019 15:00:00"));
    LoadFinding back;
    back.kind = FindingKind::InstantBackwards;
    // The two instants differ by 0.0625 day, which is 1.5 hours, hence "retour de 1 h 30 min".
    back.instant = 43529.5625;        // 05/03/2019 13:30
    back.previousInstant = 43529.625; // 05/03/2019 15:00
    back.previousLine = 62;
    EXPECT_EQ(TForm_Qualite::detailsText(back),
              QStringLiteral("05/03/2019 13:30:00, antérieur au 05/03/2019 15:00:00 de la ligne "
                             "62 (retour de 1 h 30 min)"));
    LoadFinding missing;
    missing.kind = FindingKind::UnreadableValue;
    missing.series = 8;
    missing.replacement = 64;
    EXPECT_EQ(TForm_Qualite::detailsText(missing),
              QStringLiteral("Etat : valeur absente, remplacée par la précédente (64)"));
    // No instants are set for this break, so the gap is written "inconnu".
    LoadFinding gapUnknown;
    gapUnknown.kind = FindingKind::NumberingBreak;
    gapUnknown.fromNumber = 7;
    gapUnknown.toNumber = 9;
    gapUnknown.missing = 1;
    gapUnknown.zeroPoints = 3;
    EXPECT_EQ(TForm_Qualite::detailsText(gapUnknown),
              QStringLiteral("Mesure 7 puis mesure 9 : 1 mesure(s) manquante(s), écart : "
                             "inconnu ; 3 ligne(s) remplacée(s) par des points à zéro"));
}

// The English module translates the menu and the window; a switch closes the window, as it
// returns every window to its start-up state.
TEST_F(QualityWindow, InEnglish) {
    // The compiled English module is copied under the name that languageModuleBase plus ".ENG"
    // points to.
    const fs::path module = fs::path(TALVEX2_BINARY_DIR) / "qm" / "talvex2_en.qm";
    ASSERT_TRUE(fs::exists(module)) << module;
    fs::copy_file(module, dir / "talvex2.ENG");
    session.languageModuleBase = dir / "talvex2";
    const QString file = writeFile("damaged.bm2", DamagedMeasures);
    ASSERT_TRUE(window->OuvrirFichier(file));
    openQuality();
    ASSERT_TRUE(quality->isVisible());

    window->action("Anglais")->trigger();
    // Posted events are delivered so that the language switch has closed the window and
    // retranslated the actions before the checks.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(quality->isVisible());
    EXPECT_EQ(window->action("ParametresSonde")->text(), QStringLiteral("Probe parameters"));
    EXPECT_EQ(window->action("QualiteDonnees")->text(), QStringLiteral("Data quality"));

    // The file is opened and the window shown again so its texts can be read in English.
    ASSERT_TRUE(window->OuvrirFichier(file));
    openQuality();
    EXPECT_EQ(quality->windowTitle(), QStringLiteral("Data quality"));
    EXPECT_EQ(quality->Source->text(), "File: " + file);
    EXPECT_EQ(row(2), (QStringList{"64", "Numbering break",
                                   "Measure 3 then measure 5: 1 measure(s) missing, gap: 2 h 00 "
                                   "min; 1 line(s) replaced by zero points"}));
    EXPECT_EQ(quality->Summary->text(),
              QStringLiteral("3 finding(s) in 4 measures: 1 numbering break(s), 1 unreadable "
                             "value(s), 1 humidity replaced, 0 unreadable instant(s), 0 "
                             "instant(s) going backwards."));
    // The fixture's last step switches back to French.
    window->action("Francais")->trigger();
    QCoreApplication::sendPostedEvents();
}

// The details column is as wide as its longest text: a numbering break's details are not
// cut at the window's usual width (a scroll bar comes instead).
TEST_F(QualityWindow, TheDetailsColumnShowsItsWholeTexts) {
    // A probe that wrote its sensor's error text in place of a temperature.
    ASSERT_TRUE(window->OuvrirFichier(writeFile(
        "damaged.bm2", {"MESURES", "1 5/3/19 14:0 100 200 150 999 10 11 12 1 0 ",
                        "2 5/3/19 15:0 101 ERREUR-CAPTEUR-TEMPERATURE-DECONNECTE-CODE-E42 150 "
                        "300 10 11 12 1 0 ",
                        "3 5/3/19 16:0 102 202 150 300 10 11 12 1 0 ",
                        "5 5/3/19 18:0 103 203 150 300 10 11 12 1 0 "})));
    openQuality();
    ASSERT_TRUE(quality->isVisible());
    // Processing events lets the table size its columns before their widths are read.
    QApplication::processEvents();
    const QTableView* view = quality->Findings;
    const QFontMetrics metrics(view->font());
    for (int r = 0; r < rows(); ++r)
        EXPECT_GT(view->columnWidth(2), metrics.horizontalAdvance(row(r).last())) << r;
    quality->close();
}
