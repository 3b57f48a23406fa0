#pragma once
#include "core/cmcEeprom.h"

#include <vector>

namespace klonra {

// A setting of a memory channel that the radio's rules put back or derive from other fields.
// Other stands for any further field the radio would hold otherwise than the document.
enum class ChannelSetting { Compander, Monitor, Select, Call, Ptt, ChannelMute, Other };

// A setting the radio gets otherwise than the document holds it, with the value it gets
// (0 for Other).
struct SettingChange {
    ChannelSetting setting = ChannelSetting::Other;
    int value = 0;
    bool operator==(const SettingChange&) const = default;
};

// A memory channel in use that the radio would not get as the document holds it, and what the
// radio gets instead.
struct UnkeptChannel {
    enum class Fate {
        ReceiveOffSteps,  // empty: the receive frequency (hertz) is off the radio's channel grid
        TransmitOffSteps, // empty: the receive frequency is on the grid, the transmit one (hertz) not
        Emptied,          // empty, with both frequencies on the grid
        Changed,          // in use, with the settings of changes
    };
    int index = 0; // 0..127
    Fate fate = Fate::Changed;
    int hertz = 0;
    std::vector<SettingChange> changes; // in the order of ChannelSetting
    bool operator==(const UnkeptChannel&) const = default;
};

// The memory channels in use in document that the image prepared from it for the radio does
// not hold as the document does: emptied (a frequency off the radio's channel grid), or with
// settings of the channel that the radio's rules put back. Every field the channel decodes is
// compared, so every rule of the preparation that changes a channel shows here, and a write can
// ask before the radio gets less than the document holds. In channel order; modelType 0 LMR,
// 1 PMR.
//
// Both images must hold the model's 8192 bytes; otherwise there is nothing to compare.
std::vector<UnkeptChannel> UnkeptChannels(const cmcEeprom& document, const cmcEeprom& prepared, int modelType);

} // namespace klonra
