#pragma once
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcEvent.h"
#include "editor/cells/indActiveCell.h"
#include "editor/sheets/SheetCursor.h"
#include "editor/sheets/SheetLayout.h"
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

class QFrame;
class QLabel;
class QMenu;
class QPaintDevice;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

namespace platform {
class ImageList;
class PaintCanvas;
} // namespace platform

namespace klonra {

class cmcGTex;
class cuiGrid;
class cuiMenu;
struct KlonraContext;

// One spreadsheet-like page of Klonra: a grid of cells laid out from the text table (the
// SheetLayout, whose comment tells the layout language), each cell painted and run by asking a
// behaviour function about it through a capsule. The widget owns the windows, the in-place
// editor, the cell's pop-up menu and the painting; the layout and the cursor's moves and
// selection are plain parts it uses; what a cell shows and what an edit does is the
// behaviour's.
//
// Nothing is built until Build; BuildCells alone lays out the cell table without any window
// (the model sheets and the tests use that). The sheet is a QObject only to be deleted later
// when it is closed from inside one of its own cells (Dispose). GUI thread only.
class cuiSheet : public QObject {
public:
    // The cell behaviour: asked with executeFlag 0 to evaluate (paint), 1 to run a cell.
    using Behaviour = cmcCellBehaviour;

    // Event keys of the capsule besides characters: a double click, Left and Right at the
    // edge; the function keys are their virtual-key code times 256 (F1 0x7000).
    static constexpr int kKeyDoubleClick = 256;
    static constexpr int kKeyLeftAtEdge = 0x2500;
    static constexpr int kKeyRightAtEdge = 0x2700;
    // A repeating cell stops after this many passes, whatever it asks.
    static constexpr int kMaxRepeatPasses = 256;

    // parent: the panel or window that shows the sheet (not owned). context: the program's
    // (the layout is read from its text table; it outlives the sheet). opener: the cell that
    // opened a pop-up sheet, copied (or none). initialCellId and initialIndex: where to put the
    // cursor after building (0: nowhere). images: the mark images (8 warning, 9 error), or
    // none. Registers the bus listener; builds nothing.
    cuiSheet(QWidget* parent, const cmcCellCapsule* opener, int initialCellId, int initialIndex, KlonraContext& context,
             std::string layoutName, std::shared_ptr<const platform::ImageList> images);
    // Removes the listener, sends EvSheetClosing with the grid, frees the windows and cells.
    ~cuiSheet() override;
    cuiSheet(const cuiSheet&) = delete;
    cuiSheet& operator=(const cuiSheet&) = delete;

    // Deletes the sheet now, or, while it is running a cell or a bus event (a cell that opens
    // another sheet closes this one from inside), hides it at once and deletes it once
    // control has left it.
    static void Dispose(cuiSheet* sheet);

    // Builds the window and the cells and restores the start position. Runs once.
    virtual void Build();

    // ---- The layout (the model sheets plan theirs through its hooks) ----------------------------
    SheetLayout& Layout() { return *layout_; }
    const SheetLayout& Layout() const { return *layout_; }
    // Reads the layout from another table than the program's (a pop-up's built-in one).
    void SetLayoutTable(cmcGTex& table);
    void SetArguments(const std::string& text) { layout_->SetArguments(text); }
    void StyleItem(const std::string& item) { layout_->StyleItem(item); }
    void ListDirective(const std::string& directive) { layout_->ListDirective(directive); }
    // Basic cell, row plan, cell table, sizes; the grid takes the basic cell's colour and font.
    void BuildCells();
    void LoadBasicCell();
    void AssignRows(const std::string& entry) { layout_->AssignRows(entry); }
    void LayoutCells(const std::string& entry) { layout_->LayoutCells(entry); }
    std::string PrintTitle() { return layout_->PrintTitle(); }
    bool IsPrintable() { return layout_->IsPrintable(); }

