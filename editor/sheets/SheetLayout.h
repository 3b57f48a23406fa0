#pragma once
#include "core/cmcCellObj.h"
#include "editor/sheets/clsSheeRowAtr.h"
#include "editor/sheets/clsSheetCellId.h"
#include "platform/Font.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Canvas;
}

namespace klonra {

class cmcGTex;

// The layout of one sheet, read from three text-table entries named after it
// ("<layout>_Style", "<layout>_BasicCell", "<layout>_Cells"): the style line, the row plan,
// the cell table and the column widths and row heights. Plain data: the sheet widget shows
// it, the cursor moves over it, and a kind of sheet changes how it is planned by overriding
// the hooks below (they run while BuildCells lays the sheet out).
//
// Layout language of "_Cells": one grid row per line, cells separated by "|" (the
// cell-definition language), up to the next key line. Lines starting with ':' hold
// directives in parentheses: (LoopFrom n) repeats the rows up to (LoopTo) n times in all,
// (SelectON) and (SelectOFF) say whether the rows planned next may be multi-selected. A
// one-row loop body is copied with the index raised by one per row; a longer body is parsed
// again for every pass, so channel counters go on counting. A plan of more than kMaxRows
// rows, or of none, a table of more than kMaxCells cells, and a copied index past the int
// range are fatal ("Illegal Cell assign"), as is a slot asked for outside the table
// ("Illegal Cell selection").
class SheetLayout {
public:
    enum MultiSelectMode : std::uint8_t { kMultiNone = 0, kMultiCell = 1, kMultiLine = 2 };
    enum StyleFlag : std::uint8_t { kPopupMode = 0x01, kNoPrint = 0x02 };
    // The most rows a sheet holds: far above any layout of ours (a memory bank has 138), low
    // enough that a runaway loop count ends with a message instead of eating the memory.
    static constexpr int kMaxRows = 32767;
    // The most cells (columns x rows, the rows behind the shown ones included): each is a
    // separate object of some 250 bytes, so the rows alone do not bound the table (a wide row
    // repeated up to kMaxRows would ask for gigabytes). 65,536 cells are about 16 MB, some 14
    // times the largest sheet of ours (the memory bank: 34 columns by 138 rows), and still
    // hold a one-column sheet of kMaxRows rows.
    static constexpr int kMaxCells = 65536;

    // A canvas that measures text in the font on the surface the sheet is laid out for (the
    // screen, or a printer's resolution).
    using Measure = std::function<std::unique_ptr<platform::Canvas>(const platform::Font& font)>;

    // table: where the layout's entries are read (not owned; it outlives the layout).
    SheetLayout(cmcGTex& table, std::string layoutName);
    virtual ~SheetLayout() = default;
    SheetLayout(const SheetLayout&) = delete;
    SheetLayout& operator=(const SheetLayout&) = delete;

    // ---- Set-up, before BuildCells -----------------------------------------------------------
    // The argument text of the sheet name ("" when none was given).
    virtual void SetArguments(const std::string& text);
    const std::string& Arguments() const { return arguments_; }
    void SetTable(cmcGTex& table) { table_ = &table; }
    cmcGTex& Texts() const { return *table_; }
    const std::string& LayoutName() const { return layoutName_; }
    void SetMeasure(Measure measure) { measure_ = std::move(measure); }
    // Printing: widths and heights start at the scale and grow by it (1 on screen).
    void SetPrinting(bool printing, int scale);
    bool Printing() const { return printing_; }
    int PrintScale() const { return printScale_; }
    // The unit of the sizes: the print scale when printing, else 1.
    int Scale() const { return printing_ ? printScale_ : 1; }
    void SetPrintFontHeight(int height) { printFontHeight_ = height; }
    // The settings' font size in percent (0: 100).
    void SetFontSizePercent(int percent) { fontSizePercent_ = percent; }
    void SetPopupMode(bool on);

    // ---- The hooks ----------------------------------------------------------------------------
    // One "(...)" group of the style line.
    virtual void StyleItem(const std::string& item);
    // One "(...)" group of a directive line of "_Cells".
    virtual void ListDirective(const std::string& directive);
    // Basic cell, row plan, cell table, sizes.
    virtual void BuildCells();
    // The row plan of the entry; sets the column and row counts.
    virtual void AssignRows(const std::string& entry);
    // Parses the cells of every row and sizes the columns and rows.
    virtual void LayoutCells(const std::string& entry);
    // Called before each row (cell) is laid out; empty here.
    virtual void OnLayoutRow(int row);
    virtual void OnLayoutCell(int col, int row);
    virtual std::string PrintTitle();
    virtual bool IsPrintable();

    // Reads the style line: each of its groups to StyleItem.
    void ReadStyle();
    void LoadBasicCell();
    // Raises the cell's column width and row height (as asked) to hold the text in the cell's
    // font, with the room the painting leaves around it.
    void FitToText(int col, int row, const std::string& text, bool width, bool height);

