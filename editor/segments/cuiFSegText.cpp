#include "editor/segments/cuiFSegText.h"

#include "core/CellIdNames.h"
#include "core/cmcCellObj.h"
#include "core/cmcGTex.h"
#include "editor/document/KlonraContext.h"
#include "editor/segments/PaintBox.h"
#include "editor/segments/SegPainter.h"
#include "editor/segments/SegText.h"
#include "editor/sheets/PopupAtCell.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "editor/sheets/TextPlacement.h"
#include "platform/QtText.h"
#include "platform/widgets/QtFont.h"
#include "platform/widgets/QtPaintCanvas.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>

namespace klonra {

namespace {

constexpr int kBorder = 5;
constexpr int kBevel = 2;
constexpr int kButtonGap = 8;
// Borderless, the window shows no caption; the window system's lists of windows do.
constexpr const char* kCaption = "Display Text Editor";

// The memo's text as the bytes of a display text: characters beyond 8 bits become blanks, as
// control characters do.
std::string Bytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text)
        bytes += c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : ' ';
    return bytes;
}

QString Typed(const std::string& escaped)
{
    return QString::fromLatin1(escaped.data(), static_cast<qsizetype>(escaped.size()));
}

// The character the selection sheet's cursor starts on: the one the caret stands behind (the
// first one when the whole text is selected), when the sheet has it, else the blank.
int StartCharacter(const std::vector<std::uint8_t>& buffer, bool selectAll)
{
    if (buffer.empty())
        return ' ';
    const std::uint8_t code = selectAll ? buffer.front() : buffer.back();
    return code >= segtext::kFirstUserCode && code <= 127 ? code : ' ';
}

} // namespace

cuiFSegText* cuiFSegText::Opened()
{
    return OpenedOf<cuiFSegText>();
}

cuiFSegText::cuiFSegText(const cmcCellCapsule& capsule, KlonraContext& context, Behaviour behaviour, void* data,
                         std::span<const std::uint8_t> buffer, bool selectAll, int fieldLength,
                         const std::uint8_t* userGlyphs, const Segchar& segchar)
    : cuiCellPopup(capsule, behaviour, data), userGlyphs_(userGlyphs), fieldLength_(fieldLength), segchar_(segchar),
      buffer_(buffer.begin(), buffer.end())
{
    cmcGTex& table = context.Texts();
    MarkOpened<cuiFSegText>();

    auto* form = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    Own(form);
    form->setObjectName("cuiFSegText");
    form->setWindowTitle(QString::fromLatin1(kCaption));
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    auto* client = new QFrame(form);
    client->setFrameStyle(QFrame::Panel | QFrame::Raised);
    client->setLineWidth(kBevel);
    formLayout->addWidget(client);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(kBevel, kBevel, kBevel, kBevel);
    column->setSpacing(0);

    // The memo in the opening cell's font, a line and a half of it high.
    auto* memoPanel = new QFrame(client);
    auto* memoLayout = new QVBoxLayout(memoPanel);
    memoLayout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    memo_ = new QPlainTextEdit(memoPanel);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setTabChangesFocus(true);
    const cmcCellObj* cell = capsule.cell;
    memo_->setFont(platform::ToQFont(cell != nullptr && cell->font ? *cell->font : platform::DefaultFont()));
    const int lineHeight = memo_->fontMetrics().lineSpacing();
    const int frame = 2 * memo_->frameWidth() + 2 * static_cast<int>(std::ceil(memo_->document()->documentMargin()));
    memo_->setFixedHeight(lineHeight * 3 / 2 + frame);
    memoLayout->addWidget(memo_);
    column->addWidget(memoPanel);
    memo_->installEventFilter(this);

    preview_ = new PaintBox(client);
    preview_->setFixedHeight(memo_->height() + 2 * kBorder + 2);
    preview_->OnPaint = [this](QPainter& painter) {
        platform::QtPaintCanvas canvas(painter, preview_->palette());
        const QRect edge = preview_->rect();
        // The colour of the window's text (black on a light palette): readable on a dark one too.
        const QColor ink = preview_->palette().color(QPalette::WindowText);
        painter.setPen(ink);
        // Filled rather than outlined: an outline is one device pixel wide, half a pixel on a
        // screen of twice the resolution.
        const QRegion rule = QRegion(edge) - QRegion(edge.adjusted(1, 1, -1, -1));
        for (const QRect& side : rule)
            painter.fillRect(side, ink);
        // Inside the frame, the text keeps the margin a sheet keeps from a cell's sides.
        SegPainter::DrawInBox(canvas, edge.adjusted(1, 1, -1, -1), kCellTextMargin, false, segchar_, buffer_,
                              fieldLength_, kPreviewColumns, userGlyphs_);
    };
    column->addWidget(preview_);

    auto* sheetPanel = new QFrame(client);
    auto* sheetLayout = new QVBoxLayout(sheetPanel);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sheetPanel, 1);

    auto* buttonPanel = new QFrame(client);
    auto* buttons = new QHBoxLayout(buttonPanel);
    buttons->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    buttons->setSpacing(kButtonGap);
    ok_ = new QPushButton(platform::ToQString(table.GetLine("GI_AppInd_Button_OkCancel", 0)), buttonPanel);
    cancel_ = new QPushButton(platform::ToQString(table.GetLine("GI_AppInd_Button_OkCancel", 1)), buttonPanel);
    ok_->setDefault(true);
    ok_->setFocusPolicy(Qt::NoFocus);
    cancel_->setFocusPolicy(Qt::NoFocus);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    column->addWidget(buttonPanel);
    connect(ok_, &QPushButton::clicked, this, [this] { Apply(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });

    // The cursor starts on a character of the text, not on the (often empty) first cell.
    auto* sheet = new cuiSheet(sheetPanel, &Opener(), Flex0, StartCharacter(buffer_, selectAll), context,
                               "GI_Sheet_Sel_Text", nullptr);
    Own(form, sheet);
    sheet->SetSheetName("GI_Sheet_Sel_Text");
    sheet->SetBehaviour(&cuiFSegText::SheetBehaviour, this);
    sheet->Build();
    // The window is made as wide as every column: a vertical scroll bar only.
    if (cuiGrid* grid = sheet->Grid())
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The sheet's full width, and five eighths of its height, with a vertical scroll bar:
    // measured once the panels have their sizes (a hidden window's layouts wait for showing).
    form->resize(300, 300);
    form->setWindowOpacity(0.0);
    form->show();
    QCoreApplication::sendPostedEvents();
    form->hide();
    form->setWindowOpacity(1.0);
    int width = form->width();
    int height = form->height();
    if (cuiGrid* grid = sheet->Grid()) {
        // Five eighths of the rows, rounded to whole ones: a row cut in half shows half glyphs.
        const int rows = std::max(1, (grid->RowCount() * 5 + 4) / 8);
        // Every column with its grid line, beside the vertical scroll bar when some rows are
        // out of view (the bar may or may not have taken its room from the measured viewport).
        const int scrollBar = form->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const bool barShown = grid->verticalScrollBar()->isVisibleTo(grid);
        const bool barNeeded = rows < grid->RowCount();
        width += grid->ColumnSpan(0, grid->ColCount()) - grid->viewport()->width() +
                 (barNeeded == barShown ? 0
                  : barNeeded           ? scrollBar
                                        : -scrollBar);
        height += grid->RowSpan(0, rows) - grid->viewport()->height();
    }
    form->setGeometry(PopupAtCell(capsule).Place(width, height));

    memo_->setPlainText(Typed(segtext::Escape(buffer_)));
    if (selectAll)
        memo_->selectAll();
    else
        memo_->moveCursor(QTextCursor::End);
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] { MemoChanged(); });

    form->show();
    QCoreApplication::sendPostedEvents();
    // The cursor placed while measuring stays in view at the window's own size.
    if (cuiGrid* grid = sheet->Grid())
        grid->MoveTo(grid->Col(), grid->Row(), false, true);
    form->activateWindow();
    memo_->setFocus();
    WatchActivation();
    ListenTo(context.Bus());
}

