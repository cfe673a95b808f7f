// The language switch: the English module next to the executable, what a switch changes
// and keeps, the saved choice, and the texts that come from core code.
#include "base/ini_file.h"
#include "app/panel_directory.h"
#include "app/panel_main.h"
#include "app/regional_guard.h"
#include "base/qt_program_texts.h"
#include "display/panel_display.h"
#include "display/qt_chart_area.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// The English module as the build makes it from translations/.
fs::path builtEnglishModule() {
    // The path is built from the TALVEX2_BINARY_DIR macro. The tests copy this single built file
    // under whatever names the window is expected to search for.
    return fs::path(TALVEX2_BINARY_DIR) / "qm" / "talvex2_en.qm";
}

// Fixture: the scratch folder serves as both settings folder and working folder.
// languageModuleBase points at the scratch folder's "talvex2", to which the window appends ".ENG"
// or ".EN", as the cases below show. No window exists until open() is called.
class LanguageSwitch : public ::testing::Test {
  protected:
    LanguageSwitch() {
        // The installed settings know the sample's probe type, as the shipped file does.
        write_bytes(dir / "Talvex2.ini", "[SENSORS]\r\ntype2=7\r\n");
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        session.languageModuleBase = dir / "talvex2";
    }

    // A failed ASSERT only returns from this helper. The calling test goes on, and then fails on
    // its own checks when the build produced no module.
    void installModule(const std::string& name) {
        ASSERT_TRUE(fs::exists(builtEnglishModule())) << builtEnglishModule();
        fs::copy_file(builtEnglishModule(), dir / name);
    }

    // The settings are reloaded after the write, so a window opened next starts from the saved
    // language, just as it would at start-up.
    void setSavedLanguage(const std::string& language) {
        IniFile ini(dir / "Talvex2.ini");
        ini.writeString("LANGUAGE", "language", language);
        ini.save();
        session.settings = load_app_settings(dir.path(), dir.path());
    }

    std::string savedLanguage() {
        return IniFile(dir / "Talvex2.ini").readString("LANGUAGE", "language", "<none>");
    }

    // Building the window is deferred, so each test can first place modules and a saved language
    // for the constructor to find.
    TForm_Main& open() {
        window = std::make_unique<TForm_Main>(session);
        return *window;
    }

    // A language click, then the language change Qt posts to every window.
    void click(const char* entry) {
        window->action(QString::fromLatin1(entry))->trigger();
        // Delivers the posted language-change events now. Otherwise the retranslation would wait
        // for an event loop that these tests never run, and the checks would still see the old
        // texts.
        QCoreApplication::sendPostedEvents();
    }

    // Writes a sample with header entries 45 and 57 set to "2" and two records. The ASSERT ensures
    // a measurement is on screen for the tests that need one.
    void openSample() {
        const fs::path file = dir / "probe.bm2";
        write_bytes(file, sample_header_text({{45, "2"}, {57, "2"}}) +
                              crlf_lines({"MESURES", "1 5/3/19 14:0 100 200 150 300 10 11 12 1 64 ",
                                          "2 5/3/19 15:0 101 201 151 301 13 14 15 0 0 "}));
        ASSERT_TRUE(window->OuvrirFichier(QString::fromStdString(file.string())));
    }

    // The menu is looked up by its object name "Fichier", which stays fixed while its title
    // changes with the language.
    QString fileMenuTitle() {
        return window->menuBar()->findChild<QMenu*>(QStringLiteral("Fichier"))->title();
    }

    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
};

} // namespace

TEST_F(LanguageSwitch, EnglishRetranslatesMenusTablesAndMessagesAndSavesTheChoice) {
    installModule("talvex2.ENG");
    open();
    click("Anglais");

    EXPECT_EQ(fileMenuTitle(), QStringLiteral(" File "));
    EXPECT_EQ(window->action("Ouvrir")->text(), QStringLiteral("Open"));
    EXPECT_EQ(window->action("Affichage")->text(), QStringLiteral(" Display "));
    EXPECT_EQ(window->directoryWindow()->windowTitle(), QStringLiteral("Default Directory"));
    EXPECT_EQ(session.HeaderLabels[1], "Probe number\t"); // the tab before the value
    EXPECT_EQ(session.MeasureNames[7], "Temperature (°C)");
    EXPECT_TRUE(window->action("Anglais")->isChecked());
    EXPECT_FALSE(window->action("Francais")->isChecked());
    EXPECT_EQ(savedLanguage(), "anglais");
    EXPECT_EQ(session.settings.language, "anglais");

    // The answer is armed before the drop, so the box raised by the unknown ".doc" extension is
    // read and closed; its text shows that messages switch language too.
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    window->DropFileTargetDrop({QStringLiteral("/tmp/notes.doc")});
    EXPECT_EQ(seen->text, QStringLiteral("Unknown file format"));
}

