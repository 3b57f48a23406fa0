#pragma once
// Small routines of the XU-48 programmer shared by its windows, its files and its unit image.
#include <cstdint>
#include <string>

namespace xu48 {

// The product name: the caption of every message box and the end of the window caption.
inline constexpr const char* kProductName = "Klonra-XU48";

// ExpandNewLine, then a modal box with an OK button and the information icon, captioned with
// the product name. Returns the button pressed.
int MsgBoxTitled(const std::string& text);

// lo when value < lo, else hi when value > hi, else value.
int Clamp(int lo, int hi, int value);

// The two bytes as four upper-case hex digits, a first (0x0A and 0xFF give "0AFF").
std::string HexPair(std::uint8_t a, std::uint8_t b);

} // namespace xu48
