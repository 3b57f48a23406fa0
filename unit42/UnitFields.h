#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace xu42 {

// The unit's settings as the main window shows them: one member per control array, same indexes.
struct UnitFields {
    std::array<std::string, 14> SpeedDials;    // memories "0" to "9", then "A" to "D"
    std::array<std::string, 6> ConfigCodes;    // primary, secondary, lower and upper block, access, trunking ID
    std::array<std::int16_t, 2> ConfigLists{}; // system tone, busy channel detect
    std::array<std::int16_t, 5> ConfigFlags{}; // priority, fleet, emergency, clear channel, speed-dial programming
    std::array<std::string, 16> GroupCodes;

    bool operator==(const UnitFields&) const = default;
};

} // namespace xu42
