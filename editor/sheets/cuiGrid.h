#pragma once
#include "platform/Font.h"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class PaintCanvas;
class Timer;
class TimerFactory;
} // namespace platform

namespace klonra {

// The grid on which every sheet is shown: columns and rows of individual widths and heights,
// fixed columns and rows that never scroll, a current cell, and scrolling by whole columns and
// rows. It draws nothing of its own beyond its background (and its lines when they are on):
// every cell is painted by the draw event, and only the cells inside the damaged rectangle are.
// Everything a sheet does with its cells it does through the events and hooks below; without
// an event the grid follows its own simple rule.
//
// Coordinates are the viewport's pixels. Columns and rows are numbered from 0 and include the
// fixed ones. GUI thread only.
class cuiGrid : public QAbstractScrollArea {
public:
    enum DrawState : unsigned { kSelected = 1, kFocused = 2, kFixed = 4 };
    // Direction bits of the timed scroll while the mouse drags beyond an edge.
    enum Direction : unsigned { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };
    enum ScrollBars { kNoScrollBars, kBothScrollBars };

    // The canvas paints on the viewport; the rectangle is the cell's.
    using DrawCellEvent = std::function<void(cuiGrid& grid, platform::PaintCanvas& canvas, int col, int row,
                                             const QRect& rect, unsigned state)>;
    // canSelect starts true; the event may clear it to refuse the move.
    using SelectCellEvent = std::function<void(cuiGrid& grid, int col, int row, bool& canSelect)>;
    using MovedEvent = std::function<void(cuiGrid& grid, int from, int to)>;
    using GetTextEvent = std::function<void(cuiGrid& grid, int col, int row, std::string& text)>;
    using SetTextEvent = std::function<void(cuiGrid& grid, int col, int row, const std::string& text)>;
    using NotifyEvent = std::function<void(cuiGrid& grid)>;
    // Key down with the Qt key code: setting it to 0 consumes the key.
    using KeyEvent = std::function<void(cuiGrid& grid, int& key, Qt::KeyboardModifiers modifiers)>;
    // A typed character as the byte of the code page (13 Enter, 8 Backspace, 27 Escape).
    using KeyPressEvent = std::function<void(cuiGrid& grid, char& ch)>;
    using MouseEvent =
        std::function<void(cuiGrid& grid, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)>;
    using MouseMoveEvent = std::function<void(cuiGrid& grid, Qt::KeyboardModifiers modifiers, int x, int y)>;
    using DblClickEvent = std::function<void(cuiGrid& grid, int x, int y)>;
    // A context menu asked by the keyboard (menu key) or the mouse, at a global position.
    using ContextMenuEvent = std::function<void(cuiGrid& grid, bool byKeyboard, QPoint globalPos)>;
    using FocusHook = std::function<void()>;
    using TimedScrollHook = std::function<void(unsigned direction)>;

    // timers: where the edge scroll's timer comes from (outlives the grid).
    explicit cuiGrid(platform::TimerFactory& timers, QWidget* parent = nullptr);
    ~cuiGrid() override;

    // ---- Events: all start empty -------------------------------------------------------------
    SelectCellEvent OnSelectCell;
    DrawCellEvent OnDrawCell;
    MovedEvent OnColumnMoved;
    MovedEvent OnRowMoved;
    GetTextEvent OnGetEditMask;
    GetTextEvent OnGetEditText;
    SetTextEvent OnSetEditText;
    NotifyEvent OnTopLeftChanged;
    KeyEvent OnKeyDown;
    KeyEvent OnKeyUp;
    KeyPressEvent OnKeyPress;
    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;
    MouseMoveEvent OnMouseMove;
    DblClickEvent OnDblClick;
    ContextMenuEvent OnContextMenu;

    // Focus gained and lost (a pop-up menu taking the keyboard is neither), and the timed
    // scroll while the mouse drags beyond the grid's edge.
    void SetFocusHooks(FocusHook focusIn, FocusHook focusOut, TimedScrollHook timedScroll);

