/*
 * Shows a laid-out table of cells in a grid widget, paints or prints it, and runs a cell when the
 * user types, clicks, edits or picks a menu item on it. The layout object holds the cells and
 * their sizes, a cursor helper holds the marked block, and one behaviour function gives each cell
 * with an id its text, marks and actions, with a capsule carrying the data both ways. Build must
 * run before there is a window; it fills the layout first and copies counts and sizes into the
 * grid after that. Keys, mouse, menu and editor meet in RunCell, which calls the behaviour and
 * then obeys its requests to jump, repeat or open the editor. Because a cell may close its own
 * sheet, code that runs one checks disposed_ afterwards, and Dispose puts off the deletion while
 * the sheet is busy.
 */
#include "editor/sheets/cuiSheet.h"

#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/ColorFontText.h"
#include "editor/sheets/cuiMenu.h"
#include "editor/cells/indActiveCell.h"
#include "editor/document/KlonraContext.h"
#include "editor/document/indEnviron.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/TextPlacement.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/QtText.h"
#include "platform/widgets/QtCanvas.h"
#include "platform/widgets/QtFont.h"

#include <QAction>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPaintDevice>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace klonra {

namespace {

constexpr int kEditMenuCellId = CL_Menu_Edit_Top; // the main menu's item that mirrors the pop-up menu
// Longest text the in-place editor takes: OpenEditor cuts the cell's text to it, and the
// textChanged handler cuts what is typed or pasted beyond it.
constexpr int kEditorMaxLength = 1024;
constexpr int kPageSteps = 10;
// RunCell's pauses between repeated passes start here and shrink by kPauseStep: 30, 24, 18, 12, 6
// and then none, 90 in all in the clock's unit, so a long repetition soon runs at full speed.
constexpr int kFirstPause = 30;
constexpr int kPauseStep = 6;
constexpr int kWarningImage = 8;
constexpr int kErrorImage = 9;
constexpr int kFunctionKeyF1 = 0x70; // the virtual-key code of F1; the others follow it
// The behaviour's execute flag.
constexpr int kEvaluateFlag = 0;
constexpr int kExecuteFlag = 1;
// Bits of the capsule's block selection: the sheet has one; the behaviour names a new one.
constexpr std::uint8_t kBlockSelected = 0x01;
constexpr std::uint8_t kNewSelection = 0x02;
// On paper a cell of any colour but white gets this one background and white text, whatever its
// colour on the screen.
constexpr platform::TColor kPrintDark = 0x606060;
constexpr platform::TColor kScreenLine = 0x808080;

// Where a cell's warning or error mark goes.
enum class MarkPosition : std::uint8_t { kByTheText = 0, kLeft = 1, kRight = 2, kAfterTheText = 3 };

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta;
}

// Splits at each line feed and keeps empty pieces, so the result has at least one line: "" gives
// one empty line and "a\n" gives "a" and "". The callers add up line heights, so an empty piece
// still takes its room.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// The window colour counts as white too, so an ordinary cell prints on white paper even when the
// desktop's window colour is another one.
bool IsWhiteCell(platform::TColor color)
{
    return color == clWindow || color == clWhite;
}

} // namespace

