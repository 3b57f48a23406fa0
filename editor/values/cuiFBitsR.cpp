#include "editor/values/cuiFBitsR.h"

#include "core/cmcCellObj.h"
#include "core/cmcGTex.h"
#include "editor/cells/indActiveCell.h"
#include "editor/document/KlonraContext.h"
#include "editor/sheets/PopupAtCell.h"
#include "editor/sheets/cuiGrid.h"
#include "platform/Canvas.h"
#include "platform/QtText.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace klonra {

namespace {

constexpr int kBorder = 5;    // around the sheet and around the buttons
constexpr int kButtonGap = 8; // between OK and Cancel
constexpr int kBevel = 2;
const char* const kLayout = "GI_Sheet_FBitsR";

std::string Label(int bit, int last, std::uint8_t labelMode)
{
    switch (labelMode) {
    case cuiFBitsR::kLabelHex: {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, bit, 16).ptr;
        std::string text(digits, end);
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    }
    case cuiFBitsR::kLabelTenAsZero:
        return std::to_string(bit == 10 ? 0 : bit);
    case cuiFBitsR::kLabelCountDown:
        return "B" + std::to_string(last - bit);
    default:
        return std::to_string(bit);
    }
}

} // namespace

std::vector<std::string> cuiFBitsR::BuiltInLines(int first, int last, std::uint8_t labelMode)
{
    // Put together piece by piece: the cell references hold "%C", which no format may see.
    // Counted from the first bit: a last bit at the top of the int range ends the loop too.
    const int count = last - first + 1;
    std::string labels;
    for (int i = 0; i < count; ++i)
        labels += "|{($iChI)}" + Label(first + i, last, labelMode) + "|";
    std::string cells;
    for (int m = 1; m <= count; ++m) {
        if (m > 1)
            cells += "{($iQp)}";
        cells += std::string("|{($eWh)^(%CL_FBits") + "[" + std::to_string(m) + "])}9|";
    }
    return {
        "#GI_Sheet_FBitsR_Style",
        "(FixedCols=1)(FixedRows=1)",
        "#GI_Sheet_FBitsR_BasicCell",
        "{($Basic)(PopupMenu=GI_PMenu_NoItem)}",
        "#GI_Sheet_FBitsR_Cells",
        "",
        labels,
        "",
        cells,
        "",
        "",
        "#",
        "#CellModel_iChI",
        "^-WH(Color=clGray)(Font=,,clWhite,,,fsBold,)",
        "#CellModel_eWh",
        "S<_WHB",
        "#CellModel_iQp",
        "(%CT_Null.CL_Misc_QuarterPillar)",
        "#CellModel_Basic",
        "<-(Color=clWindow)(Font=DEFAULT_CHARSET,,clWindowText,-17,,,)(PopupMenu=GI_PMenu_Edit)",
        "#GI_PMenu_NoItem_BasicCell",
        "{($Basic)}",
        "#GI_PMenu_NoItem_Body",
        "+No item\t{(%CT_PopupMenu.CL_PMenu_NoItem)}",
        "#",
        "#GI_PMenu_Edit_BasicCell",
        "{($Basic)(%CT_PopupMenu.)}",
        "#GI_PMenu_Edit_Body",
        "+Edit...\t{(%CT_PopupMenu.CL_PMenu_Edit:Enter)}",
        "#",
        "#End_Of_Ovl",
        "",
    };
}

std::array<QPoint, 6> cuiFBitsR::CheckMark(const QRect& cell)
{
    const int w = cell.width();
    const int h = cell.height();
    const int d = std::min(w, h);
    const double box = 0.7 * d;
    // The box in the middle of the cell.
    const int left = h < w ? static_cast<int>(((w - d) + 0.3 * d) / 2) : static_cast<int>(0.15 * w);
    const int top = w < h ? static_cast<int>(((h - d) + 0.3 * d) / 2) : static_cast<int>(0.15 * h);
    static constexpr double kShape[6][2] = {{0, 0.4}, {0, 0.6}, {0.4, 1}, {1, 0.35}, {1, 0.15}, {0.4, 0.7}};
    std::array<QPoint, 6> points;
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = QPoint(cell.left() + left + static_cast<int>(kShape[i][0] * box),
                           cell.top() + top + static_cast<int>(kShape[i][1] * box));
    return points;
}

