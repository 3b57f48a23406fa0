/*
 * Checks the image buffer that holds a radio's memory: sizing, block copies, comparison and
 * single-byte access. A block that does not fit is ignored as a whole, while a single byte outside
 * the image ends the process, so callers must check addresses before GetByte and SetByte.
 */
#include "core/cmcEeprom.h"

#include <gtest/gtest.h>

#include <climits>

using namespace klonra;

namespace {

// Fill has to follow Resize, which sets the bytes to zero.
cmcEeprom Image(int size, std::uint8_t fill)
{
    cmcEeprom image;
    image.Resize(size);
    image.Fill(fill);
    return image;
}

TEST(cmcEeprom, ResizeClearsEvenToTheSameSize)
{
    cmcEeprom image = Image(8192, 0x5A);
    image.Resize(8192);
    ASSERT_EQ(image.Size(), 8192);
    for (int a = 0; a < image.Size(); ++a)
        ASSERT_EQ(image.GetByte(a), 0) << a;

    // Zero and negative sizes both leave an empty image with no data pointer, on which Fill must
    // do nothing.
    for (int n : {0, -5}) {
        cmcEeprom other = Image(16, 1);
        other.Resize(n);
        EXPECT_EQ(other.Size(), 0);
        EXPECT_EQ(other.Data(), nullptr);
        other.Fill(7); // nothing to fill
        EXPECT_FALSE(other.IsAddress(0));
    }
}

TEST(cmcEeprom, BlockCopiesOnlyWhenTheWholeBlockIsInside)
{
    const std::uint8_t three[] = {1, 2, 3};
    // The end is exclusive: 8189 + 3 = 8192 just fits, 8190 + 3 = 8193 does not. Adding 100 to
    // INT_MAX overflows an int, so the length has to be refused without trusting that sum.
    struct Case {
        const char* name;
        int addr;
        int len;
        bool copies;
    } cases[] = {
        {"ends two bytes past", 8190, 3, false},
        {"ends at the end", 8189, 3, true},
        {"starts before", -1, 3, false},
        {"starts at size", 8192, 1, false},
        {"empty length", 0, 0, false},
        {"negative length", 10, -3, false},
        {"length that overflows", 100, INT_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmcEeprom image = Image(8192, 0);
        image.WriteBlock(c.addr, three, c.len);
        const int last = std::max(c.addr, 0);
        // IsAddress comes first because GetByte would end the test program at address 8192.
        const bool changed = image.IsAddress(last) && image.GetByte(last) == 1;
        EXPECT_EQ(changed, c.copies);

        cmcEeprom source = Image(8192, 9);
        std::uint8_t out[3] = {0, 0, 0};
        source.ReadBlock(c.addr, out, c.len);
        EXPECT_EQ(out[0] == 9, c.copies);
    }
    cmcEeprom image = Image(8192, 0);
    image.WriteBlock(8189, three, 3);
    EXPECT_EQ(image.GetByte(8189), 1);
    EXPECT_EQ(image.GetByte(8191), 3);
}

TEST(cmcEeprom, EqualityAndCopies)
{
    EXPECT_TRUE(cmcEeprom::Equals(cmcEeprom(), cmcEeprom()));
    EXPECT_TRUE(cmcEeprom::Differs(Image(4, 0), Image(5, 0)));
    EXPECT_TRUE(cmcEeprom::Differs(Image(4, 0), Image(4, 1)));

    cmcEeprom a = Image(4, 3);
    cmcEeprom b;
    b.Assign(a);
    EXPECT_TRUE(cmcEeprom::Equals(a, b));
    // Changing the copy must leave the original at 3, which shows that Assign does not share the
    // bytes.
    b.SetByte(2, 4);
    EXPECT_TRUE(cmcEeprom::Differs(a, b));
    EXPECT_EQ(a.GetByte(2), 3);
}

TEST(cmcEepromDeathTest, ByteAccessOutsideTheImageIsFatal)
{
    cmcEeprom image = Image(8192, 0);
    // The call runs in a child process, which must exit with code 3 and print the message, so the
    // test goes on afterwards. The brackets are escaped because the text is a regular expression.
    EXPECT_EXIT(image.GetByte(-1), testing::ExitedWithCode(3), "Out of EEPROM image address \\(GetByte\\)\\.");
    EXPECT_EXIT(image.SetByte(8192, 1), testing::ExitedWithCode(3), "Out of EEPROM image address \\(SetByte\\)\\.");
    const cmcEeprom empty;
    EXPECT_EXIT(empty.GetByte(0), testing::ExitedWithCode(3), "Out of EEPROM image address \\(GetByte\\)\\.");
}

} // namespace
