/*
 * Clears or copies a capsule field by field, splitting the flags in two: the low four result bits
 * are reset or copied, the high four stay with the object. Pointers are copied as they are, so
 * both capsules then refer to the same objects. Both functions name the fields by hand, so a new
 * field has to be added to each.
 */
#include "core/cmcCellCapsule.h"

namespace klonra {

void cmcCellCapsule::Reset()
{
    context = nullptr;
    owner = nullptr;
    grid = nullptr;
    cell = nullptr;
    paintCanvas = nullptr;
    form = nullptr;
    rect = nullptr;
    editValue1 = 0;
    editValue2 = 0;
    eventCode = kEvaluate;
    popupCommand = 0;
    inputText.clear();
    outputText.clear();
    // Flags 0x95 become 0x90.
    flags = static_cast<std::uint8_t>(flags & ~kResultMask);
    markPosition = 0;
    inputKind = InputKind::kNone;
    request = Request();
    selection = Selection();
    redrawCallback = nullptr;
    redrawData = nullptr;
    reopenCallback = nullptr;
    reopenData = nullptr;
}

// Differs from the built-in assignment operator, which would overwrite the high flag bits too.
cmcCellCapsule& cmcCellCapsule::Assign(const cmcCellCapsule& other)
{
    if (this == &other)
        return *this;
    const std::uint8_t keptFlags = static_cast<std::uint8_t>(flags & ~kResultMask);
    context = other.context;
    owner = other.owner;
    grid = other.grid;
    cell = other.cell;
    paintCanvas = other.paintCanvas;
    form = other.form;
    rect = other.rect;
    editValue1 = other.editValue1;
    editValue2 = other.editValue2;
    eventCode = other.eventCode;
    popupCommand = other.popupCommand;
    inputText = other.inputText;
    outputText = other.outputText;
    // Own flags 0xA3 and other flags 0x5C give 0xA0 | 0x0C = 0xAC.
    flags = static_cast<std::uint8_t>(keptFlags | (other.flags & kResultMask));
    markPosition = other.markPosition;
    inputKind = other.inputKind;
    request = other.request;
    selection = other.selection;
    redrawCallback = other.redrawCallback;
    redrawData = other.redrawData;
    reopenCallback = other.reopenCallback;
    reopenData = other.reopenData;
    return *this;
}

} // namespace klonra
