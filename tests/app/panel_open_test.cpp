// Opening from the main window: the open dialog's filters and first folder, dropped files
// (first file only, extension compared with its case), "Fermer".
#include "app/panel_main.h"
#include "app/qt_recent_files.h"
#include "base/ini_file.h"
#include "data/panel_conversion.h"
#include "data/panel_convert.h"
#include "data/panel_fusion.h"
#include "display/panel_display.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// What answerOpenDialog saw. shown stays false when no dialog appeared.
struct SeenDialog {
    QStringList filters;
    QString folder;
    bool shown = false;
};

// When the next file dialog shows, records its filters and folder, then chooses `file`
// (empty: cancels).
std::shared_ptr<SeenDialog> answerOpenDialog(const QString& file) {
    auto seen = std::make_shared<SeenDialog>();
    // The lambda holds its own shared_ptr, so the record outlives this helper. Hidden dialogs are
    // skipped, and the chosen file is handed to answerNextFileDialog once the dialog is recorded.
    pollUntil([seen, file]() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            seen->shown = true;
            seen->filters = dialog->nameFilters();
            seen->folder = dialog->directory().absolutePath();
            answerNextFileDialog(file);
            return true;
        }
        return false;
    });
    return seen;
}

// Answers a message box that may or may not come: the watch ends when the test stops it,
// so that it cannot answer a box of a later test.
struct MaybeBox {
    std::shared_ptr<SeenBox> seen = std::make_shared<SeenBox>();
    std::shared_ptr<bool> stopped = std::make_shared<bool>(false);
    // Only the flag is set here. The watch keeps its own copies of both shared_ptrs, so it can
    // read the flag after the MaybeBox is gone and end at its next poll.
    ~MaybeBox() { *stopped = true; }
};

std::unique_ptr<MaybeBox> answerBoxIfAny(const QString& button) {
    auto box = std::make_unique<MaybeBox>();
    // At most one box is handled. Its text, icon and button labels are recorded, and the button
    // labelled like `button` is clicked. With no such button the box is rejected. Returning true
    // ends the watch.
    pollUntil([seen = box->seen, stopped = box->stopped, button]() {
        if (*stopped)
            return true;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<QMessageBox*>(w);
            if (!shown || !shown->isVisible())
                continue;
            seen->shown = true;
            seen->text = shown->text();
            seen->icon = shown->icon();
            for (QAbstractButton* b : shown->buttons())
                seen->buttons << b->text();
            for (QAbstractButton* b : shown->buttons())
                if (b->text() == button) {
                    b->click();
                    return true;
                }
            shown->reject();
            return true;
        }
        return false;
    });
    return box;
}

// Fixture: Talvex2.ini declares type3=255 before the settings load. The default folder is data,
// and last is a second folder to open from. The window is built last, over these settings.
class OpenCommands : public ::testing::Test {
  protected:
    OpenCommands() {
        // The installed settings know the sample's probe type, as the shipped file does.
        write_bytes(dir / "Talvex2.ini", "[SENSORS]\r\ntype3=255\r\n");
        session.settings = load_app_settings(dir.path(), dir.path());
        session.settings.DefaultDirectory = (dir / "data").string();
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "last");
        session.working.directory = dir.path();
        window = std::make_unique<TForm_Main>(session);
    }

    QString sample(const std::string& name) {
        const fs::path file = dir / name;
        write_bytes(file, sample_header_text({{45, "2"}}) +
                              crlf_lines({"MESURES", "1 5/3/19 14:0 100 200 150 300 10 11 12 1 64 ",
                                          "2 5/3/19 15:0 101 201 151 301 13 14 15 0 0 "}));
        return QString::fromStdString(file.string());
    }

    QString title() const { return window->windowTitle(); }
    std::string openFolderSetting() {
        return IniFile(dir / "Talvex2.ini").readString("DIRECTORY", "openbm2dir", "<none>");
    }

    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
};

// The title with no file open. An opened file's path is appended after " - ".
const QString NoFile = QStringLiteral("Talvex 2 - Version 1.7.2");

} // namespace

