/*
 * Runs the clone driver without hardware: a fake serial device, clock and timers take the place of
 * the port and of real time, and a scripted far end answers the PC's frames. The fixture hooks
 * that far end to the device's writes, so an answer is already in the input when a write returns.
 * A test sets the handlers, starts an operation, then moves the clock and fires the timers until
 * the driver is idle. The completion copies the result into the fixture, where it is compared
 * along with the opens and bytes the device recorded.
 */
#include "core/cmcCloneDrv.h"

#include "core/cmcEeprom.h"
#include "tests/support/FakePlatformTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace klonra;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Result = dst_CDrv_Result;

// The numbers reach the user in messages and pick their texts: they never change.
static_assert(Result::kOk == 0 && Result::kPort == 2 && Result::kEcho == 4 && Result::kTimeOut == 5 &&
              Result::kBadFrame == 6 && Result::kFrameCount == 7 && Result::kBytesMissing == 8 &&
              Result::kByteOutside == 9 && Result::kWriteRefused == 10 && Result::kWrongRadio == 11 &&
              Result::kInfoByte35 == 14 && Result::kImageRefused == 15 && Result::kImageNewer == 16 &&
              Result::kSerialWrite == 17);

// Both digits are masked with 15, so only the low eight bits count: 0x1E0 gives "E0". The digits
// are upper case because the driver rejects lower-case ones as kBadFrame.
std::string Hex2(int v)
{
    static const char d[] = "0123456789ABCDEF";
    return {d[v >> 4 & 15], d[v & 15]};
}

