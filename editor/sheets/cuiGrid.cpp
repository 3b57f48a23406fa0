/*
 * Shows a scrolling grid of sized columns and rows, keeps a current cell, and hands the drawing
 * and the meaning of the cells to event handlers. Layout setters change the sizes or counts and
 * then call UpdateMetrics, which brings the fixed extent, the top-left, the current cell and the
 * scroll bars back into range and asks for a repaint. Painting and mouse hit-testing both walk the
 * bands from VisibleCols and VisibleRows, so they agree on where a cell lies. Keys, clicks and
 * drags go through MoveTo, which may ask OnSelectCell, then SetCurrent and ScrollIntoView;
 * scrolling meets in SetTopLeft, whichever side started it.
 */
#include "editor/sheets/cuiGrid.h"

#include "platform/Timer.h"
#include "platform/widgets/QtFont.h"
#include "platform/widgets/QtPaintCanvas.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace klonra {

namespace {

// The timed scroll's step while the mouse drags beyond an edge.
constexpr int kEdgeScrollMs = 60;
constexpr platform::TColor kLineColor = 0x8000000F; // clBtnFace

// The byte a key event types, when it types one: the code page's character, with Delete
// (which types nothing on the platform the program comes from) left out.
bool TypedByte(const QKeyEvent& event, char& ch)
{
    // Arrow and function keys carry no text, and composed input can carry several characters;
    // neither counts as one typed byte.
    const QString text = event.text();
    if (text.size() != 1)
        return false;
    const char16_t code = text.at(0).unicode();
    // Codes up to 0xFF pass unchanged, so U+00E9 becomes the byte 0xE9, which is negative where
    // char is signed. On refusal ch keeps the caller's value.
    if (code > 0xFF || code == 0x7F)
        return false;
    ch = static_cast<char>(code);
    return true;
}

} // namespace

cuiGrid::cuiGrid(platform::TimerFactory& timers, QWidget* parent) : QAbstractScrollArea(parent), timers_(timers)
{
    // ColCount and RowCount are the sizes of these vectors, so they must be filled before
    // UpdateMetrics runs: its clamps up to count - 1 need at least one column and one row.
    colWidths_.assign(5, defaultColWidth_);
    rowHeights_.assign(5, defaultRowHeight_);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and OnMouseMove would
    // miss plain hovering.
    viewport()->setMouseTracking(true);
    // Every pixel is painted by paintEvent: no erasing first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Bar values count columns and rows, not pixels, so a single step of 1 is one whole row.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    // Thumb tracking: the cells follow the thumb while it is dragged.
    verticalScrollBar()->setTracking(true);
    horizontalScrollBar()->setTracking(true);
    // Value 0 stands for the first scrolling row. With 2 fixed rows, value 3 makes row 5 the top
    // row.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { SetTopLeft(leftCol_, fixedRows_ + value); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { SetTopLeft(fixedCols_ + value, topRow_); });
    UpdateMetrics();
}

// Defined here because the header only forward-declares platform::Timer, and destroying the
// unique_ptr needs the complete type.
cuiGrid::~cuiGrid() = default;

// Replaces all three hooks at once. An empty focus hook is skipped, and an empty timedScroll
// leaves the edge scroll to the grid's own step in OnEdgeTimer.
void cuiGrid::SetFocusHooks(FocusHook focusIn, FocusHook focusOut, TimedScrollHook timedScroll)
{
    focusIn_ = std::move(focusIn);
    focusOut_ = std::move(focusOut);
    timedScroll_ = std::move(timedScroll);
}

// ---- Layout ---------------------------------------------------------------------------------

void cuiGrid::SetColCount(int count)
{
    // Columns that survive keep their own widths. The floor of 1 keeps ColCount() - 1 from going
    // negative in the limits below.
    colWidths_.resize(static_cast<std::size_t>(std::max(count, 1)), defaultColWidth_);
    fixedCols_ = std::min(fixedCols_, ColCount() - 1);
    // The current column is pulled in directly, so OnSelectCell is not asked when shrinking
    // removes it.
    col_ = std::min(col_, ColCount() - 1);
    UpdateMetrics();
}

void cuiGrid::SetRowCount(int count)
{
    rowHeights_.resize(static_cast<std::size_t>(std::max(count, 1)), defaultRowHeight_);
    fixedRows_ = std::min(fixedRows_, RowCount() - 1);
    row_ = std::min(row_, RowCount() - 1);
    UpdateMetrics();
}

