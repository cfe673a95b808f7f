// Program entry: the start-up sequence of Talvex 2.
#include "base/app_settings.h"
#include "app/panel_main.h"
#include "base/qt_messages.h"
#include "app/qt_single_instance.h"
#include "app/regional_guard.h"
#include "base/session.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

using namespace talvex;

namespace {

RegionalFormats systemRegionalFormats() {
    const QLocale system = QLocale::system();
    return {system.decimalPoint().toStdString(),
            system.dateFormat(QLocale::LongFormat).toStdString(),
            system.dateFormat(QLocale::ShortFormat).toStdString(),
            system.timeFormat(QLocale::ShortFormat).toStdString()};
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QString commandLineFile;
    const QStringList arguments = QApplication::arguments();
    const bool openAtFirstActivation = arguments.size() > 1;
    if (openAtFirstActivation)
        commandLineFile = arguments.at(1);
    // The application's name ("Talvex2") is what the task bar groups the windows under (the
    // window class) and what the desktop entry launches. It is not set as the display name:
    // the toolkit would then append " — Talvex2" to every window title, and the titles are
    // the program's own.
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    // The installed desktop entry and icon (talvex2.desktop, hicolor "talvex2") name the
    // windows in the task bar; run from a build folder there is no icon.
    QApplication::setDesktopFileName(QStringLiteral("talvex2"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("talvex2")));

    Session session;
    session.where = Locations::fromEnvironment();
    const fs::path executableDirectory = QApplication::applicationDirPath().toStdString();
    session.settings = load_app_settings(
        resolve_install_directory(session.where, find_shipped_settings(executableDirectory)),
        session.where.home);
    session.working.directory = session.settings.InstallDirectory;

    TForm_Main mainWindow(session);
    if (openAtFirstActivation)
        mainWindow.setCommandLineFile(commandLineFile);

    bool formatsInForce = false;
    try {
        formatsInForce = pass_regional_guard(session.where.perUserConfig, systemRegionalFormats());
    } catch (const std::exception& error) {
        showError(nullptr, fromProgramText(std::string(error.what())));
        return 1;
    }
    if (!formatsInForce) {
        showWarning(nullptr, fromProgramText(std::string(RegionalWarning)));
        return 0;
    }

    // The working files in the installation folder belong to one application at a time.
    const InstanceLock lock(session.working.directory);
    if (!claim_installation_folder(lock, session.working.directory))
        return 0;
    raise_when_asked(&mainWindow);

    // A settings file that could not be read gives the defaults: said before anything is
    // sent with them.
    for (const std::string& unreadable : session.settings.unreadableFiles)
        showError(nullptr, fromProgramText(unreadable));
    mainWindow.show();
    return QApplication::exec();
}
