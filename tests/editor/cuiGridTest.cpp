// The sheet grid on its own, offscreen: its geometry both ways, painting of the damaged cells
// only, the select veto, scrolling into view, keys, the focus hooks and the timed scroll.
#include "editor/sheets/cuiGrid.h"

#include "platform/Canvas.h"
#include "tests/support/FakePlatformTest.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <set>
#include <utility>
#include <vector>

using namespace klonra;

namespace {

using Cell = std::pair<int, int>;

// Drives one small grid with simulated paints, keys, mouse and focus events, and compares its
// answers with pixel positions worked out by hand. SetUp gives each test the same columns and
// rows, and the tests then change lines, fixed counts or handlers as they need. The grid takes its
// timer from the fakes, so a drag scrolls only when a test ticks it. Results come back through the
// grid's callbacks into local variables, or are read from the current cell and the top-left cell.
// Grid lines are on at the start and take one pixel per row and column, so tests that count on
// whole 20 pixel rows switch them off first.
class cuiGridTest : public testsupport::FakePlatformTest {
protected:
    // 6 columns of 40..65 pixels, 30 rows of 20 pixels, one fixed column and row, no scroll
    // bars in the way of the arithmetic, 150 x 100 pixels of viewport.
    void SetUp() override
    {
        // A frame would take its pixels from the 150 x 100 set below, and the viewport would no
        // longer have the size the tests calculate with.
        grid_.setFrameShape(QFrame::NoFrame);
        grid_.SetScrollBars(cuiGrid::kNoScrollBars);
        grid_.SetColCount(6);
        grid_.SetRowCount(30);
        // Every column has its own width, so an answer that is one column off also shows a wrong
        // rectangle.
        for (int c = 0; c < 6; ++c)
            grid_.SetColWidth(c, 40 + 5 * c);
        grid_.SetDefaultRowHeight(20);
        // The fixed counts come after the column and row counts because the grid holds them below
        // those counts.
        grid_.SetFixedCols(1);
        grid_.SetFixedRows(1);
        grid_.resize(150, 100);
        grid_.show();
    }
    // Paints the viewport's rectangle and returns the cells the draw event was asked for.
    std::set<Cell> Painted(const QRect& rect)
    {
        // A set leaves the order of the draw events, and repeated ones, out of the comparison.
        std::set<Cell> cells;
        grid_.OnDrawCell = [&](cuiGrid&, platform::PaintCanvas&, int col, int row, const QRect&, unsigned) {
            cells.insert({col, row});
        };
        // The grab paints at once, so the draw events have all run before the next line.
        grid_.viewport()->grab(rect);
        // The handler refers to the local set, so it must be gone before a later paint can call
        // it.
        grid_.OnDrawCell = nullptr;
        return cells;
    }

