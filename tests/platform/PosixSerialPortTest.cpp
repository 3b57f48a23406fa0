#include "platform/posix/PosixSerialPort.h"

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::PosixSerialPort;
using platform::SerialSettings;

// The far end of a pseudo-terminal: the port under test opens its slave side.
class Pty {
public:
    Pty()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            path_ = ::ptsname(master_);
    }
    ~Pty() { Close(); }
    const std::string& Path() const { return path_; }
    void Close()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }
    speed_t SlaveSpeed() const
    {
        termios tio{};
        ::tcgetattr(master_, &tio);
        return ::cfgetospeed(&tio);
    }
    tcflag_t SlaveFlags() const
    {
        termios tio{};
        ::tcgetattr(master_, &tio);
        return tio.c_cflag;
    }
    void Send(const std::string& bytes)
    {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // What the port sent, once `count` bytes have come (or the wait's limit is up).
    std::string Receive(std::size_t count)
    {
        std::string got;
        testsupport::WaitUntil([&] {
            char chunk[256];
            for (ssize_t n; (n = ::read(master_, chunk, sizeof chunk)) > 0;)
                got.append(chunk, static_cast<std::size_t>(n));
            return got.size() >= count;
        });
        return got;
    }

private:
    int master_ = -1;
    std::string path_;
};

SerialSettings Line(int baud, int dataBits = 8, SerialSettings::StopBits stop = SerialSettings::StopBits::One)
{
    SerialSettings s;
    s.baud = baud;
    s.dataBits = dataBits;
    s.stopBits = stop;
    return s;
}

