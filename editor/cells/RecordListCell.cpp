/*
 * Edits one integer field of a record through a selection list and stores the record when the
 * choice changed.
 */
#include "editor/cells/RecordListCell.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "editor/values/ListEditor.h"

namespace klonra {

EditResult EditRecordListCell(ValueEditorHost& host, cmcCellCapsule& capsule, datCh& record, const RecordListCell& cell)
{
    if (cell.noneAtIndexZero && capsule.cell->index == 0) {
        capsule.outputText = "----";
        return {};
    }
    const EditResult result = ListEditor::Edit(host, capsule, record.*cell.field, cell.list);
    // The editor has already changed the record's own field here.
    if (result.changed)
        record.Store();
    return result;
}

} // namespace klonra
