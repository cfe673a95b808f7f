// One command at a time. A probe command (or a file load) processes window events while it
// waits, so that its Cancel button works and its windows repaint; without a guard the same
// events would let the user start a second command in the middle of the first: a menu, a
// second click on OK, a dropped file. A guard, held for the whole command, keeps user
// input away from every window that was on screen when it began, except the windows it is
// told to allow. Windows the command opens itself (its progress window, its questions and
// messages) take input as usual.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <initializer_list>
#include <vector>

namespace talvex {

class CommandGuard {
  public:
    explicit CommandGuard(std::initializer_list<QWidget*> allowed = {});
    ~CommandGuard();
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;

    // Lets input reach `window` (and everything in it) during the command.
    void allow(QWidget* window);

    // True while any guard is held.
    static bool active();

  private:
    class Filter;
    static Filter* filter_;
    std::vector<QPointer<QWidget>> blocked_;
    std::vector<QPointer<QWidget>> allowed_;
};

} // namespace talvex
