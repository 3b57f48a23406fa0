#include "editor/cells/ChannelPutBack.h"

#include "core/BankTable.h"
#include "editor/clone/ImagePreparation.h"

#include <algorithm>
#include <cstddef>

namespace klonra {

namespace {

constexpr std::size_t kChannelsAt = 1210;
constexpr std::size_t kChannelSize = 32;
constexpr std::size_t kChannelsSize = kChannelSize * kChannelCount;

} // namespace

ChannelPutBack::ChannelPutBack(ImageSpan image) : image_(image)
{
    if (image_.size() >= kChannelsAt + kChannelsSize)
        before_.assign(image_.begin() + kChannelsAt, image_.begin() + kChannelsAt + kChannelsSize);
}

void ChannelPutBack::Apply(std::span<const std::uint8_t> initial, int modelType) const
{
    if (before_.empty())
        return;
    const std::span<const std::uint8_t> now(image_.data() + kChannelsAt, kChannelsSize);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (!std::ranges::equal(Entry(before_, channel), Entry(now, channel)))
            PutBackChannelSettings(image_, initial, modelType, channel);
    }
}

std::span<const std::uint8_t> ChannelPutBack::Entry(std::span<const std::uint8_t> channels, int channel) const
{
    return channels.subspan(kChannelSize * static_cast<std::size_t>(channel), kChannelSize);
}

} // namespace klonra
