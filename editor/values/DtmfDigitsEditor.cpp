/*
 * Packs typed dial characters into nibbles and unpacks them for display. Typed text is stored
 * first and the digits are then read back from the bytes, so dropped characters do not show. The
 * key comes last because opening the editor may replace the shown text.
 */
#include "editor/values/DtmfDigitsEditor.h"

#include "core/TextRoutines.h"
#include "core/cmcCellCapsule.h"
#include "editor/values/EditorProtocol.h"

#include <algorithm>
#include <string>

namespace klonra {

namespace {

constexpr char kDtmfChars[] = "0123456789ABCD*#";

int NibbleOf(char c)
{
    if (c == '*')
        return 14;
    if (c == '#')
        return 15;
    return HexDigitValue(c);
}

} // namespace

EditResult DtmfDigitsEditor::Edit(cmcCellCapsule& capsule, std::span<std::uint8_t> digits, std::uint8_t& count,
                                  int maxDigits)
{
    EditResult result;
    // A byte holds two digits, so the limit cannot exceed the span whatever maxDigits says.
    const int max = std::clamp(maxDigits, 0, static_cast<int>(digits.size()) * 2);
    if (EditorProtocol::HasTypedText(capsule)) {
        // Holds raw values 0 to 15, not characters: 12* becomes 1, 2, 14, stored as 0x12 0xE0 with
        // count 3. Empty text clears the number.
        std::string nibbles;
        for (const char c : capsule.inputText)
            if (NibbleOf(c) >= 0 && static_cast<int>(nibbles.size()) < max)
                nibbles += static_cast<char>(NibbleOf(c));
        for (int n = 0; n < max; ++n)
            SetNibble(digits.data(), n,
                      n < static_cast<int>(nibbles.size()) ? nibbles[static_cast<std::size_t>(n)] : 0);
        count = static_cast<std::uint8_t>(nibbles.size());
        result.changed = true;
    }
    // Caps a stored count too, which keeps the loop below inside the span.
    count = static_cast<std::uint8_t>(std::min<int>(count, max));
    std::string text;
    for (int n = 0; n < count; ++n)
        text += kDtmfChars[GetNibble(digits.data(), n)];
    EditorProtocol::Show(capsule, text);

    const int key = EditorProtocol::ActingKey(capsule);
    if (key == EditorProtocol::kSpace || key == EditorProtocol::kBackspace || key == EditorProtocol::kEnter)
        EditorProtocol::OpenEditorSelected(capsule, result, text);
    else if (key > 0 && key < 128 && NibbleOf(static_cast<char>(key)) >= 0)
        EditorProtocol::OpenEditorWithKey(capsule, result, key);
    return result;
}

} // namespace klonra
