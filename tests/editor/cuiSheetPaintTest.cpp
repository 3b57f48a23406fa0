// The sheet's painting, read back from grabbed pictures: backgrounds and the highlight, joined
// "+" cells, T cells, B lines, the evaluation through the behaviour with its one capsule, the
// marks on screen; and a cell painted for a printer page.
#include "tests/editor/SheetFixture.h"

#include "editor/cells/MchCells.h"
#include "platform/widgets/QtPaintCanvas.h"
#include "tests/support/Palettes.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <set>
#include <utility>

using namespace klonra;

namespace {

using sheettest::SheetTest;

class cuiSheetPaintTest : public SheetTest {
protected:
    QImage Picture() { return Grid().viewport()->grab().toImage(); }
    // A pixel near the cell's top right corner, where no text reaches.
    QColor Background(const QImage& picture, int col, int row)
    {
        const QRect rect = Grid().CellRect(col, row);
        return picture.pixelColor(rect.right() - 1, rect.top() + 1);
    }
    bool HasColour(const QImage& picture, const QRect& area, const QColor& colour)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (picture.pixelColor(x, y) == colour)
                    return true;
        return false;
    }
};

const std::vector<std::string> kCells{
    "{SWH(%CL_Null[0])}Current|{WH(Color=clYellow)}Yellow|{WHB}Lined|{WHB(Color=clRed)}Red",
    "{S^WH(%CL_Null[1])(Color=clLime)}Joined|{W+}xxxxxxxxxxxx|{SWH(%CL_Null[2])}Owner|{T}",
    "{SWH(%CL_Null[3])}Next|{}|{SWH(%CL_Null[4])}Other|{T}",
};

TEST_F(cuiSheetPaintTest, BackgroundsHighlightAndBLines)
{
    Build(kCells);
    sheet_->SelectCell(0, 0);
    ASSERT_EQ(Cursor(), std::make_pair(0, 0));
    QImage picture = Picture();
    EXPECT_EQ(Background(picture, 0, 0), sheettest::kButton) << "the current cell without the focus";
    EXPECT_EQ(Background(picture, 1, 0), QColor(255, 255, 0));
    EXPECT_EQ(Background(picture, 2, 0), sheettest::kBase);
    const QRect lined = Grid().CellRect(2, 0);
    EXPECT_EQ(picture.pixelColor(lined.center().x(), lined.bottom()), QColor(128, 128, 128)) << "B on a white cell";
    const QRect red = Grid().CellRect(3, 0);
    EXPECT_EQ(picture.pixelColor(red.center().x(), red.bottom()), QColor(255, 255, 255)) << "B on a coloured cell";
    EXPECT_EQ(picture.pixelColor(red.right() - 1, red.bottom() - 1), QColor(255, 0, 0));

    Activate();
    Grid().setFocus();
    ASSERT_TRUE(Grid().hasFocus());
    picture = Picture();
    EXPECT_EQ(Background(picture, 0, 0), sheettest::kHighlight) << "with the focus";
    EXPECT_TRUE(HasColour(picture, Grid().CellRect(0, 0), sheettest::kHighlightText)) << "its text";
}

