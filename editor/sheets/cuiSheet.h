#pragma once
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcEvent.h"
#include "editor/cells/indActiveCell.h"
#include "editor/document/KlonraContext.h"
#include "editor/sheets/clsSheeRowAtr.h"
#include "editor/sheets/clsSheetCellId.h"
#include "platform/Font.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QMenu;
class QPaintDevice;
class QPlainTextEdit;
class QWidget;
class cmcGTex;
class cuiGrid;
class cuiMenu;
namespace platform {
class ImageList;
class PaintCanvas;
} // namespace platform

// One spreadsheet-like page of Klonra: a grid of cells laid out from three text-table
// entries named after the layout ("<layout>_Style", "<layout>_BasicCell", "<layout>_Cells"),
// each cell painted and run by asking a behaviour function about it through a capsule. The
// sheet owns the layout, the cursor, the multi-selection, the in-place editor, the cell's
// pop-up menu and the painting; what a cell shows and what an edit does is the behaviour's.
//
// Layout language of "_Cells": one grid row per line, cells separated by "|" (the
// cell-definition language), up to the next key line. Lines starting with ':' hold
// directives in parentheses: (LoopFrom n) repeats the rows up to (LoopTo) n times in all,
// (SelectON) and (SelectOFF) say whether the rows planned next may be multi-selected. A
// one-row loop body is copied with the index raised by one per row; a longer body is parsed
// again for every pass, so channel counters go on counting.
//
// Nothing is built until Build; BuildCells alone lays out the cell table without any window
// (the model sheets and the tests use that). The sheet is a QObject only to be deleted later
// when it is closed from inside one of its own cells (Dispose). GUI thread only.
class cuiSheet : public QObject {
public:
    // The cell behaviour: asked with executeFlag 0 to evaluate (paint), 1 to run a cell.
    // Answers 0 (done), 1 (a pop-up list was opened) or 2 (open the in-place editor).
    using Behaviour = cmcCellBehaviour;

    enum MultiSelectMode : std::uint8_t { kMultiNone = 0, kMultiCell = 1, kMultiLine = 2 };
    // Style flags.
    enum StyleFlag : std::uint8_t { kPopupMode = 0x01, kNoPrint = 0x02 };
    // State bits.
    enum StateBit : std::uint8_t {
        kColumnChange = 0x01,    // cell selection is not checked
        kSelectionActive = 0x02, // a multi-selection is active
        kMouseHeld = 0x04,       // a mouse button other than the right one is down: acts as Shift
        kLineMarksClear = 0x08,  // no line mark is set
    };
    // Event keys of the capsule besides characters: a double click, Left and Right at the
    // edge; the function keys are their virtual-key code times 256 (F1 0x7000).
    static constexpr int kKeyDoubleClick = 256;
    static constexpr int kKeyLeftAtEdge = 0x2500;
    static constexpr int kKeyRightAtEdge = 0x2700;
    // A repeating cell stops after this many passes, whatever it asks.
    static constexpr int kMaxRepeatPasses = 256;

    // parent: the panel or window that shows the sheet (not owned). context: the cell that
    // opened a pop-up sheet, copied (or none). initialCellId and initialIndex: where to put
    // the cursor after building (0: nowhere). images: the mark images (8 warning, 9 error),
    // or none. Registers the bus listener; builds nothing.
    cuiSheet(QWidget* parent, const cmcCellCapsule* context, int initialCellId, int initialIndex, cmcGTex& table,
             std::string layoutName, std::shared_ptr<const platform::ImageList> images);
    // Removes the listener, sends event 1 with the grid, frees the windows and cells.
    ~cuiSheet() override;
    cuiSheet(const cuiSheet&) = delete;
    cuiSheet& operator=(const cuiSheet&) = delete;

    // Deletes the sheet now, or, while it is running a cell or a bus event (a cell that opens
    // another sheet closes this one from inside), hides it at once and deletes it once
    // control has left it.
    static void Dispose(cuiSheet* sheet);

    // ---- Virtual operations (the model sheets override some) --------------------------------
    // Keeps the argument text of the sheet name.
    virtual void SetArguments(const std::string& text);
    // Builds the window and the cells and restores the start position. Runs once.
    virtual void Build();
    // One "(...)" group of the style line.
    virtual void StyleItem(const std::string& item);
    // One "(...)" group of a directive line of "_Cells".
    virtual void ListDirective(const std::string& directive);
    // Basic cell, row plan, cell table, layout.
    virtual void BuildCells();
    virtual void LoadBasicCell();
    // The row plan of the entry; sets the column and row counts. A layout without rows or
    // columns is fatal ("Illegal Cell assign").
    virtual void AssignRows(const std::string& entry);
    // Parses the cells of every row and sizes the columns and rows.
    virtual void LayoutCells(const std::string& entry);
    // Called before each row (cell) is laid out; empty here.
    virtual void OnLayoutRow(int row);
    virtual void OnLayoutCell(int col, int row);
    virtual std::string PrintTitle();
    virtual bool IsPrintable();

