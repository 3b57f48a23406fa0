#pragma once
#include "editor/values/EditResult.h"

#include <cstdint>
#include <string_view>

namespace klonra {

class cmcCellCapsule;
class ValueEditorHost;

// The function of a programmable key, chosen from a key list. The functions '0' and '3',
// '1' and '4', '2' and '5' (48..53) carry a High/Low option, kept in bits 5, 6 and 7 of the
// option byte (image byte 342).
class KeyAssignmentEditor {
public:
    // The list editor on the function byte. Choosing a function with an option opens the
    // option list "GI_Sheet_Sel_KDisp_KeyOpt_HL" (FlexKeyOpt) at once; choosing an option sets
    // its bit and asks for every cell to be repainted. Such a function shows its list text
    // followed by " /H" or " /L".
    static EditResult Edit(ValueEditorHost& host, cmcCellCapsule& capsule, std::uint8_t& function,
                           std::uint8_t& optionByte, std::string_view listName);

    // The key list of the model type (0 LMR, 1 PMR).
    static std::string_view ModelList(int modelType);
    // The option bit of the function (5..7), or -1 when it has no option.
    static int OptionBit(int function);
};

} // namespace klonra
