/*
 * Checks the text shown for a failed clone, and which sub-model names are accepted. The message
 * tests pass the recorded errors straight to CloneErrMessage, so no port, driver or sequencer is
 * needed.
 */
#include "adjust/CloneErrMessage.h"

#include <gtest/gtest.h>

namespace {

using namespace adj;

// The order of the causes is the port, the buffer overflow, the driver's error, then the
// sequencer's. The first rows set several causes at once to prove it: "port" has all four set and
// still reports the port.
TEST(CloneErrMessage, FirstMatchingCauseWins)
{
    // The advice shared by most of the messages; the sub-model, byte 43 and nothing recorded rows
    // spell out their own endings.
    const std::string checks =
        "\r\n\r\nCheck the following:\r\n- The COM port settings.\r\n- Cloning cable connections.\r\n"
        "- Transceiver power is ON.";
    struct Case {
        const char* name;
        bool cannotOpen;
        bool overflow;
        DriverError driver;
        SequenceError sequence;
        std::string text;
    } cases[] = {
        {"port", true, true, DriverError::kNoAnswer, SequenceError::kSubModelRefused, "Cannot access COM3." + checks},
        {"overflow", false, true, DriverError::kNoAnswer, SequenceError::kSubModelRefused,
         "COM buffer overflow." + checks},
        {"silent radio", false, false, DriverError::kNoAnswer, SequenceError::kDriverFailed,
         "No answer from transceiver." + checks},
        {"illegal data", false, false, DriverError::kIllegalData, SequenceError::kNone, "Illegal data." + checks},
        {"data counter", false, false, DriverError::kDataCounter, SequenceError::kNone, "Data counter error." + checks},
        {"data overflow", false, false, DriverError::kDataOverflow, SequenceError::kNone, "Data overflow." + checks},
        {"sub-model", false, false, DriverError::kNone, SequenceError::kSubModelRefused,
         "Version number does not match\r\nfor this transceiver."},
        {"byte 43", false, false, DriverError::kNone, SequenceError::kNotCompatible,
         "Connected transceiver is not compatible model.\r\n\r\nCheck the following:\r\n"
         "- Appropriate cloning software for the transceiver is being used.\r\n"
         "- The revision number of the transceiver."},
        {"model", false, false, DriverError::kNone, SequenceError::kWrongModel, "Cannot Clone." + checks},
        {"nothing recorded", false, false, DriverError::kNone, SequenceError::kNone,
         "Communication failed.\r\n\r\nCheck the following:\r\n- Cloning cable connections.\r\n- Transceiver power is "
         "ON."},
    };
    // The 3 is the port number, which comes back in the text as COM3 and is ignored by the rows
    // where the port did open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CloneErrMessage(c.cannotOpen, 3, c.overflow, c.driver, c.sequence), c.text);
    }
    // Why the port would not open follows the first line; no other message takes it.
    const std::string reason = "/dev/ttyUSB2: cannot open: Permission denied";
    EXPECT_EQ(CloneErrMessage(true, 3, false, DriverError::kNone, SequenceError::kNone, reason),
              "Cannot access COM3.\r\n" + reason + checks);
    // The reason is passed here too, but with cannotOpen false it must not show up in the text.
    EXPECT_EQ(CloneErrMessage(false, 3, true, DriverError::kNone, SequenceError::kNone, reason),
              "COM buffer overflow." + checks);
}

TEST(CloneErrMessage, SubModelsThisProgramTakes)
{
    // The first two digits decide in these samples: 00 and 01 pass whatever follows, as 01FF
    // shows, and a name of just two digits is enough.
    for (const char* good : {"0100", "0000", "01FF", "00"})
        EXPECT_TRUE(CheckSubNameLegal(good)) << good;
    // 1000 and 0A00 make sure that both leading digits are looked at, not one of them alone.
    for (const char* bad : {"0200", "1000", "0A00", "02"})
        EXPECT_FALSE(CheckSubNameLegal(bad)) << bad;
}

} // namespace
