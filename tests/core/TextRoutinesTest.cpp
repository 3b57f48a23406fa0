/*
 * Covers the helpers for text, nibbles and control placement. The text helpers depend on the
 * process-wide system code page: in CP932 the second byte of a character may look like a
 * separator, so the tests that need a certain page set it through a scoped object. The placement
 * tests run against a fake canvas and a fake control, which give fixed measures and remember moves
 * without a window.
 */
#include "core/TextRoutines.h"

#include "platform/Canvas.h"
#include "platform/CodePage.h"
#include "platform/Control.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace klonra;

namespace {

using platform::CodePage;

// Runs a test body with a given system code page and restores the locale's afterwards.
class WithCodePage {
public:
    // The initializer runs before the body, so saved_ holds the page that was in force before the
    // change.
    explicit WithCodePage(CodePage page) : saved_(platform::SystemCodePage()) { platform::SetSystemCodePage(page); }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so later
    // tests do not inherit the page.
    ~WithCodePage() { platform::SetSystemCodePage(saved_); }

private:
    CodePage saved_;
};

// CP932 "ソ" is 0x83 0x5C: its trail byte is a backslash. "表" is 0x95 0x5C, "ー" 0x81 0x5B, and
// 0x81 0x7C is a double-byte character whose trail byte is "|".
const std::string kSo = "\x83\x5C";
const std::string kBarTrail = "\x81\x7C";
const std::string kCommaLead = "\x82\x2C"; // not valid CP932, but shows a comma trail byte is not a separator

TEST(SplitField, FieldsOfSingleByteText)
{
    // Fields count from 0. "a,,c," has four, the last one empty, so index 3 gives "" and index 4
    // gives nullopt. An empty text still has one empty field, which keeps "empty field" apart from
    // "no such field". A negative index gives nullopt.
    struct Case {
        const char* text;
        char separator;
        int n;
        std::optional<std::string> field;
    } cases[] = {
        {"a,b", ',', 0, "a"},           {"a,b", ',', 1, "b"},
        {"a,b", ',', 2, std::nullopt},  {"", ',', 0, ""},
        {"", ',', 1, std::nullopt},     {"abc", ',', 0, "abc"},
        {"a,,c,", ',', 1, ""},          {"a,,c,", ',', 2, "c"},
        {"a,,c,", ',', 3, ""},          {"a,,c,", ',', 4, std::nullopt},
        {"a,b", ',', -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.n));
        EXPECT_EQ(SplitField(c.text, c.separator, c.n), c.field);
    }
}

TEST(SplitField, TrailByteIsNeverASeparatorInCp932)
{
    WithCodePage cp932(CodePage::Cp932);
    // "A" + kBarTrail + "B|C" holds the byte 0x7C twice, and just the second one separates. A
    // plain byte search would cut after 0x81 and return "B" plus nothing of the real second field,
    // where "C" is expected.
    struct Case {
        std::string text;
        char separator;
        int n;
        std::optional<std::string> field;
    } cases[] = {
        {"A" + kBarTrail + "B|C", '|', 0, "A" + kBarTrail + "B"},
        {"A" + kBarTrail + "B|C", '|', 1, "C"},
        {kSo + "\\x", '\\', 0, kSo},
        {kSo + "\\x", '\\', 1, "x"},
        {kCommaLead + ",z", ',', 0, kCommaLead},
        {"\x83", ',', 0, "\x83"}, // a lead byte at the very end stands alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(SplitField(c.text, c.separator, c.n), c.field);
    }
    // The real bar follows directly after the character that ends in 0x7C, so the fields are that
    // text, "B" and "C".
    EXPECT_EQ(SplitFieldAny("A" + kBarTrail + "|B,C", "|,", 1), "B");
}

TEST(SplitField, TrailByteSplitsInASingleByteCodePage)
{
    // The same bytes now mean two characters, and 0x7C is a real bar, so field 1 is "B".
    WithCodePage single(CodePage::SingleByte);
    EXPECT_EQ(SplitField("A" + kBarTrail + "B", '|', 1), "B");
}

