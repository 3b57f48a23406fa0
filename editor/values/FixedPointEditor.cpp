/*
 * Edits a decimal number held as an integer count of small units. The format's bounds are first
 * converted to those units, so typed numbers and steps are compared as integers. Typed text is
 * applied before the value is shown, and a key then either steps the value or opens the in-place
 * editor with text made by Text.
 */
#include "editor/values/FixedPointEditor.h"

#include "core/cmcCellCapsule.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/ValueHelpers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace klonra {

namespace {

long long PowerOfTen(int n)
{
    long long p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Limits for the scaled number, inside the range of int so that the cast after rounding is
// defined.
constexpr double kTypedLow = -(1073741824.0 + 2);
constexpr double kTypedHigh = 1073741824.0 - 2;

} // namespace

std::string FixedPointEditor::Text(int value, int keptDecimals, int shownDecimals)
{
    const int kept = std::clamp(keptDecimals, 0, 9);
    const int shown = std::clamp(shownDecimals, 1, 9);
    const long long unit = PowerOfTen(kept);
    const long long whole = value / unit;
    // The remainder carries the sign of the value, which is dropped here because the whole part
    // shows it.
    long long fraction = std::llabs(value % unit);
    // Missing decimals are filled with zeros and surplus ones cut without rounding: 12345 with
    // three kept and one shown gives 12.3.
    fraction = shown >= kept ? fraction * PowerOfTen(shown - kept) : fraction / PowerOfTen(kept - shown);

    char wholeText[32];
    if (value < 0 && whole == 0)
        std::snprintf(wholeText, sizeof wholeText, "%3s", "-0"); // the sign has no whole part to ride on
    else
        std::snprintf(wholeText, sizeof wholeText, "%3lld", whole);
    char fractionText[32];
    std::snprintf(fractionText, sizeof fractionText, "%0*lld", shown, fraction);
    return std::string(wholeText) + "." + fractionText;
}

EditResult FixedPointEditor::Edit(cmcCellCapsule& capsule, int& value, const Format& format)
{
    EditResult result;
    const double unit = static_cast<double>(PowerOfTen(std::clamp(format.keptDecimals, 0, 9)));
    const int low = static_cast<int>(RoundHalfAway(format.low * unit));
    const int high = static_cast<int>(RoundHalfAway(format.high * unit));
    const int step = std::max(1, format.step);

    if (EditorProtocol::HasTypedText(capsule)) {
        const std::string kept = KeepChars(capsule.inputText, ".-").substr(0, 9);
        if (!kept.empty()) {
            const double scaled = std::clamp(ParseDecimal(kept) * unit, kTypedLow, kTypedHigh);
            int t = static_cast<int>(RoundHalfAway(scaled));
            // With one kept decimal and step 5, 60.27 becomes 603 and then 600. The bounds are
            // applied afterwards, so a bound that is no multiple of the step can be the result.
            t -= t % step;
            ClampInt(low, high, t);
            value = t;
            result.changed = true;
        }
    }
    const std::string text = Text(value, format.keptDecimals, format.shownDecimals);
    EditorProtocol::Show(capsule, text);

    const int key = EditorProtocol::ActingKey(capsule);
    const bool steps = format.spaceSteps && (key == EditorProtocol::kSpace || key == EditorProtocol::kBackspace);
    if (steps) {
        // Computed in long long so that a step past the int range cannot overflow. Passing one
        // bound wraps to the other.
        const long long next = static_cast<long long>(value) + (key == EditorProtocol::kSpace ? step : -step);
        value = next > high ? low : next < low ? high : static_cast<int>(next);
        result.changed = true;
        // The text shown above predates the step, so it is formatted again.
        EditorProtocol::Show(capsule, Text(value, format.keptDecimals, format.shownDecimals));
    } else if (key == '.') {
        // Text pads the whole part to three places; the blanks go first so that the caret position
        // counts from the first visible character.
        const std::string trimmed = EditorProtocol::Trimmed(text);
        EditorProtocol::OpenEditor(capsule, result, trimmed, static_cast<int>(trimmed.find('.') + 1), 0);
    } else if (key == EditorProtocol::kEnter || key == EditorProtocol::kSpace) {
        EditorProtocol::OpenEditorSelected(capsule, result, EditorProtocol::Trimmed(text));
    } else if ((key >= '0' && key <= '9') || key == '-') {
        EditorProtocol::OpenEditorWithKey(capsule, result, key);
    }
    return result;
}

} // namespace klonra