void cuiGrid::SetFixedCols(int count)
{
    // One scrolling column remains at least: with 5 columns, a request for 9 gives 4.
    fixedCols_ = std::clamp(count, 0, ColCount() - 1);
    // A current column already among the scrolling ones stays; one that is now fixed moves to the
    // first scrolling column, without asking OnSelectCell. The view goes back to the start in
    // either case.
    col_ = std::max(col_, fixedCols_);
    leftCol_ = fixedCols_;
    UpdateMetrics();
}

void cuiGrid::SetFixedRows(int count)
{
    fixedRows_ = std::clamp(count, 0, RowCount() - 1);
    row_ = std::max(row_, fixedRows_);
    topRow_ = fixedRows_;
    UpdateMetrics();
}

void cuiGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = width;
    std::fill(colWidths_.begin(), colWidths_.end(), width);
    UpdateMetrics();
}

void cuiGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = height;
    std::fill(rowHeights_.begin(), rowHeights_.end(), height);
    UpdateMetrics();
}

int cuiGrid::ColWidth(int col) const
{
    // Out-of-range columns measure 0 rather than failing.
    return col >= 0 && col < ColCount() ? colWidths_[static_cast<std::size_t>(col)] : 0;
}

int cuiGrid::RowHeight(int row) const
{
    return row >= 0 && row < RowCount() ? rowHeights_[static_cast<std::size_t>(row)] : 0;
}

void cuiGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    colWidths_[static_cast<std::size_t>(col)] = width;
    UpdateMetrics();
}

void cuiGrid::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= RowCount())
        return;
    rowHeights_[static_cast<std::size_t>(row)] = height;
    UpdateMetrics();
}

void cuiGrid::SetGridLines(bool on)
{
    lines_ = on;
    UpdateMetrics();
}

void cuiGrid::SetColor(platform::TColor color)
{
    color_ = color;
    viewport()->update();
}

void cuiGrid::SetScrollBars(ScrollBars bars)
{
    // The bars' ranges are kept up even when hidden, so keys, MoveTo and SetTopLeft still scroll.
    scrollBars_ = bars;
    const Qt::ScrollBarPolicy policy = bars == kNoScrollBars ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setVerticalScrollBarPolicy(policy);
    setHorizontalScrollBarPolicy(policy);
    UpdateMetrics();
}

bool cuiGrid::ScrollBarsShown() const
{
    // Judged from the scroll range and not from the widgets: a largest start beyond the fixed
    // cells means that some of them do not fit.
    return scrollBars_ != kNoScrollBars && (maxTopRow_ > fixedRows_ || maxLeftCol_ > fixedCols_);
}

// The range is half-open and cut to the grid, so first >= last gives 0. Three columns of 64 with
// lines on span 195 pixels, the line after the last one included.
int cuiGrid::ColumnSpan(int first, int last) const
{
    int span = 0;
    for (int c = std::max(first, 0); c < std::min(last, ColCount()); ++c)
        span += ColWidth(c) + LineWidth();
    return span;
}

int cuiGrid::RowSpan(int first, int last) const
{
    int span = 0;
    for (int r = std::max(first, 0); r < std::min(last, RowCount()); ++r)
        span += RowHeight(r) + LineWidth();
    return span;
}

