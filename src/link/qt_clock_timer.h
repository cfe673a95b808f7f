// A window timer that keeps time on the link's clock rather than on the wall clock, so that
// the idle watch of a GSM call (30 s, then 60 s) runs in the program on real time and in the
// tests on a virtual clock they move themselves.
#pragma once

#include "link/serial_port.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace talvex {

class ClockTimer : public QObject {
    Q_OBJECT
  public:
    // `clock` gives the clock in force each time the timer starts (the link's clock may be
    // replaced, as the window tests do).
    ClockTimer(std::function<LinkClock&()> clock, int intervalMs, QObject* parent = nullptr);

    void setInterval(int ms) { interval_ = ms; }
    int interval() const { return interval_; }
    void start();
    void stop();
    bool isActive() const { return active_; }

    // Fires when the clock has reached the time: the event loop calls it when the time
    // should have come, a test after moving its clock. Fires again every interval until
    // stopped.
    void poll();

  Q_SIGNALS:
    void timeout();

  private:
    void arm();

    std::function<LinkClock&()> clock_;
    int interval_;
    bool active_ = false;
    Micros due_{0};
    QTimer wake_;
};

} // namespace talvex
