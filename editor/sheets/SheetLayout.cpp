/*
 * Turns a sheet's text entries into a row plan, a table of cells and the column and row sizes.
 * ReadStyle is a separate step and has to run before BuildCells, because the multi-select mode and
 * the print font ratio are used while building. BuildCells loads the basic cell, lets AssignRows
 * plan which text line each grid row shows, allocates the table and has LayoutCells fill and
 * measure it. The table is stored row by row and may hold more rows than are shown:
 * PrepareSpareRows adds them and SetRowCount moves the limit.
 */
#include "editor/sheets/SheetLayout.h"

#include "core/ColorFontText.h"
#include "core/TextRoutines.h"
#include "core/cmcGTex.h"
#include "editor/sheets/TextPlacement.h"
#include "platform/Canvas.h"
#include "platform/CodePage.h"
#include "platform/Fatal.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

namespace klonra {

namespace {

// The text of every "(...)" group of a line. Only single-byte characters are syntax: a lead
// byte and its trail byte are skipped whole.
std::vector<std::string> Groups(std::string_view line)
{
    // The groups are copied out, so the result does not depend on the line staying alive.
    std::vector<std::string> groups;
    std::size_t open = std::string_view::npos;
    for (std::size_t i = 0; i < line.size();) {
        if (platform::IsLeadByte(static_cast<std::uint8_t>(line[i])) && i + 1 < line.size()) {
            i += 2;
            continue;
        }
        // A '(' inside an open group is plain text and the first ')' closes it: "(a(b)" gives
        // "a(b". A group without its ')' is dropped.
        if (line[i] == '(' && open == std::string_view::npos) {
            open = i + 1;
        } else if (line[i] == ')' && open != std::string_view::npos) {
            groups.emplace_back(line.substr(open, i - open));
            open = std::string_view::npos;
        }
        ++i;
    }
    return groups;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The decimal at the start of the text (blanks skipped); 0 when there is none.
int Decimal(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // from_chars leaves the value alone when it fails, so text without a number, a leading '+' or
    // a number past the int range gives 0. Text after the digits is ignored: "12x" gives 12.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// What follows the first '=' of a style group ("" without one).
std::string ValueOf(std::string_view group)
{
    const std::size_t equals = group.find('=');
    return equals == std::string_view::npos ? std::string() : std::string(group.substr(equals + 1));
}

// A cell copied into the row below, one index further on.
void CopyDown(const cmcCellObj& above, cmcCellObj& cell)
{
    // The test comes first because raising the largest int would overflow.
    if (above.index == std::numeric_limits<int>::max())
        platform::Fatal("Illegal Cell assign");
    cell.Assign(above);
    ++cell.index;
}

// Before a table of rows x cols slots is allocated: fatal beyond the most a sheet holds.
void CheckCellCount(int cols, int rows)
{
    // The product is formed in long long so that it cannot wrap and pass. At 32767 rows, 2 columns
    // make 65534 cells and pass; 3 make 98301 and are fatal.
    if (static_cast<long long>(cols) * rows > SheetLayout::kMaxCells)
        platform::Fatal("Illegal Cell assign");
}

} // namespace

SheetLayout::SheetLayout(cmcGTex& table, std::string layoutName) : table_(&table), layoutName_(std::move(layoutName)) {}

// ---- Set-up ---------------------------------------------------------------------------------

void SheetLayout::SetArguments(const std::string& text)
{
    arguments_ = text;
}

void SheetLayout::SetPrinting(bool printing, int scale)
{
    printing_ = printing;
    // A scale below 1 is raised to 1, since sizes start at it and margins are multiplied by it.
    printScale_ = printing ? std::max(1, scale) : 1;
}

void SheetLayout::SetPopupMode(bool on)
{
    styleFlags_ = static_cast<std::uint8_t>(on ? styleFlags_ | kPopupMode : styleFlags_ & ~kPopupMode);
}

// ---- Style ----------------------------------------------------------------------------------

void SheetLayout::ReadStyle()
{
    for (const std::string& group : Groups(table_->GetLine(layoutName_ + "_Style", 0)))
        StyleItem(group);
}

void SheetLayout::StyleItem(const std::string& item)
{
    // Apart from NoPrint, items are matched by their beginning, so the order of the tests matters
    // if a new name starts like another one.
    if (StartsWith(item, "TitleString")) {
        const std::string value = ValueOf(item);
        if (!value.empty())
            titleString_ = value;
    } else if (StartsWith(item, "TitleColor")) {
        ParseColor(ValueOf(item), titleColor_);
    } else if (StartsWith(item, "TitleFont")) {
        // Parsing starts from a fresh default font, so a repeated item does not build on the one
        // before.
        titleFont_ = platform::DefaultFont();
        ParseFont(ValueOf(item), *titleFont_);
    } else if (StartsWith(item, "FixedCols")) {
        styleFixedCols_ = Decimal(ValueOf(item));
    } else if (StartsWith(item, "FixedRows")) {
        styleFixedRows_ = Decimal(ValueOf(item));
    } else if (item == "NoPrint") {
        styleFlags_ |= kNoPrint;
    } else if (StartsWith(item, "PrintFontRatio")) {
        printFontRatio_ = Decimal(ValueOf(item));
    } else if (StartsWith(item, "MultiSelect")) {
        const std::string value = ValueOf(item);
        // The value must match exactly; anything else, a missing '=' included, turns
        // multi-selection off.
        multiSelect_ = value == "Cell" ? kMultiCell : value == "Line" ? kMultiLine : kMultiNone;
    }
}

std::string SheetLayout::PrintTitle()
{
    return titleString_;
}

bool SheetLayout::IsPrintable()
{
    return (styleFlags_ & kNoPrint) == 0;
}

// ---- Row plan -------------------------------------------------------------------------------

void SheetLayout::ListDirective(const std::string& directive)
{
    // "LoopFrom 3" opens a loop with count 3. Without a blank and some text after it the directive
    // is ignored. LoopTo just notes the end; AssignRows does the repeating once the whole
    // directive line is read.
    if (StartsWith(directive, "LoopFrom")) {
        const std::size_t blank = directive.find(' ');
        if (blank == std::string::npos || blank + 1 >= directive.size())
            return;
        // A loop opened inside another restarts the loop: the rows planned so far stay once.
        OpenLoop(Decimal(std::string_view(directive).substr(blank + 1)));
    } else if (StartsWith(directive, "LoopTo")) {
        // Without an open loop there is nothing to end.
        if (loopStart_ >= 0)
            loopEnd_ = currentLine_;
    } else if (StartsWith(directive, "SelectON")) {
        selectState_ = 1;
    } else if (StartsWith(directive, "SelectOFF")) {
        selectState_ = 0;
    }
}

void SheetLayout::OpenLoop(int count)
{
    loopStart_ = currentLine_;
    loopCount_ = std::max(1, count);
    loopBody_.clear();
}

void SheetLayout::SetChannelCounter(int n, int value)
{
    // A counter number outside the array is ignored.
    if (n >= 0 && n < static_cast<int>(std::size(channels_)))
        channels_[n] = value;
}

void SheetLayout::PlanRow(int line)
{
    // A loop count near the top of the int range must neither grow the row table without end
    // nor wrap the row count.
    if (rowCount_ >= kMaxRows)
        platform::Fatal("Illegal Cell assign");
    // The select state of this moment is stored with the row, and LayoutCells reads it back much
    // later through Flags.
    rows_.Set(rowCount_++, line, selectState_);
}

void SheetLayout::RepeatLoop()
{
    for (int pass = 1; pass < loopCount_; ++pass) {
        for (const int bodyLine : loopBody_)
            PlanRow(bodyLine);
    }
}

// Plans the rows by counting cells only; the cells themselves are parsed later by ParseRow. A line
// starting with '#' is the one regular way out of the loop, so the entry has to be followed by
// one.
void SheetLayout::AssignRows(const std::string& entry)
{
    plannedEntry_ = entry;
    loopStart_ = loopEnd_ = loopCount_ = -1;
    loopBody_.clear();
    selectState_ = 1;
    linesToSkip_ = 0;
    rowCount_ = 0;
    colCount_ = 0;
    rows_.Clear();
    cmcCellObj counter;
    for (int i = 0;; ++i) {
        const std::string line = table_->GetLine(entry, i);
        if (!line.empty() && line[0] == '#')
            break;
        currentLine_ = i;
        // Skipping comes after the '#' test, so a large skip count cannot run past the end of the
        // entry, and before the ':' test, so skipped directives have no effect.
        if (linesToSkip_ > 0) {
            --linesToSkip_;
            continue;
        }
        if (!line.empty() && line[0] == ':') {
            for (const std::string& group : Groups(std::string_view(line).substr(1)))
                ListDirective(group);
            if (loopStart_ >= 0 && loopEnd_ >= 0 && loopCount_ > 0) {
                // The body's rows again, count - 1 more times, with the select state of now.
                RepeatLoop();
                loopStart_ = loopEnd_ = loopCount_ = -1;
                loopBody_.clear();
            }
            continue;
        }
        int cells = 0;
        std::string rest = line;
        // The body runs at least once, so an empty line still plans a row of one cell. No channel
        // counters are passed, which leaves them untouched for the real parse.
        do {
            rest = counter.Parse(rest, nullptr, &basicCell_, true, table_);
            ++cells;
        } while (!rest.empty());
        colCount_ = std::max(colCount_, cells);
        PlanRow(i);
        // Rows of an open loop are noted for RepeatLoop. A loop that is not closed by LoopTo
        // leaves its rows planned once.
        if (loopStart_ >= 0 && loopEnd_ < 0)
            loopBody_.push_back(i);
    }
    if (colCount_ == 0 || rowCount_ == 0)
        platform::Fatal("Illegal Cell assign");
}

// ---- Cell table -----------------------------------------------------------------------------

void SheetLayout::BuildCells()
{
    // The basic cell comes first because AssignRows and LayoutCells both pass it to Parse.
    LoadBasicCell();
    AssignRows(layoutName_ + "_Cells");
    CheckCellCount(colCount_, rowCount_);
    // Clearing before the resize gives fresh slots, so no cell or flag of an earlier build
    // survives.
    cells_.clear();
    cells_.resize(static_cast<std::size_t>(colCount_) * static_cast<std::size_t>(rowCount_));
    colWidths_.assign(static_cast<std::size_t>(colCount_), Scale());
    rowHeights_.assign(static_cast<std::size_t>(rowCount_), Scale());
    // Both start one past the end so that LayoutCells can lower them with min; they keep that
    // value when no cell is selectable.
    firstSelectableCol_ = colCount_;
    firstSelectableRow_ = rowCount_;
    LayoutCells(layoutName_ + "_Cells");
}

void SheetLayout::LoadBasicCell()
{
    std::string line = table_->GetLine(layoutName_ + "_BasicCell", 0);
    // A print font height replaces the percentage: 40 appends "{(Font=,,,40,,,)}", while height 0
    // with percentage 0 appends "{(Font=,,,%100,,,)}".
    if (printFontHeight_ != 0)
        line += "{(Font=,,," + std::to_string(printFontHeight_) + ",,,)}";
    else
        line += "{(Font=,,,%" + std::to_string(fontSizePercent_ > 0 ? fontSizePercent_ : 100) + ",,,)}";
    if (printing_ && printFontRatio_ != 100)
        line += "{(Font=,,,%" + std::to_string(printFontRatio_) + ",,,)}";
    basicCell_ = cmcCellObj();
    basicCell_.Parse(line, nullptr, nullptr, false, table_);
}

// Needs a finished row above, so row must be at least 1. The height is copied because LayoutCells
// does not measure copied rows; slot flags are left to LayoutCells.
void SheetLayout::CopyRowAbove(int row, int cells)
{
    for (int c = 0; c < cells; ++c)
        CopyDown(CellAt(c, row - 1), CellAt(c, row));
    rowHeights_[static_cast<std::size_t>(row)] = rowHeights_[static_cast<std::size_t>(row - 1)];
}

int SheetLayout::ParseRow(const std::string& entry, int row)
{
    int count = 0;
    std::string rest = table_->GetLine(entry, rows_.Line(row));
    do {
        rest = CellAt(count, row).Parse(rest, &channels_, &basicCell_, false, table_);
        // Cells beyond the planned column count are dropped, since CellAt would be fatal there.
        ++count;
    } while (!rest.empty() && count < colCount_);
    return count;
}

void SheetLayout::LayoutCells(const std::string& entry)
{
    std::vector<int> cellsInRow(static_cast<std::size_t>(rowCount_), 0);
    for (int r = 0; r < rowCount_; ++r) {
        OnLayoutRow(r);
        // Rows are copied when they show the same line as the row above. A plan of 3, 3, 3 parses
        // once and copies twice, raising the index by 1 and then 2; a plan of 3, 4, 3, 4 parses
        // all four rows.
        const bool copied = r > 0 && rows_.Line(r) == rows_.Line(r - 1);
        int count = 0;
        if (copied) {
            count = cellsInRow[static_cast<std::size_t>(r - 1)];
            CopyRowAbove(r, count);
        } else {
            count = ParseRow(entry, r);
        }
        cellsInRow[static_cast<std::size_t>(r)] = count;
        for (int c = 0; c < count; ++c) {
            OnLayoutCell(c, r);
            clsSheetCellId& slot = CellSlot(c, r);
            const cmcCellObj& cell = *slot.cell;
            if (!copied && cell.HasLayoutFlag(cmcCellObj::kFlagW | cmcCellObj::kFlagH))
                FitToText(c, r, cell.GetDispText(), cell.HasLayoutFlag(cmcCellObj::kFlagW),
                          cell.HasLayoutFlag(cmcCellObj::kFlagH));
            if (cell.HasCellFlag(cmcCellObj::kFlagS)) {
                // Column and row are lowered separately and need not belong to one cell:
                // selectable cells at (3, 0) and (1, 2) give column 1 and row 0.
                firstSelectableCol_ = std::min(firstSelectableCol_, c);
                firstSelectableRow_ = std::min(firstSelectableRow_, r);
            }
            slot.Set(clsSheetCellId::kMultiSelectable,
                     multiSelect_ != kMultiNone && (rows_.Flags(r) & clsSheeRowAtr::kMultiSelectable) != 0);
        }
    }
}

void SheetLayout::OnLayoutRow(int) {}

void SheetLayout::OnLayoutCell(int, int) {}

void SheetLayout::FitToText(int col, int row, const std::string& text, bool width, bool height)
{
    // Without a measuring function the sizes stay as they are.
    if (!measure_ || !Contains(col, row))
        return;
    const cmcCellObj& cell = CellAt(col, row);
    // The cell's own font wins over the basic cell's, then a default one. The const reference
    // keeps the temporary alive until the end of the method.
    const platform::Font& font = cell.font ? *cell.font : basicCell_.font ? *basicCell_.font : platform::Font();
    const std::unique_ptr<platform::Canvas> canvas = measure_(font);
    int textWidth = 0;
    int textHeight = 0;
    MultiLineTextExtent(*canvas, text, textWidth, textHeight);
    // The room the painting leaves around a cell's text.
    if (width) {
        int& columnWidth = colWidths_[static_cast<std::size_t>(col)];
        columnWidth = std::max(columnWidth, textWidth + 2 * kCellTextMargin * Scale());
    }
    if (height) {
        // Sizes only grow here, so the tallest text decides. At scale 3 a text 40 high asks for 40
        // + 2 * 3 = 46.
        int& rowHeight = rowHeights_[static_cast<std::size_t>(row)];
        rowHeight = std::max(rowHeight, textHeight + 2 * Scale());
    }
}

// ---- Rows and cells -------------------------------------------------------------------------

bool SheetLayout::Contains(int col, int row) const
{
    // The counts are set by AssignRows before the table exists, so the empty test keeps positions
    // from counting as inside too early.
    return !cells_.empty() && col >= 0 && row >= 0 && col < colCount_ && row < rowCount_;
}

clsSheetCellId& SheetLayout::CellSlot(int col, int row)
{
    // as_const picks the const overload; without it this method would call itself.
    return const_cast<clsSheetCellId&>(std::as_const(*this).CellSlot(col, row));
}

const clsSheetCellId& SheetLayout::CellSlot(int col, int row) const
{
    if (!Contains(col, row))
        platform::Fatal("Illegal Cell selection");
    // Row by row: with 4 columns, (2, 3) is slot 3 * 4 + 2 = 14.
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col)];
}

cmcCellObj& SheetLayout::CellAt(int col, int row)
{
    return *CellSlot(col, row).cell;
}

bool SheetLayout::IsSelectable(int col, int row) const
{
    return Contains(col, row) && CellSlot(col, row).cell->HasCellFlag(cmcCellObj::kFlagS);
}

int SheetLayout::ColWidth(int col) const
{
    return col >= 0 && col < static_cast<int>(colWidths_.size()) ? colWidths_[static_cast<std::size_t>(col)] : 0;
}

int SheetLayout::RowHeight(int row) const
{
    return row >= 0 && row < static_cast<int>(rowHeights_.size()) ? rowHeights_[static_cast<std::size_t>(row)] : 0;
}

int SheetLayout::TotalWidth() const
{
    int sum = 0;
    for (const int width : colWidths_)
        sum += width;
    return sum;
}

int SheetLayout::TotalHeight() const
{
    int sum = 0;
    for (const int height : rowHeights_)
        sum += height;
    return sum;
}

// ---- The table behind the shown rows --------------------------------------------------------

int SheetLayout::TableRowCount() const
{
    // Counted from the table, not from the shown rows: 20 slots in 4 columns are 5 rows even if 3
    // are shown. The test avoids dividing by zero before a plan exists.
    return colCount_ > 0 ? static_cast<int>(cells_.size()) / colCount_ : 0;
}

// The pointer is good until the table is resized or rebuilt, by PrepareSpareRows or BuildCells.
clsSheetCellId* SheetLayout::TableSlot(int col, int row)
{
    return const_cast<clsSheetCellId*>(std::as_const(*this).TableSlot(col, row));
}

const clsSheetCellId* SheetLayout::TableSlot(int col, int row) const
{
    if (col < 0 || row < 0 || col >= colCount_ || row >= TableRowCount())
        return nullptr;
    return &cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col)];
}

