#pragma once
#include <string>

namespace platform {

// A named lock that only one process of the user holds at a time (in place of a named
// mutex): an flock on a lock file named after the name and the user, in $XDG_RUNTIME_DIR (else
// /tmp). Held until the object is destroyed or the process ends.
class SingleInstance {
public:
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another process holds the lock.
    bool IsFirst() const { return fd_ >= 0 || unlocked_; }

    static std::string LockPath(const std::string& name);

private:
    int fd_ = -1;
    bool unlocked_ = false; // the lock file could not be opened at all
};

} // namespace platform
