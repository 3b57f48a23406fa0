#pragma once
#include "core/cmcCellObj.h"

#include <cstdint>
#include <memory>

namespace klonra {

// One slot of a sheet's cell table: the cell it owns and the slot's selection flags. A new
// slot holds a fresh cell and is multi-selectable.
class clsSheetCellId {
public:
    enum Flag : std::uint8_t {
        kMultiSelectable = 0x01,
        kSelected = 0x02,
        kLineMarked = 0x04,
    };

    clsSheetCellId() : cell(std::make_unique<cmcCellObj>()) {}

    bool Has(std::uint8_t flag) const { return (flags & flag) != 0; }
    void Set(std::uint8_t flag, bool on) { flags = static_cast<std::uint8_t>(on ? flags | flag : flags & ~flag); }

    // Owned; its address never changes while the slot lives, so capsules may point at it.
    std::unique_ptr<cmcCellObj> cell;
    std::uint8_t flags = kMultiSelectable;
};

} // namespace klonra
