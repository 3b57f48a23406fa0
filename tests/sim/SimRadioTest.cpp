// The simulated radio, driven from the program's end of its pseudo-terminal with hand-written
// frames: what comes back must be what the clone link and the adjust commands prescribe, and
// each fault switch must show on the wire.
#include "tests/sim/SimCloneFile.h"
#include "tests/sim/SimFrameReader.h"
#include "tests/sim/SimRadio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using sim::SimFault;
using sim::SimRadio;
using sim::SimRadioOptions;

// Waits for what must come: generous, so a loaded machine slows the test down but never fails
// it. Nothing waits for a quiet spell: the radio's own counts say when it has answered.
constexpr auto kAnswerLimit = 30s;
// The radio's sub-model by default (value 2 of its E1 reply).
constexpr std::uint16_t kSubModel = 0x0100;

Bytes Ascii(std::string_view text)
{
    return {text.begin(), text.end()};
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Preamble(std::size_t n)
{
    return Bytes(n, 0xFE);
}

// FE FE EE EF <cmd> <body> FD: a frame from the PC to the radio.
Bytes PcFrame(std::uint8_t command, const Bytes& body)
{
    return Cat({{0xFE, 0xFE, 0xEE, 0xEF, command}, body, {0xFD}});
}

// Model code 2622 and an extra code (0, or a sub-model), as requests carry them.
Bytes Id(std::uint16_t extra)
{
    return {0x26, 0x22, static_cast<std::uint8_t>(extra >> 8), static_cast<std::uint8_t>(extra & 0xFF)};
}

// E0, E2 or E3 for model 0x2622, extra code 0 unless said.
Bytes Request(std::uint8_t command, std::size_t preamble = 0, std::uint16_t extra = 0)
{
    return Cat({Preamble(preamble), PcFrame(command, Id(extra))});
}

std::string Hex(std::uint8_t value)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

// E8 <model> <sub-model> <command> <value as two ASCII hex digits>: an adjust command.
Bytes Command(std::uint8_t command, std::uint8_t value, std::uint16_t extra = kSubModel)
{
    return PcFrame(0xE8, Cat({Id(extra), {command}, Ascii(Hex(value))}));
}

// The radio's answer to one: FE FE EF EE E8 <model> <sub-model> <command> <digits> FD.
Bytes Answer(std::uint8_t command, std::string_view digits, std::uint16_t extra = kSubModel)
{
    return Cat({{0xFE, 0xFE, 0xEF, 0xEE, 0xE8}, Id(extra), {command}, Ascii(digits), {0xFD}});
}

Bytes DataFrame(std::string_view text, std::size_t preamble = 0)
{
    return Cat({Preamble(preamble), PcFrame(0xE4, Ascii(text))});
}

Bytes EndFrame(std::string_view text)
{
    return PcFrame(0xE5, Ascii(text));
}

// The speed command: a run of 20 FE in place of the preamble and the two leading FE.
Bytes LinkCommand(std::uint8_t speedCode)
{
    return Cat({Preamble(20), {0xEE, 0xEF, 0xE8, 0x26, 0x22, 0x00, 0x00, 0x01, speedCode, 0x46, 0xFD}});
}

// The radio's frames, cut at each FD (which is left off); the radio sends no preamble.
std::vector<Bytes> Frames(const Bytes& raw)
{
    std::vector<Bytes> frames;
    Bytes frame;
    for (std::uint8_t b : raw) {
        if (b == 0xFD) {
            frames.push_back(frame);
            frame.clear();
        } else {
            frame.push_back(b);
        }
    }
    return frames;
}

bool IsRadioFrame(const Bytes& frame, std::uint8_t command)
{
    return frame.size() >= 5 && frame[0] == 0xFE && frame[1] == 0xFE && frame[2] == 0xEF && frame[3] == 0xEE &&
           frame[4] == command;
}

std::string BodyText(const Bytes& frame)
{
    return {frame.begin() + 5, frame.end()};
}

// An E4 frame of the radio taken apart (hex of either case; the case is checked apart).
struct DataLine {
    unsigned address = 0;
    unsigned count = 0;
    Bytes data;
    unsigned sum = 0; // of every decoded byte, checksum included, modulo 256
};

DataLine ParseDataLine(const Bytes& frame)
{
    const std::string text = BodyText(frame);
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    DataLine line;
    line.address = static_cast<unsigned>(bytes.at(0) << 8 | bytes.at(1));
    line.count = bytes.at(2);
    line.data.assign(bytes.begin() + 3, bytes.end() - 1);
    for (std::uint8_t b : bytes)
        line.sum += b;
    line.sum %= 256;
    return line;
}

// Looks at the last frame only: a read asks this after every byte.
bool EndsWithAnswer(const Bytes& raw)
{
    if (raw.empty() || raw.back() != 0xFD)
        return false;
    const auto end = raw.end() - 1;
    const auto start = std::find(std::make_reverse_iterator(end), raw.rend(), 0xFD).base();
    const Bytes last(start, end);
    return IsRadioFrame(last, 0xE1) || IsRadioFrame(last, 0xE5) || IsRadioFrame(last, 0xE6) || IsRadioFrame(last, 0xE8);
}

// The program's end of the line: the slave, opened as a serial port is, raw and non-blocking.
class Pc {
public:
    explicit Pc(const std::string& path, speed_t speed = B9600)
        : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        termios settings{};
        if (fd_ >= 0 && ::tcgetattr(fd_, &settings) == 0) {
            ::cfmakeraw(&settings);
            settings.c_cflag |= CLOCAL | CREAD;
            ::tcsetattr(fd_, TCSANOW, &settings);
        }
        SetSpeed(speed);
        ::tcflush(fd_, TCIOFLUSH); // as the program purges its port after opening it
    }
    ~Pc()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    void SetSpeed(speed_t speed)
    {
        termios settings{};
        ::tcgetattr(fd_, &settings);
        ::cfsetispeed(&settings, speed);
        ::cfsetospeed(&settings, speed);
        ::tcsetattr(fd_, TCSANOW, &settings);
    }

    // Bytes written and read through this end since it was opened.
    std::uint64_t Written() const { return written_; }
    std::uint64_t Received() const { return received_; }

    // All bytes, or false with errno from the failed write.
    bool Write(const Bytes& bytes)
    {
        std::size_t done = 0;
        const auto limit = std::chrono::steady_clock::now() + kAnswerLimit;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                written_ += static_cast<std::uint64_t>(n);
            } else if (errno != EAGAIN || std::chrono::steady_clock::now() > limit) {
                return false;
            } else {
                pollfd pfd{fd_, POLLOUT, 0};
                ::poll(&pfd, 1, 5);
            }
        }
        return true;
    }

    // What the radio sends until `done` holds for it, or kAnswerLimit passed. Reads byte by
    // byte, so nothing behind the bytes `done` waits for is taken.
    Bytes Read(const std::function<bool(const Bytes&)>& done)
    {
        Bytes raw;
        const auto limit = std::chrono::steady_clock::now() + kAnswerLimit;
        while (!done(raw) && std::chrono::steady_clock::now() < limit) {
            std::uint8_t byte = 0;
            if (::read(fd_, &byte, 1) == 1) {
                raw.push_back(byte);
                ++received_;
            } else {
                pollfd pfd{fd_, POLLIN, 0};
                ::poll(&pfd, 1, 10);
            }
        }
        return raw;
    }

