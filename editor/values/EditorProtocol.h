#pragma once
#include "editor/values/EditResult.h"

#include <cstdint>
#include <string>

namespace klonra {

class cmcCellCapsule;
class cmcCellObj;

// The way every value editor reads its capsule, in this order: a pop-up choice first
// (PopupChoice: picked input with a parent capsule, the capsule's context, that holds the
// chosen item's cell), then typed text (HasTypedText: the text committed from the in-place
// editor), else the value is shown, and when the capsule has a grid its key acts (ActingKey).
// Picked input without a parent cell is no pop-up choice; only the editors that open a
// dialog take it (HasReturnedValue), as the value the dialog hands back in the input text.
class EditorProtocol {
public:
    enum Key : int {
        kBackspace = 8,
        kEnter = 13,
        kSpace = 32,
        kDoubleClick = 256,
    };

    // The chosen item's cell, or none.
    static const cmcCellObj* PopupChoice(const cmcCellCapsule& capsule);
    static bool HasTypedText(const cmcCellCapsule& capsule);
    // Picked input handed back by a dialog (with or without a parent).
    static bool HasReturnedValue(const cmcCellCapsule& capsule);

    // The key that acts: 0 unless the capsule has a grid and carries neither typed text nor a
    // returned value; a double click reads as Enter.
    static int ActingKey(const cmcCellCapsule& capsule);

    // The text as shown, selected whole.
    static void Show(cmcCellCapsule& capsule, std::string text);
    // The text as shown, with the selection the in-place editor takes.
    static void Show(cmcCellCapsule& capsule, std::string text, int selStart, int selLength);

    // Asks for the in-place editor with the text and the selection.
    static void OpenEditor(cmcCellCapsule& capsule, EditResult& result, std::string text, int selStart, int selLength);
    // With the text selected whole.
    static void OpenEditorSelected(cmcCellCapsule& capsule, EditResult& result, std::string text);
    // With the typed character as its text and the caret behind it.
    static void OpenEditorWithKey(cmcCellCapsule& capsule, EditResult& result, int key);

    // Sets the horizontal alignment of the capsule's cell (cmcCellObj::kAlign...), when it has one.
    static void Align(cmcCellCapsule& capsule, std::uint8_t alignment);

    // The text without leading and trailing blanks.
    static std::string Trimmed(std::string text);
    static std::string UpperCased(std::string text);
};

} // namespace klonra
