// One application per installation folder: the working files in it ("header.tmp",
// "measure.tmp") hand a measurement from one command to the next, and two applications
// sharing them would save each other's measurement. The first to start holds the lock file
// "Talvex2.lock" in the folder for as long as it runs (the system lets go of it when the
// process ends, even by a crash); a later one finds it held and by whom.
#pragma once

#include <filesystem>
#include <string>

namespace talvex {

namespace fs = std::filesystem;

inline constexpr const char* InstanceLockName = "Talvex2.lock";

class InstanceLock {
public:
    explicit InstanceLock(const fs::path& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // This process owns the folder's working files. Also true when no lock file can be
    // made there (a folder the user may not write): nothing can be shared through it then.
    bool held() const { return held_; }
    // The process that holds the folder when it is on this computer, else 0.
    long owner() const { return owner_; }

private:
    int fd_ = -1;
    bool held_ = false;
    long owner_ = 0;
};

} // namespace talvex
