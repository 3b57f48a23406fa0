/*
 * Lets typed text set the number, shows it, and then lets the acting key step it or open the
 * in-place editor. A step shows the number again, since the first text was made before it.
 */
#include "editor/values/IntegerEditor.h"

#include "core/cmcCellCapsule.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/ValueHelpers.h"

#include <string>

namespace klonra {

EditResult IntegerEditor::Edit(cmcCellCapsule& capsule, int& value, int low, int high, bool noWrap)
{
    EditResult result;
    const int before = value;
    if (EditorProtocol::HasTypedText(capsule)) {
        const std::string kept = KeepChars(capsule.inputText, ".-").substr(0, 9);
        if (kept.find_first_not_of('-') != std::string::npos) {
            value = ParseRounded(kept);
            ClampInt(low, high, value);
            result.changed = true;
        }
    }
    const std::string text = std::to_string(value);
    EditorProtocol::Show(capsule, text);

    const int key = EditorProtocol::ActingKey(capsule);
    if (key == EditorProtocol::kSpace || key == EditorProtocol::kBackspace) {
        const int step = key == EditorProtocol::kSpace ? 1 : -1;
        // The sum is wider than int, so a step from the largest or smallest int can't overflow.
        // With bounds 1..10, 10 + 1 gives 1, or 10 with noWrap.
        const long long next = static_cast<long long>(value) + step;
        if (next > high)
            value = noWrap ? high : low;
        else if (next < low)
            value = noWrap ? low : high;
        else
            value = static_cast<int>(next);
        // Compared with the value on entry, so a step stopped at a bound reports no change.
        result.changed = value != before;
        EditorProtocol::Show(capsule, std::to_string(value));
    } else if (key == EditorProtocol::kEnter) {
        EditorProtocol::OpenEditorSelected(capsule, result, EditorProtocol::Trimmed(text));
    } else if ((key >= '0' && key <= '9') || (key == '-' && low < 0)) {
        EditorProtocol::OpenEditorWithKey(capsule, result, key);
    }
    return result;
}

EditResult IntegerEditor::EditByte(cmcCellCapsule& capsule, std::uint8_t& value, int low, int high, bool noWrap)
{
    int wide = value;
    const EditResult result = Edit(capsule, wide, low, high, noWrap);
    // low and high must lie within 0..255; a result of 256 would be stored as 0.
    value = static_cast<std::uint8_t>(wide);
    return result;
}

} // namespace klonra
