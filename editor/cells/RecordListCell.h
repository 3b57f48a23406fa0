#pragma once
#include "core/datCh.h"
#include "editor/values/EditResult.h"

namespace klonra {

class ValueEditorHost;
class cmcCellCapsule;

// A cell that shows one field of its record through one selection list. A field that the
// record at index 0 lacks shows "----" there and takes no edit.
struct RecordListCell {
    int cellId;
    int datCh::*field;
    const char* list;
    bool noneAtIndexZero = false;
};

// Runs the list editor on the field; a changed choice stores the record.
EditResult EditRecordListCell(ValueEditorHost& host, cmcCellCapsule& capsule, datCh& record,
                              const RecordListCell& cell);

} // namespace klonra
