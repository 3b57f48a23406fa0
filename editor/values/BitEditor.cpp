/*
 * Maps a bit number onto a byte and a mask, lets ListEditor edit that bit as 0 or 1, and writes it
 * back only on a change.
 */
#include "editor/values/BitEditor.h"

#include "editor/values/ListEditor.h"

namespace klonra {

EditResult BitEditor::Edit(ValueEditorHost& host, cmcCellCapsule& capsule, std::span<std::uint8_t> bytes, int bitNumber)
{
    if (bitNumber < 0 || static_cast<std::size_t>(bitNumber / 8) >= bytes.size())
        return {};
    std::uint8_t& byte = bytes[static_cast<std::size_t>(bitNumber / 8)];
    // Bit 10, for example, is in byte 1 with mask 0x20.
    const auto mask = static_cast<std::uint8_t>(0x80 >> (bitNumber % 8));
    int bit = (byte & mask) != 0 ? 1 : 0;
    const EditResult result = ListEditor::Edit(host, capsule, bit, "GI_Sheet_Sel_UserSetEnable");
    if (result.changed)
        byte = static_cast<std::uint8_t>((bit & 1) != 0 ? byte | mask : byte & ~mask);
    return result;
}

} // namespace klonra
