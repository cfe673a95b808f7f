#include "base/qt_file_filters.h"

#include "base/ini_file.h"
#include "base/qt_messages.h"
#include "base/session.h"

#include <QCoreApplication>

namespace talvex {

QString measureFileFilter() {
    return QCoreApplication::translate("FileFilters", "Fichiers mesures (*.bm2 *.BM2)");
}

QString dialogFolder(const Session& session, const char* key) {
    return QString::fromStdString(IniFile(session.settingsFile())
                                      .readString("DIRECTORY", key, session.settings.DefaultDirectory));
}

void rememberDialogFolder(const Session& session, const char* key, const QString& folder,
                          QWidget* parent) {
    try {
        IniFile settings(session.settingsFile());
        settings.writeString("DIRECTORY", key, folder.toStdString());
        settings.save();
    } catch (const std::exception& error) {
        showError(parent, fromProgramText(std::string(error.what())));
    }
}

} // namespace talvex