private:
    int fd_;
    std::uint64_t written_ = 0;
    std::uint64_t received_ = 0;
};

// A clock that stands still until the test sets it; read from the radio's I/O thread.
class ManualClock {
public:
    std::chrono::steady_clock::time_point Now() const { return start_ + std::chrono::microseconds(us_.load()); }
    void Set(std::chrono::microseconds t) { us_ = t.count(); }

private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::atomic<std::int64_t> us_{0};
};

// Polls `condition` until it holds or kAnswerLimit passed.
bool Eventually(const std::function<bool()>& condition)
{
    const auto limit = std::chrono::steady_clock::now() + kAnswerLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class SimRadioTest : public ::testing::Test {
protected:
    void Start(SimRadioOptions options = {})
    {
        pc.reset();
        radio = std::make_unique<SimRadio>(std::move(options));
        std::string error;
        ASSERT_TRUE(radio->Start(&error)) << error;
        ASSERT_NO_FATAL_FAILURE(Open());
    }

    // Opens the program's end of the line as the program opens its port. An end open before is
    // closed once the radio has taken all that was written through it.
    void Open(speed_t speed = B9600)
    {
        if (pc) {
            ASSERT_TRUE(Handled()) << "the radio did not take all that was written";
        }
        pc.reset();
        pc = std::make_unique<Pc>(radio->DevicePath(), speed);
        ASSERT_TRUE(pc->IsOpen()) << radio->DevicePath();
        const auto stats = radio->Stats();
        heardAtOpen_ = stats.heardBytes;
        saidAtOpen_ = stats.saidBytes;
    }

    // Waits until the radio has taken every byte written through the open end and sent its
    // answers to them.
    bool Handled()
    {
        return Eventually([&] { return radio->Stats().heardBytes == heardAtOpen_ + pc->Written(); });
    }

    // All the radio says in answer to what was written through the open end, past what was read
    // already: once it has taken every byte, it has sent all it will, and that much is read.
    // Empty when it says nothing, without waiting for a quiet spell.
    Bytes Rest()
    {
        EXPECT_TRUE(Handled()) << "the radio did not take all that was written";
        const std::uint64_t said = radio->Stats().saidBytes - saidAtOpen_;
        const Bytes rest = pc->Read([&](const Bytes&) { return pc->Received() >= said; });
        EXPECT_EQ(pc->Received(), said) << "what the radio sent did not all arrive";
        return rest;
    }

    // E3, the frames, and E5 with the maker text and `count`.
    void Write(const std::vector<Bytes>& frames, std::string_view count)
    {
        ASSERT_TRUE(pc->Write(Request(0xE3, 12)));
        for (const Bytes& frame : frames)
            ASSERT_TRUE(pc->Write(frame));
        ASSERT_TRUE(pc->Write(EndFrame(std::string(SimRadio::kMakerText) + std::string(count))));
    }

    std::unique_ptr<SimRadio> radio;
    std::unique_ptr<Pc> pc;

private:
    std::uint64_t heardAtOpen_ = 0;
    std::uint64_t saidAtOpen_ = 0;
};

// --- framing -----------------------------------------------------------------------------

TEST(SimFrameReader, CutsFramesAsTheLinkDoes)
{
    struct Case {
        const char* name;
        Bytes input;
        std::vector<Bytes> frames;
    };
    Bytes longest = Cat({{0xFE}, Bytes(520, 0x41)});
    Bytes tooLong = Cat({{0xFE}, Bytes(521, 0x41)});
    const Case cases[] = {
        {"a preamble run leaves one FE",
         {0x00, 0xFE, 0xFE, 0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0xFD},
         {{0xFE, 0xEF, 0xEE, 0xE6, 0x00}}},
        {"bytes outside a frame are dropped", {0x41, 0xFD, 0x42, 0xFE, 0x01, 0xFD, 0x43, 0xFD}, {{0xFE, 0x01}}},
        {"521 bytes before FD make a frame", Cat({longest, {0xFD}}), {longest}},
        {"522 bytes before FD are dropped up to the next FE", Cat({tooLong, {0xFD, 0xFE, 0x02, 0xFD}}), {{0xFE, 0x02}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimFrameReader reader;
        std::vector<Bytes> frames;
        for (std::uint8_t b : c.input)
            if (reader.Push(b))
                frames.push_back(reader.Frame());
        EXPECT_EQ(frames, c.frames);
    }
}

// --- information, read, write --------------------------------------------------------------

TEST_F(SimRadioTest, InfoRequestGetsValuesAndInformationBytes)
{
    SimRadioOptions options;
    options.value2 = 0x0456;
    for (std::size_t i = 0; i < options.info.size(); ++i)
        options.info[i] = static_cast<std::uint8_t>(i * 3);
    ASSERT_NO_FATAL_FAILURE(Start(options));

    ASSERT_TRUE(pc->Write(Cat({{0x12, 0x34}, Request(0xE0, 12)})));
    const Bytes raw = pc->Read(EndsWithAnswer);

    EXPECT_EQ(raw, Cat({{0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x26, 0x22, 0x04, 0x56}, options.info, {0xFD}}));
    EXPECT_EQ(radio->Stats().infoReplies, 1);
}

TEST_F(SimRadioTest, DefaultInformationHasItsLengthAndByte35)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(pc->Write(Request(0xE0)));
    const auto frames = Frames(pc->Read(EndsWithAnswer));
    ASSERT_EQ(frames.size(), 1U);
    const Bytes& e1 = frames[0];
    ASSERT_EQ(e1.size(), 9U + 52U);
    EXPECT_EQ(Bytes(e1.begin() + 5, e1.begin() + 9), (Bytes{0x26, 0x22, 0x01, 0x00}));
    EXPECT_EQ(e1[9], 52);
    EXPECT_EQ(e1[9 + 35], 0x02);
}

TEST_F(SimRadioTest, FramesNotMeantForThisRadioGoUnanswered)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const Bytes ignored[] = {
        PcFrame(0xE0, {0x26, 0x23, 0x00, 0x00}),                      // another model
        PcFrame(0xE0, {0x26, 0x22, 0x00, 0x01}),                      // another extra code
        Request(0xE0, 0, kSubModel),                                  // identifying carries extra code 0 only
        Request(0xE2, 0, 0x0200),                                     // a read for another sub-model
        Command(0x03, 0x03, 0x0000),                                  // a converter read without the sub-model
        Command(0x03, 0x03, 0x0200),                                  // ... or with another one
        PcFrame(0xE8, Cat({Id(0x2623), {0x03, 0x30, 0x33}})),         // another model (2623)
        PcFrame(0xE8, Cat({Id(kSubModel), {0x03, 0x30, 0x62}})),      // lower-case digits ("0b")
        PcFrame(0xE8, Cat({Id(kSubModel), {0x03, 0x33}})),            // one digit
        PcFrame(0xE0, {0x26, 0x22, 0x00, 0x00, 0x00}),                // a longer body
        {0xFE, 0xFE, 0xEF, 0xEE, 0xE0, 0x26, 0x22, 0x00, 0x00, 0xFD}, // the radio's own address as source
        DataFrame("0010021234A8"),                                    // data without a write request
        EndFrame("OvekClone01"),                                      // an end without a write request
        Cat({{0xFE}, Bytes(530, 0x30), {0xEE, 0xEF, 0xE0, 0x26, 0x22, 0x00, 0x00, 0xFD}}), // overlong
    };
    for (const Bytes& frame : ignored)
        ASSERT_TRUE(pc->Write(frame));
    EXPECT_EQ(Rest(), Bytes{});
    EXPECT_FALSE(radio->Stats().e6Status.has_value());
    EXPECT_EQ(radio->Stats().converterReads, 0);
}

TEST_F(SimRadioTest, ReadSendsTheCloneRangeInSixteenByteFramesThenE5)
{
    SimRadioOptions options;
    options.image[0x10] = 0x12;
    options.image[0x11] = 0x34;
    std::fill(options.image.begin() + 0x12, options.image.begin() + 0x20, 0);
    ASSERT_NO_FATAL_FAILURE(Start(options));

    ASSERT_TRUE(pc->Write(Request(0xE2, 48)));
    const auto frames = Frames(pc->Read(EndsWithAnswer));

    ASSERT_EQ(frames.size(), 481U);
    // Worked by hand: 00+10+10+12+34 = 0x66, so the checksum is 0x9A.
    EXPECT_EQ(BodyText(frames[1]), "0010101234" + std::string(28, '0') + "9A");
    EXPECT_TRUE(IsRadioFrame(frames.back(), 0xE5));
    EXPECT_EQ(BodyText(frames.back()), "OvekCloneE0");
    Bytes received;
    for (std::size_t i = 0; i < 480; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(IsRadioFrame(frames[i], 0xE4));
        const std::string text = BodyText(frames[i]);
        ASSERT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        const DataLine line = ParseDataLine(frames[i]);
        ASSERT_EQ(line.address, i * 16);
        ASSERT_EQ(line.count, 16U);
        ASSERT_EQ(line.sum, 0U);
        received.insert(received.end(), line.data.begin(), line.data.end());
    }
    const Bytes image = radio->Image();
    EXPECT_EQ(received, Bytes(image.begin(), image.begin() + 7680));
    EXPECT_EQ(radio->Stats().readFramesSent, 480);
    EXPECT_TRUE(radio->Stats().readEndSent);
}

TEST_F(SimRadioTest, WriteStoresTheFramesAndAnswersE6)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Bytes expected = radio->Image();
    expected[0x0010] = 0x12;
    expected[0x0011] = 0x34;
    expected[0x0100] = 0xAB;
    expected[0x1FF0] = 0x5A; // the image's last block lies past the clone range, still writable

    ASSERT_NO_FATAL_FAILURE(
        Write({DataFrame("0010021234A8"), DataFrame("010001AB53", 12), DataFrame("1FF0015A96", 12)}, "03"));

    EXPECT_EQ(pc->Read(EndsWithAnswer), (Bytes{0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0xFD}));
    EXPECT_EQ(radio->Image(), expected);
    const auto stats = radio->Stats();
    EXPECT_EQ(stats.writeFrames, 3);
    EXPECT_EQ(stats.lastE5Count, "03");
    EXPECT_EQ(stats.e6Status, 0);
}

