/*
 * Checks the translation between the 99 words of a unit's image and the texts and settings shown
 * in its window. ImageToFields decodes, FieldsToImage encodes, and the round trip shows which
 * input is cut, padded or dropped. The later tests use a UnitImage object with FakeView in place
 * of the window: values go out through PutFields and come back through GetFields. They cover
 * values out of range, the rule that ties the upper block to the lower one, and the mark for
 * unsaved edits.
 */
#include "unit42/UnitImage.h"

#include "unit42/UnitFieldsView.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace xu42;

using Words = UnitImage::Words;

// The image of an untouched unit: every code empty but group 0, no speed dial.
Words EmptyUnit()
{
    // Words 42 to 97 are fourteen speed dials of four words, empty as 0xFFFF. 0x000F at the end of
    // the upper block or in groups 1 to 15 means empty. Word 25, group 0, stays zero because that
    // group has no empty state and reads 0000.
    Words w{};
    w[23] = 0x000F;
    for (int g = 1; g < 16; ++g)
        w[static_cast<std::size_t>(25 + g)] = 0x000F;
    for (int i = 42; i < 98; ++i)
        w[static_cast<std::size_t>(i)] = 0xFFFF;
    return w;
}

enum class Box { SpeedDial, Config, Group };

// The reference lets a test type into the field it has just read, and at() throws on an index
// beyond the list.
std::string& FieldOf(UnitFields& f, Box box, int i)
{
    const auto n = static_cast<std::size_t>(i);
    return box == Box::SpeedDial ? f.SpeedDials.at(n) : box == Box::Config ? f.ConfigCodes.at(n) : f.GroupCodes.at(n);
}

// A missing decoded or typed skips its step. That is not the same as an empty string, which
// expects an empty box or clears it.
struct ConversionCase {
    const char* name;
    std::vector<std::pair<int, std::uint16_t>> stored; // words of the image before it is shown
    Box box;
    int index;
    std::optional<std::string> decoded; // what the box shows of the stored words
    std::optional<std::string> typed;   // what the user then types
    std::vector<std::uint16_t> words;   // the field's words after encoding, from its first word
    int firstWord;
    std::string shown; // what the box shows after encoding
};