    // ---- Names and set-up ---------------------------------------------------------------------
    void SetSheetName(const std::string& name) { sheetName_ = name; }
    const std::string& GetSheetName() const { return sheetName_; }
    const std::string& SheetName() const { return sheetName_; }
    // "" when none was given.
    const std::string& GetArguments() const { return arguments_; }
    const std::string& LayoutName() const { return layoutName_; }
    // Without one, Build takes indActiveCell::cellBehaviour with the sheet's own evaluator.
    void SetBehaviour(Behaviour behaviour, void* data);
    void SetPopupMode(bool on);
    // The printer whose canvas measures and whose resolution scales the layout (none: the
    // screen). Not owned.
    void SetPrinter(QPaintDevice* printer);
    void SetPrintFontHeight(int height) { printFontHeight_ = height; }
    // Where the cursor and the scroll position go after building (-1: none).
    void SetStartPosition(int col, int row, int leftCol, int topRow);
    // Top row and left column to the first ones; the current cell is selected again.
    void ScrollHome();
    // How much wider (higher) the parent must be to show every column (row).
    int ExtraWidth() const;
    int ExtraHeight() const;

    // ---- Cells ----------------------------------------------------------------------------------
    // A slot or its cell; a position outside the grid (or no table) is fatal
    // ("Illegal Cell selection").
    clsSheetCellId& CellSlot(int col, int row);
    cmcCellObj& CellAt(int col, int row);
    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    int ColWidth(int col) const;
    int RowHeight(int row) const;
    // The "_Cells" line that grid row r shows.
    int RowLine(int row) const { return rows_.Line(row); }
    const clsSheeRowAtr& Rows() const { return rows_; }
    const cmcCellObj& BasicCell() const { return basicCell_; }
    int FirstSelectableCol() const { return firstSelectableCol_; }
    int FirstSelectableRow() const { return firstSelectableRow_; }
    bool IsSelectable(int col, int row) const;

    // ---- Style --------------------------------------------------------------------------------
    const std::string& TitleString() const { return titleString_; }
    platform::TColor TitleColor() const { return titleColor_; }
    const std::optional<platform::Font>& TitleFont() const { return titleFont_; }
    int StyleFixedCols() const { return styleFixedCols_; }
    int StyleFixedRows() const { return styleFixedRows_; }
    int PrintFontRatio() const { return printFontRatio_; }
    std::uint8_t MultiSelect() const { return multiSelect_; }
    bool PopupMode() const { return (styleFlags_ & kPopupMode) != 0; }
    int PrintScale() const { return printScale_; }

    // ---- Window and cursor --------------------------------------------------------------------
    cuiGrid* Grid() const;
    QWidget* Frame() const;
    QLabel* TitleLabel() const;
    QMenu* PopupMenu() const;
    cuiMenu* ContextMenu() const { return contextMenu_.get(); }
    QPlainTextEdit* Editor() const;
    bool EditorOpen() const { return editorOpen_; }
    bool GridEnabled() const;
    void FocusGrid();
    // The grid's current cell and scroll position; -1 before Build.
    int Col() const;
    int Row() const;
    int LeftCol() const;
    int TopRow() const;
    std::uint8_t State() const { return state_; }
    bool SelectionActive() const { return (state_ & kSelectionActive) != 0; }
    int AnchorCol() const { return anchorCol_; }
    int AnchorRow() const { return anchorRow_; }

    // ---- Painting, editing and selection -----------------------------------------------------
    // Paints one cell into its rectangle on the canvas: on the grid, or on a printer page when
    // a printer is set.
    void PaintCell(platform::PaintCanvas& canvas, int col, int row, const QRect& rect);
    // Runs a cell: the key (a character, 13 Enter, 256 double click, ...), a pop-up command
    // (a cell id) and, when given, a typed text (input kind 1), then follows what the
    // behaviour asks: a jump, a repeat, the in-place editor, a new multi-selection.
    void RunCell(int col, int row, int key, int popupCommand, const std::string* inputText);
    void MoveCursor(int dx, int dy);
    void JumpTo(int category, int cellId, int index);
    void SelectCell(int col, int row);
    void ExtendSelection(int newCol, int newRow);
    void ClearSelection();
    void UpdateContextMenu(int col, int row, bool force);
    // Opens the in-place editor on a cell with a text and its selection (start, length).
    void OpenEditor(int col, int row, const std::string& text, int selStart, int selLength);
    // Runs the editor's cell with its text, when it is open.
    void CommitEditor();
    // Closes the editor without running its cell.
    void CancelEditor();
    // Repaints the visible cells that match the mask against the capsule's cell.
    void RedrawRelated(const cmcCellObj& cell, int mask);

