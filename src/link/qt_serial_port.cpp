/*
 * Implements the link's port on QSerialPort and its clock on the steady clock and the Qt event
 * loop. Writes block until the bytes have left, and reads gather bytes until the ReadTimeOuts
 * given to SetTimeOuts run out. pull is where the port waits on the system. Each failure other
 * than a time-out becomes an EComError carrying the port's name and the system's text.
 */
#include "link/qt_serial_port.h"

#include <QCoreApplication>
#include <algorithm>
#include <thread>

namespace talvex {

namespace {
// Our own texts beside the system's, in the language in force.
std::string own_text(const char* french) {
    return QCoreApplication::translate("Link", french).toStdString();
}

Micros steady_now() {
    return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now().time_since_epoch());
}
} // namespace

QtSerialPort::QtSerialPort() = default;

void QtSerialPort::fail() {
    const std::string text = port_.errorString().toStdString();
    // The error is cleared before throwing so that it does not carry into the next call on the
    // port.
    port_.clearError();
    throw EComError(name_ + " : " + text);
}

void QtSerialPort::Open() {
    if (port_.isOpen())
        return;
    port_.setPortName(QString::fromStdString(name_));
    // An empty name is refused without asking the system, with the program's own text in the
    // language in force.
    if (name_.empty() || !port_.open(QIODevice::ReadWrite)) {
        const std::string text = name_.empty()
                                     ? own_text(QT_TRANSLATE_NOOP("Link", "aucun port choisi"))
                                     : port_.errorString().toStdString();
        port_.clearError();
        throw EComError(name_ + " : " + text);
    }
    // A port that opens but refuses a setting is closed again, so that a later Open does not
    // return early on isOpen with a half-configured port.
    if (!port_.setBaudRate(QSerialPort::Baud19200) || !port_.setDataBits(QSerialPort::Data8) ||
        !port_.setParity(QSerialPort::NoParity) || !port_.setStopBits(QSerialPort::OneStop) ||
        !port_.setFlowControl(QSerialPort::NoFlowControl)) {
        const std::string text = port_.errorString().toStdString();
        port_.close();
        port_.clearError();
        throw EComError(name_ + " : " + text);
    }
    // Held inactive; a pseudo-terminal has no modem lines, so a refusal is not a failure.
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    port_.clearError();
}

void QtSerialPort::Close() {
    if (port_.isOpen())
        port_.close();
    port_.clearError();
}

void QtSerialPort::WriteStr(std::string_view bytes) {
    if (!port_.isOpen())
        throw EComError(name_ + " : " + own_text(QT_TRANSLATE_NOOP("Link", "port fermé")));
    if (port_.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0)
        fail();
    // Drains the output in slices of up to 5 s. A slice that ends with no error or only a time-out
    // gets the program's own text; any other error gets the system's.
    while (port_.bytesToWrite() > 0) {
        if (!port_.waitForBytesWritten(5000)) {
            if (port_.error() == QSerialPort::TimeoutError || port_.error() == QSerialPort::NoError)
                throw EComError(name_ + " : " +
                                own_text(QT_TRANSLATE_NOOP("Link", "écriture impossible")));
            fail();
        }
    }
}

bool QtSerialPort::pull(Micros wait) {
    // Rounds the wait up to whole milliseconds: 1500 µs waits 2 ms, and a zero or negative wait
    // checks without blocking.
    const int ms = static_cast<int>(std::max<Micros::rep>(0, (wait.count() + 999) / 1000));
    if (port_.waitForReadyRead(ms))
        return true;
    const QSerialPort::SerialPortError error = port_.error();
    if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
        fail();
    port_.clearError();
    return false;
}

std::size_t QtSerialPort::InputCount() {
    if (!port_.isOpen())
        throw EComError(name_ + " : " + own_text(QT_TRANSLATE_NOOP("Link", "port fermé")));
    // With nothing buffered, a non-blocking pull moves what the system already holds, so polling
    // callers see bytes without running an event loop.
    if (port_.bytesAvailable() == 0)
        pull(Micros(0));
    if (port_.error() != QSerialPort::NoError && port_.error() != QSerialPort::TimeoutError)
        fail();
    return static_cast<std::size_t>(port_.bytesAvailable());
}

bool QtSerialPort::WaitForInput(std::size_t count, Micros atMost) {
    // False only when the bytes were already there. After waiting it returns true even if the
    // deadline passed, so the caller must check the count again.
    if (InputCount() >= count)
        return false;
    const Micros deadline = steady_now() + atMost;
    while (static_cast<std::size_t>(port_.bytesAvailable()) < count) {
        const Micros left = deadline - steady_now();
        if (left <= Micros(0) || !pull(left))
            break;
    }
    return true;
}

std::string QtSerialPort::ReadStr(std::size_t n) {
    if (!port_.isOpen())
        throw EComError(name_ + " : " + own_text(QT_TRANSLATE_NOOP("Link", "port fermé")));
    std::string out;
    // The read ends when n bytes are in, when the total time-out for n bytes has passed, or, once
    // a byte has come, when the interval since the last byte has passed. The result may therefore
    // be shorter than n.
    const Micros deadline = steady_now() + timeOuts_.total(n);
    Micros last{0};
    while (out.size() < n) {
        const QByteArray got = port_.read(static_cast<qint64>(n - out.size()));
        if (!got.isEmpty()) {
            out.append(got.constData(), static_cast<size_t>(got.size()));
            last = steady_now();
            continue;
        }
        const Micros now = steady_now();
        Micros wait = deadline - now;
        if (!out.empty())
            wait = std::min(wait, last + timeOuts_.interval - now);
        if (wait <= Micros(0))
            break;
        pull(wait);
    }
    return out;
}

Micros QtLinkClock::now() {
    return steady_now();
}

void QtLinkClock::pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtLinkClock::idle(Micros atMost) {
    std::this_thread::sleep_for(atMost);
}

} // namespace talvex
