/*
 * Writes typed digits into the nibbles of the caller's bytes, builds the text back from those
 * nibbles, and then lets the acting key open the in-place editor on it. The text therefore shows
 * what was stored and not what was typed.
 */
#include "editor/values/HexStringEditor.h"

#include "core/TextRoutines.h"
#include "core/shared/HexText.h"
#include "core/cmcCellCapsule.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/ValueHelpers.h"

#include <algorithm>
#include <string>

namespace klonra {

EditResult HexStringEditor::Edit(cmcCellCapsule& capsule, std::span<std::uint8_t> bytes, int digitCount,
                                 bool lettersAllowed)
{
    EditResult result;
    // Keeps the nibble loops inside the span: three bytes hold at most 6 digits, whatever
    // digitCount asks for.
    const int n = std::clamp(digitCount, 0, static_cast<int>(bytes.size()) * 2);
    const std::string_view letters = lettersAllowed ? "abcdefABCDEF" : "";
    if (EditorProtocol::HasTypedText(capsule)) {
        std::string kept = KeepChars(capsule.inputText, letters);
        // With n = 4, "12" becomes "0012", while "12345" stays as it is and the loop stores only
        // "1234".
        if (static_cast<int>(kept.size()) < n)
            kept.insert(0, static_cast<std::size_t>(n) - kept.size(), '0');
        for (int i = 0; i < n; ++i)
            SetNibble(bytes.data(), i, HexDigitValue(kept[static_cast<std::size_t>(i)]));
        result.changed = true;
    }
    std::string text;
    for (int i = 0; i < n; ++i)
        text += HexDigitChar(GetNibble(bytes.data(), i));
    EditorProtocol::Show(capsule, text);

    const int key = EditorProtocol::ActingKey(capsule);
    if (key == EditorProtocol::kSpace || key == EditorProtocol::kBackspace || key == EditorProtocol::kEnter)
        EditorProtocol::OpenEditorSelected(capsule, result, text);
    else if ((key >= '0' && key <= '9') ||
             (key > 0 && key < 128 && letters.find(static_cast<char>(key)) != std::string_view::npos))
        EditorProtocol::OpenEditorWithKey(capsule, result, key);
    return result;
}

} // namespace klonra
