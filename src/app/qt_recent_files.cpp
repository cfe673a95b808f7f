#include "app/qt_recent_files.h"

#include "base/qt_messages.h"
#include "base/recent_files.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace talvex {

RecentFilesMenu::RecentFilesMenu(Session& session, QMenu* menu, QAction* before,
                                 std::function<bool(const QString&)> open, QWidget* window)
    : QObject(window), session_(session), menu_(menu), before_(before), open_(std::move(open)),
      window_(window) {
    // Read again at each showing: another Talvex 2 on the same settings file may have
    // opened or saved a file since.
    connect(menu_, &QMenu::aboutToShow, this, &RecentFilesMenu::refresh);
    refresh();
}

void RecentFilesMenu::refresh() {
    const RecentFiles files = read_recent_files(session_.settingsFile());
    // A place on the menu is made when the list first needs it and then only relabelled:
    // an entry's own click may change the list, and its action must outlive that click.
    while (static_cast<std::size_t>(places_.size()) < files.size()) {
        if (!separator_)
            separator_ = menu_->insertSeparator(before_);
        auto* entry = new QAction(this);
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(places_.size() + 1));
        connect(entry, &QAction::triggered, this,
                [this, entry] { openRecent(entry->data().toString()); });
        menu_->insertAction(separator_, entry);
        places_ << entry;
    }
    entries_.clear();
    for (qsizetype i = 0; i < places_.size(); ++i) {
        QAction* entry = places_[i];
        const auto position = static_cast<std::size_t>(i);
        const bool used = position < files.size();
        entry->setText(used
                           ? QString::fromStdString(recent_menu_text(position + 1, files[position]))
                           : QString());
        entry->setData(used ? QString::fromStdString(files[position]) : QString());
        entry->setVisible(used);
        if (used)
            entries_ << entry;
    }
    if (separator_)
        separator_->setVisible(!entries_.isEmpty());
}

void RecentFilesMenu::remember(const QString& file) {
    try {
        remember_recent_file(session_.settingsFile(), file.toStdString());
    } catch (const std::exception& error) {
        showError(window_, fromProgramText(std::string(error.what())));
    }
    refresh();
}

void RecentFilesMenu::openRecent(const QString& file) {
    if (QFileInfo(file).isFile()) {
        open_(file); // remembers the file again on success, at the head of the list
        return;
    }
    try {
        forget_recent_file(session_.settingsFile(), file.toStdString());
    } catch (const std::exception& error) {
        showError(window_, fromProgramText(std::string(error.what())));
    }
    refresh();
    showWarning(window_, tr("Le fichier %1 n'existe plus.\n\rIl est retiré de la liste des "
                            "fichiers récents.")
                             .arg(file));
}

} // namespace talvex
