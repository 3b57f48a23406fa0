// Whole reads and writes of both units over a pseudo-terminal, byte for byte.
#include "tests/unitlink/UnitCloneSimFixture.h"

#include <cstdio>
#include <optional>

namespace {

using namespace unitlinktest;
using sim::SimUnitFault;
using sim::SimUnitModel;

// Twelve FE and a nine-byte frame, 21 bytes in all; both units are greeted with the same one.
const Bytes kPresence = HexToBytes("FEFEFEFEFEFEFEFEFEFEFEFEEEEFE82024000000FD");
const Bytes kAccess = HexToBytes("FEFEEEEFE8202400000230303132330D0AFD"); // code "123", padded
// The command is two ASCII digits, 30 32 for "02"; a write sends 30 33, "03", in the same frame.
const Bytes kReadCommand = HexToBytes("FEFEEEEFE82024000002"
                                      "3032"
                                      "0D0AFD");
const Bytes kWriteCommand = HexToBytes("FEFEEEEFE82024000002"
                                       "3033"
                                       "0D0AFD");
const Bytes kEndFrame = HexToBytes("FEFEEEEFE82024000001FD");

// The data record that writes word i of an image.
Bytes RecordFrame(const Bytes& image, std::size_t i)
{
    // Four hex digits and the terminating zero that snprintf adds.
    char digits[5];
    // The high byte comes first: image bytes 0B 30 make the word 0B30, sent as the four characters
    // "0B30".
    std::snprintf(digits, sizeof digits, "%04X", image[2 * i] * 256U + image[2 * i + 1]);
    Bytes frame = HexToBytes("FEFEEEEFE82024000002");
    // Copies the digits without their terminating zero, which does not belong on the line.
    frame.insert(frame.end(), digits, digits + 4);
    const Bytes end = HexToBytes("0D0AFD");
    frame.insert(frame.end(), end.begin(), end.end());
    return frame;
}

// One run of a test: the unit's model and the fault it plays, or none for a plain exchange.
struct Case {
    SimUnitModel model;
    std::optional<SimUnitFault> fault;
};

// Records of a read arrive several to a tick; "ragged" splits them across the program's reads;
// "echo" is a cable on which the program hears its own bytes. An XU-48 write takes a tick per
// record (over 12 s), so only one is run.
const Case kReads[] = {
    {SimUnitModel::Xu48, std::nullopt},
    {SimUnitModel::Xu48, SimUnitFault::Ragged},
    {SimUnitModel::Xu42, SimUnitFault::Echo},
};
const Case kWrites[] = {
    {SimUnitModel::Xu48, SimUnitFault::Echo},
    {SimUnitModel::Xu42, std::nullopt},
};

std::string Name(const Case& c)
{
    return std::string(sim::UnitModelName(c.model)) + (c.fault ? " " + std::string(sim::UnitFaultName(*c.fault)) : "");
}

sim::SimUnitOptions Options(const Case& c)
{
    // The unit holds the padded code, so a program set to "123" is let in only if it sends
    // "00123".
    sim::SimUnitOptions options;
    options.model = c.model;
    options.accessCode = "00123";
    if (c.fault)
        options.faults.insert(*c.fault);
    return options;
}

TEST_F(UnitCloneSimTest, ReadsEveryWord)
{
    for (const Case& c : kReads) {
        SCOPED_TRACE(Name(c));
        // host_ lives through all the cases, so the image of the case before must go for the count
        // below to be 1.
        host_.taken.clear();
        host_.code = "123";
        Start(Options(c));
        Run("Read");
        EXPECT_EQ(Box(), "");
        // Stops the test when no image was taken, as the next line reads the first one.
        ASSERT_EQ(host_.taken.size(), 1u);
        EXPECT_EQ(host_.taken[0], WordBytes(unit_->Words()));
        EXPECT_EQ(lastValue_, 100);

        // The program's whole side of a read: presence, access code, command and end frame, 21 +
        // 18 + 15 + 11 = 65 bytes. Comparing for equality also catches a frame that was sent
        // twice.
        Bytes expected = kPresence;
        expected.insert(expected.end(), kAccess.begin(), kAccess.end());
        expected.insert(expected.end(), kReadCommand.begin(), kReadCommand.end());
        expected.insert(expected.end(), kEndFrame.begin(), kEndFrame.end());
        EXPECT_EQ(HeardToTheEnd(), expected) << "the frames, and no abort burst";
    }
}

TEST_F(UnitCloneSimTest, WritesEveryWord)
{
    for (const Case& c : kWrites) {
        SCOPED_TRACE(Name(c));
        Start(Options(c));
        host_.code = "00123";
        host_.image.clear();
        // Neighbouring bytes differ, so swapped bytes or records out of step show up: the image
        // begins 0B 30 55 7A, which makes the words 0B30 and 557A. The loop needs the recordCount
        // that Start has set.
        for (int i = 0; i < config_.recordCount * 2; ++i)
            host_.image.push_back(static_cast<std::uint8_t>(i * 37 + 11));
        Run("Write");
        EXPECT_EQ(Box(), "");
        EXPECT_EQ(WordBytes(unit_->Words()), host_.image);
        EXPECT_EQ(unit_->RecordsWritten(), config_.recordCount);
        EXPECT_TRUE(host_.taken.empty());
        EXPECT_EQ(lastValue_, 100);

        // Waits until the unit has taken all that was sent, so the count of end frames at the
        // bottom is final as well.
        const Bytes heard = HeardToTheEnd();
        // Only the two ends of the conversation are compared as frames, up to the first record
        // here and from the last record below; the records between them are covered by the
        // comparison of the unit's words with the image.
        Bytes opening = kPresence;
        opening.insert(opening.end(), kAccess.begin(), kAccess.end());
        opening.insert(opening.end(), kWriteCommand.begin(), kWriteCommand.end());
        const Bytes first = RecordFrame(host_.image, 0);
        opening.insert(opening.end(), first.begin(), first.end());
        // Must hold before the next line, which would otherwise step past the end of the bytes
        // heard.
        ASSERT_GE(heard.size(), opening.size());
        EXPECT_EQ(Bytes(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(opening.size())), opening);
        Bytes closing = RecordFrame(host_.image, static_cast<std::size_t>(config_.recordCount - 1));
        closing.insert(closing.end(), kEndFrame.begin(), kEndFrame.end());
        EXPECT_TRUE(EndsWith(heard, closing)) << "the last record, then the end frame";
        // An abort burst carries eight end frames, so a single one means that the write ended
        // normally.
        EXPECT_EQ(unit_->EndFrames(), 1) << "no abort burst";
    }
}

} // namespace
