/*
 * Exercises the bank table of a radio image, where eight banks share the channels one after
 * another, so a bank starts at the sum of the counts before it. Functions ending in Of, and others
 * that take an ImageSpan, work on the image passed in, while the rest use the working image that
 * FakeWorkspace supplies. The tests set counts first and then check spans, raw bytes or valid
 * channels derived from them.
 */
#include "core/BankTable.h"

#include "core/cmcWorkspace.h"

#include "tests/support/FakeWorkspace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace klonra;

namespace {

class BankTableTest : public testing::Test {
protected:
    // Sets only the leading banks named in the list; later banks keep their counts.
    void SetCounts(std::initializer_list<int> counts)
    {
        int b = 0;
        for (int count : counts)
            workspace_.SetBankCount(b++, count);
    }
    // A channel in use: a receive frequency that is not 0.
    void UseChannel(int channel) { workspace_.image[static_cast<std::size_t>(1210 + 32 * channel + 11)] = 1; }

    testsupport::FakeWorkspace workspace_;
};

TEST_F(BankTableTest, SpansOfTheBanks)
{
    SetCounts({4, 4});
    for (int ch = 0; ch <= 3; ++ch)
        EXPECT_EQ(BankOfChannel(ch), 0);
    for (int ch = 4; ch <= 7; ++ch)
        EXPECT_EQ(BankOfChannel(ch), 1);
    // 8 is one past the last bank and means that the channel belongs to none.
    EXPECT_EQ(BankOfChannel(8), 8);
    EXPECT_EQ(BankOfChannel(-1), 8);
    EXPECT_EQ(BankFirstChannel(1), 4);
    EXPECT_EQ(BankLastChannel(1), 7);
    // Bank 2 is empty and would start at 8, so its last channel is 7, one before its first.
    EXPECT_EQ(BankLastChannel(2), 7);
    EXPECT_EQ(TotalChannelCount(), 8);
    EXPECT_TRUE(IsBankMode(WorkingImage()));

    SetCounts({0, 0});
    // An empty bank 0 reports last channel 0 and not -1, so the count is needed to tell it from a
    // bank holding one channel.
    EXPECT_EQ(BankLastChannel(0), 0);
    EXPECT_EQ(BankOfChannel(0), 8);
    EXPECT_FALSE(IsBankMode(WorkingImage()));
}

TEST_F(BankTableTest, AnotherImageIsCountedByItsOwnTable)
{
    SetCounts({4, 4});
    // The vector starts zeroed, so banks 1 to 6 add nothing: bank 7 starts at 10 and the total is
    // 10 + 5 = 15.
    std::vector<std::uint8_t> bytes(cmcWorkspace::kImageSize);
    const ImageSpan other(bytes);
    SetBankChCount(other, 0, 10);
    SetBankChCount(other, 7, 5);
    EXPECT_EQ(TotalChannelCountOf(other), 15);
    EXPECT_EQ(BankFirstChannelOf(other, 7), 10);
    EXPECT_EQ(TotalChannelCount(), 8) << "the working image keeps its own";
}

TEST_F(BankTableTest, CountsAndLayouts)
{
    const ImageSpan image = WorkingImage();
    // 300 is 0x012C, stored high byte first, so bank 2 puts 0x01 at 404 and 0x2C at 405.
    EXPECT_EQ(SetBankChCount(image, 2, 300), 300);
    EXPECT_EQ(workspace_.image[404], 0x01);
    EXPECT_EQ(workspace_.image[405], 0x2C);
    EXPECT_EQ(GetBankChCount(image, 8), 0);
    EXPECT_EQ(SetBankChCount(image, -1, 5), 0);
    EXPECT_EQ(SetBankChannelCount(3, 7), 7);
    EXPECT_EQ(BankChannelCountOf(image, 3), 7);

    // The reset must also clear the counts set above for banks 2 and 3, or the loop below would
    // find 300 and 7.
    EXPECT_TRUE(ResetBankLayout(image, false));
    EXPECT_EQ(BankChannelCount(0), 128);
    for (int b = 1; b < 8; ++b)
        EXPECT_EQ(BankChannelCount(b), 0);
    EXPECT_FALSE(IsBankMode(image));
    ResetBankLayout(image, true);
    EXPECT_EQ(BankChannelCount(0), 4);
    EXPECT_EQ(BankChannelCount(1), 4);
    EXPECT_EQ(BankChannelCount(2), 0);
}

TEST_F(BankTableTest, FlagsBank0IsTheHighBit)
{
    EXPECT_TRUE(SetBankFlag(0, true));
    EXPECT_EQ(workspace_.image[326], 0x80);
    EXPECT_TRUE(SetBankFlag(7, true));
    EXPECT_EQ(workspace_.image[326], 0x81);
    // The return value is the flag's new state, not success, so clearing a flag returns false just
    // as a bank out of range does. Here 0x81 loses 0x80 and leaves 0x01.
    EXPECT_FALSE(SetBankFlag(0, false));
    EXPECT_EQ(workspace_.image[326], 0x01);
    EXPECT_FALSE(SetBankFlag(8, true));
    EXPECT_FALSE(GetBankFlag(-1));
    EXPECT_EQ(workspace_.image[326], 0x01);
}

TEST_F(BankTableTest, ValidChannelsCountOnlyRealChannels)
{
    SetCounts({4, 4});
    UseChannel(1);
    UseChannel(4);
    UseChannel(7);
    UseChannel(9); // in no bank
    EXPECT_EQ(BankValidChannelCount(0), 1);
    EXPECT_EQ(BankValidChannelCount(1), 2);
    EXPECT_EQ(BankValidChannelCount(8), 0);
    EXPECT_EQ(TotalValidChannelCount(), 3);

    // Counts from a bad image that reach past channel 127 count no phantom channels.
    SetCounts({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    // Bank 0 now covers every real channel, so channel 9 is counted as well as 1, 4 and 7. Bank 1
    // would start at 65535 and finds none.
    EXPECT_EQ(BankValidChannelCount(0), 4);
    EXPECT_EQ(BankValidChannelCount(1), 0);
    EXPECT_EQ(TotalValidChannelCount(), 4);
    workspace_.modelType = 1;
    EXPECT_EQ(TotalValidChannelCount(), 4);
}

TEST_F(BankTableTest, RecordKindTable)
{
    // Indexes do not always start at 0, so a loop over a kind's records has to take its start from
    // KindFirstIndex.
    EXPECT_EQ(KindFirstIndex(7), 1);
    EXPECT_EQ(KindLastIndex(8), 31);
    EXPECT_TRUE(KindIsEditable(1));
    EXPECT_TRUE(KindIsEditable(3));
    EXPECT_FALSE(KindIsEditable(12));
    EXPECT_FALSE(KindIsEditable(13));
    EXPECT_EQ(KindLastIndex(13), 0);
}

} // namespace
