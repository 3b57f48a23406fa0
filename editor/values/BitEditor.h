#pragma once
#include "editor/values/EditResult.h"

#include <cstdint>
#include <span>

namespace klonra {

class cmcCellCapsule;
class ValueEditorHost;

// One bit of a byte array, counted from bit 7 of the first byte, shown and changed through
// the list "GI_Sheet_Sel_UserSetEnable". A bit number outside the array does nothing.
class BitEditor {
public:
    static EditResult Edit(ValueEditorHost& host, cmcCellCapsule& capsule, std::span<std::uint8_t> bytes,
                           int bitNumber);
};

} // namespace klonra