// Marks the sheet as in use for the length of a call. The scopes nest, as a cell run from a bus
// event may run another, so it counts instead of setting a flag; Dispose deletes at once when the
// count is zero.
class cuiSheet::BusyScope {
public:
    explicit BusyScope(cuiSheet& sheet) : sheet_(sheet) { ++sheet_.busy_; }
    ~BusyScope() { --sheet_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    cuiSheet& sheet_;
};

// ---- Life ---------------------------------------------------------------------------------

cuiSheet::cuiSheet(QWidget* parent, const cmcCellCapsule* opener, int initialCellId, int initialIndex,
                   KlonraContext& context, std::string layoutName, std::shared_ptr<const platform::ImageList> images)
    : cuiSheet(parent, opener, initialCellId, initialIndex, context,
               std::make_unique<SheetLayout>(context.Texts(), std::move(layoutName)), std::move(images))
{
}

// cursor_ is built from *layout_, and members are initialised in the order of their declaration,
// so layout_ has to stay declared before cursor_ in the class.
cuiSheet::cuiSheet(QWidget* parent, const cmcCellCapsule* opener, int initialCellId, int initialIndex,
                   KlonraContext& context, std::unique_ptr<SheetLayout> layout,
                   std::shared_ptr<const platform::ImageList> images)
    : parent_(parent), context_(context), layout_(std::move(layout)), cursor_(*layout_), images_(std::move(images)),
      initialCellId_(initialCellId), initialIndex_(initialIndex)
{
    // The sheet fills a capsule of its own from the opener's and uses it as the context of its
    // cells for as long as it lives. A sheet opened without a capsule gives its cells a null
    // context.
    if (opener != nullptr) {
        opener_ = std::make_unique<cmcCellCapsule>();
        opener_->Assign(*opener);
    }
    MeasureOnSurface();
    if (cmcEvMan* bus = context_.Bus())
        bus->AddListener(&cuiSheet::OnEvent, this);
}

cuiSheet::~cuiSheet()
{
    if (cmcEvMan* bus = context_.Bus()) {
        // Off the bus first, so that no event reaches a sheet that is half gone. The closing event
        // names the sheet by its grid's address and goes out while the grid still exists; for a
        // sheet that was not built the address is null.
        bus->RemoveListener(&cuiSheet::OnEvent, this);
        bus->Send(EvSheetClosing, 0, reinterpret_cast<std::intptr_t>(grid_.data()));
    }
    // The editor's focus-out must not run a cell of a sheet that is going.
    editorOpen_ = false;
    if (editor_ != nullptr)
        editor_->removeEventFilter(this);
    // The menu object goes before the widgets: its destructor unties the items of popupMenu_ from
    // their cells, and popupMenu_ is a child of the grid, which dies with the frame.
    contextMenu_.reset();
    delete frame_.data();
}

// Ends a sheet from any place, also from inside a cell that the sheet is running. When it is idle
// it is deleted here; when it is busy it is detached and deleted later from the event loop, so
// that the calls still on the stack can read disposed_ and return. The caller must drop its
// pointer in both cases, and null is accepted.
void cuiSheet::Dispose(cuiSheet* sheet)
{
    if (sheet == nullptr)
        return;
    if (sheet->busy_ == 0) {
        delete sheet;
        return;
    }
    sheet->Detach();
    sheet->deleteLater();
}

void cuiSheet::Detach()
{
    // Both flags are set before the frame is hidden: hiding takes the focus from an open editor,
    // and CommitEditor would run a cell of this sheet if editorOpen_ were still true.
    disposed_ = true;
    editorOpen_ = false;
    if (cmcEvMan* bus = context_.Bus())
        bus->RemoveListener(&cuiSheet::OnEvent, this);
    if (frame_ != nullptr) {
        frame_->hide();
        // Out of the parent's layout, so that the next sheet takes the room at once.
        if (parent_ != nullptr && parent_->layout() != nullptr)
            parent_->layout()->removeWidget(frame_);
    }
}

void cuiSheet::Send(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer)
{
    if (cmcEvMan* bus = context_.Bus())
        bus->Send(type, pointer, integer);
}

// ---- Building -------------------------------------------------------------------------------

void cuiSheet::Build()
{
    // The grid is made once; a further call leaves the sheet as it stands.
    if (grid_ != nullptr)
        return;
    // A behaviour set before Build is kept; otherwise the cells get the standard one with the
    // program's context as its data.
    if (behaviour_ == nullptr)
        SetBehaviour(&indActiveCell::cellBehaviour, &context_);
    // While this is set PaintCell and PrintCell draw nothing, so a paint that comes in the middle
    // of the set-up finds no half-made state. It is cleared near the end, and the whole grid is
    // then invalidated to make up for the paints that were skipped.
    building_ = 1;
    layout_->ReadStyle();
    BuildWindow();

    BuildCells();

    grid_->SetGridLines(false);
    grid_->SetScrollBars(cuiGrid::kBothScrollBars);
    const int colCount = ColCount();
    const int rowCount = RowCount();
    grid_->SetColCount(colCount);
    grid_->SetRowCount(rowCount);
    for (int c = 0; c < colCount; ++c)
        grid_->SetColWidth(c, ColWidth(c));
    for (int r = 0; r < rowCount; ++r)
        grid_->SetRowHeight(r, RowHeight(r));
    // A negative count in the style fixes nothing.
    grid_->SetFixedCols(std::max(0, std::min(StyleFixedCols(), colCount - 1)));
    // At least one row stays free to scroll, as with the columns: 9 fixed rows asked for in a
    // sheet of 5 become 4, and -2 becomes 0. A sheet with no rows gives min(n, -1) and so 0 as
    // well.
    grid_->SetFixedRows(std::max(0, std::min(StyleFixedRows(), rowCount - 1)));
    cursor_.SetFirstMarkedCol(grid_->FixedCols());
    cursor_.SetRepaint([this](int col, int row) {
        if (grid_ != nullptr)
            grid_->InvalidateCell(col, row);
    });
    // Made once and refilled by UpdateContextMenu for the current cell. Its address also
    // identifies the sheet on the bus: OnEvent answers EvAskCurrentCell when the question names
    // this menu.
    popupMenu_ = new QMenu(grid_);

    // The cursor settles on a selectable cell near the top left.
    SelectCell(0, 0);
    MoveCursor(0, 1);
    MoveCursor(0, -1);
    MoveCursor(1, 0);
    MoveCursor(-1, 0);

    // Hooked after the settling moves above, so that those do not pass through OnGridSelectCell,
    // which would post selection events and touch the block. The start position below does go
    // through it.
    HookGrid();
    frame_->show();
    // Lay the new widgets out now: the start position below needs the grid's real size.
    for (QWidget* widget : {parent_.data(), frame_.data(), static_cast<QWidget*>(gridPanel_.data())}) {
        if (widget != nullptr && widget->layout() != nullptr)
            widget->layout()->activate();
    }

    PlaceStartCursor();
    // With no selectable cell under the cursor the sheet is for reading: the grid is disabled, and
    // GridEnabled tells callers so.
    if (!IsSelectable(grid_->Col(), grid_->Row()))
        grid_->setEnabled(false);
    // The first Shift move spans from where the cursor came to rest.
    cursor_.SetAnchor(grid_->Col(), grid_->Row());
    building_ = 0;
    grid_->InvalidateGrid();
    // Does nothing unless the grid already has the focus; otherwise OnGridFocusIn fills the menu
    // when the focus comes.
    UpdateContextMenu(grid_->Col(), grid_->Row(), false);
}

void cuiSheet::BuildWindow()
{
    // The widgets nest as frame_, then an optional title panel, then gridPanel_ with the grid in
    // it. frame_ is the root that the destructor deletes and Detach hides, so anything added to
    // the window should sit below it.
    frame_ = new QWidget(parent_);
    if (parent_ != nullptr) {
        QLayout* parentLayout = parent_->layout();
        // A parent without a layout gets a plain one with no margins. A parent that has one keeps
        // it, and the sheet is added at its end.
        if (parentLayout == nullptr) {
            parentLayout = new QVBoxLayout(parent_);
            parentLayout->setContentsMargins(0, 0, 0, 0);
        }
        parentLayout->addWidget(frame_);
    }
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    if (!TitleString().empty())
        BuildTitle(*frameLayout);
    gridPanel_ = new QFrame(frame_);
    auto* gridLayout = new QVBoxLayout(gridPanel_);
    gridLayout->setSpacing(0);
    // A pop-up list has a thin raised edge, an ordinary sheet a sunken one. These borders are part
    // of what ExtraWidth and ExtraHeight add to the size of the cells.
    if (PopupMode()) {
        gridPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        gridPanel_->setLineWidth(1);
        gridLayout->setContentsMargins(2, 2, 2, 2);
    } else {
        gridPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        gridPanel_->setLineWidth(2);
        gridLayout->setContentsMargins(0, 0, 0, 0);
    }
    grid_ = new cuiGrid(context_.services.Timers(), gridPanel_);
    grid_->setFrameShape(QFrame::NoFrame);
    gridLayout->addWidget(grid_);
    frameLayout->addWidget(gridPanel_, 1);
}

void cuiSheet::BuildTitle(QVBoxLayout& frameLayout)
{
    const std::optional<platform::Font>& titleFont = TitleFont();
    titlePanel_ = new QFrame(frame_);
    titlePanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    titlePanel_->setLineWidth(2);
    auto* titleLayout = new QVBoxLayout(titlePanel_);
    titleLayout->setContentsMargins(2, 0, 2, 0);
    titleLabel_ = new QLabel(titlePanel_);
    // The title is data from the layout: as plain text, characters such as "<" are shown and not
    // read as markup.
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (titleFont)
        titleLabel_->setFont(platform::ToQFont(*titleFont));
    titleLabel_->setText(platform::ToQString(TitleString()));
    // A label does not paint its palette's window colour by itself, so without this the title
    // colour set below would not show.
    titleLabel_->setAutoFillBackground(true);
    QPalette palette = titleLabel_->palette();
    palette.setColor(QPalette::Window, platform::ToQColor(TitleColor(), palette));
    if (titleFont)
        palette.setColor(QPalette::WindowText, platform::ToQColor(titleFont->color, palette));
    titleLabel_->setPalette(palette);
    titleLayout->addWidget(titleLabel_);
    // Read after the font is set, since the height follows from it: a font 16 pixels high gives a
    // panel of 26.
    titlePanel_->setFixedHeight(titleLabel_->fontMetrics().height() + 2 + 8);
    frameLayout.addWidget(titlePanel_);
}

void cuiSheet::HookGrid()
{
    grid_->OnSelectCell = [this](cuiGrid&, int col, int row, bool& canSelect) {
        OnGridSelectCell(col, row, canSelect);
    };
    grid_->OnDrawCell = [this](cuiGrid& grid, platform::PaintCanvas& canvas, int col, int row, const QRect& rect,
                               unsigned) {
        PaintCell(canvas, col, row, rect);
        // A T cell to the right shows this cell's highlight: it follows when painted alone.
        if (col + 1 < ColCount() && CellAt(col + 1, row).HasCellFlag(cmcCellObj::kFlagT)) {
            const QRect next = grid.CellRect(col + 1, row);
            // A neighbour inside the damaged area is painted in this same round, so asking for it
            // again would only cost another paint. An empty rectangle means that it is out of
            // view.
            if (!next.isEmpty() && !grid.DamagedRect().contains(next))
                grid.InvalidateCell(col + 1, row);
        }
    };
    // The key is passed by reference: OnGridKeyDown sets it to 0 when it has dealt with it, and
    // leaves it for the grid otherwise.
    grid_->OnKeyDown = [this](cuiGrid&, int& key, Qt::KeyboardModifiers modifiers) { OnGridKeyDown(key, modifiers); };
    grid_->OnKeyPress = [this](cuiGrid& grid, char& ch) {
        // The cast keeps the key code within 0 to 255: the byte 0xE9 gives 233, where a signed
        // char would give -23. Function keys are sent as multiples of 256 and so stay apart from
        // characters.
        RunCell(grid.Col(), grid.Row(), static_cast<unsigned char>(ch), 0, nullptr);
    };
    grid_->OnMouseDown = [this](cuiGrid&, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        OnGridMouseDown(button, x, y);
    };
    grid_->OnMouseUp = [this](cuiGrid&, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
        OnGridMouseUp(button);
    };
    grid_->OnMouseMove = [this](cuiGrid&, Qt::KeyboardModifiers, int x, int y) { OnGridMouseMove(x, y); };
    grid_->OnDblClick = [this](cuiGrid&, int x, int y) { OnGridDblClick(x, y); };
    grid_->OnContextMenu = [this](cuiGrid&, bool byKeyboard, QPoint at) { OnGridContextMenu(byKeyboard, at); };
    // The editor is not a child of the viewport and does not scroll with it, so it is placed again
    // after each change of the top left cell.
    grid_->OnTopLeftChanged = [this](cuiGrid&) { PlaceEditor(); };
    grid_->SetFocusHooks([this] { OnGridFocusIn(); }, [this] { OnGridFocusOut(); },
                         [this](unsigned direction) { OnGridTimedScroll(direction); });
}

void cuiSheet::PlaceStartCursor()
{
    const int colCount = ColCount();
    const int rowCount = RowCount();
    // A remembered position may come from a larger layout. One value out of range drops all four:
    // row 12 in a sheet of 10 rows leaves -1 everywhere, and the search for the initial cell below
    // takes over.
    if (startCol_ >= colCount || startRow_ >= rowCount || startCol_ < 0 || startRow_ < 0)
        startCol_ = startRow_ = startLeftCol_ = startTopRow_ = -1;
    if (startCol_ >= 0 && IsSelectable(startCol_, startRow_)) {
        grid_->SetTopLeft(startLeftCol_, startTopRow_);
        SelectCell(startCol_, startRow_);
        return;
    }
    // Id 0 means that the opener named no cell, and the cursor stays where Build settled it.
    // Otherwise the first selectable match wins, row by row; no match also leaves the cursor
    // alone.
    if (initialCellId_ == 0)
        return;
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < colCount; ++c) {
            const cmcCellObj& cell = CellAt(c, r);
            if (IsSelectable(c, r) && cell.cellId == initialCellId_ && cell.index == initialIndex_) {
                SelectCell(c, r);
                return;
            }
        }
    }
}

void cuiSheet::SetLayoutTable(cmcGTex& table)
{
    layout_->SetTable(table);
}

void cuiSheet::LoadBasicCell()
{
    TakeFontSize();
    layout_->LoadBasicCell();
    ShowBasicCell();
}

void cuiSheet::BuildCells()
{
    // The font size goes in before the layout is filled, and the basic cell's look is copied to
    // the widgets after it. The grid's counts, widths and heights are not set here: Build copies
    // them from the layout once this has returned.
    TakeFontSize();
    layout_->BuildCells();
    ShowBasicCell();
    OnCellsLaidOut();
}

void cuiSheet::TakeFontSize()
{
    const indEnviron* settings = context_.settings;
    layout_->SetFontSizePercent(settings != nullptr ? settings->FontSize : 0);
}

void cuiSheet::ShowBasicCell()
{
    // LoadBasicCell may be called before the window exists, hence the checks. Build makes the
    // window before the cells, so there the colour and the font do reach the widgets.
    const cmcCellObj& basic = layout_->BasicCell();
    if (grid_ != nullptr)
        grid_->SetColor(basic.color);
    if (gridPanel_ != nullptr && basic.font)
        gridPanel_->setFont(platform::ToQFont(*basic.font));
}

