// The sheet's builder without a window: the row plan with its loops and select states, the
// cell table with copied and re-parsed rows, W and H sizing, the style keys, and the fatal
// layouts; then what Build makes of them (fixed counts, the start cell).
#include "tests/editor/SheetFixture.h"

#include "platform/widgets/QtFont.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>

using namespace klonra;

namespace {

using sheettest::SheetTest;

// Lay stops once the cells are laid out, so the row plan and the sizes are tested without a
// window; the title, the fixed counts and the cursor need Build.
class cuiSheetLayoutTest : public SheetTest {
protected:
    // Lays the cells out without building a window.
    cuiSheet& Lay(const std::vector<std::string>& cells, const std::string& style = "")
    {
        Table(cells, style);
        cuiSheet& sheet = Make();
        sheet.BuildCells();
        return sheet;
    }
    std::vector<int> Lines(const cuiSheet& sheet) const
    {
        std::vector<int> lines;
        for (int r = 0; r < sheet.RowCount(); ++r)
            lines.push_back(sheet.RowLine(r));
        return lines;
    }
    // 1 for a row planned while multi-selection was on, as it is at the start, 0 after SelectOFF.
    std::vector<int> RowFlags(const cuiSheet& sheet) const
    {
        std::vector<int> flags;
        for (int r = 0; r < sheet.RowCount(); ++r)
            flags.push_back(sheet.Rows().Flags(r));
        return flags;
    }
    std::vector<int> Indices(cuiSheet& sheet, int col)
    {
        std::vector<int> indices;
        for (int r = 0; r < sheet.RowCount(); ++r)
            indices.push_back(sheet.CellAt(col, r).index);
        return indices;
    }
};

TEST_F(cuiSheetLayoutTest, TheRowPlanFollowsTheLinesLoopsAndSelectStates)
{
    struct Case {
        const char* name;
        std::vector<std::string> cells;
        std::vector<int> lines;
        int cols;
        std::vector<int> flags; // empty: all 1
    } cases[] = {
        {"plain rows; the widest sets the columns", {"a|b", "c", "d|e|f"}, {0, 1, 2}, 3},
        {"a trailing bar adds no cell, an empty line is one", {"a|", "", "b"}, {0, 1, 2}, 1},
        {"a one-row body four times", {":(LoopFrom 4)", "x", ":(LoopTo)"}, {1, 1, 1, 1}, 1},
        {"a three-row body twice, then a row",
         {":(LoopFrom 2)", "a", "b", "c", ":(LoopTo)", "z"},
         {1, 2, 3, 1, 2, 3, 5},
         1},
        {"a count of 0 loops once", {":(LoopFrom 0)", "a", ":(LoopTo)"}, {1}, 1},
        {"a negative count loops once", {":(LoopFrom -3)", "a", ":(LoopTo)"}, {1}, 1},
        {"no count opens no loop", {":(LoopFrom)", "a", ":(LoopTo)", ":(LoopFrom )", "b", ":(LoopTo)"}, {1, 4}, 1},
        {"an unterminated loop leaves its body once", {":(LoopFrom 3)", "a", "b"}, {1, 2}, 1},
        {"a nested LoopFrom restarts the loop",
         {":(LoopFrom 2)", "a", ":(LoopFrom 3)", "b", ":(LoopTo)"},
         {1, 3, 3, 3},
         1},
        {"a LoopTo without a loop spoils no later loop",
         {":(LoopTo)", "a", ":(LoopFrom 2)", "b", ":(LoopTo)"},
         {1, 3, 3},
         1},
        {"directives of one line run in order",
         {":(LoopFrom 2)", "a|b", ":(SelectOFF)(LoopTo)", "c"},
         {1, 1, 3},
         2,
         {1, 0, 0}},
        {"select states of planned rows", {":(SelectOFF)", "a", ":(SelectON)", "b"}, {1, 3}, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cuiSheet& sheet = Lay(c.cells);
        EXPECT_EQ(Lines(sheet), c.lines);
        EXPECT_EQ(sheet.ColCount(), c.cols);
        EXPECT_EQ(RowFlags(sheet), c.flags.empty() ? std::vector<int>(c.lines.size(), 1) : c.flags);
    }
}

// The body of the 128-row loop is parsed once. If (@ch1=40) ran again it would give 40 on every
// row; the copies raise the index instead, from 40 on row 1 to 167 on row 128. In the three-row
// loop the counter is raised before each use, so a and b get 1 and 2 on the first pass, 7 and 8 on
// the fourth.
TEST_F(cuiSheetLayoutTest, AOneRowBodyIsCopiedWithTheIndexRaisedAndALongerOneParsedAgain)
{
    cuiSheet& sheet =
        Lay({"{(%CL_Null[7])}head", ":(LoopFrom 128)", "{S(%CT_Mch.CL_Mch_FreqR[5])}|{(@ch1=40)(%CL_Mch_Text[@ch1])}",
             ":(LoopTo)", ":(LoopFrom 4)", "{(@ch0++)(%CL_Null[@ch0])}a", "{(@ch0++)(%CL_Null[@ch0])}b\\(@ch0+100)",
             "{}c", ":(LoopTo)"});
    ASSERT_EQ(sheet.RowCount(), 1 + 128 + 12);
    std::vector<int> expected{7};
    for (int i = 0; i < 128; ++i)
        expected.push_back(5 + i);
    const std::vector<int> first = Indices(sheet, 0);
    EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 129), expected);
    EXPECT_EQ(sheet.CellAt(1, 128).index, 40 + 127) << "the second cell of a copied row counts too";
    EXPECT_EQ(sheet.CellAt(0, 128).category, CT_Mch) << "a copy keeps everything but the index";
    EXPECT_TRUE(sheet.CellAt(0, 128).HasCellFlag(cmcCellObj::kFlagS));
    // The three-row body is parsed again on every pass: the counter goes on counting.
    std::vector<int> counted;
    std::vector<std::string> texts;
    // Row 129 is the first after the head row and the 128 rows of the first loop.
    for (int r = 129; r < sheet.RowCount(); ++r) {
        if (sheet.CellAt(0, r).GetDispText() == "c")
            continue;
        counted.push_back(sheet.CellAt(0, r).index);
        texts.push_back(sheet.CellAt(0, r).GetDispText());
    }
    EXPECT_EQ(counted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(texts[1], "b102");
    EXPECT_EQ(texts[7], "b108");
}

// Column 2 holds an H cell with a long text and a W cell with a short one, and the short one alone
// sets the width. Widths are the text plus 8 pixels, heights the lines plus 2; a column or row
// without such a cell gets 1.
TEST_F(cuiSheetLayoutTest, WAndHCellsSizeTheirColumnAndRowOthersStayOnePixel)
{
    cuiSheet& sheet =
        Lay({"{W}Frequency|{}x|{H}Two\\nlines", "{}a|{}b|{W}c", ":(LoopFrom 3)", "{H}tall|{}|{}", ":(LoopTo)"});
    // Expected sizes are measured with the sheet's own font, so they do not depend on which font
    // the machine provides.
    const QFontMetrics metrics(platform::ToQFont(*sheet.BasicCell().font));
    EXPECT_EQ(sheet.ColWidth(0), metrics.horizontalAdvance("Frequency") + 8);
    EXPECT_EQ(sheet.ColWidth(1), 1) << "no W cell in the column";
    EXPECT_EQ(sheet.ColWidth(2), metrics.horizontalAdvance("c") + 8) << "H alone leaves the width";
    EXPECT_EQ(sheet.RowHeight(0), 2 * metrics.height() + 2) << "two lines";
    EXPECT_EQ(sheet.RowHeight(1), 1);
    EXPECT_EQ(sheet.RowHeight(2), metrics.height() + 2);
    EXPECT_EQ(sheet.RowHeight(4), sheet.RowHeight(2)) << "a copied row takes the height of the row above";
}

TEST_F(cuiSheetLayoutTest, OnAPrinterTheScaleWidensTheCellsAndItsFontMeasures)
{
    QImage page(100, 100, QImage::Format_RGB32);
    page.setDotsPerMeterX(23622); // 600 dots per inch
    page.setDotsPerMeterY(23622);
    Table({"{W}Frequency|{}x"}, "(PrintFontRatio=50)");
    cuiSheet& sheet = Make();
    sheet.StyleItem("PrintFontRatio=50");
    // Height and printer are set before the cells are laid out, because the sizes are worked out
    // there. The ratio of 50 percent turns -40 into -20.
    sheet.SetPrintFontHeight(-40);
    sheet.SetPrinter(&page);
    sheet.BuildCells();
    EXPECT_EQ(sheet.PrintScale(), 5);
    EXPECT_EQ(sheet.BasicCell().font->Height(), -20) << "the print font height, then the ratio";
    // The metrics are given the page as their device, so the text is measured at its resolution
    // and not the screen's.
    const QFontMetrics metrics(platform::ToQFont(*sheet.BasicCell().font), &page);
    EXPECT_EQ(sheet.ColWidth(0), metrics.horizontalAdvance("Frequency") + 8 * 5);
    EXPECT_EQ(sheet.ColWidth(1), 5) << "the default width is the scale";
}

// A key counts when the text begins with it: FixedColsX=3 fixes 3 columns. NoPrint has to match in
// full, so NoPrint=1 leaves the sheet printable. MultiSelect reads as 1 for Cell, 2 for Line and 0
// for another word.
TEST_F(cuiSheetLayoutTest, StyleKeysMatchByPrefixExceptNoPrint)
{
    struct Case {
        const char* name;
        std::string style;
        std::string title;
        platform::TColor titleColor;
        int fixedCols;
        bool printable;
        int ratio;
        int multi;
    } cases[] = {
        {"defaults", "", "", clGrayText, 0, true, 100, 0},
        {"every key",
         "(TitleString=Banks)(TitleColor=clAqua)(FixedCols=2)(NoPrint)(PrintFontRatio=80)(MultiSelect=Line)", "Banks",
         clAqua, 2, false, 80, 2},
        {"NoPrint with a value is not NoPrint", "(NoPrint=1)", "", clGrayText, 0, true, 100, 0},
        {"a longer key name still counts", "(FixedColsX=3)", "", clGrayText, 3, true, 100, 0},
        {"an empty title and an unknown colour change nothing", "(TitleString=)(TitleColor=clNoSuch)", "", clGrayText,
         0, true, 100, 0},
        {"Cell", "(MultiSelect=Cell)", "", clGrayText, 0, true, 100, 1},
        {"another mode", "(MultiSelect=Row)", "", clGrayText, 0, true, 100, 0},
        {"a group's text is whole up to its parenthesis", "(TitleString=A, B = C)", "A, B = C", clGrayText, 0, true,
         100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table({"{S}a"}, c.style);
        cuiSheet& sheet = Make();
        sheet.Build();
        EXPECT_EQ(sheet.TitleString(), c.title);
        EXPECT_EQ(sheet.PrintTitle(), c.title);
        EXPECT_EQ(sheet.TitleColor(), c.titleColor);
        EXPECT_EQ(sheet.StyleFixedCols(), c.fixedCols);
        EXPECT_EQ(sheet.IsPrintable(), c.printable);
        EXPECT_EQ(sheet.PrintFontRatio(), c.ratio);
        EXPECT_EQ(sheet.MultiSelect(), c.multi);
        EXPECT_EQ(sheet.TitleLabel() != nullptr, !c.title.empty()) << "a title panel only with a title";
    }
}

TEST_F(cuiSheetLayoutTest, TheTitleLabelTakesTheTitleFontAndColour)
{
    // The fields of TitleFont go by position, and empty ones between commas keep the place: 14
    // stands fifth and is the size, fsBold sixth.
    cuiSheet& sheet = Build({"{S}a"}, "(TitleString=Bank 1)(TitleColor=clYellow)(TitleFont=,,clRed,,14,fsBold,)");
    ASSERT_NE(sheet.TitleLabel(), nullptr);
    EXPECT_EQ(sheet.TitleLabel()->text().toStdString(), "Bank 1");
    ASSERT_TRUE(sheet.TitleFont().has_value());
    EXPECT_EQ(sheet.TitleFont()->Size(), 14);
    EXPECT_TRUE(sheet.TitleLabel()->font().bold());
    EXPECT_EQ(sheet.TitleLabel()->palette().color(QPalette::Window), QColor(255, 255, 0));
}

TEST_F(cuiSheetLayoutTest, FixedCountsAreHeldBelowTheGridsCounts)
{
    // Seven is cut to 2, one less than the three columns of the grid; one fixed row of two already
    // leaves a row free.
    Build({"a|{S}b|c", "{S}d|e|f"}, "(FixedCols=7)(FixedRows=1)");
    EXPECT_EQ(Grid().FixedCols(), 2) << "one column stays unfixed";
    EXPECT_EQ(Grid().FixedRows(), 1);
}

// A head row or head column without S cells is passed over. With no S cell at all the cursor stays
// at (0,0) and the grid is disabled.
TEST_F(cuiSheetLayoutTest, TheCursorStartsOnASelectableCellNearTheTopLeft)
{
    struct Case {
        const char* name;
        std::vector<std::string> cells;
        std::pair<int, int> cursor;
        bool enabled;
    } cases[] = {
        {"the corner", {"{S}a|{S}b", "{S}c|{S}d"}, {0, 0}, true},
        {"below a head row", {"h|h", "{S}c|{S}d"}, {0, 1}, true},
        {"right of a head column", {"h|{S}b", "h|{S}d"}, {1, 0}, true},
        {"nothing selectable disables the grid", {"a|b"}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.cells);
        EXPECT_EQ(Cursor(), c.cursor);
        EXPECT_EQ(sheet_->GridEnabled(), c.enabled);
    }
}

// The grid has rows 0 to 40, and from row 1 on row r holds index r - 1, so index 25 is found on
// row 26 and index 3 on row 4. Row 41 is just past the end. Column 2 has no S cell, so that start
// position is given up whole, its top row of 20 included, and the cursor falls back to (0,1).
TEST_F(cuiSheetLayoutTest, AStartPositionOrTheInitialCellPlacesTheCursor)
{
    const std::vector<std::string> cells{"{H}h|h|h", ":(LoopFrom 40)", "{SH(%CL_Null[0])}a|{S(%CL_Mch_Text[0])}b|c",
                                         ":(LoopTo)"};
    struct Case {
        const char* name;
        // The cell's column and row come first and the top row last; -1 throughout stands for no
        // start position.
        int start[4];
        int initialId;
        int initialIndex;
        std::pair<int, int> cursor;
        // -1 leaves the top row unchecked.
        int topRow;
    } cases[] = {
        {"the start position", {1, 30, 0, 20}, 0, 0, {1, 30}, 20},
        {"a start cell that is not selectable is not taken", {2, 30, 0, 20}, 0, 0, {0, 1}, 0},
        {"a start position outside the grid is dropped for the initial cell",
         {1, 41, 0, 20},
         CL_Mch_Text,
         25,
         {1, 26},
         -1},
        {"the initial cell", {-1, -1, -1, -1}, CL_Mch_Text, 3, {1, 4}, -1},
        {"an initial cell that is missing", {-1, -1, -1, -1}, CL_Mch_Text, 99, {0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table(cells);
        cuiSheet& sheet = Make(nullptr, c.initialId, c.initialIndex);
        sheet.SetStartPosition(c.start[0], c.start[1], c.start[2], c.start[3]);
        sheet.Build();
        EXPECT_EQ(Cursor(), c.cursor);
        if (c.topRow >= 0) {
            EXPECT_EQ(sheet.TopRow(), c.topRow);
        }
        EXPECT_FALSE(Grid().CellRect(sheet.Col(), sheet.Row()).isEmpty()) << "the cursor is in view";
    }
}

// A window that grows by the extra width and height shows every cell without scrolling.
TEST_F(cuiSheetLayoutTest, ExtraWidthAndHeightSizeAWindowToTheWholeSheet)
{
    Build({"{WH}A wide first column|{WH}and a second one|{WH}and a third", ":(LoopFrom 30)", "{SWH}a|{SWH}b|{SWH}c",
           ":(LoopTo)"});
    // If no scroll bars were shown at first, their absence after the resize would prove nothing.
    ASSERT_TRUE(Grid().ScrollBarsShown());
    parent_.resize(sheet_->ExtraWidth(), sheet_->ExtraHeight());
    // The resize reaches the grid through events, which have to be handled before it is asked what
    // it shows.
    testsupport::FlushEvents();
    EXPECT_FALSE(Grid().ScrollBarsShown());
    EXPECT_EQ(Grid().VisibleRowCount(), sheet_->RowCount());
    EXPECT_EQ(Grid().VisibleColCount(), sheet_->ColCount());
    EXPECT_LE(sheet_->ExtraWidth(), parent_.width()) << "nothing more to add";
}

using cuiSheetLayoutDeathTest = cuiSheetLayoutTest;

// Each EXPECT_DEATH runs its statement in a child process and matches the message, so the sheet
// from Lay is still there for the second call. SelectOFF and an empty loop body plan no row, which
// ends like no strings at all. With two columns, column 2 is the first outside.
TEST_F(cuiSheetLayoutDeathTest, ALayoutWithoutRowsOrASlotOutsideTheGridEndsTheProgram)
{
    EXPECT_DEATH(Lay({}), "Illegal Cell assign");
    EXPECT_DEATH(Lay({":(SelectOFF)", ":(LoopFrom 3)", ":(LoopTo)"}), "Illegal Cell assign");
    cuiSheet& sheet = Lay({"a|b"});
    EXPECT_DEATH(sheet.CellSlot(2, 0), "Illegal Cell selection");
    EXPECT_DEATH(sheet.CellAt(0, -1), "Illegal Cell selection");
}

} // namespace