// The order matters: the fixed extent is clamped first, the room left beside it gives the largest
// top-left, and then the top-left and the bars are held to that. Clamping leftCol_ and topRow_
// here does not raise OnTopLeftChanged; SetTopLeft does that.
void cuiGrid::UpdateMetrics()
{
    // A call that arrives while another is running, for example through resizeEvent, returns at
    // once instead of recursing.
    if (updatingMetrics_)
        return;
    updatingMetrics_ = true;
    fixedCols_ = std::clamp(fixedCols_, 0, ColCount() - 1);
    fixedRows_ = std::clamp(fixedRows_, 0, RowCount() - 1);
    // The largest top row still fills the viewport below the fixed rows: from the last row
    // upward, as many rows as fit whole.
    const auto largestStart = [](int count, int fixed, int room, auto size) {
        // Example: 10 rows of 24 with lines take 25 each; with 1 fixed row and a viewport 130 high
        // the room is 105. Rows 9, 8, 7 and 6 use 100, a fifth would need 125, so the largest top
        // row is 6 and the bar runs from 0 to 5.
        int start = count;
        int used = 0;
        while (start - 1 >= fixed && used + size(start - 1) <= room) {
            used += size(start - 1);
            --start;
        }
        // When not even the last row fits, start is still count, and the limit makes the last row
        // the largest top. The result is at least fixed, which SetTopLeft's clamp relies on.
        return std::max(fixed, std::min(start, count - 1));
    };
    const int roomX = viewport()->width() - ColumnSpan(0, fixedCols_);
    const int roomY = viewport()->height() - RowSpan(0, fixedRows_);
    maxLeftCol_ = largestStart(ColCount(), fixedCols_, roomX, [this](int c) { return ColWidth(c) + LineWidth(); });
    maxTopRow_ = largestStart(RowCount(), fixedRows_, roomY, [this](int r) { return RowHeight(r) + LineWidth(); });
    leftCol_ = std::clamp(leftCol_, fixedCols_, maxLeftCol_);
    topRow_ = std::clamp(topRow_, fixedRows_, maxTopRow_);
    col_ = std::clamp(col_, 0, ColCount() - 1);
    row_ = std::clamp(row_, 0, RowCount() - 1);

    QScrollBar* vertical = verticalScrollBar();
    // With signals held back, setRange and setValue do not run the constructor's valueChanged
    // handlers, which would enter SetTopLeft in the middle of this calculation.
    const QSignalBlocker blockV(vertical);
    vertical->setRange(0, maxTopRow_ - fixedRows_);
    // Counts from topRow_, so it must follow the clamp above. A row taller than the room gives 0
    // visible rows, hence the floor of 1.
    vertical->setPageStep(std::max(1, VisibleRowCount()));
    vertical->setValue(topRow_ - fixedRows_);
    QScrollBar* horizontal = horizontalScrollBar();
    const QSignalBlocker blockH(horizontal);
    horizontal->setRange(0, maxLeftCol_ - fixedCols_);
    horizontal->setPageStep(std::max(1, VisibleColCount()));
    horizontal->setValue(leftCol_ - fixedCols_);
    updatingMetrics_ = false;
    viewport()->update();
}

// The last band may reach past the edge. With 1 fixed column, leftCol_ 3 and widths of 64 with
// lines, the bands are columns 0, 3 and 4 at 0, 65 and 130; as leftCol_ is at least fixedCols_, no
// column is listed twice.
std::vector<cuiGrid::Band> cuiGrid::VisibleCols() const
{
    std::vector<Band> bands;
    const int width = viewport()->width();
    int x = 0;
    for (int c = 0; c < fixedCols_ && x < width; ++c) {
        bands.push_back({c, x, ColWidth(c)});
        x += ColWidth(c) + LineWidth();
    }
    for (int c = leftCol_; c < ColCount() && x < width; ++c) {
        bands.push_back({c, x, ColWidth(c)});
        x += ColWidth(c) + LineWidth();
    }
    return bands;
}

std::vector<cuiGrid::Band> cuiGrid::VisibleRows() const
{
    std::vector<Band> bands;
    const int height = viewport()->height();
    int y = 0;
    for (int r = 0; r < fixedRows_ && y < height; ++r) {
        bands.push_back({r, y, RowHeight(r)});
        y += RowHeight(r) + LineWidth();
    }
    for (int r = topRow_; r < RowCount() && y < height; ++r) {
        bands.push_back({r, y, RowHeight(r)});
        y += RowHeight(r) + LineWidth();
    }
    return bands;
}

// ---- Position -------------------------------------------------------------------------------

void cuiGrid::SetTopLeft(int leftCol, int topRow)
{
    leftCol = std::clamp(leftCol, fixedCols_, maxLeftCol_);
    topRow = std::clamp(topRow, fixedRows_, maxTopRow_);
    // An unchanged position ends here, with no repaint and no event.
    if (leftCol == leftCol_ && topRow == topRow_)
        return;
    leftCol_ = leftCol;
    topRow_ = topRow;
    // Moves the bars and requests the repaint before the event, so a handler reads the new LeftCol
    // and TopRow.
    UpdateMetrics();
    if (OnTopLeftChanged)
        OnTopLeftChanged(*this);
}

