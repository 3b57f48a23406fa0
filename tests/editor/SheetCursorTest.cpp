// The cursor's moves and the selection on a laid-out sheet, without any window: where a move
// lands, the block between anchor and cursor, the line marks, and that every slot whose look
// changed is repainted.
#include "editor/sheets/SheetCursor.h"

#include "core/cmcGTex.h"
#include "editor/sheets/SheetLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace klonra;

namespace {

using Cell = std::pair<int, int>;

class SheetCursorTest : public testing::Test {
protected:
    // A layout "S" with the style line and these cell lines, laid out.
    SheetLayout& Layout(const std::vector<std::string>& cells, const std::string& style = "")
    {
        std::vector<std::string> lines{"#S_Style", style, "#S_BasicCell", "{<-}", "#S_Cells"};
        lines.insert(lines.end(), cells.begin(), cells.end());
        lines.push_back("#End_Of_Ovl");
        table_ = std::make_unique<cmcGTex>();
        table_->OpenLines(lines);
        layout_ = std::make_unique<SheetLayout>(*table_, "S");
        layout_->ReadStyle();
        layout_->BuildCells();
        cursor_ = std::make_unique<SheetCursor>(*layout_);
        cursor_->SetRepaint([this](int col, int row) { repainted_.insert({col, row}); });
        return *layout_;
    }
    std::set<Cell> With(clsSheetCellId::Flag flag) const
    {
        std::set<Cell> cells;
        for (int r = 0; r < layout_->RowCount(); ++r)
            for (int c = 0; c < layout_->ColCount(); ++c)
                if (layout_->CellSlot(c, r).Has(flag))
                    cells.insert({c, r});
        return cells;
    }

