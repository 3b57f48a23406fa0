/*
 * Checks that the program's path names an existing file, and that its folder and file name join
 * back into it exactly.
 */
#include "platform/ProgramPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ProgramPath, NamesTheRunningExecutable)
{
    const std::string path = platform::ProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(platform::ProgramFileName(), "platform_ProgramPathTest");
    EXPECT_EQ(platform::ProgramFolder() + "/" + platform::ProgramFileName(), path);
}

} // namespace