    // Built from the base class's fakes, which therefore exist before the grid and outlive it.
    cuiGrid grid_{fakes_.Services().Timers()};
};

TEST_F(cuiGridTest, CellRectAndMouseCellAreOneArithmeticBothWays)
{
    // Without lines the cells touch: column 2 starts at 40, behind the fixed column, and column 3
    // at 40 + 50 = 90.
    grid_.SetGridLines(false);
    grid_.SetTopLeft(2, 5);
    ASSERT_EQ(grid_.LeftCol(), 2);
    ASSERT_EQ(grid_.TopRow(), 5);
    struct Case {
        const char* name;
        int col, row;
        QRect rect;
    } cases[] = {
        {"fixed corner", 0, 0, QRect(0, 0, 40, 20)},
        {"fixed row over the left column", 2, 0, QRect(40, 0, 50, 20)},
        {"fixed column beside the top row", 0, 5, QRect(0, 20, 40, 20)},
        {"first scrolling cell", 2, 5, QRect(40, 20, 50, 20)},
        {"next column and row", 3, 6, QRect(90, 40, 55, 20)},
        {"partly shown", 4, 8, QRect(145, 80, 60, 20)},
        {"scrolled out to the left", 1, 5, QRect()},
        {"scrolled out above", 2, 4, QRect()},
        {"right of the viewport", 5, 5, QRect()},
        {"outside the grid", 6, 5, QRect()},
        {"negative", -1, 0, QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect rect = grid_.CellRect(c.col, c.row);
        EXPECT_EQ(rect, c.rect);
        if (rect.isEmpty())
            continue;
        // The bottom right corner is the last pixel inside the cell. For the partly shown cell it
        // is x 204, beyond the 150 pixel viewport, and the grid must still name column 4 there.
        for (const QPoint corner : {rect.topLeft(), rect.bottomRight()}) {
            // Neither a cell nor the -1 of a miss, so an output left unwritten is noticed.
            int col = -2;
            int row = -2;
            EXPECT_TRUE(grid_.MouseCell(corner.x(), corner.y(), col, row));
            EXPECT_EQ(Cell(col, row), Cell(c.col, c.row));
        }
    }
    // Past the last column or row there is no cell, never one outside the grid.
    grid_.SetTopLeft(5, 29);
    // 80 pixels below the fixed row hold four rows of 20, so the last top row is 30 - 4 = 26.
    EXPECT_EQ(grid_.TopRow(), 26) << "four rows fill the viewport";
    int col = 0;
    int row = 0;
    // Column 5 covers x 40 to 104, so 149 is past the last column although y 99 still lies in row
    // 29.
    EXPECT_FALSE(grid_.MouseCell(149, 99, col, row));
    EXPECT_EQ(Cell(col, row), Cell(-1, -1));
    EXPECT_FALSE(grid_.MouseCell(-1, 5, col, row));
}

TEST_F(cuiGridTest, OnlyTheCellsUnderTheDamagedRectangleArePainted)
{
    grid_.SetGridLines(false);
    EXPECT_EQ(Painted(grid_.CellRect(2, 3)), (std::set<Cell>{{2, 3}}));
    // A rectangle over the corner of four cells.
    const QRect corner(grid_.CellRect(1, 1).bottomRight() - QPoint(1, 1), QSize(3, 3));
    // Cell 1,1 ends at pixel 84,39. The square covers x 83 to 85 and y 38 to 40, one pixel into
    // column 2 and into row 2.
    EXPECT_EQ(Painted(corner), (std::set<Cell>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    // The whole viewport: every visible cell once, fixed ones included.
    const std::set<Cell> all = Painted(grid_.viewport()->rect());
    // Columns 0 to 2 end at pixel 134, so column 3 is partly visible and counts as the fourth.
    // Five rows of 20 fill the height.
    EXPECT_EQ(all.size(), 4u * 5u);
    EXPECT_TRUE(all.count({0, 0}) == 1 && all.count({2, 4}) == 1);
}

TEST_F(cuiGridTest, WithoutADrawEventOnlyTheBackgroundAndTheLinesArePainted)
{
    // The lowest byte is red and the next green, so this value has both full and no blue.
    grid_.SetColor(0x0000FFFF); // yellow
    const QImage image = grid_.viewport()->grab().toImage();
    const QRect first = grid_.CellRect(0, 0);
    EXPECT_EQ(image.pixelColor(first.center()), QColor(255, 255, 0));
    EXPECT_NE(image.pixelColor(first.right() + 1, first.center().y()), QColor(255, 255, 0)) << "a line right of a cell";
    EXPECT_NE(image.pixelColor(first.center().x(), first.bottom() + 1), QColor(255, 255, 0)) << "a line below it";
    grid_.SetGridLines(false);
    const QImage plain = grid_.viewport()->grab().toImage();
    // The same pixel now belongs to the next cell and shows its background.
    EXPECT_EQ(plain.pixelColor(first.right() + 1, first.center().y()), QColor(255, 255, 0));
}

TEST_F(cuiGridTest, TheSelectEventMayRefuseAMove)
{
    std::vector<Cell> asked;
    // Without the event any cell may become current.
    EXPECT_TRUE(grid_.MoveTo(2, 2, true, false));
    EXPECT_EQ(Cell(grid_.Col(), grid_.Row()), Cell(2, 2));
    grid_.OnSelectCell = [&](cuiGrid&, int col, int row, bool& canSelect) {
        asked.push_back({col, row});
        canSelect = col != 4;
    };
    EXPECT_FALSE(grid_.MoveTo(4, 2, true, false));
    EXPECT_EQ(Cell(grid_.Col(), grid_.Row()), Cell(2, 2));
    EXPECT_TRUE(grid_.MoveTo(3, 7, true, false));
    EXPECT_EQ(Cell(grid_.Col(), grid_.Row()), Cell(3, 7));
    // The current cell is not asked again; without select nobody is asked.
    EXPECT_TRUE(grid_.MoveTo(3, 7, true, false));
    // Column 4 would be refused by the handler, so this succeeds only because the event is
    // skipped.
    EXPECT_TRUE(grid_.MoveTo(4, 8, false, false));
    EXPECT_EQ(asked, (std::vector<Cell>{{4, 2}, {3, 7}}));
    EXPECT_FALSE(grid_.MoveTo(6, 0, false, false)) << "outside the grid";
}

TEST_F(cuiGridTest, ShowScrollsTheCurrentCellIntoViewAndTellsTheTopLeft)
{
    int changes = 0;
    grid_.OnTopLeftChanged = [&](cuiGrid&) { ++changes; };
    // With lines a row takes 21 pixels: 100 - 21 leaves 79, enough for three whole rows.
    ASSERT_EQ(grid_.VisibleRowCount(), 3);
    grid_.MoveTo(1, 10, false, true);
    EXPECT_EQ(grid_.TopRow(), 8) << "the row ends at the viewport's bottom";
    grid_.MoveTo(4, 10, false, true);
    // Columns 3 and 4 need 56 + 61 = 117 pixels with their lines, but only 109 remain beside the
    // fixed column, so column 4 has to come first.
    EXPECT_EQ(grid_.LeftCol(), 4);
    grid_.MoveTo(1, 2, false, true);
    EXPECT_EQ(grid_.TopRow(), 2);
    EXPECT_EQ(grid_.LeftCol(), 1);
    // The last move scrolled both ways and is told once.
    EXPECT_EQ(changes, 3);
    grid_.MoveTo(1, 3, false, true);
    EXPECT_EQ(changes, 3) << "already in view";
    // The top-left stays inside the scrolling range.
    grid_.SetTopLeft(0, 100);
    EXPECT_EQ(grid_.LeftCol(), 1);
    EXPECT_EQ(grid_.TopRow(), 27) << "the last three rows fill the viewport";
}

TEST_F(cuiGridTest, FixedCountsAreHeldBelowTheCounts)
{
    grid_.SetFixedCols(10);
    // At least one of the six columns must be left to scroll.
    EXPECT_EQ(grid_.FixedCols(), 5);
    grid_.SetFixedRows(-2);
    EXPECT_EQ(grid_.FixedRows(), 0);
    grid_.SetRowCount(0);
    EXPECT_EQ(grid_.RowCount(), 1);
}

TEST_F(cuiGridTest, ScrollBarsShowOnlyWhenTheCellsDoNotFit)
{
    grid_.SetScrollBars(cuiGrid::kBothScrollBars);
    EXPECT_TRUE(grid_.ScrollBarsShown());
    // The bar counts from 0 at the first scrolling row. The visible rows are asked for, since a
    // horizontal bar takes height from them.
    EXPECT_EQ(grid_.verticalScrollBar()->maximum(), grid_.RowCount() - 1 - grid_.VisibleRowCount());
    grid_.SetRowCount(2);
    grid_.SetColCount(2);
    EXPECT_FALSE(grid_.ScrollBarsShown());
    grid_.SetRowCount(30);
    // The 30 rows do not fit, yet this setting keeps the bars away.
    grid_.SetScrollBars(cuiGrid::kNoScrollBars);
    EXPECT_FALSE(grid_.ScrollBarsShown());
}

TEST_F(cuiGridTest, AKeyTheEventConsumesDoesNotMoveAndTypedBytesFollow)
{
    std::vector<int> typed;
    grid_.OnKeyPress = [&](cuiGrid&, char& ch) { typed.push_back(static_cast<unsigned char>(ch)); };
    grid_.MoveTo(2, 2, false, false);
    QTest::keyClick(&grid_, Qt::Key_Down);
    EXPECT_EQ(grid_.Row(), 3) << "the grid's own rule";
    // Setting the key to 0 consumes it; other keys pass through unchanged and can still type.
    grid_.OnKeyDown = [](cuiGrid&, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Down)
            key = 0;
    };
    QTest::keyClick(&grid_, Qt::Key_Down);
    EXPECT_EQ(grid_.Row(), 3);
    QTest::keyClick(&grid_, Qt::Key_A);
    QTest::keyClick(&grid_, Qt::Key_Return);
    QTest::keyClick(&grid_, Qt::Key_Delete);
    QTest::keyClick(&grid_, Qt::Key_Backspace);
    EXPECT_EQ(typed, (std::vector<int>{'a', 13, 8})) << "Delete types nothing";
}

TEST_F(cuiGridTest, FocusHooksRunExceptForAPopUpMenu)
{
    std::vector<std::string> calls;
    grid_.SetFocusHooks([&] { calls.push_back("in"); }, [&] { calls.push_back("out"); }, nullptr);
    // A pop-up menu takes the focus only for a while, so the middle two events must call neither
    // hook.
    for (const auto& [type, reason] :
         {std::pair{QEvent::FocusIn, Qt::MouseFocusReason}, std::pair{QEvent::FocusOut, Qt::PopupFocusReason},
          std::pair{QEvent::FocusIn, Qt::PopupFocusReason}, std::pair{QEvent::FocusOut, Qt::ActiveWindowFocusReason}}) {
        QFocusEvent event(type, reason);
        QApplication::sendEvent(&grid_, &event);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"in", "out"}));
}

TEST_F(cuiGridTest, DraggingBeyondTheEdgeScrollsOnTheTimer)
{
    std::vector<unsigned> directions;
    grid_.SetFocusHooks(nullptr, nullptr, [&](unsigned direction) { directions.push_back(direction); });
    grid_.SetGridLines(false);
    const QPoint inside = grid_.CellRect(2, 2).center();
    QTest::mousePress(grid_.viewport(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(Cell(grid_.Col(), grid_.Row()), Cell(2, 2));
    // A move names no button of its own; the held left button in the next argument makes it a
    // drag. 130 is below the 100 pixel viewport.
    QMouseEvent below(QEvent::MouseMove, QPointF(inside.x(), 130), QPointF(inside.x(), 130), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid_.viewport(), &below);
    fakes_.Ticks(2, 60);
    // One call for each tick, with no further mouse move.
    EXPECT_EQ(directions, (std::vector<unsigned>{cuiGrid::kDown, cuiGrid::kDown}));
    QTest::mouseRelease(grid_.viewport(), Qt::LeftButton, {}, inside);
    fakes_.Ticks(2, 60);
    EXPECT_EQ(directions.size(), 2u) << "the release stops it";
    // Without the hook the grid moves the current cell itself.
    grid_.SetFocusHooks(nullptr, nullptr, nullptr);
    // The press makes 2,2 current again, so the single tick below has a known start.
    QTest::mousePress(grid_.viewport(), Qt::LeftButton, {}, inside);
    QMouseEvent left(QEvent::MouseMove, QPointF(-5, inside.y()), QPointF(-5, inside.y()), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid_.viewport(), &left);
    fakes_.Ticks(1, 60);
    EXPECT_EQ(Cell(grid_.Col(), grid_.Row()), Cell(1, 2));
    QTest::mouseRelease(grid_.viewport(), Qt::LeftButton, {}, inside);
}

} // namespace
