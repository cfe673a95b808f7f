// The recent files of the main window's File menu: one numbered entry per file of the
// RECENT list, just above "Quitter". Choosing an entry opens the file as "Ouvrir" does; a
// file that no longer exists is said so and leaves the list.
#pragma once

#include "base/session.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace talvex {

class RecentFilesMenu : public QObject {
    Q_OBJECT
  public:
    // The entries go into `menu` before `before`, under a separator of their own; `open`
    // loads a file and answers whether it did. `window` owns the menu and its messages.
    RecentFilesMenu(Session& session, QMenu* menu, QAction* before,
                    std::function<bool(const QString&)> open, QWidget* window);

    // After a file was opened or saved: it heads the list.
    void remember(const QString& file);
    // The list as the settings file holds it now, on the menu.
    void refresh();
    // What choosing the entry of `file` does.
    void openRecent(const QString& file);
    // The entries on the menu, most recent first.
    QList<QAction*> entries() const { return entries_; }

  private:
    Session& session_;
    QMenu* menu_;
    QAction* before_;
    QAction* separator_ = nullptr; // made with the first entry
    std::function<bool(const QString&)> open_;
    QWidget* window_;
    QList<QAction*> places_;  // one per place on the menu
    QList<QAction*> entries_; // the places in use
};

} // namespace talvex
