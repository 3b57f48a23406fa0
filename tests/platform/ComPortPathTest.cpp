/*
 * Checks that a port number gives the path from its environment variable, else a USB device if
 * present, else a serial one.
 */
#include "platform/ComPortPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(ComPortPath, EnvironmentOverridesThenUsbThenSerial)
{
    ::setenv("KLONRA_COM7", "/dev/pts/42", 1);
    EXPECT_EQ(platform::ComPortPath(7), "/dev/pts/42");
    ::setenv("KLONRA_COM7", "", 1); // empty counts as not set
    // Device numbers count from 0, so port 7 is ttyUSB6 or ttyS6.
    const std::string fallback = std::filesystem::exists("/dev/ttyUSB6") ? "/dev/ttyUSB6" : "/dev/ttyS6";
    EXPECT_EQ(platform::ComPortPath(7), fallback);
    ::unsetenv("KLONRA_COM7");
    EXPECT_EQ(platform::ComPortPath(7), fallback);
    EXPECT_EQ(platform::ComPortPath(0), "");
    EXPECT_EQ(platform::ComPortPath(-1), "");
}

} // namespace
