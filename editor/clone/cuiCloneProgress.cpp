/*
 * Builds a fixed-size window around a bar that is a plain child widget, and paints that bar from
 * outside it. SetFilled stores the number of filled cells and asks Qt for a repaint; the paint
 * event that follows reaches eventFilter before the bar itself, and PaintBar reads the stored
 * number there.
 */
#include "editor/clone/cuiCloneProgress.h"

#include "editor/clone/indCloneMan.h"
#include "platform/widgets/QtControl.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPainter>
#include <QPalette>

namespace klonra {

namespace {

constexpr int kBevel = 1;
constexpr int kPanelLeft = 16;
constexpr int kPanelTop = 8;
constexpr int kExtraWidth = 32;
constexpr int kExtraHeight = 32;

} // namespace

cuiCloneProgress::cuiCloneProgress(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Cloning"));
    panel_ = new QFrame(this);
    panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel_->setLineWidth(kBevel);
    panel_->setGeometry(kPanelLeft, kPanelTop, kBarWidth + 2 * kBevel, kBarHeight + 2 * kBevel);
    bar_ = new QWidget(panel_);
    bar_->installEventFilter(this);
    bar_->setGeometry(kBevel, kBevel, kBarWidth, kBarHeight);
    // With the constants here the panel is 258 by 18 pixels and the window 290 by 50.
    setFixedSize(panel_->width() + kExtraWidth, panel_->height() + kExtraHeight);
}

void cuiCloneProgress::SetFilled(int cells)
{
    if (cells == filled_)
        return;
    filled_ = cells;
    bar_->update();
}

void cuiCloneProgress::CentreOverOwner()
{
    platform::CentreOverParent(this);
}

bool cuiCloneProgress::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != bar_ || event->type() != QEvent::Paint)
        return QWidget::eventFilter(watched, event);
    PaintBar();
    // True keeps the event from the bar's own handler. PaintBar has to run inside this event,
    // because Qt lets a QPainter draw on a widget only while it is being painted.
    return true;
}

// Cells of (width + 1) / 32 pixels, the last column of each left in the window colour as the
// gap to the next.
void cuiCloneProgress::PaintBar()
{
    QPainter painter(bar_);
    const QColor filled = bar_->palette().color(QPalette::Highlight);
    painter.fillRect(bar_->rect(), bar_->palette().color(QPalette::Base));
    // A bar of 256 pixels gives 257 / 32 = 8 pixels per cell, 7 of them coloured.
    const int cell = (bar_->width() + 1) / indCloneMan::kProgressCells;
    for (int i = 0; i < indCloneMan::kProgressCells && i < filled_; ++i)
        painter.fillRect(cell * i, 0, cell - 1, bar_->height(), filled);
}

void cuiCloneProgress::closeEvent(QCloseEvent* event)
{
    // Only the clone manager ends the window, when the operation ends.
    event->ignore();
}

} // namespace klonra
