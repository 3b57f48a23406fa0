/*
 * Checks a byte buffer that grows at the end and is consumed at the front, and a packed BCD writer
 * that collects digits and stores them as nibbles. Popping moves the front forward without copying
 * until enough bytes are spent, and the capacity tells which of the two happened. Misuse ends the
 * process with exit code 3, which the death tests observe.
 */
#include "core/cmcBuff.h"
#include "core/cmcPackedBcd.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace klonra;

namespace {

// Reads just the live bytes, and turns them into int so that a failure prints numbers instead of
// characters.
std::vector<int> Bytes(const cmcBuff& b)
{
    return std::vector<int>(b.Data(), b.Data() + b.Length());
}

// Byte i holds i % 256, since the cast keeps the low byte; the tests on long buffers compare with
// the same remainder.
cmcBuff Counting(int n)
{
    cmcBuff b;
    for (int i = 0; i < n; ++i)
        b.AppendByte(static_cast<std::uint8_t>(i));
    return b;
}

TEST(cmcBuff, FreshBufferIsEmptyWithOneByteBlock)
{
    cmcBuff b;
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 1);
    EXPECT_EQ(b.PopFront(), -1);
}

TEST(cmcBuff, GrowthAddsAQuarterOfTheOldLengthAndFillsWithZero)
{
    cmcBuff b;
    b.AssignBytes(std::vector<std::uint8_t>(100, 0xAA).data(), 100);
    ASSERT_EQ(b.Capacity(), 100);
    // One byte too many for the block of 100 gives 101 + 100 / 4 = 126. The bytes beyond the
    // length are zero already, as the loop shows.
    EXPECT_EQ(b.Resize(101), 101);
    EXPECT_EQ(b.Capacity(), 126);
    for (int i = 100; i < 126; ++i)
        EXPECT_EQ(b.Data()[i], 0) << i;
    EXPECT_EQ(b.At(99), 0xAA);
}

TEST(cmcBuff, ShrinkThenRegrowWithinCapacityShowsOldBytes)
{
    cmcBuff b = Counting(10);
    // Shrinking changes the length alone. The bytes stay in the block, so code that regrows must
    // not count on zeros.
    b.Resize(0);
    EXPECT_EQ(b.Length(), 0);
    b.Resize(10);
    EXPECT_EQ(Bytes(b), Bytes(Counting(10)));
}

TEST(cmcBuff, NegativeResizeEmptiesTheBuffer)
{
    cmcBuff b = Counting(5);
    EXPECT_EQ(b.Resize(-3), 0);
    EXPECT_EQ(b.Length(), 0);
}

TEST(cmcBuff, PopFrontGivesTheFrontBackAfter4096ConsumedBytes)
{
    cmcBuff b = Counting(5000);
    // Taken from the buffer, since it depends on how the appends made it grow.
    const int capacity = b.Capacity();
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(b.PopFront(), i % 256);
    EXPECT_EQ(b.Capacity(), capacity - 4096); // no copying yet
    EXPECT_EQ(b.PopFront(), 4096 % 256);      // the 4097th pop compacts
    EXPECT_EQ(b.Length(), 5000 - 4097);
    EXPECT_EQ(b.Capacity(), 5000 - 4097);
    for (int i = 0; i < b.Length(); ++i)
        ASSERT_EQ(b.At(i), (4097 + i) % 256);
}

TEST(cmcBuff, InterleavedAppendsAndPopsKeepTheOrder)
{
    cmcBuff b;
    int next = 0;
    int expected = 0;
    // Each round leaves 37 - 23 = 14 bytes, so 4200 remain after the loop. The 6900 pops on the
    // way pass the point of compaction while appends go on.
    for (int round = 0; round < 300; ++round) {
        for (int i = 0; i < 37; ++i)
            b.AppendChar(next++);
        for (int i = 0; i < 23; ++i)
            ASSERT_EQ(b.PopFront(), expected++ & 0xFF);
    }
    while (b.Length() > 0)
        ASSERT_EQ(b.PopFront(), expected++ & 0xFF);
    EXPECT_EQ(expected, next);
}

