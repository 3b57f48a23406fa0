// Clone operations end to end over a pseudo-terminal against the simulated radio.
#include "tests/link/CloneLinkFixture.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

using namespace linktest;
using sim::SimFault;
using Result = dst_CDrv_Result;

TEST_F(CloneLinkTest, InformationQuery)
{
    EXPECT_EQ(Info(), Result::kOk);
    // The same number that SetUp gives the driver as its id.
    EXPECT_EQ(outcome_.value1, 0x2622);
    EXPECT_EQ(outcome_.infoLength, 52);
    EXPECT_EQ(radio_.ListenBaud(), 9600);
}

TEST_F(CloneLinkTest, ReadAndWriteTheWholeImageAtBothSpeeds)
{
    for (bool high : {false, true}) {
        SCOPED_TRACE(high ? "38400 baud" : "9600 baud");
        // Sets the driver for this speed before the read; the write below uses the same link.
        Link(high);
        ASSERT_EQ(Read(), Result::kOk);
        EXPECT_EQ(radio_.Stats().readBaud, high ? 38400 : 9600) << "the radio followed the link command";
        const std::vector<std::uint8_t> radioImage = radio_.Image();
        // Stops at 7680, the end of the cloned range; the image's last 512 bytes are not
        // transferred.
        for (int a = 0; a < 7680; ++a)
            ASSERT_EQ(outcome_.image.GetByte(a), radioImage[static_cast<std::size_t>(a)]) << a;

        // A different seed for each speed, so that the second write cannot pass on bytes left by
        // the first.
        const cmcEeprom image = Pattern(high ? 3 : 1);
        ASSERT_EQ(Write(image), Result::kOk);
        const std::vector<std::uint8_t> written = radio_.Image();
        for (int a = 0; a < 7680; ++a)
            ASSERT_EQ(written[static_cast<std::size_t>(a)], image.GetByte(a)) << a;
        EXPECT_EQ(radio_.Stats().lastE5Count, "E0");
        EXPECT_EQ(radio_.Stats().e6Status, std::optional<std::uint8_t>(0));
    }
}

TEST_F(CloneLinkTest, AWriteWithoutEndAcknowledgement)
{
    drv_.SetNoEndAck(true);
    // Addresses 336 to 351 are 16 bytes, which go out as the single write frame counted below.
    const cmcRange one[] = {{336, 351}, {1, 0}};
    const cmcEeprom image = Pattern(9);
    ASSERT_TRUE(drv_.StartWrite(image, one, Record(), nullptr));
    Wait();
    EXPECT_EQ(outcome_.code, Result::kOk);
    // Without the acknowledgement the driver can finish while the radio is still taking in the
    // last bytes, so its count has to be waited for.
    ASSERT_TRUE(testsupport::WaitUntil([this] { return radio_.Stats().lastE5Count == "02"; }));
    // Empty means that no status was recorded, unlike the 0 after an acknowledged write.
    EXPECT_FALSE(radio_.Stats().e6Status.has_value());
    EXPECT_EQ(radio_.Stats().writeFrames, 1);
}

} // namespace