int cuiGrid::VisibleColCount() const
{
    int x = ColumnSpan(0, fixedCols_);
    int count = 0;
    for (int c = leftCol_; c < ColCount(); ++c) {
        x += ColWidth(c);
        // Tested before the line is added, so a column counts as fully shown even when its line
        // falls outside. Two columns of 64 need 129 pixels here, while UpdateMetrics and
        // ScrollIntoView reckon with 130.
        if (x > viewport()->width())
            break;
        x += LineWidth();
        ++count;
    }
    return count;
}

int cuiGrid::VisibleRowCount() const
{
    int y = RowSpan(0, fixedRows_);
    int count = 0;
    for (int r = topRow_; r < RowCount(); ++r) {
        y += RowHeight(r);
        if (y > viewport()->height())
            break;
        y += LineWidth();
        ++count;
    }
    return count;
}

// Fixed cells are accepted here; the mouse handlers rule them out before calling. A refusal
// returns before anything changes, the scroll position included.
bool cuiGrid::MoveTo(int col, int row, bool select, bool show)
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return false;
    if (col != col_ || row != row_) {
        bool canSelect = true;
        if (select && OnSelectCell)
            OnSelectCell(*this, col, row, canSelect);
        if (!canSelect)
            return false;
        SetCurrent(col, row);
    }
    if (show)
        ScrollIntoView(col_, row_);
    return true;
}

void cuiGrid::SetCurrent(int col, int row)
{
    // The old cell has to be invalidated before col_ and row_ change, or its selected look would
    // stay on screen.
    InvalidateCell(col_, row_);
    col_ = col;
    row_ = row;
    InvalidateCell(col_, row_);
}

void cuiGrid::ScrollIntoView(int col, int row)
{
    int left = leftCol_;
    int top = topRow_;
    const int roomX = viewport()->width() - ColumnSpan(0, fixedCols_);
    const int roomY = viewport()->height() - RowSpan(0, fixedRows_);
    // A fixed column is in view at any scroll position, so it leaves the horizontal scroll alone.
    if (col >= fixedCols_) {
        if (col < left)
            left = col;
        // The smallest left column that still shows the whole column.
        while (left < col && ColumnSpan(left, col + 1) > roomX)
            ++left;
    }
    if (row >= fixedRows_) {
        if (row < top)
            top = row;
        // Example: with room 105, rows of 25 and top row 1, showing row 5 needs 125; top row 2
        // needs 100 and is taken. A row taller than the room ends the loop as the top row itself.
        while (top < row && RowSpan(top, row + 1) > roomY)
            ++top;
    }
    SetTopLeft(left, top);
}

// ---- Geometry -------------------------------------------------------------------------------

QRect cuiGrid::CellRect(int col, int row) const
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return {};
    // These cells lie between the fixed ones and the top-left, hidden by scrolling.
    if ((col >= fixedCols_ && col < leftCol_) || (row >= fixedRows_ && row < topRow_))
        return {};
    // Gives the same start as the bands, so an invalidated rectangle matches the one painted. A
    // partly visible cell gets its whole rectangle, not cut to the viewport.
    const int x = col < fixedCols_ ? ColumnSpan(0, col) : ColumnSpan(0, fixedCols_) + ColumnSpan(leftCol_, col);
    const int y = row < fixedRows_ ? RowSpan(0, row) : RowSpan(0, fixedRows_) + RowSpan(topRow_, row);
    if (x >= viewport()->width() || y >= viewport()->height())
        return {};
    return QRect(x, y, ColWidth(col), RowHeight(row));
}

bool cuiGrid::MouseCell(int x, int y, int& col, int& row) const
{
    col = -1;
    row = -1;
    // The same walk as the painting, run backwards from the point.
    for (const Band& band : VisibleCols()) {
        // The line pixel belongs to no band: a first column of 64 covers 0 to 63, and a point at
        // 64 finds no cell.
        if (x >= band.start && x < band.start + band.size) {
            col = band.index;
            break;
        }
    }
    for (const Band& band : VisibleRows()) {
        if (y >= band.start && y < band.start + band.size) {
            row = band.index;
            break;
        }
    }
    // A point that hits a column but no row, or the reverse, reports neither.
    if (col < 0 || row < 0) {
        col = -1;
        row = -1;
        return false;
    }
    return true;
}

void cuiGrid::InvalidateCell(int col, int row)
{
    // The observer is told even about cells that are out of view and cause no repaint.
    if (invalidateObserver_)
        invalidateObserver_(col, row);
    const QRect rect = CellRect(col, row);
    if (!rect.isEmpty())
        viewport()->update(rect);
}