TEST_F(SimRadioTest, WriteEndingWithCountPlusOneKeepsTheDataAndAnswersNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Write({DataFrame("0010021234A8")}, "02"));

    EXPECT_EQ(Rest(), Bytes{});
    EXPECT_EQ(radio->Image()[0x10], 0x12);
    EXPECT_EQ(radio->Image()[0x11], 0x34);
    EXPECT_EQ(radio->Stats().lastE5Count, "02");
    EXPECT_FALSE(radio->Stats().e6Status.has_value());
}

TEST_F(SimRadioTest, BadWriteFramesAreRefusedAtTheEndAndNotStored)
{
    struct Case {
        const char* name;
        Bytes frame;
        std::string end;
    };
    const Case cases[] = {
        {"checksum one off", DataFrame("0010021234A9"), "OvekClone01"},
        {"lower-case hex", DataFrame("010001ab53"), "OvekClone01"},
        {"count says 3, 2 bytes follow", DataFrame("0010031234A7"), "OvekClone01"},
        {"odd length", DataFrame("0010021234A"), "OvekClone01"},
        {"past the image", DataFrame("1FF810" + std::string(32, '0') + "D9"), "OvekClone01"},
        {"another maker text", DataFrame("0010021234A8"), "OvekClonX01"},
        {"no count", DataFrame("0010021234A8"), "OvekClone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Start());
        const Bytes before = radio->Image();
        ASSERT_TRUE(pc->Write(Request(0xE3)));
        ASSERT_TRUE(pc->Write(c.frame));
        ASSERT_TRUE(pc->Write(EndFrame(c.end)));
        EXPECT_EQ(pc->Read(EndsWithAnswer), (Bytes{0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x01, 0xFD}));
        if (c.end == "OvekClone01") {
            EXPECT_EQ(radio->Image(), before);
        }
    }
}

TEST_F(SimRadioTest, ClosingThePortDropsWhatWasUnsentAndReopeningFindsTheRadioAnswering)
{
    SimRadioOptions options;
    options.pace = true; // a read then takes seconds
    ASSERT_NO_FATAL_FAILURE(Start(options));
    ASSERT_TRUE(pc->Write(Request(0xE2)));
    EXPECT_FALSE(pc->Read([](const Bytes& raw) { return raw.size() >= 40; }).empty());

    // The rest of the read is kept back, so it is surely unsent when the port closes.
    radio->HoldOutput(true);
    const std::uint64_t drops = radio->Stats().outputDrops;
    pc.reset();
    // The radio notices the closed port on its own thread; wait for it rather than guess.
    ASSERT_TRUE(Eventually([&] { return radio->Stats().outputDrops > drops; }));
    radio->HoldOutput(false);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Rest(), Bytes{});

    ASSERT_TRUE(pc->Write(Request(0xE0)));
    const auto frames = Frames(pc->Read(EndsWithAnswer));
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_TRUE(IsRadioFrame(frames[0], 0xE1));
}

