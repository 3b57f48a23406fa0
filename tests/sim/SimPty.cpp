#include "tests/sim/SimPty.h"

#include "tests/sim/SimCustomBaud.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

// Longest the I/O thread sleeps before it looks at stop and close requests and new output.
constexpr int kIdleMs = 5;
// Wait between polls while the program has its port closed: poll reports a hang-up at once
// then, so the thread would spin without it.
constexpr auto kHungUpWait = std::chrono::milliseconds(2);

// The running ptys by slave path, for the serial ports that wait until their bytes are taken.
struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, SimPty*> ptys;
    std::map<std::string, int> waiters;
};

Registry& Running()
{
    static Registry registry;
    return registry;
}

// Wakes the waiters after a change they look at: under the lock, so that none checks its
// condition just before the change and sleeps through the wake-up.
void Announce()
{
    Registry& running = Running();
    {
        std::lock_guard lock(running.mutex);
    }
    running.changed.notify_all();
}

int BaudOf(speed_t speed)
{
    static constexpr std::array<std::pair<speed_t, int>, 8> kSpeeds = {{
        {B1200, 1200},
        {B2400, 2400},
        {B4800, 4800},
        {B9600, 9600},
        {B19200, 19200},
        {B38400, 38400},
        {B57600, 57600},
        {B115200, 115200},
    }};
    for (const auto& [code, baud] : kSpeeds)
        if (code == speed)
            return baud;
    return 0;
}

} // namespace

SimPty::SimPty(SimDevice& device, Options options) : device_(device), options_(options) {}

SimPty::~SimPty()
{
    Stop();
}

