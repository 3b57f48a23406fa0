#include "editor/app/cuiMain.h"

#include "editor/cells/indActiveCell.h"
#include "editor/document/KlonraContext.h"
#include "editor/segments/Segchar.h"
#include "editor/segments/cuiFSegText.h"
#include "editor/segments/cuiSegEdit.h"

namespace klonra {

// The display texts' editors: each window goes by itself once its text or glyph is applied or
// left, and runs the opening cell again in this program's context.

const Segchar& cuiMain::DisplayCharacter()
{
    return *displayCharacter_;
}

void cuiMain::OpenDisplayTextEditor(const cmcCellCapsule& capsule, std::span<const std::uint8_t> text, bool selectAll,
                                    int fieldLength, const std::uint8_t* userGlyphs)
{
    new cuiFSegText(capsule, Context(), &indActiveCell::cellBehaviour, &Context(), text, selectAll, fieldLength,
                    userGlyphs, DisplayCharacter());
}

void cuiMain::OpenCharacterEditor(const cmcCellCapsule& capsule, std::uint16_t glyph)
{
    new cuiSegEdit(capsule, &indActiveCell::cellBehaviour, &Context(), glyph, Texts());
}

} // namespace klonra
