#pragma once
#include <cstdint>
#include <memory>

namespace klonra {

// One memory image of the radio: a sized byte array. Byte access outside the image is a
// fatal internal error; block copies outside it are ignored.
class cmcEeprom {
public:
    cmcEeprom() = default;
    cmcEeprom(const cmcEeprom& other) { Assign(other); }
    cmcEeprom& operator=(const cmcEeprom& other) { return Assign(other); }
    ~cmcEeprom() = default;

    // Resize(src size), then a copy of all of src's bytes.
    cmcEeprom& Assign(const cmcEeprom& src);

    static bool Equals(const cmcEeprom& a, const cmcEeprom& b);
    static bool Differs(const cmcEeprom& a, const cmcEeprom& b) { return !Equals(a, b); }

    // n <= 0 empties the image; otherwise it holds n zero bytes afterwards, also when n equals
    // the old size (resizing to the same size clears the image).
    void Resize(int n);
    int Size() const { return size_; }
    bool IsAddress(int a) const { return a >= 0 && a < size_; }
    void Fill(std::uint8_t v);

    void SetByte(int addr, std::uint8_t v);
    std::uint8_t GetByte(int addr) const;

    // Copy only when 0 <= addr < size, len > 0 and addr + len <= size; else nothing happens.
    void WriteBlock(int addr, const void* src, int len);
    void ReadBlock(int addr, void* dst, int len) const;

    // The bytes (nullptr when empty); valid until the next Resize or Assign.
    std::uint8_t* Data() { return bytes_.get(); }
    const std::uint8_t* Data() const { return bytes_.get(); }

private:
    bool IsBlock(int addr, int len) const;

    int size_ = 0;
    std::unique_ptr<std::uint8_t[]> bytes_;
};

} // namespace klonra