// Switching back restores the built-in French texts, checked at the same kinds of places as the
// English test. The saved choice becomes "francais".
TEST_F(LanguageSwitch, BackToFrenchRestoresTheBuiltInTexts) {
    installModule("talvex2.ENG");
    open();
    click("Anglais");
    click("Francais");

    EXPECT_EQ(fileMenuTitle(), QStringLiteral(" Fichier "));
    EXPECT_EQ(window->action("EnregistrerSous")->text(), QStringLiteral("Enregistrer Sous"));
    EXPECT_EQ(session.HeaderLabels[1], "Numéro de sonde\t");
    EXPECT_EQ(session.MeasureNames[7], "Température (°C)");
    EXPECT_TRUE(window->action("Francais")->isChecked());
    EXPECT_FALSE(window->action("Anglais")->isChecked());
    EXPECT_EQ(savedLanguage(), "francais");
    // The actions' data hold the numeric ids that LoadLanguageModule takes; switching the language
    // leaves them unchanged.
    EXPECT_EQ(window->action("Anglais")->data().toInt(), 2057);
    EXPECT_EQ(window->action("Francais")->data().toInt(), 1036);
}

// A damaged ".ENG" file is passed over for the ".EN" one; with neither, nothing changes.
TEST_F(LanguageSwitch, DamagedModuleIsPassedOver) {
    // The ".ENG" file holds no valid translation, so loading 2057 fails at first. Once a valid
    // ".EN" file is present, the click succeeds even though the damaged ".ENG" is still there.
    write_bytes(dir / "talvex2.ENG", "not a translation");
    open();
    EXPECT_FALSE(window->LoadLanguageModule(2057));
    installModule("talvex2.EN");
    click("Anglais");
    EXPECT_EQ(fileMenuTitle(), QStringLiteral(" File "));
}

// The module is the executable's name with ".ENG", else ".EN"; names are compared exactly.
TEST_F(LanguageSwitch, ModuleIsFoundUnderItsThreeThenTwoLetterName) {
    // Each case gets a fresh scratch folder holding one file, and the window is destroyed after
    // each case so the next one searches anew. A lower-case extension, a longer extension or
    // another base name is not taken.
    const struct {
        const char* file;
        bool english;
    } cases[] = {{"talvex2.ENG", true},
                 {"talvex2.EN", true},
                 {"talvex2.eng", false},
                 {"talvex2.ENGLISH", false},
                 {"other.ENG", false}};
    for (const auto& c : cases) {
        ScratchDir scratch;
        fs::copy_file(builtEnglishModule(), scratch / c.file);
        session.languageModuleBase = scratch / "talvex2";
        open();
        EXPECT_EQ(window->LoadLanguageModule(2057), c.english) << c.file;
        window.reset();
    }
}