void cuiGrid::InvalidateGrid()
{
    viewport()->update();
}

// ---- Forwarded operations -------------------------------------------------------------------

void cuiGrid::MoveColumn(int from, int to)
{
    if (from < 0 || to < 0 || from >= ColCount() || to >= ColCount())
        return;
    const int width = colWidths_[static_cast<std::size_t>(from)];
    // Erasing first makes to the column's final index: widths A B C D moved from 0 to 2 become B C
    // A D. The grid moves just the width; contents are the handler's matter.
    colWidths_.erase(colWidths_.begin() + from);
    colWidths_.insert(colWidths_.begin() + to, width);
    UpdateMetrics();
    if (OnColumnMoved)
        OnColumnMoved(*this, from, to);
}

void cuiGrid::MoveRow(int from, int to)
{
    if (from < 0 || to < 0 || from >= RowCount() || to >= RowCount())
        return;
    const int height = rowHeights_[static_cast<std::size_t>(from)];
    rowHeights_.erase(rowHeights_.begin() + from);
    rowHeights_.insert(rowHeights_.begin() + to, height);
    UpdateMetrics();
    if (OnRowMoved)
        OnRowMoved(*this, from, to);
}

std::string cuiGrid::GetEditMask(int col, int row)
{
    // The grid stores no cell text, so without a handler the result is empty.
    std::string text;
    if (OnGetEditMask)
        OnGetEditMask(*this, col, row, text);
    return text;
}

std::string cuiGrid::GetEditText(int col, int row)
{
    std::string text;
    if (OnGetEditText)
        OnGetEditText(*this, col, row, text);
    return text;
}

void cuiGrid::SetEditText(int col, int row, const std::string& text)
{
    if (OnSetEditText)
        OnSetEditText(*this, col, row, text);
}

// ---- Painting -------------------------------------------------------------------------------

void cuiGrid::paintEvent(QPaintEvent* event)
{
    const QRect damaged = event->rect();
    // Kept for the length of the paint so that a draw handler can read DamagedRect(); both ways
    // out clear it again.
    damaged_ = damaged;
    QPainter painter(viewport());
    const QPalette palette = viewport()->palette();
    painter.fillRect(damaged, platform::ToQColor(color_, palette));
    const std::vector<Band> cols = VisibleCols();
    const std::vector<Band> rows = VisibleRows();
    if (lines_) {
        const QColor line = platform::ToQColor(kLineColor, palette);
        for (const Band& band : cols)
            painter.fillRect(QRect(band.start + band.size, 0, 1, viewport()->height()) & damaged, line);
        for (const Band& band : rows)
            painter.fillRect(QRect(0, band.start + band.size, viewport()->width(), 1) & damaged, line);
    }
    if (!OnDrawCell) {
        damaged_ = QRect();
        return;
    }
    platform::QtPaintCanvas canvas(painter, palette);
    for (const Band& r : rows) {
        // QRect::bottom() is the last pixel inside, while start + size is the first one past the
        // band, hence <= on one side and > on the other. With damage from 25 to 34, a band of 24
        // at 0 is skipped and one at 25 is painted.
        if (r.start + r.size <= damaged.top() || r.start > damaged.bottom())
            continue;
        for (const Band& c : cols) {
            if (c.start + c.size <= damaged.left() || c.start > damaged.right())
                continue;
            unsigned state = 0;
            // The bits combine: a current cell among the fixed ones carries kFixed and kSelected
            // together, while kFocused comes only along with kSelected.
            if (c.index < fixedCols_ || r.index < fixedRows_)
                state |= kFixed;
            if (c.index == col_ && r.index == row_) {
                state |= kSelected;
                if (hasFocus())
                    state |= kFocused;
            }
            // Keeps painter settings changed for one cell from reaching the next.
            painter.save();
            OnDrawCell(*this, canvas, c.index, r.index, QRect(c.start, r.start, c.size, r.size), state);
            painter.restore();
        }
    }
    damaged_ = QRect();
}

void cuiGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateMetrics();
}

void cuiGrid::scrollContentsBy(int, int)
{
    // The scroll bars move whole columns and rows through SetTopLeft, which repaints.
}

// ---- Keys -----------------------------------------------------------------------------------

