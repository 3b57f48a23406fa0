/*
 * Shows the character enlarged in a fixed-size dialog and turns left clicks into toggled segments.
 * Painting, hit testing and the picked result all work on segchar_, so a toggle needs only a
 * repaint to show. The constructor sets the pattern, builds and places the window, and disables
 * the owner just before showing it. A click is mapped back from box pixels to glyph coordinates,
 * the reverse of the mapping used for painting. OK ends in Apply, every other way of closing in
 * Cancel, and the destructor gives the owner back.
 */
#include "editor/segments/cuiSegEdit.h"

#include "core/cmcGTex.h"
#include "editor/segments/PaintBox.h"
#include "editor/sheets/PopupAtCell.h"
#include "platform/QtText.h"

#include <QDialog>
#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <string>

namespace klonra {

namespace {

constexpr int kBorder = 5;
constexpr int kButtonWidth = 84;
constexpr int kButtonGap = 4;

} // namespace

cuiSegEdit* cuiSegEdit::Opened()
{
    return OpenedOf<cuiSegEdit>();
}

cuiSegEdit::cuiSegEdit(const cmcCellCapsule& capsule, Behaviour behaviour, void* data, std::uint16_t pattern,
                       cmcGTex& table)
    : cuiCellPopup(capsule, behaviour, data), segchar_(table)
{
    MarkOpened<cuiSegEdit>();
    segchar_.SetPattern(pattern);

    // Not a child of the form it disables, which would disable it too; it stays in front of
    // that form as its transient window.
    QWidget* owner = capsule.form != nullptr ? capsule.form->window() : nullptr;
    form_ = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (owner != nullptr && owner->windowHandle() != nullptr) {
        // Asking for winId creates the native window; before that windowHandle() is null and there
        // is nothing to set the transient parent on.
        form_->winId();
        form_->windowHandle()->setTransientParent(owner->windowHandle());
    }
    Own(form_);
    form_->setWindowTitle(platform::ToQString(table.GetLine("GI_AppInd_CharacterEditorCaption", 0)));
    // Cancel, Esc and the window's close button reject the dialog.
    connect(form_, &QDialog::finished, this, [this] { Cancel(); });

    auto* drawing = new QFrame(form_);
    drawing->setGeometry(0, 0, kBoxSize + 2 * kBorder, kBoxSize + 2 * kBorder);
    box_ = new PaintBox(drawing);
    box_->setGeometry(kBorder, kBorder, kBoxSize, kBoxSize);
    box_->OnPaint = [this](QPainter& painter) { Paint(painter); };
    box_->OnMouseDown = [this](Qt::MouseButton button, QPoint at) { Click(button, at); };

    auto* right = new QFrame(form_);
    right->setGeometry(drawing->width(), 0, kButtonWidth + 2 * kBorder, drawing->height());
    cancel_ = new QPushButton(platform::ToQString(table.GetLine("GI_AppInd_Button_OkCancel", 1)), right);
    ok_ = new QPushButton(platform::ToQString(table.GetLine("GI_AppInd_Button_OkCancel", 0)), right);
    const int buttonHeight = std::max(ok_->sizeHint().height(), cancel_->sizeHint().height());
    // The buttons are stacked upwards from the bottom edge. With a button height of 24 in the 210
    // pixel frame, Cancel starts at 210 - 5 - 24 = 181 and OK at 181 - 4 - 24 = 153.
    cancel_->setGeometry(kBorder, right->height() - kBorder - buttonHeight, kButtonWidth, buttonHeight);
    ok_->setGeometry(kBorder, cancel_->y() - kButtonGap - buttonHeight, kButtonWidth, buttonHeight);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { Apply(); });
    // Goes through reject, so that the finished handler above is the single way into Cancel.
    connect(cancel_, &QPushButton::clicked, form_, &QDialog::reject);

    const int width = drawing->width() + right->width();
    const int height = drawing->height();
    form_->setFixedSize(width, height);
    // Placed from the caller's capsule, since the kept copy has lost the grid and rectangle
    // pointers.
    form_->move(PopupAtCell(capsule).Place(width, height).topLeft());

    if (owner != nullptr) {
        disabled_ = owner;
        owner->setEnabled(false);
    }
    form_->show();
    form_->activateWindow();
    ok_->setFocus();
}

cuiSegEdit::~cuiSegEdit()
{
    // The form takes input again whichever way the editor went.
    if (disabled_ != nullptr) {
        // Enabled first, because a disabled window cannot take the focus. The QPointer is null
        // when the owner was destroyed before the editor, and then nothing is touched.
        disabled_->setEnabled(true);
        disabled_->activateWindow();
        disabled_->setFocus();
    }
}

// One factor for both directions keeps the proportions: a glyph of 60 by 90 in the 180 pixel room
// gives min(3, 2) = 2. Zero means there is nothing to draw or hit, and callers test for it before
// they divide.
double cuiSegEdit::Scale() const
{
    if (!segchar_.HasArea())
        return 0.0;
    const double room = kBoxSize - 2 * kMargin;
    return std::min(room / segchar_.Width(), room / segchar_.Height());
}

QPoint cuiSegEdit::BoxPoint(const QPoint& point) const
{
    const double scale = Scale();
    // With scale 2 and MinX 10, glyph x 40 lands on (40 - 10) * 2 + 10 = 70.
    return {static_cast<int>((point.x() - segchar_.MinX()) * scale) + kMargin,
            static_cast<int>((point.y() - segchar_.MinY()) * scale) + kMargin};
}

void cuiSegEdit::Paint(QPainter& painter) const
{
    // A grey ground, on which lit (black) and unlit (white) segments both show.
    painter.fillRect(box_->rect(), QColor(0xC0, 0xC0, 0xC0));
    if (Scale() <= 0.0)
        return;
    for (const Segment& segment : segchar_.Segments()) {
        if (!segment.editable)
            continue;
        const QColor color = segment.lit ? Qt::black : Qt::white;
        // The outline takes the fill's colour, so the triangles of one segment join without
        // visible edges.
        painter.setPen(color);
        painter.setBrush(color);
        for (const dataTriangle& triangle : segment.triangles) {
            QPolygon polygon;
            for (const QPoint& point : triangle.points)
                polygon << BoxPoint(point);
            painter.drawPolygon(polygon);
        }
    }
}

void cuiSegEdit::Click(Qt::MouseButton button, QPoint at)
{
    const double scale = Scale();
    if (button != Qt::LeftButton || scale <= 0.0)
        return;
    // Undoes BoxPoint: with scale 2 and MinX 10, box x 70 gives (70 - 10) / 2 + 10 = 40. The cast
    // drops the fraction, so several pixels share one glyph point.
    const int x = static_cast<int>((at.x() - kMargin) / scale + segchar_.MinX());
    const int y = static_cast<int>((at.y() - kMargin) / scale + segchar_.MinY());
    if (segchar_.ToggleAt(x, y))
        box_->update();
}

} // namespace klonra
