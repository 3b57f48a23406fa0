#pragma once
#include "core/ImageSpan.h"

#include <cstdint>
#include <span>
#include <vector>

namespace klonra {

// The memory channels of an image as a cell run found them. Once the run is over, every
// channel the run changed takes at once the settings the radio always puts back on it (the
// preparation's rule for one channel), whichever path changed it: a cell's editor, a pasted,
// cleared, moved or inserted channel. So an LMR receive code typed on a channel turns its
// call, PTT and channel mute on there and then, and the sheet, the document and the radio
// agree without waiting for a save. Channels the run left alone are not touched.
class ChannelPutBack {
public:
    // image: the working image, which must outlive this object.
    explicit ChannelPutBack(ImageSpan image);

    // initial: the initial image of modelType (0 LMR, 1 PMR).
    void Apply(std::span<const std::uint8_t> initial, int modelType) const;

private:
    std::span<const std::uint8_t> Entry(std::span<const std::uint8_t> channels, int channel) const;

    ImageSpan image_;
    std::vector<std::uint8_t> before_;
};

} // namespace klonra