void cuiGrid::keyPressEvent(QKeyEvent* event)
{
    // Stored before any event is raised, so handlers can ask InputModifiers().
    modifiers_ = event->modifiers();
    // A local copy that the handler may change: 0 skips navigation, another key code navigates as
    // that key. The typed byte below is read from the event itself, so OnKeyPress is still raised.
    int key = event->key();
    if (OnKeyDown)
        OnKeyDown(*this, key, event->modifiers());
    if (key != 0)
        NavigateByKey(key);
    char ch = 0;
    if (TypedByte(*event, ch) && OnKeyPress)
        OnKeyPress(*this, ch);
    event->accept();
}

void cuiGrid::keyReleaseEvent(QKeyEvent* event)
{
    modifiers_ = event->modifiers();
    int key = event->key();
    if (OnKeyUp)
        OnKeyUp(*this, key, event->modifiers());
    event->accept();
}

void cuiGrid::NavigateByKey(int key)
{
    int col = col_;
    int row = row_;
    switch (key) {
    case Qt::Key_Left:
        col = std::max(col - 1, fixedCols_);
        break;
    case Qt::Key_Right:
        col = std::min(col + 1, ColCount() - 1);
        break;
    case Qt::Key_Up:
        row = std::max(row - 1, fixedRows_);
        break;
    case Qt::Key_Down:
        row = std::min(row + 1, RowCount() - 1);
        break;
    case Qt::Key_PageUp:
        // A page is the number of whole rows now visible, at least 1 so that the key still moves
        // when a row is taller than the room. From row 9 with 4 visible rows it goes to row 5.
        row = std::max(row - std::max(1, VisibleRowCount()), fixedRows_);
        break;
    case Qt::Key_PageDown:
        row = std::min(row + std::max(1, VisibleRowCount()), RowCount() - 1);
        break;
    case Qt::Key_Home:
        col = fixedCols_;
        break;
    case Qt::Key_End:
        col = ColCount() - 1;
        break;
    default:
        return;
    }
    // Also reached when the cell does not change, as with Left in the first scrolling column;
    // MoveTo then just scrolls the current cell back into view.
    MoveTo(col, row, true, true);
}

// ---- Mouse ----------------------------------------------------------------------------------

void cuiGrid::mousePressEvent(QMouseEvent* event)
{
    modifiers_ = event->modifiers();
    const QPoint at = event->position().toPoint();
    lastMouse_ = at;
    // Focus comes first, so the focus-in hook runs before the cell moves and before OnMouseDown.
    if (focusPolicy() != Qt::NoFocus && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        int col = 0;
        int row = 0;
        if (MouseCell(at.x(), at.y(), col, row) && col >= fixedCols_ && row >= fixedRows_)
            MoveTo(col, row, true, true);
        // Set even when the press hit no scrolling cell or the move was refused, so a drag begun
        // on a fixed cell still selects once it reaches others.
        selecting_ = true;
    }
    if (OnMouseDown)
        OnMouseDown(*this, event->button(), event->modifiers(), at.x(), at.y());
}

void cuiGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    modifiers_ = event->modifiers();
    const QPoint at = event->position().toPoint();
    lastMouse_ = at;
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(*this, at.x(), at.y());
    // Qt sends a double click in place of the second press, so the mouse-down event is raised from
    // here too. selecting_ stays off, and moving on with the button held selects nothing.
    if (OnMouseDown)
        OnMouseDown(*this, event->button(), event->modifiers(), at.x(), at.y());
}

void cuiGrid::mouseMoveEvent(QMouseEvent* event)
{
    modifiers_ = event->modifiers();
    const QPoint at = event->position().toPoint();
    lastMouse_ = at;
    if (selecting_ && (event->buttons() & Qt::LeftButton) != 0) {
        if (viewport()->rect().contains(at)) {
            // Back inside, the pointer's own cell decides again and the timed steps end.
            StopEdgeTimer();
            int col = 0;
            int row = 0;
            if (MouseCell(at.x(), at.y(), col, row) && col >= fixedCols_ && row >= fixedRows_)
                MoveTo(col, row, true, true);
        } else if (edgeTimer_ == nullptr || !edgeTimer_->IsActive()) {
            // Created at the first drag outside the viewport and then reused. Start is skipped
            // while the timer is active, so further moves outside do not call it again.
            if (edgeTimer_ == nullptr) {
                edgeTimer_ = timers_.Create();
                edgeTimer_->SetHandler([this] { OnEdgeTimer(); });
            }
            edgeTimer_->Start(kEdgeScrollMs);
        }
    }
    if (OnMouseMove)
        OnMouseMove(*this, event->modifiers(), at.x(), at.y());
}