TEST_F(cuiSheetPaintTest, JoinedCellsShowTheCellOnTheirLeftAndTCellsItsHighlight)
{
    Build(kCells);
    sheet_->SelectCell(2, 1);
    QImage picture = Picture();
    EXPECT_EQ(Background(picture, 1, 1), QColor(0, 255, 0)) << "the + cell shows the lime cell on its left";
    EXPECT_EQ(Background(picture, 3, 1), sheettest::kButton) << "the T cell goes with the current cell";
    EXPECT_EQ(Background(picture, 3, 2), sheettest::kBase) << "a T cell of another row does not";
    // The centred text of the joined cell is centred over both parts, drawn once.
    const QRect joined = Grid().CellRect(0, 1) | Grid().CellRect(1, 1);
    int textLeft = joined.right();
    int textRight = joined.left();
    for (int y = joined.top(); y <= joined.bottom(); ++y) {
        for (int x = joined.left(); x <= joined.right(); ++x) {
            if (picture.pixelColor(x, y).green() < 128) {
                textLeft = std::min(textLeft, x);
                textRight = std::max(textRight, x);
            }
        }
    }
    ASSERT_LT(textLeft, textRight);
    EXPECT_NEAR((textLeft + textRight) / 2.0, joined.left() + joined.width() / 2.0, 3.0);
    EXPECT_LT(textRight - textLeft, joined.width() / 2);
    // Either part of the joined cell repainted alone draws the same as the whole picture did.
    for (const int col : {0, 1}) {
        const QRect part = Grid().CellRect(col, 1);
        EXPECT_EQ(Grid().viewport()->grab(part).toImage(), picture.copy(part)) << col;
    }
    // The T cell of the current row whose owner is not current keeps its colour.
    sheet_->SelectCell(0, 1);
    picture = Picture();
    EXPECT_EQ(Background(picture, 3, 1), sheettest::kBase);
}

// A heading joined from the fixed column over the next column, and a group heading over three
// scrolling columns.
const std::vector<std::string> kHeadings{
    "{^(Color=clLime)}Fixed heading|{+}|{^(Color=clYellow)}Group|{+}|{+}",
    "{SW}0|{SW}Second column|{SW}Third column|{SW}Fourth column|{SW}Fifth column|{SW}Sixth column|{SW}Seventh",
};

