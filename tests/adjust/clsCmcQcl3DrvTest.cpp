#include "adjust/clsCmcQcl3Drv.h"

#include "adjust/Common.h"
#include "adjust/Qcl3Port.h"
#include "adjust/clsCmcEeprom.h"
#include "tests/support/FakePlatformTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace adj;

// The serial form as the driver sees it: open or closed, how full, and what went out.
class FakePort : public Qcl3Port {
public:
    bool comSendEnable() override { return open; }
    int OutBufferCount() override { return pending; }
    bool Output(const ByteString& bytes) override
    {
        if (gone) {
            ++failedWrites;
            return false;
        }
        frames.push_back(bytes);
        return true;
    }

    bool open = true;
    int pending = 0;
    bool gone = false; // the device fails every write
    int failedWrites = 0;
    std::vector<ByteString> frames;
};

ByteString B(std::initializer_list<int> values)
{
    ByteString b;
    for (int v : values)
        b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

ByteString Cat(ByteString a, const ByteString& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

ByteString Ascii(const std::string& text)
{
    return ByteString(text.begin(), text.end());
}

// A radio frame: FE FE EF EE cmd body FD.
ByteString RadioFrame(int command, const ByteString& body)
{
    return Cat(Cat(B({0xFE, 0xFE, 0xEF, 0xEE, command}), body), B({0xFD}));
}

ByteString E1(int infoCount, int countByte)
{
    ByteString body = B({0x26, 0x22, 0x01, 0x00, countByte});
    for (int i = 1; i < infoCount; ++i)
        body.push_back(i == 35 ? 0x02 : 0x30);
    return RadioFrame(0xE1, body);
}

std::string E4Text(int address, const ByteString& data, int skew = 0)
{
    int sum = (address >> 8 & 0xFF) + (address & 0xFF) + static_cast<int>(data.size());
    std::string text = ByteToHex(address >> 8) + ByteToHex(address) + ByteToHex(static_cast<int>(data.size()));
    for (auto b : data) {
        text += ByteToHex(b);
        sum += b;
    }
    return text + ByteToHex(-sum + skew);
}

ByteString E4(int address, const ByteString& data, int skew = 0)
{
    return RadioFrame(0xE4, Ascii(E4Text(address, data, skew)));
}

ByteString E5(const std::string& count, const std::string& maker = "OvekClone")
{
    return RadioFrame(0xE5, Ascii(maker + count));
}

class clsCmcQcl3DrvTest : public testsupport::FakePlatformTest {
protected:
    clsCmcQcl3DrvTest() : FakePlatformTest({.startMs = 5000}) {}
    void SetUp() override { drv_.set_myEep(&image_); }
    void Tick(int ms)
    {
        for (int t = 0; t < ms; t += 50) {
            fakes_.clock.Advance(50);
            drv_.task();
        }
    }

    FakePort port_;
    clsCmcQcl3Drv drv_{port_};
    clsCmcEeprom image_;
};

TEST_F(clsCmcQcl3DrvTest, IdentifyAnswersAndTheirChecks)
{
    struct Case {
        const char* name;
        ByteString reply;
        DriverError error;
        bool running;
    } cases[] = {
        {"good, 52 information bytes", E1(52, 52), DriverError::kNone, false},
        {"information count byte wrong", E1(52, 51), DriverError::kIllegalData, false},
        {"60 bytes long", E1(53, 53), DriverError::kIllegalData, false},
        {"model not packed decimal", RadioFrame(0xE1, B({0x2A, 0x22, 0x01, 0x00, 1, 0})), DriverError::kIllegalData,
         false},
        {"seven bytes: no count byte", RadioFrame(0xE1, B({0x26, 0x22, 0x01, 0x00})), DriverError::kIllegalData, false},
        {"own echo is ignored", Cat(B({0xFE, 0xFE}), Cat(B({0xEE, 0xEF, 0xE0, 0x26, 0x22, 0, 0}), B({0xFD}))),
         DriverError::kNone, true},
        {"another command is ignored", RadioFrame(0xE6, B({0})), DriverError::kNone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drv_.Reset();
        drv_.set_workMode(clsCmcQcl3Drv::kIdentify);
        ASSERT_EQ(drv_.Send(B({0xE0, 0x26, 0x22, 0x00, 0x00})), 0);
        drv_.read(c.reply);
        EXPECT_EQ(drv_.nowError(), c.error);
        EXPECT_EQ(drv_.Running(), c.running);
    }
    EXPECT_EQ(port_.frames.front(), B({0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x26, 0x22, 0x00, 0x00, 0xFD}));
}

TEST_F(clsCmcQcl3DrvTest, FramesAreCutFromTheStream)
{
    drv_.set_workMode(clsCmcQcl3Drv::kIdentify);
    drv_.read(E1(52, 52));
    EXPECT_TRUE(drv_.ansInfo().empty()) << "received while idle: dropped";

    ASSERT_EQ(drv_.Send(B({0xE0, 0x26, 0x22, 0x00, 0x00})), 0);
    const ByteString reply = E1(52, 52);
    drv_.read(ByteString(reply.begin(), reply.begin() + 20));
    EXPECT_TRUE(drv_.Running());
    drv_.read(ByteString(reply.begin() + 20, reply.end()));
    EXPECT_FALSE(drv_.Running());
    EXPECT_EQ(drv_.nowError(), DriverError::kNone);
    EXPECT_EQ(drv_.ansInfo().size(), 59u);
    EXPECT_EQ(drv_.ansInfo()[0], 0xEF);

    // A stray end byte before a good frame in the same chunk does not cost the frame.
    drv_.Reset();
    ASSERT_EQ(drv_.Send(B({0xE0, 0x26, 0x22, 0x00, 0x00})), 0);
    drv_.read(Cat(B({0x11, 0xFD, 0x22}), reply));
    EXPECT_FALSE(drv_.Running());
    EXPECT_EQ(drv_.nowError(), DriverError::kNone);

    // Own echo and the answer in one chunk.
    drv_.Reset();
    drv_.set_workMode(clsCmcQcl3Drv::kAdjust);
    drv_.set_waitAnswer(true);
    ASSERT_EQ(drv_.Send(B({0xE8, 0x26, 0x22, 0x01, 0x00, 0x03, 0x30, 0x33})), 0);
    drv_.read(Cat(port_.frames.back(), RadioFrame(0xE8, B({0x26, 0x22, 0x01, 0x00, 0x03, 0x38, 0x30}))));
    EXPECT_FALSE(drv_.Running());
    EXPECT_EQ(drv_.nowError(), DriverError::kNone);
    EXPECT_EQ(drv_.varLastE8Answer(), B({0x26, 0x22, 0x01, 0x00, 0x03, 0x38, 0x30}));
}

TEST_F(clsCmcQcl3DrvTest, CloneReadFrames)
{
    struct Case {
        const char* name;
        std::vector<ByteString> frames;
        DriverError error;
        int lastEeAdr;
    } cases[] = {
        {"one frame and its end", {E4(0x0010, B({0x12, 0x34})), E5("01")}, DriverError::kNone, 0x11},
        {"13 bytes: one data byte", {E4(0x0000, B({0x55})), E5("01")}, DriverError::kNone, 0},
        {"lower case", {RadioFrame(0xE4, Ascii("0010021234a8")), E5("01")}, DriverError::kNone, 0x11},
        {"14 bytes", {RadioFrame(0xE4, Ascii("0000010055AA0")), E5("01")}, DriverError::kIllegalData, 0},
        {"checksum one off", {E4(0x0010, B({0x12, 0x34}), 1)}, DriverError::kIllegalData, 0},
        {"not hex", {RadioFrame(0xE4, Ascii("00G0021234A8"))}, DriverError::kIllegalData, 0},
        {"last bytes of the image", {E4(0x1DF0, ByteString(16, 7)), E5("01")}, DriverError::kNone, 7679},
        {"past the image", {E4(0x1DF8, ByteString(16, 7))}, DriverError::kDataOverflow, 0},
        {"address that reads negative", {E4(0x8000, ByteString(1, 7))}, DriverError::kDataOverflow, 0},
        {"a frame lost", {E4(0x0000, ByteString(16, 1)), E5("02")}, DriverError::kDataCounter, 0x0F},
        {"wrong maker and count",
         {E4(0x0000, ByteString(16, 1)), E5("02", "OtherMake")},
         DriverError::kDataCounter,
         0x0F},
        {"wrong maker", {E4(0x0000, ByteString(16, 1)), E5("01", "OtherMake")}, DriverError::kIllegalData, 0x0F},
        {"end frame cut short",
         {E4(0x0000, ByteString(16, 1)), RadioFrame(0xE5, Ascii("Ovek"))},
         DriverError::kDataCounter,
         0x0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drv_.Reset();
        drv_.set_workMode(clsCmcQcl3Drv::kCloneRead);
        ASSERT_EQ(drv_.Send(B({0xE2, 0x26, 0x22, 0x01, 0x00})), 0);
        for (const ByteString& f : c.frames)
            drv_.read(f);
        EXPECT_EQ(drv_.nowError(), c.error);
        EXPECT_FALSE(drv_.Running());
        EXPECT_EQ(drv_.lastEeAdr(), c.lastEeAdr);
    }
    EXPECT_EQ(image_.ReadByte(0x10), 0x12);
    EXPECT_EQ(image_.ReadByte(7679), 7);
}

TEST_F(clsCmcQcl3DrvTest, TheWholeImageWithAWrappingCount)
{
    drv_.set_workMode(clsCmcQcl3Drv::kCloneRead);
    ASSERT_EQ(drv_.Send(B({0xE2, 0x26, 0x22, 0x01, 0x00})), 0);
    for (int a = 0; a < 7680; a += 16) {
        Tick(1000); // each good frame restarts the wait
        drv_.read(E4(a, ByteString(16, static_cast<std::uint8_t>(a >> 4))));
        ASSERT_TRUE(drv_.Running()) << a;
    }
    drv_.read(E5("E0"));
    EXPECT_EQ(drv_.nowError(), DriverError::kNone);
    EXPECT_EQ(drv_.lastEeAdr(), 7679);
}

TEST_F(clsCmcQcl3DrvTest, AnswersAndResends)
{
    // An adjust command with an answer to a silent radio goes out three times, then "no answer".
    drv_.set_workMode(clsCmcQcl3Drv::kAdjust);
    drv_.set_waitAnswer(true);
    drv_.set_retryCount(2);
    ASSERT_EQ(drv_.Send(B({0xE8, 0x26, 0x22, 0x01, 0x00, 0x03, 0x30, 0x33})), 0);
    Tick(1150);
    EXPECT_EQ(port_.frames.size(), 1u);
    Tick(100);
    EXPECT_EQ(port_.frames.size(), 2u);
    Tick(1200);
    EXPECT_EQ(port_.frames.size(), 3u);
    EXPECT_TRUE(drv_.Running());
    Tick(1200);
    EXPECT_EQ(port_.frames.size(), 3u);
    EXPECT_EQ(drv_.nowError(), DriverError::kNoAnswer);
    EXPECT_EQ(drv_.lastError(), DriverError::kNoAnswer);

    // An answer with another command byte is illegal data.
    drv_.Reset();
    drv_.set_workMode(clsCmcQcl3Drv::kAdjust);
    drv_.set_waitAnswer(true);
    ASSERT_EQ(drv_.Send(B({0xE8, 0x26, 0x22, 0x01, 0x00, 0x03, 0x30, 0x33})), 0);
    drv_.read(RadioFrame(0xE8, B({0x26, 0x22, 0x01, 0x00, 0x04, 0x38, 0x30})));
    EXPECT_EQ(drv_.nowError(), DriverError::kIllegalData);

    // A resend that cannot go out (the port closed meanwhile) ends as unanswered.
    drv_.Reset();
    drv_.set_workMode(clsCmcQcl3Drv::kAdjust);
    drv_.set_waitAnswer(true);
    drv_.set_retryCount(2);
    ASSERT_EQ(drv_.Send(B({0xE8, 0x26, 0x22, 0x01, 0x00, 0x03, 0x30, 0x33})), 0);
    port_.open = false;
    Tick(1250);
    EXPECT_EQ(drv_.nowError(), DriverError::kNoAnswer);
    EXPECT_FALSE(drv_.Running());
}

// A converter answer names no channel, so one that comes after its request was sent again may
// be owed to an earlier send, and the radio may owe more. The exchange ends with the first
// answer only once nothing more can come for it: all the answers the sends are owed have come,
// or the time they would have come by is past (each answer taken gives the next as long as the
// first took after the first send, plus one answer time). Sends at 0, 1200 and 2400 ms; the
// answers come as the radio gives them, the first with value 41h, the others, owed ones, 42h.
TEST_F(clsCmcQcl3DrvTest, AnAnswerAfterAResendEndsTheExchangeOnceNothingMoreIsOwed)
{
    struct Case {
        const char* name;
        std::vector<int> answersAt; // ms after the first send, in order
        std::size_t sends;
        int endsAt;
    } cases[] = {
        {"at once", {100}, 1, 100},
        {"stopped for 1.5 s: both answers together", {1500, 1500}, 2, 1500},
        {"stopped for 3 s: three together", {3000, 3000, 3000}, 3, 3000},
        {"each answer 1.3 s late", {1300, 2500}, 2, 2500},
        // Answers come as far apart as their sends: a quiet answer time after the first is not
        // enough to know that no more will come.
        {"1.3 s late, then 1.35 s", {1300, 2550}, 2, 2550},
        {"each answer 2.5 s late", {2500, 3700, 4900}, 3, 4900},
        // A radio that works on one request at a time answers each send one lateness after the
        // answer before.
        {"one at a time, 1.3 s each", {1300, 2600}, 2, 2600},
        {"one at a time, 2.5 s each", {2500, 5000, 7500}, 3, 7500},
        {"one at a time, 3.5 s each", {3500, 7000, 10500}, 3, 10500},
        {"the first send lost", {1250}, 2, 1250 + 1250 + 1200},
        {"the first two sends lost", {2450}, 3, 2450 + 2450 + 1200},
        {"one at a time, 2.5 s each, the second answer lost", {2500, 7500}, 3, 2500 + 2500 + 1200},
        {"one at a time, 2.5 s each, the last answer lost", {2500, 5000}, 3, 5000 + 2500 + 1200},
    };
    const ByteString read = B({0xE8, 0x26, 0x22, 0x01, 0x00, 0x03, 0x30, 0x33});
    auto answer = [](int value) {
        return RadioFrame(0xE8, Cat(B({0x26, 0x22, 0x01, 0x00, 0x03}), Ascii(ByteToHex(value))));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drv_.Reset();
        drv_.set_workMode(clsCmcQcl3Drv::kAdjust);
        drv_.set_waitAnswer(true);
        drv_.set_retryCount(2);
        const std::size_t before = port_.frames.size();
        ASSERT_EQ(drv_.Send(read), 0);
        std::size_t next = 0;
        int endedAt = -1;
        for (int t = 50; t <= 20000 && endedAt < 0; t += 50) {
            fakes_.clock.Advance(50);
            for (; next < c.answersAt.size() && c.answersAt[next] <= t; ++next)
                drv_.read(answer(next == 0 ? 0x41 : 0x42));
            drv_.task();
            if (!drv_.Running())
                endedAt = t;
        }
        EXPECT_EQ(endedAt, c.endsAt);
        EXPECT_EQ(port_.frames.size() - before, c.sends);
        EXPECT_EQ(drv_.nowError(), DriverError::kNone);
        EXPECT_EQ(drv_.varLastE8Answer(), Cat(B({0x26, 0x22, 0x01, 0x00, 0x03}), Ascii("41")))
            << "the first answer, not an owed one";
    }
}

// After a stall that outlasted the wait for owed answers, each later read takes the answer of the
// one before; the last one's own answer then comes while nothing is awaited. Such a converter
// answer is counted, whenever it comes; one that is only late (no request out since its own
// exchange gave up on it) is not, nor is anything else.
TEST_F(clsCmcQcl3DrvTest, AConverterAnswerWhileNothingIsAwaitedIsOutOfStep)
{
    const ByteString read = B({0xE8, 0x26, 0x22, 0x01, 0x00, 0x03, 0x30, 0x33});
    const ByteString answer = RadioFrame(0xE8, B({0x26, 0x22, 0x01, 0x00, 0x03, 0x38, 0x30}));
    auto sendRead = [&] {
        drv_.Reset();
        drv_.set_workMode(clsCmcQcl3Drv::kAdjust);
        drv_.set_waitAnswer(true);
        drv_.set_retryCount(2);
        ASSERT_EQ(drv_.Send(read), 0);
    };
    auto counted = [&](const ByteString& bytes) {
        const int before = drv_.OutOfStepAnswers();
        drv_.read(bytes);
        return drv_.OutOfStepAnswers() - before;
    };

    EXPECT_EQ(counted(answer), 1) << "nothing asked";
    EXPECT_EQ(counted(Cat(B({0xFE, 0xFE}), B({0xEE, 0xEF, 0xE8, 0x26, 0x22, 0x01, 0x00, 0x03, 0x30, 0x33, 0xFD}))), 0)
        << "our own echo";
    EXPECT_EQ(counted(RadioFrame(0xE8, B({0x26, 0x22, 0x01, 0x00, 0x04, 0x35, 0x41}))), 0) << "another command's";
    EXPECT_EQ(counted(RadioFrame(0xE1, B({0x26, 0x22, 0x01, 0x00, 1, 0}))), 0) << "another frame";

    sendRead();
    EXPECT_EQ(counted(Cat(answer, answer)), 1) << "the first ends the exchange, the second comes after it";
    EXPECT_FALSE(drv_.Resent());

    // Answered after a resend, the owed answer never came in time: the wait gives it up. Late,
    // it is harmless while no request has gone out since; one more than owed is not.
    sendRead();
    Tick(1500);
    ASSERT_TRUE(drv_.Resent());
    EXPECT_EQ(counted(answer), 0);
    Tick(3000);
    ASSERT_FALSE(drv_.Running()) << "given up on the owed answer";
    EXPECT_EQ(counted(Cat(answer, answer)), 1);

    // The same, with the next read out before the late answer: that read takes it, and its own
    // answer is the one out of step.
    sendRead();
    Tick(1500);
    EXPECT_EQ(counted(answer), 0);
    Tick(3000);
    ASSERT_FALSE(drv_.Running());
    sendRead();
    EXPECT_EQ(counted(answer), 0);
    EXPECT_FALSE(drv_.Running());
    EXPECT_EQ(counted(answer), 1);

    // Split across the start of the next exchange on a line that stays open, it is still cut
    // whole; a reset of the line drops it.
    EXPECT_EQ(counted(ByteString(answer.begin(), answer.begin() + 6)), 0);
    drv_.ResetExchange();
    EXPECT_EQ(counted(ByteString(answer.begin() + 6, answer.end())), 1);
    EXPECT_EQ(counted(ByteString(answer.begin(), answer.begin() + 6)), 0);
    drv_.Reset();
    EXPECT_EQ(counted(ByteString(answer.begin() + 6, answer.end())), 0);
}

TEST_F(clsCmcQcl3DrvTest, TheAnswerWaitEndsAtExactly1200Ms)
{
    // One heartbeat after the clock moved by ms.
    auto after = [this](int ms) {
        fakes_.clock.Advance(static_cast<std::uint32_t>(ms));
        drv_.task();
    };

    // The first wait: nothing 1 ms before the end, "no answer" at it.
    drv_.set_workMode(clsCmcQcl3Drv::kIdentify);
    ASSERT_EQ(drv_.Send(B({0xE0, 0x26, 0x22, 0x00, 0x00})), 0);
    after(1199);
    EXPECT_TRUE(drv_.Running());
    EXPECT_EQ(drv_.nowError(), DriverError::kNone);
    after(1);
    EXPECT_FALSE(drv_.Running());
    EXPECT_EQ(drv_.nowError(), DriverError::kNoAnswer);

    // A resend goes out at the end of the wait and gets a whole wait of its own.
    drv_.Reset();
    drv_.set_workMode(clsCmcQcl3Drv::kAdjust);
    drv_.set_waitAnswer(true);
    drv_.set_retryCount(1);
    const std::size_t sent = port_.frames.size();
    ASSERT_EQ(drv_.Send(B({0xE8, 0x26, 0x22, 0x01, 0x00, 0x03, 0x30, 0x33})), 0);
    after(1199);
    EXPECT_EQ(port_.frames.size(), sent + 1);
    after(1);
    EXPECT_EQ(port_.frames.size(), sent + 2);
    after(1199);
    EXPECT_TRUE(drv_.Running());
    after(1);
    EXPECT_EQ(drv_.nowError(), DriverError::kNoAnswer);

    // A good data frame starts the wait again from its arrival.
    drv_.Reset();
    drv_.set_workMode(clsCmcQcl3Drv::kCloneRead);
    ASSERT_EQ(drv_.Send(B({0xE2, 0x26, 0x22, 0x01, 0x00})), 0);
    after(1000);
    drv_.read(E4(0x0000, ByteString(16, 1)));
    after(1199);
    EXPECT_TRUE(drv_.Running());
    after(1);
    EXPECT_EQ(drv_.nowError(), DriverError::kNoAnswer);
}

TEST_F(clsCmcQcl3DrvTest, SendingIsRefusedWhenItCannotGoOut)
{
    drv_.set_workMode(clsCmcQcl3Drv::kAdjust); // no answer: done once handed to the port
    EXPECT_EQ(drv_.Send(B({0xE8, 0x26, 0x22, 0x01, 0x00, 0x05, 0x38, 0x30})), 0);
    EXPECT_FALSE(drv_.Running());
    port_.pending = 1024 - 256; // only 256 bytes free
    EXPECT_EQ(drv_.Send(B({0xE8})), 1);
    port_.pending = 0;
    port_.open = false;
    EXPECT_EQ(drv_.Send(B({0xE8})), 1);
    drv_.SendFE(11);
    EXPECT_EQ(port_.frames.size(), 1u) << "nothing goes to a closed port";
    port_.open = true;
    drv_.SendFE(3);
    EXPECT_EQ(port_.frames.back(), B({0xFE, 0xFE, 0xFE}));
}

// A port that fails the write (the radio or the cable went away, the device answers EIO) ends
// the exchange at once as a radio that stops answering does: code 2, no wait, no resend. Every
// work mode, with and without an answer, and the wake-up run of FE bytes alike.
TEST_F(clsCmcQcl3DrvTest, AFrameThePortCannotWriteEndsTheExchangeAsNoAnswer)
{
    struct Case {
        const char* name;
        int mode;
        bool answer;
        ByteString payload;
    } cases[] = {
        {"identify", clsCmcQcl3Drv::kIdentify, true, B({0xE0, 0x26, 0x22, 0x00, 0x00})},
        {"clone read", clsCmcQcl3Drv::kCloneRead, true, B({0xE2, 0x26, 0x22, 0x01, 0x00})},
        {"adjust, no answer", clsCmcQcl3Drv::kAdjust, false, B({0xE8, 0x26, 0x22, 0x01, 0x00, 0x05, 0x43, 0x42})},
        {"adjust, answer", clsCmcQcl3Drv::kAdjust, true, B({0xE8, 0x26, 0x22, 0x01, 0x00, 0x03, 0x30, 0x33})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port_.gone = false;
        port_.failedWrites = 0;
        drv_.Reset();
        drv_.set_lastError(DriverError::kNone);
        drv_.set_workMode(c.mode);
        drv_.set_waitAnswer(c.answer);
        drv_.set_retryCount(2);
        port_.gone = true;
        EXPECT_EQ(drv_.Send(c.payload), 1) << "the frame did not go out";
        EXPECT_EQ(drv_.nowError(), DriverError::kNoAnswer);
        EXPECT_EQ(drv_.lastError(), DriverError::kNoAnswer);
        EXPECT_FALSE(drv_.Running());
        Tick(5000);
        EXPECT_EQ(port_.failedWrites, 1) << "no resend";
        EXPECT_TRUE(drv_.SendEnable()) << "the exchange has stopped";
    }

    // The frame went out, the device went away before the resend: the resend fails, and that
    // ends it as well, without the third transmission.
    port_.gone = false;
    port_.failedWrites = 0;
    drv_.Reset();
    drv_.set_lastError(DriverError::kNone);
    drv_.set_workMode(clsCmcQcl3Drv::kAdjust);
    drv_.set_waitAnswer(true);
    drv_.set_retryCount(2);
    const std::size_t sent = port_.frames.size();
    ASSERT_EQ(drv_.Send(B({0xE8, 0x26, 0x22, 0x01, 0x00, 0x03, 0x30, 0x33})), 0);
    port_.gone = true;
    Tick(1200);
    EXPECT_EQ(drv_.nowError(), DriverError::kNoAnswer);
    EXPECT_FALSE(drv_.Running());
    Tick(5000);
    EXPECT_EQ(port_.frames.size(), sent + 1);
    EXPECT_EQ(port_.failedWrites, 1);

    // The wake-up run.
    drv_.Reset();
    drv_.set_lastError(DriverError::kNone);
    drv_.SendFE(39);
    EXPECT_EQ(drv_.nowError(), DriverError::kNoAnswer);
    EXPECT_EQ(drv_.lastError(), DriverError::kNoAnswer);
}

} // namespace
