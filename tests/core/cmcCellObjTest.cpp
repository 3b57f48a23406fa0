/*
 * Checks the parser that turns a line of cell text into a cell. Parse reads one cell up to the
 * first real bar, fills the object and returns the rest of the line, so a caller can go through a
 * line cell by cell. Attributes stand in braces and may name a model, which is looked up in the
 * text table of the shared context. Channel numbers live outside the cell and carry over between
 * calls, and a base cell supplies what the text leaves unset. Errors in the text end the process.
 */
#include "core/cmcCellObj.h"

#include "core/cmcContext.h"
#include "core/cmcGTex.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace klonra;

namespace {

using platform::Font;

// The program's text table for these tests, with the cell models the lines use.
class cmcCellObjTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A line with # opens a section and the lines below are its content. "$Basic" in a cell
        // stands for the section CellModel_Basic. Self and the Ping pair refer to themselves,
        // directly or through each other, for the fatal cases below.
        table_.OpenLines({
            "#CellModel_Basic",
            "<~(Color=clWhite)",
            "#CellModel_Title",
            "^-WH($Basic)(Color=clGray)(Font=,,clWhite,,,fsBold,)",
            "#CellModel_Self",
            "($Self)",
            "#CellModel_PingA",
            "W($PingB)",
            "#CellModel_PingB",
            "H($PingA)",
            "#End_Of_Ovl",
        });
        // The context keeps a bare pointer to this fixture's table, so TearDown has to clear it
        // before the table is gone.
        CoreContext().textTable = &table_;
    }
    void TearDown() override { CoreContext().textTable = nullptr; }

    cmcGTex table_;
};

// The defaults describe a cell from an empty line, so a row names just what its text changes.
struct Expected {
    int category = CT_NoCategory;
    int cellId = CL_NoCellId;
    int index = 0;
    std::string text;
    std::string dispText;
    std::uint8_t layoutFlags = 0;
    std::uint8_t cellFlags = 0;
    TColor color = clWindow;
    int imageIndex = -1;
    std::string popupMenu;
    std::string rest;
};

// Compares the returned rest along with the cell. The font is not compared, so tests that care
// about it check it themselves.
void ExpectCell(const cmcCellObj& cell, const std::string& rest, const Expected& e)
{
    EXPECT_EQ(cell.category, e.category);
    EXPECT_EQ(cell.cellId, e.cellId);
    EXPECT_EQ(cell.index, e.index);
    EXPECT_EQ(cell.text, e.text);
    EXPECT_EQ(cell.dispText, e.dispText);
    EXPECT_EQ(cell.layoutFlags, e.layoutFlags);
    EXPECT_EQ(cell.cellFlags, e.cellFlags);
    EXPECT_EQ(cell.color, e.color);
    EXPECT_EQ(cell.imageIndex, e.imageIndex);
    EXPECT_EQ(cell.popupMenu, e.popupMenu);
    EXPECT_EQ(rest, e.rest);
}

constexpr std::uint8_t kCentreMiddle = cmcCellObj::kAlignCentre | cmcCellObj::kAlignMiddle;

