#pragma once
#include <cstdint>

namespace klonra {

class ValueEditorHost;
class cmcCellCapsule;

// The cell behaviours of the radio's display texts, for the model's cell behaviour to call
// with the capsule of the cell it runs. Both paint the cell when the capsule carries a
// canvas and a rectangle (leaving the font text empty), store typed input, and open their
// editor at the cell on a key, through the host. They return true when the field changed (the
// caller stores its record); handled says whether the key was theirs.
class SegTextCells {
public:
    // A display text of fieldLength bytes at field (in the image). userGlyphs: the image's
    // user glyph table (segtext::UserGlyphTable), or none. zeroTerminated: a 0 byte ends the
    // text and pads the field, else blanks pad it.
    //   typed or picked input (InputKind): the typed form is stored;
    //   Enter or Backspace: the editor opens with the text, all of it selected;
    //   a character 32..126: the editor opens with that character, the caret behind it.
    static bool DisplayText(ValueEditorHost& host, cmcCellCapsule& capsule, std::uint8_t* field, int fieldLength,
                            const std::uint8_t* userGlyphs, bool zeroTerminated, bool& handled);
    // A user character: the 2 bytes of its glyph at glyph, in the order of the image's user
    // glyph table (for user character i: segtext::UserGlyphTable(image) + 2 * i).
    //   picked input: a decimal glyph pattern is stored;
    //   Enter: the segment character editor opens on the glyph.
    static bool UserCharacter(ValueEditorHost& host, cmcCellCapsule& capsule, std::uint8_t* glyph, bool& handled);
};

} // namespace klonra
