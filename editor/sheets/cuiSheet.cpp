#include "editor/sheets/cuiSheet.h"

#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/ColorFontText.h"
#include "core/TextRoutines.h"
#include "editor/app/KlonraGlobals.h"
#include "editor/app/cuiMenu.h"
#include "editor/document/indEnviron.h"
#include "editor/sheets/cuiGrid.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Fatal.h"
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
#include <charconv>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kEditMenuCellId = CL_Menu_Edit_Top; // the main menu's item that mirrors the pop-up menu
constexpr int kEditorMaxLength = 1024;
constexpr int kPageSteps = 10;
constexpr int kFirstPause = 30;
constexpr int kPauseStep = 6;
constexpr platform::TColor kPrintDark = 0x606060;
constexpr platform::TColor kScreenLine = 0x808080;

// The text of every "(...)" group of a line. Only single-byte characters are syntax: a lead
// byte and its trail byte are skipped whole.
std::vector<std::string> Groups(std::string_view line)
{
    std::vector<std::string> groups;
    std::size_t open = std::string_view::npos;
    for (std::size_t i = 0; i < line.size();) {
        if (platform::IsLeadByte(static_cast<std::uint8_t>(line[i])) && i + 1 < line.size()) {
            i += 2;
            continue;
        }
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

// The longest start of the line, in whole characters, that is at most width wide.
std::string FittingHead(const platform::PaintCanvas& canvas, const std::string& line, int width)
{
    std::size_t end = 0;
    while (end < line.size()) {
        std::size_t next = end + 1;
        if (platform::IsLeadByte(static_cast<std::uint8_t>(line[end])) && next < line.size())
            ++next;
        if (canvas.TextWidth(std::string_view(line).substr(0, next)) > width)
            break;
        end = next;
    }
    return line.substr(0, end);
}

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

int FontSizePercent()
{
    const indEnviron* settings = Globals().environ;
    return settings != nullptr && settings->FontSize > 0 ? settings->FontSize : 100;
}

bool IsWhiteCell(platform::TColor color)
{
    return color == clWindow || color == clWhite;
}

void Send(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer)
{
    if (cmcEvMan* bus = EventBus())
        bus->Send(type, pointer, integer);
}

} // namespace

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

cuiSheet::cuiSheet(QWidget* parent, const cmcCellCapsule* context, int initialCellId, int initialIndex, cmcGTex& table,
                   std::string layoutName, std::shared_ptr<const platform::ImageList> images)
    : parent_(parent), table_(table), layoutName_(std::move(layoutName)), images_(std::move(images)),
      initialCellId_(initialCellId), initialIndex_(initialIndex)
{
    if (context != nullptr) {
        context_ = std::make_unique<cmcCellCapsule>();
        context_->Assign(*context);
    }
    if (cmcEvMan* bus = EventBus())
        bus->AddListener(&cuiSheet::OnEvent, this);
}

cuiSheet::~cuiSheet()
{
    if (cmcEvMan* bus = EventBus()) {
        bus->RemoveListener(&cuiSheet::OnEvent, this);
        bus->Send(EvSheetClosing, 0, reinterpret_cast<std::intptr_t>(grid_.data()));
    }
    // The editor's focus-out must not run a cell of a sheet that is going.
    editorOpen_ = false;
    if (editor_ != nullptr)
        editor_->removeEventFilter(this);
    contextMenu_.reset();
    delete frame_.data();
}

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
    disposed_ = true;
    editorOpen_ = false;
    if (cmcEvMan* bus = EventBus())
        bus->RemoveListener(&cuiSheet::OnEvent, this);
    if (frame_ != nullptr) {
        frame_->hide();
        // Out of the parent's layout, so that the next sheet takes the room at once.
        if (parent_ != nullptr && parent_->layout() != nullptr)
            parent_->layout()->removeWidget(frame_);
    }
}

// ---- Virtual operations -------------------------------------------------------------------

void cuiSheet::SetArguments(const std::string& text)
{
    arguments_ = text;
}

