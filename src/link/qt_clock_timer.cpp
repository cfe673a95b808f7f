/*
 * Drives a single-shot window timer from the link's clock: start sets a due time one interval
 * ahead, each wake re-arms until the clock reaches it, then emits timeout and sets the next due
 * time from the moment it fired.
 */
#include "link/qt_clock_timer.h"

#include <algorithm>

namespace talvex {

ClockTimer::ClockTimer(std::function<LinkClock&()> clock, int intervalMs, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), interval_(intervalMs) {
    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, &ClockTimer::poll);
}

void ClockTimer::start() {
    active_ = true;
    due_ = clock_().now() + milliseconds(interval_);
    arm();
}

void ClockTimer::stop() {
    active_ = false;
    wake_.stop();
}

void ClockTimer::arm() {
    const Micros left = due_ - clock_().now();
    // Rounds up to whole milliseconds so a wake never comes before the due time, and caps the wait
    // at one day.
    const auto ms = std::clamp<Micros::rep>((left.count() + 999) / 1000, 0, 24 * 3600 * 1000);
    wake_.start(static_cast<int>(ms));
}

void ClockTimer::poll() {
    if (!active_)
        return;
    const Micros now = clock_().now();
    if (now < due_) {
        arm();
        return;
    }
    due_ = now + milliseconds(interval_);
    Q_EMIT timeout();
    if (active_)
        arm();
}

} // namespace talvex
