// The sheet's layout without any window: a loop that would plan more rows or cells than a sheet
// holds, or copy a cell's index past the int range, ends the program like any other malformed
// row plan, and the sizes come from the canvas the layout is handed, in the print scale's unit.
#include "editor/sheets/SheetLayout.h"

#include "core/cmcGTex.h"
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace klonra;

namespace {

// Ten pixels a byte, twelve a line.
class FixedCanvas final : public platform::Canvas {
public:
    int TextWidth(std::string_view text) const override { return 10 * static_cast<int>(text.size()); }
    int TextHeight(std::string_view) const override { return 12; }
};

class SheetLayoutTest : public testing::Test {
protected:
    // A layout "S" of these cell lines.
    SheetLayout& Layout(const std::vector<std::string>& cells)
    {
        std::vector<std::string> lines{"#S_Style", "", "#S_BasicCell", "{<-}", "#S_Cells"};
        lines.insert(lines.end(), cells.begin(), cells.end());
        lines.push_back("#End_Of_Ovl");
        table_ = std::make_unique<cmcGTex>();
        table_->OpenLines(lines);
        layout_ = std::make_unique<SheetLayout>(*table_, "S");
        layout_->SetMeasure([](const platform::Font&) { return std::make_unique<FixedCanvas>(); });
        return *layout_;
    }

    std::unique_ptr<cmcGTex> table_;
    std::unique_ptr<SheetLayout> layout_;
};

TEST_F(SheetLayoutTest, ASheetHoldsItsMostRowsAndNotOneMore)
{
    const struct {
        const char* name;
        std::vector<std::string> cells;
    } full[] = {
        {"a one-row loop", {":(LoopFrom 32767)", "x", ":(LoopTo)"}},
        {"a head row and a two-row loop", {"h", ":(LoopFrom 16383)", "a", "b", ":(LoopTo)"}},
    };
    for (const auto& c : full) {
        SCOPED_TRACE(c.name);
        SheetLayout& layout = Layout(c.cells);
        layout.AssignRows("S_Cells");
        EXPECT_EQ(layout.RowCount(), SheetLayout::kMaxRows);
    }
}

// The most cells, in the shown rows or behind them, with the last copied index at the top of
// the int range.
TEST_F(SheetLayoutTest, ASheetHoldsItsMostCellsUpToTheTopIndex)
{
    constexpr int kRows = SheetLayout::kMaxCells / 4;
    const std::string row = "{(%[" + std::to_string(std::numeric_limits<int>::max() - (kRows - 1)) + "])}a|b|c|d";
    const struct {
        const char* name;
        std::vector<std::string> cells;
        int spareRows;
    } full[] = {
        {"a one-row loop", {":(LoopFrom " + std::to_string(kRows) + ")", row, ":(LoopTo)"}, 0},
        {"spare rows behind one row", {row}, kRows},
    };
    for (const auto& c : full) {
        SCOPED_TRACE(c.name);
        SheetLayout& layout = Layout(c.cells);
        layout.BuildCells();
        layout.PrepareSpareRows(c.spareRows);
        ASSERT_EQ(layout.TableRowCount() * layout.ColCount(), SheetLayout::kMaxCells);
        EXPECT_EQ(layout.TableSlot(0, kRows - 1)->cell->index, std::numeric_limits<int>::max());
    }
}

using SheetLayoutDeathTest = SheetLayoutTest;

TEST_F(SheetLayoutDeathTest, ACellTableBeyondWhatASheetHoldsEndsTheProgram)
{
    const std::string fourCells = "a|b|c|d";
    std::string manyCells = "x";
    for (int c = 1; c < 201; ++c)
        manyCells += "|x";
    const std::string past = std::to_string(SheetLayout::kMaxCells / 4 + 1);
    const struct {
        const char* name;
        std::vector<std::string> cells;
        int spareRows;
    } cases[] = {
        {"a copied loop row past the top index", {":(LoopFrom 2)", "{(%[2147483647])}x", ":(LoopTo)"}, 0},
        {"a spare row past the top index", {"{(%[2147483647])}x"}, 2},
        {"a loop of wide rows within the most rows", {":(LoopFrom 32767)", manyCells, ":(LoopTo)"}, 0},
        {"a loop one row past the most cells", {":(LoopFrom " + past + ")", fourCells, ":(LoopTo)"}, 0},
        {"spare rows one row past the most cells", {fourCells}, std::stoi(past)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                SheetLayout& layout = Layout(c.cells);
                layout.BuildCells();
                layout.PrepareSpareRows(c.spareRows);
            },
            "Illegal Cell assign");
    }
}

TEST_F(SheetLayoutDeathTest, ALoopOfMoreRowsThanASheetHoldsEndsTheProgram)
{
    const struct {
        const char* name;
        std::vector<std::string> cells;
    } cases[] = {
        {"the largest count", {":(LoopFrom 2147483647)", "x", ":(LoopTo)"}},
        {"a count whose rows wrap the int range", {":(LoopFrom 1073741825)", "a", "b", ":(LoopTo)"}},
        {"one row past the most", {"h", ":(LoopFrom 32767)", "x", ":(LoopTo)"}},
        {"a nested loop past the most", {":(LoopFrom 2)", "a", ":(LoopFrom 40000)", "b", ":(LoopTo)"}},
        {"a row behind a full loop", {":(LoopFrom 32767)", "x", ":(LoopTo)", "z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(Layout(c.cells).BuildCells(), "Illegal Cell assign");
    }
}

// W and H cells size their column and row by the canvas, with four (one) units of room on
// either side; the unit is the print scale when printing. A copied loop row takes the height
// of the row above.
TEST_F(SheetLayoutTest, SizesComeFromTheCanvasInTheUnitOfThePrintScale)
{
    const struct {
        const char* name;
        bool printing;
        int scale;
        int unit;
    } cases[] = {
        {"screen", false, 5, 1},
        {"printer", true, 5, 5},
        {"a printer finer than the screen still counts whole units", true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SheetLayout& layout =
            Layout({"{W}Frequency|{}x|{H}Two\\nlines", ":(LoopFrom 2)", "{H}tall|{}|{}", ":(LoopTo)"});
        layout.SetPrinting(c.printing, c.scale);
        layout.BuildCells();
        EXPECT_EQ(layout.ColWidth(0), 90 + 8 * c.unit);
        EXPECT_EQ(layout.ColWidth(1), c.unit) << "no W cell in the column";
        EXPECT_EQ(layout.ColWidth(2), c.unit) << "H alone leaves the width";
        EXPECT_EQ(layout.RowHeight(0), 24 + 2 * c.unit);
        EXPECT_EQ(layout.RowHeight(1), 12 + 2 * c.unit);
        EXPECT_EQ(layout.RowHeight(2), layout.RowHeight(1)) << "a copied row";
        EXPECT_EQ(layout.TotalWidth(), 90 + 10 * c.unit);
        EXPECT_EQ(layout.TotalHeight(), 48 + 6 * c.unit);
    }
}

} // namespace