// Called at the end of BuildCells, when the cells and the basic cell are in place; here there is
// nothing to add.
void cuiSheet::OnCellsLaidOut() {}

void cuiSheet::Evaluate(cmcCellCapsule& capsule)
{
    // Goes with the evaluate flag, so the cell is asked for its state and not told to act. The
    // caller fills the capsule and reads the answer from it.
    if (behaviour_ != nullptr)
        behaviour_(behaviourData_, capsule, kEvaluateFlag);
}

// ---- Set-up ---------------------------------------------------------------------------------

void cuiSheet::SetBehaviour(Behaviour behaviour, void* data)
{
    // Must come before Build, which otherwise puts in the standard behaviour. The data pointer is
    // kept as it is and handed to each call, so it has to outlive the sheet.
    behaviour_ = behaviour;
    behaviourData_ = data;
}

void cuiSheet::MeasureOnSurface()
{
    // The layout calls this when it needs to measure text. It reads printer_ at that moment, so a
    // later SetPrinter changes the surface measured on without installing it again. Capturing this
    // is sound because the sheet owns the layout.
    layout_->SetMeasure([this](const platform::Font& font) -> std::unique_ptr<platform::Canvas> {
        return std::make_unique<platform::QtCanvas>(platform::ToQFont(font), printer_);
    });
}

void cuiSheet::SetPrinter(QPaintDevice* printer)
{
    printer_ = printer;
    // The scale is the printer's resolution in whole steps of 120 dots per inch: 600 gives 5, and
    // 300 gives 2 as the division drops the rest. DrawCellContent multiplies its margins by the
    // layout's scale. Null goes back to the screen, with a scale of 1.
    layout_->SetPrinting(printer != nullptr, printer != nullptr ? printer->logicalDpiY() / 120 : 1);
}

void cuiSheet::SetStartPosition(int col, int row, int leftCol, int topRow)
{
    // Read by PlaceStartCursor during Build, so it must be set before that.
    startCol_ = col;
    startRow_ = row;
    startLeftCol_ = leftCol;
    startTopRow_ = topRow;
}

void cuiSheet::ScrollHome()
{
    if (grid_ == nullptr)
        return;
    grid_->SetTopLeft(0, 0);
    SelectCell(grid_->Col(), grid_->Row());
}

int cuiSheet::ExtraWidth() const
{
    // Despite the name the result is a whole width, the one the parent needs to show all columns:
    // with 500 of cells, a viewport of 380 and a parent of 400 it is 500 - 380 + 400 = 520, where
    // 20 is what surrounds the cells. It holds once the layouts have given the widgets their real
    // sizes.
    const int client = grid_ != nullptr ? grid_->viewport()->width() : 0;
    return layout_->TotalWidth() - client + (parent_ != nullptr ? parent_->width() : 0);
}

int cuiSheet::ExtraHeight() const
{
    // Worked out as in ExtraWidth; here the part around the viewport also takes in the title panel
    // when there is one.
    const int client = grid_ != nullptr ? grid_->viewport()->height() : 0;
    return layout_->TotalHeight() - client + (parent_ != nullptr ? parent_->height() : 0);
}

// ---- Window and cursor ----------------------------------------------------------------------

cuiGrid* cuiSheet::Grid() const
{
    return grid_;
}

QWidget* cuiSheet::Frame() const
{
    return frame_;
}

QLabel* cuiSheet::TitleLabel() const
{
    return titleLabel_;
}

QMenu* cuiSheet::PopupMenu() const
{
    return popupMenu_;
}

QPlainTextEdit* cuiSheet::Editor() const
{
    // Null until a cell is first edited, and then kept hidden between edits, so a non-null result
    // does not mean that an edit is open.
    return editor_;
}

bool cuiSheet::GridEnabled() const
{
    return grid_ != nullptr && grid_->isEnabled();
}

void cuiSheet::FocusGrid()
{
    if (grid_ != nullptr)
        grid_->setFocus(Qt::OtherFocusReason);
}

int cuiSheet::Col() const
{
    // -1 is no valid column, so comparing a real cell with the cursor fails when there is no grid.
    return grid_ != nullptr ? grid_->Col() : -1;
}

int cuiSheet::Row() const
{
    return grid_ != nullptr ? grid_->Row() : -1;
}

int cuiSheet::LeftCol() const
{
    return grid_ != nullptr ? grid_->LeftCol() : -1;
}

int cuiSheet::TopRow() const
{
    return grid_ != nullptr ? grid_->TopRow() : -1;
}

// ---- Painting -------------------------------------------------------------------------------

bool cuiSheet::Highlighted(int col, int row) const
{
    return cursor_.Highlighted(col, row, Col(), Row());
}

void cuiSheet::JoinOf(int col, int row, int& owner, int& last)
{
    // The owner is the nearest cell to the left without "+", the last member the end of the run of
    // "+" cells. With "+" on columns 3 and 4 alone, columns 2, 3 and 4 all give owner 2 and last
    // 4. Column 0 is its own owner even with "+", as nothing lies to its left.
    owner = col;
    while (owner > 0 && CellAt(owner, row).HasLayoutFlag(cmcCellObj::kFlagPlus))
        --owner;
    last = col;
    while (last + 1 < ColCount() && CellAt(last + 1, row).HasLayoutFlag(cmcCellObj::kFlagPlus))
        ++last;
}

void cuiSheet::PaintCell(platform::PaintCanvas& canvas, int col, int row, const QRect& rect)
{
    if (!layout_->HasCells() || building_ != 0 || rect.width() < 1 || rect.height() < 1)
        return;
    if (!layout_->Contains(col, row))
        return;
    // Cells joined by "+" show the cell on their left over their joined rectangle: every
    // member paints the whole of it, clipped to its own part, so that any of them can be
    // repainted alone.
    int owner = 0;
    int last = 0;
    JoinOf(col, row, owner, last);
    const bool onScreen = grid_ != nullptr && printer_ == nullptr;
    // Column widths leave out the grid line between columns, so it is added for each column passed
    // on the way to the joined rectangle; printed pages have none.
    const int lineWidth = onScreen ? grid_->LineWidth() : 0;
    int before = 0;
    for (int c = owner; c < col; ++c)
        before += ColWidth(c) + lineWidth;
    int after = 0;
    for (int c = col + 1; c <= last; ++c)
        after += ColWidth(c) + lineWidth;
    // Take columns 50, 40 and 30 wide with a line of 1. For the middle one at x = 151, before is
    // 51 and after is 31, so the joined rectangle starts at 100 and is 51 + 40 + 31 = 122 wide.
    // The same rectangle comes out for the other two, which lets their separately clipped parts
    // fit together.
    const QRect joined(rect.left() - before, rect.top(), before + rect.width() + after, rect.height());
    if (!onScreen) {
        DrawClipped(canvas, owner, row, joined, rect);
        return;
    }
    const int fixedCols = grid_->FixedCols();
    const int fixedRight = grid_->ColumnSpan(0, fixedCols);
    const int leftCol = grid_->LeftCol();
    if (owner < fixedCols && last >= fixedCols && leftCol > fixedCols) {
        // A join from the fixed columns over scrolling ones, with some of these scrolled out:
        // it keeps to its members in view (the fixed ones and those behind the scrolled-out
        // ones), so that it never hides the cells that scroll past it, and like a printed
        // page's repeated fixed part it shows its text whole or not at all.
        int width = grid_->ColumnSpan(owner, fixedCols);
        if (last >= leftCol)
            width += grid_->ColumnSpan(leftCol, last + 1);
        const QRect run(grid_->ColumnSpan(0, owner), rect.top(), width - lineWidth, rect.height());
        // DrawCellContent reads this member when it places the text. It must be put back after the
        // call, or the cells painted next would lose lines that should merely be cut.
        wholeLinesOnly_ = true;
        DrawClipped(canvas, owner, row, run, rect & run);
        wholeLinesOnly_ = false;
        return;
    }
    if (owner < fixedCols) {
        // Fixed, or a join from the fixed columns with all its members where they belong.
        DrawClipped(canvas, owner, row, joined, rect);
        return;
    }
    // A cell that scrolls. A join whose start has scrolled out of view, beneath the fixed
    // columns or past the grid's left edge when it has none, is seen from there on: its label
    // is laid over the part in view, whole or not at all, never cut at that edge.
    QRect shown = rect;
    // The part beneath the fixed columns is taken off, so that a scrolling cell cannot paint over
    // them. A cell with nothing left is skipped, and fixedRight goes along as the edge from which
    // its text can be seen.
    shown.setLeft(std::max(shown.left(), fixedRight));
    if (shown.width() < 1)
        return;
    DrawClipped(canvas, owner, row, joined, shown, fixedRight);
}

void cuiSheet::PrintCell(platform::PaintCanvas& canvas, int owner, int row, const QRect& rect, bool whole)
{
    // Works with a printer set. The caller passes the owner of a join and its joined rectangle,
    // since no join is looked up here. With whole false the rectangle is just a part of the cell,
    // and a line that does not fit is left out and not cut.
    if (!layout_->HasCells() || building_ != 0 || rect.width() < 1 || rect.height() < 1 || printer_ == nullptr)
        return;
    if (!layout_->Contains(owner, row))
        return;
    wholeLinesOnly_ = !whole;
    DrawClipped(canvas, owner, row, rect, rect);
    wholeLinesOnly_ = false;
}