TEST(cmcBuff, AppendOperations)
{
    cmcBuff b;
    b.AppendChar(0x1FE); // the low byte only
    b.AppendFill(0xFE, 3);
    b.AppendFill(0x00, 0);
    b.AppendFill(0x00, -2);
    const std::uint8_t tail[] = {1, 2};
    b.AppendBytes(tail, 2);
    b.AppendBytes(tail, -1);
    cmcBuff other;
    other.AppendByte(9);
    b.Append(other);
    EXPECT_EQ(Bytes(b), (std::vector<int>{0xFE, 0xFE, 0xFE, 0xFE, 1, 2, 9}));
}

TEST(cmcBuff, AppendingItselfDoublesTheContent)
{
    cmcBuff b = Counting(3);
    b.Append(b);
    EXPECT_EQ(Bytes(b), (std::vector<int>{0, 1, 2, 0, 1, 2}));

    cmcBuff c = Counting(4);
    // The source pointer lies in the block that growth replaces, so the old bytes must be read
    // before that block is given up.
    c.AppendBytes(c.Data() + 1, 2); // part of its own storage, across a reallocation
    EXPECT_EQ(Bytes(c), (std::vector<int>{0, 1, 2, 3, 1, 2}));

    cmcBuff d = Counting(6);
    // Source and destination overlap here, and the content still has to arrive in order.
    d.AssignBytes(d.Data() + 2, 3);
    EXPECT_EQ(Bytes(d), (std::vector<int>{2, 3, 4}));
}

TEST(cmcBuff, CopiesAreIndependent)
{
    cmcBuff a = Counting(4);
    cmcBuff b(a);
    b.At(0) = 99;
    cmcBuff c;
    c = a;
    c.PopFront();
    EXPECT_EQ(Bytes(a), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Bytes(b), (std::vector<int>{99, 1, 2, 3}));
    EXPECT_EQ(Bytes(c), (std::vector<int>{1, 2, 3}));

    cmcBuff moved(std::move(b));
    EXPECT_EQ(Bytes(moved), (std::vector<int>{99, 1, 2, 3}));
}

TEST(cmcBuff, ClearAndCompact)
{
    cmcBuff b = Counting(50);
    // Resizing keeps the block; Compact is what cuts it to the length, and never below one byte.
    b.Resize(10);
    b.Compact();
    EXPECT_EQ(b.Capacity(), 10);
    EXPECT_EQ(Bytes(b), Bytes(Counting(10)));
    b.Resize(0);
    b.Compact();
    EXPECT_EQ(b.Capacity(), 1);
    b.Clear();
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 1);
}

TEST(cmcBuffDeathTest, AccessOutsideTheLiveBytesIsFatal)
{
    // The valid indexes are 0 to 2, so 3 and -1 are the nearest misses. EXPECT_EXIT runs the
    // access in a child process, so this buffer is still usable for the next check.
    cmcBuff b = Counting(3);
    EXPECT_EXIT(b.At(3), testing::ExitedWithCode(3), "Out of cmcBuff element !");
    EXPECT_EXIT(b.At(-1), testing::ExitedWithCode(3), "Out of cmcBuff element !");
    const cmcBuff empty;
    EXPECT_EXIT(empty.At(0), testing::ExitedWithCode(3), "Out of cmcBuff element !");
}

TEST(cmcPackedBcd, WritesDigitsAsNibblesKeepingTheOtherNibble)
{
    cmcPackedBcd digits;
    for (int d : {1, 2, 3})
        digits.AppendChar(d);
    std::uint8_t bytes[] = {0xFF, 0xFF, 0x77};
    // Digits fill from the high nibble of the first byte, and the 2 is the size of the destination
    // in bytes. The third digit takes half of the second byte, whose F stays.
    digits.WriteTo(bytes, 2);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x3F);
    EXPECT_EQ(bytes[2], 0x77);

    cmcPackedBcd wide;
    wide.AppendChar(0x1A); // only the low four bits count
    wide.WriteTo(bytes, 1);
    // The A replaces the high nibble of the 0x12 written above, and the 2 remains.
    EXPECT_EQ(bytes[0], 0xA2);
}

TEST(cmcPackedBcdDeathTest, MoreDigitsThanTheDestinationHoldsIsFatal)
{
    cmcPackedBcd digits;
    for (int d : {1, 2, 3})
        digits.AppendChar(d);
    // One byte holds two digits, so the third has no room.
    std::uint8_t bytes[1] = {0};
    EXPECT_EXIT(digits.WriteTo(bytes, 1), testing::ExitedWithCode(3), "Out of cmcPackedBcd destination !");
}

} // namespace
