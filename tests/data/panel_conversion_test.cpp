// The conversion windows as a user drives them: controls and their states, the files written
// (the same bytes as talvex2-cli convert), progress and messages.
#include "analysis/calculation.h"
#include "app/panel_main.h"
#include "base/ini_file.h"
#include "data/panel_conversion.h"
#include "data/panel_convert.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Widget texts are QStrings, so paths are converted before they are compared with them.
QString text(const fs::path& f) { return QString::fromStdString(f.string()); }

// Answers every message box with OK until the test ends, recording each one.
struct EveryBox {
    // seen and stopped are shared with the timer lambda, so the recorded boxes can still be read
    // after the constructor returns, and the destructor can stop the polling chain.
    std::shared_ptr<std::vector<SeenBox>> seen = std::make_shared<std::vector<SeenBox>>();
    std::shared_ptr<bool> stopped = std::make_shared<bool>(false);
    EveryBox() {
        // The poll function sits behind a shared pointer that the lambda captures, so each tick
        // can schedule the same function again.
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [seen = seen, stopped = stopped, poll]() {
            // Once the destructor has set stopped, the tick returns without scheduling, which ends
            // the chain.
            if (*stopped)
                return;
            // At most one visible QMessageBox is recorded and accepted per tick, because of the
            // break below. A second box is handled 10 ms later.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible())
                    continue;
                seen->push_back({box->text(), {}, box->icon(), true});
                box->accept();
                break;
            }
            // A modal message box runs its own event loop, so these timers keep firing while a
            // conversion is blocked on a box.
            QTimer::singleShot(10, *poll);
        };
        // A delay of zero runs the first poll as soon as the event loop turns, so a box shown by
        // the next click is caught.
        QTimer::singleShot(0, *poll);
    }
    ~EveryBox() { *stopped = true; }
};

// The sample with its second measure numbered 5: a break in the numbering on line 62.
fs::path sample_with_break(const fs::path& folder) {
    // find returns the first "\r\n2 ", so only the first line numbered 2 changes. The replacement
    // has the same four characters, so every other byte stays where it was. If the text were
    // absent, std::string::replace would throw std::out_of_range.
    std::string bm2 = read_bytes(test_data("conversion_sample.bm2"));
    bm2.replace(bm2.find("\r\n2 "), 4, "\r\n5 ");
    const fs::path file = folder / "gap.bm2";
    write_bytes(file, bm2);
    return file;
}

class ConversionWindows : public ::testing::Test {
protected:
    // Each test gets an install folder for Talvex2.ini, a data folder that is also the default
    // directory, and an empty output folder.
    ConversionWindows() {
        fs::create_directories(home);
        fs::create_directories(data);
        fs::create_directories(out);
        // The ini file exists before load_app_settings reads it. The chooser tests then check that
        // the file gains DIRECTORY entries.
        write_bytes(home / "Talvex2.ini", "[SENSORS]\r\ntype3=2303\r\n");
        session.settings = load_app_settings(home, data);
        session.settings.DefaultDirectory = data.string();
        session.working.directory = home;
        // Both files are copies of one sample, so each converted output can be compared with the
        // same reference files.
        for (const char* name : {"a.bm2", "b.bm2"})
            fs::copy_file(test_data("conversion_sample.bm2"), data / name);
    }

    ScratchDir dir;
    // These paths are declared after dir and are built from it, so they depend on dir being
    // initialised first.
    fs::path home = dir / "install", data = dir / "data", out = dir / "out";
    Session session;
    // The calculation the main window gives the conversion windows.
    ValueCalculation calculate = [this](Measurement& m) { calculate_with_settings(m, session.settingsFile()); };
    // main is only a parent for the windows under test.
    QWidget main;
    // The close-session callbacks count here, so tests can check how often a conversion ends the
    // session.
    int sessionsClosed = 0;
};

} // namespace

