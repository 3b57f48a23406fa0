// The option-unit exchange on a fake port and a manual clock: reply matching, time limits and
// port failures, tick by tick.
#include "unitlink/clsCmcClone.h"

#include "tests/support/PlainFakePlatformTest.h"
#include "tests/unitlink/UnitCloneTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <sstream>

namespace {

using unitlink::clsCmcClone;
using unitlinktest::CheckListBox;
using unitlinktest::ErrorBox;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kTick = 50;

Bytes Hex(const std::string& text)
{
    Bytes bytes;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

const Bytes kReplyHead = Hex("FE FE EF EE E8 20 24 00 00");

// The far end of the fake port: answers the frames as a unit would, a little at a time.
class FakeUnit {
public:
    explicit FakeUnit(platform::FakeSerialDevice& device) : device_(device)
    {
        device_.onWrite = [this](const std::uint8_t* bytes, int n) { Heard(Bytes(bytes, bytes + n)); };
    }
    ~FakeUnit() { device_.onWrite = nullptr; }

    // Moves up to a poll's worth of queued answer bytes onto the line.
    void Pump()
    {
        for (int i = 0; i < 400 && !pending_.empty(); ++i) {
            device_.input.push_back(pending_.front());
            pending_.pop_front();
        }
    }
    void Queue(const Bytes& bytes) { pending_.insert(pending_.end(), bytes.begin(), bytes.end()); }

    std::optional<Bytes> presence = Hex("01"); // payload; none: silence
    std::optional<Bytes> access = Text("\x02"
                                       "2");
    std::vector<std::string> records; // a read's record texts, then the empty record
    int finalAcks = 2;
    std::function<void()> afterPresence;

private:
    void Reply(std::uint8_t sub, const Bytes& payload, bool text)
    {
        Bytes reply = kReplyHead;
        if (sub != 0xFF)
            reply.push_back(sub);
        reply.insert(reply.end(), payload.begin(), payload.end());
        const Bytes end = text ? Hex("0A 0D FD") : Hex("FD");
        reply.insert(reply.end(), end.begin(), end.end());
        Queue(reply);
    }
    void Heard(const Bytes& frame)
    {
        if (frame.size() < 11 || frame.back() != 0xFD)
            return;
        if (frame.size() == 21 && frame[12] == 0xEE) { // presence: twelve FE first
            if (presence)
                Reply(0x00, *presence, false);
            if (afterPresence)
                afterPresence();
            return;
        }
        if (frame[9] != 0x02 || frame.size() < 13)
            return;
        const Bytes body(frame.begin() + 10, frame.end() - 3);
        if (body.size() == 5 && access) {
            Reply(0xFF, *access, true);
        } else if (body == Text("02")) {
            for (const std::string& record : records)
                Reply(0x02, Text(record), true);
            Reply(0x02, {}, true);
        } else if (body.size() == 4) {
            ++written_;
            const int acks = written_ == recordCount ? finalAcks : 1;
            for (int i = 0; i < acks; ++i)
                Reply(0x02, {}, true);
        }
    }

public:
    int recordCount = 249;

private:
    platform::FakeSerialDevice& device_;
    std::deque<std::uint8_t> pending_;
    int written_ = 0;
};

class clsCmcCloneTest : public testsupport::PlainFakePlatformTest {
protected:
    // Runs an exchange to its end (or for maxTicks), the unit answering between the ticks.
    void Run(const std::string& kind, int maxTicks = 1000)
    {
        host_.whileProgress.push_back([this, maxTicks] {
            for (int i = 0; i < maxTicks && clone_.Clone_Running(); ++i) {
                unit_.Pump();
                if (perTick_)
                    perTick_();
                fakes_.Ticks(1, kTick);
            }
            lastValue_ = host_.progressValue;
        });
        clone_.CloneStart(kind);
    }
    std::string Box() const { return fakes_.boxes.Shown().empty() ? "" : fakes_.boxes.Shown().back().text; }

    unitlinktest::TestHost host_;
    clsCmcClone clone_{host_, unitlink::Xu48CloneConfig()};
    FakeUnit unit_{fakes_.device()};
    std::function<void()> perTick_;
    int lastValue_ = -1;
};

const Bytes kAccessFrame = Hex("FE FE EE EF E8 20 24 00 00 02 37 30 39 35 38 0D 0A FD");
const Bytes kReadFrame = Hex("FE FE EE EF E8 20 24 00 00 02 30 32 0D 0A FD");

bool Contains(const Bytes& haystack, const Bytes& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// The presence and access-code replies, matched on whole bytes.
TEST_F(clsCmcCloneTest, RepliesToPresenceAndAccessCode)
{
    const struct {
        const char* presence;
        const char* access; // hex
        std::string box;
    } rows[] = {
        {"01", "02 32", ErrorBox("- There is not enough data.")}, // read on, to an empty record
        {"03", "02 32", ErrorBox("- There is not enough data.")},
        {"0F D1", "02 32", ErrorBox("- There is not enough data.")}, // "FD" across two bytes is no end
        {"00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01", "02 32",
         ErrorBox("- There is not enough data.")},
        {"00", "02 32", ErrorBox("- No XU-48 Unit.")},
        {"02", "02 32", ErrorBox("- No XU-48 Unit.")},
        {"", "02 32", ErrorBox("- No XU-48 Unit.")},
        {"01", "02 31", ErrorBox("- Unknown Unit.")},
        {"01", "02 32 33", ErrorBox("- Unknown Unit.")},
        {"01", "", ErrorBox("- Unknown Unit.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.presence) + " / " + row.access);
        fakes_.device().written.clear();
        fakes_.boxes.ClearShown();
        unit_.presence = Hex(row.presence);
        unit_.access = Hex(row.access);
        unit_.records.clear();
        Run("Read");
        EXPECT_FALSE(clone_.Clone_Running());
        EXPECT_EQ(Box(), row.box);
        EXPECT_FALSE(fakes_.device().open);
        EXPECT_TRUE(host_.taken.empty());
        const bool present = row.box != ErrorBox("- No XU-48 Unit.");
        EXPECT_EQ(Contains(fakes_.device().written, kAccessFrame), present);
    }
}

// Silence ends an exchange only once more than 2.0 s have passed since the last send, also when
// the millisecond counter wraps meanwhile; after the access code it is the access code's fault.
TEST_F(clsCmcCloneTest, SilenceTimeOut)
{
    const struct {
        std::uint32_t start;
        bool present;
        std::string box;
    } rows[] = {
        {1000, false, CheckListBox("No answer from transceiver.")},
        {0xFFFFFFFFu - 700, false, CheckListBox("No answer from transceiver.")},
        {1000, true, ErrorBox("- Five Digit Access Code error.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.start);
        fakes_.boxes.ClearShown();
        fakes_.clock.Set(row.start);
        unit_.presence = row.present ? std::optional(Hex("01")) : std::nullopt;
        unit_.access = std::nullopt;
        std::uint32_t sent = 0;
        unit_.afterPresence = [&] { sent = fakes_.clock.TickCount(); };
        host_.whileProgress.push_back([&] {
            // Up to exactly 2.0 s after the last frame nothing happens; the next tick ends it.
            while (clone_.Clone_Running() && fakes_.clock.TickCount() - sent < (row.present ? 2050u : 2000u)) {
                unit_.Pump();
                fakes_.Ticks(1, kTick);
            }
            EXPECT_TRUE(clone_.Clone_Running()) << "no time-out at exactly 2.0 s";
            fakes_.Ticks(1, kTick);
            EXPECT_FALSE(clone_.Clone_Running()) << "time-out after more than 2.0 s";
        });
        clone_.CloneStart("Read");
        EXPECT_EQ(Box(), row.box);
        unit_.afterPresence = nullptr;
    }
}

// Bytes that keep coming without ever forming the awaited reply end the exchange all the same,
// and are held only up to a limit meanwhile.
TEST_F(clsCmcCloneTest, ChatterWithoutRepliesEnds)
{
    unit_.presence = std::nullopt;
    std::size_t most = 0;
    perTick_ = [&] {
        most = std::max(most, clone_.Rx_Size());
        for (int i = 0; i < 200; ++i)
            fakes_.device().input.insert(fakes_.device().input.end(),
                                         {0x55, 0xAA, 0x31, 0x0A, 0x0D, 0x41, 0x00, 0x20, 0x7F});
    };
    Run("Read", 400);
    EXPECT_FALSE(clone_.Clone_Running());
    EXPECT_EQ(Box(), CheckListBox("No answer from transceiver."));
    EXPECT_GT(fakes_.clock.TickCount(), clsCmcClone::kNoProgressMs);
    EXPECT_LE(fakes_.clock.TickCount(), clsCmcClone::kNoProgressMs + 2 * kTick);
    EXPECT_GT(most, clsCmcClone::kRxLimit / 2);
    EXPECT_LE(most, clsCmcClone::kRxLimit);
}

// Junk is held only up to a limit, and a reply that has begun when the limit is passed
// survives the cut: one whose header is still incomplete, and one waiting for its terminator.
TEST_F(clsCmcCloneTest, ReplyAfterALongRunOfJunk)
{
    const Bytes reply = Hex("FE FE EF EE E8 20 24 00 00 00 01 FD");
    const std::size_t junk = clsCmcClone::kRxLimit - 4;
    unit_.presence = std::nullopt;
    unit_.access = std::nullopt;
    for (const std::size_t firstPart : {6u, 11u}) {
        SCOPED_TRACE(firstPart);
        fakes_.device().written.clear();
        std::size_t fed = 0;
        // Each tick takes up to 2000 bytes of junk; the tick that ends it takes the first part
        // of the reply too, and the next one the rest.
        perTick_ = [&] {
            std::deque<std::uint8_t>& input = fakes_.device().input;
            const auto cut = reply.begin() + static_cast<std::ptrdiff_t>(firstPart);
            if (fed < junk) {
                const std::size_t n = std::min<std::size_t>(2000, junk - fed);
                fed += n;
                input.insert(input.end(), n, 0x55);
                if (fed == junk)
                    input.insert(input.end(), reply.begin(), cut);
            } else if (fed == junk) {
                ++fed;
                input.insert(input.end(), cut, reply.end());
            }
        };
        Run("Read");
        EXPECT_TRUE(Contains(fakes_.device().written, kAccessFrame));
        EXPECT_EQ(Box(), ErrorBox("- Five Digit Access Code error."));
    }
}

// A record whose four characters are not all hex digits is refused, not read as part of a number.
TEST_F(clsCmcCloneTest, RecordPayloads)
{
    const struct {
        const char* record;
        int words; // taken before the exchange ends
        std::string box;
    } rows[] = {
        {"12G4", 0, CheckListBox("Illegal Data.")},
        {"123", 0, CheckListBox("Illegal Data.")},
        {"12345", 0, CheckListBox("Illegal Data.")},
        {"00a8", 1, ErrorBox("- There is not enough data.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.record);
        fakes_.boxes.ClearShown();
        unit_.records = {row.record};
        Run("Read");
        EXPECT_EQ(clone_.Word_Count(), row.words);
        EXPECT_EQ(Box(), row.box);
        EXPECT_TRUE(host_.taken.empty());
    }
}

// A port that stops taking bytes after the first frame ends the exchange with the port's code,
// and the wait for the abort burst to leave is bounded.
TEST_F(clsCmcCloneTest, PortFailsAfterTheFirstFrame)
{
    unit_.afterPresence = [this] { fakes_.device().acceptLimit = 0; };
    clone_.Com().set_Com_Port(2);
    Run("Read");
    EXPECT_FALSE(clone_.Clone_Running());
    EXPECT_EQ(Box(), CheckListBox("Cannot access COM2."));
    EXPECT_FALSE(fakes_.device().open);
}

// A device whose output queue never empties delays the close by a bounded wait only; the
// failure is then the port's.
TEST_F(clsCmcCloneTest, StuckOutputQueue)
{
    fakes_.device().autoDrain = false;
    unit_.presence = std::nullopt;
    Run("Read");
    EXPECT_FALSE(clone_.Clone_Running());
    EXPECT_EQ(Box(), CheckListBox("Cannot access COM1."));
    EXPECT_FALSE(fakes_.device().open);
}

// The end frame gets its chance to leave before the port closes.
TEST_F(clsCmcCloneTest, EndFrameDrainsBeforeClose)
{
    const unitlink::UnitCloneConfig config = unitlink::Xu48CloneConfig();
    for (int i = 0; i < config.recordCount; ++i)
        unit_.records.push_back("00A8");
    std::uint32_t endSent = 0;
    perTick_ = [&] {
        const Bytes& w = fakes_.device().written;
        if (endSent == 0 && w.size() >= 11 && Bytes(w.end() - 11, w.end()) == Hex("FE FE EE EF E8 20 24 00 00 01 FD")) {
            endSent = fakes_.clock.TickCount();
            fakes_.device().autoDrain = false;
            fakes_.device().outQueue = 11;
        }
    };
    Run("Read");
    ASSERT_NE(endSent, 0u);
    ASSERT_EQ(host_.taken.size(), 1u);
    EXPECT_GE(fakes_.clock.TickCount() - endSent, 1000u) << "waited for the end frame to leave";
    EXPECT_LT(fakes_.clock.TickCount() - endSent, 1500u) << "but not without bound";
    EXPECT_EQ(lastValue_, 100);
}

// The wait for the last bytes to leave is a state of the exchange, not a loop inside a tick:
// the tick that ends the exchange returns at once, the exchange goes on counting as running
// (no second exchange starts), and the port closes and the box comes on the tick that finds
// the output queue empty, or on the first one after the bound for bytes that never leave:
// the burst's line time and a second's grace (84 bytes at 9600 baud: 1087 ms), a second for
// the end frame. More noise than the receive buffer holds, arriving meanwhile, changes nothing.
TEST_F(clsCmcCloneTest, DrainingIsAStateOfTheExchange)
{
    const struct {
        const char* name;
        bool read;                              // a complete read, else the unit stays silent
        std::optional<std::uint32_t> emptiesAt; // ms after the end when the queue is empty; none: never
        std::uint32_t finishesAt;               // ms after the end
        std::string box;                        // "" for none
        bool noise = false;                     // 3000 bytes arrive on the first tick after the end
    } rows[] = {
        {"burst leaves at once", false, 0, 0, CheckListBox("No answer from transceiver.")},
        {"burst leaves later", false, 500, 500, CheckListBox("No answer from transceiver.")},
        {"burst stuck", false, std::nullopt, 1100, CheckListBox("Cannot access COM1.")},
        {"burst stuck, noise", false, std::nullopt, 1100, CheckListBox("Cannot access COM1."), true},
        {"end frame stuck", true, std::nullopt, 1050, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fakes_.boxes.ClearShown();
        host_.taken.clear();
        unit_.presence = row.read ? std::optional(Hex("01")) : std::nullopt;
        unit_.access = Text("\x02"
                            "2");
        unit_.records.assign(row.read ? 249 : 0, "00A8");
        // Bytes stay in the device's output queue until the test lets them go.
        fakes_.device().autoDrain = row.emptiesAt == 0u;
        fakes_.device().outQueue = 0;
        host_.whileProgress.push_back([&] {
            std::optional<std::uint32_t> ended;
            for (int i = 0; i < 200 && clone_.Clone_Running(); ++i) {
                unit_.Pump();
                // The queue empties before the next tick when its time has come by then.
                if (ended && row.emptiesAt && fakes_.clock.TickCount() + kTick - *ended >= *row.emptiesAt)
                    fakes_.device().DrainOutput();
                if (ended && *ended == fakes_.clock.TickCount() && row.noise)
                    fakes_.device().input.insert(fakes_.device().input.end(), 3000, 0x55);
                const std::uint32_t before = fakes_.clock.TickCount();
                fakes_.Ticks(1, kTick);
                if (!ended && (clone_.Draining() || !clone_.Clone_Running())) {
                    ended = fakes_.clock.TickCount();
                    EXPECT_EQ(*ended, before + kTick) << "the tick that ends the exchange returns at once";
                    if (clone_.Draining()) {
                        EXPECT_TRUE(clone_.Clone_Running());
                        EXPECT_TRUE(fakes_.device().open);
                        EXPECT_TRUE(fakes_.boxes.Shown().empty());
                        EXPECT_TRUE(host_.taken.empty());
                        const std::size_t opens = fakes_.device().opens.size();
                        clone_.CloneStart("Read");
                        EXPECT_EQ(fakes_.device().opens.size(), opens) << "no exchange starts while one drains";
                    }
                }
            }
            EXPECT_FALSE(clone_.Clone_Running());
            EXPECT_EQ(fakes_.clock.TickCount() - ended.value_or(0), row.finishesAt);
        });
        clone_.CloneStart("Read");
        EXPECT_FALSE(fakes_.device().open);
        EXPECT_EQ(fakes_.boxes.Shown().size(), row.box.empty() ? 0u : 1u);
        EXPECT_EQ(Box(), row.box);
        EXPECT_EQ(host_.taken.size(), row.read ? 1u : 0u);
    }
}

// More bytes than the receive buffer holds between two polls: the port closes at once, with
// no abort burst behind it.
TEST_F(clsCmcCloneTest, ReceiveOverflow)
{
    unit_.presence = std::nullopt;
    unit_.afterPresence = [this] { fakes_.device().input.assign(3000, 0x55); };
    Run("Read");
    EXPECT_EQ(Box(), CheckListBox("COM buffer Overflow."));
    EXPECT_EQ(fakes_.device().written.size(), 21u) << "the presence frame only";
    EXPECT_FALSE(fakes_.device().open);
}

// A port that cannot be opened: its number in the box with the port's reason under it,
// nothing sent, no progress window.
TEST_F(clsCmcCloneTest, PortCannotBeOpened)
{
    fakes_.device().failOpen = true;
    fakes_.device().error = "/dev/ttyUSB2: cannot open: Permission denied";
    clone_.Com().set_Com_Port(3);
    clone_.CloneStart("Read");
    EXPECT_EQ(Box(), CheckListBox("Cannot access COM3.\r\n/dev/ttyUSB2: cannot open: Permission denied"));
    EXPECT_EQ(host_.progressRuns, 0);
    EXPECT_TRUE(fakes_.device().written.empty());
}

// A write always asks first, a read only over an edited image; Cancel leaves the port alone.
TEST_F(clsCmcCloneTest, Confirmation)
{
    const struct {
        const char* kind;
        bool edited;
        const char* question; // "" when none is asked
    } rows[] = {
        {"Write", false, "Write to transceiver."},
        {"Write", true, "Write to transceiver."},
        {"Read", true, "Read from transceiver,Data has been edited."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        fakes_.boxes.ClearShown();
        host_.edited = row.edited;
        fakes_.boxes.QueueAnswer(platform::IDCANCEL);
        clone_.CloneStart(row.kind);
        ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
        EXPECT_EQ(fakes_.boxes.Shown()[0].text, row.question);
        EXPECT_EQ(fakes_.boxes.Shown()[0].caption, "Klonra-XU48");
        EXPECT_EQ(fakes_.boxes.Shown()[0].Buttons(), platform::MB_OKCANCEL);
        EXPECT_EQ(fakes_.boxes.Shown()[0].Icon(), platform::MB_ICONWARNING);
        EXPECT_TRUE(fakes_.device().opens.empty());
    }
}

// Every code of both programs with its box; the completions show none.
TEST_F(clsCmcCloneTest, MessagesOfEveryCode)
{
    unitlinktest::TestHost host42;
    clsCmcClone clone42(host42, unitlink::Xu42CloneConfig());
    clone_.Com().set_Com_Port(4);
    clone42.Com().set_Com_Port(2);
    const struct {
        clsCmcClone& clone;
        int code;
        std::string text; // "" for no box
    } rows[] = {
        {clone_, 0, CheckListBox("Cannot access COM4.")},
        {clone_, 1, CheckListBox("COM buffer Overflow.")},
        {clone_, 2, CheckListBox("Cannot access COM port.")},
        {clone_, 3, CheckListBox("No answer from transceiver.")},
        {clone_, 4, CheckListBox("Illegal Data.")},
        {clone_, 5, CheckListBox("Cannot Clone.")},
        {clone_, 6, ErrorBox("- No XU-48 Unit.")},
        {clone_, 7, ErrorBox("- Unknown Unit.")},
        {clone_, 8, ErrorBox("- Five Digit Access Code error.")},
        {clone_, 9, ErrorBox("- Data Overflow.")},
        {clone_, 10, ErrorBox("- There is not enough data.")},
        {clone_, 11, ""},
        {clone_, 12, ""},
        {clone42, 0, CheckListBox("Cannot access COM2.")},
        {clone42, 2, CheckListBox("Cannot access COM port.")},
        {clone42, 4, CheckListBox("Illegal Data.")},
        {clone42, 5, ErrorBox("- No XU-42 Unit.")},
        {clone42, 6, ErrorBox("- Unknown Unit.")},
        {clone42, 7, ErrorBox("- Five Digit Access Code error.")},
        {clone42, 8, ErrorBox("- Data Overflow.")},
        {clone42, 9, ErrorBox("- There is not enough data.")},
        {clone42, 10, ""},
        {clone42, 11, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.clone.Config().title + " " + std::to_string(row.code));
        fakes_.boxes.ClearShown();
        row.clone.CloneMessage(row.code);
        if (row.text.empty()) {
            EXPECT_TRUE(fakes_.boxes.Shown().empty());
            continue;
        }
        ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
        EXPECT_EQ(fakes_.boxes.Shown()[0].text, row.text);
        EXPECT_EQ(fakes_.boxes.Shown()[0].caption, row.clone.Config().title);
        EXPECT_EQ(fakes_.boxes.Shown()[0].flags, platform::MB_OK | platform::MB_ICONWARNING);
    }
    // How each program numbers the ends it shares.
    EXPECT_EQ(clone_.Config().Code(unitlink::CloneEnd::PortLost), 0);
    EXPECT_EQ(clone42.Config().Code(unitlink::CloneEnd::PortLost), 2);
    EXPECT_EQ(clone42.Config().Code(unitlink::CloneEnd::ReadComplete), 10);
}

TEST_F(clsCmcCloneTest, ResetChoosesPortOne)
{
    clone_.Com().set_Com_Port(3);
    clone_.Com().Reset();
    EXPECT_EQ(clone_.Com().Com_Port(), 1);
    EXPECT_EQ(host_.shownPort, 1) << "shown in the COM menu and tool bar";
}

TEST(clsCmcCloneAscii, PadsAndCuts)
{
    const struct {
        const char* text;
        int n;
        const char* hex;
    } rows[] = {
        {"123", 5, "3030313233"}, {"70958", 5, "3730393538"},       {"1234567", 5, "3334353637"},
        {"A8", 4, "30304138"},    {"", 12, "30303030303030303030"}, // at most ten zeros
    };
    for (const auto& row : rows)
        EXPECT_EQ(clsCmcClone::Ascii(row.text, row.n), row.hex) << row.text;
}

} // namespace