void cuiSheet::Build()
{
    if (grid_ != nullptr)
        return;
    if (behaviour_ == nullptr)
        SetBehaviour(&indActiveCell::cellBehaviour, nullptr);
    building_ = 1;
    for (const std::string& group : Groups(table_.GetLine(layoutName_ + "_Style", 0)))
        StyleItem(group);

    frame_ = new QWidget(parent_);
    if (parent_ != nullptr) {
        QLayout* parentLayout = parent_->layout();
        if (parentLayout == nullptr) {
            parentLayout = new QVBoxLayout(parent_);
            parentLayout->setContentsMargins(0, 0, 0, 0);
        }
        parentLayout->addWidget(frame_);
    }
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    if (!titleString_.empty()) {
        titlePanel_ = new QFrame(frame_);
        titlePanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        titlePanel_->setLineWidth(2);
        auto* titleLayout = new QVBoxLayout(titlePanel_);
        titleLayout->setContentsMargins(2, 0, 2, 0);
        titleLabel_ = new QLabel(titlePanel_);
        titleLabel_->setTextFormat(Qt::PlainText);
        titleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (titleFont_)
            titleLabel_->setFont(platform::ToQFont(*titleFont_));
        titleLabel_->setText(platform::ToQString(titleString_));
        titleLabel_->setAutoFillBackground(true);
        QPalette palette = titleLabel_->palette();
        palette.setColor(QPalette::Window, platform::ToQColor(titleColor_, palette));
        if (titleFont_)
            palette.setColor(QPalette::WindowText, platform::ToQColor(titleFont_->color, palette));
        titleLabel_->setPalette(palette);
        titleLayout->addWidget(titleLabel_);
        titlePanel_->setFixedHeight(titleLabel_->fontMetrics().height() + 2 + 8);
        frameLayout->addWidget(titlePanel_);
    }
    gridPanel_ = new QFrame(frame_);
    auto* gridLayout = new QVBoxLayout(gridPanel_);
    gridLayout->setSpacing(0);
    if (PopupMode()) {
        gridPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        gridPanel_->setLineWidth(1);
        gridLayout->setContentsMargins(2, 2, 2, 2);
    } else {
        gridPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        gridPanel_->setLineWidth(2);
        gridLayout->setContentsMargins(0, 0, 0, 0);
    }
    grid_ = new cuiGrid(gridPanel_);
    grid_->setFrameShape(QFrame::NoFrame);
    gridLayout->addWidget(grid_);
    frameLayout->addWidget(gridPanel_, 1);

    BuildCells();

    grid_->SetGridLines(false);
    grid_->SetScrollBars(cuiGrid::kBothScrollBars);
    grid_->SetColCount(colCount_);
    grid_->SetRowCount(rowCount_);
    for (int c = 0; c < colCount_; ++c)
        grid_->SetColWidth(c, colWidths_[static_cast<std::size_t>(c)]);
    for (int r = 0; r < rowCount_; ++r)
        grid_->SetRowHeight(r, rowHeights_[static_cast<std::size_t>(r)]);
    // A negative count in the style fixes nothing.
    grid_->SetFixedCols(std::max(0, std::min(styleFixedCols_, colCount_ - 1)));
    grid_->SetFixedRows(std::max(0, std::min(styleFixedRows_, rowCount_ - 1)));
    popupMenu_ = new QMenu(grid_);

    // The cursor settles on a selectable cell near the top left.
    SelectCell(0, 0);
    MoveCursor(0, 1);
    MoveCursor(0, -1);
    MoveCursor(1, 0);
    MoveCursor(-1, 0);

    grid_->OnSelectCell = [this](cuiGrid&, int col, int row, bool& canSelect) { OnGridSelectCell(col, row, canSelect); };
    grid_->OnDrawCell = [this](cuiGrid& grid, platform::PaintCanvas& canvas, int col, int row, const QRect& rect,
                               unsigned) {
        PaintCell(canvas, col, row, rect);
        // A T cell to the right shows this cell's highlight: it follows when painted alone.
        if (col + 1 < colCount_ && CellAt(col + 1, row).HasCellFlag(cmcCellObj::kFlagT)) {
            const QRect next = grid.CellRect(col + 1, row);
            if (!next.isEmpty() && !grid.DamagedRect().contains(next))
                grid.InvalidateCell(col + 1, row);
        }
    };
    grid_->OnKeyDown = [this](cuiGrid&, int& key, Qt::KeyboardModifiers modifiers) { OnGridKeyDown(key, modifiers); };
    grid_->OnKeyPress = [this](cuiGrid& grid, char& ch) {
        RunCell(grid.Col(), grid.Row(), static_cast<unsigned char>(ch), 0, nullptr);
    };
    grid_->OnMouseDown = [this](cuiGrid&, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        OnGridMouseDown(button, x, y);
    };
    grid_->OnMouseUp = [this](cuiGrid&, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) { OnGridMouseUp(button); };
    grid_->OnMouseMove = [this](cuiGrid&, Qt::KeyboardModifiers, int x, int y) { OnGridMouseMove(x, y); };
    grid_->OnDblClick = [this](cuiGrid&, int x, int y) { OnGridDblClick(x, y); };
    grid_->OnContextMenu = [this](cuiGrid&, bool byKeyboard, QPoint at) { OnGridContextMenu(byKeyboard, at); };
    grid_->OnTopLeftChanged = [this](cuiGrid&) { PlaceEditor(); };
    grid_->SetFocusHooks([this] { OnGridFocusIn(); }, [this] { OnGridFocusOut(); },
                         [this](unsigned direction) { OnGridTimedScroll(direction); });
    frame_->show();
    // Lay the new widgets out now: the start position below needs the grid's real size.
    for (QWidget* widget : {parent_.data(), frame_.data(), static_cast<QWidget*>(gridPanel_.data())}) {
        if (widget != nullptr && widget->layout() != nullptr)
            widget->layout()->activate();
    }

    if (startCol_ >= colCount_ || startRow_ >= rowCount_ || startCol_ < 0 || startRow_ < 0)
        startCol_ = startRow_ = startLeftCol_ = startTopRow_ = -1;
    if (startCol_ >= 0 && IsSelectable(startCol_, startRow_)) {
        grid_->SetTopLeft(startLeftCol_, startTopRow_);
        SelectCell(startCol_, startRow_);
    } else if (initialCellId_ != 0) {
        bool found = false;
        for (int r = 0; r < rowCount_ && !found; ++r) {
            for (int c = 0; c < colCount_ && !found; ++c) {
                const cmcCellObj& cell = CellAt(c, r);
                if (IsSelectable(c, r) && cell.cellId == initialCellId_ && cell.index == initialIndex_) {
                    SelectCell(c, r);
                    found = true;
                }
            }
        }
    }
    if (!IsSelectable(grid_->Col(), grid_->Row()))
        grid_->setEnabled(false);
    // The first Shift move spans from where the cursor came to rest.
    anchorCol_ = grid_->Col();
    anchorRow_ = grid_->Row();
    building_ = 0;
    grid_->InvalidateGrid();
    UpdateContextMenu(grid_->Col(), grid_->Row(), false);
}

void cuiSheet::StyleItem(const std::string& item)
{
    if (StartsWith(item, "TitleString")) {
        const std::string value = ValueOf(item);
        if (!value.empty())
            titleString_ = value;
    } else if (StartsWith(item, "TitleColor")) {
        ParseColor(ValueOf(item), titleColor_);
    } else if (StartsWith(item, "TitleFont")) {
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
        multiSelect_ = value == "Cell" ? kMultiCell : value == "Line" ? kMultiLine : kMultiNone;
    }
}