TEST_F(ConversionWindows, BatchWindowStartsEmptyWithBothKindsTicked) {
    // The callback counts into sessionsClosed, but this test only checks the window's initial
    // state.
    TForm_Conversion w(session, &main, [this] { ++sessionsClosed; }, calculate);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Conversion"));
    EXPECT_EQ(w.Titre1->text(), QStringLiteral("Ajouter un fichier à convertir "));
    EXPECT_EQ(w.Titre2->text(), QStringLiteral("Répertoire de destination :"));
    EXPECT_EQ(w.CheckBoxBrut->text(), QStringLiteral("Générer un fichier .txt (Valeurs brutes)"));
    EXPECT_EQ(w.CheckBoxCalc->text(), QStringLiteral("Générer un fichier .xls (Valeurs calculées)"));
    EXPECT_EQ(w.ConvertButton->text(), QStringLiteral("Convertir"));
    EXPECT_EQ(w.CancelButton->text(), QStringLiteral("Fermer"));
    EXPECT_EQ(w.ListBoxOrigin->count(), 0);
    EXPECT_FALSE(w.ConvertButton->isEnabled());
    EXPECT_TRUE(w.CheckBoxBrut->isChecked());
    EXPECT_TRUE(w.CheckBoxCalc->isChecked());
    // With no destination chosen, the batch window shows the settings' DefaultDirectory.
    EXPECT_EQ(w.DirDestination->text(), text(data));
    EXPECT_TRUE(w.DirDestination->isReadOnly());
    EXPECT_EQ(w.ProgressBar->value(), 0);
}

TEST_F(ConversionWindows, ButtonStatesFollowTheListAndTheBoxes) {
    TForm_Conversion w(session, &main, [] {}, calculate);
    w.show();
    QString askedFolder;
    w.chooseFiles = [&](const QString& folder) {
        askedFolder = folder;
        return QStringList{text(data / "a.bm2"), text(data / "b.bm2")};
    };
    // Unticking both kinds disables Convertir. Ticking one kind back is still not enough while the
    // list is empty.
    QTest::mouseClick(w.CheckBoxBrut, Qt::LeftButton);
    QTest::mouseClick(w.CheckBoxCalc, Qt::LeftButton);
    EXPECT_FALSE(w.ConvertButton->isEnabled());
    QTest::mouseClick(w.CheckBoxCalc, Qt::LeftButton); // no file yet
    EXPECT_FALSE(w.ConvertButton->isEnabled());

    QTest::mouseClick(w.ButtonOrigine, Qt::LeftButton);
    // The file chooser opens in the default directory because the ini file has no openbm2dir yet.
    EXPECT_EQ(askedFolder, text(data)); // no "openbm2dir" yet: the default folder
    EXPECT_EQ(w.ListBoxOrigin->count(), 2);
    EXPECT_TRUE(w.ConvertButton->isEnabled());
    // Choosing files saves their folder under DIRECTORY/openbm2dir.
    EXPECT_EQ(IniFile(home / "Talvex2.ini").readString("DIRECTORY", "openbm2dir", ""), data.string());
    // With files listed, Convertir follows the boxes: disabled when neither kind is ticked,
    // enabled again once one is.
    QTest::mouseClick(w.CheckBoxCalc, Qt::LeftButton);
    EXPECT_FALSE(w.ConvertButton->isEnabled());
    QTest::mouseClick(w.CheckBoxBrut, Qt::LeftButton);
    EXPECT_TRUE(w.ConvertButton->isEnabled());

    // Delete removes the selected entry and leaves "Convertir" as it was.
    for (int i = 0; i < 2; ++i) {
        // Selecting row 0 each time removes both entries, because the list shifts up after each
        // deletion.
        w.ListBoxOrigin->setCurrentRow(0);
        QTest::keyClick(w.ListBoxOrigin, Qt::Key_Delete);
    }
    EXPECT_EQ(w.ListBoxOrigin->count(), 0);
    // Deleting entries does not recompute the button, so an empty list can still be converted.
    EXPECT_TRUE(w.ConvertButton->isEnabled());
    // Converting nothing still ends with the message.
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    QTest::mouseClick(w.ConvertButton, Qt::LeftButton);
    EXPECT_EQ(seen->text, QStringLiteral("Conversion terminée"));
    EXPECT_EQ(seen->icon, QMessageBox::Information);
    EXPECT_EQ(fs::directory_iterator(out), fs::directory_iterator{});

    // Showing the window again starts from an empty list.
    w.hide();
    w.chooseFiles = [&](const QString& folder) {
        askedFolder = folder;
        return QStringList{text(data / "a.bm2")};
    };
    w.show();
    EXPECT_FALSE(w.ConvertButton->isEnabled());
    QTest::mouseClick(w.ButtonOrigine, Qt::LeftButton);
    EXPECT_EQ(w.ListBoxOrigin->count(), 1);
}

