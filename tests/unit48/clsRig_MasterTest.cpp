// The XU-48 unit image: the normalisation of every field, the default image, the edited test,
// the number-field helpers and what the system pages are given.
#include "unit48/Rig_Table.h"
#include "unit48/clsRig_Master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace xu48;

using Bytes = std::vector<std::uint8_t>;

// Copies count bytes so that a mismatch prints as a whole field. The range has to lie inside the
// buffer, as nothing here checks it.
Bytes At(const clsRig_Master::Buffer& buffer, int address, std::size_t count)
{
    return Bytes(buffer.begin() + address, buffer.begin() + address + static_cast<long>(count));
}

// Bytes written at an address of the default image and what normalisation leaves there.
struct AdjustCase {
    // Becomes part of the generated test's name, so it has to be unique among the rows and made of
    // letters and digits only.
    const char* name;
    int address;
    Bytes in;
    // Has the same length as in. That length also marks where the field ends for the check that
    // the neighbouring bytes keep their values.
    Bytes out;
};

class AdjustAllTest : public testing::TestWithParam<AdjustCase> {};

TEST_P(AdjustAllTest, BringsTheFieldIntoItsRange)
{
    const AdjustCase& c = GetParam();
    clsRig_Master master;
    Rig_Table::Default_Image(master);
    // Default_Image fills both images alike, so the copy of Edit_Image taken next is also the
    // state Base_Image starts from.
    const clsRig_Master::Buffer defaults = master.Edit_Image;
    std::copy(c.in.begin(), c.in.end(), master.Base_Image.begin() + c.address);
    // Taken after the row's bytes are written and before normalising, so any difference found
    // outside the field comes from Adjust_All.
    const clsRig_Master::Buffer before = master.Base_Image;
    master.Adjust_All();
    EXPECT_EQ(At(master.Base_Image, c.address, c.out.size()), c.out);
    // Nothing outside the field moves.
    for (int i = 0; i < clsRig_Master::kBufferSize; ++i) {
        // Bytes inside the field were compared with the expected result above; the others have to
        // equal the copy, including those behind the image.
        if (i < c.address || i >= c.address + static_cast<int>(c.out.size())) {
            EXPECT_EQ(master.Base_Image[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)])
                << "byte " << i;
        }
    }
    EXPECT_EQ(master.Edit_Image, defaults) << "only Base_Image is normalised";
}

// The block with index 3, so the fourth system. A middle block shows that the system rules are
// applied by position and not just to the first block.
const int kSys3 = Rig_Table::kSystemBase + 3 * Rig_Table::kSystemSize;
// Indexes start at 0, so this is the tenth group of the tenth system, the last four bytes of the
// image.
const int kGroup99 = Rig_Table::Adr_Group(9, 9);

