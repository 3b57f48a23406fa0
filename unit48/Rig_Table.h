#pragma once
// Where the per-system fields lie in the XU-48 unit image, the texts of the choice lists, and
// the default image.
#include <array>
#include <cstdint>
#include <string>

namespace xu48 {

class clsRig_Master;

namespace Rig_Table {

inline constexpr int kSystems = 10;
inline constexpr int kGroups = 10;
inline constexpr int kSystemBase = 38; // image address of system 0's block
inline constexpr int kSystemSize = 46; // bytes per system block

// Image addresses of system s's fields (s = 0..9), and of its group entry g (g = 0..9).
inline constexpr std::array<int, kSystems> MakeAddresses(int offset)
{
    std::array<int, kSystems> addresses{};
    for (int s = 0; s < kSystems; ++s)
        addresses[static_cast<std::size_t>(s)] = kSystemBase + kSystemSize * s + offset;
    return addresses;
}
inline constexpr std::array<int, kSystems> Adr_Priority = MakeAddresses(0);
inline constexpr std::array<int, kSystems> Adr_Home = MakeAddresses(2);
inline constexpr std::array<int, kSystems> Adr_Area = MakeAddresses(3);
inline constexpr std::array<int, kSystems> Adr_Upper = MakeAddresses(4);
inline constexpr std::array<int, kSystems> Adr_Lower = MakeAddresses(5);
inline constexpr int Adr_Group(int s, int g)
{
    return kSystemBase + kSystemSize * s + 6 + 4 * g;
}

// Choice lists, entry 0 first.
using ChoiceTexts = std::array<const char*, 2>;
inline constexpr ChoiceTexts Text_Area = {"0", "1"};
inline constexpr ChoiceTexts Text_TXData = {"+(Plus)", "-(Minus)"};
inline constexpr ChoiceTexts Text_RXData = {"+(Plus)", "-(Minus)"};
inline constexpr ChoiceTexts Text_Scan = {"No", "Yes"};
inline constexpr ChoiceTexts Text_Inter = {"No", "Yes"};
inline constexpr ChoiceTexts Text_Sel = {"No", "Yes"};
inline constexpr ChoiceTexts Text_Trans = {"No", "Yes"};
inline constexpr ChoiceTexts Text_ANI = {"No", "Yes"};

// The 249 words of the default image as 996 upper-case hex digits, with the master's default
// access code in bytes 3 to 7.
std::string Default_Text(const clsRig_Master& master);

// Both buffers: every byte FF, then the default image in bytes 0 to 497 of Base_Image, then
// all 512 bytes copied to Edit_Image.
void Default_Image(clsRig_Master& master);

} // namespace Rig_Table

} // namespace xu48
