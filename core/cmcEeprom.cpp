/*
 * Holds a radio image as one heap block whose size and pointer change together in Resize. Copying
 * goes through Resize as well, and both the byte and the block accessors check their range against
 * the current size before touching memory.
 */
#include "core/cmcEeprom.h"

#include "platform/Fatal.h"

#include <cstring>

namespace klonra {

cmcEeprom& cmcEeprom::Assign(const cmcEeprom& src)
{
    // Resize zeroes the bytes even when the size is unchanged, so assigning an image to itself
    // would wipe it without this test.
    if (this != &src) {
        Resize(src.size_);
        if (size_ > 0)
            std::memcpy(bytes_.get(), src.bytes_.get(), static_cast<std::size_t>(size_));
    }
    return *this;
}

bool cmcEeprom::Equals(const cmcEeprom& a, const cmcEeprom& b)
{
    if (a.size_ != b.size_)
        return false;
    // Two empty images are equal, and the size test keeps their null pointers away from memcmp.
    return a.size_ == 0 || std::memcmp(a.bytes_.get(), b.bytes_.get(), static_cast<std::size_t>(a.size_)) == 0;
}

void cmcEeprom::Resize(int n)
{
    if (n != size_) {
        bytes_.reset();
        // The size drops to 0 before the allocation, so if that throws, the object is a consistent
        // empty image.
        size_ = 0;
        if (n > 0) {
            bytes_ = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(n));
            size_ = n;
        }
    }
    if (n > 0)
        std::memset(bytes_.get(), 0, static_cast<std::size_t>(size_));
}

void cmcEeprom::Fill(std::uint8_t v)
{
    if (size_ > 0)
        std::memset(bytes_.get(), v, static_cast<std::size_t>(size_));
}

void cmcEeprom::SetByte(int addr, std::uint8_t v)
{
    if (!IsAddress(addr))
        platform::Fatal("Out of EEPROM image address (SetByte).");
    bytes_[static_cast<std::size_t>(addr)] = v;
}

std::uint8_t cmcEeprom::GetByte(int addr) const
{
    if (!IsAddress(addr))
        platform::Fatal("Out of EEPROM image address (GetByte).");
    return bytes_[static_cast<std::size_t>(addr)];
}

bool cmcEeprom::IsBlock(int addr, int len) const
{
    // len <= size - addr rather than addr + len <= size: a huge len must not overflow past the test.
    return addr >= 0 && addr < size_ && len > 0 && len <= size_ - addr;
}

// A block is copied whole or not at all: with 100 bytes, address 90 and length 16 copy nothing,
// though 10 would fit. memmove allows the source to overlap the image.
void cmcEeprom::WriteBlock(int addr, const void* src, int len)
{
    if (IsBlock(addr, len))
        std::memmove(bytes_.get() + addr, src, static_cast<std::size_t>(len));
}

void cmcEeprom::ReadBlock(int addr, void* dst, int len) const
{
    if (IsBlock(addr, len))
        std::memmove(dst, bytes_.get() + addr, static_cast<std::size_t>(len));
}

} // namespace klonra