void SheetLayout::PrepareSpareRows(int tableRows)
{
    const int rows = std::max(tableRows, rowCount_);
    const int from = TableRowCount();
    // An empty table has no row to copy from, so this does nothing before BuildCells.
    if (rows <= from || from == 0)
        return;
    CheckCellCount(colCount_, rows);
    cells_.resize(static_cast<std::size_t>(colCount_) * static_cast<std::size_t>(rows));
    // Top to bottom, because a new row copies the one just filled: if the last row has index 9,
    // the next two get 10 and 11.
    for (int r = from; r < rows; ++r) {
        for (int c = 0; c < colCount_; ++c) {
            const clsSheetCellId& above = *TableSlot(c, r - 1);
            clsSheetCellId& slot = *TableSlot(c, r);
            CopyDown(*above.cell, *slot.cell);
            slot.flags = above.flags;
        }
    }
}

void SheetLayout::SetRowCount(int rows)
{
    rows = std::clamp(rows, 0, TableRowCount());
    // Read before the resize, which may drop the last row. Heights cut off are not kept: 10, 20,
    // 30 shrunk to one row and grown back to three become 10, 10, 10. The cells stay in the table.
    const int height = rowHeights_.empty() ? 1 : rowHeights_.back();
    rowHeights_.resize(static_cast<std::size_t>(rows), height);
    rowCount_ = rows;
}

} // namespace klonra