TEST(PosixSerialPort, OpensAPseudoTerminalAndMovesBytesBothWays)
{
    Pty pty;
    ASSERT_FALSE(pty.Path().empty());
    PosixSerialPort port;
    ASSERT_TRUE(port.Open(pty.Path(), Line(38400))) << port.ErrorString();
    EXPECT_EQ(pty.SlaveSpeed(), B38400);
    EXPECT_EQ(pty.SlaveFlags() & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(port.Open(pty.Path(), Line(9600))) << "already open";

    std::uint8_t buffer[16];
    EXPECT_EQ(port.Read(buffer, 16), 0) << "reads never wait";
    const std::uint8_t frame[] = {0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0xFD};
    EXPECT_EQ(port.Write(frame, 6, 1000), 6);
    EXPECT_EQ(pty.Receive(6), std::string(reinterpret_cast<const char*>(frame), 6));

    pty.Send("\xFE\xFE\xEF\xEE\xE6");
    EXPECT_TRUE(testsupport::WaitUntil([&] { return port.InQueueCount() >= 5; }));
    EXPECT_EQ(port.InQueueCount(), 5);
    EXPECT_EQ(port.Read(buffer, 16), 5);
    EXPECT_EQ(buffer[4], 0xE6);
    port.Close();
    EXPECT_FALSE(port.IsOpen());

    ASSERT_TRUE(port.Open(pty.Path(), Line(9600, 8, SerialSettings::StopBits::Two)));
    EXPECT_EQ(pty.SlaveSpeed(), B9600);
    EXPECT_NE(pty.SlaveFlags() & CSTOPB, 0u);
}

// A change of line speed closes the port and opens it again. The frame written just before
// must still reach the device, even when the device has not taken it yet (a pseudo-terminal
// keeps it for the far end); what the device sent before the opening is dropped.
TEST(PosixSerialPort, ReopeningKeepsWhatWasWrittenAndDropsWhatCameIn)
{
    Pty pty;
    PosixSerialPort port;
    ASSERT_TRUE(port.Open(pty.Path(), Line(9600)));
    const std::uint8_t frame[] = {0xFE, 0xFE, 0xEE, 0xEF, 0xE8, 0xFD};
    EXPECT_EQ(port.Write(frame, 6, 1000), 6);
    port.Close();
    pty.Send("\xFE\xFE\xEF\xEE\xE6");
    ASSERT_TRUE(port.Open(pty.Path(), Line(38400)));
    EXPECT_EQ(pty.Receive(6), std::string(reinterpret_cast<const char*>(frame), 6));
    std::uint8_t buffer[16];
    EXPECT_EQ(port.Read(buffer, 16), 0);
}

TEST(PosixSerialPort, HeldExclusively)
{
    Pty pty;
    PosixSerialPort first;
    PosixSerialPort second;
    ASSERT_TRUE(first.Open(pty.Path(), Line(9600)));
    EXPECT_FALSE(second.Open(pty.Path(), Line(9600)));
    EXPECT_NE(second.ErrorString().find("in use"), std::string::npos);
    first.Close();
    EXPECT_TRUE(second.Open(pty.Path(), Line(9600))) << "free again after close";
}

TEST(PosixSerialPort, SettingsALinuxPortCannotTakeAreRefused)
{
    Pty pty;
    struct Case {
        const char* name;
        SerialSettings settings;
    } cases[] = {
        {"no speed", Line(0)},
        {"4 data bits", Line(9600, 4)},
        {"1.5 stop bits", Line(9600, 8, SerialSettings::StopBits::OneAndHalf)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PosixSerialPort port;
        EXPECT_FALSE(port.Open(pty.Path(), c.settings));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(port.ErrorString().empty());
    }
    PosixSerialPort missing;
    EXPECT_FALSE(missing.Open("/dev/no-such-port", Line(9600)));
    EXPECT_NE(missing.ErrorString().find("/dev/no-such-port"), std::string::npos);
}

// A port that cannot be opened says which device and the system's reason, for the box to show
// ("Permission denied" for a user outside the port's group). Root opens any device, so the rows
// are failures that root meets too.
TEST(PosixSerialPort, AFailedOpeningNamesTheDeviceAndTheReason)
{
    char folder[] = "/tmp/klonra-port-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/plain-file";
    ::close(::open(file.c_str(), O_WRONLY | O_CREAT, 0600));
    const struct {
        std::string path;
        std::string reason;
    } rows[] = {
        {std::string(folder) + "/no-such-port", std::string("cannot open: ") + std::strerror(ENOENT)},
        {folder, std::string("cannot open: ") + std::strerror(EISDIR)},
        {file, std::string("not a serial device: ") + std::strerror(ENOTTY)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        PosixSerialPort port;
        EXPECT_FALSE(port.Open(row.path, Line(9600)));
        EXPECT_EQ(port.ErrorString(), row.path + ": " + row.reason);
    }
    ::unlink(file.c_str());
    ::rmdir(folder);
}

TEST(PosixSerialPort, SpeedsWithoutAConstantGoThroughTermios2)
{
    Pty pty;
    PosixSerialPort port;
    // Pseudo-terminals take any speed through termios2; a real port may refuse some.
    ASSERT_TRUE(port.Open(pty.Path(), Line(14400))) << port.ErrorString();
    EXPECT_TRUE(port.IsOpen());
}

// A device with no room yet is not a gone one: what it took, or 0, never -1.
TEST(PosixSerialPort, AFullDeviceTakesWhatItCanAndIsNotGone)
{
    Pty pty; // nobody reads its far end
    PosixSerialPort port;
    ASSERT_TRUE(port.Open(pty.Path(), Line(9600)));
    const std::vector<std::uint8_t> bytes(1 << 20, 0x41);
    const int size = static_cast<int>(bytes.size());
    const int first = port.Write(bytes.data(), size, 0);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, size) << "a pseudo-terminal's buffer is smaller";
    // Full now (the far end may have made a little room meanwhile).
    for (const int timeoutMs : {0, 0, 20}) {
        const int wrote = port.Write(bytes.data(), size, timeoutMs);
        EXPECT_GE(wrote, 0) << timeoutMs;
        EXPECT_LT(wrote, size) << timeoutMs;
    }
    // Once the far end has taken what was written, there is room again.
    pty.Receive(static_cast<std::size_t>(first));
    const std::uint8_t frame[] = {0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0xFD};
    EXPECT_EQ(port.Write(frame, 6, 1000), 6);
    port.Close();
}

// The far end closes with nothing in flight: reads still return nothing, as on a quiet line,
// and only HungUp() tells the two apart.
TEST(PosixSerialPort, AFarEndThatClosesIsAHangUpAndAQuietOneIsNot)
{
    Pty pty;
    PosixSerialPort port;
    EXPECT_FALSE(port.HungUp()) << "closed";
    ASSERT_TRUE(port.Open(pty.Path(), Line(9600)));
    std::uint8_t buffer[16];
    EXPECT_EQ(port.Read(buffer, 16), 0);
    EXPECT_FALSE(port.HungUp()) << "quiet, and still there";
    pty.Send("\xFE");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return port.Read(buffer, 16) == 1; }));
    EXPECT_FALSE(port.HungUp());

    pty.Close();
    EXPECT_EQ(port.Read(buffer, 16), 0);
    EXPECT_TRUE(port.HungUp());
    port.Close();
    EXPECT_FALSE(port.HungUp());

    // The same port object opened again on a line that is there (the technician plugged the
    // cable back in and connected again) starts afresh.
    Pty next;
    ASSERT_TRUE(port.Open(next.Path(), Line(9600))) << port.ErrorString();
    EXPECT_FALSE(port.HungUp());
    next.Send("\xFE");
    EXPECT_TRUE(testsupport::WaitUntil([&] { return port.Read(buffer, 16) == 1; }));
    EXPECT_FALSE(port.HungUp());
}

TEST(PosixSerialPort, WritesFailWhenTheFarEndIsGone)
{
    Pty pty;
    PosixSerialPort port;
    ASSERT_TRUE(port.Open(pty.Path(), Line(9600)));
    pty.Close();
    const std::vector<std::uint8_t> bytes(64, 0x41);
    // Gone, not merely full: -1, with or without a wait for room.
    EXPECT_EQ(port.Write(bytes.data(), 64, 200), -1);
    EXPECT_EQ(port.Write(bytes.data(), 64, 0), -1);
    EXPECT_NE(port.ErrorString().find(": write: "), std::string::npos) << port.ErrorString();
}

} // namespace