// With no openbm2dir stored, the dialog starts in the default folder. The first filter covers
// measurement files and the second covers terminal captures.
TEST_F(OpenCommands, OpenDialogOffersMeasurementsThenCapturesFromTheDefaultFolder) {
    auto seen = answerOpenDialog(QString());
    window->action("Ouvrir")->trigger();
    ASSERT_TRUE(seen->shown);
    ASSERT_EQ(seen->filters.size(), 2);
    EXPECT_TRUE(seen->filters[0].contains(QStringLiteral("*.bm2")))
        << seen->filters[0].toStdString();
    EXPECT_TRUE(seen->filters[1].startsWith(QStringLiteral("Capture Hyperterminal (*txt)")));
    EXPECT_TRUE(seen->filters[1].contains(QStringLiteral("*.txt")));
    EXPECT_EQ(seen->folder.toStdString(), (dir / "data").string());
    // Cancelled: nothing opened, nothing stored.
    EXPECT_EQ(openFolderSetting(), "<none>");
    EXPECT_EQ(session.current, nullptr);
}

// Opening through the dialog stores the file's folder as openbm2dir, and the next dialog starts
// there instead of in the default folder.
TEST_F(OpenCommands, OpenedFileFolderBecomesTheNextFirstFolder) {
    const QString file = sample("last/probe.bm2");
    auto first = answerOpenDialog(file);
    window->action("Ouvrir")->trigger();
    // Closed after each open, as throughout these tests, so the display options window does not
    // stay open into later steps.
    window->displayOptions()->close();
    ASSERT_NE(session.current, nullptr);
    EXPECT_EQ(title(), NoFile + " - " + file);
    EXPECT_EQ(openFolderSetting(), (dir / "last").string());

    auto second = answerOpenDialog(QString());
    window->action("Ouvrir")->trigger();
    EXPECT_EQ(second->folder.toStdString(), (dir / "last").string());
}

TEST_F(OpenCommands, DroppedFileExtensionDecidesWithItsCase) {
    const struct {
        const char* name;
        // Only an all-lower or all-upper ".bm2" opens. Mixed case, another extension, no extension
        // and a bare "bm2" each give the "Format de fichier inconnu" information box with a single
        // OK button.
        bool opened;
    } cases[] = {{"mesure.bm2", true},  {"mesure.BM2", true},  {"mesure.Bm2", false},
                 {"mesure.bM2", false}, {"mesure.doc", false}, {"mesure", false},
                 {"mesure.Txt", false}, {"bm2", false}};
    for (const auto& c : cases) {
        window->FermerSession();
        // Fermer keeps the measurement loaded (see FermerHidesTheMeasurementAndKeepsItLoaded), so
        // the pointer is cleared by hand for the check on refused cases.
        session.current = nullptr;
        const QString file = sample(c.name);
        // Accepted files raise no box, so the watch may never fire. The MaybeBox is destroyed at
        // the end of each iteration, which stops the watch before the next case.
        auto box = answerBoxIfAny(QStringLiteral("OK"));
        const auto& seen = box->seen;
        window->DropFileTargetDrop({file});
        window->displayOptions()->close();
        if (c.opened) {
            EXPECT_NE(session.current, nullptr) << c.name;
            EXPECT_EQ(title(), NoFile + " - " + file) << c.name;
            EXPECT_FALSE(seen->shown) << c.name;
        } else {
            EXPECT_EQ(session.current, nullptr) << c.name;
            EXPECT_EQ(seen->text, QStringLiteral("Format de fichier inconnu")) << c.name;
            EXPECT_EQ(seen->icon, QMessageBox::Information) << c.name;
            EXPECT_EQ(seen->buttons, QStringList{QStringLiteral("OK")}) << c.name;
        }
    }
}

// Both ".txt" and ".TXT" take the capture path. Content without "RH" is refused there as "Fichier
// Invalide." rather than as an unknown format.
TEST_F(OpenCommands, DroppedCapturesAreRecognisedByTheirExactExtension) {
    // A capture without "RH" is not a measurement: the capture path says so.
    for (const char* name : {"capture.txt", "capture.TXT"}) {
        write_bytes(dir / name, crlf_lines({"garbage", "more garbage"}));
        auto seen = answerNextMessageBox(QStringLiteral("OK"));
        window->DropFileTargetDrop({QString::fromStdString((dir / name).string())});
        EXPECT_EQ(seen->text, QStringLiteral("Fichier Invalide.")) << name;
    }
}

