/*
 * Enforces one application per installation folder through the lock, and lets the lock's owner be
 * asked to show its window. A second application that cannot hold the lock may send the owner
 * SIGUSR1. The owner's handler only writes a byte to a pipe, and a QSocketNotifier on the read end
 * then raises the window from the event loop, outside the signal handler. raise_when_asked must
 * run in the first application before such a request arrives.
 */
#include "app/qt_single_instance.h"

#include "base/qt_messages.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace talvex {

namespace {

// The asking application's signal, turned into an event of this one's loop.
int raisePipe[2] = {-1, -1};

// write is one of the few calls allowed in a signal handler. Its result is ignored: if the pipe is
// full, a byte already waiting is enough to cause a raise.
void on_raise_asked(int) {
    const char byte = 1;
    (void)!::write(raisePipe[1], &byte, 1);
}

} // namespace

bool claim_installation_folder(const InstanceLock& lock, const fs::path& folder) {
    if (lock.held())
        return true;
    const QString text =
        QCoreApplication::translate("Instance",
                                    "Talvex 2 est déjà ouvert sur le dossier d'installation :") +
        "\n" + QString::fromStdString(folder.string()) + "\n\n" +
        QCoreApplication::translate("Instance",
                                    "Deux fenêtres sur un même dossier enregistreraient la "
                                    "mesure l'une de l'autre.");
    // Without a known owner process there is nothing to signal, so the user is only told.
    if (lock.owner() <= 0) {
        showInformation(nullptr, text);
        return false;
    }
    if (askYesNo(nullptr,
                 text + "\n\n" +
                     QCoreApplication::translate("Instance", "Afficher la fenêtre déjà ouverte ?")))
        ::kill(static_cast<pid_t>(lock.owner()), SIGUSR1);
    return false;
}

void raise_when_asked(QWidget* window) {
    // A second call does nothing once the pipe exists. If the pipe cannot be made, no handler is
    // installed.
    if (raisePipe[0] >= 0 || ::pipe2(raisePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(raisePipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char bytes[16];
        // The pipe is drained fully, so several requests make a single raise and the notifier does
        // not fire again for bytes already handled.
        while (::read(raisePipe[0], bytes, sizeof bytes) > 0) {
        }
        window->showNormal();
        window->raise();
        window->activateWindow();
    });
    struct sigaction action {};
    action.sa_handler = on_raise_asked;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);
}

} // namespace talvex
