/*
 * Copies incoming text into the field, blanks what can't be printed, and shows the result before
 * the acting key may open the in-place editor on it.
 */
#include "editor/values/TextEditor.h"

#include "core/TextRoutines.h"
#include "core/cmcCellCapsule.h"
#include "editor/values/EditorProtocol.h"

#include <string>

namespace klonra {

EditResult TextEditor::Edit(cmcCellCapsule& capsule, std::span<std::uint8_t> field)
{
    EditResult result;
    const bool typed = EditorProtocol::HasTypedText(capsule) ||
                       (EditorProtocol::HasReturnedValue(capsule) && EditorProtocol::PopupChoice(capsule) == nullptr);
    if (typed) {
        for (std::size_t i = 0; i < field.size(); ++i)
            field[i] = i < capsule.inputText.size() ? static_cast<std::uint8_t>(capsule.inputText[i]) : ' ';
        result.changed = true;
    }
    // Runs after the copy so that typed characters are checked as well as those already in the
    // field.
    BlankNonPrintable(field.data(), static_cast<int>(field.size()));
    std::string text(field.begin(), field.end());
    // In a field of blanks the search gives npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    EditorProtocol::Show(capsule, text);

    const int key = EditorProtocol::ActingKey(capsule);
    if (key == EditorProtocol::kSpace || key == EditorProtocol::kBackspace || key == EditorProtocol::kEnter)
        EditorProtocol::OpenEditorSelected(capsule, result, text);
    else if (IsPrintable(key))
        EditorProtocol::OpenEditorWithKey(capsule, result, key);
    return result;
}

} // namespace klonra
