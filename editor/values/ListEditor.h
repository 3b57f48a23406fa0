#pragma once
#include "core/CellIdNames.h"
#include "editor/values/EditResult.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace klonra {

class cmcCellCapsule;
class ValueEditorHost;

// Values chosen from a selection list: the cells of the layout "<list name>_Cells" that carry
// the list cell id each give one value (the cell's index) and its text.
class ListEditor {
public:
    // A pop-up choice of the list cell id sets the value; Space and Backspace step to the next
    // or previous value of the list, wrapping; Enter opens the pop-up list at the initial index
    // (the value when none is given). The text of a value without an item is "error".
    static EditResult Edit(ValueEditorHost& host, cmcCellCapsule& capsule, int& value, std::string_view listName,
                           int listCellId = Flex0, std::optional<int> initialIndex = std::nullopt);
    // The same on a byte, which keeps the low 8 bits of the value.
    static EditResult EditByte(ValueEditorHost& host, cmcCellCapsule& capsule, std::uint8_t& value,
                               std::string_view listName, int listCellId = Flex0,
                               std::optional<int> initialIndex = std::nullopt);

    // The list editor that also takes a typed number: the value becomes the item whose text
    // begins with the nearest number (the first of equally near ones). A text of two or more
    // characters beginning with "OF" counts as 0; one beginning with another "O" changes
    // nothing. A digit, 'o' or 'O' opens the in-place editor with it.
    static EditResult EditTyped(ValueEditorHost& host, cmcCellCapsule& capsule, int& value, std::string_view listName,
                                int listCellId = Flex0);

    // The value the step places away in the list's order, loading the list first; the value
    // itself when the list is empty.
    static int Step(ValueEditorHost& host, std::string_view listName, int listCellId, int value, int step);
};

} // namespace klonra
