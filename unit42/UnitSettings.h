#pragma once
#include <array>
#include <cstdint>
#include <string>

class clsCmcProfileIO;

namespace xu42 {

// The program-wide settings of the XU-42 programmer, read from the settings file at start and
// written back when the main window unloads.
struct UnitSettings {
    static constexpr std::array<std::int16_t, 6> kSpeeds = {1200, 2400, 9600, 14400, 19200, 28800};
    // The access code units leave the factory with; a site may give another as five digits in
    // "OPTION", "DefaultAccessCode", which is only read.
    static constexpr std::int32_t kBuiltInAccessCode = 70958;

    std::int16_t PortNumber = 1;
    std::int16_t PortSpeed = 9600;
    bool ToolBarVisible = true;
    std::int32_t WindowTop = 0; // twips
    std::int32_t WindowLeft = 0;
    std::array<std::string, 4> RecentFileNames;
    std::int32_t AccessCode = kBuiltInAccessCode;

    void LoadSettings(clsCmcProfileIO& profile);
    void SaveSettings(clsCmcProfileIO& profile) const;
    static std::int32_t LoadDefaultAccessCode(clsCmcProfileIO& profile);
};

// Moves a window onto the screen, horizontally first; all values in twips.
int KeepOnScreen(int position, int size, int screenSize);

} // namespace xu42
