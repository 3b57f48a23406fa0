#include "unit48/Rig_Table.h"

#include "core/shared/HexText.h"
#include "unit48/Common.h"
#include "unit48/clsRig_Master.h"

#include <algorithm>
#include <string_view>

namespace xu48 {

namespace Rig_Table {

std::string Default_Text(const clsRig_Master& master)
{
    const clsRig_Master::AccessDigits& code = master.DefaultAccessCode();
    // Bytes 0 to 37: identity, access code, decoder ID "70958", empty kill ID, scan resume
    // timer 7, polarities +, TX data delay 0x71, selective call timeout 1.
    std::string text = "00A800" + xu48::HexPair(code[0], code[1]) + xu48::HexPair(code[2], code[3]) +
                       xu48::HexPair(code[4], 0xFF) + "F70958" + "FFFFFFFF" + "0007" + "0000" + "0000" + "0000" +
                       "7100" + "0001" + "00000000000000000000";
    // Ten systems: home repeater 1, then ten groups with only Scan set.
    for (int s = 0; s < kSystems; ++s) {
        text += "000001000000";
        for (int g = 0; g < kGroups; ++g)
            text += "40000000";
    }
    return text;
}

void Default_Image(clsRig_Master& master)
{
    master.Base_Image.fill(0xFF);
    master.Edit_Image.fill(0xFF);
    const std::string text = Default_Text(master);
    for (std::size_t i = 0; i + 1 < text.size() && i / 2 < clsRig_Master::kImageSize; i += 2)
        master.Base_Image[i / 2] = static_cast<std::uint8_t>(ReadLeadingHex(std::string_view(text).substr(i, 2)).value);
    master.Edit_Image = master.Base_Image;
}

} // namespace Rig_Table

} // namespace xu48
