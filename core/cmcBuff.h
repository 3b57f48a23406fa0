#pragma once
#include <cstdint>

namespace klonra {

// Growable byte buffer, cheap to append at the back and to consume at the front (the serial
// receive queue is read byte by byte). Storage grown by Resize is set to the fill byte;
// shrinking or growing within the capacity leaves the block as it is, so bytes cut off by a
// shrink show again after a regrow.
class cmcBuff {
public:
    cmcBuff();
    cmcBuff(const cmcBuff& other);
    cmcBuff(cmcBuff&& other) noexcept;
    cmcBuff& operator=(const cmcBuff& other);
    cmcBuff& operator=(cmcBuff&& other) noexcept;
    ~cmcBuff();

    // Length := n (a negative n counts as 0); grows the block to n + length/4 bytes when n
    // exceeds the capacity. Returns the new length.
    int Resize(int n);
    int SetLength(int n) { return Resize(n); }
    int Length() const { return length_; }
    int GetLength() const { return length_; }
    // Bytes usable from Data() to the end of the block.
    int Capacity() const { return capacity_; }

    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }

    void Assign(const cmcBuff& other);
    void AssignBytes(const void* bytes, int n);
    void Append(const cmcBuff& other);
    void AppendBytes(const void* bytes, int n);
    void AppendByte(std::uint8_t byte);
    void AppendChar(int c);
    // Appends n copies of the value's low byte (runs of 0xFE before frames).
    void AppendFill(int value, int n);

    // Element i; an index outside 0..Length()-1 is a fatal internal error.
    std::uint8_t& At(int i);
    const std::uint8_t& At(int i) const;

    // Drops everything and takes a new 1-byte block: length 0, capacity 1, fill byte 0.
    void Clear();
    // Moves the live bytes into a block of exactly max(length, 1) bytes.
    void Compact();
    // Removes and returns the first byte (0..255); -1 when empty.
    int PopFront();

private:
    void ReplaceBlock(int blockSize);

    std::uint8_t* block_ = nullptr; // what was allocated (and is freed)
    std::uint8_t* data_ = nullptr;  // first live byte, inside the block
    int length_ = 0;
    int capacity_ = 0;
    std::uint8_t fill_ = 0;
};

} // namespace klonra