// --- line speed ----------------------------------------------------------------------------

TEST_F(SimRadioTest, SpeedCommandSwitchesTheLineWithoutAnswer)
{
    // The clone program sends it with extra code 0 behind a run of FE, the adjust utility with
    // the radio's sub-model.
    for (const std::uint16_t extra : {std::uint16_t{0}, kSubModel}) {
        SCOPED_TRACE(extra);
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_EQ(radio->ListenBaud(), 9600);
        const auto speed = [&](std::uint8_t command, std::uint8_t code) {
            return Cat({Preamble(20), {0xEE, 0xEF, 0xE8}, Id(extra), {command, code, 0x46, 0xFD}});
        };

        ASSERT_TRUE(pc->Write(speed(0x01, 0x30)));
        EXPECT_TRUE(Eventually([&] { return radio->ListenBaud() == 38400; }));
        ASSERT_TRUE(pc->Write(speed(0x02, 0x33)));
        ASSERT_TRUE(pc->Write(speed(0x01, 0x33)));
        EXPECT_TRUE(Eventually([&] { return radio->ListenBaud() == 9600; }));
        EXPECT_EQ(Rest(), Bytes{});
    }
}

TEST_F(SimRadioTest, WithSpeedEmulationBytesAtAnotherSpeedAreNotHeard)
{
    SimRadioOptions options;
    options.emulateSpeed = true;
    ASSERT_NO_FATAL_FAILURE(Start(options));
    const Bytes e0 = Request(0xE0, 12);

    // The normal link starts at 38400 and switches a 38400 radio down: this radio does not
    // hear it and stays at 9600.
    pc->SetSpeed(B38400);
    ASSERT_TRUE(pc->Write(LinkCommand(0x33)));
    ASSERT_TRUE(pc->Write(e0));
    EXPECT_EQ(Rest(), Bytes{});
    const std::uint64_t dropped = LinkCommand(0x33).size() + e0.size();
    EXPECT_TRUE(Eventually([&] { return radio->Stats().droppedBytes == dropped; }));
    EXPECT_EQ(radio->ListenBaud(), 9600);

    // The high-speed link switches up at 9600; from then on only 38400 is understood.
    pc->SetSpeed(B9600);
    ASSERT_TRUE(pc->Write(LinkCommand(0x30)));
    ASSERT_TRUE(Eventually([&] { return radio->ListenBaud() == 38400; }));
    ASSERT_TRUE(pc->Write(e0));
    EXPECT_EQ(Rest(), Bytes{});
    pc->SetSpeed(B38400);
    ASSERT_TRUE(pc->Write(e0));
    const auto frames = Frames(pc->Read(EndsWithAnswer));
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_TRUE(IsRadioFrame(frames[0], 0xE1));
}

TEST_F(SimRadioTest, PacedOutputKeepsToTheLineSpeed)
{
    for (const int baud : {9600, 38400}) {
        SCOPED_TRACE(baud);
        // The pacing keeps to a clock the test moves, so a busy machine cannot blur the count.
        const auto clock = std::make_shared<ManualClock>();
        SimRadioOptions options;
        options.pace = true;
        options.listenBaud = baud;
        options.paceClock = [clock] { return clock->Now(); };
        ASSERT_NO_FATAL_FAILURE(Start(options));
        pc->SetSpeed(baud == 9600 ? B9600 : B38400);
        ASSERT_TRUE(pc->Write(Request(0xE0)));
        ASSERT_TRUE(Handled());

        // Bytes of the answer that have left once the clock stands at `t` and the radio has
        // acted on that.
        const auto leftAt = [&](std::chrono::microseconds t) {
            clock->Set(t);
            const std::uint64_t rounds = radio->Stats().ioRounds;
            EXPECT_TRUE(Eventually([&] { return radio->Stats().ioRounds >= rounds + 2; }));
            return radio->Stats().leftBytes;
        };
        // The first byte leaves at once, each further one a byte time (10 bits) later.
        const auto byteTimes = [baud](std::int64_t n) {
            return std::chrono::microseconds((n * 10 * 1000000 + baud - 1) / baud);
        };
        EXPECT_EQ(leftAt(0us), 1U);
        EXPECT_EQ(leftAt(byteTimes(10) - 1us), 10U);
        EXPECT_EQ(leftAt(byteTimes(10)), 11U);
        EXPECT_EQ(leftAt(byteTimes(61) - 1us), 61U);
        EXPECT_EQ(leftAt(byteTimes(61)), 62U);
        EXPECT_EQ(Rest().size(), 62U);
    }
}

// --- adjust utility ------------------------------------------------------------------------

TEST_F(SimRadioTest, AdjustConnectReadsAtHighSpeedAndTheRadioComesBackToNormalSpeed)
{
    SimRadioOptions options;
    options.emulateSpeed = true; // anything sent at the wrong speed goes unheard
    ASSERT_NO_FATAL_FAILURE(Start(options));

    // 9600: E0 with extra code 0; E1 reports the sub-model 01 00.
    ASSERT_TRUE(pc->Write({0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x26, 0x22, 0x00, 0x00, 0xFD}));
    EXPECT_EQ(pc->Read(EndsWithAnswer),
              Cat({{0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x26, 0x22, 0x01, 0x00}, options.info, {0xFD}}));

    // 9600: the speed command 01 "0F" with the sub-model, unanswered; the port closes.
    ASSERT_TRUE(pc->Write({0xFE, 0xFE, 0xEE, 0xEF, 0xE8, 0x26, 0x22, 0x01, 0x00, 0x01, 0x30, 0x46, 0xFD}));
    ASSERT_TRUE(Eventually([&] { return radio->ListenBaud() == 38400; }));

    // 38400: a run of FE, then E2 with the sub-model; the whole clone range comes back.
    ASSERT_NO_FATAL_FAILURE(Open(B38400));
    ASSERT_TRUE(pc->Write(Cat({Preamble(39), {0xFE, 0xFE, 0xEE, 0xEF, 0xE2, 0x26, 0x22, 0x01, 0x00, 0xFD}})));
    const auto frames = Frames(pc->Read(EndsWithAnswer));
    ASSERT_EQ(frames.size(), 481U);
    EXPECT_EQ(ParseDataLine(frames[479]).address, 0x1DF0U);
    EXPECT_EQ(BodyText(frames.back()), "OvekCloneE0");
    EXPECT_EQ(radio->Stats().readBaud, 38400);

    // The radio goes back to 9600 by itself; the program reopens there, sends a run of FE and
    // "02" (unanswered), then reads TEMPS (channel 3, 173 = AD).
    EXPECT_TRUE(Eventually([&] { return radio->ListenBaud() == 9600; }));
    ASSERT_NO_FATAL_FAILURE(Open(B9600));
    ASSERT_TRUE(pc->Write(Cat({Preamble(11),
                               {0xFE, 0xFE, 0xEE, 0xEF, 0xE8, 0x26, 0x22, 0x01, 0x00, 0x02, 0x30, 0x31, 0xFD},
                               {0xFE, 0xFE, 0xEE, 0xEF, 0xE8, 0x26, 0x22, 0x01, 0x00, 0x03, 0x30, 0x33, 0xFD}})));
    EXPECT_EQ(pc->Read(EndsWithAnswer),
              (Bytes{0xFE, 0xFE, 0xEF, 0xEE, 0xE8, 0x26, 0x22, 0x01, 0x00, 0x03, 0x41, 0x44, 0xFD}));
    EXPECT_EQ(radio->Stats().droppedBytes, 0U);
}