TEST_F(ConversionWindows, BatchConvertsEveryListedFileIntoTheChosenFolder) {
    TForm_Conversion w(session, &main, [this] { ++sessionsClosed; }, calculate);
    w.show();
    w.chooseFiles = [&](const QString&) {
        // a.bm2 is listed twice. Its second conversion writes the same names again, so four files
        // are expected, not six.
        return QStringList{text(data / "a.bm2"), text(data / "b.bm2"), text(data / "a.bm2")};
    };
    QString folderAsked;
    w.chooseFolder = [&](const QString& folder) {
        folderAsked = folder;
        return text(out);
    };
    QTest::mouseClick(w.ButtonOrigine, Qt::LeftButton);
    QTest::mouseClick(w.ButtonDestination, Qt::LeftButton);
    // The folder chooser starts in the folder of the files last chosen, and the chosen folder is
    // saved as savebm2dir.
    EXPECT_EQ(folderAsked, text(data)); // the folder of the files last chosen
    EXPECT_EQ(w.DirDestination->text(), text(out));
    EXPECT_EQ(IniFile(home / "Talvex2.ini").readString("DIRECTORY", "savebm2dir", ""), out.string());

    std::vector<int> progress;
    // Each recorded value is one progress step. With three entries they are 100 × i / 3 rounded
    // (33, 67, 100), followed by a reset to 0.
    QObject::connect(w.ProgressBar, &QProgressBar::valueChanged, [&](int v) { progress.push_back(v); });
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    QTest::mouseClick(w.ConvertButton, Qt::LeftButton);
    EXPECT_EQ(seen->text, QStringLiteral("Conversion terminée"));
    EXPECT_EQ(progress, (std::vector<int>{33, 67, 100, 0}));
    // The session is closed once for the whole batch, not once per file.
    EXPECT_EQ(sessionsClosed, 1);
    for (const char* name : {"a", "b"}) {
        EXPECT_EQ(read_bytes(out / (std::string(name) + ".txt")), read_bytes(test_data("conversion_sample.txt")));
        EXPECT_EQ(read_bytes(out / (std::string(name) + ".xls")), read_bytes(test_data("conversion_sample.xls")));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator{}), 4);
    // After a batch the window stays open and keeps its list, so the same files can be converted
    // again.
    EXPECT_EQ(w.ListBoxOrigin->count(), 3); // the window stays open with its list
    EXPECT_TRUE(w.isVisible());
}

