#pragma once
#include "core/cmcEeprom.h"

#include <vector>

namespace klonra {

// The memory channels in use in document that the image prepared from it for the radio does
// not hold as the document does: emptied (a frequency off the radio's channel grid), or with a
// setting of the channel that the radio's rules put back. Every rule of the preparation that
// changes a channel shows here, so a write can ask before the radio gets less than the
// document holds. Channel indexes 0..127, in order; modelType 0 LMR, 1 PMR.
//
// Both images must hold the model's 8192 bytes; otherwise there is nothing to compare.
std::vector<int> UnkeptChannels(const cmcEeprom& document, const cmcEeprom& prepared, int modelType);

} // namespace klonra
