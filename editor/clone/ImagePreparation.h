#pragma once
#include "core/cmcEeprom.h"

namespace klonra {

// Brings an image into the form the radio expects before every save and write and after every
// load: identity and model bytes come from the initial image of the model type, pointers and
// flags derived from other bytes are recomputed, the bank counts are clamped to the radio's
// 128 channels, and every table record is rebuilt from the initial image's entry with the
// record's decoded fields stored back over it, so the bits the record codec does not know take
// the initial image's values. Preparing a prepared image changes nothing.
//
// Both images must hold the model's 8192 bytes; otherwise nothing changes and the result is
// false. modelType: 0 LMR, 1 PMR (the model type of the initial image).
bool PrepareImage(cmcEeprom& image, const cmcEeprom& initial, int modelType);

} // namespace klonra
