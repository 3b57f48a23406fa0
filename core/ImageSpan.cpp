/*
 * Checked access to a byte image: every read and write ends in GetImageByte or SetImageByte, and
 * words and bits are built on those two.
 */
#include "core/ImageSpan.h"

#include "platform/Fatal.h"

namespace klonra {

namespace {

bool Inside(ImageSpan image, int addr)
{
    return addr >= 0 && static_cast<std::size_t>(addr) < image.size();
}

} // namespace

std::uint8_t GetImageByte(ImageSpan image, int addr)
{
    if (!Inside(image, addr))
        platform::Fatal("Out of EEPROM image address (GetByte).");
    return image[static_cast<std::size_t>(addr)];
}

void SetImageByte(ImageSpan image, int addr, std::uint8_t value)
{
    if (!Inside(image, addr))
        platform::Fatal("Out of EEPROM image address (SetByte).");
    image[static_cast<std::size_t>(addr)] = value;
}

int GetImageWord(ImageSpan image, int addr)
{
    // Bytes 0x12, 0x34 read as 0x1234; the highest address that works is size - 2, as addr + 1 is
    // checked too.
    return GetImageByte(image, addr) << 8 | GetImageByte(image, addr + 1);
}

void SetImageWord(ImageSpan image, int addr, int value)
{
    // The casts drop everything above 16 bits: 0x12345 is stored as 0x23, 0x45.
    SetImageByte(image, addr, static_cast<std::uint8_t>(value >> 8));
    SetImageByte(image, addr + 1, static_cast<std::uint8_t>(value));
}

bool GetImageBit(ImageSpan image, int addr, int bit)
{
    return (GetImageByte(image, addr) >> bit & 1) != 0;
}

void SetImageBit(ImageSpan image, int addr, int bit, bool on)
{
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    SetImageBits(image, addr, mask, on ? mask : 0);
}

void SetImageBits(ImageSpan image, int addr, std::uint8_t mask, std::uint8_t value)
{
    const std::uint8_t old = GetImageByte(image, addr);
    // With old 0xA5, mask 0x0F and value 0x3C this stores 0xA0 | 0x0C = 0xAC.
    SetImageByte(image, addr, static_cast<std::uint8_t>((old & ~mask) | (value & mask)));
}

} // namespace klonra
