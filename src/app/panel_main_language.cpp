// "Fichier › Langue": the language module next to the executable loaded (or the built-in
// French restored), Qt's own dialogs in the same language, and the main window back to its
// start-up state in it; the choice is remembered in "Talvex2.ini".
#include "app/panel_main.h"

#include "base/ini_file.h"
#include "base/qt_messages.h"
#include "config/panel_init.h"
#include "data/panel_qualite.h"
#include "display/panel_display.h"
#include "display/qt_chart_area.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace talvex {

namespace {
// Qt's own dialogs (the file dialogs' labels and buttons) follow the language in force:
// their French texts come from Qt's translations when they are installed; English is Qt's
// own language.
void useToolkitFrench(QObject* owner, bool french) {
    const QString name = QStringLiteral("ToolkitFrench");
    auto* current = owner->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly);
    if (!french || current) {
        if (!french)
            delete current;
        return;
    }
    auto* toolkit = new QTranslator(owner);
    toolkit->setObjectName(name);
    if (toolkit->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkit);
    else
        delete toolkit;
}
} // namespace

void TForm_Main::applyStartupLanguage() {
    const bool english = session_.settings.english();
    action("Anglais")->setChecked(!english);
    action("Francais")->setChecked(english);
    SetLanguage(action(english ? QStringLiteral("Anglais") : QStringLiteral("Francais")));
}

void TForm_Main::LanguageClick(QAction* entry) {
    // A checkable entry ticks itself when clicked: the marks follow the language in force.
    action("Anglais")->setChecked(languageInForce_ == 2057);
    action("Francais")->setChecked(languageInForce_ == 1036);
    if (entry->data().toInt() == languageInForce_)
        return;
    setAcceptDrops(false);
    // The serial port keeps its configured name through a switch (nothing here resets it),
    // so the port is not opened to restore it: opening it could disturb a probe on the
    // line, or a GSM call in progress.
    if (SetLanguage(entry)) {
        try {
            IniFile settings(session_.settingsFile());
            const bool english = entry->data().toInt() == 2057;
            settings.writeString("LANGUAGE", "language", english ? "anglais" : "francais");
            settings.save();
            session_.settings.language = english ? "anglais" : "francais";
        } catch (const std::exception& error) {
            showError(this, fromProgramText(std::string(error.what())));
        }
        // The editor's fields come back as the settings file keeps them.
        init_->Load_Parfile();
    }
    setAcceptDrops(true);
}

bool TForm_Main::LoadLanguageModule(int localeId) {
    const QString base =
        !languageModuleBase_.isEmpty()           ? languageModuleBase_
        : !session_.languageModuleBase.empty() ? QString::fromStdString(session_.languageModuleBase.string())
                                                 : QCoreApplication::applicationFilePath();
    const char* codes[2] = {localeId == 2057 ? "ENG" : "FRA", localeId == 2057 ? "EN" : "FR"};
    for (const char* code : codes) {
        const QString file = base + QLatin1Char('.') + QLatin1String(code);
        if (!QFileInfo(file).isFile())
            continue;
        auto* module = new QTranslator(this);
        if (!module->load(file)) {
            delete module;
            continue;
        }
        QCoreApplication::installTranslator(module);
        delete languageModule_; // the previous module, if any, is released
        languageModule_ = module;
        return true;
    }
    return false;
}

bool TForm_Main::SetLanguage(QAction* entry) {
    const int localeId = entry->data().toInt();
    if (!LoadLanguageModule(localeId)) {
        // French is built in: without a French module the built-in texts come back.
        if (localeId != 1036)
            return false;
        delete languageModule_;
        languageModule_ = nullptr;
    }
    languageInForce_ = localeId;
    useToolkitFrench(this, localeId == 1036);
    ReloadWindows();
    UpdateHeaderStrings();
    UpdateMeasureStrings();
    action("Anglais")->setData(2057);
    action("Francais")->setData(1036);
    action("Anglais")->setChecked(localeId == 2057);
    action("Francais")->setChecked(localeId == 1036);
    return true;
}

void TForm_Main::ReloadWindows() {
    // Every window retranslates itself on the language change Qt sends it; this one also
    // returns to its start-up state: charts hidden, the measurement commands disabled and
    // the plain title. The measurement stays loaded: opening it again shows it.
    retranslate();
    setStartState();
    action("Imprimer")->setVisible(true);
    chartArea_->hideWindows();
    if (display_->isVisible())
        display_->close();
    qualite_->close();
    UpdateComStatus();
}

} // namespace talvex
