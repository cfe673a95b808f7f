#include "link/posix_serial_port.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace talvex {

namespace {

Micros steady_now() {
    return std::chrono::duration_cast<Micros>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// The time `n` bytes take on the line at 19200 baud (ten bits each, start and stop bits
// included).
Micros line_time(std::size_t n) {
    return Micros(static_cast<Micros::rep>(n) * 10 * 1000000 / 19200);
}

int poll_for(int fd, short events, Micros timeout) {
    pollfd p{fd, events, 0};
    const int ms = static_cast<int>(std::max<Micros::rep>(0, (timeout.count() + 999) / 1000));
    int r;
    do {
        r = ::poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    if (r <= 0)
        return r;
    return p.revents;
}

} // namespace

PosixSerialPort::~PosixSerialPort() {
    Close();
}

void PosixSerialPort::fail(const std::string& what) const {
    throw EComError(name_ + " : " + what + " (" + std::strerror(errno) + ")");
}

void PosixSerialPort::failOpening(const std::string& what) {
    const int saved = errno;
    Close();
    errno = saved;
    fail(what);
}

void PosixSerialPort::Open() {
    if (fd_ >= 0)
        return;
    if (name_.empty()) {
        errno = ENOENT;
        fail("aucun port choisi");
    }
    fd_ = ::open(name_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        fail("ouverture impossible");
    ::ioctl(fd_, TIOCEXCL);
    termios t{};
    if (::tcgetattr(fd_, &t) != 0)
        failOpening("ce n'est pas un port série");
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B19200);
    ::cfsetospeed(&t, B19200);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // At least one byte: a read that finds nothing then says "try again" (the port is
    // non-blocking), and a read of nothing at all means the line was hung up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd_, TCSANOW, &t) != 0)
        failOpening("réglage de la ligne impossible");
    // DTR and RTS held inactive; a pseudo-terminal has no modem lines, which is fine.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &lines);
}

void PosixSerialPort::Close() {
    if (fd_ < 0)
        return;
    // The exclusive flag belongs to the terminal, not to this opening: left set, it would
    // keep every later opening by another user out while the far end stays open.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

void PosixSerialPort::WriteStr(std::string_view bytes) {
    if (fd_ < 0) {
        errno = EBADF;
        fail("port fermé");
    }
    const Micros deadline = steady_now() + std::chrono::seconds(5);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            fail("écriture impossible");
        const Micros left = deadline - steady_now();
        if (left <= Micros(0)) {
            errno = ETIMEDOUT;
            fail("écriture impossible");
        }
        poll_for(fd_, POLLOUT, left);
    }
}

void PosixSerialPort::hungUp() const {
    errno = EIO;
    fail("ligne coupée");
}

std::size_t PosixSerialPort::InputCount() {
    if (fd_ < 0) {
        errno = EBADF;
        fail("port fermé");
    }
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0)
        fail("lecture impossible");
    if (count == 0) {
        // A line that has been hung up (the far end of a pseudo-terminal closed) reads as
        // an error rather than as silence.
        const int events = poll_for(fd_, POLLIN, Micros(0));
        if (events > 0 && (events & (POLLHUP | POLLERR)))
            hungUp();
    }
    return static_cast<std::size_t>(count);
}

bool PosixSerialPort::WaitForInput(std::size_t count, Micros atMost) {
    const std::size_t waiting = InputCount();
    if (waiting >= count)
        return false;
    if (waiting > 0) {
        // The rest is on its way: the line cannot bring it sooner.
        std::this_thread::sleep_for(std::min(atMost, line_time(count - waiting)));
        return true;
    }
    const int events = poll_for(fd_, POLLIN, atMost);
    if (events > 0 && (events & (POLLHUP | POLLERR)))
        InputCount(); // raises the hang-up unless bytes are still there to be read
    return true;
}

std::string PosixSerialPort::ReadStr(std::size_t n) {
    if (fd_ < 0) {
        errno = EBADF;
        fail("port fermé");
    }
    std::string out;
    out.reserve(n);
    const Micros start = steady_now();
    const Micros deadline = start + timeOuts_.total(n);
    Micros last{0};
    char buffer[4096];
    while (out.size() < n) {
        const ssize_t got = ::read(fd_, buffer, std::min(sizeof buffer, n - out.size()));
        if (got > 0) {
            out.append(buffer, static_cast<size_t>(got));
            last = steady_now();
            // The rest is on its way, a byte at a time: sleeping until the line can have
            // brought it (and a little more, so that its last byte is surely there) wakes
            // this reader once, not at every byte. The probe does not wait for the reader:
            // what comes meanwhile waits in the terminal.
            if (out.size() < n)
                std::this_thread::sleep_for(
                    std::min({line_time(n - out.size() + 2), timeOuts_.interval, deadline - last}));
            continue;
        }
        if (got == 0)
            hungUp();
        if (errno != EAGAIN && errno != EINTR)
            fail("lecture impossible");
        const Micros now = steady_now();
        Micros wait = deadline - now;
        if (!out.empty())
            wait = std::min(wait, last + timeOuts_.interval - now);
        if (wait <= Micros(0))
            break;
        // A hang-up wakes the poll; the next read tells it.
        poll_for(fd_, POLLIN, wait);
    }
    return out;
}

Micros SystemLinkClock::now() { return steady_now(); }

void SystemLinkClock::idle(Micros atMost) { std::this_thread::sleep_for(atMost); }

} // namespace talvex
