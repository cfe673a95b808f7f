/*
 * Shows an analysis window, centred on the primary screen only when not yet visible, then raised
 * and focused, and disables the main window meanwhile.
 */
#include "display/qt_analysis_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace talvex {

void showOverMainWindow(QWidget* window, QWidget* mainWindow) {
    if (!window->isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().center() - window->rect().center());
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (mainWindow)
        mainWindow->setEnabled(false);
}

} // namespace talvex