int cuiSheet::PrintRuleWidth() const
{
    // Half a point: a single printer dot vanishes at a high resolution.
    constexpr double kRulePoints = 0.5;
    // At 600 dots per inch this is 600 * 0.5 / 72 = 4.17, so 4 dots. Low resolutions would round
    // to nothing and are held at 1.
    const int dpi = printer_ != nullptr ? printer_->logicalDpiY() : 72;
    return std::max(1, static_cast<int>(std::lround(dpi * kRulePoints / 72.0)));
}

void cuiSheet::DrawClipped(platform::PaintCanvas& canvas, int col, int row, const QRect& rect, const QRect& clip,
                           int visibleLeft)
{
    // The clip is joined with one already set, so that a cell cannot draw outside the area being
    // repainted. Save and restore keep the clip, and what the cell does to the painter, from the
    // next cell. A canvas without a painter draws unclipped.
    QPainter* painter = canvas.Painter();
    if (painter != nullptr) {
        painter->save();
        painter->setClipRect(clip, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    DrawCellContent(canvas, col, row, rect, visibleLeft);
    if (painter != nullptr)
        painter->restore();
}

void cuiSheet::DrawCellContent(platform::PaintCanvas& canvas, int col, int row, const QRect& rect, int visibleLeft)
{
    // The steps depend on their order: background and rule first, then the font and colour that
    // the behaviour starts from, then the behaviour, which may change text, font or colour, then
    // the colour corrections, and last the text and the mark that lies over it.
    cmcCellObj& cell = CellAt(col, row);
    const bool printing = printer_ != nullptr;
    const int scale = layout_->Scale();
    const bool highlighted = Highlighted(col, row);
    // Edges as the platform counts them: right and bottom just outside the cell.
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();

    std::string text = cell.GetDispText();
    if (text.empty() && cell.cellId != CL_NoCellId)
        text.push_back(' '); // not `= " "`: GCC 12 at -O2 misreads that as an overlapping copy

    platform::TColor background = cell.color;
    bool darkPrint = false;
    if (printing) {
        darkPrint = !IsWhiteCell(cell.color);
        background = darkPrint ? kPrintDark : clWhite;
    } else if (highlighted && !editorOpen_) {
        // The current cell stays visible in the button colour when the focus is elsewhere. A
        // pop-up list always shows the full highlight. While the editor is open the cell keeps its
        // own colour, and a printed sheet shows no cursor.
        const bool focused = grid_ != nullptr && grid_->hasFocus();
        background = focused || PopupMode() ? clHighlight : clBtnFace;
    }
    if (background != clWhite)
        canvas.FillRect(rect, background);
    if (cell.HasLayoutFlag(cmcCellObj::kFlagB)) {
        const platform::TColor line = IsWhiteCell(cell.color) ? (printing ? clBlack : kScreenLine) : clWhite;
        const int width = printing ? PrintRuleWidth() : 1;
        // The rule lies inside the cell: with the bottom at 20 and a width of 1 it fills pixel row
        // 19.
        canvas.FillRect(QRect(left, bottom - width, rect.width(), width), line);
    }
    const cmcCellObj& basic = BasicCell();
    canvas.SetFont(cell.font ? *cell.font : basic.font ? *basic.font : platform::DefaultFont());
    if (background == clHighlight)
        canvas.SetTextColor(clHightlightText);

    // Cells without an id keep their own text and are not sent to the behaviour. The capsule is a
    // member because DrawMark later reads the flags and the mark position that the behaviour left
    // in it. The evaluate flag means that painting does not carry out the cell's action.
    if (cell.cellId != CL_NoCellId && behaviour_ != nullptr) {
        paintCapsule_.Reset();
        paintCapsule_.context = opener_.get();
        paintCapsule_.cell = &cell;
        paintCapsule_.paintCanvas = &canvas;
        paintCapsule_.rect = &rect;
        paintCapsule_.flags =
            static_cast<std::uint8_t>(paintCapsule_.flags | (highlighted ? cmcCellCapsule::kCurrent : 0) |
                                      (printing ? cmcCellCapsule::kPrinting : 0));
        behaviour_(behaviourData_, paintCapsule_, kEvaluateFlag);
        text = paintCapsule_.outputText;
    }

    // On paper the colour chosen by the behaviour is dropped for plain black or white, whichever
    // reads on the background picked above.
    if (printing) {
        canvas.SetTextColor(darkPrint ? clWhite : clBlack);
    } else if (background == clHighlight && canvas.CurrentFont().color == platform::kIgnoredTextColor) {
        // The palette's grey is made to read on the window colour, not on the selection: the
        // current cell's text must read first.
        canvas.SetTextColor(clHightlightText);
    } else if (highlighted && background == clBtnFace) {
        // Greys that would vanish on the button colour are replaced; other colours from the
        // behaviour stay.
        const platform::TColor color = canvas.CurrentFont().color;
        if (color == clBtnFace || color == clSilver || color == clGrayText)
            canvas.SetTextColor(clWindow);
        else if (color == platform::kIgnoredTextColor)
            canvas.SetTextColor(platform::kIgnoredButtonTextColor);
    }

    const std::vector<std::string> lines = Lines(text);
    int textHeight = 0;
    for (const std::string& line : lines)
        textHeight += canvas.TextHeight(line);
    // The block of lines starts here when the cell is aligned to the top; the other two cases use
    // the height of all lines together. For a cell from 100 to 120 and text 15 high, the middle
    // gives 100 + 21 - 15 halved, that is 100 + 3 = 103, and the bottom at scale 1 gives 104. Text
    // taller than the cell starts above it when centred, and the clip cuts it.
    int y = top + scale;
    switch (cell.layoutFlags & cmcCellObj::kAlignVMask) {
    case cmcCellObj::kAlignMiddle:
        y = top + (bottom - top + 1 - textHeight) / 2;
        break;
    case cmcCellObj::kAlignBottom:
        y = bottom - textHeight - scale;
        break;
    default:
        break;
    }
    TextLine place;
    switch (cell.layoutFlags & cmcCellObj::kAlignHMask) {
    case cmcCellObj::kAlignCentre:
        place.align = TextAlign::kCentre;
        break;
    case cmcCellObj::kAlignRight:
        place.align = TextAlign::kRight;
        break;
    default:
        break;
    }
    place.left = left;
    place.right = right;
    place.margin = kCellTextMargin * scale;
    place.visibleLeft = visibleLeft;
    place.wholeOnly = wholeLinesOnly_;
    // A line cut at the right may end beyond the int range near its top.
    std::int64_t textRight = left;
    for (const std::string& line : lines) {
        place.width = canvas.TextWidth(line);
        // No position means that the line cannot be shown whole. It is left out but still takes
        // its height, so the lines below it keep their places. If no line is drawn, textRight
        // stays at the left edge and the mark goes there.
        if (const std::optional<int> x = PlaceTextLine(place)) {
            canvas.TextOut(*x, y, line);
            textRight = std::max(textRight, std::int64_t{*x} + place.width);
        }
        y += canvas.TextHeight(line);
    }

    DrawMark(canvas, cell, rect, textRight);
}

void cuiSheet::DrawMark(platform::PaintCanvas& canvas, const cmcCellObj& cell, const QRect& rect,
                        std::int64_t textRight)
{
    // The flags are those of the last cell the behaviour was asked about. A cell without an id was
    // not asked, so the test below turns it away before a leftover flag could mark it.
    const bool error = (paintCapsule_.flags & cmcCellCapsule::kError) != 0;
    const bool warning = (paintCapsule_.flags & cmcCellCapsule::kWarning) != 0;
    if (cell.cellId == CL_NoCellId || (!error && !warning) || images_ == nullptr)
        return;
    const bool printing = printer_ != nullptr;
    const int left = rect.left();
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    const int size = printing ? rect.height() / 2 : images_->Width();
    auto position = static_cast<MarkPosition>(paintCapsule_.markPosition);
    if (position == MarkPosition::kByTheText)
        position = (cell.layoutFlags & cmcCellObj::kAlignHMask) == cmcCellObj::kAlignRight
                       ? MarkPosition::kLeft
                       : MarkPosition::kAfterTheText;
    // Keeps the mark inside the cell: for a cell from 0 to 100 and a mark of 16 the right place is
    // 83 and the left one 2. A text ending at 90 would push the mark out, so it is held at 83,
    // over the text.
    int x = right - size - 1;
    if (position == MarkPosition::kLeft)
        x = left + size / 8;
    else if (position == MarkPosition::kAfterTheText)
        x = static_cast<int>(std::min<std::int64_t>(textRight, right - size - 1)); // at most an int
    if (printing)
        DrawPrintedMark(canvas, error, x, bottom - 1 - size, size);
    else
        images_->Draw(canvas, error ? kErrorImage : kWarningImage, x, bottom - 1 - images_->Height());
    // The mark is drawn, so its flags are used up and cannot mark another cell.
    paintCapsule_.flags =
        static_cast<std::uint8_t>(paintCapsule_.flags & ~(cmcCellCapsule::kError | cmcCellCapsule::kWarning));
}

void cuiSheet::DrawPrintedMark(platform::PaintCanvas& canvas, bool error, int x, int y, int size)
{
    if (size < 2)
        return;
    if (error) {
        // A diagonal cross corner to corner: a plus of arms size / 8 wide, turned by 45
        // degrees about the square's centre; twelve corners.
        const double half = size / 2.0;
        const double arm = std::max(1, size / 8) / 2.0;
        // The arm is taken off so that the turned cross just touches the square. For a size of 32,
        // half is 16, arm 2 and reach 20.63; the corner (-2, -20.63) turns to (13.17, -16), which
        // lies on the top edge.
        const double reach = half * 1.41421356237 - arm;
        const double cx = x + half;
        const double cy = y + half;
        const double plus[12][2] = {{-arm, -reach}, {arm, -reach}, {arm, -arm},    {reach, -arm},
                                    {reach, arm},   {arm, arm},    {arm, reach},   {-arm, reach},
                                    {-arm, arm},    {-reach, arm}, {-reach, -arm}, {-arm, -arm}};
        const double turn = 0.70710678118654752;
        std::vector<QPoint> points;
        for (const auto& p : plus) {
            const double px = (p[0] - p[1]) * turn;
            const double py = (p[0] + p[1]) * turn;
            points.emplace_back(static_cast<int>(std::lround(cx + px)), static_cast<int>(std::lround(cy + py)));
        }
        canvas.Polygon(points, clBlack, clBlack, 0);
        return;
    }
    // A white triangle outlined in black with a black exclamation bar and dot.
    const int pen = size / 16 + 1;
    canvas.Polygon({{x + size / 2, y}, {x + size - 1, y + size - 1}, {x, y + size - 1}}, clWhite, clBlack, pen);
    const int cx = x + size / 2;
    // For a size of 32 the bar is 5 wide and 10 high, starting 12 below the top, and the dot is 5
    // by 5 at 24 below it. The odd width keeps both centred on cx.
    const int bar = std::max(1, size / 16);
    canvas.FillRect(QRect(cx - bar, y + size * 3 / 8, 2 * bar + 1, size * 5 / 16), clBlack);
    canvas.FillRect(QRect(cx - bar, y + size * 3 / 4, 2 * bar + 1, 2 * bar + 1), clBlack);
}

// ---- Running cells --------------------------------------------------------------------------

void cuiSheet::FillCapsule(cmcCellCapsule& capsule, int col, int row, const QRect& rect)
{
    // RunCell uses one capsule for several passes, so what the last cell left is wiped before
    // each. The capsule keeps the address of rect and does not copy it: the caller's rectangle has
    // to live as long as the capsule is in use.
    capsule.Reset();
    capsule.grid = grid_;
    capsule.owner = grid_;
    capsule.form = frame_ != nullptr ? frame_->window() : parent_.data();
    capsule.cell = &CellAt(col, row);
    capsule.rect = &rect;
    capsule.context = opener_.get();
    // The behaviour knows no sheet class; through these two functions and their data pointer it
    // asks for repaints or for the editor to open again.
    capsule.redrawCallback = &cuiSheet::RedrawRelatedCallback;
    capsule.redrawData = this;
    capsule.reopenCallback = &cuiSheet::ReopenEditorCallback;
    capsule.reopenData = this;
    const bool current = col == Col() && row == Row();
    capsule.flags = static_cast<std::uint8_t>(capsule.flags | (current ? cmcCellCapsule::kCurrent : 0) |
                                              (printer_ != nullptr ? cmcCellCapsule::kPrinting : 0));
    capsule.selection.sheet = this;
    if (SelectionActive()) {
        capsule.selection.blockSelected = kBlockSelected;
        // The record indices of the anchor row and the current row, read in the first
        // scrolling column.
        const int first = grid_ != nullptr ? grid_->FixedCols() : 0;
        // An anchor row outside the sheet gives way to the current row, so the range is then that
        // one record. The ends are sorted: an anchor at index 7 with the cursor at index 3 gives 3
        // to 7.
        const int anchorRow = AnchorRow() >= 0 && AnchorRow() < RowCount() ? AnchorRow() : Row();
        const int a = CellAt(first, anchorRow).index;
        const int b = CellAt(first, Row()).index;
        capsule.selection.lowIndex = std::min(a, b);
        capsule.selection.highIndex = std::max(a, b);
    }
}

bool cuiSheet::HandBackChoice(cmcCellCapsule& capsule)
{
    // The opening cell reads the item through the copy's parent, then the list goes.
    if (opener_ != nullptr) {
        // The opening cell is run with a copy of its own capsule whose context is the list's
        // capsule, where it finds the picked item. The stored opener stays as it was. If that cell
        // disposes of this sheet, the result is false and the caller must stop; without an opener
        // the list is just hidden.
        cmcCellCapsule copy;
        copy.Assign(*opener_);
        copy.context = &capsule;
        copy.inputKind = InputKind::kPicked;
        capsule.eventCode = cmcCellCapsule::kEvaluate;
        behaviour_(behaviourData_, copy, kExecuteFlag);
        if (disposed_)
            return false;
    }
    if (parent_ != nullptr)
        parent_->hide();
    return true;
}

void cuiSheet::RunCell(int col, int row, int key, int popupCommand, const std::string* inputText)
{
    // Runs one cell with a key, a menu command or typed text, and goes on as long as the cell asks
    // to be repeated. Each pass fills the capsule afresh, calls the behaviour, and then follows
    // the answer: jump, clear the block, open the editor. The capsule of the last pass decides
    // what happens to the block.
    if (!layout_->HasCells() || behaviour_ == nullptr || grid_ == nullptr)
        return;
    // From here on Dispose puts off the deletion, so this and disposed_ can still be read after
    // the behaviour returns.
    BusyScope busy(*this);
    cmcCellCapsule capsule;
    QRect rect;
    int workCol = col;
    int workRow = row;
    int pause = kFirstPause;
    for (int pass = 0;; ++pass) {
        if (workCol == Col() && workRow == Row())
            SelectCell(workCol, workRow);
        rect = grid_->CellRect(workCol, workRow);
        FillCapsule(capsule, workCol, workRow, rect);
        capsule.eventCode = key;
        capsule.popupCommand = popupCommand;
        // Typed text belongs to the first pass; a repeated pass gets the key the cell asked for
        // and no text. The input kind tells the cell that it is being given a value, so the key in
        // the event code is replaced by the evaluate code.
        if (pass == 0 && inputText != nullptr) {
            capsule.inputKind = InputKind::kTyped;
            capsule.eventCode = cmcCellCapsule::kEvaluate;
            capsule.inputText = *inputText;
        }
        // The list's own cells are not executed. A key other than execute or double click hands
        // nothing back, and the loop ends after one pass in either case.
        if (PopupMode()) {
            // A pop-up list hands its choice to the cell that opened it.
            if ((key == cmcCellCapsule::kExecute || key == kKeyDoubleClick) && !HandBackChoice(capsule))
                return;
            break;
        }
        const CellAnswer answer = behaviour_(behaviourData_, capsule, kExecuteFlag);
        if (disposed_)
            return; // the cell closed this sheet
        const int beforeCol = workCol;
        const int beforeRow = workRow;
        const bool jump = capsule.request.jump != 0;
        // The jump comes before the editor is opened, so the editor appears on the cell jumped to.
        // A following pass works on that cell as well.
        if (jump) {
            JumpTo(capsule.request.category, capsule.request.cellId, capsule.request.index);
            workCol = Col();
            workRow = Row();
        }
        if (answer == CellAnswer::kPopupOpened)
            ClearSelection();
        if (answer == CellAnswer::kOpenEditor)
            OpenEditor(workCol, workRow, capsule.outputText, capsule.editValue1, capsule.editValue2);
        key = capsule.request.repeatKey;
        if (key == 0)
            break;
        // A jump that found nothing leaves the cell asking the same again for ever; and no
        // cell may hold the program in this loop without end.
        if (jump && workCol == beforeCol && workRow == beforeRow)
            break;
        if (pass + 1 >= kMaxRepeatPasses)
            break;
        // The step is painted at once and held for a moment, so that the user can follow each
        // pass; without the direct repaint the grid would wait until the loop is over.
        if (pause >= 1) {
            grid_->viewport()->repaint();
            context_.services.TheClock().Sleep(static_cast<std::uint32_t>(pause));
        }
        pause = std::max(0, pause - kPauseStep);
    }
    TakeSelection(capsule, workCol, workRow);
    Send(EvRefreshMenuItems, 0, 0);
}

void cuiSheet::TakeSelection(const cmcCellCapsule& capsule, int workCol, int workRow)
{
    // A cell may ask for the block to be kept, for instance to be used by a further command.
    // Without that, a run ends with the block replaced by a new one or collapsed to the cursor.
    if ((capsule.selection.blockSelected & cmcCellCapsule::Selection::kKept) != 0)
        return;
    if (MultiSelect() != SheetLayout::kMultiNone && (capsule.selection.blockSelected & kNewSelection) != 0) {
        // The behaviour names a new selection: every cell of the working cell's id whose
        // index lies in the range.
        const cmcCellObj& work = CellAt(workCol, workRow);
        cursor_.SelectIndexRange(work.cellId, capsule.selection.lowIndex, capsule.selection.highIndex, work.index,
                                 workCol);
    } else {
        CollapseSelection();
    }
}

void cuiSheet::JumpTo(int category, int cellId, int index)
{
    // If nothing selectable matches category, id and index, the cursor stays where it is, which
    // RunCell takes as the sign to stop repeating.
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColCount(); ++c) {
            const cmcCellObj& cell = CellAt(c, r);
            if (IsSelectable(c, r) && cell.category == category && cell.cellId == cellId && cell.index == index) {
                SelectCell(c, r);
                break;
            }
        }
    }
}