void cuiGrid::mouseReleaseEvent(QMouseEvent* event)
{
    modifiers_ = event->modifiers();
    const QPoint at = event->position().toPoint();
    lastMouse_ = at;
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
        StopEdgeTimer();
    }
    if (OnMouseUp)
        OnMouseUp(*this, event->button(), event->modifiers(), at.x(), at.y());
}

void cuiGrid::OnEdgeTimer()
{
    if (!selecting_) {
        StopEdgeTimer();
        return;
    }
    // Left and up begin at the end of the fixed cells, not at 0. With 65 pixels of fixed column
    // and a viewport 300 high, a pointer at (30, 310) gives kLeft and kDown, 9 in all.
    unsigned direction = 0;
    if (lastMouse_.x() < ColumnSpan(0, fixedCols_))
        direction |= kLeft;
    else if (lastMouse_.x() >= viewport()->width())
        direction |= kRight;
    if (lastMouse_.y() < RowSpan(0, fixedRows_))
        direction |= kUp;
    else if (lastMouse_.y() >= viewport()->height())
        direction |= kDown;
    if (direction == 0)
        return;
    // The hook replaces the grid's own step entirely; without it the current cell moves one cell
    // per tick, diagonally when two bits are set.
    if (timedScroll_) {
        timedScroll_(direction);
        return;
    }
    int col = col_;
    int row = row_;
    if ((direction & kLeft) != 0)
        col = std::max(col - 1, fixedCols_);
    if ((direction & kRight) != 0)
        col = std::min(col + 1, ColCount() - 1);
    if ((direction & kUp) != 0)
        row = std::max(row - 1, fixedRows_);
    if ((direction & kDown) != 0)
        row = std::min(row + 1, RowCount() - 1);
    MoveTo(col, row, true, true);
}

void cuiGrid::StopEdgeTimer()
{
    if (edgeTimer_ != nullptr)
        edgeTimer_->Stop();
}

void cuiGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (OnContextMenu)
        OnContextMenu(*this, event->reason() == QContextMenuEvent::Keyboard, event->globalPos());
    event->accept();
}

// ---- Focus ----------------------------------------------------------------------------------

namespace {

// A menu that takes the keyboard for a while: a pop-up menu, or the menu bar opened from the
// keyboard (Alt, or a menu's Alt+letter). The grid keeps the focus in the user's eyes.
bool MenuTookTheKeyboard(const QFocusEvent& event)
{
    return event.reason() == Qt::PopupFocusReason || event.reason() == Qt::MenuBarFocusReason;
}

} // namespace

void cuiGrid::focusInEvent(QFocusEvent* event)
{
    // The menu that closes gives the keyboard back; the grid never lost it.
    if (!MenuTookTheKeyboard(*event) && focusIn_)
        focusIn_();
    QAbstractScrollArea::focusInEvent(event);
    // The draw state's kFocused bit follows hasFocus(), so the current cell must be drawn again
    // when the focus changes.
    viewport()->update(CellRect(col_, row_));
}

void cuiGrid::focusOutEvent(QFocusEvent* event)
{
    // For this reason the direct call further down is skipped, and the decision waits for the
    // application's next focus changes.
    if (event->reason() == Qt::MenuBarFocusReason) {
        // The menu bar gives the keyboard back, or on to another control when the user
        // clicks one: only then is the focus lost.
        auto watch = std::make_shared<QMetaObject::Connection>();
        *watch = connect(qApp, &QApplication::focusChanged, this, [this, watch](QWidget*, QWidget* now) {
            // The focus has merely reached the menu bar, so the watch goes on.
            if (qobject_cast<QMenuBar*>(now) != nullptr)
                return;
            // Ends the watch after one decision. The connection sits in a shared pointer because
            // the lambda is built before connect returns the handle it needs here. Focus going to
            // no widget at all also counts as lost.
            disconnect(*watch);
            if (now != this && focusOut_)
                focusOut_();
        });
    }
    if (!MenuTookTheKeyboard(*event) && focusOut_)
        focusOut_();
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update(CellRect(col_, row_));
}

} // namespace klonra