cuiFBitsR* cuiFBitsR::Open(const cmcCellCapsule& capsule, KlonraContext& context, Behaviour behaviour, void* data,
                           int pattern, int first, int last, std::uint8_t labelMode, std::uint8_t markMode,
                           const std::string& sheetName)
{
    // Bit 26 - m of the pattern has no place for a 27th cell.
    const long long count = static_cast<long long>(last) - first + 1;
    if (count < 1 || count > kMaxBits)
        return nullptr;
    return new cuiFBitsR(capsule, context, behaviour, data, pattern, first, last, labelMode, markMode, sheetName);
}

cuiFBitsR::cuiFBitsR(const cmcCellCapsule& capsule, KlonraContext& context, Behaviour behaviour, void* data,
                     int pattern, int first, int last, std::uint8_t labelMode, std::uint8_t markMode,
                     const std::string& sheetName)
    : cuiCellPopup(capsule, behaviour, data), pattern_(pattern), markMode_(markMode)
{
    // The capsule the opening cell was run in is gone by the time the pattern is applied.
    Opener().context = nullptr;

    cmcGTex& table = context.Texts();
    std::string layout = sheetName;
    if (layout.empty()) {
        builtIn_ = std::make_unique<cmcGTex>();
        builtIn_->OpenLines(BuiltInLines(first, last, labelMode));
        layout = kLayout;
    }

    auto* form = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    form->installEventFilter(this);
    Own(form);
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    // The window takes the size worked out below from the sheet's rows, not the layout's.
    formLayout->setSizeConstraint(QLayout::SetNoConstraint);
    auto* bevel = new QFrame(form);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setLineWidth(kBevel);
    formLayout->addWidget(bevel);
    auto* bevelLayout = new QVBoxLayout(bevel);
    bevelLayout->setContentsMargins(0, 0, 0, 0); // the frame keeps its bevel clear
    bevelLayout->setSpacing(0);
    auto* sheetPanel = new QWidget(bevel);
    auto* sheetLayout = new QVBoxLayout(sheetPanel);
    sheetLayout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    bevelLayout->addWidget(sheetPanel, 1);
    auto* buttonPanel = new QWidget(bevel);
    bevelLayout->addWidget(buttonPanel);

    auto* sheet = new cuiSheet(sheetPanel, &Opener(), 0, 0, context, layout, nullptr);
    Own(form, sheet);
    if (builtIn_ != nullptr)
        sheet->SetLayoutTable(*builtIn_);
    sheet->SetSheetName(layout);
    sheet->SetBehaviour(&cuiFBitsR::SheetCell, this);
    sheet->Build();
    if (sheet->Grid() != nullptr) {
        sheet->Grid()->SetScrollBars(cuiGrid::kNoScrollBars);
        sheet->Grid()->installEventFilter(this);
        sheet->Grid()->viewport()->installEventFilter(this);
    }

    ok_ = new QPushButton(platform::ToQString(table.GetLine("GI_AppInd_Button_OkCancel", 0)), buttonPanel);
    cancel_ = new QPushButton(platform::ToQString(table.GetLine("GI_AppInd_Button_OkCancel", 1)), buttonPanel);
    ok_->setDefault(true);
    // Enter clicks the focused button, as it does in a dialog.
    ok_->setAutoDefault(true);
    cancel_->setAutoDefault(true);
    ok_->adjustSize();
    cancel_->adjustSize();
    const int buttonHeight = std::max(ok_->height(), cancel_->height());
    buttonPanel->setFixedHeight(buttonHeight + 2 * kBorder);
    connect(ok_, &QPushButton::clicked, this, [this] { Apply(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });

    // The sheet's full size, measured once its panels have their sizes (a hidden window's
    // layouts wait for it to be shown).
    const PopupAtCell at(capsule);
    form->setGeometry(at.Cell().left + 8, at.Cell().Bottom(), 100, 100);
    form->show();
    QCoreApplication::sendPostedEvents();
    const int inner = std::max(sheet->ExtraWidth(), ok_->width() + cancel_->width() + 2 * kBorder + kButtonGap);
    const int width = inner + 2 * kBevel;
    const int height = sheet->ExtraHeight() + buttonPanel->height() + 2 * kBevel;
    cancel_->move(inner - kBorder - cancel_->width(), kBorder);
    ok_->move(cancel_->x() - kButtonGap - ok_->width(), kBorder);
    form->setGeometry(at.Place(width, height));

    WatchFocus();
    form->activateWindow();
    sheet->FocusGrid();
    ListenTo(context.Bus());
}

CellAnswer cuiFBitsR::SheetCell(void* data, cmcCellCapsule& capsule, int executeFlag)
{
    auto* self = static_cast<cuiFBitsR*>(data);
    const cmcCellObj* cell = capsule.cell;
    if (cell == nullptr || cell->cellId != CL_FBits)
        return self->RunBehaviour(capsule, executeFlag);

    capsule.outputText.clear();
    const int m = cell->index;
    // A named sheet may hold bit cells that the pattern has no bit for: they stay blank.
    if (m < 1 || m > kMaxBits)
        return CellAnswer::kDone;
    const unsigned bit = 1U << (kMaxBits - m);
    auto value = static_cast<unsigned>(self->pattern_);
    const bool toggle =
        executeFlag != 0 && (capsule.eventCode == ' ' || capsule.eventCode == cmcCellCapsule::kClickSelected);
    if (toggle) {
        value ^= bit;
        self->pattern_ = static_cast<int>(value);
    }
    if (capsule.paintCanvas != nullptr && (value & bit) != 0) {
        if (self->markMode_ == kMarkCheck && capsule.rect != nullptr) {
            QPainter& painter = *capsule.paintCanvas->Painter();
            const QColor colour = painter.pen().color();
            painter.save();
            painter.setPen(colour);
            painter.setBrush(colour);
            const std::array<QPoint, 6> mark = CheckMark(*capsule.rect);
            painter.drawPolygon(mark.data(), static_cast<int>(mark.size()));
            painter.restore();
        } else if (self->markMode_ != kMarkCheck) {
            capsule.outputText = "o";
        }
    }
    if (toggle && capsule.redrawCallback != nullptr)
        capsule.redrawCallback(capsule.redrawData, capsule, indActiveCell::kRedrawSameCell);
    return CellAnswer::kDone;
}

std::optional<QPoint> cuiFBitsR::BitCellAt(QPoint at) const
{
    cuiSheet* sheet = Sheet();
    int col = -1;
    int row = -1;
    if (sheet == nullptr || sheet->Grid() == nullptr || !sheet->Grid()->MouseCell(at.x(), at.y(), col, row) ||
        sheet->CellAt(col, row).cellId != CL_FBits)
        return std::nullopt;
    return QPoint(col, row);
}

bool cuiFBitsR::eventFilter(QObject* watched, QEvent* event)
{
    const bool onViewport = Sheet() != nullptr && Sheet()->Grid() != nullptr && watched == Sheet()->Grid()->viewport();
    const QEvent::Type type = event->type();
    if (onViewport && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick)) {
        // A box ticks on a whole click, pressed and let go on the same box, as a check box
        // does; the grid itself only moves the cursor on a press. The second press of a quick
        // pair comes as a double click: on the box the first click ticked it is the same
        // click (a double click is one tick), on another box a click of its own.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const std::optional<QPoint> cell = BitCellAt(mouse->position().toPoint());
            if (type == QEvent::MouseButtonDblClick) {
                if (!cell.has_value())
                    return QObject::eventFilter(watched, event);
                pressedCell_ = cell == clickedCell_ ? std::nullopt : cell;
                Sheet()->SelectCell(cell->x(), cell->y());
                return true;
            }
            if (type == QEvent::MouseButtonPress) {
                pressedCell_ = cell;
            } else {
                clickedCell_.reset();
                if (std::exchange(pressedCell_, std::nullopt) == cell && cell.has_value() &&
                    cell->x() == Sheet()->Col() && cell->y() == Sheet()->Row()) {
                    clickedCell_ = cell;
                    Sheet()->RunCell(cell->x(), cell->y(), cmcCellCapsule::kClickSelected, 0, nullptr);
                }
            }
        }
    } else if (watched == Window() && event->type() == QEvent::Close) {
        Release();
    } else if (event->type() == QEvent::KeyPress) {
        // Ahead of the grid, as a dialog's default and cancel buttons take them.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Apply();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Cancel();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace klonra
