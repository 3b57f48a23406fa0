#pragma once
#include <cstdint>
#include <functional>

namespace klonra {

class SheetLayout;

// Where the cursor of a sheet goes and what is selected around it, on a laid-out sheet: the
// moves from selectable cell to selectable cell, the block selection between the anchor and
// the cursor, the line marks of a line-selecting sheet and which cells show highlighted. The
// cursor's own position is the caller's (the grid's); the selection lives in the layout's
// slot flags. Every slot whose look changes is handed to the repaint function.
class SheetCursor {
public:
    enum StateBit : std::uint8_t {
        kColumnChange = 0x01,    // cell selection is not checked
        kSelectionActive = 0x02, // a multi-selection is active
        kMouseHeld = 0x04,       // a mouse button other than the right one is down: acts as Shift
        kLineMarksClear = 0x08,  // no line mark is set
    };
    using RepaintFunction = std::function<void(int col, int row)>;

    // layout: the sheet's (outlives the cursor).
    explicit SheetCursor(SheetLayout& layout) : layout_(layout) {}

    void SetRepaint(RepaintFunction repaint) { repaint_ = std::move(repaint); }
    // Columns left of this one take no line mark (the fixed columns).
    void SetFirstMarkedCol(int col) { firstMarkedCol_ = col; }

    std::uint8_t State() const { return state_; }
    bool SelectionActive() const { return (state_ & kSelectionActive) != 0; }
    bool ColumnChange() const { return (state_ & kColumnChange) != 0; }
    bool MouseHeld() const { return (state_ & kMouseHeld) != 0; }
    void SetMouseHeld(bool held);
    int AnchorCol() const { return anchorCol_; }
    int AnchorRow() const { return anchorRow_; }
    void SetAnchor(int col, int row);
    // The cell the user chose last: moves across lines land near it.
    void Remember(int col, int row);

    // Where a move of dx columns or dy rows (dx wins) from (col, row) lands: step by step on
    // the next selectable cell along the line, wrapping round when asked; off the end of a line
    // (not in a pop-up) on the nearest line with a selectable cell, at the one nearest the
    // remembered cell. Stays where it is when nothing is found.
    void Target(int col, int row, int dx, int dy, bool wrap, int& toCol, int& toRow);

    // The cursor moves from (col, row) to (newCol, newRow): with shift, the block between the
    // anchor and the new cell is selected (where both cells may be multi-selected), else the
    // anchor follows and the selection goes.
    void Extend(int col, int row, int newCol, int newRow, bool shift);
    // No cell selected, no multi-selection.
    void Clear();
    // The selection shrinks to the cursor's cell, which becomes the anchor.
    void Collapse(int col, int row);
    // Selects the cells of the cell id whose index lies in low..high; the anchor goes to the
    // column workCol of the row of the range's other end from the work index.
    void SelectIndexRange(int cellId, int low, int high, int workIndex, int workCol);
    void SetSelected(int col, int row, bool selected);
    // Hands every selected or marked cell, and the cursor's, to the repaint function.
    void RepaintSelection(int col, int row);

    // Whether a cell shows highlighted with the cursor at (col, row).
    bool Highlighted(int col, int row, int cursorCol, int cursorRow) const;
    // The selectable cell a T cell continues (itself otherwise).
    void OwnerOfT(int& col, int& row) const;

private:
    void UpdateLineMarks();
    void Mark(int col, int row, bool on);
    void Repaint(int col, int row) const;

    SheetLayout& layout_;
    RepaintFunction repaint_;
    int firstMarkedCol_ = 0;
    int rememberedCol_ = 0;
    int rememberedRow_ = 0;
    int anchorCol_ = -1;
    int anchorRow_ = -1;
    std::uint8_t state_ = kLineMarksClear;
};

} // namespace klonra
