#pragma once
#include "core/ImageSpan.h"
#include "core/cmcEeprom.h"

#include <cstdint>
#include <span>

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

// Where the 128 memory-channel entries lie in an image, and the size of one.
inline constexpr int kChannelsAt = 1210;
inline constexpr int kChannelSize = 32;

// The preparation's last step for one memory channel (0..127): the bits of its entry that the
// radio never takes as they are. The compander (and a bit no cell shows) come from the initial
// image's entry; for LMR so do monitor, select and the PMR-only signalling bytes, and call,
// PTT and channel mute follow the receive-code number the entry holds: all on with a code, all
// off without. The editor applies it to a channel as soon as the channel changes, so the
// document holds what the radio will. Both images must hold the model's 8192 bytes; otherwise
// nothing changes.
void PutBackChannelSettings(ImageSpan image, std::span<const std::uint8_t> initial, int modelType, int channel);

} // namespace klonra