TEST_F(LanguageSwitch, MissingModuleDoesNothingSilently) {
    open();
    openSample();
    window->displayOptions()->close();
    // A copy of the pointer. Comparing it afterwards shows that the measurement object was not
    // replaced, as opposed to being reloaded with equal contents.
    const auto shown = session.current;
    click("Anglais");

    EXPECT_EQ(fileMenuTitle(), QStringLiteral(" Fichier "));
    EXPECT_TRUE(window->action("Francais")->isChecked());
    EXPECT_FALSE(window->action("Anglais")->isChecked());
    EXPECT_EQ(savedLanguage(), "<none>");
    // Nothing was reloaded: the measurement commands stay available.
    EXPECT_TRUE(window->action("Affichage")->isEnabled());
    EXPECT_TRUE(window->action("EnregistrerSous")->isEnabled());
    EXPECT_EQ(session.current, shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // no message either
}

// A successful switch returns the windows to their start state. All four chart windows are hidden,
// the measurement commands are disabled, the display options are closed and the title loses the
// file name. The same measurement object and the working measure file both remain.
TEST_F(LanguageSwitch, SwitchReturnsWindowsToStartStateAndKeepsTheData) {
    installModule("talvex2.ENG");
    {
        IniFile ini(dir / "Talvex2.ini"); // probe type 2 carries the three radon channels
        ini.writeString("SENSORS", "type2", "7");
        ini.save();
    }
    open().show();
    openSample();
    // Ticking the first window box and choosing a curve makes ButtonOKClick show chart window 1,
    // so the switch has a visible chart to hide.
    window->displayOptions()->CheckBoxWindow[0]->setChecked(true);
    window->displayOptions()->Courbe[0][0]->setCurrentIndex(1);
    ASSERT_TRUE(window->displayOptions()->ButtonOKClick());
    ASSERT_FALSE(window->charts()->window(1)->isHidden());
    const auto shown = session.current;

    click("Anglais");

    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(window->charts()->window(n)->isHidden()) << "window " << n;
    for (const char* name : {"Affichage", "ActiviteVolumique", "Parametre", "Imprimer",
                             "EnregistrerSous", "Parametrage"})
        EXPECT_FALSE(window->action(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(window->displayOptions()->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Talvex 2 - Version 1.7.2"));
    EXPECT_EQ(session.current, shown);
    EXPECT_TRUE(fs::exists(session.working.measure()));
}

// A click on the language already in force is ignored. The "marker" sentinel survives, whereas any
// write would have replaced it with "anglais". The measurement commands stay enabled, which shows
// no reset took place.
TEST_F(LanguageSwitch, ClickingTheLanguageInForceDoesNothing) {
    installModule("talvex2.ENG");
    open();
    click("Anglais");
    openSample();
    setSavedLanguage("marker"); // a write would replace it
    click("Anglais");

    EXPECT_EQ(savedLanguage(), "marker");
    EXPECT_TRUE(window->action("Affichage")->isEnabled());
    EXPECT_TRUE(window->action("Anglais")->isChecked());
    EXPECT_FALSE(window->action("Francais")->isChecked());
}

TEST_F(LanguageSwitch, SavedLanguageIsAppliedAtStartUp) {
    // The saved value is compared exactly, so "Anglais" with a capital gives French. A missing
    // module also leaves French. EXPECT_NE checks that exactly one of the two actions is ticked.
    const struct {
        const char* saved;
        bool module;
        const char* title;
        bool englishChecked;
    } cases[] = {{"anglais", true, " File ", true},
                 {"anglais", false, " Fichier ", false},
                 {"Anglais", true, " Fichier ", false}, // misspelt: French
                 {"francais", true, " Fichier ", false}};
    for (const auto& c : cases) {
        ScratchDir scratch;
        if (c.module)
            fs::copy_file(builtEnglishModule(), scratch / "talvex2.ENG");
        session.languageModuleBase = scratch / "talvex2";
        setSavedLanguage(c.saved);
        open();
        // Delivers the language change the constructor may have posted, before the title is read.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(fileMenuTitle(), QString::fromLatin1(c.title)) << c.saved << " " << c.module;
        EXPECT_EQ(window->action("Anglais")->isChecked(), c.englishChecked) << c.saved;
        EXPECT_NE(window->action("Francais")->isChecked(), c.englishChecked) << c.saved;
        window.reset();
        // Events still posted from this case are delivered after the window is destroyed, before
        // the next case builds a new one.
        QCoreApplication::sendPostedEvents();
    }
}

TEST_F(LanguageSwitch, CoreMessagesAreTranslatedPieceByPieceKeepingNames) {
    installModule("talvex2.ENG");
    open();
    click("Anglais");
    const std::string file = "/data/mesures de mars/site 1.bm2";
    const QString text = translateProgramText("Impossible d'ouvrir le fichier : " + file +
                                              "\nFichier : " + file + ", ligne 61");
    EXPECT_EQ(text, QString::fromStdString("Cannot open the file: " + file + "\nFile: " + file +
                                           ", line 61"));
    EXPECT_EQ(translateProgramText("Fichier Invalide."), QStringLiteral("Invalid file."));
    // The system's own texts pass unchanged.
    EXPECT_EQ(translateProgramText("No such file or directory"),
              QStringLiteral("No such file or directory"));

    click("Francais");
    EXPECT_EQ(translateProgramText("Fichier Invalide."), QStringLiteral("Fichier Invalide."));
}

// The regional check runs on Linux: its warning speaks of the regional formats, in both
// languages, never of Windows.
TEST_F(LanguageSwitch, TheRegionalWarningSpeaksOfTheRegionalFormats) {
    installModule("talvex2.ENG");
    open();
    // The warning is checked in each language for its first sentence and for not naming Windows.
    const QString french = translateProgramText(RegionalWarning);
    EXPECT_TRUE(french.startsWith(QStringLiteral("Les formats régionaux ont été modifiés.")))
        << french.toStdString();
    click("Anglais");
    const QString english = translateProgramText(RegionalWarning);
    EXPECT_TRUE(english.startsWith(QStringLiteral("The regional formats have been changed.")))
        << english.toStdString();
    for (const QString& text : {french, english})
        EXPECT_FALSE(text.contains(QStringLiteral("Windows"))) << text.toStdString();
}

// The loader's line number survives translation, and no French "ligne" is left in the English
// message.
TEST_F(LanguageSwitch, OpeningErrorIsShownInEnglish) {
    installModule("talvex2.ENG");
    open();
    click("Anglais");
    const fs::path bad = dir / "bad.bm2";
    write_bytes(bad, sample_header_text() + "MESURES\r\nabc 5/3/19 14:0\r\n");
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    EXPECT_FALSE(window->OuvrirFichier(QString::fromStdString(bad.string())));
    EXPECT_TRUE(seen->text.contains(QStringLiteral(", line 61"))) << seen->text.toStdString();
    EXPECT_FALSE(seen->text.contains(QStringLiteral("ligne"))) << seen->text.toStdString();
}

// Every text that core code hands to the windows has an English translation in the module.
// When this fails, run scripts/update-translations and translate the new entries.
TEST(EnglishModule, TranslatesEveryCoreText) {
    // QTranslator::translate returns an empty string when it has no entry, so each empty result
    // names a core text the module lacks.
    QTranslator english;
    ASSERT_TRUE(english.load(QString::fromStdString(builtEnglishModule().string())));
    for (const ProgramText& t : program_texts())
        EXPECT_FALSE(english.translate(t.context, t.text).isEmpty()) << t.context << ": " << t.text;
}

namespace {

// One message of a .ts file. finished becomes false when the translation element carries
// type="unfinished".
struct TsMessage {
    QString context, source, translation;
    bool finished = true;
};

// The messages of a Qt .ts file; <byte value="xd"/> stands for a carriage return.
std::vector<TsMessage> readTs(const QString& file) {
    // An unopenable file gives an empty list, which the caller's ASSERT_FALSE(empty) reports.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    std::vector<TsMessage> messages;
    QXmlStreamReader xml(&in);
    // "name" elements set the context used by the messages that follow. The text pointer names the
    // source or translation field being filled; character data and byte elements append to it
    // until that element ends.
    QString context;
    QString* text = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name"))
                context = xml.readElementText();
            else if (name == QLatin1String("message"))
                messages.push_back({context, {}, {}, true});
            else if (name == QLatin1String("source"))
                text = &messages.back().source;
            else if (name == QLatin1String("translation")) {
                text = &messages.back().translation;
                messages.back().finished =
                    xml.attributes().value(QLatin1String("type")) != QLatin1String("unfinished");
            } else if (name == QLatin1String("byte") && text)
                *text +=
                    QChar(xml.attributes().value(QLatin1String("value")).mid(1).toInt(nullptr, 16));
        } else if (xml.isCharacters() && text) {
            *text += xml.text();
        } else if (xml.isEndElement() && (xml.name() == QLatin1String("source") ||
                                          xml.name() == QLatin1String("translation"))) {
            text = nullptr;
        }
    }
    return messages;
}

// Returns the run of whitespace at the start, for example "  " for "  Fichier : ". An empty or
// all-blank string is returned whole.
QString leading(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.left(i);
}

// Returns the run of whitespace at the end, for example " " for "Fichier : ".
QString trailing(const QString& s) {
    qsizetype i = s.size();
    while (i > 0 && s.at(i - 1).isSpace())
        --i;
    return s.mid(i);
}

// Collects each "%" followed by one digit, then sorts them so a translation may reorder them: "%2
// de %1" and "%1 of %2" both give ["%1", "%2"]. Duplicates are kept, so "%1 %1" does not equal
// "%1".
QStringList placeholders(const QString& s) {
    QStringList found;
    static const QRegularExpression pattern(QStringLiteral("%[0-9]"));
    for (const auto& match : pattern.globalMatch(s))
        found << match.captured();
    found.sort();
    return found;
}

} // namespace

// A translation keeps what the program joins or fills in: the blanks at both ends (a piece
// of a message meets a file name there), the line breaks and the %1 place-holders.
TEST(EnglishModule, EveryTranslationKeepsBlanksLineBreaksAndPlaceholders) {
    // The source .ts file is read rather than the built module, because only the source still
    // shows unfinished marks and exact whitespace.
    const auto messages =
        readTs(QString::fromUtf8(TALVEX2_SOURCE_DIR) + QStringLiteral("/translations/talvex2_en.ts"));
    ASSERT_FALSE(messages.empty());
    for (const TsMessage& m : messages) {
        // Labels each failure with the context and source text of the offending message.
        const std::string where = m.context.toStdString() + ": " + m.source.toStdString();
        EXPECT_TRUE(m.finished) << where;
        EXPECT_FALSE(m.translation.isEmpty()) << where;
        EXPECT_EQ(leading(m.translation), leading(m.source)) << where;
        EXPECT_EQ(trailing(m.translation), trailing(m.source)) << where;
        EXPECT_EQ(m.translation.count(QLatin1Char('\n')), m.source.count(QLatin1Char('\n')))
            << where;
        EXPECT_EQ(placeholders(m.translation), placeholders(m.source)) << where;
    }
}
