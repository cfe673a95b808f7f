/*
 * Drives the main window built over a scratch folder. It covers the title and menus at start and
 * the quit question FormCloseQuery asks, whose form depends on session.MeasuresSaved. It also
 * covers saving on quit through the file dialog, and a failed open that must leave the shown
 * measurement and working files intact. Finally, it covers a file given on the command line that
 * opens at the first activation only. Answers to message boxes and file dialogs are armed before
 * the call that shows them. Setting MeasuresSaved to false puts the window in the unsaved-reading
 * case.
 */
#include "app/panel_main.h"
#include "base/ini_file.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QMenuBar>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

class MainWindow : public ::testing::Test {
protected:
    MainWindow() {
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        window = std::make_unique<TForm_Main>(session);
    }

    // The sample sets header entry 45 to "2" and has two records; the caller gets the path to open
    // or compare bytes against.
    fs::path writeSample(const std::string& name) {
        const fs::path file = dir / name;
        write_bytes(file, sample_header_text({{45, "2"}}) +
                              crlf_lines({"MESURES", "1 5/3/19 14:0 100 200 150 300 10 11 12 1 64 ",
                                          "2 5/3/19 15:0 101 201 151 301 13 14 15 0 0 "}));
        return file;
    }

    QString fileText(const fs::path& f) { return QString::fromStdString(f.string()); }

    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
};

// Separators appear as "|", so a menu's order and grouping compare as one list. Hidden actions are
// listed as well.
QStringList entries(QMenu* menu) {
    QStringList names;
    for (QAction* a : menu->actions())
        names << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return names;
}

// The menu is looked up by object name, independent of its displayed title.
QMenu* menuNamed(TForm_Main& w, const char* name) {
    return w.menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
}

} // namespace

