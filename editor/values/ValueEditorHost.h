#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace klonra {

class Segchar;
class cmcCellCapsule;
class cmcFCache;
class cmcGTex;

// What the value editors need of the program around them: the text table, the layout cache
// of the selection lists, the segment character of the display texts, the windows they open
// and the event bus. The application object
// implements it; tests give the editors a fake.
class ValueEditorHost {
public:
    virtual ~ValueEditorHost() = default;

    virtual cmcGTex& Texts() = 0;
    virtual cmcFCache& LayoutCache() = 0;
    // The segment character that display texts are drawn with.
    virtual const Segchar& DisplayCharacter() = 0;

    // Opens the pop-up selection list "listName" over the capsule's cell, with the item of
    // listCellId and initialIndex current. The choice comes back later as a run of the
    // opening capsule with picked input (InputKind::kPicked) whose parent holds the chosen
    // item.
    virtual void OpenPopupList(const cmcCellCapsule& capsule, std::string_view listName, int listCellId,
                               int initialIndex) = 0;

    // Opens the bit-field dialog over the capsule's cell for the digits first..last; the
    // pattern holds digit first in bit 25, the next digit in bit 24, and so on. The edited
    // pattern comes back later in decimal as picked input (InputKind::kPicked).
    virtual void OpenBitFieldEditor(const cmcCellCapsule& capsule, int pattern, int first, int last, int mode) = 0;

    // Opens the display-text editor over the capsule's cell on text, all of it selected or the
    // caret behind it, for a field of fieldLength bytes whose user characters are drawn from
    // userGlyphs (or blank without). The edited text comes back later in its typed form as
    // picked input.
    virtual void OpenDisplayTextEditor(const cmcCellCapsule& capsule, std::span<const std::uint8_t> text,
                                       bool selectAll, int fieldLength, const std::uint8_t* userGlyphs) = 0;

    // Opens the character editor over the capsule's cell on the glyph. The edited glyph comes
    // back later as its pattern in decimal, as picked input.
    virtual void OpenCharacterEditor(const cmcCellCapsule& capsule, std::uint16_t glyph) = 0;

    // Posts an event without arguments on the event bus.
    virtual void PostEvent(int type) = 0;
};

} // namespace klonra