    // ---- Layout ------------------------------------------------------------------------------
    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }
    // New columns and rows take the default size; at least 1 of each.
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    // Held to 0..count - 1. Moves the current cell and the top-left to the first scrolling cell.
    void SetFixedCols(int count);
    void SetFixedRows(int count);
    int DefaultColWidth() const { return defaultColWidth_; }
    int DefaultRowHeight() const { return defaultRowHeight_; }
    // Every column (row) takes the new default.
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);
    int ColWidth(int col) const;
    int RowHeight(int row) const;
    void SetColWidth(int col, int width);
    void SetRowHeight(int row, int height);
    // One-pixel lines between the cells; on at construction.
    void SetGridLines(bool on);
    int LineWidth() const { return lines_ ? 1 : 0; }
    // The background outside and under the cells.
    void SetColor(platform::TColor color);
    platform::TColor Color() const { return color_; }
    void SetScrollBars(ScrollBars bars);
    // True when a scroll bar is shown: the cells do not all fit.
    bool ScrollBarsShown() const;

    // ---- Position ----------------------------------------------------------------------------
    int Col() const { return col_; }
    int Row() const { return row_; }
    int LeftCol() const { return leftCol_; }
    int TopRow() const { return topRow_; }
    // Scrolls, held to the scrolling range; the top-left event follows a change.
    void SetTopLeft(int leftCol, int topRow);
    // Scrolling columns (rows) fully shown from the left column (top row).
    int VisibleColCount() const;
    int VisibleRowCount() const;
    // Makes (col, row) current. With select the select event may refuse it (false); with show
    // the cell is scrolled into view. Moving to the current cell only scrolls it into view.
    // A position outside the grid is refused.
    bool MoveTo(int col, int row, bool select, bool show);

    // ---- Geometry ----------------------------------------------------------------------------
    // The cell's rectangle on the viewport; empty when the cell is scrolled out of view or
    // outside the grid.
    QRect CellRect(int col, int row) const;
    // The cell under a viewport point; false (col and row -1) where there is none.
    bool MouseCell(int x, int y, int& col, int& row) const;
    void InvalidateCell(int col, int row);
    void InvalidateGrid();
    // Sum of the widths (heights) of the columns (rows) first..last - 1 with their lines.
    int ColumnSpan(int first, int last) const;
    int RowSpan(int first, int last) const;

    // ---- The class library's operations, forwarded to their events --------------------------
    void MoveColumn(int from, int to);
    void MoveRow(int from, int to);
    std::string GetEditMask(int col, int row);
    std::string GetEditText(int col, int row);
    void SetEditText(int col, int row, const std::string& text);

    // The keyboard modifiers of the input event being handled (or the last one).
    Qt::KeyboardModifiers InputModifiers() const { return modifiers_; }
    // The rectangle being painted; empty outside painting.
    const QRect& DamagedRect() const { return damaged_; }

    // Test hook: told every cell that InvalidateCell is asked to repaint.
    void SetInvalidateObserver(std::function<void(int col, int row)> observer)
    {
        invalidateObserver_ = std::move(observer);
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // One visible band of a column or row: its number, start and size in pixels.
    struct Band {
        int index;
        int start;
        int size;
    };

    // Every setter ends here: the fixed extent, the largest left column and top row, the
    // scroll bars and a repaint follow from the sizes and the viewport.
    void UpdateMetrics();
    // The columns (rows) on the viewport, fixed ones first, each with its start.
    std::vector<Band> VisibleCols() const;
    std::vector<Band> VisibleRows() const;
    void ScrollIntoView(int col, int row);
    void SetCurrent(int col, int row);
    // Base rule of a key the key-down event left alone.
    void NavigateByKey(int key);
    void OnEdgeTimer();
    void StopEdgeTimer();

    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    bool lines_ = true;
    platform::TColor color_ = 0x80000005; // clWindow
    ScrollBars scrollBars_ = kBothScrollBars;
    int col_ = 0;
    int row_ = 0;
    int leftCol_ = 0;
    int topRow_ = 0;
    int maxLeftCol_ = 0;
    int maxTopRow_ = 0;
    bool updatingMetrics_ = false;
    bool selecting_ = false; // the left button drags a selection
    QPoint lastMouse_;
    Qt::KeyboardModifiers modifiers_;
    QRect damaged_;
    FocusHook focusIn_;
    FocusHook focusOut_;
    TimedScrollHook timedScroll_;
    platform::TimerFactory& timers_;
    std::unique_ptr<platform::Timer> edgeTimer_;
    std::function<void(int, int)> invalidateObserver_;
};

} // namespace klonra