void cuiSheet::ListDirective(const std::string& directive)
{
    if (StartsWith(directive, "LoopFrom")) {
        const std::size_t blank = directive.find(' ');
        if (blank == std::string::npos || blank + 1 >= directive.size())
            return;
        // A loop opened inside another restarts the loop: the rows planned so far stay once.
        loopStart_ = currentLine_;
        loopCount_ = std::max(1, Decimal(std::string_view(directive).substr(blank + 1)));
        loopBody_.clear();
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

void cuiSheet::BuildCells()
{
    LoadBasicCell();
    AssignRows(layoutName_ + "_Cells");
    cells_.clear();
    cells_.resize(static_cast<std::size_t>(colCount_) * static_cast<std::size_t>(rowCount_));
    const int unit = printer_ != nullptr ? printScale_ : 1;
    colWidths_.assign(static_cast<std::size_t>(colCount_), unit);
    rowHeights_.assign(static_cast<std::size_t>(rowCount_), unit);
    firstSelectableCol_ = colCount_;
    firstSelectableRow_ = rowCount_;
    LayoutCells(layoutName_ + "_Cells");
}

void cuiSheet::LoadBasicCell()
{
    std::string line = table_.GetLine(layoutName_ + "_BasicCell", 0);
    if (printFontHeight_ != 0)
        line += "{(Font=,,," + std::to_string(printFontHeight_) + ",,,)}";
    else
        line += "{(Font=,,,%" + std::to_string(FontSizePercent()) + ",,,)}";
    if (printer_ != nullptr && printFontRatio_ != 100)
        line += "{(Font=,,,%" + std::to_string(printFontRatio_) + ",,,)}";
    basicCell_ = cmcCellObj();
    basicCell_.Parse(line, nullptr, nullptr, false, &table_);
    if (grid_ != nullptr)
        grid_->SetColor(basicCell_.color);
    if (gridPanel_ != nullptr && basicCell_.font)
        gridPanel_->setFont(platform::ToQFont(*basicCell_.font));
}

void cuiSheet::AssignRows(const std::string& entry)
{
    loopStart_ = loopEnd_ = loopCount_ = -1;
    loopBody_.clear();
    selectState_ = 1;
    linesToSkip_ = 0;
    rowCount_ = 0;
    colCount_ = 0;
    rows_.Clear();
    cmcCellObj counter;
    for (int i = 0;; ++i) {
        const std::string line = table_.GetLine(entry, i);
        if (!line.empty() && line[0] == '#')
            break;
        currentLine_ = i;
        if (linesToSkip_ > 0) {
            --linesToSkip_;
            continue;
        }
        if (!line.empty() && line[0] == ':') {
            for (const std::string& group : Groups(std::string_view(line).substr(1)))
                ListDirective(group);
            if (loopStart_ >= 0 && loopEnd_ >= 0 && loopCount_ > 0) {
                // The body's rows again, count - 1 more times, with the select state of now.
                for (int pass = 1; pass < loopCount_; ++pass) {
                    for (const int bodyLine : loopBody_)
                        rows_.Set(rowCount_++, bodyLine, selectState_);
                }
                loopStart_ = loopEnd_ = loopCount_ = -1;
                loopBody_.clear();
            }
            continue;
        }
        int cells = 0;
        std::string rest = line;
        do {
            rest = counter.Parse(rest, nullptr, &basicCell_, true, &table_);
            ++cells;
        } while (!rest.empty());
        colCount_ = std::max(colCount_, cells);
        rows_.Set(rowCount_++, i, selectState_);
        if (loopStart_ >= 0 && loopEnd_ < 0)
            loopBody_.push_back(i);
    }
    if (colCount_ == 0 || rowCount_ == 0)
        platform::Fatal("Illegal Cell assign");
}

void cuiSheet::LayoutCells(const std::string& entry)
{
    const int scale = printer_ != nullptr ? printScale_ : 1;
    std::vector<int> cellsInRow(static_cast<std::size_t>(rowCount_), 0);
    for (int r = 0; r < rowCount_; ++r) {
        OnLayoutRow(r);
        const bool copied = r > 0 && rows_.Line(r) == rows_.Line(r - 1);
        int count = 0;
        if (copied) {
            count = cellsInRow[static_cast<std::size_t>(r - 1)];
            for (int c = 0; c < count; ++c) {
                cmcCellObj& cell = CellAt(c, r);
                cell.Assign(CellAt(c, r - 1));
                ++cell.index;
            }
            rowHeights_[static_cast<std::size_t>(r)] = rowHeights_[static_cast<std::size_t>(r - 1)];
        } else {
            std::string rest = table_.GetLine(entry, rows_.Line(r));
            do {
                rest = CellAt(count, r).Parse(rest, &channels_, &basicCell_, false, &table_);
                ++count;
            } while (!rest.empty() && count < colCount_);
        }
        cellsInRow[static_cast<std::size_t>(r)] = count;
        for (int c = 0; c < count; ++c) {
            OnLayoutCell(c, r);
            clsSheetCellId& slot = CellSlot(c, r);
            const cmcCellObj& cell = *slot.cell;
            if (!copied && cell.HasLayoutFlag(cmcCellObj::kFlagW | cmcCellObj::kFlagH)) {
                const platform::Font& font = cell.font ? *cell.font : basicCell_.font ? *basicCell_.font : platform::Font();
                const platform::QtCanvas canvas(platform::ToQFont(font), printer_);
                int width = 0;
                int height = 0;
                MultiLineTextExtent(canvas, cell.GetDispText(), width, height);
                if (cell.HasLayoutFlag(cmcCellObj::kFlagW))
                    colWidths_[static_cast<std::size_t>(c)] = std::max(colWidths_[static_cast<std::size_t>(c)], width + 8 * scale);
                if (cell.HasLayoutFlag(cmcCellObj::kFlagH))
                    rowHeights_[static_cast<std::size_t>(r)] = std::max(rowHeights_[static_cast<std::size_t>(r)], height + 2 * scale);
            }
            if (cell.HasCellFlag(cmcCellObj::kFlagS)) {
                firstSelectableCol_ = std::min(firstSelectableCol_, c);
                firstSelectableRow_ = std::min(firstSelectableRow_, r);
            }
            slot.Set(clsSheetCellId::kMultiSelectable,
                     multiSelect_ != kMultiNone && (rows_.Flags(r) & clsSheeRowAtr::kMultiSelectable) != 0);
        }
    }
}

void cuiSheet::OnLayoutRow(int) {}

void cuiSheet::OnLayoutCell(int, int) {}

std::string cuiSheet::PrintTitle()
{
    return titleString_;
}

bool cuiSheet::IsPrintable()
{
    return (styleFlags_ & kNoPrint) == 0;
}

// ---- Set-up ---------------------------------------------------------------------------------

void cuiSheet::SetBehaviour(Behaviour behaviour, void* data)
{
    behaviour_ = behaviour;
    behaviourData_ = data;
}

void cuiSheet::SetPopupMode(bool on)
{
    styleFlags_ = static_cast<std::uint8_t>(on ? styleFlags_ | kPopupMode : styleFlags_ & ~kPopupMode);
}

void cuiSheet::SetPrinter(QPaintDevice* printer)
{
    printer_ = printer;
    printScale_ = printer != nullptr ? std::max(1, printer->logicalDpiY() / 120) : 1;
}

void cuiSheet::SetStartPosition(int col, int row, int leftCol, int topRow)
{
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
    int sum = 0;
    for (const int width : colWidths_)
        sum += width;
    const int client = grid_ != nullptr ? grid_->viewport()->width() : 0;
    return sum - client + (parent_ != nullptr ? parent_->width() : 0);
}

int cuiSheet::ExtraHeight() const
{
    int sum = 0;
    for (const int height : rowHeights_)
        sum += height;
    const int client = grid_ != nullptr ? grid_->viewport()->height() : 0;
    return sum - client + (parent_ != nullptr ? parent_->height() : 0);
}

// ---- Cells ----------------------------------------------------------------------------------

clsSheetCellId& cuiSheet::CellSlot(int col, int row)
{
    if (cells_.empty() || col < 0 || row < 0 || col >= colCount_ || row >= rowCount_)
        platform::Fatal("Illegal Cell selection");
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col)];
}

