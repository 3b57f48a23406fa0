// Display texts drawn in segment glyphs: user characters and texts alike, inside their cell,
// and nothing where there is nothing to scale.
#include "tests/editor/SegFixture.h"

#include "core/datCh.h"
#include "editor/segments/SegPainter.h"
#include "editor/segments/SegText.h"
#include "editor/segments/SegTextCells.h"
#include "editor/sheets/TextPlacement.h"

#include <string>
#include <vector>

using namespace klonra;

namespace {

using segtest::SegTest;

// A white picture with one cell, its behaviour drawing in black.
class SegPainterTest : public SegTest {
protected:
    static constexpr QRect kCell{10, 10, 120, 24};

    template <typename Draw>
    QImage Picture(Draw draw)
    {
        QImage image(140, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        platform::QtPaintCanvas canvas(painter, QPalette());
        painter.setPen(Qt::black);
        const QRect rect = kCell;
        cmcCellCapsule capsule;
        capsule.paintCanvas = &canvas;
        capsule.rect = &rect;
        draw(capsule);
        return image;
    }
    QImage Text(std::string field, const std::uint8_t* userGlyphs)
    {
        return Picture([&](cmcCellCapsule& capsule) {
            bool handled = false;
            SegTextCells::DisplayText(host_, capsule, reinterpret_cast<std::uint8_t*>(field.data()),
                                      static_cast<int>(field.size()), userGlyphs, false, handled);
        });
    }
    static int Inked(const QImage& image, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixel(x, y) != QColor(Qt::white).rgb() ? 1 : 0;
        return count;
    }
};

// A user character drawn by its own cell and in a display text look the same, and a user
// character with the pattern of a built-in one looks like it.
TEST_F(SegPainterTest, UserCharactersDrawAlikeInTextsAndInTheirCell)
{
    std::vector<std::uint8_t> image(8192);
    datCh record{ImageSpan(image)};
    record.Load(datCh::kKindCEdit, 5);
    record.cEditWord = segtext::BuiltInGlyph('5');
    record.Store();
    std::uint8_t* users = segtext::UserGlyphTable(image.data());

    const QImage cell = Picture([&](cmcCellCapsule& capsule) {
        bool handled = false;
        SegTextCells::UserCharacter(host_, capsule, users + 2 * 5, handled);
    });
    const QImage text = Text("\x15       ", users);
    EXPECT_GT(Inked(cell, kCell), 0);
    EXPECT_EQ(cell, text);
    EXPECT_EQ(text, Text("5", users));
    EXPECT_NE(text, Text("2", users));
    if (const char* shots = std::getenv("KLONRA_SCREENSHOTS"))
        Text("KLONRA 5%\x15", users).save(QString::fromLocal8Bit(shots) + "/klonra-segtext.png");
}

// Characters beyond the columns of the one row fall outside the cell and are not drawn there.
TEST_F(SegPainterTest, TextStaysInsideItsCell)
{
    const QImage image = Text("ABCDEFGHIJKLMNOPQRSTUVWX", nullptr);
    EXPECT_GT(Inked(image, kCell), 0);
    EXPECT_EQ(Inked(image, image.rect()), Inked(image, kCell));
}

// On a screen of twice the resolution a text is as fine as its pixels: it looks as it does
// drawn twice as large on an ordinary one, not like the small one blown up.
TEST_F(SegPainterTest, TwiceTheResolutionDrawsAsFineAsTwiceTheSize)
{
    const Segchar segchar(table_);
    const std::uint8_t text[] = {'B', 'W', '8'};
    auto draw = [&](double ratio, const QRect& rect) {
        QImage image(120, 40, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        platform::QtPaintCanvas canvas(painter, QPalette());
        painter.setPen(Qt::black);
        SegPainter::DrawText(canvas, rect, segchar, text, 3, 12, 1, nullptr);
        painter.end();
        image.setDevicePixelRatio(1);
        return image;
    };
    const QImage fine = draw(2, QRect(0, 0, 60, 20));
    EXPECT_GT(Inked(fine, fine.rect()), 0);
    EXPECT_EQ(fine, draw(1, QRect(0, 0, 120, 40)));
}

// A display text keeps the sheet's text margin off both sides of its cell however the cell
// aligns it, short or of twelve characters, on an ordinary screen and on one of twice the
// resolution.
TEST_F(SegPainterTest, TextKeepsTheMarginOffTheCellsSides)
{
    const Segchar segchar(table_);
    const std::string shortText = "BANK 1";
    const std::string longText = "BWBWBWBWBWBW";
    struct Case {
        const char* name;
        std::uint8_t align;
        const std::string& text;
    } cases[] = {
        {"left", 0, shortText},
        {"centred", cmcCellObj::kAlignCentre, shortText},
        {"right", cmcCellObj::kAlignRight, shortText},
        {"left, twelve characters", 0, longText},
        {"right, twelve characters", cmcCellObj::kAlignRight, longText},
    };
    for (const double ratio : {1.0, 2.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(ratio));
            QImage image(QSize(140, 50) * ratio, QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            QPainter painter(&image);
            platform::QtPaintCanvas canvas(painter, QPalette());
            painter.setPen(Qt::black);
            cmcCellObj cell;
            cell.layoutFlags = c.align;
            const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.text.data()),
                                                      c.text.size());
            SegPainter::DrawInCell(canvas, kCell, &cell, segchar, bytes, static_cast<int>(bytes.size()), 12, nullptr);
            painter.end();
            image.setDevicePixelRatio(1);
            QRect ink;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != QColor(Qt::white).rgb())
                        ink |= QRect(x, y, 1, 1);
            ASSERT_FALSE(ink.isEmpty());
            const QRect cellPixels(kCell.topLeft() * ratio, kCell.size() * ratio);
            const int margin = kCellTextMargin * static_cast<int>(ratio);
            EXPECT_GE(ink.left() - cellPixels.left(), margin);
            EXPECT_GE(cellPixels.right() - ink.right(), margin);
        }
    }
}

TEST_F(SegPainterTest, NothingToScaleDrawsNothing)
{
    const Segchar shipped(table_);
    const Segchar none(std::vector<std::string>{});
    const Segchar flat({"1|(0,0)(0,5)(0,9)"});
    const Segchar thin({"1|(0,0)(5,0)(9,0)"});
    const std::uint8_t text[] = {'8', '8'};
    struct Case {
        const char* name;
        const Segchar& segchar;
        int length, columns, rows;
        QRect rect;
    } cases[] = {
        {"no characters", shipped, 0, 12, 1, kCell}, {"no columns", shipped, 2, 0, 1, kCell},
        {"no rows", shipped, 2, 12, 0, kCell},       {"no rectangle", shipped, 2, 12, 1, QRect(10, 10, 0, 0)},
        {"no segments", none, 2, 12, 1, kCell},      {"no width", flat, 2, 12, 1, kCell},
        {"no height", thin, 2, 12, 1, kCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Picture([&](cmcCellCapsule& capsule) {
            SegPainter::DrawText(*capsule.paintCanvas, c.rect, c.segchar, text, c.length, c.columns, c.rows, nullptr);
        });
        EXPECT_EQ(Inked(image, image.rect()), 0);
    }
}

} // namespace
