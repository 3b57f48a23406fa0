#pragma once
// The module Common of the adjust utility: frames are composed as hex text and turned into
// bytes just before they are sent; the radio's data fields are ASCII hex.
#include "adjust/profile/Common.h"

#include <string>

namespace adj {

// The program title, the caption of every message box.
inline constexpr const char* kAdjTitle = "Klonra ADJ Rev.1.0";

// ExpandNewLine, then a modal box with an OK button and the critical icon, captioned with the
// program title. Returns the button pressed.
int MsgBoxTitled(const std::string& text);

// One byte per character (8-bit codes).
ByteString TextToBytes(const std::string& text);

// ASCII hex read as one number: four digits as a 16-bit two's-complement value, two as 0..255.
// Characters that are not hex digits end the number.
int HexBytesToInt(const ByteString& bytes);

// Two upper-case hex digits per byte.
std::string BytesToHex(const ByteString& bytes);

// Two upper-case hex digits of the low 8 bits (15 gives "0F").
std::string ByteToHex(int value);

// The codes of ByteToHex's two characters as hex: 15 gives "3046". How a value travels inside
// an adjust command.
std::string ByteToAsciiHex(int value);

// True when every byte is a hex digit of either case (and there is at least one).
bool IsHexBytes(const ByteString& bytes);

} // namespace adj