cmcCellObj& cuiSheet::CellAt(int col, int row)
{
    return *CellSlot(col, row).cell;
}

int cuiSheet::ColWidth(int col) const
{
    return col >= 0 && col < static_cast<int>(colWidths_.size()) ? colWidths_[static_cast<std::size_t>(col)] : 0;
}

int cuiSheet::RowHeight(int row) const
{
    return row >= 0 && row < static_cast<int>(rowHeights_.size()) ? rowHeights_[static_cast<std::size_t>(row)] : 0;
}

bool cuiSheet::IsSelectable(int col, int row) const
{
    if (cells_.empty() || col < 0 || row < 0 || col >= colCount_ || row >= rowCount_)
        return false;
    const clsSheetCellId& slot =
        cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col)];
    return slot.cell->HasCellFlag(cmcCellObj::kFlagS);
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
    const clsSheetCellId& slot =
        cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col)];
    const int currentCol = Col();
    const int currentRow = Row();
    if (col == currentCol && row == currentRow)
        return true;
    if (slot.Has(clsSheetCellId::kMultiSelectable) &&
        (slot.Has(clsSheetCellId::kSelected) || slot.Has(clsSheetCellId::kLineMarked)))
        return true;
    // A T cell shows the highlight of the current cell it continues.
    if (row == currentRow && slot.cell->HasCellFlag(cmcCellObj::kFlagT)) {
        int owner = col;
        int ownerRow = row;
        OwnerOfT(owner, ownerRow);
        return owner != col && owner == currentCol;
    }
    return false;
}

void cuiSheet::OwnerOfT(int& col, int& row) const
{
    const auto isT = [this, row](int c) {
        return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(c)]
            .cell->HasCellFlag(cmcCellObj::kFlagT);
    };
    if (cells_.empty() || col < 0 || row < 0 || col >= colCount_ || row >= rowCount_ || !isT(col))
        return;
    int c = col - 1;
    while (c >= 0 && isT(c))
        --c;
    if (c >= 0 && IsSelectable(c, row))
        col = c;
}

void cuiSheet::JoinOf(int col, int row, int& owner, int& last)
{
    owner = col;
    while (owner > 0 && CellAt(owner, row).HasLayoutFlag(cmcCellObj::kFlagPlus))
        --owner;
    last = col;
    while (last + 1 < colCount_ && CellAt(last + 1, row).HasLayoutFlag(cmcCellObj::kFlagPlus))
        ++last;
}

void cuiSheet::PaintCell(platform::PaintCanvas& canvas, int col, int row, const QRect& rect)
{
    if (cells_.empty() || building_ != 0 || rect.width() < 1 || rect.height() < 1)
        return;
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_)
        return;
    // Cells joined by "+" show the cell on their left over their joined rectangle: every
    // member paints the whole of it, clipped to its own part, so that any of them can be
    // repainted alone.
    int owner = 0;
    int last = 0;
    JoinOf(col, row, owner, last);
    const bool onScreen = grid_ != nullptr && printer_ == nullptr;
    const int lineWidth = onScreen ? grid_->LineWidth() : 0;
    int before = 0;
    for (int c = owner; c < col; ++c)
        before += ColWidth(c) + lineWidth;
    int after = 0;
    for (int c = col + 1; c <= last; ++c)
        after += ColWidth(c) + lineWidth;
    const QRect joined(rect.left() - before, rect.top(), before + rect.width() + after, rect.height());
    const int fixedCols = onScreen ? grid_->FixedCols() : 0;
    if (col < fixedCols || fixedCols == 0) {
        DrawClipped(canvas, owner, row, joined, rect);
        return;
    }

    // A cell that scrolls. A join that begins in the fixed columns stays with them whole,
    // however far the grid is scrolled: the scrolling cells pass beneath it.
    QRect shown = rect;
    int scrollLeft = grid_->ColumnSpan(0, fixedCols);
    int frozenOwner = 0;
    int frozenLast = 0;
    JoinOf(fixedCols - 1, row, frozenOwner, frozenLast);
    if (frozenLast >= fixedCols) {
        const int left = grid_->ColumnSpan(0, frozenOwner);
        const QRect frozen(left, rect.top(), grid_->ColumnSpan(frozenOwner, frozenLast + 1) - lineWidth, rect.height());
        if (rect.left() < frozen.left() + frozen.width())
            DrawClipped(canvas, frozenOwner, row, frozen, rect & frozen);
        scrollLeft = frozen.left() + frozen.width() + lineWidth;
    }
    if (owner < fixedCols)
        return; // a part of that join: drawn above
    shown.setLeft(std::max(shown.left(), scrollLeft));
    if (shown.width() < 1)
        return;
    DrawClipped(canvas, owner, row, joined, shown, scrollLeft);
}

