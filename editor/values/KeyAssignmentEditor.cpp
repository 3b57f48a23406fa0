/*
 * Runs a choice in two rounds: the first pop-up picks the key function through ListEditor, and, if
 * that function has an option, a second pop-up opens for it, whose answer comes back in a later
 * call. The cell id of the choice tells the rounds apart, and the function stored in the first
 * decides which bit the second one sets.
 */
#include "editor/values/KeyAssignmentEditor.h"

#include "core/CellIdNames.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcFCache.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/ListEditor.h"
#include "editor/values/ValueEditorHost.h"

#include <string>

namespace klonra {

namespace {

constexpr std::string_view kOptionList = "GI_Sheet_Sel_KDisp_KeyOpt_HL";
constexpr int kRedrawAll = 0x20;

} // namespace

std::string_view KeyAssignmentEditor::ModelList(int modelType)
{
    return modelType == 1 ? "GI_Sheet_Sel_Keys_Conv_Pmr" : "GI_Sheet_Sel_Keys_Conv_Lmr";
}

int KeyAssignmentEditor::OptionBit(int function)
{
    // '4' gives 5 + 4 % 3 = 6, the same bit as '1'.
    return function >= '0' && function <= '5' ? 5 + (function - '0') % 3 : -1;
}

EditResult KeyAssignmentEditor::Edit(ValueEditorHost& host, cmcCellCapsule& capsule, std::uint8_t& function,
                                     std::uint8_t& optionByte, std::string_view listName)
{
    EditResult result;
    const cmcCellObj* choice = EditorProtocol::PopupChoice(capsule);
    const int bit = OptionBit(function);
    if (choice != nullptr && choice->cellId == FlexKeyOpt) {
        if (bit >= 0) {
            optionByte =
                static_cast<std::uint8_t>(choice->index != 0 ? optionByte | 1 << bit : optionByte & ~(1 << bit));
            result.changed = true;
            if (capsule.redrawCallback != nullptr)
                capsule.redrawCallback(capsule.redrawData, capsule, kRedrawAll);
        }
    } else {
        result = ListEditor::EditByte(host, capsule, function, listName, Flex0);
        // Worked out again because the list editor may have replaced the function. Stepping with
        // Space or Backspace brings no choice, so it doesn't open the option list.
        const int newBit = OptionBit(function);
        if (choice != nullptr && result.changed && newBit >= 0) {
            host.OpenPopupList(capsule, kOptionList, FlexKeyOpt, optionByte >> newBit & 1);
            result.answer = CellAnswer::kPopupOpened;
        }
    }
    std::string text = host.LayoutCache().ValueText(listName, Flex0, function);
    if (const int shownBit = OptionBit(function); shownBit >= 0)
        text += (optionByte >> shownBit & 1) != 0 ? " /H" : " /L";
    EditorProtocol::Show(capsule, text);
    return result;
}

} // namespace klonra