void cuiSheet::SelectCell(int col, int row)
{
    // The move may be refused: the grid asks OnGridSelectCell, which can say no. Callers that
    // depend on the new place compare Col() and Row() afterwards.
    if (grid_ != nullptr)
        grid_->MoveTo(col, row, true, true);
}

void cuiSheet::MoveCursor(int dx, int dy)
{
    if (grid_ == nullptr || !layout_->HasCells())
        return;
    if (dx == 0 && dy == 0)
        return;
    const int steps = std::abs(dx != 0 ? dx : dy);
    // A single step wraps round in a pop-up list that shows no scroll bars. Page moves stop at the
    // end, so a jump of ten does not land somewhere unexpected.
    const bool wrap = PopupMode() && !grid_->ScrollBarsShown() && steps == 1;
    int col = Col();
    int row = Row();
    cursor_.Target(col, row, dx, dy, wrap, col, row);
    SelectCell(col, row);
    // At the first selectable column or before it, the grid scrolls all the way back. Otherwise
    // the columns to its left that cannot be selected would stay out of view, as the cursor cannot
    // go there to bring them in.
    if (Col() <= FirstSelectableCol())
        grid_->SetTopLeft(grid_->FixedCols(), grid_->TopRow());
    if (Row() <= FirstSelectableRow())
        grid_->SetTopLeft(grid_->LeftCol(), grid_->FixedRows());
}

