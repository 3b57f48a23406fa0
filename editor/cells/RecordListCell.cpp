#include "editor/cells/RecordListCell.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "editor/app/KlonraGlobals.h"
#include "editor/values/ListEditor.h"

EditResult EditRecordListCell(cmcCellCapsule& capsule, datCh& record, const RecordListCell& cell)
{
    if (cell.noneAtIndexZero && capsule.cell->index == 0) {
        capsule.outputText = "----";
        return {};
    }
    const EditResult result = ListEditor::Edit(ValueHost(), capsule, record.*cell.field, cell.list);
    if (result.changed)
        record.Store();
    return result;
}