TEST_F(MainWindow, StartsWithTitleMenusAndDisabledEntries) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Talvex 2 - Version 1.7.2"));
    QStringList top;
    for (QAction* a : window->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList{" Fichier ", " Sonde ", " Affichage ", " Activité Volumique ",
                                "Exposition", " Paramètres ", " Maintenance ", "      ?      "}));
    EXPECT_EQ(
        entries(menuNamed(*window, "Fichier")),
        (QStringList{"Répertoire par Défaut", "Langue", "|", "Ouvrir", "Fermer", "Enregistrer Sous",
                     "Imprimer", "Rapport de mesure…", "Exporter l'intervalle affiché…", "|",
                     "Conversion", "Conversion", "Fusion", "Archive…", "|", "Quitter"}));
    EXPECT_EQ(entries(menuNamed(*window, "Sonde")),
              (QStringList{"Connexion", "|", "Lecture", "|", "Initialisation", "Paramétrage",
                           "Arrêt Sonde", "|", "Communications"}));
    // The action exists but is hidden, even though entries() still lists it.
    EXPECT_FALSE(window->action("Convertir")->isVisible());
    for (const char* name :
         {"EnregistrerSous", "Imprimer", "Affichage", "ActiviteVolumique", "Exposition",
          "Parametre", "Parametrage", "ExporterIntervalle", "RapportMesure"})
        EXPECT_FALSE(window->action(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(window->action("Francais")->isChecked());
    EXPECT_FALSE(window->action("Anglais")->isChecked());
    EXPECT_EQ(window->action("Anglais")->data().toInt(), 2057);
    EXPECT_EQ(window->action("Francais")->data().toInt(), 1036);
}

// With MeasuresSaved left as the fixture made it, quitting asks a two-button question. Annuler
// refuses the close and OK accepts it.
TEST_F(MainWindow, QuitAfterOpeningAFileAsksTheTwoButtonQuestion) {
    auto seen = answerNextMessageBox(QStringLiteral("Annuler"));
    EXPECT_FALSE(window->FormCloseQuery());
    EXPECT_EQ(seen->text, QStringLiteral("Voulez-vous quitter l'application ?"));
    EXPECT_EQ(seen->buttons, (QStringList{"Annuler", "OK"}));
    EXPECT_EQ(seen->icon, QMessageBox::Question);
    answerNextMessageBox(QStringLiteral("OK"));
    EXPECT_TRUE(window->FormCloseQuery());
}

// With an unsaved reading, the question offers Annuler, Non and Oui; Non closes without saving.
TEST_F(MainWindow, QuitAfterAReadingAsksTheThreeButtonQuestion) {
    session.MeasuresSaved = false;
    auto seen = answerNextMessageBox(QStringLiteral("Annuler"));
    EXPECT_FALSE(window->FormCloseQuery());
    EXPECT_EQ(seen->text, QStringLiteral("Les mesures en cours n'ont pas été sauvegardées.\n"
                                         "Voulez-vous les sauvegarder avant de quitter "
                                         "l'application ?"));
    EXPECT_EQ(seen->buttons, (QStringList{"Annuler", "Non", "Oui"}));
    answerNextMessageBox(QStringLiteral("Non"));
    EXPECT_TRUE(window->FormCloseQuery());
}

// Oui leads to the save dialog. An empty answer cancels it, so the close is refused and the
// reading stays marked unsaved.
TEST_F(MainWindow, AnsweringOuiThenCancellingTheSaveKeepsTheReading) {
    session.MeasuresSaved = false;
    answerNextMessageBox(QStringLiteral("Oui"));
    answerNextFileDialog(QString());
    EXPECT_FALSE(window->FormCloseQuery());
    EXPECT_FALSE(session.MeasuresSaved);
}

// Oui followed by a chosen target writes the working files there, byte for byte equal to the
// opened file. It marks the measures saved, puts the target in the title and records its folder
// under savebm2dir.
TEST_F(MainWindow, AnsweringOuiSavesTheWorkingFilesThenCloses) {
    ASSERT_TRUE(window->OuvrirFichier(fileText(writeSample("probe.bm2"))));
    session.MeasuresSaved = false;
    const fs::path target = dir / "saved.bm2";
    answerNextMessageBox(QStringLiteral("Oui"));
    answerNextFileDialog(fileText(target));
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_EQ(read_bytes(target), read_bytes(dir / "probe.bm2"));
    EXPECT_TRUE(session.MeasuresSaved);
    EXPECT_EQ(window->windowTitle(), "Talvex 2 - Version 1.7.2 - " + fileText(target));
    EXPECT_EQ(IniFile(dir / "Talvex2.ini").readString("DIRECTORY", "savebm2dir", ""),
              dir.path().string());
}

// After FermerSession, quitting asks only the two-button question, no longer the one about saving.
TEST_F(MainWindow, FermerAfterAReadingMakesQuitAskTheTwoButtonQuestion) {
    session.MeasuresSaved = false;
    window->FermerSession();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Talvex 2 - Version 1.7.2"));
    auto seen = answerNextMessageBox(QStringLiteral("Annuler"));
    window->FormCloseQuery();
    EXPECT_EQ(seen->buttons, (QStringList{"Annuler", "OK"}));
}

TEST_F(MainWindow, OpeningABadFileKeepsThePreviousMeasurementAndWorkingFiles) {
    const fs::path good = writeSample("good.bm2");
    ASSERT_TRUE(window->OuvrirFichier(fileText(good)));
    const auto before = session.current;
    const std::string header = read_bytes(session.working.header());
    const std::string measure = read_bytes(session.working.measure());

    const fs::path bad = dir / "bad.bm2";
    write_bytes(bad, sample_header_text() + "MESURES\r\nabc 5/3/19 14:0\r\n");
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    EXPECT_FALSE(window->OuvrirFichier(fileText(bad)));
    EXPECT_TRUE(seen->text.contains(fileText(bad)));
    EXPECT_TRUE(seen->text.contains(QStringLiteral("ligne 61")));
    EXPECT_EQ(session.current, before);
    EXPECT_EQ(window->windowTitle(), "Talvex 2 - Version 1.7.2 - " + fileText(good));
    EXPECT_EQ(read_bytes(session.working.header()), header);
    EXPECT_EQ(read_bytes(session.working.measure()), measure);
}

// The first activation opens the file. Clearing and then restoring the active window causes a
// second activation after FermerSession, and the title stays without a file, so the file is not
// opened again.
TEST_F(MainWindow, CommandLineFileOpensAtTheFirstActivationOnly) {
    const fs::path file = writeSample("cmd.bm2");
    window->setCommandLineFile(fileText(file));
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    ASSERT_NE(session.current, nullptr);
    EXPECT_EQ(window->windowTitle(), "Talvex 2 - Version 1.7.2 - " + fileText(file));

    window->FermerSession();
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Talvex 2 - Version 1.7.2"));
}

// An empty argument opens nothing, so no measurement exists.
TEST_F(MainWindow, EmptyCommandLineArgumentOpensNothing) {
    window->setCommandLineFile(QString());
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    EXPECT_EQ(session.current, nullptr);
}
