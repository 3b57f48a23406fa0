#include "editor/sheets/cuiFlector.h"
#include "editor/sheets/PopupScreen.h"

#include "platform/widgets/WindowActivation.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcEvMan.h"
#include "editor/document/KlonraContext.h"
#include "editor/sheets/PopupPlacement.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <algorithm>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWidget>

cuiFlector::cuiFlector(const cmcCellCapsule& capsule, int initialCellId, int initialIndex, KlonraContext& context,
                       const std::string& sheetName)
    : context_(context), grid_(capsule.grid), sheetName_(sheetName)
{
    // The object owns its window; both go together, once, after the event that closes them.
    form_ = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    form_->installEventFilter(this);
    // Left for another window of the program, the list goes; a switch to another program
    // leaves it open for the user's return.
    activation_ = std::make_unique<platform::WindowActivation>(form_, [this] { Release(); });

    sheet_ = new cuiSheet(form_, &capsule, initialCellId, initialIndex, context, sheetName, nullptr);
    sheet_->SetSheetName(sheetName);
    sheet_->SetPopupMode(true);
    sheet_->Build();
    if (sheet_->Grid() != nullptr) {
        sheet_->Grid()->SetScrollBars(cuiGrid::kNoScrollBars);
        sheet_->Grid()->installEventFilter(this);
    }

    // The sheet's full size, measured once its panels have their sizes (a hidden window's
    // layouts wait for it to be shown): limited to the work area, with both scroll bars then.
    const PopupRect cell = CellOnScreen(capsule);
    form_->setGeometry(cell.left + 8, cell.Bottom(), 100, 100);
    form_->show();
    QCoreApplication::sendPostedEvents();
    const PopupRect area = WorkAreaNear(grid_);
    int width = sheet_->ExtraWidth();
    int height = sheet_->ExtraHeight();
    if (width > area.width || height > area.height) {
        if (sheet_->Grid() != nullptr)
            sheet_->Grid()->SetScrollBars(cuiGrid::kBothScrollBars);
        width = std::min(width, area.width);
        height = std::min(height, area.height);
    }
    const PopupRect placed = PlacePopup(cell, width, height, area);
    form_->setGeometry(placed.left, placed.top, placed.width, placed.height);
    form_->activateWindow();
    if (cmcEvMan* bus = context_.Bus())
        bus->AddListener(&cuiFlector::OnEvent, this);
}

cuiFlector::~cuiFlector()
{
    if (cmcEvMan* bus = context_.Bus())
        bus->RemoveListener(&cuiFlector::OnEvent, this);
    if (form_ != nullptr)
        form_->removeEventFilter(this);
    cuiSheet::Dispose(sheet_);
    delete form_.data();
}

void cuiFlector::Release()
{
    if (released_)
        return;
    released_ = true;
    if (form_ != nullptr)
        form_->hide();
    deleteLater();
}

bool cuiFlector::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Hide: // the sheet hides its window once a choice is made
        if (watched == form_)
            Release();
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            Release();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void cuiFlector::OnEvent(void* data, const cmcEvent& event)
{
    auto* self = static_cast<cuiFlector*>(data);
    const bool ownGridGoes =
        event.type == EvSheetClosing && self->grid_ != nullptr && event.integer == reinterpret_cast<std::intptr_t>(self->grid_.data());
    if (ownGridGoes || event.type == EvEndEditing)
        self->Release();
}