// ---- Selection ------------------------------------------------------------------------------

void cuiSheet::ExtendSelection(int newCol, int newRow)
{
    if (!layout_->HasCells() || grid_ == nullptr)
        return;
    // Dragging with the mouse button held marks a block just as Shift does with the keys.
    const bool shift = (grid_->InputModifiers() & Qt::ShiftModifier) != 0 || cursor_.MouseHeld();
    cursor_.Extend(Col(), Row(), newCol, newRow, shift);
}

void cuiSheet::ClearSelection()
{
    cursor_.Clear();
}

void cuiSheet::CollapseSelection()
{
    if (grid_ != nullptr)
        cursor_.Collapse(Col(), Row());
}

// ---- Repaints -------------------------------------------------------------------------------

void cuiSheet::RedrawRelated(const cmcCellObj& cell, int mask)
{
    if (grid_ == nullptr || !layout_->HasCells())
        return;
    // One more than the fully visible rows, for a row that is cut at the bottom: top row 10 with
    // 20 visible gives 31, so rows up to 30 are tested. The loops start at 0 because the fixed
    // rows and columns are in view too.
    const int lastRow = std::min(RowCount(), grid_->TopRow() + grid_->VisibleRowCount() + 1);
    const int lastCol = std::min(ColCount(), grid_->LeftCol() + grid_->VisibleColCount() + 1);
    const bool byIndex = cell.category != CT_NoCategory;
    for (int r = 0; r < lastRow; ++r) {
        for (int c = 0; c < lastCol; ++c) {
            const cmcCellObj& other = CellAt(c, r);
            const bool hasId = other.cellId != CL_NoCellId;
            const bool indexed = byIndex && hasId;
            // The mask is a set of criteria, and meeting one of them is enough. For a cell of
            // index 5, the neighbours are the cells with an id in its category with index 4, 5 or
            // 6. The index criteria need a reference cell with a category and pass over cells
            // without an id.
            const bool match =
                ((mask & indActiveCell::kRedrawSameCell) != 0 && other.cellId == cell.cellId &&
                 other.index == cell.index) ||
                ((mask & indActiveCell::kRedrawSameCategory) != 0 && other.category == cell.category) ||
                ((mask & indActiveCell::kRedrawSameCellId) != 0 && other.cellId == cell.cellId) ||
                ((mask & indActiveCell::kRedrawSameIndex) != 0 && indexed && other.index == cell.index) ||
                ((mask & indActiveCell::kRedrawNeighbours) != 0 && hasId && other.category == cell.category &&
                 std::abs(other.index - cell.index) <= 1) ||
                ((mask & indActiveCell::kRedrawAll) != 0 && hasId) ||
                ((mask & indActiveCell::kRedrawIndexAtLeast) != 0 && indexed && other.index >= cell.index) ||
                ((mask & indActiveCell::kRedrawIndexAtMost) != 0 && indexed && other.index <= cell.index);
            if (match)
                grid_->InvalidateCell(c, r);
        }
    }
}

void cuiSheet::RedrawRelatedCallback(void* data, cmcCellCapsule& capsule, int mask)
{
    auto* sheet = static_cast<cuiSheet*>(data);
    if (sheet != nullptr && capsule.cell != nullptr)
        sheet->RedrawRelated(*capsule.cell, mask);
}

void cuiSheet::ReopenEditorCallback(void* data, cmcCellCapsule& capsule, int keepClosed)
{
    auto* sheet = static_cast<cuiSheet*>(data);
    if (sheet == nullptr || !sheet->layout_->HasCells() || sheet->grid_ == nullptr || keepClosed != 0)
        return;
    // Compared by address: the editor opens again if the capsule's cell is still the current one,
    // and a request from a cell that the cursor has left is dropped. CommitEditor's callers see
    // from editorOpen_ that the cell refused the text.
    if (capsule.cell == &sheet->CellAt(sheet->Col(), sheet->Row()))
        sheet->OpenEditor(sheet->Col(), sheet->Row(), capsule.outputText, capsule.editValue1, capsule.editValue2);
}

// ---- Context menu ---------------------------------------------------------------------------

void cuiSheet::FreeContextMenu()
{
    contextMenu_.reset();
    // The freed menu's items would still call it.
    if (popupMenu_ != nullptr)
        popupMenu_->clear();
}

void cuiSheet::UpdateContextMenu(int col, int row, bool force)
{
    // The main menu's edit item mirrors the menu of one sheet, so a sheet without the focus leaves
    // it alone and catches up in OnGridFocusIn.
    if (printer_ != nullptr || grid_ == nullptr || !grid_->hasFocus() || !layout_->HasCells())
        return;
    const cmcCellObj* cell = &CellAt(col, row);
    if (cell == lastMenuCell_ && !force)
        return;
    lastMenuCell_ = cell;
    const std::string name = cell->GetPopupMenu().value_or("");
    // Another cell with the same menu needs no rebuilding: the items stay, and the refresh
    // evaluates them for the new cell.
    if (name == lastMenuName_ && !force) {
        Send(EvRefreshMenuItems, 0, 0);
        return;
    }
    FreeContextMenu();
    // The mirrored items in the main menu are cleared as well, before the new menu is built and
    // sent over with EvRebuildSubmenu. Left in place they would pile up, as a rebuild adds items
    // and does not remove the old ones.
    Send(EvClearSubmenu, 0, kEditMenuCellId);
    lastMenuName_ = name;
    if (!name.empty()) {
        // The menu's entries come from the layout's texts, which a pop-up may have of its own;
        // its cells run with the program's.
        contextMenu_ = std::make_unique<cuiMenu>(
            grid_, popupMenu_, context_, layout_->Texts(), name, [this](cuiMenu&, QAction* item) {
                // The item's tag holds its cell, also for the items the main menu mirrors.
                const auto* tagged =
                    item != nullptr ? reinterpret_cast<const cmcCellObj*>(item->data().value<quintptr>()) : nullptr;
                if (tagged == nullptr)
                    return;
                // The id is copied now, since the item and its cell may be gone when the timer
                // fires. The current cell is then run with this id as the menu command. With this
                // as the timer's context, the call is dropped if the sheet is destroyed first.
                const int command = tagged->cellId;
                // Run once the menu has let go of the item: the cell may rebuild the menus.
                QTimer::singleShot(0, this, [this, command] {
                    if (!disposed_ && grid_ != nullptr)
                        RunCell(Col(), Row(), cmcCellCapsule::kEvaluate, command, nullptr);
                });
            });
        contextMenu_->Build();
        if (cmcEvMan* bus = context_.Bus())
            bus->SendText(EvRebuildSubmenu, reinterpret_cast<std::intptr_t>(contextMenu_.get()), kEditMenuCellId, name);
    }
    Send(EvRefreshMenuItems, 0, 0);
}

// ---- In-place editor ------------------------------------------------------------------------

