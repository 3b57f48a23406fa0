/*
 * Copies the channel table at construction and later compares it entry by entry with the live
 * image, so that the put-back rule runs just for channels whose bytes differ.
 */
#include "editor/cells/ChannelPutBack.h"

#include "core/BankTable.h"
#include "editor/clone/ImagePreparation.h"

#include <algorithm>
#include <cstddef>

namespace klonra {

namespace {

constexpr auto kTableAt = static_cast<std::size_t>(kChannelsAt);
constexpr auto kEntrySize = static_cast<std::size_t>(kChannelSize);
constexpr std::size_t kTableSize = kEntrySize * kChannelCount;

} // namespace

ChannelPutBack::ChannelPutBack(ImageSpan image) : image_(image)
{
    // An image too short for the whole table leaves the copy empty; Apply then returns early and
    // never forms a span past the image's end.
    if (image_.size() >= kTableAt + kTableSize)
        before_.assign(image_.begin() + kTableAt, image_.begin() + kTableAt + kTableSize);
}

void ChannelPutBack::Apply(std::span<const std::uint8_t> initial, int modelType) const
{
    if (before_.empty())
        return;
    const std::span<const std::uint8_t> now(image_.data() + kTableAt, kTableSize);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // A channel changed and then restored to the same bytes counts as unchanged.
        if (!std::ranges::equal(Entry(before_, channel), Entry(now, channel)))
            PutBackChannelSettings(image_, initial, modelType, channel);
    }
}

std::span<const std::uint8_t> ChannelPutBack::Entry(std::span<const std::uint8_t> channels, int channel) const
{
    return channels.subspan(kEntrySize * static_cast<std::size_t>(channel), kEntrySize);
}

} // namespace klonra