// Numbers above a limit come down to it (0x24 is 36 and becomes 35, 251 becomes 250), and a timer
// or home repeater of 0 becomes 1. An ID is read as nibbles and packed again to the right: FF F7
// 0F 36 holds the digits 7, 0, 3, 6, giving FF FF 70 36. With three digits the decoder ID falls
// back to 70958, but the kill ID becomes empty, all FF. A polarity follows bit 7 alone, so 7F
// gives 00 and C0 gives FF. In a group's flags FF keeps only EC.
INSTANTIATE_TEST_SUITE_P(
    Fields, AdjustAllTest,
    testing::Values(
        AdjustCase{"Identity", 0, {0x12, 0x34, 0x55}, {0x00, 0xA8, 0x00}},
        AdjustCase{"AccessCodeWithOneBadDigitIsReplacedWhole", 3, {1, 2, 0x0A, 3, 4}, {7, 0, 9, 5, 8}},
        AdjustCase{"AccessCodeOfDigitsIsKept", 3, {1, 2, 3, 4, 9}, {1, 2, 3, 4, 9}},
        AdjustCase{"DecoderIdOfFourDigitsIsKept", 8, {0xFF, 0xFF, 0x04, 0x28}, {0xFF, 0xFF, 0x04, 0x28}},
        AdjustCase{"DecoderIdInnerFillerDropsOut", 8, {0xFF, 0xF7, 0x0F, 0x36}, {0xFF, 0xFF, 0x70, 0x36}},
        AdjustCase{"DecoderIdOfThreeDigitsFallsBack", 8, {0xFF, 0xFF, 0xF7, 0x03}, {0xFF, 0xF7, 0x09, 0x58}},
        AdjustCase{"DecoderIdOfEightZeros", 8, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}},
        AdjustCase{"DecoderIdWithoutDigitsFallsBack", 8, {0xAB, 0xCD, 0xEF, 0xFF}, {0xFF, 0xF7, 0x09, 0x58}},
        AdjustCase{"KillIdOfThreeDigitsBecomesEmpty", 12, {0xFF, 0xFF, 0xF7, 0x03}, {0xFF, 0xFF, 0xFF, 0xFF}},
        AdjustCase{"KillIdOfEightDigitsIsKept", 12, {0x86, 0x42, 0x97, 0x53}, {0x86, 0x42, 0x97, 0x53}},
        AdjustCase{"ScanResumeTimerZero", 16, {0x09, 0x00}, {0x00, 0x01}},
        AdjustCase{"ScanResumeTimerAbove35", 16, {0x00, 0x24}, {0x00, 0x23}},
        AdjustCase{"PolaritiesByBit7", 18, {0x80, 0x7F, 0xC0}, {0xFF, 0x00, 0xFF}},
        AdjustCase{"BytesWithoutFieldsAreKept",
                   21,
                   {0x5A, 0x66, 0x77, 0xEE, 0x33, 0x44},
                   {0x5A, 0x00, 0x00, 0xEE, 0x33, 0x00}},
        AdjustCase{"SelectiveCallTimeoutZero", 27, {0x00}, {0x01}},
        AdjustCase{"SelectiveCallTimeoutAbove35", 27, {0x24}, {0x23}},
        AdjustCase{"UnusedBytesAreCleared", 28, Bytes(10, 0x99), Bytes(10, 0x00)},
        AdjustCase{"SystemFieldsAbove", kSys3, {251, 7, 21, 5, 255, 251}, {250, 0, 20, 1, 250, 250}},
        AdjustCase{"HomeRepeaterZero", kSys3 + 2, {0}, {1}},
        AdjustCase{"LastGroupOfLastSystem", kGroup99, {0xFF, 0x01, 251, 255}, {0xEC, 0x00, 250, 250}},
        AdjustCase{"BytesBehindTheImageAreKept", 498, Bytes(14, 0xAB), Bytes(14, 0xAB)}),
    [](const testing::TestParamInfo<AdjustCase>& row) { return std::string(row.param.name); });

TEST(DefaultImageTest, HoldsTheDefaultsAndNormalisesToItself)
{
    clsRig_Master master;
    const std::string text = Rig_Table::Default_Text(master);
    // Two hex characters for each byte, so 996 characters cover the 498 bytes of the image and
    // leave out the bytes behind it.
    ASSERT_EQ(text.size(), 996u);
    // Bytes 0 to 37, then the first system block.
    EXPECT_EQ(text.substr(0, 76), "00A80007000905"
                                  "08FFF70958"
                                  "FFFFFFFF"
                                  "0007"
                                  "0000"
                                  "0000"
                                  "0000"
                                  "7100"
                                  "0001"
                                  "00000000000000000000");
    // Character 76 is byte 38, where the systems start. A block is six bytes of system fields
    // followed by ten groups of four bytes, and the third byte, the home repeater, defaults to 1.
    EXPECT_EQ(text.substr(76, 12), "000001000000");
    EXPECT_EQ(text.substr(88, 8), "40000000");
    // One block is 6 + 10 * 4 = 46 bytes, or 92 characters, so this compares the last system in
    // full. The ten blocks fill 38 + 10 * 46 = 498 bytes.
    EXPECT_EQ(text.substr(996 - 92),
              "000001000000"
              "40000000400000004000000040000000400000004000000040000000400000004000000040000000");

    Rig_Table::Default_Image(master);
    EXPECT_EQ(master.Edit_Image, master.Base_Image);
    // The 14 bytes behind the image are filled with FF and are not part of the text above.
    EXPECT_EQ(At(master.Base_Image, 498, 14), Bytes(14, 0xFF));
    const clsRig_Master::Buffer image = master.Base_Image;
    // The defaults have to be values that normalisation accepts; otherwise a fresh image would
    // change the first time it is normalised.
    master.Adjust_All();
    EXPECT_EQ(master.Base_Image, image);
}

