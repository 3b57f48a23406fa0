#include "adjust/clsCmcEeprom.h"
#include "adjust/clsCmcRadio.h"
#include "adjust/clsCmcTick.h"

#include "platform/Clock.h"
#include "platform/testing/ManualClock.h"

#include <gtest/gtest.h>

namespace {

using namespace adj;

TEST(clsCmcEeprom, AccessesOutsideTheImageTouchNothing)
{
    clsCmcEeprom image;
    EXPECT_EQ(image.eeSize(), 7680);
    EXPECT_EQ(image.WriteByte(7679, 0x80), 0);
    EXPECT_EQ(image.WriteByte(7680, 1), 1);
    EXPECT_EQ(image.WriteByte(-1, 1), 1);
    EXPECT_EQ(image.ReadByte(7679), 0x80);
    EXPECT_EQ(image.ReadByte(7680), 0);
    EXPECT_EQ(image.ReadByte(-1), 0);
    EXPECT_TRUE(image.ReadBit(7679, 7));
    EXPECT_FALSE(image.ReadBit(7679, 6));
    EXPECT_FALSE(image.ReadBit(7680, 7));

    const ByteString ten(10, 0x5A);
    EXPECT_EQ(image.WriteBlock(7670, ten), 0);
    EXPECT_EQ(image.ReadByte(7670), 0x5A);
    EXPECT_EQ(image.WriteBlock(7671, ByteString(10, 0x11)), 1);
    EXPECT_EQ(image.ReadByte(7679), 0x5A) << "a block that does not fit is refused whole";
    EXPECT_EQ(image.WriteBlock(0, {}), 1);

    image.set_eeSize(16);
    EXPECT_EQ(image.ReadByte(7670), 0);
    EXPECT_EQ(image.ReadByte(15), 0);
}

TEST(clsCmcRadio, OneImageMadeOnFirstUse)
{
    clsCmcRadio radio;
    EXPECT_EQ(radio.radioNameM, "0000");
    EXPECT_EQ(radio.radionameS, "0000");
    // The first use makes a fresh image of the radio's size.
    clsCmcEeprom& first = radio.eepImage();
    EXPECT_EQ(first.eeSize(), clsCmcEeprom::kDefaultSize);
    EXPECT_EQ(first.ReadByte(3), 0);
    first.WriteByte(3, 9);
    // Every later use is that image, with what was written to it, held while it is in use.
    clsCmcEeprom& later = radio.eepImage();
    EXPECT_EQ(&later, &first);
    EXPECT_EQ(later.ReadByte(3), 9);
    // And it is this radio's own.
    clsCmcRadio other;
    EXPECT_EQ(other.eepImage().ReadByte(3), 0);
    EXPECT_NE(&other.eepImage(), &first);
}

TEST(clsCmcTick, CountsDownAndStopsAtZero)
{
    // Started just before the tick count wraps and just before it turns negative as a signed
    // value: the countdown runs on across either as if nothing happened.
    for (const std::uint32_t start : {0xFFFFFF00u, 0x7FFFFF00u}) {
        SCOPED_TRACE(start);
        platform::ManualClock clock(start);
        platform::SetClock(&clock);
        clsCmcTick tick;
        EXPECT_EQ(tick.counter(), 0) << "never started";
        tick.set_counter(0);
        EXPECT_EQ(tick.counter(), 0);
        tick.set_counter(1200);
        EXPECT_EQ(tick.counter(), 1200);
        clock.Advance(0xFF);
        EXPECT_EQ(tick.counter(), 1200 - 0xFF);
        clock.Advance(1); // the crossing
        EXPECT_EQ(tick.counter(), 1200 - 0x100);
        clock.Advance(1198 - 0x100);
        EXPECT_EQ(tick.counter(), 2);
        clock.Advance(1);
        EXPECT_EQ(tick.counter(), 1);
        clock.Advance(1);
        EXPECT_EQ(tick.counter(), 0);
        clock.Set(start);
        EXPECT_EQ(tick.counter(), 0) << "stays stopped";
        platform::SetClock(nullptr);
    }
}

} // namespace