// Speed dials and group codes hold a digit in four bits, Config codes 0 to 4 a digit in a byte,
// and the trunking ID is a plain signed number. So 2705 becomes 0x0207, 0x0005, and 70958 becomes
// 0x0007, 0x0009, 0x0508 with the odd digit first. A speed dial is filled with F from the left:
// 123 ends in 0xF123 after three words 0xFFFF. Of 19 digits the first 16 are kept.
const ConversionCase kConversions[] = {
    {"speed dial with signs", {}, Box::SpeedDial, 0, "", "1-2#3", {0xFFFF, 0xFFFF, 0xFFFF, 0xF123}, 42, "123"},
    {"speed dial of 19 digits",
     {},
     Box::SpeedDial,
     13,
     {},
     "1234567890123456789",
     {0x1234, 0x5678, 0x9012, 0x3456},
     94,
     "1234567890123456"},
    {"speed dial emptied",
     {{46, 0xFFFF}, {49, 0xF123}},
     Box::SpeedDial,
     1,
     "123",
     "",
     {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
     46,
     ""},
    {"speed dial with hex letters",
     {{50, 0x1A2B}, {51, 0xFFFF}, {52, 0xFFFF}, {53, 0xFFFF}},
     Box::SpeedDial,
     2,
     "12",
     {},
     {0xFFFF, 0xFFFF, 0xFFFF, 0xFF12},
     50,
     "12"},
    {"primary code", {}, Box::Config, 0, "0000", "2705", {0x0207, 0x0005}, 6, "2705"},
    {"secondary code padded", {}, Box::Config, 1, {}, "5", {0x0000, 0x0005}, 8, "0005"},
    {"lower block cut", {}, Box::Config, 2, {}, "123456", {0x0102, 0x0304}, 10, "1234"},
    {"upper block emptied", {{22, 0x0001}, {23, 0x0002}}, Box::Config, 3, "0102", "", {0x0000, 0x000F}, 22, ""},
    {"upper block empty when stored so", {}, Box::Config, 3, "", {}, {0x0000, 0x000F}, 22, ""},
    {"access code padded", {}, Box::Config, 4, "00000", "123", {0x0000, 0x0001, 0x0203}, 17, "00123"},
    {"access code of five digits", {}, Box::Config, 4, {}, "70958", {0x0007, 0x0009, 0x0508}, 17, "70958"},
    {"access code read",
     {{17, 0x0001}, {18, 0x0203}, {19, 0x0405}},
     Box::Config,
     4,
     "12345",
     {},
     {0x0001, 0x0203, 0x0405},
     17,
     "12345"},
    {"trunking ID cut", {}, Box::Config, 5, "00", "123", {12}, 12, "12"},
    {"trunking ID read", {{12, 5}}, Box::Config, 5, "05", {}, {5}, 12, "05"},
    {"trunking ID negative", {{12, 0xFFFF}}, Box::Config, 5, "-1", {}, {1}, 12, "01"},
    {"group code padded", {}, Box::Group, 7, "", "7", {0x0007}, 32, "0007"},
    {"group 0 emptied", {{25, 0x1234}}, Box::Group, 0, "1234", "", {0x0000}, 25, "0000"},
    {"group 5 emptied", {{30, 0x1234}}, Box::Group, 5, "1234", "", {0x000F}, 30, ""},
    {"group code with hex letters", {{31, 0x12AB}}, Box::Group, 6, "12AB", {}, {0x0012}, 31, "0012"},
};

TEST(UnitImageTest, FieldsAreDecodedEncodedAndShownNormalised)
{
    for (const ConversionCase& c : kConversions) {
        SCOPED_TRACE(c.name);
        Words image = EmptyUnit();
        for (const auto& [word, value] : c.stored)
            image[static_cast<std::size_t>(word)] = value;
        UnitFields fields = UnitImage::ImageToFields(image);
        if (c.decoded) {
            EXPECT_EQ(FieldOf(fields, c.box, c.index), *c.decoded);
        }
        if (c.typed)
            FieldOf(fields, c.box, c.index) = *c.typed;
        // Encoding also normalises a field nobody typed in: group word 0x12AB is first shown as
        // 12AB, but goes back as 0x0012 and is then shown as 0012.
        UnitImage::FieldsToImage(fields, image);
        for (std::size_t k = 0; k < c.words.size(); ++k)
            EXPECT_EQ(image[static_cast<std::size_t>(c.firstWord) + k], c.words[k])
                << "word " << c.firstWord + static_cast<int>(k);
        UnitFields again = UnitImage::ImageToFields(image);
        EXPECT_EQ(FieldOf(again, c.box, c.index), c.shown);
    }
}

TEST(UnitImageTest, EncodingKeepsTheWordsItDoesNotOwnAndClearsWord16)
{
    Words image{};
    // Word 16 starts as 0xA010 and the others likewise as 0xA000 plus their index, so an
    // overwritten word and a cleared one both show.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint16_t>(0xA000 + i);
    UnitFields fields = UnitImage::ImageToFields(image);
    UnitImage::FieldsToImage(fields, image);
    for (const std::size_t kept : {0u, 1u, 4u, 21u, 24u, 41u, 98u})
        EXPECT_EQ(image[kept], 0xA000 + kept) << "word " << kept;
    EXPECT_EQ(image[16], 0);
}

// The window: what it was last shown, and what the user has typed since.
class FakeView final : public UnitFieldsView {
public:
    // What is typed starts from what was last shown, so a test can change one box and the others
    // go back as they were.
    void PutFields(const UnitFields& f) override { shown = typed = f; }
    UnitFields GetFields() const override { return typed; }
    UnitFields shown;
    UnitFields typed;
};

TEST(UnitImageTest, OutOfRangeListsAndChecksBecomeZeroInTheImageToo)
{
    UnitImage unit;
    FakeView view;
    unit.SetView(&view);
    unit.Image = EmptyUnit();
    unit.Image[2] = 9;  // system tone beyond its seven entries
    unit.Image[3] = 1;  // busy detect "System Tone"
    unit.Image[13] = 2; // a check value that is neither 0 nor 1
    unit.Image[5] = 1;
    // The refresh shows the corrected values and also writes them back: the 9 and the 2 become 0,
    // while the 1 in word 5 is valid and stays.
    unit.RefreshData();
    EXPECT_EQ(view.shown.ConfigLists, (std::array<std::int16_t, 2>{0, 1}));
    EXPECT_EQ(view.shown.ConfigFlags, (std::array<std::int16_t, 5>{0, 1, 0, 0, 0}));
    EXPECT_EQ(unit.Image[2], 0);
    EXPECT_EQ(unit.Image[13], 0);
    EXPECT_EQ(unit.Image[5], 1);
}

struct BlockCase {
    const char* name;
    int box; // 2 lower, 3 upper
    std::string typed;
    std::string lower;
    std::string upper;
    bool throughForm = false; // stored by a command taking the whole window, not by the box
};

// The upper block may run from the lower one to lower + 19: with 0100 that is 0100 to 0119, so
// 0120 gives way to the former 0110. A changed lower block pulls the upper one to its own value,
// except 0000, which empties it. Typing 100 is padded to the 0100 already stored and so counts as
// no change.
const BlockCase kBlockRule[] = {
    {"upper at lower + 19 stays", 3, "119", "0100", "0119"},
    {"upper at lower stays", 3, "0100", "0100", "0100"},
    {"upper beyond lower + 19 returns", 3, "0120", "0100", "0110"},
    {"upper below lower returns", 3, "99", "0100", "0110"},
    {"upper emptied stays empty", 3, "", "0100", ""},
    {"lower changed sets upper", 2, "250", "0250", "0250"},
    {"lower set to 0000 empties upper", 2, "0", "0000", ""},
    {"lower unchanged keeps upper", 2, "100", "0100", "0110"},
    {"upper out of range taken with the window", 3, "0200", "0100", "0110", true},
    {"lower changed taken with the window", 2, "0300", "0300", "0300", true},
};

TEST(UnitImageTest, BlockRule)
{
    for (const BlockCase& c : kBlockRule) {
        SCOPED_TRACE(c.name);
        UnitImage unit;
        FakeView view;
        unit.SetView(&view);
        unit.Image = EmptyUnit();
        // With a digit in each byte, 0x0001 here and the zero in word 11 read as 0100, and 0x0001,
        // 0x0100 in words 22 and 23 as 0110.
        unit.Image[10] = 0x0001; // lower block 0100
        unit.Image[22] = 0x0001; // upper block 0110
        unit.Image[23] = 0x0100;
        unit.RefreshData();
        ASSERT_EQ(unit.Fields.ConfigCodes[3], "0110");
        if (c.throughForm) {
            // GetFormData has no argument for the edited box, so it is named here first.
            // RefreshData has filled the view's typed fields, so this box is the one that differs.
            unit.FocusedConfigCode = c.box;
            view.typed.ConfigCodes[static_cast<std::size_t>(c.box)] = c.typed;
            unit.GetFormData();
        } else {
            unit.CheckConfig1(c.box, c.typed);
        }
        EXPECT_EQ(view.shown.ConfigCodes[2], c.lower);
        EXPECT_EQ(view.shown.ConfigCodes[3], c.upper);
        EXPECT_EQ(unit.ImageToFields(unit.Image).ConfigCodes[3], c.upper) << "the image holds what is shown";
    }
}

TEST(UnitImageTest, AnEditMarksTheDataModifiedUntilTheNextSnapshot)
{
    UnitImage unit;
    unit.Image = EmptyUnit();
    unit.RefreshData();
    unit.TakeSnapshot();
    unit.CheckGroupCode(3, "");
    EXPECT_FALSE(unit.DataModified) << "storing the same value is no edit";
    unit.CheckGroupCode(3, "42");
    EXPECT_TRUE(unit.DataModified);
    // Group 3 is empty again, just as in the snapshot, so the mark cannot be a mere comparison
    // with it.
    unit.CheckGroupCode(3, "");
    EXPECT_TRUE(unit.DataModified) << "undoing the edit leaves the mark";
    unit.TakeSnapshot();
    EXPECT_FALSE(unit.DataModified);
    unit.CheckConfig3(4, 1);
    EXPECT_TRUE(unit.DataModified);
}

} // namespace
