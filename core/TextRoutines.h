#pragma once
// Text and field routines shared across the program. Texts are 8-bit strings in the system
// code page; "double-byte aware" means a separator or blank is recognised only as a
// single-byte character, never as the trail byte of a double-byte character.
#include "core/cmcBuff.h"
#include "core/shared/HexText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Canvas;
class Control;
} // namespace platform

namespace klonra {

// Field n (from 0) of the text split at the separator; the last field runs to the end.
// None when the text has fewer than n + 1 fields; field 0 always exists.
std::optional<std::string> SplitField(std::string_view text, char separator, int n);

// The same with any character of the set as a separator.
std::optional<std::string> SplitFieldAny(std::string_view text, std::string_view separators, int n);

// The text from its first character that is neither blank nor tab.
std::string_view SkipBlanks(std::string_view text);

// Removes leading and trailing blanks and tabs (never cutting a double-byte character).
std::string& TrimBlanks(std::string& text);

// Removes every blank and tab.
std::string& RemoveBlanks(std::string& text);

// A copy of the text; "" for none.
std::string StrDup(const char* text);

// At most n characters of the text (fewer when it ends first); "" for none.
std::string StrNDup(const char* text, int n);

// The bytes of the hex digits of the text, taken in pairs, high nibble first; other
// characters are skipped and an odd last digit becomes a high nibble with a low nibble of 0.
cmcBuff HexTextToBuff(std::string_view text);

// Width of the widest line and the sum of the line heights of a text split at newlines.
void MultiLineTextExtent(const platform::Canvas& canvas, std::string_view text, int& width, int& height);

// 32..126.
bool IsPrintable(int c);

// The decimal number at the start of the text as atoi reads it (blanks skipped, a sign
// taken, 0 without digits), clamped instead of overflowing.
int LeadingDecimal(std::string_view text);

// low <= value <= high.
bool InRange(int value, int low, int high);

// Nibble n of a byte array: byte n / 2, an even n its high nibble, an odd n its low nibble.
int GetNibble(const std::uint8_t* bytes, int n);

// Stores the low 4 bits of the value as nibble n, keeping the other nibble; returns n.
int SetNibble(std::uint8_t* bytes, int n, int value);

// True when the first n characters of the text are blanks (also for n <= 0).
bool IsBlankField(std::string_view text, int n);

// The n bytes with every byte outside 32..126 replaced by "*", as a string: the terminator
// is the string's own, so no caller buffer is written past its end.
std::string MaskNonPrintable(const std::uint8_t* bytes, int n);

// Each of the n bytes outside 32..126 becomes a blank, in place; no terminator is written.
void BlankNonPrintable(std::uint8_t* bytes, int n);

// Centres the control over the other one (halves rounded toward zero), then keeps it inside
// the desktop work area.
void CenterControl(platform::Control& control, const platform::Control& other);

// Moves the control into the desktop work area: right edge, then left, then bottom, then
// top, so a control larger than the area ends at its left or top edge.
void KeepInWorkArea(platform::Control& control);

} // namespace klonra