void cuiSheet::OpenEditor(int col, int row, const std::string& text, int selStart, int selLength)
{
    if (grid_ == nullptr || !layout_->HasCells())
        return;
    // Cleared before the move: while a block is active OnGridSelectCell accepts only cells that
    // can be part of one, and might refuse this one. The rectangle is read after the move, which
    // may have scrolled the grid.
    ClearSelection();
    SelectCell(col, row);
    QRect rect = grid_->CellRect(col, row);
    if (rect.width() < 1 || rect.height() - 1 <= 0)
        return;
    if (editor_ == nullptr) {
        // On the grid's parent, not on the grid: a key the editor leaves alone (Shift before a
        // capital) must not reach the grid, whose keys close the editor.
        editor_ = new QPlainTextEdit(grid_->parentWidget());
        editor_->setFrameShape(QFrame::NoFrame);
        editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
        editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor_->document()->setDocumentMargin(0);
        editor_->hide();
        editor_->installEventFilter(this);
        // Kept as a plain object pointer for eventFilter, which compares addresses and does not
        // use it to reach the editor.
        editorObject_ = editor_.data();
        QObject::connect(editor_, &QPlainTextEdit::textChanged, editor_, [editor = editor_.data()] {
            // The document counts a closing paragraph mark that is not part of the text, hence the
            // - 1. Removing the surplus raises textChanged once more, and the length then passes.
            if (editor->document()->characterCount() - 1 > kEditorMaxLength) {
                QTextCursor cursor = editor->textCursor();
                cursor.movePosition(QTextCursor::Start);
                cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, kEditorMaxLength);
                cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            }
        });
    }
    const cmcCellObj& cell = CellAt(col, row);
    const cmcCellObj& basic = BasicCell();
    const QFont font = platform::ToQFont(cell.font ? *cell.font : basic.font ? *basic.font : platform::Font());
    editor_->setFont(font);
    const int textHeight = QFontMetrics(font).height();
    // The editor is made one line high and put where the painted text stands, so that the text
    // does not jump. For a cell at 100 that is 30 high and text of 16, the middle gives 107 and
    // the bottom 129 + 1 - 16 = 114, as QRect's bottom is the last row inside.
    if (textHeight < rect.height()) {
        switch (cell.layoutFlags & cmcCellObj::kAlignVMask) {
        case cmcCellObj::kAlignMiddle:
            rect.setTop(rect.top() + (rect.height() - textHeight) / 2);
            break;
        case cmcCellObj::kAlignBottom:
            rect.setTop(rect.bottom() + 1 - textHeight);
            break;
        default:
            break;
        }
        rect.setHeight(textHeight);
    }
    // The offset and the height are kept so that PlaceEditor can put the strip back in its place
    // in the cell after scrolling.
    editorOffsetY_ = rect.top() - grid_->CellRect(col, row).top();
    editorHeight_ = rect.height();
    editor_->setGeometry(EditorGeometry(rect));
    editor_->setPlainText(platform::ToQString(text.substr(0, kEditorMaxLength)));
    QTextCursor cursor = editor_->textCursor();
    const int length = editor_->document()->characterCount() - 1;
    // Both ends of the selection asked for are held inside the text: start 3 and length 10 in a
    // text of 5 characters mark the last two.
    const int start = std::clamp(selStart, 0, length);
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(start + std::max(0, selLength), 0, length), QTextCursor::KeepAnchor);
    editor_->setTextCursor(cursor);
    editor_->document()->clearUndoRedoStacks();
    editorCol_ = col;
    editorRow_ = row;
    editorOpen_ = true;
    // HideEditor made the grid the editor's focus proxy. Unless that is undone first, the setFocus
    // below would go to the grid and the editor would get no keys.
    editor_->setFocusProxy(nullptr);
    editor_->show();
    editor_->raise();
    if (grid_->isVisible())
        editor_->setFocus(Qt::OtherFocusReason);
    // The cell beneath is painted again without its highlight, which is left off while editorOpen_
    // is set.
    grid_->InvalidateCell(col, row);
}

void cuiSheet::PlaceEditor()
{
    if (!editorOpen_ || editor_ == nullptr || grid_ == nullptr)
        return;
    const QRect rect = grid_->CellRect(editorCol_, editorRow_);
    if (rect.isEmpty()) {
        // Scrolled out of view: the edit is done.
        CommitEditor();
        return;
    }
    editor_->setGeometry(EditorGeometry(QRect(rect.left(), rect.top() + editorOffsetY_, rect.width(), editorHeight_)));
}

QRect cuiSheet::EditorGeometry(const QRect& onViewport) const
{
    // Over the cell as far as the viewport shows it, never over the scroll bars.
    QWidget* viewport = grid_->viewport();
    // Cell rectangles count from the viewport, the editor's position from the grid's parent, so
    // the visible part is moved from one to the other.
    const QRect shown = onViewport & viewport->rect();
    return shown.translated(viewport->mapTo(editor_->parentWidget(), QPoint(0, 0)));
}

void cuiSheet::CommitEditor()
{
    // Reached from the focus-out, keys, cell moves, scrolling and the bus, often several of them
    // for one edit. The first call takes the text; the others find no open editor or a commit
    // under way and do nothing.
    if (!editorOpen_ || committing_ || editor_ == nullptr)
        return;
    committing_ = true;
    const std::string text = platform::FromQString(editor_->toPlainText());
    const int col = editorCol_;
    const int row = editorRow_;
    // Detached before the cell runs: a box the cell raises takes the focus, which must not
    // commit a second time, and a cell that reopens the editor finds it free.
    editorOpen_ = false;
    HideEditor();
    // The execute key together with a text reaches the cell as typed input. If the cell disposes
    // of the sheet here, RunCell's busy scope has put off the deletion, so the members below may
    // still be used.
    if (layout_->Contains(col, row))
        RunCell(col, row, cmcCellCapsule::kExecute, 0, &text);
    committing_ = false;
    if (!disposed_ && grid_ != nullptr)
        grid_->InvalidateCell(col, row);
}

void cuiSheet::CancelEditor()
{
    if (!editorOpen_ || editor_ == nullptr)
        return;
    // The flag goes first, as hiding the editor moves the focus and would otherwise commit the
    // text that is being dropped. The cell is not run.
    editorOpen_ = false;
    HideEditor();
    if (grid_ != nullptr)
        grid_->InvalidateCell(editorCol_, editorRow_);
}

void cuiSheet::HideEditor()
{
    if (grid_ != nullptr) {
        if (editor_->hasFocus())
            grid_->setFocus(Qt::OtherFocusReason);
        // The keyboard may be given back to the closed editor later, by whatever took it while
        // the editor was open: the menu bar letting go after Alt with a letter, a menu or pop-up
        // closing, the window activated again. Focus given to a hidden widget reaches nobody (no
        // key would do anything), so the editor passes it on to the grid until it opens again.
        editor_->setFocusProxy(grid_);
    }
    editor_->hide();
}

bool cuiSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as objects: the editor may be on its way out, no longer an editor.
    if (editor_.isNull() || watched != editorObject_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // Another window taking the keyboard (a box the program raises, a pop-up list) is
        // not the user leaving the editor.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the editor for another widget of the window commits the text, once. The event
        // itself still goes on to the editor, which needs it to stop its cursor.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            CommitEditor();
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride && IsModifierKey(static_cast<QKeyEvent*>(event)->key())) {
        // A modifier pressed alone is part of typing. Kept here, Alt alone never reaches the menu
        // bar, which would take the keyboard (and close the editor) when Alt is released; Alt
        // with a letter still goes to the letter's menu.
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    int key = keyEvent->key();
    switch (key) {
    case Qt::Key_Escape:
        CancelEditor();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        CommitEditor();
        // A cell that found the text wrong has opened the editor again: it stays.
        if (disposed_ || editorOpen_)
            return true;
        FocusGrid();
        // After a good commit the arrow and page keys also move the cursor, as they do in the
        // grid; Return and Enter stay on the cell. The key is kept from the editor in each case,
        // so no line break gets into the text.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            OnGridKeyDown(key, keyEvent->modifiers());
        return true;
    default:
        return false;
    }
}

// ---- Grid events ----------------------------------------------------------------------------

void cuiSheet::ClearStatus()
{
    if (cmcEvMan* bus = context_.Bus())
        bus->SendText(EvStatusMessage, clWindowText, clBtnFace, "");
}

void cuiSheet::OnGridSelectCell(int col, int row, bool& canSelect)
{
    // The edit belongs to the cell being left: it is taken before anything moves.
    CommitEditor();
    if (disposed_) {
        canSelect = false;
        return;
    }
    ClearStatus();
    // While cursor_ reports a column change the grid's own answer stands. Otherwise the cell must
    // be selectable, and with a block active it must also be one that can be part of a block.
    if (!cursor_.ColumnChange())
        canSelect =
            IsSelectable(col, row) && (!SelectionActive() || CellSlot(col, row).Has(clsSheetCellId::kMultiSelectable));
    if (canSelect) {
        // The grid has not moved yet, so Col() and Row() still give the cell being left;
        // ExtendSelection below relies on that too. The event goes out for a real move and not
        // when the same cell is selected again.
        if (col != Col() || row != Row()) {
            const cmcCellObj& cell = CellAt(col, row);
            const int selection[3] = {cell.category, cell.cellId, cell.index};
            if (cmcEvMan* bus = context_.Bus())
                bus->PostData(EvSelectionMoved, selection, static_cast<int>(sizeof(selection)));
        }
        UpdateContextMenu(col, row, false);
        ExtendSelection(col, row);
        cursor_.Remember(col, row);
    }
}

