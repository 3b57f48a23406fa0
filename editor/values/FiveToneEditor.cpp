/*
 * Translates a tone code between typed characters and nibbles ended by 15. Typed text rewrites all
 * eight nibbles and, when present, the mark byte; the text is then rebuilt from that storage, so
 * both directions must agree on the repeat digit and the marks. Empty typed text leaves the code
 * alone.
 */
#include "editor/values/FiveToneEditor.h"

#include "core/TextRoutines.h"
#include "core/shared/HexText.h"
#include "core/cmcCellCapsule.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/ValueHelpers.h"

#include <string>

namespace klonra {

namespace {

constexpr int kMaxDigits = 7;
constexpr int kNibbles = 8;
constexpr int kEnd = 15;

} // namespace

EditResult FiveToneEditor::Edit(cmcCellCapsule& capsule, std::span<std::uint8_t, 4> code, std::uint8_t* marks,
                                int repeatDigit)
{
    EditResult result;
    const int repeat = repeatDigit & 0x0F;
    if (EditorProtocol::HasTypedText(capsule) && !capsule.inputText.empty()) {
        std::string kept = KeepChars(capsule.inputText, marks != nullptr ? "abcdegABCDEG*+" : "abcdegABCDEG*");
        // Unusable characters are gone before the cut to seven, so they take up no place: 12F3
        // keeps 123.
        kept = EditorProtocol::UpperCased(kept).substr(0, kMaxDigits);
        std::uint8_t newMarks = 0;
        int n = 0;
        for (const char c : kept) {
            int nibble = 0;
            if (c == '+') {
                // The shift binds tighter than the or. Typing 12+ stores nibbles 1, 2, 0 and sets
                // mark 0x20, the bit of the third digit.
                newMarks = static_cast<std::uint8_t>(newMarks | 0x80 >> n);
            } else if (c == '*' || c == 'G') {
                nibble = repeat;
            } else {
                nibble = HexDigitValue(c);
            }
            SetNibble(code.data(), n++, nibble);
        }
        // At most seven digits were written, so at least the eighth nibble becomes 15 and ends the
        // code.
        for (; n < kNibbles; ++n)
            SetNibble(code.data(), n, kEnd);
        if (marks != nullptr)
            *marks = newMarks;
        result.changed = true;
    }

    std::string text;
    for (int n = 0; n < kNibbles; ++n) {
        const int nibble = GetNibble(code.data(), n);
        if (nibble == kEnd)
            break;
        // Tested before the repeat digit, so a marked 0 shows as + even when the repeat digit is
        // 0.
        if (marks != nullptr && (*marks & 0x80 >> n) != 0)
            text += '+';
        else if (nibble == repeat)
            text += '*';
        else
            text += HexDigitChar(nibble);
    }
    EditorProtocol::Show(capsule, text);

    const int key = EditorProtocol::ActingKey(capsule);
    if (key == EditorProtocol::kSpace || key == EditorProtocol::kBackspace || key == EditorProtocol::kEnter)
        EditorProtocol::OpenEditorSelected(capsule, result, text);
    else if ((key > 0 && key < 128 && HexDigitValue(static_cast<char>(key)) >= 0) || key == '*' || key == 'G' ||
             key == 'g' || key == '#' || key == '+')
        EditorProtocol::OpenEditorWithKey(capsule, result, key);
    return result;
}

} // namespace klonra
