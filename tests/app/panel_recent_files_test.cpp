// The recent files on the File menu: files opened by every way and saved are listed with
// their numbers, choosing one opens it, a deleted one is said so and dropped, and the list
// outlives a restart and a language switch.
#include "app/panel_main.h"
#include "app/qt_recent_files.h"
#include "base/ini_file.h"
#include "base/recent_files.h"
#include "display/panel_display.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QMenuBar>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Each test gets its own scratch directory, which holds the settings file and the samples, a
// session that points at that directory, and a main window built from that session, so no
// recent-files list carries over between tests.
class RecentFilesOnTheMenu : public ::testing::Test {
  protected:
    RecentFilesOnTheMenu() {
        // The installed settings know the probe type of the files, as the shipped file does.
        write_bytes(dir / "Talvex2.ini", "[SENSORS]\r\ntype3=255\r\n");
        // The settings are loaded only after the ini above is written, and both paths point at the
        // scratch directory, which is why the tests can read the stored recent list back from dir
        // / "Talvex2.ini".
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        // The language switch test copies talvex2.ENG next to this base, so the English module is
        // found from it.
        session.languageModuleBase = dir / "talvex2";
        // The window is built last, because it takes the session as it is filled in above.
        window = std::make_unique<TForm_Main>(session);
    }

    // Writes a small valid measurement under the given name, replacing any earlier file, and
    // returns its full path as the menu shows it.
    QString sample(const std::string& name) {
        const fs::path file = dir / name;
        write_bytes(file, small_bm2_text());
        return QString::fromStdString(file.string());
    }

    // Each load opens the display options window, and it is closed here so the next step starts
    // from the main window. The ASSERT only leaves this helper, not the test.
    void openFile(const QString& file) {
        ASSERT_TRUE(window->OuvrirFichier(file));
        window->displayOptions()->close();
    }

    // The File menu as the user sees it: visible entries, "|" for a separator.
    QStringList fileMenu() const {
        QStringList shown;
        // The File menu is looked up by its object name. Hidden actions are skipped, so unused
        // recent slots do not show up in the list.
        auto* menu = window->menuBar()->findChild<QMenu*>(QStringLiteral("Fichier"));
        for (QAction* a : menu->actions())
            if (a->isVisible())
                shown << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return shown;
    }

    QStringList recentEntries() const {
        QStringList texts;
        for (QAction* a : window->recentFiles()->entries())
            texts << a->text();
        return texts;
    }

    // The position is 1-based, as numbered on the menu: choose(2) triggers entries[1].
    void choose(int position) {
        const QList<QAction*> entries = window->recentFiles()->entries();
        ASSERT_LT(position - 1, entries.size());
        entries[position - 1]->trigger();
        window->displayOptions()->close();
    }

    QString title() const { return window->windowTitle(); }

    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
};

// The title with no file open. With a file open, " - " and the path are appended to it.
const QString NoFile = QStringLiteral("Talvex 2 - Version 1.7.2");

// Gives the text of a recent entry, such as "&1 /path/saved.bm2". The "&" makes the digit the
// entry's keyboard shortcut in Qt.
QString numbered(int n, const QString& file) { return QStringLiteral("&%1 %2").arg(n).arg(file); }

} // namespace

// Four ways add a file: the Open dialog, a drop (the upper-case .BM2 extension is accepted), the
// command-line file taken on FormActivate, and a save under a new name. The last one done is
// listed first.
TEST_F(RecentFilesOnTheMenu, FilesOpenedEveryWayAndSavedAreListedMostRecentFirst) {
    EXPECT_TRUE(recentEntries().isEmpty());
    const QString menuFile = sample("menu.bm2");
    const QString dropped = sample("dropped.BM2");
    const QString commandLine = sample("command.bm2");
    const QString saved = QString::fromStdString((dir / "saved.bm2").string());

    answerNextFileDialog(menuFile);
    window->action("Ouvrir")->trigger();
    window->displayOptions()->close();
    window->DropFileTargetDrop({dropped});
    window->displayOptions()->close();
    window->setCommandLineFile(commandLine);
    window->FormActivate();
    window->displayOptions()->close();
    answerNextFileDialog(saved);
    // The saved file was never opened, yet saving lists it.
    ASSERT_TRUE(window->Save_bm2file());

    EXPECT_EQ(
        fileMenu(),
        (QStringList{"Répertoire par Défaut", "Langue", "|", "Ouvrir", "Fermer", "Enregistrer Sous",
                     "Imprimer", "Rapport de mesure…", "Exporter l'intervalle affiché…", "|",
                     "Conversion", "Fusion", "Archive…", "|", numbered(1, saved), numbered(2, commandLine),
                     numbered(3, dropped), numbered(4, menuFile), "|", "Quitter"}));
    // The ini keeps the same order as the menu.
    EXPECT_EQ(read_recent_files(dir / "Talvex2.ini"),
              (RecentFiles{saved.toStdString(), commandLine.toStdString(), dropped.toStdString(),
                           menuFile.toStdString()}));

    // The next start lists them again.
    window = std::make_unique<TForm_Main>(session);
    // A window built from the same session reads the list back from the ini.
    EXPECT_EQ(recentEntries(), (QStringList{numbered(1, saved), numbered(2, commandLine),
                                            numbered(3, dropped), numbered(4, menuFile)}));
}

