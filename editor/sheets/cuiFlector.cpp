#include "editor/sheets/cuiFlector.h"

#include "core/cmcCellCapsule.h"
#include "editor/cells/indActiveCell.h"
#include "editor/document/KlonraContext.h"
#include "editor/sheets/PopupAtCell.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace klonra {

cuiFlector::cuiFlector(const cmcCellCapsule& capsule, int initialCellId, int initialIndex, KlonraContext& context,
                       const std::string& sheetName)
    : cuiCellPopup(capsule, &indActiveCell::cellBehaviour, &context)
{
    // The object owns its window; both go together, once, after the event that closes them.
    auto* form = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    form->installEventFilter(this);
    Own(form);
    // Left for another window of the program, the list goes; a switch to another program
    // leaves it open for the user's return.
    WatchActivation();

    // The list hands its choice back through the opening cell with its rectangle, which may
    // open another list at the cell.
    cmcCellCapsule listOpener;
    listOpener.Assign(Opener());
    listOpener.rect = OpenerRect();
    auto* sheet = new cuiSheet(form, &listOpener, initialCellId, initialIndex, context, sheetName, nullptr);
    Own(form, sheet);
    sheet->SetSheetName(sheetName);
    sheet->SetPopupMode(true);
    sheet->Build();
    if (sheet->Grid() != nullptr) {
        sheet->Grid()->SetScrollBars(cuiGrid::kNoScrollBars);
        sheet->Grid()->installEventFilter(this);
        // A scroll area keeps room for its scroll bars even while it shows none, and a list of
        // two or three entries would get empty space under them: the list's rows size it.
        sheet->Grid()->setMinimumSize(1, 1);
    }

    // The sheet's full size, measured once its panels have their sizes (a hidden window's
    // layouts wait for it to be shown): limited to the work area, with both scroll bars then.
    const PopupAtCell at(capsule);
    form->setGeometry(at.Cell().left + 8, at.Cell().Bottom(), 100, 100);
    form->show();
    QCoreApplication::sendPostedEvents();
    const PopupRect& area = at.WorkArea();
    int width = sheet->ExtraWidth();
    int height = sheet->ExtraHeight();
    if (width > area.width || height > area.height) {
        if (sheet->Grid() != nullptr)
            sheet->Grid()->SetScrollBars(cuiGrid::kBothScrollBars);
        width = std::min(width, area.width);
        height = std::min(height, area.height);
    }
    form->setGeometry(at.Place(width, height));
    form->activateWindow();
    ListenTo(context.Bus());
}

bool cuiFlector::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Hide: // the sheet hides its window once a choice is made
        if (watched == Window())
            Release();
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            Cancel();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace klonra