TEST_F(SimRadioTest, AfterAReadTheLineIsBackAtNormalSpeedUnlessToldToStay)
{
    for (const bool returns : {true, false}) {
        SCOPED_TRACE(returns ? "returns" : "stays");
        SimRadioOptions options;
        options.listenBaud = 38400;
        options.emulateSpeed = true;
        options.returnAfterRead = returns;
        ASSERT_NO_FATAL_FAILURE(Start(options));
        pc->SetSpeed(B38400);
        ASSERT_TRUE(pc->Write(Request(0xE2, 12, kSubModel)));
        ASSERT_EQ(Frames(pc->Read(EndsWithAnswer)).size(), 481U);
        EXPECT_EQ(radio->Stats().readBaud, 38400);

        // Only a request at the radio's speed now gets an answer.
        pc->SetSpeed(returns ? B9600 : B38400);
        ASSERT_TRUE(pc->Write(Request(0xE0)));
        const auto frames = Frames(pc->Read(EndsWithAnswer));
        ASSERT_EQ(frames.size(), 1U);
        EXPECT_TRUE(IsRadioFrame(frames[0], 0xE1));
    }
}

TEST_F(SimRadioTest, TheLineChangesSpeedOnlyOnceTheReadHasLeft)
{
    SimRadioOptions options;
    options.pace = true;
    options.listenBaud = 38400;
    options.faults = {SimFault::StallRead}; // 10 E4 frames of 46 bytes
    ASSERT_NO_FATAL_FAILURE(Start(options));
    pc->SetSpeed(B38400);
    // The read waits on the radio's side of the line until the speed has been looked at, so a
    // busy machine cannot let it all leave first.
    radio->HoldOutput(true);
    ASSERT_TRUE(pc->Write(Request(0xE2, 12, kSubModel)));
    ASSERT_TRUE(Handled());
    ASSERT_EQ(radio->Stats().readFramesSent, 10);

    EXPECT_EQ(radio->ListenBaud(), 38400) << "the read goes out at 38400";
    radio->HoldOutput(false);
    EXPECT_EQ(Rest().size(), 460U);
    EXPECT_TRUE(Eventually([&] { return radio->ListenBaud() == 9600; }));
}

TEST_F(SimRadioTest, SettingsGoIntoTheImageWithoutAnswer)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Setting {
        std::uint8_t command;
        std::size_t address;
    };
    const Setting settings[] = {
        {0x04, 274}, {0x05, 79}, {0x06, 78}, {0x07, 77}, {0x08, 72}, {0x09, 73},  {0x0A, 106}, {0x0B, 107},
        {0x0C, 68},  {0x0D, 69}, {0x11, 76}, {0x12, 86}, {0x13, 87}, {0x14, 216}, {0x15, 217}, {0x3B, 255},
    };
    // The default image holds printable ASCII only, so values from 0x80 on show where they land.
    Bytes expected = radio->Image();
    Bytes sent;
    std::uint8_t value = 0x80;
    for (const Setting& setting : settings) {
        sent = Cat({sent, Command(setting.command, value)});
        expected[setting.address] = value++;
    }
    // Commands that set no byte, and settings the radio does not take.
    for (const std::uint8_t command : {0x00, 0x02, 0x0E, 0x0F, 0x10, 0x3C})
        sent = Cat({sent, Command(command, 0xC0)});
    sent = Cat({sent, Command(0x04, 0xC1, 0x0000), Command(0x04, 0xC2, 0x0200),
                PcFrame(0xE8, Cat({Id(kSubModel), {0x04, 0x63, 0x33}}))}); // lower case: "c3"

    ASSERT_TRUE(pc->Write(Cat({sent, Command(0x03, 0x00)})));
    EXPECT_EQ(pc->Read(EndsWithAnswer), Answer(0x03, "B0")) << "VIN, and nothing for the rest";
    EXPECT_EQ(radio->Image(), expected);
    const auto stats = radio->Stats();
    EXPECT_EQ(stats.adjustCommands, 16 + 6 + 1 + 1); // the lower-case one counts, without a value
    EXPECT_EQ(stats.lastAdjustCommand, 0x03);
    EXPECT_EQ(stats.lastAdjustValue, 0x00);
    EXPECT_EQ(stats.converterReads, 1);
}

TEST_F(SimRadioTest, ConverterReadsAnswerWithTheChannelsValue)
{
    SimRadioOptions options;
    options.value2 = 0x0107;
    options.converters[3] = 128;
    options.converters.erase(18);
    ASSERT_NO_FATAL_FAILURE(Start(options));
    struct Case {
        std::uint8_t channel;
        std::uint16_t extra;
        const char* digits; // "" = no answer
    };
    const Case cases[] = {
        {0, 0x0107, "B0"},  {3, 0x0107, "80"},  {4, 0x0107, "60"}, {5, 0x0107, "30"},
        {11, 0x0107, "6E"}, {16, 0x0107, "A0"}, {18, 0x0107, ""}, // taken out of the converters
        {0x40, 0x0107, ""},                                       // no converter there
        {0, kSubModel, ""},                                       // another radio's sub-model
        {17, 0x0107, "AA"},
    };
    Bytes sent;
    Bytes expected;
    for (const Case& c : cases) {
        sent = Cat({sent, Command(0x03, c.channel, c.extra)});
        if (*c.digits != '\0')
            expected = Cat({expected, Answer(0x03, c.digits, 0x0107)});
    }
    ASSERT_TRUE(pc->Write(sent));
    EXPECT_EQ(pc->Read([&](const Bytes& raw) { return raw.size() >= expected.size(); }), expected);
    EXPECT_EQ(radio->Stats().converterReads, 7);
}

