/*
 * Keeps live bytes in one owned block and consumes them by moving a start pointer instead of
 * shifting the data. The invariant is that the start pointer plus the capacity is the end of the
 * block, so consuming a byte lowers the capacity as well. Appends and assignments grow through
 * Resize, which swaps the block when the capacity is exceeded. Growing, clearing, compacting and
 * even popping can free the old block, so pointers and references into the data must not be kept
 * across those calls.
 */
#include "core/cmcBuff.h"

#include "platform/Fatal.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace klonra {

namespace {

// Pop-front gives the consumed front of the block back once this many bytes are dead.
constexpr std::ptrdiff_t kCompactAfter = 4096;

} // namespace

cmcBuff::cmcBuff()
{
    // Clear first deletes the block, which is still null here through the member initialiser.
    Clear();
}

cmcBuff::cmcBuff(const cmcBuff& other)
{
    Clear();
    Assign(other);
}

cmcBuff::cmcBuff(cmcBuff&& other) noexcept
    : block_(other.block_), data_(other.data_), length_(other.length_), capacity_(other.capacity_), fill_(other.fill_)
{
    // The block now belongs to this object, so the source must forget it before Clear, which would
    // otherwise free it. The source ends as a usable empty buffer.
    other.block_ = nullptr;
    other.Clear();
}

cmcBuff& cmcBuff::operator=(const cmcBuff& other)
{
    Assign(other);
    return *this;
}

cmcBuff& cmcBuff::operator=(cmcBuff&& other) noexcept
{
    if (this != &other) {
        delete[] block_;
        block_ = other.block_;
        data_ = other.data_;
        length_ = other.length_;
        capacity_ = other.capacity_;
        fill_ = other.fill_;
        other.block_ = nullptr;
        other.Clear();
    }
    return *this;
}

cmcBuff::~cmcBuff()
{
    delete[] block_;
}

// Moves the live bytes to the start of a new block, dropping the consumed front. blockSize must be
// at least the current length and not 0, and the copy has to come before the delete.
void cmcBuff::ReplaceBlock(int blockSize)
{
    auto* block = new std::uint8_t[static_cast<std::size_t>(blockSize)];
    std::memcpy(block, data_, static_cast<std::size_t>(length_));
    std::memset(block + length_, fill_, static_cast<std::size_t>(blockSize - length_));
    delete[] block_;
    block_ = block;
    data_ = block;
    capacity_ = blockSize;
}

int cmcBuff::Resize(int n)
{
    n = std::max(n, 0);
    if (n > capacity_) {
        // Summed in 64 bits so that it cannot overflow, then capped at the int maximum. Growing a
        // full buffer of 100 bytes to 101 allocates 101 + 25 = 126.
        const std::int64_t grown = std::int64_t{n} + length_ / 4;
        ReplaceBlock(static_cast<int>(std::min<std::int64_t>(grown, std::numeric_limits<int>::max())));
    }
    length_ = n;
    return length_;
}

void cmcBuff::Assign(const cmcBuff& other)
{
    if (this != &other)
        AssignBytes(other.data_, other.length_);
}

void cmcBuff::AssignBytes(const void* bytes, int n)
{
    n = std::max(n, 0);
    // The source may lie in our own block, which Resize can free: copy it first.
    std::vector<std::uint8_t> copy(static_cast<const std::uint8_t*>(bytes),
                                   static_cast<const std::uint8_t*>(bytes) + n);
    Resize(n);
    if (n > 0)
        std::memcpy(data_, copy.data(), copy.size());
}

void cmcBuff::Append(const cmcBuff& other)
{
    AppendBytes(other.data_, other.length_);
}

void cmcBuff::AppendBytes(const void* bytes, int n)
{
    if (n <= 0)
        return;
    const auto* source = static_cast<const std::uint8_t*>(bytes);
    // The range runs from the block's start to its end, including consumed and spare bytes. The
    // function objects are used because plain < between pointers into unrelated arrays has no
    // specified result.
    const bool ownBytes = std::greater_equal<const std::uint8_t*>()(source, block_) &&
                          std::less<const std::uint8_t*>()(source, data_ + capacity_);
    std::vector<std::uint8_t> copy;
    if (ownBytes) { // appending (part of) ourselves: Resize may free the source
        copy.assign(source, source + n);
        source = copy.data();
    }
    // The old length is where the new bytes go; Resize overwrites it.
    const int at = length_;
    Resize(length_ + n);
    std::memcpy(data_ + at, source, static_cast<std::size_t>(n));
}

void cmcBuff::AppendByte(std::uint8_t byte)
{
    AppendBytes(&byte, 1);
}

void cmcBuff::AppendChar(int c)
{
    AppendByte(static_cast<std::uint8_t>(c & 0xFF));
}

void cmcBuff::AppendFill(int value, int n)
{
    if (n <= 0)
        return;
    const int at = length_;
    Resize(length_ + n);
    std::memset(data_ + at, value & 0xFF, static_cast<std::size_t>(n));
}

std::uint8_t& cmcBuff::At(int i)
{
    if (i < 0 || i >= length_)
        platform::Fatal("Out of cmcBuff element !");
    return data_[i];
}

const std::uint8_t& cmcBuff::At(int i) const
{
    // The cast is sound because the other overload changes no member.
    return const_cast<cmcBuff*>(this)->At(i);
}

void cmcBuff::Clear()
{
    delete[] block_;
    // Even an empty buffer has a real block, so the data pointer is never null after construction.
    block_ = new std::uint8_t[1]{0};
    data_ = block_;
    length_ = 0;
    capacity_ = 1;
    fill_ = 0;
}

void cmcBuff::Compact()
{
    ReplaceBlock(std::max(length_, 1));
}

int cmcBuff::PopFront()
{
    if (length_ <= 0)
        return -1;
    // Read before Compact below, which frees the block this byte lies in.
    const int byte = *data_;
    ++data_;
    --capacity_;
    --length_;
    // Without growth in between, the first 4096 pops only move the pointer and the 4097th copies
    // the remaining bytes, so the cost of copying is spread over many pops.
    if (data_ - block_ > kCompactAfter)
        Compact();
    return byte;
}

} // namespace klonra
