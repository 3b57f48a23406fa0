// The channel grid check before a save or write, and when it is switched off.
#include "editor/clone/ChannelGrid.h"

#include "core/datCh.h"
#include "editor/clone/ModelImage.h"
#include "tests/editor/ModelImages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace klonra;

namespace {

using editortest::ReadInitialImage;

// Each channel record takes 32 bytes from byte 1210 on, so channel 5 lies at bytes 1370 to 1401,
// the range compared at the end of the first test.
constexpr int kChannel = 5;

// Each row starts from a fresh copy of the initial image, stores one channel in use and runs the
// check over it. One fitting grid is enough: 150006250 Hz is 24001 steps of 6.25 kHz but leaves
// 1250 Hz on the 5 kHz grid, and it stays. 150003125 Hz leaves 3125 Hz on both and is replaced.
TEST(ChannelGridTest, ChannelsOffBothGridsBecomeTheInitialChannelNotInUse)
{
    const struct {
        int rx;
        int tx;
        bool replaced;
    } cases[] = {
        {150001000, 150000000, true},  // 1 kHz off a 5 kHz step
        {150000000, 150001000, true},  // the same on transmit
        {150006250, 150012500, false}, // multiples of 6.25 kHz
        {150005000, 150005000, false}, // multiples of 5 kHz
        {150003125, 150003125, true},  // half a 6.25 kHz step
    };
    for (const int modelType : {kModelTypeLmr, kModelTypePmr}) {
        const int kind = modelType == kModelTypePmr ? datCh::kKindMchPmr : datCh::kKindMchLmr;
        // An initial channel in use would otherwise give its frequencies to the channel.
        cmcEeprom initial = ReadInitialImage(modelType);
        datCh inUse(SpanOf(initial));
        inUse.Load(kind, kChannel);
        inUse.rxFreq = inUse.txFreq = 145000000;
        inUse.SetInUse(true);
        inUse.StoreAt(kind, kChannel);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "model type " << modelType << " rx " << c.rx << " tx " << c.tx);
            cmcEeprom image(initial);
            datCh record(SpanOf(image));
            record.Load(kind, kChannel);
            record.rxFreq = c.rx;
            record.txFreq = c.tx;
            record.SetInUse(true);
            record.name = {'G', 'R', 'I', 'D', ' ', ' ', ' ', ' '};
            record.scrCode = 77;
            // Attribute bits that differ from the initial channel's: the bank's flag and
            // byte 338 bit 5 (no "not 338" attribute).
            record.attr = datCh::kAttrBankFlag;
            record.StoreAt(kind, kChannel);
            // The copy is taken after the channel is stored, so for a fitting channel the
            // comparison covers the whole image, not just the one record.
            const cmcEeprom before(image);

            ASSERT_TRUE(NormalizeChannelGrid(image, initial, modelType));
            datCh after(SpanOf(image));
            after.Load(kind, kChannel);
            if (!c.replaced) {
                EXPECT_TRUE(cmcEeprom::Equals(image, before));
                continue;
            }
            EXPECT_FALSE(after.IsInUse());
            EXPECT_EQ(after.rxFreq, 0);
            EXPECT_EQ(after.txFreq, 0);
            EXPECT_EQ(after.attr, datCh::kAttrBankFlag);
            // The expected record takes everything from the initial channel except the attribute
            // bits, which stay the replaced channel's, and the in-use mark, which is cleared
            // although the initial channel has it set.
            cmcEeprom expected(initial); // the initial channel, stored with the kept attributes
            datCh fromInitial(SpanOf(expected));
            fromInitial.Load(kind, kChannel);
            fromInitial.attr = datCh::kAttrBankFlag;
            fromInitial.SetInUse(false);
            fromInitial.StoreAt(kind, kChannel);
            for (int a = 1210 + 32 * kChannel; a < 1210 + 32 * (kChannel + 1); ++a)
                EXPECT_EQ(image.GetByte(a), expected.GetByte(a)) << "byte " << a;
        }
    }
}

// The two sources do not mix: in maker mode an answer with bit 0x02 set does not help when byte 11
// is 0xFE, and outside it byte 11 at 0x01 counts for nothing.
TEST(ChannelGridTest, TheCheckIsSwitchedOffByImageByte11InMakerModeElseByInformationByte48)
{
    std::vector<std::uint8_t> gridOff(52, 0);
    gridOff[48] = 0x02;
    std::vector<std::uint8_t> otherBits(52, 0xFF);
    otherBits[48] = 0xFD;
    // With 48 bytes the last index is 47, so byte 48 is absent. The check then stays on, although
    // every byte that did arrive is 0xFF.
    const std::vector<std::uint8_t> shortAnswer(48, 0xFF);
    const std::vector<std::uint8_t> noAnswer;
    const struct {
        bool maker;
        std::uint8_t byte11;
        const std::vector<std::uint8_t>& answer;
        bool skipped;
    } cases[] = {
        {true, 0x01, noAnswer, true}, {true, 0xFE, gridOff, false},    {false, 0x01, noAnswer, false},
        {false, 0x00, gridOff, true}, {false, 0xFF, otherBits, false}, {false, 0xFF, shortAnswer, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "maker " << c.maker << " byte 11 " << int{c.byte11} << " answer of "
                                        << c.answer.size());
        cmcEeprom image;
        image.Resize(8192);
        image.SetByte(11, c.byte11);
        EXPECT_EQ(GridCheckSkipped(c.maker, image, c.answer), c.skipped);
    }
}

} // namespace