TEST(DefaultImageTest, TheDefaultAccessCodeIsOneCodeEverywhere)
{
    clsRig_Master master;
    // Differs from the built-in 70958, so each check below shows that the code set here is the one
    // used: by Password_Initial, by the default image and as the replacement for a bad code.
    master.SetDefaultAccessCode({1, 2, 3, 4, 5});
    master.Password_Initial();
    EXPECT_EQ(master.Pass_Digits, (clsRig_Master::AccessDigits{1, 2, 3, 4, 5}));
    Rig_Table::Default_Image(master);
    EXPECT_EQ(At(master.Base_Image, 3, 5), (Bytes{1, 2, 3, 4, 5}));
    // 10 is not a digit, and one bad byte is enough to have all five replaced.
    master.Base_Image[5] = 10;
    master.Adjust_All();
    EXPECT_EQ(At(master.Base_Image, 3, 5), (Bytes{1, 2, 3, 4, 5}));
}

TEST(EditOnTest, AChangeSetsTheFlagUntilItIsCleared)
{
    clsRig_Master master;
    Rig_Table::Default_Image(master);
    EXPECT_FALSE(master.EditOn());
    // Address 498 is the first byte after the image, so the comparison behind EditOn has to stop
    // before it.
    master.Edit_Image[498] = 0; // behind the image: no change
    EXPECT_FALSE(master.EditOn());
    const auto home = static_cast<std::size_t>(Rig_Table::Adr_Home[4]);
    master.Edit_Image[home] = 5;
    EXPECT_TRUE(master.EditOn());
    // The default home repeater is 1, so both images are equal again and only the remembered flag
    // can make the next answer true.
    master.Edit_Image[home] = 1;
    EXPECT_TRUE(master.EditOn()) << "the flag is sticky";
    // Clearing lasts here because the images are equal at this point. A difference raises the flag
    // again, as the next change shows.
    master.set_EditOn(false);
    EXPECT_FALSE(master.EditOn());
    master.Edit_Image[home] = 5;
    EXPECT_TRUE(master.EditOn());
    // The flag was raised just above, so this call has to clear it. Base_Image is then made equal
    // before EditOn is asked, since a difference would raise it again.
    master.Edit_Initialize();
    master.Base_Image = master.Edit_Image;
    EXPECT_FALSE(master.EditOn());
}