void cuiSheet::OnGridKeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    // The commit may run a cell that disposes of the sheet, so disposed_ is looked at before the
    // key is used.
    CommitEditor();
    ClearStatus();
    if (disposed_ || grid_ == nullptr)
        return;
    // Other modifiers, such as the one Qt sets for the number pad, are masked out, so that Ctrl
    // with an arrow there compares equal to Ctrl alone.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key) {
    case Qt::Key_PageUp:
        MoveCursor(0, -kPageSteps);
        break;
    case Qt::Key_PageDown:
        MoveCursor(0, kPageSteps);
        break;
    // Taken without doing anything, so that the grid does not move the cursor by its own rules.
    case Qt::Key_Home:
    case Qt::Key_End:
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int col = Col();
        const int row = Row();
        MoveCursor(key == Qt::Key_Left ? -1 : 1, 0);
        // The cursor could not move, so the key goes to the cell as an edge key and the cell may
        // use it itself.
        if (Col() == col && Row() == row)
            RunCell(col, row, key == Qt::Key_Left ? kKeyLeftAtEdge : kKeyRightAtEdge, 0, nullptr);
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up or Down with Ctrl alone moves nothing, but still counts as handled.
        if (held != Qt::ControlModifier)
            MoveCursor(0, key == Qt::Key_Up ? -1 : 1);
        break;
    default:
        // F3, for example, is sent as (0x70 + 2) * 256 = 29184. Other keys return with key
        // unchanged and are left to the grid.
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
            // The function key's virtual-key code times 256.
            RunCell(Col(), Row(), (kFunctionKeyF1 + (key - Qt::Key_F1)) * 256, 0, nullptr);
            break;
        }
        return;
    }
    key = 0;
}

void cuiSheet::OnGridMouseDown(Qt::MouseButton button, int x, int y)
{
    if (grid_ == nullptr)
        return;
    int col = -1;
    int row = -1;
    const bool onCell = grid_->MouseCell(x, y, col, row);
    if (onCell)
        cursor_.OwnerOfT(col, row);
    if (button == Qt::RightButton) {
        if (onCell && !SelectionActive()) {
            // The menu acts on the current cell's record. A cell that cannot become current
            // (a value shown read-only, the channel number) hands the click to the nearest one
            // of its row; a row without one (a heading) opens no menu, which would act on
            // another row.
            const int target = NearestSelectableCol(col, row);
            if (target < 0)
                return;
            SelectCell(target, row);
            // The move was refused, and the menu would act on a cell other than the one clicked.
            // When it succeeds, OnGridSelectCell has already filled popupMenu_ for the new cell.
            if (target != Col() || row != Row())
                return;
        }
        if (popupMenu_ != nullptr && !popupMenu_->actions().isEmpty())
            popupMenu_->popup(grid_->viewport()->mapToGlobal(QPoint(x, y)));
        return;
    }
    // Held until the release, so that moves in between extend the block as Shift would.
    cursor_.SetMouseHeld(true);
    // Clicks on a T cell go to the selectable cell it continues.
    if (onCell && (col != Col() || row != Row()) && IsSelectable(col, row))
        SelectCell(col, row);
}

int cuiSheet::NearestSelectableCol(int col, int row) const
{
    // Looks outwards from the cell, left before right: from column 3 the order is 3, 2, 4, 1, 5,
    // so at equal distance the left one wins. -1 means that the row has no selectable cell.
    for (int step = 0; step < ColCount(); ++step) {
        if (col - step >= 0 && IsSelectable(col - step, row))
            return col - step;
        if (col + step < ColCount() && IsSelectable(col + step, row))
            return col + step;
    }
    return -1;
}

void cuiSheet::OnGridMouseUp(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        return;
    cursor_.SetMouseHeld(false);
    // In a pop-up list the release of the left button is the choice: the cursor has followed the
    // mouse, and the current cell is handed back.
    if (PopupMode() && button == Qt::LeftButton)
        RunCell(Col(), Row(), cmcCellCapsule::kExecute, 0, nullptr);
}

void cuiSheet::OnGridMouseMove(int x, int y)
{
    // A move event with unchanged coordinates is ignored; otherwise a resting mouse would pull the
    // cursor back after the keys had moved it.
    if (!PopupMode() || editorOpen_ || grid_ == nullptr || (x == lastMouseX_ && y == lastMouseY_))
        return;
    lastMouseX_ = x;
    lastMouseY_ = y;
    int col = -1;
    int row = -1;
    if (grid_->MouseCell(x, y, col, row)) {
        cursor_.OwnerOfT(col, row);
        if (col != Col() || row != Row())
            SelectCell(col, row);
    }
}

void cuiSheet::OnGridDblClick(int x, int y)
{
    if (grid_ == nullptr)
        return;
    int col = -1;
    int row = -1;
    if (!grid_->MouseCell(x, y, col, row))
        return;
    cursor_.OwnerOfT(col, row);
    // The first click of the pair has made the cell current. If it could not, the double click is
    // dropped and does not run another cell.
    if (col == Col() && row == Row())
        RunCell(col, row, kKeyDoubleClick, 0, nullptr);
}

void cuiSheet::OnGridContextMenu(bool byKeyboard, QPoint)
{
    // The mouse opens the menu from the right-button press; the menu key opens it at the cell.
    if (!byKeyboard || grid_ == nullptr || popupMenu_ == nullptr || popupMenu_->actions().isEmpty())
        return;
    const QRect rect = grid_->CellRect(Col(), Row());
    popupMenu_->popup(grid_->viewport()->mapToGlobal(rect.isEmpty() ? QPoint(0, 0) : rect.bottomLeft()));
}

void cuiSheet::OnGridTimedScroll(unsigned direction)
{
    // Directions are bits and may come together: past a corner the cursor moves once sideways and
    // once up or down.
    if ((direction & cuiGrid::kLeft) != 0)
        MoveCursor(-1, 0);
    if ((direction & cuiGrid::kRight) != 0)
        MoveCursor(1, 0);
    if ((direction & cuiGrid::kUp) != 0)
        MoveCursor(0, -1);
    if ((direction & cuiGrid::kDown) != 0)
        MoveCursor(0, 1);
}

void cuiSheet::OnGridFocusIn()
{
    if (grid_ == nullptr || !layout_->HasCells())
        return;
    // Forced, because the main menu's mirrored items may have been cleared or belong to another
    // sheet even if the cell here is the same. The block is repainted since its colour depends on
    // the focus.
    UpdateContextMenu(Col(), Row(), true);
    if (grid_ != nullptr)
        cursor_.RepaintSelection(Col(), Row());
}

void cuiSheet::OnGridFocusOut()
{
    FreeContextMenu();
    // The remembered cell and name are dropped with the menu; kept, they would make a later update
    // take the menu for still filled.
    lastMenuCell_ = nullptr;
    lastMenuName_.clear();
    Send(EvClearSubmenu, 0, kEditMenuCellId);
    Send(EvRefreshMenuItems, 0, 0);
    if (grid_ != nullptr)
        cursor_.RepaintSelection(Col(), Row());
}

// ---- Bus ------------------------------------------------------------------------------------

void cuiSheet::OnEvent(void* data, const cmcEvent& event)
{
    auto* sheet = static_cast<cuiSheet*>(data);
    if (sheet == nullptr || sheet->disposed_)
        return;
    // Ending an edit runs a cell, which may dispose of this sheet; the scope keeps it alive until
    // the event is done.
    BusyScope busy(*sheet);
    // Not a cell of the sheet but a pattern for RedrawRelated: each event fills in just the fields
    // that its mask compares.
    cmcCellObj cell;
    int mask = 0;
    const int value = static_cast<int>(event.integer);
    switch (event.type) {
    case EvAskCurrentCell:
        // The question goes to all listeners on the bus, and a sheet answers when it is asked
        // about its own pop-up menu. cuiMenu gets a copy of the current cell to use as the context
        // of its items.
        if (sheet->popupMenu_ != nullptr &&
            event.pointer == reinterpret_cast<std::intptr_t>(sheet->popupMenu_.data()) && sheet->layout_->HasCells() &&
            sheet->grid_ != nullptr) {
            if (cmcEvMan* bus = sheet->context_.Bus())
                bus->AnswerObject(cmcCellObj(sheet->CellAt(sheet->Col(), sheet->Row())));
        }
        return;
    case EvRedrawAll:
        mask = indActiveCell::kRedrawAll;
        break;
    case EvRedrawCategory:
        cell.category = value;
        mask = indActiveCell::kRedrawSameCategory;
        break;
    case EvRedrawCellId:
        cell.cellId = value;
        mask = indActiveCell::kRedrawSameCellId;
        break;
    // The index criteria skip a reference cell of no category: these events name an index
    // alone, so the reference takes the plain category.
    case EvRedrawIndex:
        cell.category = CT_Null;
        cell.index = value;
        mask = indActiveCell::kRedrawSameIndex;
        break;
    case EvRedrawIndexAtMost:
        cell.category = CT_Null;
        cell.index = value;
        mask = indActiveCell::kRedrawIndexAtMost;
        break;
    case EvRedrawIndexAtLeast:
        cell.category = CT_Null;
        cell.index = value;
        mask = indActiveCell::kRedrawIndexAtLeast;
        break;
    case EvEndEditing:
        sheet->CommitEditor();
        return;
    default:
        return;
    }
    sheet->RedrawRelated(cell, mask);
}

} // namespace klonra
