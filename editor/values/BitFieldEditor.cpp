/*
 * Edits a run of on/off digits packed in an integer, by key or through a dialog. The helpers turn
 * a digit range into bit positions, a mask and a shift; Pattern and FromPattern share them, so a
 * pattern passed out and back restores the digits. Edit applies input first and draws the digits
 * last.
 */
#include "editor/values/BitFieldEditor.h"

#include "core/cmcCellCapsule.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/ValueEditorHost.h"
#include "editor/values/ValueHelpers.h"

namespace klonra {

namespace {

constexpr int kPatternTopBit = 25;

int DigitCount(int first, int last)
{
    return last - first + 1;
}

// The helpers below depend on this check: beyond 26 digits PatternShift would be negative.
bool ValidRange(int first, int last)
{
    const int m = DigitCount(first, last);
    return first >= 0 && m >= 1 && m <= kPatternTopBit + 1;
}

// The bit of the value that holds digit first + i.
int BitOfDigit(int i, int m)
{
    return m <= 8 ? 7 - i : m - 1 - i;
}

// Four digits give 0xF0, the top of a byte; ten give 0x3FF, the low bits.
int DigitMask(int m)
{
    return m <= 8 ? (0xFF << (8 - m)) & 0xFF : static_cast<int>((1u << m) - 1);
}

// Brings the first digit to bit 25 in both layouts: four digits move up 18 from bit 7, ten digits
// 16 from bit 9.
int PatternShift(int m)
{
    return m <= 8 ? kPatternTopBit - 7 : kPatternTopBit + 1 - m;
}

char DigitChar(int digit)
{
    return static_cast<char>('0' + digit % 10);
}

} // namespace

int BitFieldEditor::Pattern(int value, int first, int last)
{
    if (!ValidRange(first, last))
        return 0;
    const int m = DigitCount(first, last);
    return (value & DigitMask(m)) << PatternShift(m);
}

int BitFieldEditor::FromPattern(int value, int pattern, int first, int last)
{
    if (!ValidRange(first, last))
        return value;
    const int m = DigitCount(first, last);
    const int mask = DigitMask(m);
    return (value & ~mask) | ((pattern >> PatternShift(m)) & mask);
}

EditResult BitFieldEditor::Edit(ValueEditorHost& host, cmcCellCapsule& capsule, int& value, int first, int last,
                                int dialogMode)
{
    EditResult result;
    if (!ValidRange(first, last))
        return result;
    const int m = DigitCount(first, last);
    const int mask = DigitMask(m);

    if (EditorProtocol::HasReturnedValue(capsule)) {
        value = FromPattern(value, ParseRounded(capsule.inputText), first, last);
        result.changed = true;
    }
    // This is 0 while a dialog hands back its pattern, so the pattern and a key do not both act in
    // one call.
    const int key = EditorProtocol::ActingKey(capsule);
    if (key >= '0' && key <= '9') {
        int digit = key - '0';
        // In a range such as 1 to 10 the key 0 means digit 10, matching DigitChar, which draws 10
        // as 0.
        if (digit == 0 && first <= 10 && 10 <= last)
            digit = 10;
        if (first <= digit && digit <= last) {
            value ^= 1 << BitOfDigit(digit - first, m);
            result.changed = true;
        }
    } else if (key == EditorProtocol::kSpace) {
        // With four digits, 0x2F has one digit set and becomes 0x0F, while 0x0F has none and
        // becomes 0xFF.
        value = (value & mask) == 0 ? value | mask : value & ~mask;
        result.changed = true;
    } else if (key == EditorProtocol::kBackspace) {
        value ^= mask;
        result.changed = true;
    } else if (key == EditorProtocol::kEnter) {
        host.OpenBitFieldEditor(capsule, Pattern(value, first, last), first, last, dialogMode);
        result.answer = CellAnswer::kPopupOpened;
    }

    std::string text;
    for (int i = 0; i < m; ++i)
        text += (value >> BitOfDigit(i, m) & 1) != 0 ? DigitChar(first + i) : '_';
    EditorProtocol::Show(capsule, text, 0, 1);
    return result;
}

} // namespace klonra