void cuiSheet::DrawClipped(platform::PaintCanvas& canvas, int col, int row, const QRect& rect, const QRect& clip,
                           int visibleLeft)
{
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
    cmcCellObj& cell = CellAt(col, row);
    const bool printing = printer_ != nullptr;
    const int scale = printing ? printScale_ : 1;
    const bool highlighted = Highlighted(col, row);
    // Edges as the platform counts them: right and bottom just outside the cell.
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();

    std::string text = cell.GetDispText();
    if (text.empty() && cell.cellId != CL_NoCellId)
        text = " ";

    platform::TColor background = cell.color;
    bool darkPrint = false;
    if (printing) {
        darkPrint = !IsWhiteCell(cell.color);
        background = darkPrint ? kPrintDark : clWhite;
    } else if (highlighted && !editorOpen_) {
        const bool focused = grid_ != nullptr && grid_->hasFocus();
        background = focused || PopupMode() ? clHighlight : clBtnFace;
    }
    if (background != clWhite)
        canvas.FillRect(rect, background);
    if (cell.HasLayoutFlag(cmcCellObj::kFlagB)) {
        const platform::TColor line = IsWhiteCell(cell.color) ? (printing ? clBlack : kScreenLine) : clWhite;
        canvas.FillRect(QRect(left, bottom - 1, rect.width(), 1), line);
    }
    canvas.SetFont(cell.font ? *cell.font : basicCell_.font ? *basicCell_.font : platform::DefaultFont());
    if (background == clHighlight)
        canvas.SetTextColor(clHightlightText);

    if (cell.cellId != CL_NoCellId && behaviour_ != nullptr) {
        paintCapsule_.Reset();
        paintCapsule_.context = context_.get();
        paintCapsule_.cell = &cell;
        paintCapsule_.canvas = canvas.Painter();
        paintCapsule_.paintCanvas = &canvas;
        paintCapsule_.rect = &rect;
        paintCapsule_.flags = static_cast<std::uint8_t>(paintCapsule_.flags | (highlighted ? cmcCellCapsule::kCurrent : 0) |
                                                        (printing ? cmcCellCapsule::kPrinting : 0));
        behaviour_(behaviourData_, paintCapsule_, 0);
        text = paintCapsule_.outputText;
    }

    if (printing) {
        canvas.SetTextColor(darkPrint ? clWhite : clBlack);
    } else if (highlighted && background == clBtnFace) {
        const platform::TColor color = canvas.CurrentFont().color;
        if (color == clBtnFace || color == clSilver || color == clGrayText)
            canvas.SetTextColor(clWindow);
    }

    const std::vector<std::string> lines = Lines(text);
    int textHeight = 0;
    for (const std::string& line : lines)
        textHeight += canvas.TextHeight(line);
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
    const auto lineLeft = [&cell, scale, right](int from, int width) {
        switch (cell.layoutFlags & cmcCellObj::kAlignHMask) {
        case cmcCellObj::kAlignCentre:
            return from + (right - from + 1 - width) / 2;
        case cmcCellObj::kAlignRight:
            return right - width - 4 * scale + 1;
        default:
            return from + 4 * scale;
        }
    };
    int textRight = left;
    for (std::string line : lines) {
        int width = canvas.TextWidth(line);
        int x = lineLeft(left, width);
        if (x < visibleLeft) {
            // Scrolled partly out of view: laid out over the part in view; where it does not
            // fit there, as many whole characters of its start as do, from the left.
            x = lineLeft(visibleLeft, width);
            if (x < visibleLeft || x + width > right) {
                x = visibleLeft + 4 * scale;
                line = FittingHead(canvas, line, right - 4 * scale - x);
                width = canvas.TextWidth(line);
            }
        }
        canvas.TextOut(x, y, line);
        textRight = std::max(textRight, x + width);
        y += canvas.TextHeight(line);
    }

    const bool error = (paintCapsule_.flags & cmcCellCapsule::kError) != 0;
    const bool warning = (paintCapsule_.flags & cmcCellCapsule::kWarning) != 0;
    if (cell.cellId != CL_NoCellId && (error || warning) && images_ != nullptr) {
        const int size = printing ? rect.height() / 2 : images_->Width();
        int position = paintCapsule_.markPosition;
        if (position == 0)
            position = (cell.layoutFlags & cmcCellObj::kAlignHMask) == cmcCellObj::kAlignRight ? 1 : 3;
        int x = right - size - 1;
        if (position == 1)
            x = left + size / 8;
        else if (position == 3)
            x = std::min(textRight, right - size - 1);
        if (printing)
            DrawPrintedMark(canvas, error, x, bottom - 1 - size, size);
        else
            images_->Draw(canvas, error ? 9 : 8, x, bottom - 1 - images_->Height());
        paintCapsule_.flags = static_cast<std::uint8_t>(paintCapsule_.flags & ~(cmcCellCapsule::kError | cmcCellCapsule::kWarning));
    }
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
    const int bar = std::max(1, size / 16);
    canvas.FillRect(QRect(cx - bar, y + size * 3 / 8, 2 * bar + 1, size * 5 / 16), clBlack);
    canvas.FillRect(QRect(cx - bar, y + size * 3 / 4, 2 * bar + 1, 2 * bar + 1), clBlack);
}

// ---- Running cells --------------------------------------------------------------------------

void cuiSheet::FillCapsule(cmcCellCapsule& capsule, int col, int row, const QRect& rect)
{
    capsule.Reset();
    capsule.grid = grid_;
    capsule.owner = grid_;
    capsule.form = frame_ != nullptr ? frame_->window() : parent_.data();
    capsule.cell = &CellAt(col, row);
    capsule.rect = &rect;
    capsule.canvas = nullptr;
    capsule.context = context_.get();
    capsule.redrawCallback = &cuiSheet::RedrawRelatedCallback;
    capsule.redrawData = this;
    capsule.reopenCallback = &cuiSheet::ReopenEditorCallback;
    capsule.reopenData = this;
    const bool current = col == Col() && row == Row();
    capsule.flags = static_cast<std::uint8_t>(capsule.flags | (current ? cmcCellCapsule::kCurrent : 0) |
                                              (printer_ != nullptr ? cmcCellCapsule::kPrinting : 0));
    capsule.selection.sheet = this;
    if (SelectionActive()) {
        capsule.selection.blockSelected = 1;
        // The record indices of the anchor row and the current row, read in the first
        // scrolling column.
        const int first = grid_ != nullptr ? grid_->FixedCols() : 0;
        const int anchorRow = anchorRow_ >= 0 && anchorRow_ < rowCount_ ? anchorRow_ : Row();
        const int a = CellAt(first, anchorRow).index;
        const int b = CellAt(first, Row()).index;
        capsule.selection.lowIndex = std::min(a, b);
        capsule.selection.highIndex = std::max(a, b);
    }
}

