/*
 * Gives the value editors their shared steps for reading a capsule and answering it. The input
 * kind decides which reader applies: picked and typed input have their own tests, and a key acts
 * when there is neither. The output functions write text and selection into the capsule; those
 * that open the editor also set the answer in the caller's EditResult, which the caller must
 * return for the request to be seen.
 */
#include "editor/values/EditorProtocol.h"

#include "core/TextRoutines.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"

namespace klonra {

// Null also when the parent capsule has no cell, so callers test the result before using it.
const cmcCellObj* EditorProtocol::PopupChoice(const cmcCellCapsule& capsule)
{
    if (capsule.inputKind != InputKind::kPicked || capsule.context == nullptr)
        return nullptr;
    return capsule.context->cell;
}

bool EditorProtocol::HasTypedText(const cmcCellCapsule& capsule)
{
    return capsule.inputKind == InputKind::kTyped;
}

// True for a pop-up choice as well; PopupChoice tells the two apart.
bool EditorProtocol::HasReturnedValue(const cmcCellCapsule& capsule)
{
    return capsule.inputKind == InputKind::kPicked;
}

int EditorProtocol::ActingKey(const cmcCellCapsule& capsule)
{
    // A returning pop-up choice is a copy of the capsule that opened the list, so it still
    // carries the Enter that opened it: that key must not act a second time.
    if (capsule.grid == nullptr || capsule.inputKind != InputKind::kNone)
        return 0;
    return capsule.eventCode == kDoubleClick ? kEnter : capsule.eventCode;
}

void EditorProtocol::Show(cmcCellCapsule& capsule, std::string text)
{
    // Measured before the move, as the string's content is unspecified afterwards.
    const int length = static_cast<int>(text.size());
    Show(capsule, std::move(text), 0, length);
}

void EditorProtocol::Show(cmcCellCapsule& capsule, std::string text, int selStart, int selLength)
{
    capsule.outputText = std::move(text);
    capsule.editValue1 = selStart;
    capsule.editValue2 = selLength;
}

void EditorProtocol::OpenEditor(cmcCellCapsule& capsule, EditResult& result, std::string text, int selStart,
                                int selLength)
{
    Show(capsule, std::move(text), selStart, selLength);
    result.answer = CellAnswer::kOpenEditor;
}

void EditorProtocol::OpenEditorSelected(cmcCellCapsule& capsule, EditResult& result, std::string text)
{
    const int length = static_cast<int>(text.size());
    OpenEditor(capsule, result, std::move(text), 0, length);
}

void EditorProtocol::OpenEditorWithKey(cmcCellCapsule& capsule, EditResult& result, int key)
{
    // Start 1 with length 0 selects nothing, so the next character typed does not replace the
    // first.
    OpenEditor(capsule, result, std::string(1, static_cast<char>(key)), 1, 0);
}

void EditorProtocol::Align(cmcCellCapsule& capsule, std::uint8_t alignment)
{
    if (capsule.cell == nullptr)
        return;
    // Replaces the horizontal bits alone; the cell's other layout flags are kept.
    capsule.cell->layoutFlags = static_cast<std::uint8_t>((capsule.cell->layoutFlags & ~cmcCellObj::kAlignHMask) |
                                                          (alignment & cmcCellObj::kAlignHMask));
}

std::string EditorProtocol::Trimmed(std::string text)
{
    TrimBlanks(text);
    return text;
}

std::string EditorProtocol::UpperCased(std::string text)
{
    // ASCII only: the typed bytes are of the system code page, whatever the process locale.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace klonra
