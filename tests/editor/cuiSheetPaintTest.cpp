// The sheet's painting, read back from grabbed pictures: backgrounds and the highlight, joined
// "+" cells, T cells, B lines, the evaluation through the behaviour with its one capsule, the
// marks on screen; and a cell painted for a printer page.
#include "tests/editor/SheetFixture.h"

#include "editor/cells/MchCells.h"
#include "editor/sheets/TextPlacement.h"
#include "platform/widgets/QtPaintCanvas.h"
#include "tests/editor/TextRecorder.h"
#include "tests/support/Palettes.h"
#include "tests/support/PixelCanvas.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <limits>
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

// Joins from the fixed column over the next column, a long one and a short one, a group
// heading over three scrolling columns, and values under all of them.
const std::vector<std::string> kHeadings{
    "{^H(Color=clLime)}Fixed heading|{+}|{^(Color=clYellow)}Group|{+}|{+}",
    "{H(Color=clLime)}No|{+}|{}|{}|{}|{}|{}",
    "{SWH}000|{SW}Second column|{SW}Third column|{SW}Fourth column|{SW}Fifth column|{SW}Sixth column|{SW}Seventh",
};

TEST_F(cuiSheetPaintTest, AJoinFromTheFixedColumnKeepsToItsPartInViewOnceTheGridScrolls)
{
    Build(kHeadings, "(FixedCols=1)(FixedRows=1)");
    // The ink of the text in an area: its left and right end.
    const auto ink = [](const QImage& picture, QRect area) {
        area &= picture.rect();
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
    const auto row = [this](int r) {
        return QRect(0, Grid().RowSpan(0, r), Grid().viewport()->width(), sheet_->RowHeight(r));
    };
    const QRect fixed(0, 0, Grid().ColumnSpan(0, 1) - Grid().LineWidth(), Grid().viewport()->height());
    const QImage before = Picture();
    const auto heading = ink(before, row(0) & (Grid().CellRect(0, 0) | Grid().CellRect(1, 0)));
    ASSERT_GT(heading.second, fixed.right()) << "unscrolled, the heading reaches over the next column";
    const auto group = ink(before, Grid().CellRect(2, 0) | Grid().CellRect(4, 0));
    ASSERT_LT(group.first, group.second);
    const auto shortJoin = ink(before, row(1) & fixed);
    ASSERT_LT(shortJoin.first, shortJoin.second);

    for (const int leftCol : {2, 3}) {
        SCOPED_TRACE(leftCol);
        Grid().SetTopLeft(leftCol, 1);
        ASSERT_EQ(Grid().LeftCol(), leftCol);
        const QImage after = Picture();
        // The long heading has no room in the fixed column: left out, not cut, and nothing
        // of it beyond the fixed column.
        EXPECT_EQ(ink(after, row(0) & fixed).first, fixed.right() + 1) << "no fragment of the heading";
        // The short one fits there: whole, where it was.
        EXPECT_EQ(ink(after, row(1) & fixed), shortJoin);
        // The values that scrolled in behind the fixed column are not beneath the joins.
        const QRect value = Grid().CellRect(leftCol, 2);
        ASSERT_FALSE(value.isEmpty());
        const QRect unscrolled = value.translated(Grid().ColumnSpan(0, leftCol) - value.left(), 0);
        ASSERT_LT(unscrolled.right(), before.width());
        EXPECT_EQ(after.copy(value), before.copy(unscrolled)) << "the value as it was unscrolled";
        for (const int r : {0, 1}) {
            const QRect behind = Grid().CellRect(leftCol, r);
            EXPECT_NE(after.pixelColor(behind.left() + 1, behind.top() + 1), QColor(0, 255, 0)) << r;
        }
        // The group's part in view starts at the fixed column's edge: its label, whole there.
        ASSERT_FALSE(Grid().CellRect(4, 0).isEmpty());
        ASSERT_LT(Grid().CellRect(4, 0).right(), Grid().viewport()->width());
        const QRect inView(Grid().ColumnSpan(0, 1), 0, Grid().CellRect(4, 0).right() + 1 - Grid().ColumnSpan(0, 1),
                           sheet_->RowHeight(0));
        const auto shown = ink(after, inView);
        EXPECT_EQ(shown.second - shown.first, group.second - group.first);
        EXPECT_GT(shown.first, inView.left());
        EXPECT_LT(shown.second, inView.right());
        // Any cell repainted alone draws what the whole picture did.
        for (int r = 0; r < 2; ++r) {
            for (int col = 0; col < sheet_->ColCount(); ++col) {
                const QRect part = Grid().CellRect(col, r) & Grid().viewport()->rect();
                if (!part.isEmpty()) {
                    EXPECT_EQ(Grid().viewport()->grab(part).toImage(), after.copy(part)) << col << ", " << r;
                }
            }
        }
    }
    // Scrolled back, the heading reaches over its columns again.
    Grid().SetTopLeft(1, 1);
    EXPECT_EQ(Picture(), before);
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

// Program data may place a cell anywhere in int: a text too wide for a cell at the top of
// the range shows its start, and the warning mark behind it stays at the cell's right edge.
TEST_F(cuiSheetPaintTest, AMarkBehindATooWideTextStaysInItsCellAtTheTopOfInt)
{
    onPaint = [](cmcCellCapsule& capsule) {
        capsule.outputText = "far too wide for its cell";
        capsule.flags |= cmcCellCapsule::kWarning;
    };
    Build({"{SWH(%CL_Null[0])}x"});
    testsupport::PixelCanvas pixels(1, 1, 0xFFFFFF);
    editortest::TextRecorder canvas(pixels);
    const QRect rect(std::numeric_limits<int>::max() - 40, 0, 40, 20);
    sheet_->PaintCell(canvas, 0, 0, rect);
    ASSERT_EQ(canvas.lines.size(), 1u);
    EXPECT_EQ(canvas.lines[0].x, rect.left() + kCellTextMargin);
    ASSERT_FALSE(canvas.fills.empty());
    EXPECT_EQ(canvas.fills.back().rect, QRect(rect.right() - 16, rect.bottom() - 16, 16, 16)) << "the mark";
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
    // The pixel of the cell that stands out most from its background, where the pen covers it
    // whole, reads at least 3:1 on it and as far from plain text.
    const auto expectGreyReads = [](const QImage& picture, const QRect& cell, const QColor& background,
                                    const QColor& text) {
        QColor ink = background;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (testsupport::ContrastRatio(picture.pixelColor(x, y), background) >
                    testsupport::ContrastRatio(ink, background))
                    ink = picture.pixelColor(x, y);
        EXPECT_GE(testsupport::ContrastRatio(ink, background), 3.0) << ink.name().toStdString();
        EXPECT_GE(testsupport::ContrastRatio(ink, text), 3.0) << ink.name().toStdString();
    };
    // Besides the usual two, a dark desktop whose buttons stand well above its windows.
    std::vector<testsupport::NamedPalette> desktops = testsupport::DesktopPalettes();
    QPalette raised = testsupport::DarkPalette();
    raised.setColor(QPalette::Base, QColor(20, 20, 20));
    raised.setColor(QPalette::Button, QColor(60, 60, 60));
    desktops.push_back({"dark-raised-buttons", raised});
    for (const testsupport::NamedPalette& desktop : desktops) {
        SCOPED_TRACE(desktop.name);
        parent_.setPalette(desktop.palette);
        Build({"{SWH(%CL_Null[0])}MMMM|{SWH(%CL_Null[1])}MMMM|{SWH(%CL_Null[2])}MMMM"});
        sheet_->SelectCell(2, 0);
        const QImage picture = Picture();
        testsupport::Screenshot(Grid().viewport(), ("ignored-setting-" + desktop.name).c_str());
        const QRect ignored = Grid().CellRect(1, 0);
        const QColor background = Background(picture, 1, 0);
        ASSERT_EQ(background, desktop.palette.color(QPalette::Base));
        expectGreyReads(picture, ignored, background, desktop.palette.color(QPalette::Text));

        // The current cell while the grid has no focus: on the button face, still grey.
        Grid().clearFocus();
        sheet_->SelectCell(1, 0);
        ASSERT_FALSE(Grid().hasFocus());
        const QImage unfocused = Picture();
        testsupport::Screenshot(Grid().viewport(), ("ignored-setting-unfocused-" + desktop.name).c_str());
        ASSERT_EQ(Background(unfocused, 1, 0), desktop.palette.color(QPalette::Button));
        expectGreyReads(unfocused, ignored, desktop.palette.color(QPalette::Button),
                        desktop.palette.color(QPalette::ButtonText));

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
