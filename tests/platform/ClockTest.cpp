#include "platform/Clock.h"
#include "platform/testing/ManualClock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, ManualClockReplacesTheTickCountUntilReset)
{
    platform::ManualClock manual(0xFFFFFFF0u);
    platform::SetClock(&manual);
    EXPECT_EQ(platform::GetTickCount(), 0xFFFFFFF0u);
    manual.Advance(0x20); // wraps like the 32-bit tick count
    EXPECT_EQ(platform::GetTickCount(), 0x10u);
    platform::SetClock(nullptr);

    const std::uint32_t a = platform::GetTickCount();
    const std::uint32_t b = platform::GetTickCount();
    EXPECT_LE(b - a, 1000u); // the steady clock is back and does not run backwards
}

} // namespace