bool SimPty::Start(std::string& error)
{
    if (master_ >= 0 || thread_.joinable()) {
        error = "the pseudo-terminal runs already";
        return false;
    }
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("posix_openpt: ") + std::strerror(errno);
        return false;
    }
    std::array<char, 128> name{};
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || ::ptsname_r(fd, name.data(), name.size()) != 0) {
        error = std::string("pseudo-terminal set-up: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // A new pseudo-terminal starts in cooked mode with echo: until the program sets its port
    // up, the line discipline would bounce the device's answers back to the device.
    termios settings{};
    if (::tcgetattr(fd, &settings) == 0) {
        ::cfmakeraw(&settings);
        settings.c_cflag |= CLOCAL | CREAD;
        ::tcsetattr(fd, TCSANOW, &settings);
    }
    master_ = fd;
    path_ = name.data();
    stopping_ = false;
    closeRequested_ = false;
    open_ = true;
    {
        Registry& running = Running();
        std::lock_guard lock(running.mutex);
        taken_ = 0;
        running.ptys[path_] = this;
    }
    thread_ = std::thread([this] { Run(); });
    return true;
}

void SimPty::Stop()
{
    stopping_ = true;
    {
        Registry& running = Running();
        std::lock_guard lock(running.mutex);
        const auto it = running.ptys.find(path_);
        if (it != running.ptys.end() && it->second == this)
            running.ptys.erase(it);
    }
    Running().changed.notify_all();
    {
        std::lock_guard lock(holdMutex_);
        holdChanged_.notify_all();
    }
    if (thread_.joinable())
        thread_.join();
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
    open_ = false;
}

void SimPty::Send(std::span<const std::uint8_t> bytes)
{
    if (closeRequested_.load())
        return;
    std::lock_guard lock(queueMutex_);
    queued_.insert(queued_.end(), bytes.begin(), bytes.end());
    unreported_ = unreported_ || !bytes.empty();
    said_ += bytes.size();
}

void SimPty::ClosePort()
{
    // The I/O thread closes the master: it owns the descriptor, and a device calling this from
    // inside OnByte() must not pull it from under the read in progress.
    closeRequested_ = true;
    open_ = false;
    Announce();
}

void SimPty::Run()
{
    std::array<std::uint8_t, 256> chunk{};
    while (!stopping_.load()) {
        WaitWhileHeld();
        if (closeRequested_.load() && master_ >= 0) {
            ::close(master_);
            master_ = -1;
            DropOutput();
        }
        if (master_ < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
            continue;
        }
        TakeQueued();
        pollfd pfd{master_, POLLIN, 0};
        if (WritableNow() > 0)
            pfd.events |= POLLOUT;
        if (::poll(&pfd, 1, PollTimeoutMs()) < 0) {
            if (errno != EINTR)
                std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
            continue;
        }
        bool hungUp = false;
        if ((pfd.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            // With the slave closed, reads first return what the program wrote last, then EIO
            // until the program opens the slave again.
            const ssize_t n = ::read(master_, chunk.data(), chunk.size());
            if (n > 0) {
                Hear(std::span(chunk.data(), static_cast<std::size_t>(n)));
                Took(static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                hungUp = true;
        }
        if (!hungUp && (pfd.revents & POLLOUT) != 0)
            hungUp = !WritePending();
        if (hungUp) {
            DropOutput();
            std::this_thread::sleep_for(kHungUpWait);
        }
        ReportOutputDone();
        if (!hungUp && !closeRequested_.load())
            device_.OnIdle(*this);
        ++rounds_;
    }
}

Clock::time_point SimPty::Now() const
{
    return options_.clock ? options_.clock() : Clock::now();
}

void SimPty::Hear(std::span<const std::uint8_t> bytes)
{
    const int programBaud = options_.emulateSpeed ? ProgramBaud() : 0;
    for (std::uint8_t byte : bytes) {
        if (closeRequested_.load())
            return;
        // The device's speed is asked byte by byte: a speed command changes it after its
        // last byte, and the bytes behind it in the same chunk are heard at the new speed.
        if (options_.emulateSpeed && programBaud != device_.LineBaud())
            ++dropped_;
        else
            device_.OnByte(byte, *this);
        ++heard_;
    }
}

int SimPty::ProgramBaud() const
{
    // On Linux the master reports the slave's settings, which are the program's. They stay
    // in place while the program has the port closed.
    termios settings{};
    if (::tcgetattr(master_, &settings) != 0)
        return 0;
    const int baud = BaudOf(::cfgetospeed(&settings));
    return baud != 0 ? baud : CustomBaudOf(master_);
}

void SimPty::Hold(bool hold)
{
    std::unique_lock lock(holdMutex_);
    held_ = hold;
    holdChanged_.notify_all();
    if (hold && thread_.joinable())
        holdChanged_.wait(lock, [this] { return parked_ || stopping_.load(); });
}

void SimPty::WaitWhileHeld()
{
    std::unique_lock lock(holdMutex_);
    if (!held_)
        return;
    parked_ = true;
    holdChanged_.notify_all();
    holdChanged_.wait(lock, [this] { return !held_ || stopping_.load(); });
    parked_ = false;
}

void SimPty::Took(std::size_t n)
{
    {
        std::lock_guard lock(Running().mutex);
        taken_ += n;
    }
    Running().changed.notify_all();
}

std::uint64_t SimPty::TakenBytes() const
{
    std::lock_guard lock(Running().mutex);
    return taken_;
}

std::optional<std::uint64_t> SimPty::TakenFrom(const std::string& path)
{
    Registry& running = Running();
    std::lock_guard lock(running.mutex);
    const auto it = running.ptys.find(path);
    if (it == running.ptys.end() || !it->second->Listening())
        return std::nullopt;
    return it->second->taken_;
}

bool SimPty::WaitUntilTaken(const std::string& path, std::uint64_t count, std::chrono::milliseconds limit)
{
    Registry& running = Running();
    std::unique_lock lock(running.mutex);
    ++running.waiters[path];
    const bool taken = running.changed.wait_for(lock, limit, [&] {
        const auto it = running.ptys.find(path);
        return it == running.ptys.end() || !it->second->Listening() || it->second->taken_ >= count;
    });
    if (--running.waiters[path] == 0)
        running.waiters.erase(path);
    return taken;
}

int SimPty::Waiters() const
{
    Registry& running = Running();
    std::lock_guard lock(running.mutex);
    const auto it = running.waiters.find(path_);
    return it != running.waiters.end() ? it->second : 0;
}

void SimPty::TakeQueued()
{
    std::lock_guard lock(queueMutex_);
    pending_.insert(pending_.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

std::size_t SimPty::WritableNow()
{
    if (pending_.empty())
        return 0;
    if (outputHeld_.load()) {
        paceRunning_ = false; // held output is not owed: it leaves at the line speed once let go
        return 0;
    }
    if (!options_.pace)
        return pending_.size();
    const int baud = device_.LineBaud();
    const auto now = Now();
    if (!paceRunning_ || baud != paceBaud_) {
        // The clock starts again whenever the line fell idle or changed speed, so idle time is
        // never spent later as a burst.
        paceRunning_ = true;
        paceBaud_ = baud;
        paceStart_ = now;
        paceSent_ = 0;
    }
    const auto elapsedUs = std::chrono::duration_cast<std::chrono::microseconds>(now - paceStart_).count();
    // The first byte may leave at once; byte k leaves k byte times after the start.
    const auto due = static_cast<std::uint64_t>(elapsedUs) * static_cast<std::uint64_t>(baud) / 10U / 1000000U + 1U;
    if (due <= paceSent_)
        return 0;
    return std::min<std::size_t>(pending_.size(), static_cast<std::size_t>(due - paceSent_));
}

int SimPty::PollTimeoutMs() const
{
    if (pending_.empty() || !options_.pace || paceBaud_ <= 0 || outputHeld_.load())
        return kIdleMs;
    // Until the next byte is due, rounded up to whole milliseconds.
    const auto dueUs = static_cast<std::int64_t>(paceSent_ * 10U * 1000000U / static_cast<std::uint64_t>(paceBaud_));
    const auto elapsedUs = std::chrono::duration_cast<std::chrono::microseconds>(Now() - paceStart_).count();
    const auto waitMs = (dueUs - elapsedUs + 999) / 1000;
    return static_cast<int>(std::clamp<std::int64_t>(waitMs, 0, kIdleMs));
}

bool SimPty::WritePending()
{
    const std::size_t n = WritableNow();
    if (n == 0)
        return true;
    const ssize_t written = ::write(master_, pending_.data(), n);
    if (written < 0)
        return errno == EAGAIN || errno == EINTR;
    pending_.erase(pending_.begin(), pending_.begin() + written);
    paceSent_ += static_cast<std::uint64_t>(written);
    left_ += static_cast<std::uint64_t>(written);
    if (pending_.empty())
        paceRunning_ = false;
    return true;
}

void SimPty::ReportOutputDone()
{
    if (!pending_.empty())
        return;
    {
        std::lock_guard lock(queueMutex_);
        if (!queued_.empty() || !unreported_)
            return;
        unreported_ = false;
    }
    // Without the queue lock: the device takes its own lock, and holds it while it sends.
    device_.OnOutputDone();
}

void SimPty::DropOutput()
{
    std::lock_guard lock(queueMutex_);
    if (!pending_.empty() || !queued_.empty())
        ++outputDrops_;
    pending_.clear();
    paceRunning_ = false;
    queued_.clear();
}

} // namespace sim
