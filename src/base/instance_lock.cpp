/*
 * Takes the folder's lock file with a non-blocking exclusive flock and, when it succeeds, writes
 * "PID HOST" into it; a process that finds the lock taken reads that text back to name the owner.
 * The lock lasts as long as fd_ stays open, until the destructor closes it.
 */
#include "base/instance_lock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace talvex {

namespace {

std::string host_name() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

// "PID HOST" as the holder wrote it; 0 unless the holder is a process of this computer.
long holder_on_this_computer(int fd) {
    char text[320] = {};
    // pread from offset 0 leaves the file position alone, and the last byte stays zero so sscanf
    // always sees a terminated text.
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    long pid = 0;
    char host[300] = {};
    if (std::sscanf(text, "%ld %299s", &pid, host) != 2 || pid <= 0)
        return 0;
    return host == host_name() ? pid : 0;
}

} // namespace

InstanceLock::InstanceLock(const fs::path& folder) {
    fd_ = ::open((folder / InstanceLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        held_ = true;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        held_ = errno != EWOULDBLOCK;
        if (!held_)
            owner_ = holder_on_this_computer(fd_);
        return;
    }
    held_ = true;
    owner_ = static_cast<long>(::getpid());
    const std::string text = std::to_string(owner_) + " " + host_name() + "\n";
    if (::ftruncate(fd_, 0) == 0)
        (void)!::pwrite(fd_, text.data(), text.size(), 0);
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace talvex