    // The capsule callbacks (data: the sheet) and the bus listener (data: the sheet).
    static void RedrawRelatedCallback(void* data, cmcCellCapsule& capsule, int mask);
    static void ReopenEditorCallback(void* data, cmcCellCapsule& capsule, int keepClosed);
    static void OnEvent(void* data, const cmcEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closed from inside (Dispose) and waiting to be deleted: it takes no more bus events.
    bool Disposed() const { return disposed_; }

    // ---- Fields the model sheets read and change ----------------------------------------------
    QPointer<QWidget> parent_;
    cmcGTex& table_;
    std::string layoutName_;
    std::unique_ptr<cmcCellCapsule> context_;
    std::shared_ptr<const platform::ImageList> images_;
    Behaviour behaviour_ = nullptr;
    void* behaviourData_ = nullptr;
    int initialCellId_;
    int initialIndex_;
    std::string arguments_;
    int building_ = 0;
    int lastMouseX_ = -1;
    int lastMouseY_ = -1;
    QPaintDevice* printer_ = nullptr;
    int printScale_ = 1;
    int printFontHeight_ = 0;
    int startCol_ = -1;
    int startRow_ = -1;
    int startLeftCol_ = -1;
    int startTopRow_ = -1;
    std::string sheetName_;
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

private:
    // Counts the sheet's own code running on the stack (cells, bus events), so that Dispose
    // knows when deleting at once would pull the object from under it.
    class BusyScope;

    void FillCapsule(cmcCellCapsule& capsule, int col, int row, const QRect& rect);
    // The selectable cell a T cell continues (itself otherwise).
    void OwnerOfT(int& col, int& row) const;
    bool Highlighted(int col, int row) const;
    // The first and the last column of the cells joined by "+" with (col, row).
    void JoinOf(int col, int row, int& owner, int& last);
    // visibleLeft: where the grid shows the rectangle from. A text line that would start
    // further left is laid out over the part in view instead, or, where it does not fit
    // there, shows as many whole characters of its start as do.
    void DrawCellContent(platform::PaintCanvas& canvas, int col, int row, const QRect& rect,
                         int visibleLeft = std::numeric_limits<int>::min());
    // The cell's content over the rectangle, drawn only inside the clip.
    void DrawClipped(platform::PaintCanvas& canvas, int col, int row, const QRect& rect, const QRect& clip,
                     int visibleLeft = std::numeric_limits<int>::min());
    void DrawPrintedMark(platform::PaintCanvas& canvas, bool error, int x, int y, int size);
    void SetSlotSelected(int col, int row, bool selected);
    void UpdateLineMarks();
    void CollapseSelection();
    void RepaintSelection();
    void FreeContextMenu();
    void ClearStatus();
    void PlaceEditor();
    // A rectangle on the grid's viewport in the coordinates of the editor's parent.
    QRect EditorGeometry(const QRect& onViewport) const;
    void Detach();

    // Grid events.
    void OnGridSelectCell(int col, int row, bool& canSelect);
    void OnGridKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    void OnGridMouseDown(Qt::MouseButton button, int x, int y);
    void OnGridMouseUp(Qt::MouseButton button);
    void OnGridMouseMove(int x, int y);
    void OnGridDblClick(int x, int y);
    void OnGridContextMenu(bool byKeyboard, QPoint globalPos);
    void OnGridTimedScroll(unsigned direction);
    void OnGridFocusIn();
    void OnGridFocusOut();

    QPointer<QWidget> frame_;
    QPointer<QFrame> titlePanel_;
    QPointer<QLabel> titleLabel_;
    QPointer<QFrame> gridPanel_;
    QPointer<cuiGrid> grid_;
    QPointer<QPlainTextEdit> editor_;
    const QObject* editorObject_ = nullptr; // the editor as the event filter sees it
    int editorCol_ = -1;
    int editorRow_ = -1;
    int editorOffsetY_ = 0; // of the editor below its cell's top
    int editorHeight_ = 0;
    bool editorOpen_ = false;
    bool committing_ = false;
    QPointer<QMenu> popupMenu_;
    KlonraContext menuContext_; // the context menu's texts and bus; outlives the menu
    std::unique_ptr<cuiMenu> contextMenu_;
    const cmcCellObj* lastMenuCell_ = nullptr; // compared only, never read
    std::string lastMenuName_;
    cmcCellCapsule paintCapsule_;
    indActiveCell activeCell_;
    int rememberedCol_ = 0;
    int rememberedRow_ = 0;
    int anchorCol_ = -1;
    int anchorRow_ = -1;
    std::uint8_t state_ = kLineMarksClear;
    int busy_ = 0;
    bool disposed_ = false;
};