TEST_F(ConversionWindows, BatchStopsAtABadFileAndSaysWhich) {
    // The measure line starts with "x" where a number is expected, so this file fails to convert.
    write_bytes(data / "bad.bm2", "HEADER\r\n00;SOFT;24;\r\nMESURES\r\nx 1/1/25 0:0\r\n");
    TForm_Conversion w(session, &main, [] {}, calculate);
    w.show();
    w.chooseFiles = [&](const QString&) {
        return QStringList{text(data / "a.bm2"), text(data / "bad.bm2"), text(data / "b.bm2")};
    };
    w.chooseFolder = [&](const QString&) { return text(out); };
    QTest::mouseClick(w.ButtonOrigine, Qt::LeftButton);
    QTest::mouseClick(w.ButtonDestination, Qt::LeftButton);
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    // Files go in list order: a.bm2 is written, bad.bm2 stops the batch with a critical box naming
    // it, and b.bm2 is never reached.
    QTest::mouseClick(w.ConvertButton, Qt::LeftButton);
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_TRUE(seen->text.contains(QStringLiteral("bad.bm2"))) << seen->text.toStdString();
    EXPECT_TRUE(fs::exists(out / "a.xls"));
    EXPECT_FALSE(fs::exists(out / "b.txt"));
    // The progress bar is reset after the failure, as after a complete batch.
    EXPECT_EQ(w.ProgressBar->value(), 0);
}

TEST_F(ConversionWindows, SingleFileWindowOfEachKind) {
    // One window is reused for both kinds, so prepare must fully reset captions, fields and
    // buttons between them.
    TForm_Convert w(session, &main, [this] { ++sessionsClosed; }, calculate);
    const std::tuple<ConversionKind, const char*, const char*, const char*> kinds[] = {
        {CalculatedValues, "Conversion en valeurs calculées", "En un fichier .xls", ".xls"},
        {RawValues, "Conversion en valeurs brutes", "En un fichier .txt", ".txt"},
    };
    for (const auto& [kind, caption, label, extension] : kinds) {
        // prepare sets the kind before show, and the window then starts with empty fields and
        // Convertir disabled.
        w.prepare(kind);
        w.show();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(caption));
        EXPECT_EQ(w.Titre1->text(), QStringLiteral("Convertir le fichier bm2  :"));
        EXPECT_EQ(w.Titre2->text(), QString::fromUtf8(label));
        EXPECT_EQ(w.CancelButton->text(), QStringLiteral("Annuler"));
        EXPECT_TRUE(w.FileOrigine->text().isEmpty());
        EXPECT_TRUE(w.FileDestination->text().isEmpty());
        EXPECT_FALSE(w.ConvertButton->isEnabled());

        w.chooseSource = [&](const QString&) { return text(data / "a.bm2"); };
        QTest::mouseClick(w.ButtonOrigine, Qt::LeftButton);
        // Choosing a source proposes a destination beside it, with the source's stem and the
        // kind's extension.
        EXPECT_EQ(w.FileDestination->text(), text(data / ("a" + std::string(extension))));
        EXPECT_TRUE(w.ConvertButton->isEnabled());
        QString proposed;
        w.chooseDestination = [&](const QString& p) {
            proposed = p;
            // The ".csv" returned here is replaced by the kind's extension, as the expected
            // destination shows.
            return text(out / "resultat.csv"); // the extension of the kind is forced
        };
        QTest::mouseClick(w.ButtonDestination, Qt::LeftButton);
        EXPECT_EQ(proposed, text(data / ("a" + std::string(extension))));
        const fs::path destination = out / ("resultat" + std::string(extension));
        EXPECT_EQ(w.FileDestination->text(), text(destination));

        auto seen = answerNextMessageBox(QStringLiteral("OK"));
        QTest::mouseClick(w.ConvertButton, Qt::LeftButton);
        EXPECT_EQ(seen->text, QStringLiteral("Conversion terminée"));
        // Unlike the batch window, the single-file window hides once its conversion finishes.
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(read_bytes(destination),
                  read_bytes(test_data("conversion_sample" + std::string(extension))));
    }
    // Each of the two conversions closes the session once.
    EXPECT_EQ(sessionsClosed, 2);
}