TEST_F(cuiSheetPaintTest, AHeadingJoinedFromTheFixedColumnStaysWholeWhileTheGridScrollsBeneathIt)
{
    Build(kHeadings, "(FixedCols=1)(FixedRows=1)");
    // The ink of the text in a part of the heading row: its left and right end.
    const auto ink = [](const QImage& picture, const QRect& area) {
        int left = area.right() + 1;
        int right = area.left() - 1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (picture.pixelColor(x, y).green() < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return std::make_pair(left, right);
    };
    const QRect heading = Grid().CellRect(0, 0) | Grid().CellRect(1, 0);
    const QImage before = Picture();
    const auto group = ink(before, Grid().CellRect(2, 0) | Grid().CellRect(4, 0));
    ASSERT_LT(group.first, group.second);

    Grid().SetTopLeft(3, 1);
    ASSERT_TRUE(Grid().CellRect(2, 0).isEmpty());
    const QImage after = Picture();
    EXPECT_EQ(after.copy(heading), before.copy(heading)) << "the fixed heading as it was, whole";
    // The group's part in view begins behind the fixed heading; its text is laid out there,
    // whole.
    ASSERT_FALSE(Grid().CellRect(4, 0).isEmpty());
    ASSERT_LT(Grid().CellRect(4, 0).right(), Grid().viewport()->width());
    const QRect inView(heading.right() + 1, 0, Grid().CellRect(4, 0).right() - heading.right(), heading.height());
    const auto shown = ink(after, inView);
    EXPECT_EQ(shown.second - shown.first, group.second - group.first);
    EXPECT_NEAR((shown.first + shown.second) / 2.0, inView.left() + inView.width() / 2.0, 3.0);
    // Any cell of the heading row repainted alone draws what the whole picture did.
    for (int col = 0; col < sheet_->ColCount(); ++col) {
        const QRect part = Grid().CellRect(col, 0);
        if (!part.isEmpty()) {
            EXPECT_EQ(Grid().viewport()->grab(part).toImage(), after.copy(part)) << col;
        }
    }
}

TEST_F(cuiSheetPaintTest, CellsWithAnIdShowWhatTheBehaviourSaysThroughOneCapsule)
{
    std::set<const cmcCellCapsule*> capsules;
    onPaint = [&](cmcCellCapsule& capsule) {
        capsules.insert(&capsule);
        if (capsule.cell->index == 3)
            capsule.outputText = "";
        if (capsule.cell->index == 4) {
            capsule.flags |= cmcCellCapsule::kWarning;
            capsule.markPosition = 2;
        }
    };
    Build(kCells);
    sheet_->SelectCell(0, 0);
    calls_.clear();
    const QImage picture = Picture();
    EXPECT_EQ(capsules.size(), 1u) << "one paint capsule for every cell";
    std::set<int> evaluated;
    for (const sheettest::Call& call : calls_) {
        EXPECT_EQ(call.executeFlag, 0);
        evaluated.insert(call.cell.index);
        if (call.cell.index == 0) {
            EXPECT_EQ(call.flags & cmcCellCapsule::kCurrent, cmcCellCapsule::kCurrent)
                << "the highlighted cell says so";
        }
    }
    EXPECT_EQ(evaluated, (std::set<int>{0, 1, 2, 3, 4})) << "cells without an id are not asked";
    // An empty answer empties the cell; the label keeps its text.
    const QRect next = Grid().CellRect(0, 2);
    EXPECT_FALSE(HasColour(picture, next, sheettest::kText));
    EXPECT_TRUE(HasColour(picture, Grid().CellRect(2, 1), sheettest::kText));
    // The warning mark, picture 8, at the right edge with its bottom a pixel above the cell's.
    const QRect other = Grid().CellRect(2, 2);
    const QPoint corner(other.right() - 16, other.bottom() - 16);
    EXPECT_EQ(picture.pixelColor(corner + QPoint(0, 1)), QColor(0, 255, 0));
    EXPECT_EQ(picture.pixelColor(corner + QPoint(15, 15)), QColor(0, 255, 0));
    EXPECT_NE(picture.pixelColor(corner + QPoint(15, 16)), QColor(0, 255, 0));
}

// A cell may change the text colour while it is evaluated: its text comes out in that colour,
// except grey on the button face of a highlight without the focus, which becomes the window
// colour; the next cell starts from its own font again.
TEST_F(cuiSheetPaintTest, TheTextColourACellSetsWhileEvaluatedIsTheColourOfItsText)
{
    const QColor grey(0xC0, 0xC0, 0xC0);
    onPaint = [](cmcCellCapsule& capsule) {
        if (capsule.cell->index == 1 && capsule.paintCanvas != nullptr)
            capsule.paintCanvas->SetTextColor(0xC0C0C0);
    };
    Build({"{SWH(%CL_Null[1])}Greyed|{SWH(%CL_Null[0])}Other", "{SWH(%CL_Null[0])}Plain"});
    struct Case {
        const char* name;
        int currentCol;
        bool focus;
        QColor text;
    };
    const Case cases[] = {
        {"not highlighted", 1, false, grey},
        {"highlighted on the button face", 0, false, sheettest::kBase},
        {"highlighted with the focus", 0, true, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.focus) {
            Activate();
            Grid().setFocus();
            ASSERT_TRUE(Grid().hasFocus());
        }
        sheet_->SelectCell(c.currentCol, 0);
        const QImage picture = Picture();
        const QRect greyed = Grid().CellRect(0, 0);
        EXPECT_TRUE(HasColour(picture, greyed, c.text));
        EXPECT_FALSE(HasColour(picture, greyed, sheettest::kText)) << "no text in the font's own colour";
        EXPECT_TRUE(HasColour(picture, Grid().CellRect(0, 1), sheettest::kText)) << "the next cell keeps its colour";
    }
}

// A setting the radio ignores reads on the cell under every desktop palette, and its text
// cannot be taken for that of a setting in force.
TEST_F(cuiSheetPaintTest, IgnoredSettingsReadOnLightAndDarkDesktops)
{
    onPaint = [](cmcCellCapsule& capsule) {
        capsule.outputText = "MMMM";
        MchCells::GreyWhenIdle(capsule, capsule.cell->index == 1);
    };
    for (const testsupport::NamedPalette& desktop : testsupport::DesktopPalettes()) {
        SCOPED_TRACE(desktop.name);
        parent_.setPalette(desktop.palette);
        Build({"{SWH(%CL_Null[0])}MMMM|{SWH(%CL_Null[1])}MMMM|{SWH(%CL_Null[2])}MMMM"});
        sheet_->SelectCell(2, 0);
        const QImage picture = Picture();
        testsupport::Screenshot(Grid().viewport(), ("ignored-setting-" + desktop.name).c_str());
        const QRect ignored = Grid().CellRect(1, 0);
        const QColor background = Background(picture, 1, 0);
        ASSERT_EQ(background, desktop.palette.color(QPalette::Base));
        // The pixel that stands out most is where the pen covers it whole.
        QColor ink = background;
        for (int y = ignored.top(); y <= ignored.bottom(); ++y)
            for (int x = ignored.left(); x <= ignored.right(); ++x)
                if (testsupport::ContrastRatio(picture.pixelColor(x, y), background) >
                    testsupport::ContrastRatio(ink, background))
                    ink = picture.pixelColor(x, y);
        EXPECT_GE(testsupport::ContrastRatio(ink, background), 3.0) << ink.name().toStdString();
        EXPECT_GE(testsupport::ContrastRatio(ink, desktop.palette.color(QPalette::Text)), 3.0)
            << ink.name().toStdString();

        // The current cell with the focus: on the selection colour it reads as selected text.
        Activate();
        Grid().setFocus();
        ASSERT_TRUE(Grid().hasFocus());
        sheet_->SelectCell(1, 0);
        const QImage current = Picture();
        EXPECT_EQ(Background(current, 1, 0), desktop.palette.color(QPalette::Highlight));
        EXPECT_TRUE(HasColour(current, ignored, desktop.palette.color(QPalette::HighlightedText)));
    }
}

TEST_F(cuiSheetPaintTest, APrinterPageGetsDarkCellsWhiteTextBlackLinesAndVectorMarks)
{
    onPaint = [](cmcCellCapsule& capsule) {
        capsule.flags |= cmcCellCapsule::kError;
        capsule.markPosition = 2;
    };
    Build({"{WHB}Lined|{WH(%CL_Null[1])(Color=clRed)}Dark"});
    QImage page(400, 100, QImage::Format_RGB32);
    page.setDotsPerMeterX(23622);
    page.setDotsPerMeterY(23622);
    sheet_->SetPrinter(&page);
    page.fill(Qt::green);
    const QRect lined(0, 0, 200, 40);
    const QRect dark(200, 0, 200, 100);
    {
        QPainter painter(&page);
        platform::QtPaintCanvas canvas(painter, parent_.palette());
        sheet_->PaintCell(canvas, 0, 0, lined);
        sheet_->PaintCell(canvas, 1, 0, dark);
    }
    EXPECT_EQ(page.pixelColor(100, 10), QColor(0, 255, 0)) << "a white cell is left as the page is";
    EXPECT_EQ(page.pixelColor(100, 39), QColor(0, 0, 0)) << "its B line is black";
    EXPECT_EQ(page.pixelColor(205, 2), QColor(0x60, 0x60, 0x60)) << "a coloured cell prints dark";
    EXPECT_TRUE(HasColour(page, dark, QColor(255, 255, 255))) << "with white text";
    // The error cross, half the cell's height, at the right edge: black in the middle of its
    // square, nothing between its arms.
    const QRect mark(400 - 50 - 1, 100 - 1 - 50, 50, 50);
    EXPECT_EQ(page.pixelColor(mark.center()), QColor(0, 0, 0));
    EXPECT_EQ(page.pixelColor(mark.center().x(), mark.top() + 2), QColor(0x60, 0x60, 0x60)) << "a cross, not a square";
    EXPECT_EQ(page.pixelColor(mark.left() + 3, mark.top() + 3), QColor(0, 0, 0)) << "its arm to the corner";
}

} // namespace