    // ---- Style --------------------------------------------------------------------------------
    const std::string& TitleString() const { return titleString_; }
    platform::TColor TitleColor() const { return titleColor_; }
    const std::optional<platform::Font>& TitleFont() const { return titleFont_; }
    int StyleFixedCols() const { return styleFixedCols_; }
    int StyleFixedRows() const { return styleFixedRows_; }
    int PrintFontRatio() const { return printFontRatio_; }
    std::uint8_t MultiSelect() const { return multiSelect_; }
    bool PopupMode() const { return (styleFlags_ & kPopupMode) != 0; }

    // ---- Rows and cells -----------------------------------------------------------------------
    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    // The "_Cells" line that grid row r shows.
    int RowLine(int row) const { return rows_.Line(row); }
    const clsSheeRowAtr& Rows() const { return rows_; }
    const cmcCellObj& BasicCell() const { return basicCell_; }
    int FirstSelectableCol() const { return firstSelectableCol_; }
    int FirstSelectableRow() const { return firstSelectableRow_; }
    bool HasCells() const { return !cells_.empty(); }
    bool Contains(int col, int row) const;
    // A slot or its cell; a position outside the grid (or no table) is fatal.
    clsSheetCellId& CellSlot(int col, int row);
    const clsSheetCellId& CellSlot(int col, int row) const;
    cmcCellObj& CellAt(int col, int row);
    bool IsSelectable(int col, int row) const;
    int ColWidth(int col) const;
    int RowHeight(int row) const;
    int TotalWidth() const;
    int TotalHeight() const;

    // ---- The cell table behind the shown rows --------------------------------------------------
    // Rows the table has room for (at least the row count once built).
    int TableRowCount() const;
    // A slot of the table, also behind the shown rows; none outside it.
    clsSheetCellId* TableSlot(int col, int row);
    const clsSheetCellId* TableSlot(int col, int row) const;
    // Makes room for tableRows rows (never fewer than shown): the rows behind the shown ones
    // copy the row above, flags too, with the index raised by one. Fatal beyond kMaxCells.
    void PrepareSpareRows(int tableRows);
    // Shows more or fewer of the table's rows (within it); a new row is as high as the last.
    void SetRowCount(int rows);

protected:
    // ---- What a hook may do while the rows are planned ---------------------------------------
    // The line being planned and the entry it is read from.
    int CurrentLine() const { return currentLine_; }
    const std::string& PlannedEntry() const { return plannedEntry_; }
    // The next lines are left out unread.
    void SkipLines(int count) { linesToSkip_ = count; }
    // Opens a loop at the current line (a count below 1 loops once); the rows planned until
    // its LoopTo are repeated.
    void OpenLoop(int count);
    void SetSelectState(bool multiSelectable) { selectState_ = multiSelectable ? 1 : 0; }
    void SetRowFlags(int row, std::uint8_t flags) { rows_.SetFlags(row, flags); }
    // Channel counter n (@ch<n>) of the cells parsed next.
    void SetChannelCounter(int n, int value);

private:
    // Adds a row entry; fatal once the plan would hold more rows than a sheet can.
    void PlanRow(int line);
    // Repeats the loop body count - 1 more times.
    void RepeatLoop();
    void CopyRowAbove(int row, int cells);
    int ParseRow(const std::string& entry, int row);

    cmcGTex* table_;
    std::string layoutName_;
    std::string arguments_;
    Measure measure_;
    bool printing_ = false;
    int printScale_ = 1;
    int printFontHeight_ = 0;
    int fontSizePercent_ = 0;
    // Style.
    std::string titleString_;
    std::optional<platform::Font> titleFont_;
    platform::TColor titleColor_ = 0x80000011; // clGrayText
    int styleFixedCols_ = 0;
    int styleFixedRows_ = 0;
    int printFontRatio_ = 100;
    std::uint8_t multiSelect_ = kMultiNone;
    std::uint8_t styleFlags_ = 0;
    int firstSelectableCol_ = 0;
    int firstSelectableRow_ = 0;
    // Row plan.
    clsSheeRowAtr rows_;
    std::string plannedEntry_;
    int currentLine_ = 0;
    int linesToSkip_ = 0;
    int loopStart_ = -1;
    int loopEnd_ = -1;
    int loopCount_ = -1;
    std::vector<int> loopBody_; // the lines of the rows planned since LoopFrom
    std::uint8_t selectState_ = 1;
    cmcCellObj::ChannelNumbers channels_ = {};
    // Cell table.
    cmcCellObj basicCell_;
    int colCount_ = 0;
    int rowCount_ = 0;
    std::vector<clsSheetCellId> cells_;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
};

} // namespace klonra
