#pragma once
#include "core/cmcEeprom.h"

#include <cstdint>
#include <vector>

namespace klonra {

// The radio tunes its memory channels in steps of 5 kHz or 6.25 kHz only. Before an image is
// saved or written, every channel whose receive or transmit frequency is on neither grid is
// reset to the initial image's channel (keeping its attribute bits) and marked not in use.
//
// Both images must hold the model's 8192 bytes; otherwise nothing changes and the result is
// false. modelType: 0 LMR, 1 PMR.
bool NormalizeChannelGrid(cmcEeprom& image, const cmcEeprom& initial, int modelType);

// Whether the radio tunes the frequency (hertz): a multiple of 5 kHz or of 6.25 kHz.
bool OnChannelGrid(int hertz);

// Whether the grid check is switched off: in maker mode by bit 0 of image byte 11, outside it
// by bit 1 of information byte 48 of the radio's last information answer (information holds
// the answer's information bytes, byte n at index n); no answer yet (or one too short to hold
// byte 48) leaves the check on.
bool GridCheckSkipped(bool makerMode, const cmcEeprom& image, const std::vector<std::uint8_t>& information);

} // namespace klonra