TEST_F(SimRadioTest, ConverterHookFollowsTheImage)
{
    SimRadioOptions options;
    // LVIN (channel 4) peaks while BPF T1 (byte 68, signed) lies in -4..4; other channels are
    // left to the map.
    options.converterHook = [](int channel, const std::vector<std::uint8_t>& image) {
        if (channel != 4)
            return -1;
        const int t1 = static_cast<std::int8_t>(image[68]);
        return t1 >= -4 && t1 <= 4 ? 300 : 50;
    };
    ASSERT_NO_FATAL_FAILURE(Start(options));
    const auto lvinAfter = [&](std::uint8_t t1) {
        EXPECT_TRUE(pc->Write(Cat({Command(0x0C, t1), Command(0x03, 0x04)})));
        return pc->Read(EndsWithAnswer);
    };
    EXPECT_EQ(lvinAfter(0xF0), Answer(0x03, "32")); // -16: off the plateau
    EXPECT_EQ(lvinAfter(0xFD), Answer(0x03, "FF")); // -3: on it, 300 taken as 255
    EXPECT_EQ(lvinAfter(0x05), Answer(0x03, "32"));
    ASSERT_TRUE(pc->Write(Command(0x03, 0x00)));
    EXPECT_EQ(pc->Read(EndsWithAnswer), Answer(0x03, "B0"));
}

TEST_F(SimRadioTest, DropReadsLeavesTheFirstReadsUnanswered)
{
    // Three transmissions of one read, as the program makes before it gives up.
    const Bytes read = Command(0x03, 0x03);
    const Bytes threeTimes = Cat({read, read, read});
    struct Case {
        int dropped;
        int answers;
    };
    for (const Case& c : {Case{0, 3}, Case{2, 1}, Case{3, 0}}) {
        SCOPED_TRACE(c.dropped);
        SimRadioOptions options;
        options.faults = {SimFault::DropReads};
        options.droppedReads = c.dropped;
        ASSERT_NO_FATAL_FAILURE(Start(options));
        ASSERT_TRUE(pc->Write(threeTimes));
        const auto frames = Frames(Rest());
        EXPECT_EQ(frames.size(), static_cast<std::size_t>(c.answers));
        EXPECT_EQ(radio->Stats().converterReads, c.answers);
    }
    // Past the dropped ones every read is answered, until the fault is switched on again.
    ASSERT_TRUE(pc->Write(read));
    EXPECT_EQ(pc->Read(EndsWithAnswer), Answer(0x03, "AD"));
    radio->SetFault(SimFault::DropReads);
    ASSERT_TRUE(pc->Write(read));
    EXPECT_EQ(Rest(), Bytes{});
}

// A radio whose processor works on one read at a time: three reads that come together are
// answered one read time, two and three read times later; the reads after the slow ones wait
// their turn behind them.
TEST_F(SimRadioTest, SlowReadsAreAnsweredOneAtATime)
{
    SimRadioOptions options;
    options.faults = {SimFault::SlowReads};
    options.readTimeMs = 200;
    options.slowReads = 2;
    ASSERT_NO_FATAL_FAILURE(Start(options));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(pc->Write(Cat({Command(0x03, 0x03), Command(0x03, 0x03), Command(0x03, 0x00)})));
    const struct {
        const char* digits;
        int notBeforeMs;
    } answers[] = {{"AD", 200}, {"AD", 400}, {"B0", 400}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.digits);
        EXPECT_EQ(pc->Read(EndsWithAnswer), Answer(0x03, a.digits));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(a.notBeforeMs));
    }
    EXPECT_EQ(radio->Stats().converterReads, 3);
}

// --- faults ------------------------------------------------------------------------------

enum class Operation { Info, Read, Write, ConverterRead, Setting };

const char* OperationName(Operation operation)
{
    switch (operation) {
    case Operation::Info:
        return "_info";
    case Operation::Read:
        return "_read";
    case Operation::Write:
        return "_write";
    case Operation::ConverterRead:
        return "_converter_read";
    case Operation::Setting:
        return "_setting";
    }
    return "";
}

struct FaultCase {
    SimFault fault;
    Operation operation;
    // Checks what came back, given the radio's image.
    std::function<void(const std::vector<Bytes>& frames, const Bytes& raw, const Bytes& image)> check;
};

// E4 frames of a read, E5 left off.
std::vector<Bytes> DataFrames(const std::vector<Bytes>& frames)
{
    std::vector<Bytes> data;
    for (const Bytes& frame : frames)
        if (IsRadioFrame(frame, 0xE4))
            data.push_back(frame);
    return data;
}

std::string EndText(const std::vector<Bytes>& frames)
{
    return !frames.empty() && IsRadioFrame(frames.back(), 0xE5) ? BodyText(frames.back()) : "(no E5)";
}