Bytes Frame(std::initializer_list<int> bytes)
{
    Bytes out;
    for (int b : bytes)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// An E4 frame from the radio, written out by hand.
Bytes RadioE4(int address, const Bytes& data, int checksumError = 0)
{
    // The checksum covers the byte values, not the hex digits that carry them. For address 0x0020
    // with sixteen zero bytes the sum is 0x20 + 0x10 = 0x30.
    int sum = (address >> 8) + (address & 0xFF) + static_cast<int>(data.size());
    std::string body = Hex2(address >> 8) + Hex2(address & 0xFF) + Hex2(static_cast<int>(data.size()));
    for (std::uint8_t b : data) {
        body += Hex2(b);
        sum += b;
    }
    // Brings the sum of the values and the checksum to zero modulo 256: a sum of 0x30 gives D0. A
    // checksumError of 1 makes it D1, so the frame is wrong in nothing else.
    body += Hex2((-sum + checksumError) & 0xFF);
    Bytes frame = Frame({0xFE, 0xFE, 0xEF, 0xEE, 0xE4});
    frame.insert(frame.end(), body.begin(), body.end());
    frame.push_back(0xFD);
    return frame;
}

// The two digits hold the count modulo 256, so 480 data frames are announced as "E0".
Bytes RadioE5(int count)
{
    Bytes frame = Frame({0xFE, 0xFE, 0xEF, 0xEE, 0xE5});
    const std::string text = "OvekClone" + Hex2(count & 0xFF);
    frame.insert(frame.end(), text.begin(), text.end());
    frame.push_back(0xFD);
    return frame;
}

// A scripted far end on the fake device: it cuts the PC's frames out of what is written and
// answers with what the test puts in its handlers.
struct Radio {
    // A handler left empty means silence: the frame is recorded but nothing is fed back. The
    // time-out cases rely on this.
    std::function<Bytes()> onInfo;
    std::function<Bytes()> onRead;
    std::function<Bytes()> onEnd;
    std::vector<Bytes> frames; // every PC frame, from its first FE FE
    // The bytes since the last FD. They are kept between calls, so a frame split over several
    // writes is still put together.
    Bytes pending;

    void Take(platform::FakeSerialDevice& device, const std::uint8_t* bytes, int n)
    {
        for (int i = 0; i < n; ++i) {
            if (bytes[i] != 0xFD) {
                pending.push_back(bytes[i]);
                continue;
            }
            // A frame is whatever followed its run of FE bytes, headed by the usual FE FE.
            const auto body = std::find_if(pending.begin(), pending.end(), [](std::uint8_t b) { return b != 0xFE; });
            // Dropping the FE run fixes the offsets whatever the preamble length: the command is
            // at index 4 and what follows it starts at 5.
            Bytes frame = {0xFE, 0xFE};
            frame.insert(frame.end(), body, pending.end());
            frame.push_back(0xFD);
            pending.clear();
            // FE FE, two header bytes, a command and FD make six bytes. In anything shorter index
            // 4 would not hold a command.
            if (frame.size() > 5) {
                frames.push_back(frame);
                React(device, frame[4]);
            }
        }
    }
    void React(platform::FakeSerialDevice& device, std::uint8_t command)
    {
        // E8, E3 and E4 frames are recorded without an answer, so the radio speaks only after an
        // information query, a read request or the end frame of a write.
        std::function<Bytes()>* handler = command == 0xE0   ? &onInfo
                                          : command == 0xE2 ? &onRead
                                          : command == 0xE5 ? &onEnd
                                                            : nullptr;
        // Calling an empty std::function throws, so an unset handler has to be caught here.
        if (handler != nullptr && *handler)
            device.Feed((*handler)());
    }
    int Count(std::uint8_t command) const
    {
        int n = 0;
        for (const Bytes& f : frames)
            n += f[4] == command;
        return n;
    }
};

// The four bytes after E1 come back as the values 0x2622 and 0x0100, and the 52 bytes behind them
// as the information data. The first of those 52 also holds 52, the length of the block.
Bytes GoodE1()
{
    Bytes e1 = Frame({0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x26, 0x22, 0x01, 0x00});
    for (int i = 0; i < 52; ++i)
        e1.push_back(static_cast<std::uint8_t>(i == 0 ? 52 : i == 35 ? 2 : 0x30));
    e1.push_back(0xFD);
    return e1;
}

// The clone manager's normal-speed and high-speed links.
const char* const kNormalScript = "(38400,N,8,1)FEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFE EEEF E8 26220000 01 3346 FD";
// A link script runs at the speed the transfer does not use: this one at 9600 before a 38400
// transfer, the normal one at 38400 before a 9600 transfer. The part in parentheses sets up the
// port, and the hex digits after it are the bytes to send.
const char* const kHighScript = "(9600,N,8,1)FEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFE EEEF E8 26220000 01 3046 FD";

// Holds the driver, its far end and the last result. Run resets none of the result fields, so a
// test that runs several operations has to clear completions_ itself or it reads a running total.
class cmcCloneDrvTest : public testsupport::FakePlatformTest {
protected:
    cmcCloneDrvTest() : FakePlatformTest({.startMs = 1000}) {}
    void SetUp() override
    {
        // The hook looks up radio_ at each write, so a test can assign a fresh Radio() without
        // hooking it again. A test that sets its own onWrite must call Take itself.
        device().onWrite = [this](const std::uint8_t* b, int n) { radio_.Take(device(), b, n); };
        drv_ = std::make_unique<cmcCloneDrv>();
        Link(false);
        drv_->SetIds(0x2622, 0);
        drv_->SetImageSize(8192);
    }
    // The driver goes while the fakes and radio_, which its writes reach, still exist.
    void TearDown() override { drv_.reset(); }
    platform::FakeSerialDevice& device() { return fakes_.device(); }

    // These settings belong together: the script's speed is the opposite of the port's, and the
    // faster line gets longer preambles. At 10 bits a byte, 48 bytes at 38400 baud last 12.5 ms,
    // the same as 12 bytes at 9600.
    void Link(bool high)
    {
        drv_->SetPort(1, high ? "38400,N,8,1" : "9600,N,8,1");
        drv_->SetWakeUpScript(high ? kHighScript : kNormalScript);
        drv_->SetCommandPreamble(high ? 48 : 12);
        drv_->SetDataPreamble(high ? 12 : 0);
    }
    // Steps until the operation ends; returns the milliseconds it took.
    std::uint32_t Run(int maxSteps = 5000, const std::function<void(int)>& eachStep = {})
    {
        // The result is time on the fake clock, in multiples of 10 ms, and includes the drains.
        // The default of 5000 steps allows 50 simulated seconds; a driver still busy after that
        // fails the test instead of hanging it.
        const std::uint32_t start = fakes_.clock.TickCount();
        for (int i = 0; i < maxSteps && drv_->IsBusy(); ++i) {
            fakes_.clock.Advance(10);
            fakes_.timers.FireAll();
            // The hook runs after the timers, so it sees what this step has queued, and what it
            // drains shows in the next step.
            if (eachStep)
                eachStep(i);
        }
        EXPECT_FALSE(drv_->IsBusy()) << "the operation did not end";
        return fakes_.clock.TickCount() - start;
    }
    cmcCloneCompletion Completion()
    {
        // Copies what the tests need during the call, so they never hold on to r. Until the next
        // completion runs, the fields keep the values of the previous operation.
        return [this](void*, dst_CDrv_Result* r) {
            ++completions_;
            code_ = r->result;
            portError_ = r->portError;
            kind_ = r->kind;
            value1_ = r->value1;
            value2_ = r->value2;
            info_ = Bytes(r->infoData.Data(), r->infoData.Data() + r->infoData.Length());
            image_ = r->image;
        };
    }

    Radio radio_;
    std::unique_ptr<cmcCloneDrv> drv_;
    int completions_ = 0;
    // kOk is 0, so a start value of 0 would make a completion that never ran look like a success.
    int code_ = -1;
    std::string portError_;
    int kind_ = 0;
    int value1_ = 0;
    int value2_ = 0;
    Bytes info_;
    cmcEeprom image_;
};

TEST_F(cmcCloneDrvTest, InformationQueryOverTheNormalLink)
{
    radio_.onInfo = GoodE1;
    ASSERT_TRUE(drv_->StartInfo(Completion(), nullptr));
    // The refused start must leave the running query alone and must not call its own completion:
    // the count stays at 1 and the kind is the query's.
    EXPECT_FALSE(drv_->StartRead({}, Completion(), nullptr)) << "busy";
    Run();
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(code_, Result::kOk);
    EXPECT_EQ(kind_, 1);
    EXPECT_EQ(value1_, 0x2622);
    EXPECT_EQ(value2_, 0x0100);
    EXPECT_EQ(info_.size(), 52u);
    EXPECT_FALSE(device().open) << "the port is closed at the end";

    // The port is opened once for the link script and again for the transfer. The assertion ends
    // the test before a missing second entry is read.
    ASSERT_EQ(device().opens.size(), 2u);
    EXPECT_EQ(device().opens[0].settings.baud, 38400) << "the link command goes out at the other speed";
    EXPECT_EQ(device().opens[1].settings.baud, 9600);
    // On the wire: 20 x FE and the E8 link frame, then 12 extra FE and E0.
    Bytes expected(20, 0xFE);
    for (int b : {0xEE, 0xEF, 0xE8, 0x26, 0x22, 0x00, 0x00, 0x01, 0x33, 0x46, 0xFD})
        expected.push_back(static_cast<std::uint8_t>(b));
    // These twelve come from SetCommandPreamble(12) and stand before the frame's own FE FE, so 14
    // in a row are on the wire.
    expected.insert(expected.end(), 12, 0xFE);
    for (int b : {0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x26, 0x22, 0x00, 0x00, 0xFD})
        expected.push_back(static_cast<std::uint8_t>(b));
    // Comparing the whole stream also shows that nothing is sent after the E0 frame.
    EXPECT_EQ(device().written, expected);
}

TEST_F(cmcCloneDrvTest, InformationFailures)
{
    struct Case {
        const char* name;
        std::function<Bytes()> reply;
        Result::Code code;
    } cases[] = {
        {"no answer", {}, Result::kTimeOut},
        {"value byte not packed decimal",
         [] {
             Bytes e1 = GoodE1();
             // Index 5 is the first byte after the command. 0x26 reads as the decimal digits 2 and
             // 6, but the low half of 0x2A is 10, which is no decimal digit.
             e1[5] = 0x2A;
             return e1;
         },
         Result::kBadFrame},
        {"too short",
         [] {
             return Frame({0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x26, 0x22, 0xFD});
         },
         Result::kBadFrame},
        {"another frame",
         [] {
             return Frame({0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0xFD});
         },
         Result::kBadFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One driver serves all the cases, so each also shows that the failure before it left the
        // driver able to start again.
        radio_.onInfo = c.reply;
        completions_ = 0;
        ASSERT_TRUE(drv_->StartInfo(Completion(), nullptr));
        const std::uint32_t took = Run();
        EXPECT_EQ(code_, c.code);
        EXPECT_EQ(completions_, 1);
        EXPECT_FALSE(device().open);
        if (c.code == Result::kTimeOut) {
            EXPECT_GE(took, 1000u) << "a whole second of silence";
            // One second of silence plus two drains of 100 ms come to about 1200 ms, which leaves
            // some steps to spare.
            EXPECT_LT(took, 1400u);
        }
    }
}

// Each reopen is followed by a drain of 100 ms on the step task: the tick returns at once, the
// noise of the speed change is dropped, nothing is sent before the 100 ms are over, and the
// time-out of the answer counts from the frame sent after the drain.
TEST_F(cmcCloneDrvTest, TheDrainAfterEachReopenIsAStateOfTheStepTask)
{
    const Bytes noise = {0x00, 0x55, 0xAA, 0xFF};
    struct Case {
        const char* name;
        std::function<Bytes()> reply;
        Result::Code code;
    } cases[] = {
        {"an answer after the drain is kept", GoodE1, Result::kOk},
        {"silence after the drain", {}, Result::kTimeOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh far end has no recorded frames, so Count(0xE0) below speaks of this run only.
        // The list of opens is not cleared; its growth within a tick is used instead.
        radio_ = Radio();
        radio_.onInfo = c.reply;
        device().written.clear();
        ASSERT_TRUE(drv_->StartInfo(Completion(), nullptr));
        int drains = 0;
        bool draining = false;
        std::uint32_t openedAt = 0;
        std::uint32_t commandAt = 0;
        for (int step = 0; step < 500 && drv_->IsBusy(); ++step) {
            const std::size_t opens = device().opens.size();
            const std::size_t written = device().written.size();
            fakes_.clock.Advance(10);
            const std::uint32_t now = fakes_.clock.TickCount();
            fakes_.timers.FireAll();
            ASSERT_EQ(fakes_.clock.TickCount(), now) << "a tick waits for nothing";
            if (device().opens.size() > opens) {
                openedAt = now;
                draining = true;
                EXPECT_EQ(drv_->GetState(), cmcCloneDrv::kDrain);
                continue;
            }
            if (!draining)
                continue;
            // The two checks on this value pin the sending to one tick: a write before
            // kDrainWaitMs fails, and so does silence from then on. With steps of 10 ms and a wait
            // of 100 ms, only the tick at 100 passes.
            const std::uint32_t since = now - openedAt;
            if (device().written.size() == written) {
                ASSERT_LT(since, cmcCloneDrv::kDrainWaitMs) << "the drain is over and nothing was sent";
                if (since == 50)
                    device().Feed(noise); // the radio's line settles
                continue;
            }
            EXPECT_GE(since, cmcCloneDrv::kDrainWaitMs) << "sent before the drain was over";
            // The far end answers inside the write, so its bytes are in the input as soon as the
            // tick returns. After the first drain only the link frame has gone out and the input
            // must be empty; after the second it must hold the answer alone. Noise that survived
            // would stand in front of it.
            const Bytes answer = radio_.Count(0xE0) > 0 && c.reply ? c.reply() : Bytes();
            EXPECT_EQ(Bytes(device().input.begin(), device().input.end()), answer) << "the noise is dropped";
            draining = false;
            // The second drain overwrites this, so in the end it is the time E0 was sent, from
            // which the time-out is measured.
            commandAt = now;
            ++drains;
        }
        EXPECT_FALSE(drv_->IsBusy());
        EXPECT_EQ(drains, 2) << "one after the link script's reopen, one after the transfer's";
        EXPECT_EQ(code_, c.code);
        if (c.code == Result::kOk)
            EXPECT_EQ(value1_, 0x2622);
        else
            EXPECT_GE(fakes_.clock.TickCount() - commandAt, cmcCloneDrv::kStateTimeoutMs) << "a whole second after E0";
    }
}

TEST_F(cmcCloneDrvTest, APortThatCannotBeOpenedEndsWithThePortsReason)
{
    device().failOpen = true;
    // A fresh port reports the same text. It must not be empty, or the comparison below could
    // match two empty strings and prove nothing.
    const std::string reason = fakes_.ports.Create()->ErrorString();
    ASSERT_FALSE(reason.empty());
    for (const char* script : {kNormalScript, ""}) {
        SCOPED_TRACE(*script != 0 ? "in the link script" : "for the transfer");
        // An empty script leaves out the link step, so the open that fails is then the transfer's
        // own.
        drv_->SetWakeUpScript(script);
        completions_ = 0;
        ASSERT_TRUE(drv_->StartInfo(Completion(), nullptr));
        Run();
        EXPECT_EQ(code_, Result::kPort);
        EXPECT_EQ(portError_, reason) << "a message can say why";
        EXPECT_EQ(completions_, 1);
    }
}

// Answers a clone read of the ranges with frames of 16 bytes; the hook may change each frame.
std::function<Bytes()> ReadAnswer(const cmcEeprom& source, std::vector<std::pair<int, int>> ranges,
                                  std::function<void(int index, Bytes& frame)> hook = {}, int extraCount = 0)
{
    // The source is captured by reference and must outlive the returned function; the ranges and
    // the hook are copied.
    return [&source, ranges, hook, extraCount] {
        Bytes out;
        int index = 0;
        for (auto [first, last] : ranges) {
            for (int a = first; a <= last; a += 16) {
                // The end is exclusive and cut at the last address of the range: for {0, 7679} the
                // final block starts at 7664 and stops before 7680.
                Bytes data(source.Data() + a, source.Data() + std::min(a + 15, last) + 1);
                Bytes frame = RadioE4(a, data);
                if (hook)
                    hook(index, frame);
                out.insert(out.end(), frame.begin(), frame.end());
                // A frame the hook has emptied is counted too, so a test that drops one passes an
                // extraCount of -1 to keep the announced count true.
                ++index;
            }
        }
        Bytes end = RadioE5(index + extraCount);
        out.insert(out.end(), end.begin(), end.end());
        return out;
    };
}

TEST_F(cmcCloneDrvTest, ReadsAndTheirFailures)
{
    cmcEeprom source;
    source.Resize(8192);
    // 13 is odd, so the values repeat only after 256 addresses and a block stored 16 bytes off
    // would not match.
    for (int a = 0; a < 8192; ++a)
        source.SetByte(a, static_cast<std::uint8_t>(a * 13 + 5));
    // The pair {1, 0} closes the list: its first address lies past its last, so it covers nothing.
    // The request is for 0 to 7679 out of 8192 bytes.
    const cmcRange full[] = {{0, 7679}, {1, 0}};

    struct Case {
        const char* name;
        std::function<Bytes()> answer;
        Result::Code code;
    } cases[] = {
        {"whole image", ReadAnswer(source, {{0, 7679}}), Result::kOk},
        {"one frame missing",
         ReadAnswer(
             source, {{0, 7679}},
             [](int i, Bytes& f) {
                 // Frame 5 carries addresses 80 to 95. The count is lowered to 479 to match, so
                 // the gap itself is what the driver has to notice.
                 if (i == 5)
                     f.clear();
             },
             -1),
         Result::kBytesMissing},
        {"a byte outside the ranges", ReadAnswer(source, {{0, 7679}, {7680, 7695}}), Result::kByteOutside},
        {"an address beyond the image",
         [&source] {
             // The block covers 8184 to 8199 while the image ends at 8191, so it starts inside and
             // runs out. The end frame's count of 1 is right.
             Bytes out = RadioE4(8184, Bytes(16, 1));
             Bytes end = RadioE5(1);
             out.insert(out.end(), end.begin(), end.end());
             (void)source;
             return out;
         },
         Result::kByteOutside},
        {"wrong frame count", ReadAnswer(source, {{0, 7679}}, {}, 1), Result::kFrameCount},
        {"bad checksum",
         ReadAnswer(source, {{0, 7679}},
                    [](int i, Bytes& f) {
                        // Address 32 is the right one for index 2, so only the checksum is off: D1
                        // instead of D0.
                        if (i == 2)
                            f = RadioE4(32, Bytes(16, 0), 1);
                    }),
         Result::kBadFrame},
        {"lower-case digits",
         ReadAnswer(source, {{0, 7679}},
                    [](int i, Bytes& f) {
                        // The header bytes and the closing FD lie above this span, so only hex
                        // letters change: adding 32 turns 'F' into 'f'.
                        if (i == 0)
                            for (auto& b : f)
                                b = static_cast<std::uint8_t>(b >= 'A' && b <= 'F' ? b + 32 : b);
                    }),
         Result::kBadFrame},
        {"end frame after part of the image", ReadAnswer(source, {{0, 159}}), Result::kBytesMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        radio_.onRead = c.answer;
        ASSERT_TRUE(drv_->StartRead(full, Completion(), nullptr));
        Run();
        EXPECT_EQ(code_, c.code);
        if (c.code == Result::kOk) {
            for (int a = 0; a < 7680; ++a)
                ASSERT_EQ(image_.GetByte(a), source.GetByte(a)) << a;
            EXPECT_EQ(drv_->DataBytesDone(), 7680);
        }
    }

    radio_.onRead = [&source] {
        Bytes out;
        // Ten good frames, addresses 0 to 159, without the E5 that ends a read. With an E5 the
        // same data gives kBytesMissing, as in the last case above.
        for (int a = 0; a < 160; a += 16) {
            Bytes f = RadioE4(a, Bytes(source.Data() + a, source.Data() + a + 16));
            out.insert(out.end(), f.begin(), f.end());
        }
        return out; // and then nothing
    };
    ASSERT_TRUE(drv_->StartRead(full, Completion(), nullptr));
    Run();
    EXPECT_EQ(code_, Result::kTimeOut) << "a radio that stops sending";
}

TEST_F(cmcCloneDrvTest, WriteSendsAlignedFramesEndFrameAndWaitsForTheStatus)
{
    cmcEeprom image;
    image.Resize(8192);
    for (int a = 0; a < 8192; ++a)
        image.SetByte(a, static_cast<std::uint8_t>(a));
    // Makes three data frames: one for 0 to 15 and two for 96 to 127, split at 112.
    const cmcRange ranges[] = {{0, 15}, {96, 127}, {1, 0}};

    struct Case {
        const char* name;
        std::function<Bytes()> status;
        Result::Code code;
        std::uint32_t atLeast;
    } cases[] = {
        {"written well",
         [] {
             return Frame({0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0xFD});
         },
         Result::kOk, 0},
        {"refused",
         [] {
             return Frame({0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x01, 0xFD});
         },
         Result::kWriteRefused, 0},
        {"another frame",
         [] {
             // After a write, a frame other than the good status counts as a refusal, whereas an
             // information query reports an unexpected frame as kBadFrame.
             return Frame({0xFE, 0xFE, 0xEF, 0xEE, 0xE1, 0x26, 0x22, 0x01, 0x00, 0xFD});
         },
         Result::kWriteRefused, 0},
        {"no status", {}, Result::kTimeOut, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        radio_ = Radio();
        radio_.onEnd = c.status;
        ASSERT_TRUE(drv_->StartWrite(image, ranges, Completion(), nullptr));
        const std::uint32_t took = Run();
        EXPECT_EQ(code_, c.code);
        EXPECT_GE(took, c.atLeast);
        // Stops the case before index 3 is read from a shorter list.
        ASSERT_EQ(radio_.Count(0xE4), 3);
        const Bytes& second = radio_.frames[3]; // after E8, E3 and the first E4
        // The six digits after the command are address and count: 96 is 0060 and 16 is 10.
        EXPECT_EQ(std::string(second.begin() + 5, second.begin() + 11), "006010");
        const Bytes& end = radio_.frames.back();
        EXPECT_EQ(std::string(end.begin() + 5, end.end() - 1), "OvekClone03");
    }
}

TEST_F(cmcCloneDrvTest, WriteFramesEndAtSixteenByteBoundaries)
{
    cmcEeprom image;
    image.Resize(8192);
    for (int a = 0; a < 8192; ++a)
        image.SetByte(a, static_cast<std::uint8_t>(a * 3 + 1));

    // A data frame never crosses a multiple of 16. The range 10 to 40 becomes 10 to 15, 16 to 31
    // and 32 to 40, which is 6, 16 and 9 bytes. Likewise 100 to 130 is cut at 112 and 128 into 12,
    // 16 and 3.
    struct Case {
        const char* name;
        std::vector<cmcRange> ranges;
        std::vector<std::pair<int, int>> frames; // address and count of each E4 frame
    } cases[] = {
        {"starts and ends inside blocks", {{10, 40}, {1, 0}}, {{10, 6}, {16, 16}, {32, 9}}},
        {"inside one block", {{5, 9}, {1, 0}}, {{5, 5}}},
        {"one byte each side of a boundary", {{31, 32}, {1, 0}}, {{31, 1}, {32, 1}}},
        {"a second range off a boundary", {{0, 15}, {100, 130}, {1, 0}}, {{0, 16}, {100, 12}, {112, 16}, {128, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        radio_ = Radio();
        radio_.onEnd = [] { return Frame({0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0xFD}); };
        ASSERT_TRUE(drv_->StartWrite(image, c.ranges, Completion(), nullptr));
        Run();
        EXPECT_EQ(code_, Result::kOk);
        std::vector<std::string> sent;
        for (const Bytes& f : radio_.frames) {
            // The last three bytes left out are the two checksum digits and FD.
            if (f[4] == 0xE4)
                sent.emplace_back(f.begin() + 5, f.end() - 3); // address, count and data; no checksum
        }
        std::vector<std::string> expected;
        for (auto [address, count] : c.frames) {
            std::string text = Hex2(address >> 8) + Hex2(address & 0xFF) + Hex2(count);
            for (int a = address; a < address + count; ++a)
                text += Hex2(image.GetByte(a));
            expected.push_back(text);
        }
        EXPECT_EQ(sent, expected);
    }
}

TEST_F(cmcCloneDrvTest, HighSpeedLinkPreamblesOnTheWire)
{
    Link(true);
    cmcEeprom image;
    image.Resize(8192);
    const cmcRange one[] = {{16, 31}, {1, 0}};
    radio_.onEnd = [] { return Frame({0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0xFD}); };
    ASSERT_TRUE(drv_->StartWrite(image, one, Completion(), nullptr));
    Run();
    EXPECT_EQ(code_, Result::kOk);
    EXPECT_EQ(device().opens[0].settings.baud, 9600);
    EXPECT_EQ(device().opens[1].settings.baud, 38400);
    const Bytes& w = device().written;
    const Bytes e3 = Frame({0xFE, 0xFE, 0xEE, 0xEF, 0xE3});
    const auto at = std::search(w.begin(), w.end(), e3.begin(), e3.end());
    ASSERT_NE(at, w.end());
    // The link frame takes 31 bytes, 20 FE and 11 others, so the count starts behind it. The
    // search matches only where EE follows FE FE directly, so the frame's own two FE are not
    // counted.
    EXPECT_EQ(std::count(w.begin() + 31, at, 0xFE), 48) << "48 extra FE before the command";
    const Bytes e4 = Frame({0xFE, 0xFE, 0xEE, 0xEF, 0xE4});
    const auto data = std::search(at, w.end(), e4.begin(), e4.end());
    ASSERT_NE(data, w.end());
    EXPECT_TRUE(std::all_of(data - 12, data, [](std::uint8_t b) { return b == 0xFE; })) << "12 before each data frame";
    // With the check above this makes the run exactly twelve: the byte before it must be something
    // else.
    EXPECT_NE(*(data - 13), 0xFE);
}

TEST_F(cmcCloneDrvTest, NoEndAckWriteEndsAfterItsEndFrame)
{
    cmcEeprom image;
    image.Resize(8192);
    const cmcRange one[] = {{336, 351}, {1, 0}};
    // No onEnd handler is set, so the radio stays silent after the end frame. Without this flag
    // the same silence ends in kTimeOut, as in the "no status" case.
    drv_->SetNoEndAck(true);
    ASSERT_TRUE(drv_->StartWrite(image, one, Completion(), nullptr));
    Run();
    EXPECT_EQ(code_, Result::kOk);
    const Bytes& end = radio_.frames.back();
    EXPECT_EQ(std::string(end.begin() + 5, end.end() - 1), "OvekClone02");
    EXPECT_FALSE(drv_->NoEndAck()) << "one shot";
}

TEST_F(cmcCloneDrvTest, ALongWriteWithASlowLineCompletes)
{
    // The device takes its time to send, so batches are held back; the last one must still go.
    device().autoDrain = false;
    cmcEeprom image;
    image.Resize(8192);
    const cmcRange full[] = {{0, 7679}, {1, 0}};
    radio_.onEnd = [] { return Frame({0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0xFD}); };
    ASSERT_TRUE(drv_->StartWrite(image, full, Completion(), nullptr));
    // The line empties once in 50 ms of simulated time, and the step limit is raised to allow 400
    // seconds for the whole image.
    Run(40000, [this](int step) {
        if (step % 5 == 0) // the line empties now and then, rarely enough to hold batches back
            device().DrainOutput();
    });
    EXPECT_EQ(code_, Result::kOk);
    EXPECT_EQ(radio_.Count(0xE4), 480);
}

TEST_F(cmcCloneDrvTest, ALineSlowerThanTheStepsKeepsTheSendQueueShort)
{
    // 9600 baud sends about 10 bytes in a 10 ms step, less than one data frame: the driver
    // must wait for the line rather than queue the whole image and then time out on it.
    device().autoDrain = false;
    cmcEeprom image;
    image.Resize(8192);
    const cmcRange some[] = {{0, 1599}, {1, 0}};
    radio_.onEnd = [] { return Frame({0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0xFD}); };
    ASSERT_TRUE(drv_->StartWrite(image, some, Completion(), nullptr));
    int most = 0;
    Run(40000, [this, &most](int) {
        // At 10 bits a byte, 9600 baud moves 9.6 bytes in 10 ms. The peak is taken after this
        // drain, in each step.
        device().DrainOutput(10);
        most = std::max(most, drv_->Comm().PendingOutCount());
    });
    EXPECT_EQ(code_, Result::kOk);
    EXPECT_EQ(radio_.Count(0xE4), 100);
    // A full data frame is 46 bytes: 5 up to the command, 6 digits of address and count, 32 of
    // data, 2 of checksum and FD. The limit is thus 276 bytes, against 4600 for all 100 frames.
    EXPECT_LE(most, 6 * 46) << "a few frames ahead of the line at most";
}

TEST_F(cmcCloneDrvTest, AWriteFailureEndsWith17)
{
    cmcEeprom image;
    image.Resize(8192);
    const cmcRange full[] = {{0, 7679}, {1, 0}};
    ASSERT_TRUE(drv_->StartWrite(image, full, Completion(), nullptr));
    // Let the link set-up and the first frames through, then the line breaks.
    for (int i = 0; i < 8; ++i) {
        fakes_.clock.Advance(10);
        fakes_.timers.FireAll();
    }
    // The device now takes 3 bytes of a longer write. Such a short write must end the operation
    // with the device's own reason and close the port, not leave it to a time-out.
    device().acceptLimit = 3;
    Run();
    EXPECT_EQ(code_, Result::kSerialWrite);
    EXPECT_EQ(portError_, fakes_.ports.Create()->ErrorString());
    EXPECT_EQ(completions_, 1);
    EXPECT_FALSE(device().open);
}

TEST_F(cmcCloneDrvTest, OutputThatNeverLeavesEndsTheOperation)
{
    cmcEeprom image;
    image.Resize(8192);
    const cmcRange one[] = {{0, 15}, {1, 0}};
    // With no status to wait for, the operation depends only on its output leaving the device.
    drv_->SetNoEndAck(true);
    // This runs inside the write that carries the end frame, so the line sticks just after that
    // frame is handed over. The queue cannot fall, as automatic draining is off and nothing here
    // calls DrainOutput.
    radio_.onEnd = [this] {
        device().autoDrain = false;
        device().outQueue = 100; // stuck from here on
        return Bytes();
    };
    ASSERT_TRUE(drv_->StartWrite(image, one, Completion(), nullptr));
    Run(1000);
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(code_, Result::kTimeOut) << "the end frame never left";
}

TEST_F(cmcCloneDrvTest, ACompletionMayStartTheNextOperation)
{
    radio_.onInfo = GoodE1;
    std::vector<int> codes;
    cmcCloneCompletion second = [&](void*, dst_CDrv_Result* r) { codes.push_back(r->result); };
    // The driver must be idle before it calls a completion, or the StartInfo in here would be
    // refused.
    cmcCloneCompletion first = [&](void*, dst_CDrv_Result* r) {
        codes.push_back(r->result);
        EXPECT_FALSE(drv_->IsBusy());
        EXPECT_TRUE(drv_->StartInfo(second, nullptr));
    };
    ASSERT_TRUE(drv_->StartInfo(first, nullptr));
    // One Run covers both operations: the second starts inside the first one's completion, so the
    // driver is busy again when the loop next looks.
    Run();
    EXPECT_EQ(codes, (std::vector<int>{Result::kOk, Result::kOk}));
}

TEST_F(cmcCloneDrvTest, AnEchoingLineStillDeliversTheAnswer)
{
    // The cable returns every byte the PC sends; the radio's E1 arrives in the same read.
    drv_->SetEchoCheck(true);
    // Replaces the fixture's hook. The echo is fed before Take, so the input holds the PC's own
    // frame first and the E1 behind it; the driver has to remove the one and keep the other.
    device().onWrite = [this](const std::uint8_t* b, int n) {
        device().Feed(Bytes(b, b + n));
        radio_.Take(device(), b, n);
    };
    radio_.onInfo = GoodE1;
    ASSERT_TRUE(drv_->StartInfo(Completion(), nullptr));
    Run();
    EXPECT_EQ(code_, Result::kOk);
    EXPECT_EQ(value1_, 0x2622);
}

TEST_F(cmcCloneDrvTest, AGivenListWithoutRangesStillChecksCoverage)
{
    // A list holding only its closing pair is still a list: it allows no address, so the 16 bytes
    // at 0 fall outside it.
    const cmcRange none[] = {{1, 0}};
    radio_.onRead = [] {
        Bytes out = RadioE4(0, Bytes(16, 1));
        const Bytes end = RadioE5(1);
        out.insert(out.end(), end.begin(), end.end());
        return out;
    };
    ASSERT_TRUE(drv_->StartRead(none, Completion(), nullptr));
    Run();
    EXPECT_EQ(code_, Result::kByteOutside) << "a byte received outside the requested (empty) ranges";
    // The radio's answer is unchanged; only the list is gone, and the same bytes are now accepted.
    ASSERT_TRUE(drv_->StartRead({}, Completion(), nullptr));
    Run();
    EXPECT_EQ(code_, Result::kOk) << "no list at all: no coverage check";
}

} // namespace
