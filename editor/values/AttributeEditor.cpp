/*
 * Changes bits of an attribute byte from a list choice and then shows the byte as letters. The
 * text is rebuilt from the byte on each call, after a choice has been applied, so it is current in
 * the very call that changed it.
 */
#include "editor/values/AttributeEditor.h"

#include "core/CellIdNames.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcEvent.h"
#include "core/datCh.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/ValueEditorHost.h"

#include <string>

namespace klonra {

namespace {

constexpr std::string_view kList = "GI_Sheet_Sel_Mch_Atr";

} // namespace

EditResult AttributeEditor::Edit(ValueEditorHost& host, cmcCellCapsule& capsule, std::uint8_t& attributes)
{
    EditResult result;
    if (const cmcCellObj* choice = EditorProtocol::PopupChoice(capsule)) {
        if (choice->cellId == Flex0 && choice->index >= 1 && choice->index <= 5) {
            int a = attributes;
            switch (choice->index) {
            case 1:
                a |= datCh::kAttrByte329;
                break;
            case 2:
                a |= datCh::kAttrByte330;
                break;
            case 3:
                // Sets one bit and clears its opposite together; case 4 does the reverse, so
                // neither choice leaves both bits set.
                a = (a | datCh::kAttrByte328) & ~datCh::kAttrNo338;
                break;
            case 4:
                a = (a & ~datCh::kAttrByte328) | datCh::kAttrNo338;
                break;
            default:
                // The one choice that toggles: picking it twice restores the byte. This bit has no
                // letter in the text below.
                a ^= datCh::kAttrBankFlag;
                break;
            }
            attributes = static_cast<std::uint8_t>(a);
            // Posted once the new byte is stored, and also when the choice left it as it was,
            // since the old value is not compared.
            host.PostEvent(EvRebuildBankNodes);
            host.PostEvent(EvRefreshBankTitle);
            result.changed = true;
        }
    } else if (EditorProtocol::ActingKey(capsule) == EditorProtocol::kEnter) {
        host.OpenPopupList(capsule, kList, Flex0, 1);
        result.answer = CellAnswer::kPopupOpened;
    }
    std::string text;
    if ((attributes & datCh::kAttrByte329) != 0)
        text += 'A';
    if ((attributes & datCh::kAttrByte330) != 0)
        text += 'B';
    if ((attributes & datCh::kAttrByte328) != 0 && (attributes & datCh::kAttrNo338) == 0)
        text += 'E';
    EditorProtocol::Show(capsule, text);
    return result;
}

} // namespace klonra
