/*
 * Helpers for the dialogs that open or save measurement files. The folder remembered for each
 * dialog key is read from and written to the settings file on each use. A save dialog returns the
 * chosen name. Proposed names and overwrite checks come from the session's current file and
 * working files.
 */
#include "base/qt_file_filters.h"

#include "base/ini_file.h"
#include "base/qt_messages.h"
#include "base/session.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace talvex {

QString measureFileFilter() {
    return QCoreApplication::translate("FileFilters", "Fichiers mesures (*.bm2 *.BM2)");
}

QString dialogFolder(const Session& session, const char* key) {
    // A temporary IniFile reads the file afresh, so a folder just remembered by another dialog is
    // seen at once.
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

QString askSaveFileName(QWidget* parent, const QString& title, const QString& proposed,
                        const QString& filter, const QString& suffix) {
    QFileDialog dialog(parent, title, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    // A cancelled dialog and one that returns no file both give an empty name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString withDefaultSuffix(const QString& file, const QString& suffix) {
    // With suffix "pdf": "rapport" becomes "rapport.pdf", while "rapport.txt" and "rapport." stay
    // as they are.
    if (QFileInfo(file).suffix().isEmpty() && !file.endsWith(QLatin1Char('.')))
        return file + QLatin1Char('.') + suffix;
    return file;
}

QString besideMeasurementFile(const Session& session, const QString& ending,
                              const QString& otherwise) {
    const QString shown = QString::fromStdString(session.currentFile);
    if (shown.isEmpty())
        return QString::fromStdString(
            (fs::path(session.settings.DefaultDirectory) / otherwise.toStdString()).string());
    const QFileInfo info(shown);
    // completeBaseName drops only the last suffix: "/m/essai.v2.bm2" with "-rapport.pdf" gives
    // "/m/essai.v2-rapport.pdf".
    return info.path() + QLatin1Char('/') + info.completeBaseName() + ending;
}

bool replacesMeasurementFile(const Session& session, const QString& file) {
    // Canonical paths make a relative name, a symbolic link or a ".." spelling of the same file
    // compare equal.
    const QString target = QFileInfo(file).canonicalFilePath();
    if (target.isEmpty()) // a file that does not exist yet replaces nothing
        return false;
    const WorkingFiles& working = session.working;
    for (const fs::path& kept :
         {fs::path(session.currentFile), working.header(), working.measure(), working.tempBm2()}) {
        if (!kept.empty() &&
            QFileInfo(QString::fromStdString(kept.string())).canonicalFilePath() == target)
            return true;
    }
    return false;
}

} // namespace talvex