cuiFSegText::~cuiFSegText()
{
    if (memo_ != nullptr)
        memo_->removeEventFilter(this);
}

QWidget* cuiFSegText::Preview() const
{
    return preview_;
}

std::optional<std::string> cuiFSegText::Picked() const
{
    return Bytes(memo_->toPlainText());
}

void cuiFSegText::MemoChanged()
{
    if (memo_->document()->characterCount() - 1 > kMaxMemo) {
        const QSignalBlocker blocker(memo_);
        QTextCursor cursor = memo_->textCursor();
        const int position = std::min(cursor.position(), kMaxMemo);
        memo_->setPlainText(memo_->toPlainText().left(kMaxMemo));
        cursor = memo_->textCursor();
        cursor.setPosition(position);
        memo_->setTextCursor(cursor);
    }
    buffer_ = segtext::Unescape(Bytes(memo_->toPlainText()));
    preview_->update();
}

void cuiFSegText::Insert(std::uint8_t code)
{
    // Escaped, so that the character stays itself whatever stands around it ("%" before two
    // hex digits would make another byte).
    const std::uint8_t one[] = {code};
    QTextCursor cursor = memo_->textCursor();
    cursor.insertText(Typed(segtext::Escape(one)));
    memo_->setTextCursor(cursor);
}

void cuiFSegText::FocusMemo()
{
    if (memo_ != nullptr)
        memo_->setFocus();
}

bool cuiFSegText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memo_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Apply();
            return true;
        case Qt::Key_Escape:
            Cancel();
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

CellAnswer cuiFSegText::SheetBehaviour(void* data, cmcCellCapsule& capsule, int executeFlag)
{
    auto* self = static_cast<cuiFSegText*>(data);
    const cmcCellObj* cell = capsule.cell;
    if (cell == nullptr)
        return CellAnswer::kDone;
    const cmcCellObj* opening = self->Opener().cell;
    if (opening != nullptr && cell->cellId == opening->cellId)
        return CellAnswer::kDone;
    if (cell->cellId != Flex0)
        return self->RunBehaviour(capsule, executeFlag);

    const auto code = static_cast<std::uint8_t>(cell->index);
    capsule.outputText.clear();
    if (executeFlag == 0) {
        if (capsule.paintCanvas != nullptr && capsule.rect != nullptr) {
            const std::uint8_t one[] = {code};
            // As large as the cell allows with a margin all round: the characters of the outer
            // cells keep off the table's frame, and each row keeps off the next.
            SegPainter::DrawInBox(*capsule.paintCanvas, *capsule.rect, kCellTextMargin, true, self->segchar_, one, 1, 1,
                                  self->userGlyphs_);
        }
        return CellAnswer::kDone;
    }
    const int key = capsule.eventCode;
    if (key == ' ' || key == cmcCellCapsule::kClickSelected) {
        self->Insert(code);
        if (key == cmcCellCapsule::kClickSelected)
            self->FocusMemo();
    } else if (key == cmcCellCapsule::kExecute) {
        self->Apply();
    } else if (key == '\b' || key == 0x1B) {
        self->FocusMemo();
    } else if (key > 0 && key <= 0xFF && segtext::IsTextChar(static_cast<std::uint8_t>(key))) {
        self->Insert(static_cast<std::uint8_t>(key));
        self->FocusMemo();
    }
    return CellAnswer::kDone;
}

} // namespace klonra
