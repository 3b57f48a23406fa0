#include "platform/posix/PosixSerialPort.h"

#include "platform/posix/CustomBaud.h"

#include <algorithm>
#include <functional>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// The longest a close waits for written bytes to leave.
constexpr int kMaxDrainMs = 2000;

speed_t StandardSpeed(int baud)
{
    switch (baud) {
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0;
    }
}

int Retry(const std::function<int()>& call)
{
    int result = 0;
    do {
        result = call();
    } while (result < 0 && errno == EINTR); // a signal interrupted the call: retry
    return result;
}

} // namespace

PosixSerialPort::~PosixSerialPort()
{
    Close();
}

bool PosixSerialPort::Fail(const std::string& what, int error)
{
    error_ = path_ + ": " + what + (error != 0 ? std::string(": ") + std::strerror(error) : std::string());
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    return false;
}

bool PosixSerialPort::Open(const std::string& path, const SerialSettings& settings)
{
    if (fd_ >= 0)
        return false;
    path_ = path;
    error_.clear();
    if (settings.baud <= 0)
        return Fail("no line speed", 0);
    if (settings.dataBits < 5 || settings.dataBits > 8)
        return Fail("data bits this port cannot take", 0);
    if (settings.stopBits == SerialSettings::StopBits::OneAndHalf)
        return Fail("one and a half stop bits are not supported", 0);

    hungUp_ = false; // a hang-up belongs to the line closed before, not to this one
    fd_ = Retry([&] { return ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); });
    if (fd_ < 0)
        return Fail("cannot open", errno);
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0)
        return Fail(errno == EWOULDBLOCK ? "in use by another program" : "cannot lock",
                    errno == EWOULDBLOCK ? 0 : errno);
    if (!Configure(settings))
        return false;
    baud_ = settings.baud;

    // Best effort: pseudo-terminals have no modem lines.
    int dtr = TIOCM_DTR;
    int rts = TIOCM_RTS;
    ::ioctl(fd_, settings.dtr ? TIOCMBIS : TIOCMBIC, &dtr);
    ::ioctl(fd_, settings.rts ? TIOCMBIS : TIOCMBIC, &rts);
    // A fresh open: drop whatever the device collected before. Our own output is left alone:
    // on a pseudo-terminal it holds what we wrote before the last close (the frame ahead of a
    // speed change) until the far end has taken it.
    ::tcflush(fd_, TCIFLUSH);
    return true;
}

bool PosixSerialPort::Configure(const SerialSettings& settings)
{
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0)
        return Fail("not a serial device", errno);
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS | PARENB | CSTOPB | CSIZE);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    switch (settings.dataBits) {
    case 5:
        tio.c_cflag |= CS5;
        break;
    case 6:
        tio.c_cflag |= CS6;
        break;
    case 7:
        tio.c_cflag |= CS7;
        break;
    default:
        tio.c_cflag |= CS8;
        break;
    }
    if (settings.stopBits == SerialSettings::StopBits::Two)
        tio.c_cflag |= CSTOPB;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = StandardSpeed(settings.baud);
    if (speed != B0) {
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
    }
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0)
        return Fail("cannot configure", errno);
    if (speed == B0 && !SetCustomBaud(fd_, settings.baud))
        return Fail("line speed " + std::to_string(settings.baud) + " not supported", errno);
    return true;
}

void PosixSerialPort::Close()
{
    if (fd_ < 0)
        return;
    // Let written bytes leave first (the last frame before a speed change must reach the
    // radio), but never wait without bound: a device may report a queue that never empties.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMaxDrainMs);
    while (OutQueueCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Bytes still stuck after their chance are dropped: close() itself would otherwise wait
    // for them (30 s on a serial device) with the window frozen.
    if (OutQueueCount() > 0)
        ::tcflush(fd_, TCOFLUSH);
    ::close(fd_); // also releases the flock
    fd_ = -1;
}

int PosixSerialPort::Read(std::uint8_t* buffer, int n)
{
    if (fd_ < 0 || n <= 0)
        return 0;
    const ssize_t got = Retry([&] { return static_cast<int>(::read(fd_, buffer, static_cast<size_t>(n))); });
    if (got < 0) {
        if (errno != EAGAIN)
            error_ = path_ + ": read: " + std::strerror(errno);
        // A hung-up terminal (a pseudo-terminal whose other side closed) reads 0, as a quiet
        // line does, and HungUp's poll finds it. A driver whose device went away may answer a
        // read with one of these errors instead: that is a hang-up too.
        if (errno == EIO || errno == ENXIO || errno == ENODEV)
            hungUp_ = true;
        return 0;
    }
    return static_cast<int>(got);
}

int PosixSerialPort::Write(const std::uint8_t* bytes, int n, int timeoutMs)
{
    if (fd_ < 0 || n <= 0)
        return 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    int done = 0;
    // A device that answers with an error, rather than with no room yet, is gone.
    const auto gone = [&](const std::string& why) {
        error_ = path_ + ": write: " + why;
        return done > 0 ? done : -1;
    };
    while (done < n) {
        const ssize_t wrote = ::write(fd_, bytes + done, static_cast<size_t>(n - done));
        if (wrote > 0) {
            done += static_cast<int>(wrote);
            continue;
        }
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0 && errno != EAGAIN)
            return gone(std::strerror(errno));
        // The device's buffer is full: wait for room until the time-out.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error_ = path_ + ": write timed out";
            break;
        }
        pollfd p{fd_, POLLOUT, 0};
        const int ready = Retry([&] { return ::poll(&p, 1, static_cast<int>(left.count())); });
        if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            return gone("the device is gone");
    }
    return done;
}

bool PosixSerialPort::HungUp()
{
    if (fd_ < 0)
        return false;
    if (hungUp_)
        return true;
    // A hung-up terminal reads as empty (0 bytes, like a quiet line; input not read by then is
    // dropped) and only poll tells it: POLLHUP with POLLERR.
    pollfd p{fd_, POLLIN, 0};
    if (Retry([&] { return ::poll(&p, 1, 0); }) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0)
        hungUp_ = true;
    return hungUp_;
}

int PosixSerialPort::InQueueCount()
{
    int count = 0;
    return fd_ >= 0 && ::ioctl(fd_, FIONREAD, &count) == 0 ? count : 0;
}

int PosixSerialPort::OutQueueCount()
{
    int count = 0;
    return fd_ >= 0 && ::ioctl(fd_, TIOCOUTQ, &count) == 0 ? count : 0;
}

} // namespace platform