const FaultCase kFaultCases[] = {
    {SimFault::Silence, Operation::Info, [](const auto&, const Bytes& raw, const Bytes&) { EXPECT_EQ(raw, Bytes{}); }},
    {SimFault::Silence, Operation::Read, [](const auto&, const Bytes& raw, const Bytes&) { EXPECT_EQ(raw, Bytes{}); }},
    {SimFault::BadE1, Operation::Info,
     [](const auto& frames, const Bytes&, const Bytes&) {
         ASSERT_EQ(frames.size(), 1U);
         EXPECT_EQ(frames[0].size(), 9U + 52U);
         EXPECT_EQ(frames[0][5], 0x2A);
     }},
    {SimFault::ShortE1, Operation::Info,
     [](const auto&, const Bytes& raw, const Bytes&) {
         EXPECT_EQ(raw, (Bytes{0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x26, 0x22, 0xFD}));
     }},
    {SimFault::BadE4, Operation::Read,
     [](const auto& frames, const Bytes&, const Bytes&) {
         const auto data = DataFrames(frames);
         ASSERT_EQ(data.size(), 480U);
         for (std::size_t i = 0; i < data.size(); ++i)
             ASSERT_EQ(ParseDataLine(data[i]).sum, i == 2 ? 1U : 0U) << "frame " << i;
         EXPECT_EQ(EndText(frames), "OvekCloneE0");
     }},
    {SimFault::LowercaseE4, Operation::Read,
     [](const auto& frames, const Bytes&, const Bytes& image) {
         const auto data = DataFrames(frames);
         ASSERT_EQ(data.size(), 480U);
         std::string all;
         for (const Bytes& frame : data)
             all += BodyText(frame);
         EXPECT_EQ(all.find_first_not_of("0123456789abcdef"), std::string::npos);
         EXPECT_NE(all.find_first_of("abcdef"), std::string::npos);
         EXPECT_EQ(ParseDataLine(data[10]).data, Bytes(image.begin() + 160, image.begin() + 176));
     }},
    {SimFault::WrongCount, Operation::Read,
     [](const auto& frames, const Bytes&, const Bytes&) {
         EXPECT_EQ(DataFrames(frames).size(), 480U);
         EXPECT_EQ(EndText(frames), "OvekCloneE1");
     }},
    {SimFault::BadMaker, Operation::Read,
     [](const auto& frames, const Bytes&, const Bytes&) {
         const std::string end = EndText(frames);
         EXPECT_EQ(end.size(), 11U);
         EXPECT_NE(end.substr(0, 9), "OvekClone");
         EXPECT_EQ(end.substr(9), "E0");
     }},
    {SimFault::MissingFrame, Operation::Read,
     [](const auto& frames, const Bytes&, const Bytes&) {
         const auto data = DataFrames(frames);
         ASSERT_EQ(data.size(), 479U);
         EXPECT_EQ(ParseDataLine(data[3]).address, 0x30U);
         EXPECT_EQ(ParseDataLine(data[4]).address, 0x50U);
         EXPECT_EQ(EndText(frames), "OvekCloneDF");
     }},
    {SimFault::OutsideImage, Operation::Read,
     [](const auto& frames, const Bytes&, const Bytes&) {
         const auto data = DataFrames(frames);
         ASSERT_EQ(data.size(), 481U);
         EXPECT_EQ(ParseDataLine(data.back()).address, 0x2000U);
         EXPECT_EQ(ParseDataLine(data.back()).sum, 0U);
         EXPECT_EQ(EndText(frames), "OvekCloneE1");
     }},
    {SimFault::OutsideRanges, Operation::Read,
     [](const auto& frames, const Bytes&, const Bytes& image) {
         const auto data = DataFrames(frames);
         ASSERT_EQ(data.size(), 481U);
         const DataLine last = ParseDataLine(data.back());
         EXPECT_EQ(last.address, 0x1E00U);
         EXPECT_EQ(last.data, Bytes(image.begin() + 0x1E00, image.begin() + 0x1E10));
         EXPECT_EQ(EndText(frames), "OvekCloneE1");
     }},
    {SimFault::StallRead, Operation::Read,
     [](const auto& frames, const Bytes&, const Bytes&) {
         EXPECT_EQ(DataFrames(frames).size(), 10U);
         EXPECT_EQ(EndText(frames), "(no E5)");
     }},
    {SimFault::RefuseWrite, Operation::Write,
     [](const auto&, const Bytes& raw, const Bytes&) {
         EXPECT_EQ(raw, (Bytes{0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x01, 0xFD}));
     }},
    {SimFault::NoE6, Operation::Write,
     [](const auto&, const Bytes& raw, const Bytes& image) {
         EXPECT_EQ(raw, Bytes{});
         EXPECT_EQ(image[0x10], 0x12);
     }},
    {SimFault::Echo, Operation::Info,
     [](const auto& frames, const Bytes& raw, const Bytes&) {
         const Bytes e0 = Request(0xE0, 12);
         ASSERT_GT(raw.size(), e0.size());
         EXPECT_EQ(Bytes(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(e0.size())), e0);
         EXPECT_TRUE(IsRadioFrame(frames.back(), 0xE1));
     }},
    {SimFault::WrongModel, Operation::Info,
     [](const auto& frames, const Bytes&, const Bytes&) {
         ASSERT_EQ(frames.size(), 1U);
         EXPECT_EQ(frames[0].size(), 9U + 52U);
         EXPECT_EQ(Bytes(frames[0].begin() + 5, frames[0].begin() + 9), (Bytes{0x26, 0x23, 0x01, 0x00}));
     }},
    {SimFault::BadInfo, Operation::Info,
     [](const auto& frames, const Bytes&, const Bytes&) {
         ASSERT_EQ(frames.size(), 1U);
         ASSERT_EQ(frames[0].size(), 9U + 52U);
         EXPECT_EQ(frames[0][9], 52);
         EXPECT_EQ(frames[0][9 + 35], 0x01);
     }},
    {SimFault::NewSubModel, Operation::Info,
     [](const auto& frames, const Bytes&, const Bytes&) {
         ASSERT_EQ(frames.size(), 1U);
         EXPECT_EQ(Bytes(frames[0].begin() + 5, frames[0].begin() + 9), (Bytes{0x26, 0x22, 0x02, 0x00}));
     }},
    {SimFault::BadInfoLength, Operation::Info,
     [](const auto& frames, const Bytes&, const Bytes&) {
         ASSERT_EQ(frames.size(), 1U);
         ASSERT_EQ(frames[0].size(), 9U + 52U);
         EXPECT_EQ(frames[0][9], 53);
         EXPECT_EQ(frames[0][9 + 35], 0x02);
     }},
    {SimFault::DropReads, Operation::ConverterRead,
     [](const auto&, const Bytes& raw, const Bytes&) { EXPECT_EQ(raw, Bytes{}); }},
    {SimFault::ShortAnswer, Operation::ConverterRead,
     [](const auto&, const Bytes& raw, const Bytes&) { EXPECT_EQ(raw, Answer(0x03, "A")); }},
    {SimFault::WrongAnswerId, Operation::ConverterRead,
     [](const auto&, const Bytes& raw, const Bytes&) { EXPECT_EQ(raw, Answer(0x03, "AD", 0x0101)); }},
    {SimFault::AnswerAll, Operation::Setting,
     [](const auto&, const Bytes& raw, const Bytes& image) {
         EXPECT_EQ(raw, Answer(0x04, "5A"));
         EXPECT_EQ(image[274], 0x5A);
     }},
    {SimFault::Silence, Operation::ConverterRead,
     [](const auto&, const Bytes& raw, const Bytes&) { EXPECT_EQ(raw, Bytes{}); }},
    {SimFault::Echo, Operation::ConverterRead,
     [](const auto&, const Bytes& raw, const Bytes&) {
         EXPECT_EQ(raw, Cat({Command(0x03, 0x03), Answer(0x03, "AD")}));
     }},
};

