/*
 * Shows a tone length byte as seconds and applies one round of input to it. Edit works in
 * milliseconds: it decodes the byte, replaces the length by typed text or moves it by a step, then
 * encodes it again. The text is shown, and for some keys the in-place editor opened, only once the
 * byte is settled.
 */
#include "editor/values/ToneLengthEditor.h"

#include "core/cmcCellCapsule.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/ValueHelpers.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace klonra {

namespace {

constexpr int kLowest = 10;
constexpr int kHighest = 2789;
constexpr int kStep = 11;

std::string Text(int milliseconds)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%3d.%03d", milliseconds / 1000, milliseconds % 1000);
    return buffer;
}

} // namespace

int ToneLengthEditor::Milliseconds(std::uint8_t value)
{
    return static_cast<int>(RoundHalfAway(value * 10.9375));
}

std::uint8_t ToneLengthEditor::ByteOf(int milliseconds)
{
    return static_cast<std::uint8_t>(RoundHalfAway(milliseconds * 0.0914285714285714) & 0xFF);
}

EditResult ToneLengthEditor::Edit(cmcCellCapsule& capsule, std::uint8_t& value)
{
    EditResult result;
    int u = Milliseconds(value);
    if (EditorProtocol::HasTypedText(capsule)) {
        const std::string kept = KeepChars(capsule.inputText, ".-").substr(0, 5);
        if (!kept.empty()) {
            // Five characters bound the product at 99999000, which fits an int; "0.5" gives 500,
            // and a lone "-" parses as 0, which the clamp lifts to 10.
            u = static_cast<int>(RoundHalfAway(ParseDecimal(kept) * 1000));
            ClampInt(kLowest, kHighest, u);
            result.changed = true;
        }
    }
    const int key = EditorProtocol::ActingKey(capsule);
    if (key == EditorProtocol::kSpace || key == EditorProtocol::kBackspace) {
        u += key == EditorProtocol::kSpace ? kStep : -kStep;
        // From byte 1 (11 ms) Backspace gives 0 and wraps to 2789, byte 255; Space there gives
        // 2800 and wraps to 10, byte 1.
        u = u < kLowest ? kHighest : u > kHighest ? kLowest : u;
        result.changed = true;
    }
    if (result.changed) {
        value = ByteOf(u);
        u = Milliseconds(value); // the byte's own length, not the one asked for
    }

    const std::string text = Text(u);
    EditorProtocol::Show(capsule, text);
    if (key == '.') {
        // Text pads the seconds to three places, so the caret position is counted in the trimmed
        // text: 2 for "0.503".
        const std::string trimmed = EditorProtocol::Trimmed(text);
        EditorProtocol::OpenEditor(capsule, result, trimmed, static_cast<int>(trimmed.find('.') + 1), 0);
    } else if (key == EditorProtocol::kEnter) {
        EditorProtocol::OpenEditorSelected(capsule, result, EditorProtocol::Trimmed(text));
    } else if ((key >= '0' && key <= '9') || key == '-') {
        EditorProtocol::OpenEditorWithKey(capsule, result, key);
    }
    return result;
}

} // namespace klonra
