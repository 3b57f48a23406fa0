#pragma once
#include "core/ImageSpan.h"
#include "core/cmcEeprom.h"

#include <cstddef>

namespace klonra {

// The OV-Z640's memory image as the image rules see it: 8192 bytes, model type 0 LMR or 1 PMR
// (any type other than 1 is taken as LMR, as everywhere else in the program).
constexpr int kModelImageSize = 8192;
constexpr int kModelTypeLmr = 0;
constexpr int kModelTypePmr = 1;

inline ImageSpan SpanOf(cmcEeprom& image)
{
    return ImageSpan(image.Data(), static_cast<std::size_t>(image.Size()));
}

inline bool HoldsModelImage(const cmcEeprom& image)
{
    return image.Size() >= kModelImageSize;
}

} // namespace klonra