class SimRadioFaultTest : public SimRadioTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SimRadioFaultTest, ShowsOnTheWire)
{
    const FaultCase& c = GetParam();
    SimRadioOptions options;
    options.faults = {c.fault};
    ASSERT_NO_FATAL_FAILURE(Start(options));
    switch (c.operation) {
    case Operation::Info:
        ASSERT_TRUE(pc->Write(Request(0xE0, 12)));
        break;
    case Operation::Read:
        ASSERT_TRUE(pc->Write(Request(0xE2, 48)));
        break;
    case Operation::Write:
        ASSERT_NO_FATAL_FAILURE(Write({DataFrame("0010021234A8"), DataFrame("010001AB53")}, "02"));
        break;
    case Operation::ConverterRead:
        ASSERT_TRUE(pc->Write(Command(0x03, 0x03))); // TEMPS
        break;
    case Operation::Setting:
        ASSERT_TRUE(pc->Write(Command(0x04, 0x5A))); // SQL
        break;
    }
    const Bytes raw = Rest();
    c.check(Frames(raw), raw, radio->Image());
}

INSTANTIATE_TEST_SUITE_P(Faults, SimRadioFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& row) {
                             std::string name(sim::FaultName(row.param.fault));
                             name += OperationName(row.param.operation);
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

TEST_F(SimRadioTest, ChatterIsNoiseBetweenWholeFrames)
{
    SimRadioOptions options;
    options.faults = {SimFault::Chatter};
    ASSERT_NO_FATAL_FAILURE(Start(options));
    const Bytes noise = pc->Read([](const Bytes& raw) { return raw.size() >= 12; });
    ASSERT_GE(noise.size(), 12U) << "it speaks unprompted";
    for (std::uint8_t b : noise)
        EXPECT_TRUE(b != 0xFE && b != 0xFD) << int(b);

    // An answer comes whole among the noise.
    const Bytes header = {0xFE, 0xFE, 0xEF, 0xEE, 0xE1};
    const auto e1 = [&header](const Bytes& raw) {
        const auto at = std::search(raw.begin(), raw.end(), header.begin(), header.end());
        return std::find(at, raw.end(), 0xFD) != raw.end();
    };
    ASSERT_TRUE(pc->Write(Request(0xE0, 12)));
    const Bytes raw = pc->Read(e1);
    ASSERT_TRUE(e1(raw));
    const auto at = std::search(raw.begin(), raw.end(), header.begin(), header.end());
    EXPECT_EQ(std::find(at, raw.end(), 0xFD) - at, 9 + 52);
    EXPECT_GE(radio->Stats().chatterBytes, noise.size());
}

TEST_F(SimRadioTest, PortGoneFailsTheProgramsWritesPartWayThroughAWrite)
{
    SimRadioOptions options;
    options.faults = {SimFault::PortGone};
    ASSERT_NO_FATAL_FAILURE(Start(options));
    ASSERT_TRUE(pc->Write(Request(0xE3)));
    const Bytes frame = DataFrame("0010021234A8"); // 17 bytes
    int sent = 0;
    const auto limit = std::chrono::steady_clock::now() + kAnswerLimit;
    while (pc->Write(frame) && std::chrono::steady_clock::now() < limit) {
        ++sent;
        std::this_thread::sleep_for(200us);
    }
    EXPECT_EQ(errno, EIO);
    EXPECT_GE(sent * frame.size(), SimRadio::kPortGoneAfter);
    EXPECT_FALSE(radio->PortOpen());
}

TEST_F(SimRadioTest, FaultsSwitchBetweenOperations)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto answered = [&] {
        EXPECT_TRUE(pc->Write(Request(0xE0)));
        return !Rest().empty();
    };
    EXPECT_TRUE(answered());
    radio->SetFault(SimFault::Silence);
    EXPECT_FALSE(answered());
    radio->ClearFaults();
    EXPECT_TRUE(answered());
}

// --- options and clone files ------------------------------------------------------------------

TEST(SimRadio, StartRefusesOptionsARadioCannotHave)
{
    struct Case {
        const char* name;
        std::function<void(SimRadioOptions&)> change;
    };
    const Case cases[] = {
        {"image of the clone range only", [](SimRadioOptions& o) { o.image.resize(7680); }},
        {"information byte FD", [](SimRadioOptions& o) { o.info[7] = 0xFD; }},
        {"line at 19200", [](SimRadioOptions& o) { o.listenBaud = 19200; }},
        {"value 2 not packed decimal", [](SimRadioOptions& o) { o.value2 = 0x010A; }},
        {"a negative count of reads to drop", [](SimRadioOptions& o) { o.droppedReads = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimRadioOptions options;
        c.change(options);
        SimRadio radio(options);
        std::string error;
        EXPECT_FALSE(radio.Start(&error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(radio.DevicePath(), "");
    }
}

class CloneFileTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path); }

    void WriteFile(const std::string& text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    std::string path =
        (std::filesystem::temp_directory_path() / ("klonra-sim-test-" + std::to_string(::getpid()) + ".icf")).string();
};

TEST_F(CloneFileTest, LoadsDataLinesOverTheImage)
{
    WriteFile("26220000\r\n#Comment=bench radio\r\n#MapRev=2\r\n0010021234\r\n1ff002abcd\r\n0100010F");
    std::vector<std::uint8_t> image(16, 0x77); // grows to a full image, new bytes 0
    std::string error;

    ASSERT_TRUE(sim::LoadCloneFile(path, image, error)) << error;

    Bytes expected(8192, 0);
    std::fill(expected.begin(), expected.begin() + 16, 0x77);
    expected[0x10] = 0x12;
    expected[0x11] = 0x34;
    expected[0x1FF0] = 0xAB;
    expected[0x1FF1] = 0xCD;
    expected[0x100] = 0x0F;
    EXPECT_EQ(image, expected);
}

TEST_F(CloneFileTest, RefusesBrokenFilesAndKeepsTheImage)
{
    struct Case {
        const char* text;
        const char* line; // the line named in the message
    };
    const Case cases[] = {
        {"2622000\n0010021234\n", ":1:"},              // seven digits
        {"2623000A\n0010021234\n", ":1:"},             // a hex letter
        {"26230000\n0010021234\n", ":1:"},             // another model
        {"26220000\n#MapRev=2\n00100212\n", ":3:"},    // count 2, one byte
        {"26220000\n0010021234\n\n0020011A\n", ":3:"}, // empty line among the data
        {"26220000\n1FFF021234\n", ":2:"},             // runs past the image
        {"26220000\n00100212G4\n", ":2:"},             // not hex
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(c.text);
        const Bytes before = SimRadioOptions::DefaultImage();
        Bytes image = before;
        std::string error;
        EXPECT_FALSE(sim::LoadCloneFile(path, image, error));
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
        EXPECT_EQ(image, before);
    }
    std::string error;
    Bytes image;
    EXPECT_FALSE(sim::LoadCloneFile(path + ".missing", image, error));
}

} // namespace