void cuiSheet::RunCell(int col, int row, int key, int popupCommand, const std::string* inputText)
{
    if (cells_.empty() || behaviour_ == nullptr || grid_ == nullptr)
        return;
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
        if (pass == 0 && inputText != nullptr) {
            capsule.inputKind = InputKind::kTyped;
            capsule.eventCode = 0;
            capsule.inputText = *inputText;
        }
        if (PopupMode()) {
            // A pop-up list hands its choice to the cell that opened it, which reads the item
            // through the copy's parent, then the list goes.
            if (key == cmcCellCapsule::kExecute || key == kKeyDoubleClick) {
                if (context_ != nullptr) {
                    cmcCellCapsule copy;
                    copy.Assign(*context_);
                    copy.context = &capsule;
                    copy.inputKind = InputKind::kPicked;
                    capsule.eventCode = 0;
                    behaviour_(behaviourData_, copy, 1);
                    if (disposed_)
                        return;
                }
                if (parent_ != nullptr)
                    parent_->hide();
            }
            break;
        }
        const CellAnswer answer = behaviour_(behaviourData_, capsule, 1);
        if (disposed_)
            return; // the cell closed this sheet
        const int beforeCol = workCol;
        const int beforeRow = workRow;
        const bool jump = capsule.request.jump != 0;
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
        if (pause >= 1) {
            grid_->viewport()->repaint();
            platform::SleepMs(static_cast<std::uint32_t>(pause));
        }
        pause = std::max(0, pause - kPauseStep);
    }

    if (multiSelect_ != kMultiNone && (capsule.selection.blockSelected & 2) != 0) {
        // The behaviour names a new selection: every cell of the working cell's id whose
        // index lies in the range.
        const cmcCellObj& work = CellAt(workCol, workRow);
        const int cellId = work.cellId;
        const int low = capsule.selection.lowIndex;
        const int high = capsule.selection.highIndex;
        const int anchorIndex = low != work.index ? low : high;
        for (int r = 0; r < rowCount_; ++r) {
            for (int c = 0; c < colCount_; ++c) {
                const cmcCellObj& cell = CellAt(c, r);
                const bool inside = cell.cellId == cellId && cell.index >= low && cell.index <= high;
                SetSlotSelected(c, r, inside);
                if (cell.cellId == cellId && cell.index == anchorIndex) {
                    anchorCol_ = workCol;
                    anchorRow_ = r;
                }
            }
        }
        state_ |= kSelectionActive;
        UpdateLineMarks();
    } else {
        CollapseSelection();
    }
    Send(EvRefreshMenuItems, 0, 0);
}

void cuiSheet::JumpTo(int category, int cellId, int index)
{
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < colCount_; ++c) {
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
    if (grid_ != nullptr)
        grid_->MoveTo(col, row, true, true);
}

void cuiSheet::MoveCursor(int dx, int dy)
{
    if (grid_ == nullptr || cells_.empty())
        return;
    if (dx != 0)
        dy = 0;
    if (dx == 0 && dy == 0)
        return;
    const bool horizontal = dx != 0;
    const int steps = std::abs(horizontal ? dx : dy);
    const int step = (horizontal ? dx : dy) > 0 ? 1 : -1;
    const bool wrap = PopupMode() && !grid_->ScrollBarsShown() && steps == 1;
    // Along a row for horizontal moves, along a column for vertical ones.
    const int length = horizontal ? colCount_ : rowCount_;
    const int across = horizontal ? rowCount_ : colCount_;
    const auto selectable = [&](int along, int other) {
        return horizontal ? IsSelectable(along, other) : IsSelectable(other, along);
    };
    int along = horizontal ? Col() : Row();
    int other = horizontal ? Row() : Col();
    for (int s = 0; s < steps; ++s) {
        bool found = false;
        for (int i = 1; wrap ? i < length : true; ++i) {
            int candidate = along + step * i;
            if (wrap)
                candidate = ((candidate % length) + length) % length;
            else if (candidate < 0 || candidate >= length)
                break;
            if (selectable(candidate, other)) {
                along = candidate;
                found = true;
                break;
            }
        }
        if (!found && !PopupMode()) {
            // On across the lines: in each, the selectable cell nearest the remembered one.
            const int remembered = horizontal ? rememberedRow_ : rememberedCol_;
            for (int candidate = along + step; candidate >= 0 && candidate < length && !found; candidate += step) {
                int best = -1;
                for (int o = 0; o < across; ++o) {
                    if (selectable(candidate, o) && (best < 0 || std::abs(o - remembered) < std::abs(best - remembered)))
                        best = o;
                }
                if (best >= 0) {
                    along = candidate;
                    other = best;
                    found = true;
                }
            }
        }
        if (!found)
            break;
        rememberedCol_ = horizontal ? along : other;
        rememberedRow_ = horizontal ? other : along;
    }
    SelectCell(horizontal ? along : other, horizontal ? other : along);
    if (Col() <= firstSelectableCol_)
        grid_->SetTopLeft(grid_->FixedCols(), grid_->TopRow());
    if (Row() <= firstSelectableRow_)
        grid_->SetTopLeft(grid_->LeftCol(), grid_->FixedRows());
}

// ---- Selection ------------------------------------------------------------------------------

void cuiSheet::SetSlotSelected(int col, int row, bool selected)
{
    if (!IsSelectable(col, row))
        return;
    clsSheetCellId& slot = CellSlot(col, row);
    if (slot.Has(clsSheetCellId::kSelected) == selected)
        return;
    slot.Set(clsSheetCellId::kSelected, selected);
    if (grid_ != nullptr)
        grid_->InvalidateCell(col, row);
}

void cuiSheet::ExtendSelection(int newCol, int newRow)
{
    if (cells_.empty() || grid_ == nullptr)
        return;
    const int col = Col();
    const int row = Row();
    const bool shift = (grid_->InputModifiers() & Qt::ShiftModifier) != 0 || (state_ & kMouseHeld) != 0;
    const bool moves = newCol != col || newRow != row;
    const bool possible = ((multiSelect_ != kMultiNone && moves) || SelectionActive()) &&
                          CellSlot(col, row).Has(clsSheetCellId::kMultiSelectable) &&
                          CellSlot(newCol, newRow).Has(clsSheetCellId::kMultiSelectable);
    if (!shift || !possible || anchorCol_ < 0 || anchorRow_ < 0) {
        anchorCol_ = newCol;
        anchorRow_ = newRow;
    }
    if (shift && possible) {
        // Inside the box of anchor, current and new position, exactly the cells between the
        // anchor and the new position are selected.
        const int boxLeft = std::min({anchorCol_, col, newCol});
        const int boxRight = std::max({anchorCol_, col, newCol});
        const int boxTop = std::min({anchorRow_, row, newRow});
        const int boxBottom = std::max({anchorRow_, row, newRow});
        for (int r = boxTop; r <= boxBottom; ++r) {
            for (int c = boxLeft; c <= boxRight; ++c) {
                const bool between = c >= std::min(anchorCol_, newCol) && c <= std::max(anchorCol_, newCol) &&
                                     r >= std::min(anchorRow_, newRow) && r <= std::max(anchorRow_, newRow);
                SetSlotSelected(c, r, between);
            }
        }
        state_ |= kSelectionActive;
    } else if (SelectionActive()) {
        ClearSelection();
    } else {
        SetSlotSelected(col, row, false);
        if (col >= 0 && row >= 0 && col < colCount_ && row < rowCount_)
            CellSlot(col, row).Set(clsSheetCellId::kLineMarked, false);
    }
    SetSlotSelected(newCol, newRow, true);
    UpdateLineMarks();
}