TEST(NumberFieldTest, DigitCalcAndDataCheck250)
{
    struct Case {
        const char* text;
        const char* digits;
        int value;
    };
    // Only the digits stay, so "7b06" becomes "706" and a minus sign is lost. At most nine digits
    // are taken, which keeps the number within an int, and no digits at all give "0". The last
    // text is a superscript two in Latin-1, which must not count as a digit; its literal is split
    // because the hex escape would otherwise take in the 5.
    for (const Case& c : {Case{"7b06", "706", 250}, Case{"", "0", 0}, Case{"abc", "0", 0}, Case{"-12", "12", 12},
                          Case{"12345678901", "123456789", 250}, Case{"300", "300", 250}, Case{"250", "250", 250},
                          Case{"0249", "0249", 249},
                          Case{"\xB2"
                               "5",
                               "5", 5}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(clsRig_Master::Digit_Calc(c.text), c.digits);
        // Data_Check_250 is given the cleaned text, not the typed one, and limits its value to
        // 250: "706" gives 250 and "0249" gives 249.
        EXPECT_EQ(clsRig_Master::Data_Check_250(clsRig_Master::Digit_Calc(c.text)), c.value);
    }
}

// Records what the pages are given.
class RecordingView final : public RigView {
public:
    // Stored by system index from 0 to 9, so a later call for the same system replaces the earlier
    // one.
    void ShowSystemFields(int system, const SystemFields& f) override { fields[static_cast<std::size_t>(system)] = f; }
    void ShowGroupLines(int system, const std::array<std::string, 10>& l) override
    {
        lines[static_cast<std::size_t>(system)] = l;
    }
    std::array<SystemFields, 10> fields;
    std::array<std::array<std::string, 10>, 10> lines;
};

TEST(DisplayTest, SystemFieldsAndGroupLinesFromTheWorkingImage)
{
    clsRig_Master master;
    Rig_Table::Default_Image(master);
    RecordingView view;
    master.SetView(&view);
    // Writes to Edit_Image only. Base_Image keeps the defaults, so the texts below can only come
    // from the working image.
    auto set = [&master](int address, std::uint8_t value) {
        master.Edit_Image[static_cast<std::size_t>(address)] = value;
    };
    set(Rig_Table::Adr_Area[2], 1);
    set(Rig_Table::Adr_Home[2], 12);
    set(Rig_Table::Adr_Upper[2], 250);
    // A group's four bytes are its flags, a byte that is not shown, the TX ID and the RX ID, hence
    // the offsets 2 and 3.
    const int g0 = Rig_Table::Adr_Group(2, 0);
    set(g0, 0x00);
    set(g0 + 2, 250);
    set(g0 + 3, 5);
    const int g2 = Rig_Table::Adr_Group(2, 2);
    set(g2, 0x48); // Scan and ANI
    set(g2 + 2, 7);
    // Index 9 is shown as group 10, which fills two of the three places of the number column.
    const int g9 = Rig_Table::Adr_Group(2, 9);
    set(g9, 0xA0); // Inter-connect and Sel Call
    master.Data_Set();
    master.Group_Disp_Set();

    // Priority and lower were left at the default 0, which is shown as a single blank, while the
    // area is passed on as a list index and not as text.
    const RigView::SystemFields& f = view.fields[2];
    EXPECT_EQ(f.areaIndex, 1);
    EXPECT_EQ(f.home, "12");
    EXPECT_EQ(f.priority, " ");
    EXPECT_EQ(f.upper, "250");
    EXPECT_EQ(f.lower, " ");
    EXPECT_EQ(view.fields[0].areaIndex, 0);
    EXPECT_EQ(view.fields[0].home, "1");

    // Group, TX ID, RX ID, then Scan, Inter-connect, Sel Call, Trans-pond and ANI.
    EXPECT_EQ(view.lines[2][0], "  1   250    5   No      No    No    No    No");
    EXPECT_EQ(view.lines[2][2], "  3     7       Yes      No    No    No   Yes");
    // The columns are written piece by piece to show their widths. Both IDs are 0 and leave three
    // blanks each, and the flags A0 are 80 for Inter-connect plus 20 for Sel Call. Scan is No, as
    // the default 40 was overwritten.
    EXPECT_EQ(view.lines[2][9], " 10"
                                "   "
                                "   "
                                "  "
                                "   "
                                "  "
                                " No"
                                "     "
                                "Yes"
                                "   "
                                "Yes"
                                "   "
                                " No"
                                "   "
                                " No");
    // A group nobody changed: its default flags are 40, so Scan alone is Yes.
    EXPECT_EQ(view.lines[0][1], "  2"
                                "   "
                                "   "
                                "  "
                                "   "
                                "  "
                                "Yes"
                                "     "
                                " No"
                                "   "
                                " No"
                                "   "
                                " No"
                                "   "
                                " No");
    // Blank IDs are padded, so a line keeps its 45 characters and the columns stay aligned under
    // each other.
    EXPECT_EQ(view.lines[2][0].size(), 45u);
}

} // namespace
