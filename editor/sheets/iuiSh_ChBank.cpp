/*
 * Joins a bank's layout to the event bus and the grid. Row and title events arrive in OnEvent,
 * which hands them to private methods; these ask the layout first, then bring the grid or the
 * title label into line with it. The layout is therefore the one record of the rows, and the grid
 * follows it. The bus may be null, so each use tests it.
 */
#include "editor/sheets/iuiSh_ChBank.h"

#include "core/ColorFontText.h"
#include "core/cmcEvMan.h"
#include "editor/document/KlonraContext.h"
#include "editor/sheets/cuiGrid.h"
#include "platform/QtText.h"
#include "platform/widgets/QtFont.h"

#include <QLabel>

namespace klonra {

iuiSh_ChBank::iuiSh_ChBank(QWidget* parent, const cmcCellCapsule* opener, int initialCellId, int initialIndex,
                           KlonraContext& context, std::string layoutName,
                           std::shared_ptr<const platform::ImageList> images)
    : iuiSh_ChBank(parent, opener, initialCellId, initialIndex, context,
                   std::make_unique<ChBankLayout>(context.Texts(), std::move(layoutName), context.Workspace()),
                   std::move(images))
{
}

// The base takes ownership of the layout before bank_ is bound, so the downcast refers to the
// object just handed over and stays valid as long as the base keeps it.
iuiSh_ChBank::iuiSh_ChBank(QWidget* parent, const cmcCellCapsule* opener, int initialCellId, int initialIndex,
                           KlonraContext& context, std::unique_ptr<ChBankLayout> layout,
                           std::shared_ptr<const platform::ImageList> images)
    : cuiSheet(parent, opener, initialCellId, initialIndex, context, std::move(layout), std::move(images)),
      bank_(static_cast<ChBankLayout&>(Layout()))
{
    // This listener comes on top of the one the base registers for itself. Removal must name the
    // same function and pointer.
    if (cmcEvMan* bus = context.Bus())
        bus->AddListener(&iuiSh_ChBank::OnEvent, this);
}

iuiSh_ChBank::~iuiSh_ChBank()
{
    // Done here, before the base destructor sends its closing event, so that no event reaches a
    // half-destroyed sheet.
    if (cmcEvMan* bus = Context().Bus())
        bus->RemoveListener(&iuiSh_ChBank::OnEvent, this);
}

void iuiSh_ChBank::Build()
{
    // The title label exists only after this, so the refresh has to follow.
    cuiSheet::Build();
    if (cmcEvMan* bus = Context().Bus())
        bus->Send(EvRefreshBankTitle, 0, 0);
}

void iuiSh_ChBank::RefreshTitle()
{
    QLabel* label = TitleLabel();
    if (label == nullptr || !bank_.HasBank())
        return;
    label->setText(platform::ToQString(bank_.LabelText()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::ToQColor(bank_.Flagged() ? clAqua : clYellow));
    label->setPalette(palette);
    label->update();
}

void iuiSh_ChBank::AddRow()
{
    if (!bank_.AddRow())
        return;
    if (cuiGrid* grid = Grid()) {
        const int rows = RowCount();
        grid->SetRowCount(rows);
        // Rows count from 0: with 12 rows after the insertion, the new one is row 11.
        grid->SetRowHeight(rows - 1, RowHeight(rows - 1));
        grid->InvalidateGrid();
    }
}

void iuiSh_ChBank::RemoveRow()
{
    if (!bank_.RemoveRow())
        return;
    if (cuiGrid* grid = Grid()) {
        grid->SetRowCount(RowCount());
        MoveCursor(0, -1);
        grid->InvalidateGrid();
    }
}

void iuiSh_ChBank::OnEvent(void* data, const cmcEvent& event)
{
    auto* sheet = static_cast<iuiSh_ChBank*>(data);
    if (sheet == nullptr || sheet->Disposed())
        return;
    switch (event.type) {
    case EvAskCurrentBank:
        if (sheet->bank_.HasBank()) {
            if (cmcEvMan* bus = sheet->Context().Bus())
                bus->Answer(sheet->bank_.Bank(), sheet->bank_.FirstChannel());
        }
        break;
    case EvRefreshBankTitle:
        sheet->RefreshTitle();
        break;
    case EvAddBankRow:
        sheet->AddRow();
        break;
    case EvRemoveBankRow:
        sheet->RemoveRow();
        break;
    default:
        break;
    }
}

} // namespace klonra
