/*
 * Tests the framing used to clone a radio over a serial byte stream, in both directions.
 * cloneframe builds outgoing frames and checks the bodies of incoming ones, while cmcFrameReader
 * takes one byte at a time and reports when a frame is complete. A frame from the reader keeps a
 * single leading 0xFE and loses its closing 0xFD, and the reply checks expect exactly that form.
 * E4 bodies are upper-case hex text with address, count, data and checksum.
 */
#include "core/CloneFrames.h"
#include "core/cmcFrameReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace klonra;

namespace {

using cloneframe::Check;

// Copies the bytes as ints, so a kept frame does not change with the reader and gtest prints
// numbers instead of characters.
std::vector<int> Bytes(const cmcBuff& b)
{
    return std::vector<int>(b.Data(), b.Data() + b.Length());
}

// The pointer refers to the caller's string, which must outlive its use. That is why the tests
// hold the body in a named variable.
const std::uint8_t* Ascii(const std::string& text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

TEST(CloneFrames, BuildingFrames)
{
    EXPECT_EQ(Bytes(cloneframe::CommandFrame(0xE0, 0x2622, 0)),
              (std::vector<int>{0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x26, 0x22, 0x00, 0x00, 0xFD}));
    const std::uint8_t data[] = {0x12, 0x34};
    // The checksum brings the byte sum to a multiple of 256: 0x00 + 0x10 + 0x02 + 0x12 + 0x34 =
    // 0x58, and 0x100 - 0x58 = 0xA8.
    EXPECT_EQ(cloneframe::E4Body(0x0010, data, 2), "0010021234A8");
    const cmcBuff end = cloneframe::EndFrame(true, 0x1E0);
    // Skips the five header bytes. Only the low byte of the frame count is sent, so 0x1E0 appears
    // as E0.
    EXPECT_EQ(std::string(end.Data() + 5, end.Data() + end.Length()), "OvekCloneE0\xFD");
    const cmcBuff uncounted = cloneframe::EndFrame(false, 3);
    EXPECT_EQ(uncounted.Length(), 5 + 9 + 1);
}

TEST(cmcFrameReader, CutsFramesOutOfTheStream)
{
    cmcFrameReader reader(cloneframe::kMaxFrame);
    // The run of four 0xFE collapses to one because each restarts the frame. Later 0x01 is lost
    // for the same reason, leaving FE 02.
    const std::vector<std::uint8_t> stream = {0x00, 0xFE, 0xFE, 0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x00,
                                              0xFD, 0x55, 0xFD, 0xFE, 0x01, 0xFE, 0x02, 0xFD};
    std::vector<std::vector<int>> frames;
    for (std::uint8_t byte : stream) {
        if (reader.Feed(byte) == cmcFrameReader::Event::Frame)
            frames.push_back(Bytes(reader.Frame()));
    }
    EXPECT_EQ(frames, (std::vector<std::vector<int>>{{0xFE, 0xEF, 0xEE, 0xE6, 0x00}, {0xFE, 0x02}}))
        << "bytes outside a frame are dropped and a 0xFE inside one restarts it";
}

TEST(cmcFrameReader, AnOverlongFrameIsReportedOnceAndDropped)
{
    cmcFrameReader reader(cloneframe::kMaxFrame);
    reader.Feed(0xFE);
    int overlong = 0;
    for (int i = 0; i < 600; ++i) {
        const auto event = reader.Feed(0x41);
        overlong += event == cmcFrameReader::Event::Overlong;
        EXPECT_NE(event, cmcFrameReader::Event::Frame);
    }
    EXPECT_EQ(overlong, 1);
    EXPECT_EQ(reader.Feed(0xFD), cmcFrameReader::Event::None) << "the rest of the long frame is ignored";
    // The closing 0xFD above ended the skipping, so a new 0xFE starts normally. Even a frame with
    // no content is reported, as the reader judges only the framing.
    reader.Feed(0xFE);
    EXPECT_EQ(reader.Feed(0xFD), cmcFrameReader::Event::Frame);

    cmcFrameReader exact(cloneframe::kMaxFrame);
    exact.Feed(0xFE);
    // Starts at 1 because the leading 0xFE already counts towards kMaxFrame.
    for (int i = 1; i < cloneframe::kMaxFrame; ++i)
        exact.Feed(0x41);
    EXPECT_EQ(exact.Feed(0xFD), cmcFrameReader::Event::Frame) << "521 bytes before FD is still a frame";
    EXPECT_EQ(exact.Frame().Length(), cloneframe::kMaxFrame);
}

TEST(CloneFrames, DecodingE4Bodies)
{
    // Several bad bodies break one rule only: 0010031234A7 has a correct checksum but announces
    // three bytes and carries two. The image limit is exact: 0x1FFE + 2 = 0x2000 = 8192 still
    // fits, while 0x1FFF + 2 goes one past it.
    struct Case {
        const char* body;
        int imageSize;
        Check check;
        int address;
        std::vector<int> data;
    } cases[] = {
        {"0010021234A8", 8192, Check::Good, 0x10, {0x12, 0x34}},
        {"00100112DD", 8192, Check::Good, 0x10, {0x12}}, // 10 characters: one data byte
        {"00100112DD0", 8192, Check::Bad, 0, {}},        // 11 characters
        {"0010021234a8", 8192, Check::Bad, 0, {}},       // lower case
        {"0010021234A9", 8192, Check::Bad, 0, {}},       // checksum one off
        {"0010031234A7", 8192, Check::Bad, 0, {}},       // count 3, two data bytes
        {"001002123GA8", 8192, Check::Bad, 0, {}},
        {"001000F0", 8192, Check::Good, 0x10, {}},
        {"1FFF0212349A", 8192, Check::AddressError, 0, {}}, // runs past the image
        {"1FFE0212349B", 8192, Check::Good, 0x1FFE, {0x12, 0x34}},
        {"", 8192, Check::Bad, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string body = c.body;
        cloneframe::E4Data out;
        EXPECT_EQ(cloneframe::DecodeE4(Ascii(body), static_cast<int>(body.size()), c.imageSize, out), c.check);
        // The output is compared only after a good decode, so the address and data in the other
        // rows are fillers.
        if (c.check == Check::Good) {
            EXPECT_EQ(out.address, c.address);
            EXPECT_EQ(Bytes(out.data), c.data);
        }
    }
}

TEST(CloneFrames, EndFramesAndReplies)
{
    // With counting on, the two hex digits must equal the low byte of the frame count: 480 is
    // 0x1E0, so E0 matches. A wrong count is CountError, but missing or extra digits are Bad. With
    // counting off the number of frames is ignored.
    struct E5Case {
        const char* body;
        bool counting;
        int frames;
        Check check;
    } e5[] = {
        {"OvekClone10", true, 0x10, Check::Good}, {"OvekClone11", true, 0x10, Check::CountError},
        {"OvekCloneE0", true, 480, Check::Good},  {"OvekClone", false, 5, Check::Good},
        {"OvekClone", true, 0, Check::Bad},       {"OtherMake10", true, 0x10, Check::Bad},
        {"OvekClone100", true, 0x10, Check::Bad},
    };
    for (const E5Case& c : e5) {
        SCOPED_TRACE(c.body);
        const std::string body = c.body;
        EXPECT_EQ(cloneframe::CheckE5(Ascii(body), static_cast<int>(body.size()), c.counting, c.frames), c.check);
    }

    auto frame = [](std::vector<std::uint8_t> bytes) {
        cmcBuff b;
        b.AssignBytes(bytes.data(), static_cast<int>(bytes.size()));
        return b;
    };
    EXPECT_TRUE(cloneframe::CheckE1(frame({0xFE, 0xEF, 0xEE, 0xE1, 0x26, 0x22, 0x01, 0x00})));
    EXPECT_FALSE(cloneframe::CheckE1(frame({0xFE, 0xEF, 0xEE, 0xE1, 0x2A, 0x22, 0x01, 0x00})));
    EXPECT_FALSE(cloneframe::CheckE1(frame({0xFE, 0xEF, 0xEE, 0xE1, 0x26, 0x22, 0x01})));
    // Here EE and EF are swapped, the order CommandFrame writes, so a frame in the outgoing
    // direction is not taken for a reply.
    EXPECT_FALSE(cloneframe::CheckE1(frame({0xFE, 0xEE, 0xEF, 0xE1, 0x26, 0x22, 0x01, 0x00})));
    EXPECT_TRUE(cloneframe::IsWrittenWell(frame({0xFE, 0xEF, 0xEE, 0xE6, 0x00})));
    EXPECT_FALSE(cloneframe::IsWrittenWell(frame({0xFE, 0xEF, 0xEE, 0xE6, 0x01})));
    // The length must match as well: a good status byte followed by one more byte is refused.
    EXPECT_FALSE(cloneframe::IsWrittenWell(frame({0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0x00})));
}

} // namespace