void cuiSheet::ClearSelection()
{
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < colCount_; ++c)
            SetSlotSelected(c, r, false);
    state_ &= static_cast<std::uint8_t>(~kSelectionActive);
    UpdateLineMarks();
}

void cuiSheet::CollapseSelection()
{
    if (grid_ == nullptr)
        return;
    if (SelectionActive())
        ClearSelection();
    anchorCol_ = Col();
    anchorRow_ = Row();
    SetSlotSelected(Col(), Row(), true);
}

void cuiSheet::UpdateLineMarks()
{
    if (multiSelect_ != kMultiLine)
        return;
    const int first = grid_ != nullptr ? grid_->FixedCols() : 0;
    const auto mark = [this](int c, int r, bool on) {
        clsSheetCellId& slot = CellSlot(c, r);
        if (slot.Has(clsSheetCellId::kLineMarked) == on)
            return;
        slot.Set(clsSheetCellId::kLineMarked, on);
        if (grid_ != nullptr)
            grid_->InvalidateCell(c, r);
    };
    if (!SelectionActive()) {
        if ((state_ & kLineMarksClear) != 0)
            return;
        for (int r = 0; r < rowCount_; ++r)
            for (int c = 0; c < colCount_; ++c)
                mark(c, r, false);
        state_ |= kLineMarksClear;
        return;
    }
    for (int r = 0; r < rowCount_; ++r) {
        bool selected = false;
        for (int c = 0; c < colCount_ && !selected; ++c) {
            const clsSheetCellId& slot = CellSlot(c, r);
            selected = slot.Has(clsSheetCellId::kMultiSelectable) && slot.Has(clsSheetCellId::kSelected);
        }
        for (int c = 0; c < colCount_; ++c)
            mark(c, r, selected && c >= first);
    }
    state_ &= static_cast<std::uint8_t>(~kLineMarksClear);
}

void cuiSheet::RepaintSelection()
{
    if (grid_ == nullptr)
        return;
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < colCount_; ++c) {
            const clsSheetCellId& slot = CellSlot(c, r);
            if (slot.Has(clsSheetCellId::kSelected) || slot.Has(clsSheetCellId::kLineMarked))
                grid_->InvalidateCell(c, r);
        }
    }
    grid_->InvalidateCell(Col(), Row());
}

// ---- Repaints -------------------------------------------------------------------------------

