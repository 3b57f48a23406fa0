#pragma once
#include <cstdint>
#include <span>

namespace klonra {

// A memory image seen as bytes with their count. Records and the bank table reach image
// bytes only through these accessors: a byte outside the image is a fatal internal error.
using ImageSpan = std::span<std::uint8_t>;

std::uint8_t GetImageByte(ImageSpan image, int addr);
void SetImageByte(ImageSpan image, int addr, std::uint8_t value);

// Big-endian 16-bit words.
int GetImageWord(ImageSpan image, int addr);
void SetImageWord(ImageSpan image, int addr, int value);

// Bit n (0 = least significant) of a byte.
bool GetImageBit(ImageSpan image, int addr, int bit);
void SetImageBit(ImageSpan image, int addr, int bit, bool on);

// Replaces the bits of mask in a byte by those of value; the other bits stay.
void SetImageBits(ImageSpan image, int addr, std::uint8_t mask, std::uint8_t value);

} // namespace klonra