TEST_F(ConversionWindows, MainWindowMenuEntriesOpenTheWindowsAndDisableItself) {
    TForm_Main window(session);
    window.show();
    // These entries are enabled even with no measurement open.
    for (const char* name : {"Exporter", "ValeursCalculees", "ValeursBrutes"})
        EXPECT_TRUE(window.action(QString::fromLatin1(name))->isEnabled()) << name;
    window.action("Exporter")->trigger();
    // Opening a conversion window disables the main window until that window is closed, whether by
    // its button or by close().
    EXPECT_FALSE(window.isEnabled());
    EXPECT_TRUE(window.formConversion()->isVisible());
    window.formConversion()->CancelButton->click();
    EXPECT_FALSE(window.formConversion()->isVisible());
    EXPECT_TRUE(window.isEnabled());

    window.action("ValeursBrutes")->trigger();
    EXPECT_FALSE(window.isEnabled());
    // The menu entry decides the kind that formConvert is prepared with, and the title follows it.
    EXPECT_EQ(window.formConvert()->kind(), RawValues);
    EXPECT_EQ(window.formConvert()->windowTitle(), QStringLiteral("Conversion en valeurs brutes"));
    window.formConvert()->CancelButton->click();
    EXPECT_TRUE(window.isEnabled());
    window.action("ValeursCalculees")->trigger();
    EXPECT_EQ(window.formConvert()->kind(), CalculatedValues);
    window.formConvert()->close();
    EXPECT_TRUE(window.isEnabled());
}

// A file with a break in its numbering converts with zero rows, as it opens: the user is
// told for that file, as opening it would tell, and the conversion goes on.
TEST_F(ConversionWindows, BatchTellsANumberingBreakForTheFileThatHasOne) {
    const fs::path gap = sample_with_break(data);
    TForm_Conversion w(session, &main, [] {}, calculate);
    w.show();
    w.chooseFiles = [&](const QString&) {
        return QStringList{text(data / "a.bm2"), text(gap), text(data / "b.bm2")};
    };
    w.chooseFolder = [&](const QString&) { return text(out); };
    QTest::mouseClick(w.ButtonOrigine, Qt::LeftButton);
    QTest::mouseClick(w.ButtonDestination, Qt::LeftButton);
    // Two boxes appear here, the warning and the final message, and answerNextMessageBox answers
    // only one, so EveryBox accepts and records both.
    EveryBox boxes;
    QTest::mouseClick(w.ConvertButton, Qt::LeftButton);
    ASSERT_EQ(boxes.seen->size(), 2u);
    const SeenBox& warning = boxes.seen->at(0);
    EXPECT_EQ(warning.icon, QMessageBox::Warning);
    EXPECT_TRUE(warning.text.startsWith(QStringLiteral("Erreur de continuité. Recommencer la lecture.")))
        << warning.text.toStdString();
    // The warning names the damaged file and its line. The batch carries on, so a and b are
    // converted too.
    EXPECT_TRUE(warning.text.contains(text(gap))) << warning.text.toStdString();
    EXPECT_TRUE(warning.text.contains(QStringLiteral("ligne 62"))) << warning.text.toStdString();
    EXPECT_EQ(boxes.seen->at(1).text, QStringLiteral("Conversion terminée"));
    for (const char* name : {"a.txt", "gap.txt", "gap.xls", "b.xls"})
        EXPECT_TRUE(fs::exists(out / name)) << name;
}

TEST_F(ConversionWindows, SingleFileWindowTellsANumberingBreak) {
    const fs::path gap = sample_with_break(data);
    TForm_Convert w(session, &main, [] {}, calculate);
    // The destination is proposed beside the source, so the raw output appears in the data folder
    // next to gap.bm2.
    w.prepare(RawValues);
    w.show();
    w.chooseSource = [&](const QString&) { return text(gap); };
    QTest::mouseClick(w.ButtonOrigine, Qt::LeftButton);
    EveryBox boxes;
    QTest::mouseClick(w.ConvertButton, Qt::LeftButton);
    ASSERT_EQ(boxes.seen->size(), 2u);
    EXPECT_EQ(boxes.seen->at(0).icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes.seen->at(0).text.contains(text(gap)));
    EXPECT_EQ(boxes.seen->at(1).text, QStringLiteral("Conversion terminée"));
    EXPECT_TRUE(fs::exists(data / "gap.txt"));
}
