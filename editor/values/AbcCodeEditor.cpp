/*
 * Edits one integer that is either a code or an item of another list. A call applies one input, be
 * it a list choice, typed text or a key, and then shows the resulting value. Opening a list leaves
 * the value alone until the choice comes back in a later call.
 */
#include "editor/values/AbcCodeEditor.h"

#include "core/CellIdNames.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcFCache.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/ListEditor.h"
#include "editor/values/ValueEditorHost.h"
#include "editor/values/ValueHelpers.h"

#include <string>

namespace klonra {

namespace {

constexpr std::string_view kItemList = "GI_Sheet_Sel_RxC_AbcSel";
constexpr std::string_view kCodeList = "GI_Sheet_Sel_RxC_AbcCode";
constexpr int kCodeItem = 1;
constexpr int kLastCode = 32;

bool IsCode(int value)
{
    return value >= 1 && value <= kLastCode;
}

} // namespace

EditResult AbcCodeEditor::Edit(ValueEditorHost& host, cmcCellCapsule& capsule, int& value)
{
    EditResult result;
    const int key = EditorProtocol::ActingKey(capsule);
    if (const cmcCellObj* choice = EditorProtocol::PopupChoice(capsule)) {
        // Item 1 leads on to the code list instead of being stored; any other item, like a choice
        // from the code list, becomes the value by its index.
        if (choice->cellId == Flex0 && choice->index == kCodeItem) {
            host.OpenPopupList(capsule, kCodeList, Flex1, value);
            result.answer = CellAnswer::kPopupOpened;
        } else if (choice->cellId == Flex0 || choice->cellId == Flex1) {
            value = choice->index;
            result.changed = true;
        }
    } else if (EditorProtocol::HasTypedText(capsule)) {
        const std::string text = EditorProtocol::Trimmed(capsule.inputText);
        // "Off" (or any word starting "OF") is code 0.
        const std::string digits =
            EditorProtocol::UpperCased(text).starts_with("OF") ? std::string(1, '0') : KeepChars(text, "").substr(0, 9);
        if (!digits.empty()) {
            // At most nine digits were kept, so stoi cannot overflow an int; 45, for example, is
            // parsed and then held at 32.
            value = std::stoi(digits);
            ClampInt(0, kLastCode, value);
            result.changed = true;
        }
    } else if (key == EditorProtocol::kSpace || key == EditorProtocol::kBackspace) {
        const int step = key == EditorProtocol::kSpace ? 1 : -1;
        value = ListEditor::Step(host, kItemList, Flex0, value, step);
        // Item 1 stands for the codes as a group, so a second step in the same direction passes
        // over it.
        if (value == kCodeItem)
            value = ListEditor::Step(host, kItemList, Flex0, value, step);
        result.changed = true;
    } else if (key == EditorProtocol::kEnter) {
        host.OpenPopupList(capsule, kItemList, Flex0, IsCode(value) ? kCodeItem : value);
        result.answer = CellAnswer::kPopupOpened;
    } else if ((key >= '0' && key <= '9') || key == '.' || key == 'o' || key == 'O') {
        EditorProtocol::OpenEditorWithKey(capsule, result, key);
        // Returns before the Show below, which would replace the typed character just placed in
        // the output text.
        return result;
    }
    EditorProtocol::Show(capsule,
                         IsCode(value) ? std::to_string(value) : host.LayoutCache().ValueText(kItemList, Flex0, value));
    return result;
}

} // namespace klonra