TEST_F(cmcCellObjTest, LinesWithoutABaseCell)
{
    // Text outside braces is shown, and pieces around a brace group join up. In braces a letter
    // sets a flag and "!" clears the one right after it: "{!xW}" spends it on x, so W is set. An
    // unknown attribute or colour is passed over. "\n" and "\N" break the line, "\_" is a space,
    // and another escaped character stands for itself.
    struct Case {
        const char* line;
        Expected e;
    } cases[] = {
        {"", {}},
        {"Frequency", {.dispText = "Frequency"}},
        {"  \t ", {}},
        {"A|B|C", {.dispText = "A", .rest = "B|C"}},
        {"A\\|B|C", {.dispText = "A|B", .rest = "C"}},
        {"{(%CT_Mch.CL_Mch_FreqR[5])}", {.category = CT_Mch, .cellId = CL_Mch_FreqR, .index = 5}},
        {"{(%CL_Mch_Text)}", {.cellId = CL_Mch_Text}},
        {"{(%CT_DTMF.)}", {.category = CT_DTMF}},
        {"{(%CallSheet:GI_Sheet_Mch)}Memory", {.cellId = CallSheet, .text = "GI_Sheet_Mch", .dispText = "Memory"}},
        {"{(%CL_Null:a.b\\)c)}", {.cellId = CL_Null, .text = "a.b)c"}},
        {"{(%CT_Scan.CL_ScanList_Text[3]:x\\\\y)}",
         {.category = CT_Scan, .cellId = CL_ScanList_Text, .index = 3, .text = "x\\y"}},
        {"{^-WH}", {.layoutFlags = kCentreMiddle | cmcCellObj::kFlagW | cmcCellObj::kFlagH}},
        {"{>_+B}{ST}",
         {.layoutFlags =
              cmcCellObj::kAlignRight | cmcCellObj::kAlignBottom | cmcCellObj::kFlagPlus | cmcCellObj::kFlagB,
          .cellFlags = cmcCellObj::kFlagS | cmcCellObj::kFlagT}},
        {"{W!W}", {}},
        {"{!xW}", {.layoutFlags = cmcCellObj::kFlagW}},
        {"{\\W}", {}},
        {"{(Color=clRed)}", {.color = clRed}},
        {"{(Color=clNoSuch)}", {}},
        {"{(ImageIndex=7)(PopupMenu=GI_PMenu_Mch)}", {.imageIndex = 7, .popupMenu = "GI_PMenu_Mch"}},
        {"{(Flag0=1)(Flag2=1)(Flag3=x)(Flag4=1)}", {.cellFlags = cmcCellObj::kFlag0 | cmcCellObj::kFlag2}},
        {"{(Flag0=1)(Flag0=0)}", {}},
        {"{(Unknown=5)}Text", {.dispText = "Text"}},
        {"Line one\\nLine\\Ntwo\\_end\\x",
         {.dispText = "Line one\nLine\ntwo end"
                      "x"}},
        {"a{W}b{H}c", {.dispText = "abc", .layoutFlags = cmcCellObj::kFlagW | cmcCellObj::kFlagH}},
        // The model's attributes apply in place: Basic's "<~" undoes Title's "^-" before it.
        {"{($Title)}", {.layoutFlags = cmcCellObj::kFlagW | cmcCellObj::kFlagH, .color = clGray}},
        {"{($Title)^}",
         {.layoutFlags = cmcCellObj::kAlignCentre | cmcCellObj::kFlagW | cmcCellObj::kFlagH, .color = clGray}},
        {"{($Basic)}", {.color = clWhite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new cell for each row, so these cases do not depend on what an earlier line left
        // behind.
        cmcCellObj cell;
        const std::string rest = cell.Parse(c.line, nullptr, nullptr, false);
        ExpectCell(cell, rest, c.e);
    }
}

TEST_F(cmcCellObjTest, ChannelNumbers)
{
    cmcCellObj::ChannelNumbers channels = {};
    cmcCellObj cell;
    // Attributes act from left to right: ch0 becomes 3, then 4, and the index then reads 4. The
    // text shows 4 + 2 = 6 without changing the stored number.
    cell.Parse("{(@ch0=3)(@ch0++)(%CT_Mch.CL_Mch_No[@ch0])}Ch \\(@ch0+2)|next", &channels, nullptr, false);
    EXPECT_EQ(channels[0], 4);
    EXPECT_EQ(cell.index, 4);
    EXPECT_EQ(cell.dispText, "Ch 6");

    // Blanks around the operators are allowed, and the sum is worked out for display alone, so ch9
    // stays 120.
    cell.Parse("{(@ch9 = 120)}\\(@ch9)/\\(@ch9 + 7)", &channels, nullptr, false);
    EXPECT_EQ(channels[9], 120);
    EXPECT_EQ(cell.dispText, "120/127");

    // The sum 12345679 is cut after six characters, not rounded or refused.
    channels[1] = 12345678;
    cell.Parse("\\(@ch1+1)", &channels, nullptr, false);
    EXPECT_EQ(cell.dispText, "123456") << "at most 6 characters";

    cell.Parse("{(@ch0=2147483647)(@ch0++)}", &channels, nullptr, false);
    EXPECT_EQ(channels[0], 2147483647) << "the counter stops at the top";
}

TEST_F(cmcCellObjTest, InheritanceFromABaseCell)
{
    cmcCellObj base;
    // Sets nearly everything a cell can inherit, so the next cell shows which parts are copied and
    // which are looked up.
    base.Parse("{(%CT_Mch.CL_Mch_FreqR[2]:arg)B(Color=clYellow)(Font=,Mono)(PopupMenu=GI_PMenu_Mch)}Base", nullptr,
               nullptr, false);
    ASSERT_TRUE(base.font.has_value());

    cmcCellObj cell;
    // The reference, text, colour and flags are copied from the base first, then the cell's own
    // attributes change them. Font and popup menu are not copied; the menu is searched for when
    // asked.
    cell.Parse("{!B}", nullptr, &base, false);
    EXPECT_EQ(cell.category, CT_Mch);
    EXPECT_EQ(cell.cellId, CL_Mch_FreqR);
    EXPECT_EQ(cell.index, 2);
    EXPECT_EQ(cell.text, "arg");
    EXPECT_EQ(cell.dispText, "Base");
    EXPECT_FALSE(cell.HasLayoutFlag(cmcCellObj::kFlagB)) << "!B clears the inherited B";
    EXPECT_EQ(cell.color, clYellow);
    EXPECT_FALSE(cell.font.has_value()) << "no own font without Font=";
    EXPECT_TRUE(cell.popupMenu.empty());
    EXPECT_EQ(cell.GetPopupMenu(), "GI_PMenu_Mch") << "found along the base chain";

    cmcCellObj row;
    // The base is now the cell above, not the first one. Its font is empty, so Font= does not
    // start from Mono, while the menu is still found two steps up.
    row.Parse("{(%CL_Mch_FreqT[9])(Font=,,clRed)}Own", nullptr, &cell, false);
    EXPECT_EQ(row.category, CT_Mch) << "a reference without a category keeps the inherited one";
    EXPECT_EQ(row.cellId, CL_Mch_FreqT);
    EXPECT_EQ(row.index, 9);
    ASSERT_TRUE(row.font.has_value());
    EXPECT_EQ(row.font->color, clRed);
    EXPECT_NE(row.font->name, "Mono") << "the base's font is the direct base's, which has none";
    EXPECT_EQ(row.GetPopupMenu(), "GI_PMenu_Mch");

    cmcCellObj fromBaseFont;
    // With the first cell as direct base its font is the start value, so the name stays Mono and
    // just the colour differs. The start value must be a copy, as the next check on the base
    // shows.
    fromBaseFont.Parse("{(Font=,,clRed)}", nullptr, &base, false);
    EXPECT_EQ(fromBaseFont.font->name, "Mono");
    EXPECT_EQ(base.font->color, platform::DefaultFont().color) << "the base's font is not changed";

    cmcCellObj noPopup;
    // Nothing in the chain names a menu, which is reported as nullopt rather than an empty name.
    EXPECT_EQ(noPopup.GetPopupMenu(), std::nullopt);
}

TEST_F(cmcCellObjTest, SplitOnlyResetsWithoutParsing)
{
    cmcCellObj cell;
    // With the last argument true the bar is still found and the rest returned, but the attributes
    // and text before it are not applied, so the cell keeps its defaults.
    const std::string rest = cell.Parse("{(Color=clRed)}A|B", nullptr, nullptr, true);
    EXPECT_EQ(rest, "B");
    EXPECT_EQ(cell.color, clWindow);
    EXPECT_TRUE(cell.dispText.empty());
}

TEST_F(cmcCellObjTest, AssignIsADeepCopy)
{
    cmcCellObj cell;
    cell.Parse("{(%CT_Mch.CL_Mch_Text[3]:t)(Font=,Mono)}Name", nullptr, nullptr, false);
    cmcCellObj copy;
    copy.Assign(cell);
    // The changes go to the original after the copy was made, so a font shared between the two
    // would show up as "Other".
    cell.font->name = "Other";
    cell.dispText = "Changed";
    EXPECT_EQ(copy.GetCellId(), (cmcCellKey{CT_Mch, CL_Mch_Text, 3}));
    EXPECT_EQ(copy.font->name, "Mono");
    EXPECT_EQ(copy.GetDispText(), "Name");
}

TEST_F(cmcCellObjTest, TrailBytesAreNeverSyntaxInCp932)
{
    // The page is put back by hand in the last line. An ASSERT that failed would return before it
    // and leave CP932 on for later tests, so this body uses EXPECT.
    const platform::CodePage saved = platform::SystemCodePage();
    platform::SetSystemCodePage(platform::CodePage::Cp932);
    // 0x81 0x7C has "|" as trail byte, 0x83 0x5C "\", 0x81 0x7B "{", 0x81 0x69 is fine, 0x82 0x28 "(".
    const std::string bar = "\x81\x7C";
    const std::string so = "\x83\x5C";
    const std::string brace = "\x81\x7B";
    cmcCellObj cell;
    // The bytes that look like a bar, a backslash and a brace are all second halves of characters.
    // The one real bar stands after D.
    std::string rest = cell.Parse("A" + bar + "B" + so + "C" + brace + "D|E", nullptr, nullptr, false);
    EXPECT_EQ(cell.dispText, "A" + bar + "B" + so + "C" + brace + "D");
    EXPECT_EQ(rest, "E");

    // Taken as an escape, 0x5C would swallow the closing bracket and the argument would run on.
    rest = cell.Parse("{(%CL_Null:" + so + ")}x|y", nullptr, nullptr, false);
    EXPECT_EQ(cell.text, so) << "the trail byte is no escape";
    EXPECT_EQ(rest, "y");
    platform::SetSystemCodePage(saved);
}

TEST_F(cmcCellObjTest, FatalCells)
{
    cmcCellObj::ChannelNumbers channels = {};
    cmcCellObj cell;
    // The message is a regular expression, so its full stops are escaped. Channel numbers have one
    // digit, so "@ch12" is refused, and using them without a channel array is fatal as well. An
    // endless model reference is stopped by a limit on the depth. The PingA row leaves out the
    // model name, so it does not fix which of the two reaches that limit.
    struct Case {
        const char* line;
        bool withChannels;
        const char* message;
    } cases[] = {
        {"{(@cx1=2)}", true, "Ch No\\. Error"},
        {"{(@ch=2)}", true, "Ch No\\. Error"},
        {"{(@ch12=2)}", true, "Ch No\\. Error"},
        {"{(@ch1)}", true, "Ch No\\. Error"},
        {"{(@ch1=2)}", false, "Ch No\\. Error"},
        {"{(%CL_Null[@ch1])}", false, "Ch No\\. Error"},
        {"\\(@ch1", true, "Illegal Ch No\\."},
        {"{(%CT_Nope.CL_Null)}", true, "Cannot use the specified category\\.\n'CT_Nope'"},
        {"{(%CL_Nope)}", true, "Cannot use the specified cell\\.\n'CL_Nope'"},
        {"{($Missing)}", true, "GTEX Error !\nThe index 'CellModel_Missing' was not found\\."},
        {"{($Self)}", true, "Cell model nested too deeply\\.\n'Self'"},
        {"{($PingA)}", true, "Cell model nested too deeply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each parse runs in a child process that exits, so the cell and the channels here stay as
        // they were for the next row.
        EXPECT_EXIT(cell.Parse(c.line, c.withChannels ? &channels : nullptr, nullptr, false),
                    testing::ExitedWithCode(3), c.message);
    }
}

} // namespace
