/*
 * Loads the settings from the profile and saves them, replacing values the program cannot use with
 * defaults. The profile's Section is shared state: it has to be set before the keys that belong to
 * it, and LoadDefaultAccessCode leaves it at "OPTION".
 */
#include "unit42/UnitSettings.h"

#include "adjust/profile/clsCmcProfileIO.h"

#include <algorithm>

namespace xu42 {

namespace {

template <typename T>
void Load(clsCmcProfileIO& profile, const std::string& key, T& variable)
{
    // Starting from the current value selects the type T inside the ProfileValue, which std::get
    // needs afterwards; a failed load leaves the variable as it was.
    ProfileValue value = variable;
    if (profile.loadData(key, value))
        variable = std::get<T>(value);
}

} // namespace

// Resets everything first, so a missing key gives the default and not a value from an earlier
// load.
void UnitSettings::LoadSettings(clsCmcProfileIO& profile)
{
    *this = UnitSettings{};
    profile.Section = "OPTION";
    Load(profile, "Port", PortNumber);
    Load(profile, "Speed", PortSpeed);
    Load(profile, "ToolBar", ToolBarVisible);
    profile.Section = "STATUS";
    Load(profile, "WindowPosition(Top)", WindowTop);
    Load(profile, "WindowPosition(Left)", WindowLeft);
    profile.Section = "RecentFiles";
    for (std::size_t i = 0; i < RecentFileNames.size(); ++i)
        Load(profile, "FileName(" + std::to_string(i + 1) + ")", RecentFileNames[i]);
    if (PortNumber < 1 || PortNumber > 4)
        PortNumber = 1;
    if (std::find(kSpeeds.begin(), kSpeeds.end(), PortSpeed) == kSpeeds.end())
        PortSpeed = 9600;
    AccessCode = LoadDefaultAccessCode(profile);
}

void UnitSettings::SaveSettings(clsCmcProfileIO& profile) const
{
    profile.Section = "OPTION";
    profile.saveData("Port", PortNumber);
    profile.saveData("Speed", PortSpeed);
    profile.saveData("ToolBar", ToolBarVisible);
    profile.Section = "STATUS";
    profile.saveData("WindowPosition(Top)", WindowTop);
    profile.saveData("WindowPosition(Left)", WindowLeft);
    profile.Section = "RecentFiles";
    for (std::size_t i = 0; i < RecentFileNames.size(); ++i)
        profile.saveData("FileName(" + std::to_string(i + 1) + ")", RecentFileNames[i]);
}

std::int32_t UnitSettings::LoadDefaultAccessCode(clsCmcProfileIO& profile)
{
    profile.Section = "OPTION";
    ProfileValue text = std::string();
    if (!profile.loadData("DefaultAccessCode", text, ProfileValue(std::string())))
        return kBuiltInAccessCode;
    const std::string& code = std::get<std::string>(text);
    // Exactly five digits are accepted, which also keeps std::stoi from throwing; "1234" or
    // "12a45" gives the built-in code.
    if (code.size() != 5 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return kBuiltInAccessCode;
    return std::stoi(code);
}

int KeepOnScreen(int position, int size, int screenSize)
{
    // Position 9000, size 8640 and screen 15360 give 6720. A window larger than the screen would
    // get a negative position and goes to 0.
    if (position + size > screenSize)
        position = screenSize - size;
    return std::max(position, 0);
}

} // namespace xu42