void cuiSheet::RedrawRelated(const cmcCellObj& cell, int mask)
{
    if (grid_ == nullptr || cells_.empty())
        return;
    const int lastRow = std::min(rowCount_, grid_->TopRow() + grid_->VisibleRowCount() + 1);
    const int lastCol = std::min(colCount_, grid_->LeftCol() + grid_->VisibleColCount() + 1);
    const bool byIndex = cell.category != CT_NoCategory;
    for (int r = 0; r < lastRow; ++r) {
        for (int c = 0; c < lastCol; ++c) {
            const cmcCellObj& other = CellAt(c, r);
            const bool hasId = other.cellId != CL_NoCellId;
            const bool indexed = byIndex && hasId;
            const bool match =
                ((mask & indActiveCell::kRedrawSameCell) != 0 && other.cellId == cell.cellId && other.index == cell.index) ||
                ((mask & indActiveCell::kRedrawSameCategory) != 0 && other.category == cell.category) ||
                ((mask & indActiveCell::kRedrawSameCellId) != 0 && other.cellId == cell.cellId) ||
                ((mask & indActiveCell::kRedrawSameIndex) != 0 && indexed && other.index == cell.index) ||
                ((mask & indActiveCell::kRedrawNeighbours) != 0 && hasId && other.category == cell.category && std::abs(other.index - cell.index) <= 1) ||
                ((mask & indActiveCell::kRedrawAll) != 0 && hasId) || ((mask & indActiveCell::kRedrawIndexAtLeast) != 0 && indexed && other.index >= cell.index) ||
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
    if (sheet == nullptr || sheet->cells_.empty() || sheet->grid_ == nullptr || keepClosed != 0)
        return;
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
    if (printer_ != nullptr || grid_ == nullptr || !grid_->hasFocus() || cells_.empty())
        return;
    const cmcCellObj* cell = &CellAt(col, row);
    if (cell == lastMenuCell_ && !force)
        return;
    lastMenuCell_ = cell;
    const std::string name = cell->GetPopupMenu().value_or("");
    if (name == lastMenuName_ && !force) {
        Send(EvRefreshMenuItems, 0, 0);
        return;
    }
    FreeContextMenu();
    Send(EvClearSubmenu, 0, kEditMenuCellId);
    lastMenuName_ = name;
    if (!name.empty()) {
        menuContext_ = indActiveCell::ContextOf(nullptr);
        contextMenu_ = std::make_unique<cuiMenu>(grid_, popupMenu_, menuContext_, name, [this](cuiMenu&, QAction* item) {
            // The item's tag holds its cell, also for the items the main menu mirrors.
            const auto* tagged = item != nullptr ? reinterpret_cast<const cmcCellObj*>(item->data().value<quintptr>()) : nullptr;
            if (tagged == nullptr)
                return;
            const int command = tagged->cellId;
            // Run once the menu has let go of the item: the cell may rebuild the menus.
            QTimer::singleShot(0, this, [this, command] {
                if (!disposed_ && grid_ != nullptr)
                    RunCell(Col(), Row(), cmcCellCapsule::kEvaluate, command, nullptr);
            });
        });
        contextMenu_->Build();
        if (cmcEvMan* bus = EventBus())
            bus->SendText(EvRebuildSubmenu, reinterpret_cast<std::intptr_t>(contextMenu_.get()), kEditMenuCellId, name);
    }
    Send(EvRefreshMenuItems, 0, 0);
}

// ---- In-place editor ------------------------------------------------------------------------

void cuiSheet::OpenEditor(int col, int row, const std::string& text, int selStart, int selLength)
{
    if (grid_ == nullptr || cells_.empty())
        return;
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
        editorObject_ = editor_.data();
        QObject::connect(editor_, &QPlainTextEdit::textChanged, editor_, [editor = editor_.data()] {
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
    const QFont font = platform::ToQFont(cell.font ? *cell.font : basicCell_.font ? *basicCell_.font : platform::Font());
    editor_->setFont(font);
    const int textHeight = QFontMetrics(font).height();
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
    editorOffsetY_ = rect.top() - grid_->CellRect(col, row).top();
    editorHeight_ = rect.height();
    editor_->setGeometry(EditorGeometry(rect));
    editor_->setPlainText(platform::ToQString(text.substr(0, kEditorMaxLength)));
    QTextCursor cursor = editor_->textCursor();
    const int length = editor_->document()->characterCount() - 1;
    const int start = std::clamp(selStart, 0, length);
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(start + std::max(0, selLength), 0, length), QTextCursor::KeepAnchor);
    editor_->setTextCursor(cursor);
    editor_->document()->clearUndoRedoStacks();
    editorCol_ = col;
    editorRow_ = row;
    editorOpen_ = true;
    editor_->show();
    editor_->raise();
    if (grid_->isVisible())
        editor_->setFocus(Qt::OtherFocusReason);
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
    const QRect shown = onViewport & viewport->rect();
    return shown.translated(viewport->mapTo(editor_->parentWidget(), QPoint(0, 0)));
}

void cuiSheet::CommitEditor()
{
    if (!editorOpen_ || committing_ || editor_ == nullptr)
        return;
    committing_ = true;
    const std::string text = platform::FromQString(editor_->toPlainText());
    const int col = editorCol_;
    const int row = editorRow_;
    // Detached before the cell runs: a box the cell raises takes the focus, which must not
    // commit a second time, and a cell that reopens the editor finds it free.
    editorOpen_ = false;
    if (editor_->hasFocus() && grid_ != nullptr)
        grid_->setFocus(Qt::OtherFocusReason);
    editor_->hide();
    if (col >= 0 && row >= 0 && col < colCount_ && row < rowCount_)
        RunCell(col, row, cmcCellCapsule::kExecute, 0, &text);
    committing_ = false;
    if (!disposed_ && grid_ != nullptr)
        grid_->InvalidateCell(col, row);
}

void cuiSheet::CancelEditor()
{
    if (!editorOpen_ || editor_ == nullptr)
        return;
    editorOpen_ = false;
    if (editor_->hasFocus() && grid_ != nullptr)
        grid_->setFocus(Qt::OtherFocusReason);
    editor_->hide();
    if (grid_ != nullptr)
        grid_->InvalidateCell(editorCol_, editorRow_);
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
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            CommitEditor();
        return false;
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
    if (cmcEvMan* bus = EventBus())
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
    if ((state_ & kColumnChange) == 0)
        canSelect = IsSelectable(col, row) && (!SelectionActive() || CellSlot(col, row).Has(clsSheetCellId::kMultiSelectable));
    if (canSelect) {
        if (col != Col() || row != Row()) {
            const cmcCellObj& cell = CellAt(col, row);
            const int selection[3] = {cell.category, cell.cellId, cell.index};
            if (cmcEvMan* bus = EventBus())
                bus->PostData(EvSelectionMoved, selection, static_cast<int>(sizeof(selection)));
        }
        UpdateContextMenu(col, row, false);
        ExtendSelection(col, row);
        rememberedCol_ = col;
        rememberedRow_ = row;
    }
}

void cuiSheet::OnGridKeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    CommitEditor();
    ClearStatus();
    if (disposed_ || grid_ == nullptr)
        return;
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key) {
    case Qt::Key_PageUp:
        MoveCursor(0, -kPageSteps);
        break;
    case Qt::Key_PageDown:
        MoveCursor(0, kPageSteps);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int col = Col();
        const int row = Row();
        MoveCursor(key == Qt::Key_Left ? -1 : 1, 0);
        if (Col() == col && Row() == row)
            RunCell(col, row, key == Qt::Key_Left ? kKeyLeftAtEdge : kKeyRightAtEdge, 0, nullptr);
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (held != Qt::ControlModifier)
            MoveCursor(0, key == Qt::Key_Up ? -1 : 1);
        break;
    default:
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
            // The function key's virtual-key code (F1 0x70) times 256.
            RunCell(Col(), Row(), (0x70 + (key - Qt::Key_F1)) * 256, 0, nullptr);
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
        OwnerOfT(col, row);
    if (button == Qt::RightButton) {
        if (onCell && !SelectionActive())
            SelectCell(col, row);
        if (popupMenu_ != nullptr && !popupMenu_->actions().isEmpty())
            popupMenu_->popup(grid_->viewport()->mapToGlobal(QPoint(x, y)));
        return;
    }
    state_ |= kMouseHeld;
    // Clicks on a T cell go to the selectable cell it continues.
    if (onCell && (col != Col() || row != Row()) && IsSelectable(col, row))
        SelectCell(col, row);
}

void cuiSheet::OnGridMouseUp(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        return;
    state_ &= static_cast<std::uint8_t>(~kMouseHeld);
    if (PopupMode() && button == Qt::LeftButton)
        RunCell(Col(), Row(), cmcCellCapsule::kExecute, 0, nullptr);
}

void cuiSheet::OnGridMouseMove(int x, int y)
{
    if (!PopupMode() || editorOpen_ || grid_ == nullptr || (x == lastMouseX_ && y == lastMouseY_))
        return;
    lastMouseX_ = x;
    lastMouseY_ = y;
    int col = -1;
    int row = -1;
    if (grid_->MouseCell(x, y, col, row)) {
        OwnerOfT(col, row);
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
    OwnerOfT(col, row);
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
    if (grid_ == nullptr || cells_.empty())
        return;
    UpdateContextMenu(Col(), Row(), true);
    RepaintSelection();
}

void cuiSheet::OnGridFocusOut()
{
    FreeContextMenu();
    lastMenuCell_ = nullptr;
    lastMenuName_.clear();
    Send(EvClearSubmenu, 0, kEditMenuCellId);
    Send(EvRefreshMenuItems, 0, 0);
    RepaintSelection();
}

// ---- Bus ------------------------------------------------------------------------------------

void cuiSheet::OnEvent(void* data, const cmcEvent& event)
{
    auto* sheet = static_cast<cuiSheet*>(data);
    if (sheet == nullptr || sheet->disposed_)
        return;
    BusyScope busy(*sheet);
    cmcCellObj cell;
    int mask = 0;
    const int value = static_cast<int>(event.integer);
    switch (event.type) {
    case EvAskCurrentCell:
        if (sheet->popupMenu_ != nullptr && event.pointer == reinterpret_cast<std::intptr_t>(sheet->popupMenu_.data()) &&
            !sheet->cells_.empty() && sheet->grid_ != nullptr) {
            if (cmcEvMan* bus = EventBus())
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
