// Display texts and user characters in a sheet's cells look like the cells' font text beside
// them: on its baseline, as high as its ascent, kept off the cell's edges as it is.
#include "tests/editor/SheetFixture.h"

#include "core/CellIdNames.h"
#include "editor/segments/SegText.h"
#include "editor/segments/SegTextCells.h"
#include "editor/segments/Segchar.h"
#include "platform/ProgramPath.h"

#include <QImage>

#include <string>

namespace {

class SegTextCellsTest : public sheettest::SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        shipped_.OpenFile(platform::ProgramFolder() + "/Klonra.OVL");
    }
    void TearDown() override
    {
        ResetProgramSegchar();
        SheetTest::TearDown();
    }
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

    cmcGTex shipped_;
};

TEST_F(SegTextCellsTest, SegmentTextsSitLikeTheFontTextBesideThem)
{
    // A name (left, bottom) and a user character (centred, two lines), each beside a font
    // text laid out alike; the cursor rests on the first cell.
    Build({"{SWH(%CL_Null[0])}x|{WH<_(%CL_Mch_Text[0])}WWWWWWWW|{WH<_}BANK|{WH^-(%CL_CEdit[0])}MMM\\nX|{WH^-}B\\nB"});
    // The cells draw with the program's segment character, read from the shipped table.
    CoreContext().textTable = &shipped_;
    ResetProgramSegchar();
    std::string name = "BANK 1  ";
    std::uint8_t glyph[2];
    segtext::SetUserGlyph(glyph, segtext::kFirstUserCode, segtext::BuiltInGlyph('8'));
    onPaint = [&](cmcCellCapsule& capsule) {
        bool handled = false;
        if (capsule.cell->cellId == CL_Mch_Text)
            SegTextCells::DisplayText(capsule, reinterpret_cast<std::uint8_t*>(name.data()), 8, nullptr, false, handled);
        else if (capsule.cell->cellId == CL_CEdit)
            SegTextCells::UserCharacter(capsule, glyph, handled);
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

} // namespace