TEST_F(OpenCommands, OnlyTheFirstDroppedFileIsUsed) {
    const QString first = sample("first.bm2");
    const QString second = sample("second.bm2");
    // The drag and drop events do not take the MIME data, so the test deletes it after both events
    // are sent.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/third.doc"))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    window->show();
    // The drag must be accepted at enter before the drop is acted on, hence the ASSERT.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QApplication::sendEvent(window.get(), &drop);
    window->displayOptions()->close();
    EXPECT_EQ(title(), NoFile + " - " + first);
    delete mime;

    // An unknown first file stops the drop even when a later one is a measurement.
    window->FermerSession();
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    window->DropFileTargetDrop({QStringLiteral("/tmp/notes.doc"), second});
    EXPECT_EQ(seen->text, QStringLiteral("Format de fichier inconnu"));
    EXPECT_EQ(title(), NoFile);
}

// Fermer removes the file from the title and disables the display, print and parameter commands.
// "Enregistrer Sous" keeps its state, and the same measurement object stays in the session.
TEST_F(OpenCommands, FermerHidesTheMeasurementAndKeepsItLoaded) {
    window->OuvrirFichier(sample("probe.bm2"));
    window->displayOptions()->close();
    const auto shown = session.current;
    window->action("Fermer")->trigger();
    EXPECT_EQ(title(), NoFile);
    for (const char* name : {"Affichage", "ActiviteVolumique", "Parametre", "Imprimer"})
        EXPECT_FALSE(window->action(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(window->action("EnregistrerSous")->isEnabled()); // stays as it was
    EXPECT_EQ(session.current, shown);
}

TEST_F(OpenCommands, EnregistrerSousWritesTheWorkingFilesIntoTheChosenFile) {
    const QString file = sample("probe.bm2");
    window->OuvrirFichier(file);
    window->displayOptions()->close();
    const fs::path target = dir / "last" / "copy.bm2";
    auto seen = answerOpenDialog(QString::fromStdString(target.string()));
    window->action("EnregistrerSous")->trigger();
    ASSERT_TRUE(seen->shown);
    // No savebm2dir has been stored yet, so the save dialog starts in the default folder. The
    // saved bytes equal the opened file, and the title moves to the target.
    EXPECT_EQ(seen->folder.toStdString(), (dir / "data").string()); // no savebm2dir yet
    EXPECT_EQ(read_bytes(target), read_bytes(file.toStdString()));
    EXPECT_EQ(title(), NoFile + " - " + QString::fromStdString(target.string()));
}

// A terminal capture opens through "temp.bm2" in the installation folder, under its own name.
TEST_F(OpenCommands, DroppedCaptureOpensUnderItsOwnName) {
    // A capture is built as "> RH", the probe's header lines, "> RM", the records and an escape
    // line.
    std::string text = "> RH\r\n";
    const std::string header = sample_header_text({{45, "2"}});
    // Skips past the first CRLF, two bytes after its position, which drops the "HEADER" line.
    text += header.substr(header.find("\r\n") + 2); // the probe's 58 lines, without "HEADER"
    text += "> RM\r\n";
    // For n = 1, 2, 3 this gives records timed 11:0, 12:0 and 13:0, the same ones expected in
    // temp.bm2.
    for (int n = 1; n <= 3; ++n)
        text += std::to_string(n) + " 5/3/19 1" + std::to_string(n) +
                ":0 100 200 150 300 10 11 12 1 64 \r\n";
    text += "\x1b\r\n";
    const fs::path capture = dir / "terminal.txt";
    write_bytes(capture, text);

    window->DropFileTargetDrop({QString::fromStdString(capture.string())});
    window->displayOptions()->close();
    ASSERT_NE(session.current, nullptr);
    EXPECT_EQ(title(), NoFile + " - " + QString::fromStdString(capture.string()));
    // temp.bm2 in the scratch folder begins with "HEADER". From "MESURES" on, it holds the
    // captured records unchanged, while the title names the capture.
    const std::string temp = read_bytes(dir / "temp.bm2");
    EXPECT_EQ(temp.rfind("HEADER\r\n", 0), 0u);
    EXPECT_EQ(temp.substr(temp.find("MESURES")),
              crlf_lines({"MESURES", "1 5/3/19 11:0 100 200 150 300 10 11 12 1 64 ",
                          "2 5/3/19 12:0 100 200 150 300 10 11 12 1 64 ",
                          "3 5/3/19 13:0 100 200 150 300 10 11 12 1 64 "}));
}

// A GSM transfer may spike the radon counts: opening over a modem link ticks the filter.
TEST_F(OpenCommands, GsmFilterFollowsTheConnectionType) {
    // The order 1, 0, 1 checks that the filter is both ticked and unticked; a box left ticked from
    // the first open would fail the second case.
    for (const int connection : {1, 0, 1}) {
        session.settings.ConnectionType = connection;
        window->OuvrirFichier(sample("probe.bm2"));
        EXPECT_EQ(window->displayOptions()->CheckBoxFilter->isChecked(), connection == 1)
            << "connection type " << connection;
        window->displayOptions()->close();
    }
}

// The window takes a dropped file as a copy or a link: a drag that can only move is refused,
// and one that offers a move among others is taken as a copy, so the file stays where it was.
TEST_F(OpenCommands, DropsAreTakenAsCopyOrLinkNeverAsMove) {
    const QString file = sample("probe.bm2");
    // The MIME data lives on the stack; the events only refer to it.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    window->show();
    const struct {
        Qt::DropActions possible;
        bool accepted;
        Qt::DropAction taken;
    } cases[] = {{Qt::MoveAction, false, Qt::IgnoreAction},
                 {Qt::CopyAction | Qt::MoveAction, true, Qt::CopyAction},
                 {Qt::LinkAction | Qt::MoveAction, true, Qt::LinkAction},
                 {Qt::CopyAction | Qt::LinkAction, true, Qt::CopyAction}};
    for (const auto& c : cases) {
        // Resets the title before each case, so a refused drop is not hidden by the title left by
        // the previous case.
        window->FermerSession();
        QDragEnterEvent enter(QPoint(10, 10), c.possible, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << int(c.possible);
        QDropEvent drop(QPointF(10, 10), c.possible, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        window->displayOptions()->close();
        if (c.accepted) {
            EXPECT_EQ(drop.dropAction(), c.taken) << int(c.possible);
            EXPECT_EQ(title(), NoFile + " - " + file) << int(c.possible);
        } else {
            EXPECT_EQ(title(), NoFile) << int(c.possible);
        }
    }
}

// A second file whose working files cannot both be written leaves the first one whole:
// "Enregistrer Sous" still saves the measurement on screen, header and measures together.
TEST_F(OpenCommands, FailedOpenLeavesTheWorkingFilesOfTheShownFile) {
    const QString first = sample("first.bm2");
    ASSERT_TRUE(window->OuvrirFichier(first));
    window->displayOptions()->close();
    const auto shown = session.current;
    const fs::path second = dir / "second.bm2";
    write_bytes(second, sample_header_text({{1, "SECOND"}, {45, "1"}}) +
                            crlf_lines({"MESURES", "1 6/3/19 14:0 1 2 3 4 5 6 7 8 9 "}));
    // A folder, created with an entry inside it, takes the name measure() plus ".part" and the
    // process id. The test then expects the second open to fail with a critical box.
    fs::path refused = session.working.measure();
    refused += ".part" + std::to_string(::getpid());
    fs::create_directories(refused / "in the way");

    auto error = answerNextMessageBox(QStringLiteral("OK"));
    EXPECT_FALSE(window->OuvrirFichier(QString::fromStdString(second.string())));
    EXPECT_EQ(error->icon, QMessageBox::Critical);
    EXPECT_EQ(session.current, shown);
    // Removed before saving, so only the failed open is under test.
    fs::remove_all(refused);

    const fs::path target = dir / "last" / "saved.bm2";
    answerNextFileDialog(QString::fromStdString(target.string()));
    window->action("EnregistrerSous")->trigger();
    // The saved file equals the first file, so both working files still hold the first
    // measurement.
    EXPECT_EQ(read_bytes(target), read_bytes(first.toStdString()));
}

// Every dialog that opens measurement files offers them whatever the case of their
// extension, as "Ouvrir" does: a copy from a case-preserving medium ends in ".BM2".
struct MeasureDialog {
    // Used as the test's name.
    const char* name;
    // Makes the window show the dialog under test.
    std::function<void(TForm_Main&)> open;
};
class MeasureFileDialogs : public OpenCommands,
                           public ::testing::WithParamInterface<MeasureDialog> {};

TEST_P(MeasureFileDialogs, OfferBothCasesOfTheExtension) {
    auto seen = answerOpenDialog(QString());
    GetParam().open(*window);
    ASSERT_TRUE(seen->shown);
    ASSERT_FALSE(seen->filters.isEmpty());
    const QString first = seen->filters.constFirst();
    // Takes the text between "(" and the closing character and splits it on spaces. A filter such
    // as "Mesures (*.bm2 *.BM2)" gives the patterns "*.bm2" and "*.BM2".
    const QStringList patterns =
        first.mid(first.indexOf('(') + 1).chopped(1).split(' ', Qt::SkipEmptyParts);
    // Compared with the case, as the file system does.
    const auto offers = [&](const QString& name) {
        return std::any_of(patterns.begin(), patterns.end(), [&](const QString& p) {
            // The wildcard is matched case-sensitively, so "*.bm2" alone would not offer
            // "MESURE.BM2"; both cases must be covered.
            return QRegularExpression::fromWildcard(p, Qt::CaseSensitive).match(name).hasMatch();
        });
    };
    for (const char* name : {"mesure.bm2", "MESURE.BM2"})
        EXPECT_TRUE(offers(QString::fromLatin1(name)))
            << first.toStdString() << " does not offer " << name;
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, MeasureFileDialogs,
    ::testing::Values(
        MeasureDialog{"ouvrir", [](TForm_Main& w) { w.action("Ouvrir")->trigger(); }},
        MeasureDialog{"conversion",
                      [](TForm_Main& w) { w.formConversion()->ButtonOrigine->click(); }},
        MeasureDialog{"single_conversion",
                      [](TForm_Main& w) { w.formConvert()->ButtonOrigine->click(); }},
        MeasureDialog{"fusion", [](TForm_Main& w) { w.formFusion()->ButtonOrigine->click(); }},
        MeasureDialog{"fusion_destination",
                      [](TForm_Main& w) { w.formFusion()->ButtonDestination->click(); }},
        MeasureDialog{"enregistrer_sous",
                      [](TForm_Main& w) {
                          // The action is disabled until a measurement is loaded (see the main
                          // window tests), so it is enabled by hand to reach its dialog.
                          w.action("EnregistrerSous")->setEnabled(true);
                          w.action("EnregistrerSous")->trigger();
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// Settings that exist but do not give the probe type's sensors leave the sensors' values at
// 0: opening says which file to look at, and still shows the measurement.
struct SettingsWarning {
    const char* name;
    const char* settings; // nullptr: no file; "/": a folder in the file's place
    const char* said;     // nullptr: no warning
};
class OpenWithSettings : public OpenCommands,
                         public ::testing::WithParamInterface<SettingsWarning> {};

TEST_P(OpenWithSettings, TellsWhenTheSensorsAreNotKnown) {
    const fs::path ini = dir / "Talvex2.ini";
    // Removing the file first lets each case start from nothing. The "/" case puts a folder with
    // an entry where the file would be.
    fs::remove(ini);
    if (GetParam().settings && std::string(GetParam().settings) == "/")
        fs::create_directories(ini / "in the way");
    else if (GetParam().settings)
        write_bytes(ini, GetParam().settings);
    // Every box is answered: settings that cannot be read cannot keep the recent files either.
    BoxRecorder boxes;
    // Opening succeeds in every case; a warning does not stop the measurement from being shown.
    EXPECT_TRUE(window->OuvrirFichier(sample("probe.bm2")));
    window->displayOptions()->close();
    ASSERT_NE(session.current, nullptr);
    // The warning is picked out by its icon among all recorded boxes.
    const auto warning = std::find_if(boxes.boxes.begin(), boxes.boxes.end(),
                                      [](const auto& b) { return b.icon == QMessageBox::Warning; });
    // Where no warning is expected, no box of any kind may appear.
    if (!GetParam().said) {
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        return;
    }
    ASSERT_NE(warning, boxes.boxes.end())
        << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(warning->text.contains(QString::fromStdString(ini.string())))
        << warning->text.toStdString();
    EXPECT_TRUE(warning->text.contains(QString::fromUtf8(GetParam().said)))
        << warning->text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenWithSettings,
    ::testing::Values(SettingsWarning{"mask_of_the_type", "[SENSORS]\r\ntype3=255\r\n", nullptr},
                      SettingsWarning{"no_settings_file", nullptr, nullptr},
                      SettingsWarning{"no_mask_for_the_type", "[SENSORS]\r\ntype4=7\r\n", "type3"},
                      SettingsWarning{"unreadable", "/", "n'a pas pu être lu"}),
    [](const auto& info) { return std::string(info.param.name); });

// A probe reading not saved yet exists only in the working files: every way of opening a
// file asks first, as a new reading does. Annuler keeps the reading; Non opens the file.
struct OpenWay {
    const char* name;
    std::function<void(TForm_Main&, const QString& file)> open;
};

class OpenOverAnUnsavedReading : public OpenCommands,
                                 public ::testing::WithParamInterface<OpenWay> {
  protected:
    // The reading the probe left in the working files, on display and not saved.
    void readProbe() {
        // Header entry 45 is "3" and there are three records, against the sample's two, so a
        // replacement shows in the measurement's size.
        write_bytes(session.working.header(), sample_header_text({{45, "3"}}));
        write_bytes(session.working.measure(),
                    crlf_lines({"MESURES", "1 5/3/19 14:0 100 200 150 300 10 11 12 1 64 ",
                                "2 5/3/19 15:0 101 201 151 301 13 14 15 0 0 ",
                                "3 5/3/19 16:0 101 201 151 301 13 14 15 0 0 "}));
        // Loads from the working files as a probe reading does, which leaves the measures unsaved
        // (asserted below).
        ASSERT_TRUE(window->loadWorkingFiles(true));
        window->displayOptions()->close();
        ASSERT_FALSE(session.MeasuresSaved);
    }
};

TEST_P(OpenOverAnUnsavedReading, AsksBeforeTheFileReplacesIt) {
    const QString file = sample("other.bm2");
    readProbe();
    const std::string reading = read_bytes(session.working.measure());
    const auto shown = session.current;
    {
        BoxRecorder boxes;
        // The answer is keyed by the start of the question's text.
        boxes.answers[QStringLiteral("Les mesures en cours")] = QStringLiteral("Annuler");
        GetParam().open(*window, file);
        ASSERT_EQ(boxes.boxes.size(), 1u)
            << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Les mesures en cours n'ont pas été "
                                                      "sauvegardées.\nVoulez-vous les sauvegarder "
                                                      "avant d'ouvrir le fichier ?"));
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Question);
    }
    // After Annuler, the reading, its working file and its unsaved state all stay, and the title
    // has no file.
    EXPECT_EQ(session.current, shown);
    EXPECT_EQ(read_bytes(session.working.measure()), reading);
    EXPECT_FALSE(session.MeasuresSaved);
    EXPECT_EQ(title(), NoFile);

    BoxRecorder boxes;
    boxes.answers[QStringLiteral("Les mesures en cours")] = QStringLiteral("Non");
    // After Non, the file replaces the reading. Its two records show, the measures count as saved,
    // and the title names the file.
    GetParam().open(*window, file);
    window->displayOptions()->close();
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(session.current, shown);
    EXPECT_EQ(session.current->size(), 2u);
    EXPECT_NE(read_bytes(session.working.measure()), reading);
    EXPECT_TRUE(session.MeasuresSaved);
    EXPECT_EQ(title(), NoFile + " - " + file);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OpenOverAnUnsavedReading,
    ::testing::Values(
        OpenWay{"Ouvrir",
                [](TForm_Main& window, const QString& file) {
                    answerNextFileDialog(file);
                    window.action(QStringLiteral("Ouvrir"))->trigger();
                }},
        OpenWay{"Drop",
                [](TForm_Main& window, const QString& file) { window.DropFileTargetDrop({file}); }},
        OpenWay{"RecentFile", [](TForm_Main& window,
                                 const QString& file) { window.recentFiles()->openRecent(file); }},
        // A reading opened from the measurement archive, shown under the file's name.
        OpenWay{"Archive",
                [](TForm_Main& window, const QString& file) {
                    // Hands the file's contents and name to OuvrirTexte, as the archive would.
                    window.OuvrirTexte(read_bytes(file.toStdString()), file);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A file the loader refuses is refused by "Ouvrir" with the loader's own message, and the
// measurement shown stays: a count no probe can store never reaches the charts as INF, a
// FIFO never blocks the window.
struct RefusedOpen {
    const char* name;
    std::function<QString(const fs::path& folder)> make;
    QString message;
};
class OpenRefused : public OpenCommands, public ::testing::WithParamInterface<RefusedOpen> {};

TEST_P(OpenRefused, ShowsTheLoadersMessageAndKeepsTheShownFile) {
    ASSERT_TRUE(window->OuvrirFichier(sample("first.bm2")));
    window->displayOptions()->close();
    const auto shown = session.current;
    // The refused file is made after the first file is shown, so the test checks that the refusal
    // keeps it.
    const QString file = GetParam().make(dir.path());
    auto error = answerNextMessageBox(QStringLiteral("OK"));
    EXPECT_FALSE(window->OuvrirFichier(file));
    EXPECT_EQ(error->icon, QMessageBox::Critical);
    EXPECT_TRUE(error->text.contains(GetParam().message)) << error->text.toStdString();
    EXPECT_FALSE(error->text.contains(QStringLiteral("INF")));
    EXPECT_EQ(session.current, shown);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenRefused,
    ::testing::Values(
        RefusedOpen{"count_1e308",
                    [](const fs::path& folder) {
                        write_bytes(folder / "big.bm2",
                                    sample_header_text({{45, "2"}}) +
                                        crlf_lines({"MESURES",
                                                    "1 5/3/19 14:0 100 200 150 300 10 11 12 1 64 ",
                                                    "2 5/3/19 15:0 101 201 151 301 1e308 14 15 0 0 "}));
                        return QString::fromStdString((folder / "big.bm2").string());
                    },
                    QStringLiteral("La valeur brute de radon 1 '1e308' n'est pas un entier "
                                   "utilisable (de 0 à 16777215)\nFichier : ")},
        RefusedOpen{"cut_header",
                    [](const fs::path& folder) {
                        const std::string header = sample_header_text();
                        // find gives the position of the CRLF that precedes "13;", and adding 2
                        // keeps that CRLF. The header therefore ends after entry 12, as the
                        // message says.
                        write_bytes(folder / "cut.bm2", header.substr(0, header.find("\r\n13;") + 2));
                        return QString::fromStdString((folder / "cut.bm2").string());
                    },
                    QStringLiteral("l'en-tête s'arrête à l'entrée 12")},
        RefusedOpen{"fifo",
                    [](const fs::path& folder) {
                        // mkfifo returns 0 on success. A FIFO with no writer would block a plain
                        // read, so the loader must refuse it by its file type.
                        EXPECT_EQ(::mkfifo((folder / "fifo.bm2").c_str(), 0600), 0);
                        return QString::fromStdString((folder / "fifo.bm2").string());
                    },
                    QStringLiteral("ce n'est pas un fichier ordinaire")},
        RefusedOpen{"fifo_named_as_a_capture",
                    [](const fs::path& folder) {
                        // The ".txt" name sends the FIFO down the capture path, which must refuse
                        // it the same way.
                        EXPECT_EQ(::mkfifo((folder / "fifo.txt").c_str(), 0600), 0);
                        return QString::fromStdString((folder / "fifo.txt").string());
                    },
                    QStringLiteral("ce n'est pas un fichier ordinaire")}),
    CaseName());
