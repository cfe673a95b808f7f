/*
 * Every live guard registers with one event filter installed on the application, made by the first
 * guard and deleted with the last. The filter swallows user input and spontaneous closes aimed at
 * a window that some guard blocked, unless any guard allows that window. Each guard removes itself
 * in its destructor, so the filter only reads guards that still exist.
 */
#include "base/qt_command_guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>

#include <algorithm>

namespace talvex {

namespace {

bool is_user_input(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

// One filter on the application for all the guards held: a window that a guard allows takes
// input, one that was on screen when a guard began does not.
class CommandGuard::Filter : public QObject {
  public:
    std::vector<CommandGuard*> guards;

    bool eventFilter(QObject* target, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Only a spontaneous Close, one coming from the window system, is refused; a close the
        // program asks for itself passes.
        const bool closing = type == QEvent::Close && event->spontaneous();
        if ((!is_user_input(type) && !closing) || !target->isWidgetType())
            return false;
        // Input to a child widget is judged by its top-level window, the unit that guards block or
        // allow.
        QWidget* window = static_cast<QWidget*>(target)->window();
        if (!blocked(window))
            return false;
        // A refused close (the window manager's button) leaves the window open.
        event->ignore();
        return true;
    }

  private:
    bool blocked(QWidget* window) const {
        const auto has = [window](const std::vector<QPointer<QWidget>>& list) {
            return std::any_of(list.begin(), list.end(),
                               [window](const QPointer<QWidget>& w) { return w == window; });
        };
        bool isBlocked = false;
        // Allowing wins: a window allowed by any guard takes input even when another guard blocked
        // it.
        for (const CommandGuard* guard : guards) {
            if (has(guard->allowed_))
                return false;
            isBlocked = isBlocked || has(guard->blocked_);
        }
        return isBlocked;
    }
};

CommandGuard::Filter* CommandGuard::filter_ = nullptr;

CommandGuard::CommandGuard(std::initializer_list<QWidget*> allowed) {
    // The windows to block are captured now, so windows the command opens later are in no blocked_
    // list and take input.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            blocked_.emplace_back(w);
    for (QWidget* w : allowed)
        allow(w);
    if (!filter_) {
        filter_ = new Filter;
        qApp->installEventFilter(filter_);
    }
    filter_->guards.push_back(this);
}

CommandGuard::~CommandGuard() {
    auto& guards = filter_->guards;
    guards.erase(std::remove(guards.begin(), guards.end(), this), guards.end());
    if (guards.empty()) {
        qApp->removeEventFilter(filter_);
        delete filter_;
        filter_ = nullptr;
    }
}

void CommandGuard::allow(QWidget* window) {
    // Stored as its top-level window, the form the filter compares against.
    if (window)
        allowed_.emplace_back(window->window());
}

bool CommandGuard::active() { return filter_ != nullptr; }

} // namespace talvex
