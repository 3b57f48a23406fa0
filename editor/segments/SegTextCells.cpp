/*
 * Runs a display cell for one capsule: it stores input that has arrived, or else paints the cell
 * and looks at the key. Input comes first and returns at once, so a run that stores neither paints
 * nor opens an editor. The branches that open an editor write nothing to the field themselves.
 * SegText does the reading and writing of the bytes, and nothing is kept between runs.
 */
#include "editor/segments/SegTextCells.h"

#include "core/cmcCellCapsule.h"
#include "editor/segments/SegPainter.h"
#include "editor/segments/SegText.h"
#include "editor/values/ValueEditorHost.h"

#include <algorithm>
#include <span>
#include <vector>

namespace klonra {

namespace {

constexpr int kTextColumns = 12;
constexpr int kBackspace = 8;

} // namespace

bool SegTextCells::DisplayText(ValueEditorHost& host, cmcCellCapsule& capsule, std::uint8_t* field, int fieldLength,
                               const std::uint8_t* userGlyphs, bool zeroTerminated, bool& handled)
{
    handled = false;
    // A negative length would become a huge size in the cast, so it counts as an empty field.
    const std::span<std::uint8_t> bytes(field, static_cast<std::size_t>(std::max(fieldLength, 0)));
    capsule.outputText.clear();
    if (capsule.inputKind == InputKind::kTyped || capsule.inputKind == InputKind::kPicked) {
        segtext::StoreField(bytes, capsule.inputText, zeroTerminated);
        return true;
    }

    const std::vector<std::uint8_t> text = segtext::FieldText(bytes, zeroTerminated);
    if (capsule.paintCanvas != nullptr && capsule.rect != nullptr)
        SegPainter::DrawInCell(*capsule.paintCanvas, *capsule.rect, capsule.cell, host.DisplayCharacter(), text,
                               static_cast<int>(text.size()), kTextColumns, userGlyphs);

    int key = capsule.eventCode;
    if (key == kBackspace)
        key = cmcCellCapsule::kExecute;
    if (key == cmcCellCapsule::kExecute) {
        host.OpenDisplayTextEditor(capsule, text, true, fieldLength, userGlyphs);
        handled = true;
    } else if (key >= 32 && key <= 126) {
        // Only this character is handed over, not the field's text, so typing starts a new text.
        // The array ends with this call; an editor that stays open needs its own copy.
        const std::uint8_t typed[] = {static_cast<std::uint8_t>(key)};
        host.OpenDisplayTextEditor(capsule, typed, false, fieldLength, userGlyphs);
        handled = true;
    }
    return false;
}

bool SegTextCells::UserCharacter(ValueEditorHost& host, cmcCellCapsule& capsule, std::uint8_t* glyph, bool& handled)
{
    handled = false;
    capsule.outputText.clear();
    if (capsule.inputKind == InputKind::kPicked) {
        // Here and below, glyph serves as a table whose first entry, code 16, is at offset 0,
        // whichever user character the cell holds.
        segtext::SetUserGlyph(glyph, segtext::kFirstUserCode, segtext::ParseGlyphNumber(capsule.inputText));
        return true;
    }
    if (capsule.paintCanvas != nullptr && capsule.rect != nullptr) {
        const std::uint8_t first[] = {segtext::kFirstUserCode};
        SegPainter::DrawInCell(*capsule.paintCanvas, *capsule.rect, capsule.cell, host.DisplayCharacter(), first, 1, 1,
                               glyph);
    }
    if (capsule.eventCode == cmcCellCapsule::kExecute) {
        host.OpenCharacterEditor(capsule, segtext::UserGlyph(glyph, segtext::kFirstUserCode));
        handled = true;
    }
    return false;
}

} // namespace klonra
