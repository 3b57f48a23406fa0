#pragma once
#include "editor/values/EditResult.h"

#include <cstdint>

namespace klonra {

class cmcCellCapsule;
class ValueEditorHost;

// The attribute bits of a memory channel (datCh::Attribute), set from the list
// "GI_Sheet_Sel_Mch_Atr": 1 sets A, 2 sets B, 3 sets E and clears E-off, 4 clears E and sets
// E-off, 5 toggles the bank flag; a choice posts EvRebuildBankNodes and EvRefreshBankTitle. Shows "A", "B" and "E"
// (E while E-off is clear) as they are set; Enter opens the list.
class AttributeEditor {
public:
    static EditResult Edit(ValueEditorHost& host, cmcCellCapsule& capsule, std::uint8_t& attributes);
};

} // namespace klonra