    // ---- Names and set-up ---------------------------------------------------------------------
    void SetSheetName(const std::string& name) { sheetName_ = name; }
    const std::string& GetSheetName() const { return sheetName_; }
    const std::string& SheetName() const { return sheetName_; }
    // "" when none was given.
    const std::string& GetArguments() const { return layout_->Arguments(); }
    const std::string& LayoutName() const { return layout_->LayoutName(); }
    KlonraContext& Context() const { return context_; }
    // Without one, Build takes indActiveCell::cellBehaviour with the context as its data.
    void SetBehaviour(Behaviour behaviour, void* data);
    void SetPopupMode(bool on) { layout_->SetPopupMode(on); }
    // The printer whose canvas measures and whose resolution scales the layout (none: the
    // screen). Not owned.
    void SetPrinter(QPaintDevice* printer);
    void SetPrintFontHeight(int height) { layout_->SetPrintFontHeight(height); }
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
    clsSheetCellId& CellSlot(int col, int row) { return layout_->CellSlot(col, row); }
    cmcCellObj& CellAt(int col, int row) { return layout_->CellAt(col, row); }
    int ColCount() const { return layout_->ColCount(); }
    int RowCount() const { return layout_->RowCount(); }
    int ColWidth(int col) const { return layout_->ColWidth(col); }
    int RowHeight(int row) const { return layout_->RowHeight(row); }
    // The "_Cells" line that grid row r shows.
    int RowLine(int row) const { return layout_->RowLine(row); }
    const clsSheeRowAtr& Rows() const { return layout_->Rows(); }
    const cmcCellObj& BasicCell() const { return layout_->BasicCell(); }
    int FirstSelectableCol() const { return layout_->FirstSelectableCol(); }
    int FirstSelectableRow() const { return layout_->FirstSelectableRow(); }
    bool IsSelectable(int col, int row) const { return layout_->IsSelectable(col, row); }
    // The selectable cell of the row nearest to col (the left one on a tie), or -1.
    int NearestSelectableCol(int col, int row) const;

    // ---- Style --------------------------------------------------------------------------------
    const std::string& TitleString() const { return layout_->TitleString(); }
    platform::TColor TitleColor() const { return layout_->TitleColor(); }
    const std::optional<platform::Font>& TitleFont() const { return layout_->TitleFont(); }
    int StyleFixedCols() const { return layout_->StyleFixedCols(); }
    int StyleFixedRows() const { return layout_->StyleFixedRows(); }
    int PrintFontRatio() const { return layout_->PrintFontRatio(); }
    std::uint8_t MultiSelect() const { return layout_->MultiSelect(); }
    bool PopupMode() const { return layout_->PopupMode(); }
    int PrintScale() const { return layout_->PrintScale(); }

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
    std::uint8_t State() const { return cursor_.State(); }
    bool SelectionActive() const { return cursor_.SelectionActive(); }
    int AnchorCol() const { return cursor_.AnchorCol(); }
    int AnchorRow() const { return cursor_.AnchorRow(); }

