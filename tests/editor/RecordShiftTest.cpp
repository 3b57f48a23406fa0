// Record shifts on an image: which record lands where, what the vacated place takes from the
// initial image, and which attribute bits stay with the places.
#include "editor/channels/RecordShift.h"

#include "core/BankTable.h"
#include "core/datCh.h"
#include "tests/editor/LetteredChannels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace klonra;

namespace {

constexpr int kMch = datCh::kKindMchLmr;

class RecordShiftTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Bank 0: channels 0..9 with its flag set, bank 1: 10..19 without. Channels in use
        // are told by their receive frequency, empty ones by their names: "W" and the place
        // in the working image, "I" and the place in the initial image.
        SetBankChCount(Image(), 0, 10);
        SetBankChCount(Image(), 1, 10);
        SetBankFlagIn(Image(), 0, true);
        for (int i = 0; i < kChannelCount; ++i) {
            channeltest::FillChannel(Initial(), i, 'I', false);
            channeltest::FillChannel(Image(), i, 'W', i < 20);
        }
        image_[329] = 12; // the channel named by byte 329
        initial_[329] = 0;
    }
    ImageSpan Image() { return ImageSpan(image_.data(), image_.size()); }
    ImageSpan Initial() { return ImageSpan(initial_.data(), initial_.size()); }

    std::string At(int i) { return channeltest::ChannelAt(Image(), i); }
    std::vector<std::string> Channels(std::initializer_list<int> places)
    {
        std::vector<std::string> held;
        for (int i : places)
            held.push_back(At(i));
        return held;
    }

    std::array<std::uint8_t, 8192> image_{};
    std::array<std::uint8_t, 8192> initial_{};
};

TEST_F(RecordShiftTest, RecordsMoveAndTheVacatedPlaceTakesTheInitialRecord)
{
    struct Case {
        const char* name;
        bool up;
        int index;
        int count;
        std::vector<std::string> expected; // at 2, 3, 4, 11, 12, 126, 127
        int byte329;
    };
    const Case cases[] = {
        {"delete at 3", true, 3, 128, {"2", "4", "5", "12", "13", "W127", "I127"}, 11},
        {"insert at 3", false, 3, 128, {"2", "I003", "3", "10", "11", "W125", "W126"}, 13},
        {"delete of the last", true, 127, 128, {"2", "3", "4", "11", "12", "W126", "I127"}, 12},
        {"insert among the first 12", false, 3, 12, {"2", "I003", "3", "10", "12", "W126", "W127"}, 12},
        {"index past the records", true, 128, 128, {"2", "3", "4", "11", "12", "W126", "W127"}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int changes = 0;
        if (c.up)
            RecordShift::ShiftUp(Image(), Initial(), kMch, c.index, c.count, changes);
        else
            RecordShift::ShiftDown(Image(), Initial(), kMch, c.index, c.count, changes);
        EXPECT_EQ(Channels({2, 3, 4, 11, 12, 126, 127}), c.expected);
        EXPECT_EQ(image_[329], c.byte329) << "the named channel's byte follows its record";
        // The bank flags belong to the banks, whatever records cross the border.
        EXPECT_TRUE(GetBankFlagIn(Image(), 0));
        EXPECT_FALSE(GetBankFlagIn(Image(), 1));
        EXPECT_EQ(changes, c.index < c.count ? RecordShift::kRecordCopied | RecordShift::kRecordsShifted : 0);
    }
}

TEST_F(RecordShiftTest, CopyKeepsTheWholeAttributeByteOfThePlace)
{
    // The initial image names its channel 0 by byte 329 and has the byte-338 mark on; the
    // working image neither.
    image_[329] = 12;
    initial_[338] = 0x20;
    int changes = 0;
    RecordShift::CopyKeepingAttributes(Image(), Initial(), kMch, 0, changes);
    EXPECT_EQ(At(0), "I000");
    EXPECT_EQ(image_[329], 12);
    EXPECT_EQ(image_[338] & 0x20, 0);
    EXPECT_TRUE(GetBankFlagIn(Image(), 0));
    EXPECT_EQ(changes, RecordShift::kRecordCopied);
}

TEST_F(RecordShiftTest, AllEmpty)
{
    EXPECT_TRUE(RecordShift::AllEmpty(Image(), kMch, 20, 127));
    EXPECT_FALSE(RecordShift::AllEmpty(Image(), kMch, 19, 127));
    EXPECT_FALSE(RecordShift::AllEmpty(Image(), kMch, 0, 0));
    // Records without an in-use field always count as in use.
    EXPECT_FALSE(RecordShift::AllEmpty(Image(), datCh::kKindCEdit, 5, 5));
}

} // namespace