TEST(SplitFieldAny, AnySeparatorOfTheSet)
{
    EXPECT_EQ(SplitFieldAny("a b\tc", " \t", 0), "a");
    EXPECT_EQ(SplitFieldAny("a b\tc", " \t", 2), "c");
    EXPECT_EQ(SplitFieldAny("a b\tc", " \t", 3), std::nullopt);
    EXPECT_EQ(SplitFieldAny("", " \t", 0), "");
    // With no separators in the set the whole text is field 0.
    EXPECT_EQ(SplitFieldAny("abc", "", 0), "abc");
}

TEST(TextRoutines, BlanksAndCopies)
{
    // For "\t a b \t" trimming keeps the inner blank, removing drops it as well, and skipping cuts
    // just the front, leaving "a b \t". Tabs count as blanks in all three.
    struct Case {
        const char* text;
        const char* trimmed;
        const char* removed;
        const char* skipped;
    } cases[] = {
        {"  ab\t", "ab", "ab", "ab\t"}, {"\t a b \t", "a b", "ab", "a b \t"}, {"", "", "", ""}, {" \t ", "", "", ""},
        {"x", "x", "x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string t = c.text;
        EXPECT_EQ(TrimBlanks(t), c.trimmed);
        std::string r = c.text;
        EXPECT_EQ(RemoveBlanks(r), c.removed);
        EXPECT_EQ(SkipBlanks(c.text), c.skipped);
    }

    EXPECT_EQ(StrDup(nullptr), "");
    EXPECT_EQ(StrDup("abc"), "abc");
    // The count is an upper limit: a shorter text is copied whole, and null gives an empty string
    // whatever the count.
    EXPECT_EQ(StrNDup(nullptr, 3), "");
    EXPECT_EQ(StrNDup("abcdef", 3), "abc");
    EXPECT_EQ(StrNDup("ab", 5), "ab");
    EXPECT_EQ(StrNDup("ab", 0), "");
}

TEST(TextRoutines, TrimKeepsADoubleByteCharacterWhole)
{
    WithCodePage cp932(CodePage::Cp932);
    std::string text = " " + kSo + " \t";
    EXPECT_EQ(TrimBlanks(text), kSo);
}

TEST(HexTextToBuff, DigitsInPairsOthersSkipped)
{
    // Digits pair up across the characters skipped between them: "1 2-a" gives 0x12, and the lone
    // a becomes the high nibble of 0xA0.
    struct Case {
        const char* text;
        std::vector<int> bytes;
    } cases[] = {
        {"1 2-a", {0x12, 0xA0}}, {"FE fe 0a", {0xFE, 0xFE, 0x0A}}, {"", {}}, {"xyz", {}},
        {"F", {0xF0}},           {"00FFgG7", {0x00, 0xFF, 0x70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const cmcBuff b = HexTextToBuff(c.text);
        EXPECT_EQ(std::vector<int>(b.Data(), b.Data() + b.Length()), c.bytes);
    }
}

TEST(TextRoutines, NibblesAndRanges)
{
    const std::uint8_t bytes[] = {0x12, 0x34};
    // Nibble 0 is the high half of the first byte, so 0x12 0x34 reads as 1, 2, 3, 4.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(GetNibble(bytes, n), n + 1);

    std::uint8_t b[] = {0x12, 0x34};
    // Just the low four bits of the value are stored and the other half of the byte stays: 0x12
    // becomes 0x1F. The result is the nibble index that was passed in.
    EXPECT_EQ(SetNibble(b, 1, 0x1F), 1);
    EXPECT_EQ(b[0], 0x1F);
    EXPECT_EQ(SetNibble(b, 2, 0xA), 2);
    EXPECT_EQ(b[1], 0xA4);

    EXPECT_TRUE(IsPrintable(32));
    EXPECT_TRUE(IsPrintable(126));
    EXPECT_FALSE(IsPrintable(31));
    EXPECT_FALSE(IsPrintable(127));
    EXPECT_FALSE(IsPrintable(0xE0));
    // Both bounds belong to the range, so 5 lies within 5 to 5.
    EXPECT_TRUE(InRange(5, 5, 5));
    EXPECT_FALSE(InRange(4, 5, 6));
    EXPECT_FALSE(InRange(7, 5, 6));
}

TEST(TextRoutines, BlankFieldsAndNonPrintables)
{
    // The count says how many leading characters must be spaces. Three are, and the fourth is x.
    // With zero or fewer to check the answer is true, and a tab does not count as blank here.
    EXPECT_TRUE(IsBlankField("   x", 3));
    EXPECT_FALSE(IsBlankField("   x", 4));
    EXPECT_TRUE(IsBlankField("x", 0));
    EXPECT_TRUE(IsBlankField("x", -2));
    EXPECT_FALSE(IsBlankField("  ", 3)); // the text ends before n characters
    EXPECT_FALSE(IsBlankField("\t", 1));

    const std::uint8_t raw[] = {'A', 0x00, 0x7F, ' ', 0xE0, '~'};
    // Bytes outside 32 to 126 turn into '*', so 0x00, 0x7F and 0xE0 are replaced and the real
    // space stays.
    EXPECT_EQ(MaskNonPrintable(raw, 6), "A** *~");
    EXPECT_EQ(MaskNonPrintable(raw, 0), "");

    std::uint8_t text[] = {'A', 0x01, 'B', 0xFF, 'Z'};
    // This one works in place and writes spaces instead of '*'. The count covers the first four
    // bytes.
    BlankNonPrintable(text, 4);
    EXPECT_EQ(std::string(text, text + 5), "A B Z");
}

// Every character is 7 pixels wide and a line is 12 pixels high.
class FixedCanvas : public platform::Canvas {
public:
    int TextWidth(std::string_view text) const override { return 7 * static_cast<int>(text.size()); }
    int TextHeight(std::string_view) const override { return 12; }
};

TEST(MultiLineTextExtent, WidestLineAndSumOfHeights)
{
    // The width is that of the longest line and the height the sum of all lines: "a\nabcd\nab"
    // gives 4 * 7 = 28 by 3 * 12 = 36.
    struct Case {
        const char* text;
        int width;
        int height;
    } cases[] = {
        {"abc", 21, 12},
        {"a\nabcd\nab", 28, 36},
        {"", 0, 12},
        {"ab\n", 14, 24}, // the empty last line still counts a line
    };
    FixedCanvas canvas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting at -1 shows that the function writes both results, even a width of 0.
        int width = -1;
        int height = -1;
        MultiLineTextExtent(canvas, c.text, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

// A control without a window. The rectangles hold left, top, width and height, so a move changes
// just the first two and the size stays.
class FakeControl : public platform::Control {
public:
    FakeControl(platform::Rect bounds, platform::Rect area) : bounds_(bounds), area_(area) {}
    platform::Rect Bounds() const override { return bounds_; }
    void Move(int left, int top) override
    {
        bounds_.left = left;
        bounds_.top = top;
    }
    platform::Rect WorkArea() const override { return area_; }

private:
    platform::Rect bounds_;
    platform::Rect area_;
};

TEST(KeepInWorkArea, MovesInsideRightThenLeftBottomThenTop)
{
    const platform::Rect area{0, 0, 800, 600};
    // The right edge is handled before the left one. A width of 900 at 300 is first moved to 800 -
    // 900 = -100 and then back to 0, so an oversized control shows its top left corner.
    struct Case {
        const char* name;
        platform::Rect bounds;
        int left;
        int top;
    } cases[] = {
        {"inside stays", {10, 20, 100, 50}, 10, 20},
        {"past the right and bottom", {750, 580, 100, 50}, 700, 550},
        {"left of and above", {-30, -5, 100, 50}, 0, 0},
        {"wider and taller than the area", {300, 300, 900, 700}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeControl control(c.bounds, area);
        KeepInWorkArea(control);
        EXPECT_EQ(control.Bounds().left, c.left);
        EXPECT_EQ(control.Bounds().top, c.top);
    }
}

TEST(CenterControl, HalvesRoundTowardZeroThenKeepsInWorkArea)
{
    const platform::Rect area{0, 0, 800, 600};
    FakeControl owner({100, 100, 50, 41}, area);
    FakeControl wide({0, 0, 61, 20}, area);
    CenterControl(wide, owner);
    EXPECT_EQ(wide.Bounds().left, 100 + (50 - 61) / 2); // -5, not -6
    EXPECT_EQ(wide.Bounds().top, 100 + (41 - 20) / 2);

    // Centring alone would put the control at (10 - 300) / 2 = -145, so the work area rule then
    // moves it to 0.
    FakeControl corner({0, 0, 10, 10}, area);
    FakeControl big({0, 0, 300, 300}, area);
    CenterControl(big, corner);
    EXPECT_EQ(big.Bounds().left, 0);
    EXPECT_EQ(big.Bounds().top, 0);
}

} // namespace
