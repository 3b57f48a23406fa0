/*
 * Keeps a timer as a count of units and turns it to and from seconds. Edit takes typed text first,
 * then a step key, and only then makes the text, so both the cell and an editor opened from it
 * reflect the change. The byte form relies on Edit keeping the count within 0..255.
 */
#include "editor/values/TimerEditor.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcGTex.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/ValueHelpers.h"

#include <algorithm>
#include <cstdio>

namespace klonra {

std::string TimerEditor::Text(int value, int divisor, int zerosToCut)
{
    const int d = std::max(1, divisor);
    char buffer[32];
    // With divisor 8, 37 units give 37 / 8 = 4 and 37000 / 8 = 4625, of which 625 stays: "
    // 4.625".
    std::snprintf(buffer, sizeof buffer, "%3d.%03d", value / d, (value * 1000 / d) % 1000);
    std::string text = buffer;
    for (int i = 0; i < zerosToCut && !text.empty(); ++i) {
        const char last = text.back();
        if (last != '0' && last != '.')
            break;
        text.pop_back();
        // Stopping at the '.' protects the zeros of the whole seconds: 10.000 may become 10 but
        // not 1.
        if (last == '.')
            break;
    }
    return text;
}

EditResult TimerEditor::Edit(cmcGTex& texts, cmcCellCapsule& capsule, int& value, int divisor, bool offAllowed,
                             int zerosToCut)
{
    EditResult result;
    const int d = std::max(1, divisor);
    if (EditorProtocol::HasTypedText(capsule)) {
        const std::string seconds = KeepChars(capsule.inputText, ".").substr(0, 9);
        if (!seconds.empty()) {
            // With divisor 3, a typed 0.333 gives 0.3335 * 3 = 1.0005 and so 1 unit; without the
            // 0.0005 it would be 0.999 and cut to 0.
            value = static_cast<int>(std::clamp((ParseDecimal(seconds) + 0.0005) * d, 0.0, 255.0));
            result.changed = true;
        }
        const std::string letters = EditorProtocol::UpperCased(KeepChars(capsule.inputText, "ofOF"));
        // Checked after the digits, so the letters win: "12off" gives 0.
        if (letters.starts_with("OF")) {
            value = 0;
            result.changed = true;
        }
    }

    const int key = EditorProtocol::ActingKey(capsule);
    if (key == EditorProtocol::kSpace || key == EditorProtocol::kBackspace) {
        value += key == EditorProtocol::kSpace ? 1 : -1;
        value = value < 0 ? 255 : value > 255 ? 0 : value;
        result.changed = true;
    }
    const std::string text = Text(value, d, zerosToCut);
    if (capsule.eventCode == cmcCellCapsule::kEvaluate && offAllowed && value == 0)
        EditorProtocol::Show(capsule, texts.GetText("GI_AppInd_TimerOff"));
    else
        EditorProtocol::Show(capsule, text);

    if ((key >= '0' && key <= '9') || key == '.' || key == 'o' || key == 'O')
        EditorProtocol::OpenEditorWithKey(capsule, result, key);
    else if (key == EditorProtocol::kEnter)
        EditorProtocol::OpenEditorSelected(capsule, result, EditorProtocol::Trimmed(text));
    return result;
}

EditResult TimerEditor::EditByte(cmcGTex& texts, cmcCellCapsule& capsule, std::uint8_t& value, int divisor,
                                 bool offAllowed)
{
    int wide = value;
    const EditResult result = Edit(texts, capsule, wide, divisor, offAllowed, 0);
    value = static_cast<std::uint8_t>(wide);
    return result;
}

} // namespace klonra