    // ---- Painting, editing and selection -----------------------------------------------------
    // Paints one cell into its rectangle on the canvas: on the grid, or on a printer page when
    // a printer is set.
    void PaintCell(platform::PaintCanvas& canvas, int col, int row, const QRect& rect);
    // Paints joined cells that lie side by side on a printer page as one cell over rect, so
    // that no edge runs through their text. A run that is not the whole join (the fixed part
    // repeated on a later page) shows a text line only where it fits the run whole.
    void PrintCell(platform::PaintCanvas& canvas, int owner, int row, const QRect& rect, bool whole);
    // The first and the last column of the cells joined by "+" with (col, row).
    void JoinOf(int col, int row, int& owner, int& last);
    // The width of the rules printed on paper, in printer pixels: thick enough to print.
    int PrintRuleWidth() const;
    // Runs a cell: the key (a character, 13 Enter, 256 double click, ...), a pop-up command
    // (a cell id) and, when given, a typed text (InputKind::kTyped), then follows what the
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
    // A kind of sheet brings its own layout.
    cuiSheet(QWidget* parent, const cmcCellCapsule* opener, int initialCellId, int initialIndex, KlonraContext& context,
             std::unique_ptr<SheetLayout> layout, std::shared_ptr<const platform::ImageList> images);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closed from inside (Dispose) and waiting to be deleted: it takes no more bus events.
    bool Disposed() const { return disposed_; }
    // Called once the cells are laid out, before the grid takes their sizes; nothing here.
    virtual void OnCellsLaidOut();
    // The behaviour evaluates a cell, with the sheet's data word; the opening cell's capsule.
    bool HasBehaviour() const { return behaviour_ != nullptr; }
    void Evaluate(cmcCellCapsule& capsule);
    cmcCellCapsule* Opener() const { return opener_.get(); }

private:
    // Counts the sheet's own code running on the stack (cells, bus events), so that Dispose
    // knows when deleting at once would pull the object from under it.
    class BusyScope;

    void MeasureOnSurface();
    // The settings' font size to the layout; the basic cell's colour and font to the grid.
    void TakeFontSize();
    void ShowBasicCell();
    void Send(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer);
    void BuildWindow();
    void BuildTitle(QVBoxLayout& frameLayout);
    void HookGrid();
    void PlaceStartCursor();
    void FillCapsule(cmcCellCapsule& capsule, int col, int row, const QRect& rect);
    // Hands a choice of a pop-up list to the cell that opened it.
    bool HandBackChoice(cmcCellCapsule& capsule);
    // Follows a multi-selection the behaviour named, keeps the selection when it asked so, or
    // shrinks it to the cursor.
    void TakeSelection(const cmcCellCapsule& capsule, int workCol, int workRow);
    bool Highlighted(int col, int row) const;
    // visibleLeft: where the grid shows the rectangle from; a text line whose start would be
    // hidden is laid out over the part in view, or left out (PlaceTextLine).
    void DrawCellContent(platform::PaintCanvas& canvas, int col, int row, const QRect& rect,
                         int visibleLeft = std::numeric_limits<int>::min());
    // The cell's content over the rectangle, drawn only inside the clip.
    void DrawClipped(platform::PaintCanvas& canvas, int col, int row, const QRect& rect, const QRect& clip,
                     int visibleLeft = std::numeric_limits<int>::min());
    void DrawMark(platform::PaintCanvas& canvas, const cmcCellObj& cell, const QRect& rect, std::int64_t textRight);
    void DrawPrintedMark(platform::PaintCanvas& canvas, bool error, int x, int y, int size);
    void CollapseSelection();
    void FreeContextMenu();
    void ClearStatus();
    void PlaceEditor();
    // Hides the editor, leaving the keyboard with the grid.
    void HideEditor();
    QPlainTextEdit& EnsureEditor();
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

    QPointer<QWidget> parent_;
    KlonraContext& context_;
    std::unique_ptr<SheetLayout> layout_;
    SheetCursor cursor_;
    std::unique_ptr<cmcCellCapsule> opener_;
    std::shared_ptr<const platform::ImageList> images_;
    Behaviour behaviour_ = nullptr;
    void* behaviourData_ = nullptr;
    int initialCellId_;
    int initialIndex_;
    int building_ = 0;
    int lastMouseX_ = -1;
    int lastMouseY_ = -1;
    QPaintDevice* printer_ = nullptr;
    bool wholeLinesOnly_ = false;
    int startCol_ = -1;
    int startRow_ = -1;
    int startLeftCol_ = -1;
    int startTopRow_ = -1;
    std::string sheetName_;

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
    std::unique_ptr<cuiMenu> contextMenu_;
    const cmcCellObj* lastMenuCell_ = nullptr; // compared only, never read
    std::string lastMenuName_;
    cmcCellCapsule paintCapsule_;
    int busy_ = 0;
    bool disposed_ = false;
};

} // namespace klonra