TEST_F(RecentFilesOnTheMenu, ChosenEntryOpensItsFileAndMovesToTheTop) {
    const QString first = sample("first.bm2");
    const QString second = sample("second.bm2");
    openFile(first);
    openFile(second);
    window->FermerSession();
    // Clearing the current measurement lets the ASSERT below prove that choosing an entry loaded a
    // file.
    session.current = nullptr;

    // second was opened last, so it is entry 1, and position 2 is first.
    choose(2);
    ASSERT_NE(session.current, nullptr);
    EXPECT_EQ(title(), NoFile + " - " + first);
    EXPECT_TRUE(window->action("EnregistrerSous")->isEnabled());
    EXPECT_EQ(recentEntries(), (QStringList{numbered(1, first), numbered(2, second)}));
}

TEST_F(RecentFilesOnTheMenu, DeletedFileIsSaidByNameAndDropped) {
    const QString gone = sample("gone.bm2");
    const QString kept = sample("kept.bm2");
    openFile(gone);
    openFile(kept);
    fs::remove(gone.toStdString());
    const auto shown = session.current;

    // The answer is queued before the choice, because the warning box is modal.
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    choose(2);
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->text, "Le fichier " + gone +
                              " n'existe plus.\nIl est retiré de la liste des fichiers récents.");
    EXPECT_EQ(seen->icon, QMessageBox::Warning);
    EXPECT_EQ(recentEntries(), QStringList{numbered(1, kept)});
    EXPECT_EQ(read_recent_files(dir / "Talvex2.ini"), RecentFiles{kept.toStdString()});
    EXPECT_EQ(session.current, shown); // the measurement on display stays
    EXPECT_EQ(title(), NoFile + " - " + kept);
}

// Only a file that is gone leaves the list: one that does not load (damaged, or being
// written) is reported as any open is, and stays listed; one that never opened is not listed.
TEST_F(RecentFilesOnTheMenu, FileThatDoesNotLoadIsReportedAndNotDroppedOrAdded) {
    const QString file = sample("probe.bm2");
    openFile(file);
    // The listed file still exists but no longer loads.
    write_bytes(file.toStdString(), "not a measurement");
    write_bytes(dir / "other.bm2", "not a measurement either");
    // Records every message box: one from the chosen entry and one from the drop, in that order.
    BoxRecorder boxes;
    choose(1);
    window->DropFileTargetDrop({QString::fromStdString((dir / "other.bm2").string())});
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    // The list is unchanged: probe stays, and other.bm2 is not added.
    EXPECT_EQ(recentEntries(), QStringList{numbered(1, file)});
}

TEST_F(RecentFilesOnTheMenu, ListOutlivesALanguageSwitch) {
    // The English module is placed where the language base expects it.
    fs::copy_file(fs::path(TALVEX2_BINARY_DIR) / "qm" / "talvex2_en.qm", dir / "talvex2.ENG");
    const QString gone = sample("gone.bm2");
    const QString file = sample("probe.bm2");
    openFile(gone);
    openFile(file);
    window->action("Anglais")->trigger();
    // The language switch is delivered through posted events, which are handled here before the
    // checks.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(title(), NoFile); // the file is no longer shown
    EXPECT_EQ(recentEntries(), (QStringList{numbered(1, file), numbered(2, gone)}));

    choose(1);
    EXPECT_EQ(title(), NoFile + " - " + file);
    // gone is removed only after the switch, so entry 2 must now be reported in English and
    // dropped.
    fs::remove(gone.toStdString());
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    choose(2);
    EXPECT_EQ(seen->text, "The file " + gone +
                              " no longer exists.\nIt is removed from the recent files list.");
    EXPECT_EQ(recentEntries(), QStringList{numbered(1, file)});
}
