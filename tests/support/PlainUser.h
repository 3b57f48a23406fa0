#pragma once
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

// Root passes every permission check, so a test of a file or folder that is out of reach
// proves nothing when it runs as root, as the CI does. While a PlainUser lives, a root
// process is user and group nobody (65534), with no other groups and no capabilities in
// effect, and the given folder with all it holds belongs to nobody: the test then meets the
// checks a normal user meets in a folder of their own. For any other user nothing changes.
//
// The saved ids stay root's, so the destructor takes root back. Check ok() before going on.
class PlainUser {
public:
    static constexpr uid_t kNobody = 65534;

    explicit PlainUser(const std::string& folder)
    {
        if (!root_ || !GiveAway(folder))
            return;
        const int count = getgroups(0, nullptr);
        std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
        if (count < 0 || getgroups(count, groups.data()) != count) {
            Fail("getgroups", errno);
            return;
        }
        groups_ = std::move(groups);
        // Real and effective ids both, as some checks (access()) go by the real one.
        if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, static_cast<gid_t>(-1)) != 0 ||
            setresuid(kNobody, kNobody, static_cast<uid_t>(-1)) != 0) {
            Fail("becoming user nobody", errno);
            return;
        }
        if (access(folder.c_str(), R_OK | W_OK | X_OK) != 0)
            Fail("user nobody cannot use " + folder + " (is a folder above it closed to others?)", errno);
    }

    ~PlainUser()
    {
        if (!root_)
            return;
        // Failures here cannot be reported to the test; a test after it would show them.
        [[maybe_unused]] const int uid = setresuid(0, 0, 0);
        [[maybe_unused]] const int gid = setresgid(0, 0, 0);
        if (groups_) {
            [[maybe_unused]] const int groups = setgroups(groups_->size(), groups_->data());
        }
        // A change of the effective user leaves the process undumpable; the leak check at exit
        // needs to attach to it.
        prctl(PR_SET_DUMPABLE, 1);
    }

    PlainUser(const PlainUser&) = delete;
    PlainUser& operator=(const PlainUser&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    bool GiveAway(const std::string& folder)
    {
        namespace fs = std::filesystem;
        std::error_code error;
        if (lchown(folder.c_str(), kNobody, kNobody) != 0) {
            Fail("chown " + folder, errno);
            return false;
        }
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            if (lchown(it->path().c_str(), kNobody, kNobody) != 0) {
                Fail("chown " + it->path().string(), errno);
                return false;
            }
        }
        if (error)
            Fail(folder, error.value());
        return !error;
    }

    void Fail(const std::string& what, int error) { error_ = what + ": " + std::strerror(error); }

    const bool root_ = geteuid() == 0;
    std::optional<std::vector<gid_t>> groups_; // root's groups, once saved
    std::string error_;
};

} // namespace testsupport
