// The image preparation before every save and write: what it restores from the initial image,
// what it derives, and that it never loses a field of a record.
#include "editor/clone/ImagePreparation.h"

#include "core/BankTable.h"
#include "core/datCh.h"
#include "editor/clone/ModelImage.h"
#include "tests/editor/ModelImages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace klonra;

namespace {

using editortest::RandomImage;
using editortest::ReadInitialImage;

// The tests loop over both types because some bytes and record tables are handled for one type
// only.
constexpr int kModelTypes[] = {kModelTypeLmr, kModelTypePmr};

// Byte address of a channel's 32-byte record; channel 3 starts at 1210 + 96 = 1306.
int ChannelAt(int ch)
{
    return 1210 + 32 * ch;
}

// Stores the highest byte first: 150000000 is 0x08F0D180 and goes in as 08 F0 D1 80.
void SetLong(cmcEeprom& image, int addr, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image.SetByte(addr + i, static_cast<std::uint8_t>(value >> (24 - 8 * i)));
}

// High byte first as well, so a count below 256 lands in the second byte. That is why the bank
// counts are checked at 401, 403 and so on.
void SetWord(cmcEeprom& image, int addr, int value)
{
    image.SetByte(addr, static_cast<std::uint8_t>(value >> 8));
    image.SetByte(addr + 1, static_cast<std::uint8_t>(value));
}

// A channel in use on 150 MHz, receive-inhibited or not.
void UseChannel(cmcEeprom& image, int ch, bool rxInhibit = false)
{
    // The top bit of the frequency word carries the receive inhibit, so an inhibited channel
    // starts with 0x88 instead of 0x08 and still counts as in use.
    SetLong(image, ChannelAt(ch) + 8, 150000000u | (rxInhibit ? 0x80000000u : 0u));
}

// Takes the list by value so that it can be filled up with zeros: banks not named get no channels,
// whatever the image held before.
void SetBankCounts(cmcEeprom& image, std::vector<int> counts)
{
    counts.resize(kBankCount);
    for (int b = 0; b < kBankCount; ++b)
        SetWord(image, 400 + 2 * b, counts[static_cast<std::size_t>(b)]);
}

// The image serves as both document and source, so a difference here means that a rule derives
// something other than what the initial image holds, and that a new document would change at its
// first save.
TEST(ImagePreparationTest, TheInitialImageIsPreparedAlready)
{
    for (const int modelType : kModelTypes) {
        SCOPED_TRACE(modelType);
        const cmcEeprom initial = ReadInitialImage(modelType);
        cmcEeprom image(initial);
        ASSERT_TRUE(PrepareImage(image, initial, modelType));
        EXPECT_TRUE(cmcEeprom::Equals(image, initial));
    }
}

// Preparing twice gives what preparing once gives: no rule undoes another or reads a byte that
// a later rule changes.
TEST(ImagePreparationTest, PreparingAPreparedImageChangesNothing)
{
    for (const int modelType : kModelTypes) {
        const cmcEeprom initial = ReadInitialImage(modelType);
        // Random bytes reach combinations that no edited document is likely to hold; fixed seeds
        // make a failure repeatable.
        for (const unsigned seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(testing::Message() << "model type " << modelType << " seed " << seed);
            cmcEeprom once = RandomImage(seed);
            ASSERT_TRUE(PrepareImage(once, initial, modelType));
            cmcEeprom twice(once);
            ASSERT_TRUE(PrepareImage(twice, initial, modelType));
            // Goes byte by byte instead of using Equals so that a failure names the address.
            for (int a = 0; a < once.Size(); ++a)
                ASSERT_EQ(twice.GetByte(a), once.GetByte(a)) << "byte " << a;
        }
    }
}

// Each record is rebuilt as the initial image's entry with the record's decoded fields stored
// over it: storing the record decoded before the preparation over the prepared image's
// entry-from-the-initial-image must give the prepared image byte for byte, once the fields
// the preparation sets on purpose are set as it sets them.
TEST(ImagePreparationTest, RecordsKeepEveryDecodedFieldAndTakeTheOtherBitsFromTheInitialImage)
{
    struct Table {
        int lmrKind; // 0: no such table in images of the type
        int pmrKind;
        int count;
        int at;
        int size;
        int restoredAt; // the bytes taken from the initial image: offset and count
        int restoredSize;
    };
    // The offsets fit together: ten scan lists of 26 bytes from 740 end at 1000, where the DTMF
    // entries begin, and eleven entries of 17 bytes from 5754 end at 5941. A wrong size or count
    // would make the test compare bytes of a neighbouring table.
    const Table tables[] = {
        {datCh::kKindScanList, datCh::kKindScanList, 10, 740, 26, 24, 1},
        {datCh::kKindDtmf, datCh::kKindDtmf, 8, 1000, 21, 0, 21},
        {datCh::kKindMchLmr, datCh::kKindMchPmr, kChannelCount, 1210, 32, 0, 32},
        {0, datCh::kKindTxCode, 32, 5306, 14, 0, 14},
        {datCh::kKindTwoTone, datCh::kKindRxCode, 11, 5754, 17, 0, 17},
    };
    for (const int modelType : kModelTypes) {
        const bool lmr = modelType == kModelTypeLmr;
        const cmcEeprom initial = ReadInitialImage(modelType);
        cmcEeprom before = RandomImage(10u + static_cast<unsigned>(modelType));
        SetBankCounts(before, {100, 20, 8}); // a layout the clamp keeps
        // Random bytes hardly ever give a zero frequency or a zero code word, so both are planted.
        // Channel 1 has only the zero code word, channel 3 only the zero frequency, and channel 9
        // has both.
        for (int ch = 0; ch < kChannelCount; ch += 3)
            SetLong(before, ChannelAt(ch) + 8, 0); // not in use
        for (int ch = 1; ch < kChannelCount; ch += 4)
            SetWord(before, ChannelAt(ch) + 30, 0); // LMR: no receive code
        // The preparation works on a copy, because the records as they were are decoded from the
        // first image later on.
        cmcEeprom after(before);
        ASSERT_TRUE(PrepareImage(after, initial, modelType));
        cmcEeprom initialCopy(initial); // the record codec reads through a writable span

        for (const Table& table : tables) {
            const int kind = lmr ? table.lmrKind : table.pmrKind;
            if (kind == 0)
                continue;
            // Only channels have fields that the preparation sets on purpose and an in-use state
            // that decides whether their fields are kept.
            const bool channel = kind == datCh::kKindMchLmr || kind == datCh::kKindMchPmr;
            for (int index = 0; index < table.count; ++index) {
                SCOPED_TRACE(testing::Message()
                             << "model type " << modelType << " kind " << kind << " index " << index);
                // Decoded from the image before the preparation, so a field that got lost on the
                // way still has its old value here.
                datCh old(SpanOf(before));
                old.Load(kind, index);
                if (channel) {
                    datCh initialChannel(SpanOf(initialCopy));
                    initialChannel.Load(kind, index);
                    datCh prepared(SpanOf(after));
                    prepared.Load(kind, index);
                    // The preparation may neither drop a channel nor bring one into use; the
                    // choice further down rests on this.
                    ASSERT_EQ(prepared.IsInUse(), old.IsInUse());
                    // Set on purpose: the compander from the initial channel; LMR: monitor and
                    // select from it too, and the bits that follow the receive code.
                    old.option = static_cast<std::uint8_t>((old.option & ~2) | (initialChannel.option & 2));
                    if (lmr) {
                        old.monitor = initialChannel.monitor;
                        old.select = initialChannel.select;
                        // Any receive code number counts as 1, and the three fields take that
                        // value whatever they held before.
                        const int rxCode = old.rxCodeNo != 0 ? 1 : 0;
                        old.chMute = rxCode;
                        old.ptt = rxCode;
                        old.call = rxCode;
                    }
                }
                // Starts as the prepared image, so the final comparison can only differ where the
                // entry is rebuilt below.
                cmcEeprom expected(after);
                const int e = table.at + table.size * index;
                // The initial bytes have to go in before the record is stored, or they would wipe
                // out its fields. For a scan list this is only the byte at offset 24, for channels
                // the whole entry.
                for (int a = e + table.restoredAt; a < e + table.restoredAt + table.restoredSize; ++a)
                    expected.SetByte(a, initial.GetByte(a));
                // A channel not in use keeps nothing of its own: its entry stays exactly as in the
                // initial image. The other kinds have their fields stored in every case.
                if (!channel || old.IsInUse()) {
                    // The record was loaded from the old image and has to be pointed at the
                    // expected one, or StoreAt would not write there.
                    old.SetImage(SpanOf(expected));
                    old.StoreAt(kind, index);
                }
                for (int a = e; a < e + table.size; ++a)
                    ASSERT_EQ(expected.GetByte(a), after.GetByte(a)) << "byte " << a;
                ASSERT_TRUE(cmcEeprom::Equals(expected, after)); // nothing outside the entry either
            }
        }
    }
}

// Starting from an image that differs from the initial image in every bit, the bytes and bits
// that belong to the model take the initial image's values; those that belong to the other
// model type only are left alone.
TEST(ImagePreparationTest, ModelBitsComeFromTheInitialImage)
{
    // Has to differ from both model type constants, since it is compared in the same field.
    constexpr int kBoth = -1;
    // A byte can have several rows when its bits follow different rules: in 337 the bits of 0x30
    // are restored for both types, those of 0x03 only for LMR.
    const struct {
        int first;
        int last;
        std::uint8_t mask;
        int onlyType;
    } fixed[] = {
        {0, 3, 0xFF, kBoth},
        {8, 10, 0xFF, kBoth},
        {256, 264, 0xFF, kBoth},
        {277, 277, 0xFF, kBoth},
        {280, 280, 0xFF, kBoth},
        {286, 286, 0xE0, kBoth},
        {309, 309, 0x04, kBoth},
        {337, 337, 0x30, kBoth},
        {337, 337, 0x03, kModelTypeLmr},
        {310, 313, 0xFF, kModelTypeLmr},
        {338, 338, 0x02, kModelTypeLmr},
        {339, 339, 0x40, kModelTypeLmr},
        {339, 339, 0x01, kModelTypeLmr},
        {341, 341, 0x43, kBoth},
        {343, 343, 0x10, kBoth},
        {352, 352, 0xFF, kModelTypeLmr},
        {370, 370, 0xFF, kModelTypeLmr},
        {356, 356, 0xFF, kModelTypePmr},
        {1168, 1209, 0xFF, kBoth},
        {5942, 5942, 0xFF, kBoth},
    };
    for (const int modelType : kModelTypes) {
        const cmcEeprom initial = ReadInitialImage(modelType);
        cmcEeprom image(initial);
        // With every bit turned over, 0x20 becomes 0xDF, so no bit can match the initial image by
        // chance.
        for (int a = 0; a < image.Size(); ++a)
            image.SetByte(a, static_cast<std::uint8_t>(~initial.GetByte(a)));
        ASSERT_TRUE(PrepareImage(image, initial, modelType));
        for (const auto& f : fixed) {
            const bool restored = f.onlyType == kBoth || f.onlyType == modelType;
            for (int a = f.first; a <= f.last; ++a) {
                // For the other type the inverted value is expected, which shows that the bits
                // were really left alone and not restored as well.
                const std::uint8_t want =
                    restored ? initial.GetByte(a) : static_cast<std::uint8_t>(~initial.GetByte(a));
                EXPECT_EQ(image.GetByte(a) & f.mask, want & f.mask) << "model type " << modelType << " byte " << a;
            }
        }
        // These bytes and the data level at 5941 are expected as fixed values for both types, not
        // by comparison with the initial image.
        for (int a = 108; a <= 116; ++a)
            EXPECT_EQ(image.GetByte(a), 0) << "byte " << a;
        EXPECT_EQ(image.GetByte(5941), 6);
    }
}

// A single byte written into the image before it is prepared.
struct Poke {
    int addr;
    std::uint8_t value;
};
// The value has to lie within the mask, because it is compared with the masked byte and not masked
// itself.
struct Expect {
    int addr;
    std::uint8_t mask;
    std::uint8_t value;
};
// One rule with its input and result. The input is the initial image with setUp and then the pokes
// applied, so whatever a case does not mention has the initial value.
struct RuleCase {
    const char* name;
    int modelType;
    std::function<void(cmcEeprom&)> setUp;
    std::vector<Poke> pokes;
    std::vector<Expect> expects;
};

TEST(ImagePreparationTest, SingleRules)
{
    const int ch0 = ChannelAt(0);
    // Masks keep a case to its own rule. The bounds of a range are tested too: the blank at 383
    // must not count, as the key characters end at 382, and the comment is poked at both ends, 448
    // and 479. In the scan list case 0xF0 in list 1 is passed over and 0x82 in list 3 is the first
    // that counts.
    const RuleCase cases[] = {
        {"a bank that takes the sum above 128 channels gets none",
         kModelTypeLmr,
         [](cmcEeprom& image) {
             // 100 + 20 is 120, and another 20 would make 140, so the third bank drops to 0
             // instead of being cut to the 8 that would fit.
             SetBankCounts(image, {100, 20, 20});
         },
         {},
         {{401, 0xFF, 100}, {403, 0xFF, 20}, {405, 0xFF, 0}}},
        {"a bank that got none adds nothing to the sum",
         kModelTypeLmr,
         [](cmcEeprom& image) {
             // The sum stays at 120 after the third bank, so the 8 channels of the fourth reach
             // 128 exactly and are kept.
             SetBankCounts(image, {100, 20, 20, 8});
         },
         {},
         {{401, 0xFF, 100}, {403, 0xFF, 20}, {405, 0xFF, 0}, {407, 0xFF, 8}}},
        {"bank start positions are taken in the banks as the clamp leaves them",
         kModelTypeLmr,
         [](cmcEeprom& image) {
             SetBankCounts(image, {100, 20, 20, 8});
             // Channel 125 lies in the third bank by the counts as set, but in the fourth, from
             // channel 120, once the third is emptied. Position 5 therefore belongs in byte 291
             // and not in 290.
             UseChannel(image, 125);
         },
         {},
         {{290, 0xFF, 0}, {291, 0xFF, 5}}},
        {"a bank's start position is its first usable channel",
         kModelTypePmr,
         [](cmcEeprom& image) {
             SetBankCounts(image, {100, 20});
             // The second bank starts at channel 100. 103 is in use but inhibited, so 107 is the
             // first usable one, at position 7. The first bank has none and gets 0.
             UseChannel(image, 103, true);
             UseChannel(image, 107);
             UseChannel(image, 110);
         },
         {},
         {{288, 0xFF, 0}, {289, 0xFF, 7}}},
        {"the start scan list is the first with a scan setting",
         kModelTypeLmr,
         nullptr,
         {{764 + 26 * 1, 0xF0}, {764 + 26 * 5, 0x01}, {764 + 26 * 3, 0x82}},
         {{281, 0xFF, 3}}},
        {"the start DTMF entry is the first with digits",
         kModelTypePmr,
         nullptr,
         {{1000 + 21 * 6 + 20, 1}, {1000 + 21 * 2 + 20, 4}},
         {{282, 0xFF, 2}}},
        {"a key function at byte 389 sets byte 340 bit 6",
         kModelTypeLmr,
         nullptr,
         {{382, 0}, {389, 1}, {340, 0x00}},
         {{340, 0x40, 0x40}}},
        {"no key function at bytes 382 and 389 clears it",
         kModelTypeLmr,
         nullptr,
         {{382, 0}, {389, 0}, {340, 0x40}},
         {{340, 0x40, 0x00}}},
        {"unless byte 343 bit 1 is set",
         kModelTypePmr,
         nullptr,
         {{389, 1}, {343, 0x02}, {340, 0x40}},
         {{340, 0x40, 0x00}}},
        {"comment bytes outside 32..126 become blanks",
         kModelTypeLmr,
         nullptr,
         {{448, 0x07}, {450, 0x7F}, {451, 0x7E}, {452, 0x1F}, {479, 0x80}},
         {{448, 0xFF, ' '}, {450, 0xFF, ' '}, {451, 0xFF, 0x7E}, {452, 0xFF, ' '}, {479, 0xFF, ' '}}},
        {"a 3 and a 4 among the key characters keep their class flags",
         kModelTypeLmr,
         nullptr,
         {{380, '3'}, {376, '4'}, {342, 0xE0}},
         {{342, 0xFF, 0x02 | 0x04 | 0x20 | 0x40}}},
        {"a class flag goes with its last character",
         kModelTypePmr,
         nullptr,
         {{382, '6'}, {342, 0xEE}},
         {{342, 0xFF, 0x00}}},
        {"a blank among the key characters sets byte 338 bit 0",
         kModelTypeLmr,
         nullptr,
         {{376, 'A'}, {377, 'A'}, {378, 'A'}, {379, 'A'}, {380, 'A'}, {381, 'A'}, {382, ' '}, {338, 0x00}},
         {{338, 0x01, 0x01}}},
        {"no blank among the key characters clears byte 338 bit 0",
         kModelTypePmr,
         nullptr,
         {{376, 'A'}, {377, 'A'}, {378, 'A'}, {379, 'A'}, {380, 'A'}, {381, 'A'}, {382, 'A'}, {383, ' '}, {338, 0x01}},
         {{338, 0x01, 0x00}}},
        {"an opening text sets byte 340 bit 5", kModelTypeLmr, nullptr, {{5956, 'A'}}, {{340, 0x20, 0x20}}},
        {"a blank opening text clears byte 340 bit 5", kModelTypePmr, nullptr, {{340, 0x20}}, {{340, 0x20, 0x00}}},
        {"an LMR channel with a receive code sets its mute, PTT and call bits",
         kModelTypeLmr,
         [](cmcEeprom& image) {
             UseChannel(image, 0);
             // Sets one bit of the word at offset 30, enough for a receive code number other than
             // 0.
             SetWord(image, ChannelAt(0) + 30, 1 << 6);
         },
         {},
         {{ch0 + 21, 0x01, 0x01}, {ch0 + 22, 0x0C, 0x0C}}},
        {"an LMR channel without a receive code clears them",
         kModelTypeLmr,
         [](cmcEeprom& image) { UseChannel(image, 0); },
         {{ch0 + 21, 0x01}, {ch0 + 22, 0x0C}},
         {{ch0 + 21, 0x01, 0x00}, {ch0 + 22, 0x0C, 0x00}}},
        {"the start channel is the first in use and not receive-inhibited",
         kModelTypeLmr,
         [](cmcEeprom& image) {
             // The inhibited channel comes first on purpose: simply taking the lowest one in use
             // would give 3.
             UseChannel(image, 3, true);
             UseChannel(image, 5);
             UseChannel(image, 9);
         },
         {},
         {{278, 0xFF, 5}}},
        {"else the first in use",
         kModelTypePmr,
         [](cmcEeprom& image) {
             UseChannel(image, 3, true);
             // With every channel in use inhibited, the choice falls back to the lowest of them.
             UseChannel(image, 9, true);
         },
         {},
         {{278, 0xFF, 3}}},
        {"else the initial image's", kModelTypeLmr, nullptr, {{278, 9}}, {{278, 0xFF, 0}}},
        {"a PMR image keeps byte 339 bits 6 and 0", kModelTypePmr, nullptr, {{339, 0x01 | 0x40}}, {{339, 0x41, 0x41}}},
        {"the data level is this program's", kModelTypePmr, nullptr, {{5941, 0x80}}, {{5941, 0xFF, 6}}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const cmcEeprom initial = ReadInitialImage(c.modelType);
        cmcEeprom image(initial);
        // Cases without a set-up pass nullptr, and calling an empty function would throw.
        if (c.setUp)
            c.setUp(image);
        // The pokes come after the set-up and can therefore overwrite single bytes of what it
        // wrote.
        for (const Poke& poke : c.pokes)
            image.SetByte(poke.addr, poke.value);
        ASSERT_TRUE(PrepareImage(image, initial, c.modelType));
        for (const Expect& expect : c.expects)
            EXPECT_EQ(image.GetByte(expect.addr) & expect.mask, expect.value) << "byte " << expect.addr;
    }
}

TEST(ImagePreparationTest, ImagesSmallerThanTheModelsAreLeftAlone)
{
    const cmcEeprom initial = ReadInitialImage(kModelTypeLmr);
    cmcEeprom small;
    // Byte 5941 still lies inside 6000 bytes, so writing the data level would be possible; the
    // refusal has to come from the size and before the first write.
    small.Resize(6000);
    small.Fill(0x55);
    EXPECT_FALSE(PrepareImage(small, initial, kModelTypeLmr));
    EXPECT_EQ(small.Size(), 6000);
    for (int a = 0; a < small.Size(); ++a)
        ASSERT_EQ(small.GetByte(a), 0x55);

    cmcEeprom image(initial);
    // A preparation that went through would put 6 here, so the 0x80 shows that nothing was done
    // without an initial image.
    image.SetByte(5941, 0x80);
    const cmcEeprom noInitial; // not loaded
    EXPECT_FALSE(PrepareImage(image, noInitial, kModelTypeLmr));
    EXPECT_EQ(image.GetByte(5941), 0x80);
}

} // namespace
