/*
 * Applies typed text to one digit, shows the digit as it then stands, and only after that looks at
 * the acting key, so an editor opened here starts from the updated text.
 */
#include "editor/values/HexDigitEditor.h"

#include "core/TextRoutines.h"
#include "core/shared/HexText.h"
#include "core/cmcCellCapsule.h"
#include "editor/values/EditorProtocol.h"

#include <string>

namespace klonra {

namespace {

int DigitOf(int c, bool fAllowed)
{
    // The range test comes before the cast to char, which would drop the higher bits: a key of
    // 0x141 would otherwise be read as 'A' and count as the digit 10.
    const int digit = c >= 0 && c < 256 ? HexDigitValue(static_cast<char>(c)) : -1;
    return digit == 15 && !fAllowed ? -1 : digit;
}

} // namespace

EditResult HexDigitEditor::Edit(cmcCellCapsule& capsule, std::uint8_t& value, bool fAllowed)
{
    EditResult result;
    if (EditorProtocol::HasTypedText(capsule)) {
        if (!capsule.inputText.empty()) {
            const int digit = DigitOf(static_cast<unsigned char>(capsule.inputText[0]), fAllowed);
            if (digit >= 0)
                value = static_cast<std::uint8_t>(digit);
        }
        result.changed = true;
    }
    const std::string text = value <= 15 ? std::string(1, HexDigitChar(value)) : std::string();
    EditorProtocol::Show(capsule, text, 0, 1);

    const int key = EditorProtocol::ActingKey(capsule);
    if (key == EditorProtocol::kSpace || key == EditorProtocol::kBackspace || key == EditorProtocol::kEnter)
        EditorProtocol::OpenEditor(capsule, result, text, 0, 1);
    else if (DigitOf(key, fAllowed) >= 0)
        EditorProtocol::OpenEditorWithKey(capsule, result, key);
    return result;
}

} // namespace klonra