    std::unique_ptr<cmcGTex> table_;
    std::unique_ptr<SheetLayout> layout_;
    std::unique_ptr<SheetCursor> cursor_;
    std::set<Cell> repainted_;
};

// Selectable cells: row 0 columns 1 and 2, row 1 columns 0 and 3, row 3 columns 1 and 3.
const std::vector<std::string> kScattered{"h|{S}a|{S}b|c", "{S}d|e|f|{S}g", "h|h|h|h", "x|{S}y|z|{S}w"};
// Selectable cells: the corners and the middle.
const std::vector<std::string> kCorners{"{S}a|b|{S}c", "d|{S}e|f", "{S}g|h|{S}i"};

TEST_F(SheetCursorTest, AMoveLandsOnTheNextSelectableCell)
{
    const struct {
        const char* name;
        Cell from;
        int dx;
        int dy;
        bool popup;
        bool wrap;
        Cell remembered; // {-1, -1}: none
        Cell to;
        const std::vector<std::string>* cells = &kScattered;
    } cases[] = {
        {"along the row", {1, 0}, 1, 0, false, false, {-1, -1}, {2, 0}},
        {"off the row's end: the next column, nearest the remembered row",
         {2, 0},
         1,
         0,
         false,
         false,
         {-1, -1},
         {3, 1}},
        {"the remembered row decides", {2, 0}, 1, 0, false, false, {2, 3}, {3, 3}},
        {"down over cells that cannot be selected", {1, 0}, 0, 1, false, false, {-1, -1}, {1, 3}},
        {"a column move wins over a row move", {1, 0}, 1, 1, false, false, {-1, -1}, {2, 0}},
        {"a page down stops at the last one", {1, 0}, 0, 10, false, false, {-1, -1}, {1, 3}},
        {"at the edge it stays", {0, 1}, -1, 0, false, false, {-1, -1}, {0, 1}},
        {"a pop-up wraps round", {3, 1}, 1, 0, true, true, {-1, -1}, {0, 1}},
        {"a pop-up does not go on across the lines", {2, 0}, 1, 0, true, false, {-1, -1}, {2, 0}},
        {"no move", {1, 0}, 0, 0, false, false, {-1, -1}, {1, 0}},
        // Two cells equally near the remembered one: the first along the line wins.
        {"a tie across the columns: the upper row", {1, 1}, 1, 0, false, false, {1, 1}, {2, 0}, &kCorners},
        {"a tie across the rows: the left column", {1, 1}, 0, -1, false, false, {1, 1}, {0, 0}, &kCorners},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SheetLayout& layout = Layout(*c.cells);
        layout.SetPopupMode(c.popup);
        if (c.remembered.first >= 0)
            cursor_->Remember(c.remembered.first, c.remembered.second);
        Cell to;
        cursor_->Target(c.from.first, c.from.second, c.dx, c.dy, c.wrap, to.first, to.second);
        EXPECT_EQ(to, c.to);
    }
}

// Shift moves select exactly the block between the anchor and the new cell; a move without
// Shift leaves the new cell alone selected.
TEST_F(SheetCursorTest, ShiftSelectsTheBlockBetweenAnchorAndCursor)
{
    Layout({"{S}a|{S}b|{S}c", "{S}d|{S}e|{S}f", "{S}g|{S}h|{S}i"}, "(MultiSelect=Cell)");
    cursor_->SetAnchor(0, 0);
    cursor_->SetSelected(0, 0, true);
    const struct {
        const char* name;
        Cell from;
        Cell to;
        bool shift;
        std::set<Cell> selected;
        bool active;
    } steps[] = {
        {"a block", {0, 0}, {1, 1}, true, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, true},
        {"it shrinks back", {1, 1}, {0, 1}, true, {{0, 0}, {0, 1}}, true},
        {"it turns past the anchor", {0, 1}, {2, 0}, true, {{0, 0}, {1, 0}, {2, 0}}, true},
        {"without Shift the new cell alone", {2, 0}, {2, 2}, false, {{2, 2}}, false},
        {"the anchor followed", {2, 2}, {2, 1}, true, {{2, 1}, {2, 2}}, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const std::set<Cell> before = With(clsSheetCellId::kSelected);
        repainted_.clear();
        cursor_->Extend(step.from.first, step.from.second, step.to.first, step.to.second, step.shift);
        EXPECT_EQ(With(clsSheetCellId::kSelected), step.selected);
        EXPECT_EQ(cursor_->SelectionActive(), step.active);
        // Every cell that changed is repainted.
        for (const Cell& cell : before) {
            if (step.selected.count(cell) == 0) {
                EXPECT_EQ(repainted_.count(cell), 1u) << cell.first << "," << cell.second;
            }
        }
        for (const Cell& cell : step.selected) {
            if (before.count(cell) == 0) {
                EXPECT_EQ(repainted_.count(cell), 1u) << cell.first << "," << cell.second;
            }
        }
    }
}

// A line-selecting sheet marks every cell of a row that holds a selected cell, right of the
// fixed columns, and clears the marks with the selection.
TEST_F(SheetCursorTest, LinesWithASelectedCellAreMarkedRightOfTheFixedColumns)
{
    Layout({"{S}a|{S}b|{S}c", "{S}d|{S}e|{S}f", "{S}g|{S}h|{S}i"}, "(MultiSelect=Line)");
    cursor_->SetFirstMarkedCol(1);
    cursor_->SetAnchor(1, 0);
    cursor_->Extend(1, 0, 1, 1, true);
    EXPECT_EQ(With(clsSheetCellId::kLineMarked), (std::set<Cell>{{1, 0}, {2, 0}, {1, 1}, {2, 1}}));
    EXPECT_TRUE(repainted_.count({2, 1}) == 1) << "a marked cell is repainted";

    repainted_.clear();
    cursor_->Clear();
    EXPECT_TRUE(With(clsSheetCellId::kLineMarked).empty());
    EXPECT_TRUE(With(clsSheetCellId::kSelected).empty());
    EXPECT_FALSE(cursor_->SelectionActive());
    EXPECT_EQ(repainted_.count({2, 0}), 1u);
}

} // namespace
