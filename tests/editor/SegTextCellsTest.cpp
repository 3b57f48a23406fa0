// Display texts and user characters in a sheet's cells look like the cells' font text beside
// them: on its baseline, as high as its ascent, kept off the cell's edges as it is.
#include "tests/editor/SheetFixture.h"

#include "core/CellIdNames.h"
#include "core/cmcFCache.h"
#include "editor/segments/SegText.h"
#include "editor/segments/SegTextCells.h"
#include "editor/segments/Segchar.h"
#include "editor/values/ValueEditorHost.h"
#include "platform/ProgramPath.h"
#include "tests/editor/ValueEditorFixture.h"

#include <QImage>

#include <string>
#include <vector>

using namespace klonra;

namespace {

class SegTextCellsTest : public sheettest::SheetTest {
protected:
    // The smallest rectangle around what is drawn on the white cell.
    QRect Ink(const QImage& picture, int col, int row)
    {
        const QRect cell = Grid().CellRect(col, row);
        QRect ink;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (picture.pixelColor(x, y) != sheettest::kBase)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    }

    // The display character of the shipped text table.
    valuetest::FakeValueEditorHost shipped_;
};

TEST_F(SegTextCellsTest, SegmentTextsSitLikeTheFontTextBesideThem)
{
    // A name (left, bottom) and a user character (centred, two lines), each beside a font
    // text laid out alike; the cursor rests on the first cell.
    Build({"{SWH(%CL_Null[0])}x|{WH<_(%CL_Mch_Text[0])}WWWWWWWW|{WH<_}BANK|{WH^-(%CL_CEdit[0])}MMM\\nX|{WH^-}B\\nB"});
    // The cells draw with the program's segment character, read from the shipped table.
    std::string name = "BANK 1  ";
    std::uint8_t glyph[2];
    segtext::SetUserGlyph(glyph, segtext::kFirstUserCode, segtext::BuiltInGlyph('8'));
    onPaint = [&](cmcCellCapsule& capsule) {
        bool handled = false;
        if (capsule.cell->cellId == CL_Mch_Text)
            SegTextCells::DisplayText(shipped_, capsule, reinterpret_cast<std::uint8_t*>(name.data()), 8, nullptr,
                                      false, handled);
        else if (capsule.cell->cellId == CL_CEdit)
            SegTextCells::UserCharacter(shipped_, capsule, glyph, handled);
    };
    Grid().InvalidateGrid();
    const QImage picture = Grid().viewport()->grab().toImage();
    testsupport::Screenshot(Grid().viewport(), "klonra-segtext-cells");

    struct Case {
        const char* name;
        int segCol, textCol;
        bool centred;
    } cases[] = {
        {"a name", 1, 2, false},
        {"a user character", 3, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect cell = Grid().CellRect(c.segCol, 0);
        const QRect ink = Ink(picture, c.segCol, 0);
        const QRect text = Ink(picture, c.textCol, 0);
        ASSERT_FALSE(ink.isEmpty());
        ASSERT_FALSE(text.isEmpty());
        // It stands on the text's baseline and rises to the font's ascent, no higher and not
        // lower (at capital height its segments run together); the outline of a segment
        // may add a pixel.
        const int ascent = Grid().fontMetrics().ascent();
        const int above = ascent - Grid().fontMetrics().capHeight();
        EXPECT_LE(ink.bottom(), text.bottom() + 1);
        EXPECT_GE(ink.top(), text.top() - above - 1);
        EXPECT_GE(ink.height(), text.height() + above);
        // The sheet keeps a font text 4 pixels from the cell's sides.
        EXPECT_GE(ink.left(), cell.left() + 4);
        EXPECT_LE(ink.right(), cell.right() - 4);
        if (c.centred) {
            EXPECT_NEAR(ink.left() - cell.left(), cell.right() - ink.right(), 2);
        }
    }
}

// What the display-text cells ask of the host on a key: the text's editor with the whole text
// selected, or with the typed character and the caret behind it; the character's editor on its
// glyph. The field's length and the user glyphs go along.
class EditorRequests final : public ValueEditorHost {
public:
    struct Request {
        std::string text; // the character editor: its glyph in decimal
        bool selectAll = false;
        int fieldLength = 0;
        const std::uint8_t* userGlyphs = nullptr;

        bool operator==(const Request&) const = default;
    };

    cmcGTex& Texts() override { return table; }
    cmcFCache& LayoutCache() override { return cache; }
    const Segchar& DisplayCharacter() override { return segchar; }
    void OpenPopupList(const cmcCellCapsule&, std::string_view, int, int) override { ADD_FAILURE() << "a list"; }
    void OpenBitFieldEditor(const cmcCellCapsule&, int, int, int, int) override { ADD_FAILURE() << "a bit field"; }
    void OpenDisplayTextEditor(const cmcCellCapsule&, std::span<const std::uint8_t> text, bool selectAll,
                               int fieldLength, const std::uint8_t* userGlyphs) override
    {
        requests.push_back({std::string(text.begin(), text.end()), selectAll, fieldLength, userGlyphs});
    }
    void OpenCharacterEditor(const cmcCellCapsule&, std::uint16_t glyph) override
    {
        requests.push_back({std::to_string(glyph)});
    }
    void PostEvent(int) override { ADD_FAILURE() << "an event"; }

    cmcGTex table;
    cmcFCache cache{&table};
    Segchar segchar{std::vector<std::string>{}};
    std::vector<Request> requests;
};

TEST(SegTextCellsEditorTest, KeysOpenTheEditorsThroughTheHost)
{
    const std::uint8_t users[32] = {};
    using Request = EditorRequests::Request;
    const struct {
        const char* name;
        bool character; // the user-character cell, else a name of 8 bytes ending in a 0
        int key;
        std::vector<Request> opened;
    } cases[] = {
        {"Enter on a name", false, cmcCellCapsule::kExecute, {{"AB", true, 8, users}}},
        {"Backspace on a name", false, 8, {{"AB", true, 8, users}}},
        {"a character on a name", false, 'x', {{"x", false, 8, users}}},
        {"a blank on a name", false, ' ', {{" ", false, 8, users}}},
        {"Escape on a name", false, 0x1B, {}},
        {"painting a name", false, 0, {}},
        {"Enter on a user character", true, cmcCellCapsule::kExecute, {{"4660"}}},
        {"a character on a user character", true, 'x', {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorRequests host;
        std::string name("AB\0\0\0\0\0\0", 8);
        std::uint8_t glyph[2] = {0x34, 0x12};
        cmcCellCapsule capsule;
        capsule.eventCode = c.key;
        bool handled = false;
        const bool changed =
            c.character ? SegTextCells::UserCharacter(host, capsule, glyph, handled)
                        : SegTextCells::DisplayText(host, capsule, reinterpret_cast<std::uint8_t*>(name.data()), 8,
                                                    users, true, handled);
        EXPECT_FALSE(changed);
        EXPECT_EQ(handled, !c.opened.empty());
        EXPECT_EQ(host.requests, c.opened);
    }
}

} // namespace
