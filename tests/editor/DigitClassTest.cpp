// The digit classes of the characters in image bytes 376-382 and their flags in byte 342.
#include "editor/clone/DigitClass.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using namespace klonra;

namespace {

TEST(DigitClassTest, ClassesOfCharacters)
{
    const struct {
        char c;
        int digitClass;
    } cases[] = {
        {'0', 11}, {'3', 11}, {'1', 12}, {'4', 12}, {'2', 13}, {'5', 13},
        {'6', 0},  {'9', 0},  {' ', 0},  {'A', 0},  {'\0', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigitClass(c.c), c.digitClass) << "character " << static_cast<int>(c.c);
}

// Each class writes and reads its own bit of byte 342 and no other byte; other classes touch
// nothing.
TEST(DigitClassTest, FlagsAreBitsFiveToSevenOfByte342)
{
    const struct {
        int digitClass;
        std::uint8_t bit; // 0: no flag
    } cases[] = {{11, 0x20}, {12, 0x40}, {13, 0x80}, {0, 0}, {10, 0}, {14, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digitClass);
        for (const std::uint8_t other : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
            std::array<std::uint8_t, 400> bytes{};
            bytes.fill(other);
            const ImageSpan image(bytes);
            SetDigitClassFlag(image, c.digitClass, other == 0);
            std::array<std::uint8_t, 400> expected{};
            expected.fill(other);
            expected[342] = static_cast<std::uint8_t>(other == 0 ? c.bit : 0xFF & ~c.bit);
            EXPECT_EQ(bytes, expected);
            EXPECT_EQ(GetDigitClassFlag(image, c.digitClass), c.bit != 0 && other == 0);
        }
    }
}

} // namespace
