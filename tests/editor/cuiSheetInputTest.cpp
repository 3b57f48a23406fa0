// Keys and the mouse on a sheet: the cursor over selectable and other cells, the keys that run
// the current cell, pop-up lists that wrap, the right button; and the multi-selection in Cell
// and Line mode, by Shift and by dragging.
#include "tests/editor/SheetFixture.h"

#include <QMouseEvent>
#include <QTest>

using namespace klonra;

namespace {

using sheettest::SheetTest;
using Position = std::pair<int, int>;

// Keys go to the grid and mouse moves to its viewport, both handled before the helper returns. The
// result is read back from the cursor, the runs the fixture recorded and the flags on the cells.
class cuiSheetInputTest : public SheetTest {
protected:
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&Grid(), key, modifiers);
    }
    // Keeps the order in which the cells were run. Clear calls_ before the keys under test, or
    // earlier runs count too.
    std::vector<int> RunKeys() const
    {
        std::vector<int> keys;
        for (const sheettest::Call& call : Runs())
            keys.push_back(call.eventCode);
        return keys;
    }
    QPoint Centre(int col, int row) { return Grid().CellRect(col, row).center(); }
    // A move with no button held. Qt takes the buttons held down as the argument after the button
    // itself, and that argument is what sets this apart from Drag.
    void Hover(int col, int row)
    {
        const QPoint at = Centre(col, row);
        QMouseEvent move(QEvent::MouseMove, at, Grid().viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Grid().viewport(), &move);
    }
    // Only the move of a drag: the left button counts as held, but the press before it and the
    // release after it are the caller's to send.
    void Drag(int col, int row)
    {
        const QPoint at = Centre(col, row);
        QMouseEvent move(QEvent::MouseMove, at, Grid().viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Grid().viewport(), &move);
    }
    // Selected (s), line-marked (m) or neither (.) for each cell of a row.
    std::string Marks(int row)
    {
        std::string marks;
        for (int c = 0; c < sheet_->ColCount(); ++c) {
            const clsSheetCellId& slot = sheet_->CellSlot(c, row);
            // The line mark is tested first, so a cell carrying both flags shows m, and s means
            // selected without a line mark.
            marks += slot.Has(clsSheetCellId::kLineMarked) ? 'm' : slot.Has(clsSheetCellId::kSelected) ? 's' : '.';
        }
        return marks;
    }
};

// Selectable cells: (0,0) (2,0) (1,1).
const std::vector<std::string> kSparse{"{SWH}a|{W}x|{SW}c", "{H}y|{SW}b|{}z"};

// Positions are column first. From (0,0) Right reaches (2,0), although (1,1) lies in a nearer
// column: the cursor's own row is searched first. From (1,1) nothing selectable is left to the
// right in row 1, so column 2 is taken in row 0. Up from there finds columns 0 and 2 equally far
// and takes 0.
TEST_F(cuiSheetInputTest, ArrowsFindTheNextSelectableCellAndRunTheCellAtAnEdge)
{
    struct Case {
        const char* name;
        Position from;
        Qt::Key key;
        Position to;
        std::vector<int> runs;
    } cases[] = {
        {"right over a plain cell", {0, 0}, Qt::Key_Right, {2, 0}, {}},
        {"right at the edge runs the cell", {2, 0}, Qt::Key_Right, {2, 0}, {cuiSheet::kKeyRightAtEdge}},
        {"left at the edge runs the cell", {0, 0}, Qt::Key_Left, {0, 0}, {cuiSheet::kKeyLeftAtEdge}},
        {"down into the next row's only cell", {0, 0}, Qt::Key_Down, {1, 1}, {}},
        {"up: the nearer of two, the first when equal", {1, 1}, Qt::Key_Up, {0, 0}, {}},
        {"right into the next column, the row nearest", {1, 1}, Qt::Key_Right, {2, 0}, {}},
        {"down at the bottom stays", {1, 1}, Qt::Key_Down, {1, 1}, {}},
        {"Home and End do nothing", {2, 0}, Qt::Key_Home, {2, 0}, {}},
    };
    Build(kSparse);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet_->SelectCell(c.from.first, c.from.second);
        ASSERT_EQ(Cursor(), c.from);
        // Placing the cursor may record calls of its own; only those of the key are compared.
        calls_.clear();
        Key(c.key);
        EXPECT_EQ(Cursor(), c.to);
        EXPECT_EQ(RunKeys(), c.runs);
    }
}

// The loop gives rows 1 to 80, of which the odd ones are selectable. Ten steps from row 1 are 20
// rows, so Page Down lands on 21, the next on 41, and Page Up returns to 21. Ctrl+Shift+Up still
// moves one step, to 19, from where Page Up has only nine steps left and stops at row 1.
TEST_F(cuiSheetInputTest, PageKeysMoveTenSelectableStepsAndCtrlUpNothing)
{
    Build({"{H}head", ":(LoopFrom 40)", "{SH}a", "{H}gap", ":(LoopTo)"});
    ASSERT_EQ(Cursor(), Position(0, 1));
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Cursor(), Position(0, 21)) << "ten selectable rows, the gaps between not counted";
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Cursor(), Position(0, 21));
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Cursor(), Position(0, 21));
    Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Cursor(), Position(0, 19));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Cursor(), Position(0, 1));
    EXPECT_EQ(sheet_->TopRow(), 0) << "at the first selectable row the grid shows its top";
}

TEST_F(cuiSheetInputTest, TypedKeysFunctionKeysAndDoubleClicksRunTheCurrentCell)
{
    Build({"{SWH}a|{WT}more|{SWH}b"});
    calls_.clear();
    Key(Qt::Key_X);
    Key(Qt::Key_Return);
    Key(Qt::Key_F1);
    Key(Qt::Key_F12);
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Centre(0, 0));
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Centre(1, 0));
    // Without Shift the X key arrives as a lower-case letter. Function keys come as multiples of
    // 0x100, F12 eleven steps above F1, and a double click as 256.
    EXPECT_EQ(RunKeys(), (std::vector<int>{'x', 13, 0x7000, 0x7B00, 256, 256}))
        << "a T cell runs the cell it continues";
    for (const sheettest::Call& call : Runs())
        EXPECT_EQ(call.cell.cellId, CL_NoCellId);
    EXPECT_EQ(Cursor(), Position(0, 0));
}

TEST_F(cuiSheetInputTest, APopUpListWrapsOnlyWithoutScrollBars)
{
    Table({"{SH}one", "{SH}two", "{SH}three"});
    Make().SetPopupMode(true);
    sheet_->Build();
    ASSERT_FALSE(Grid().ScrollBarsShown());
    std::vector<int> rows;
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_Down);
        rows.push_back(sheet_->Row());
    }
    Key(Qt::Key_Up);
    rows.push_back(sheet_->Row());
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 0, 2}));

    // A list too long for its window scrolls instead.
    Table({":(LoopFrom 40)", "{SH}item", ":(LoopTo)"});
    Make().SetPopupMode(true);
    sheet_->Build();
    ASSERT_TRUE(Grid().ScrollBarsShown());
    sheet_->SelectCell(0, 39);
    Key(Qt::Key_Down);
    // Row 39 is the last of the 40; with scroll bars shown Down stays there, where the short list
    // would go round to row 0.
    EXPECT_EQ(sheet_->Row(), 39);
}

TEST_F(cuiSheetInputTest, InAPopUpListTheCellUnderTheMouseBecomesCurrent)
{
    Table({"{SH}one", "{SH}two", "{SH}three"});
    Make().SetPopupMode(true);
    sheet_->Build();
    Hover(0, 2);
    EXPECT_EQ(Cursor(), Position(0, 2));
    Hover(0, 1);
    EXPECT_EQ(Cursor(), Position(0, 1));
}

TEST_F(cuiSheetInputTest, TheRightButtonSelectsTheCellUnlessASelectionIsActive)
{
    Build(kSparse, "(MultiSelect=Cell)");
    QTest::mousePress(Grid().viewport(), Qt::RightButton, {}, Centre(2, 0));
    QTest::mouseRelease(Grid().viewport(), Qt::RightButton, {}, Centre(2, 0));
    EXPECT_EQ(Cursor(), Position(2, 0));
    // Shift+Left goes from (2,0) over the plain (1,0) to (0,0) and leaves a selection active. The
    // right click on (1,1) then leaves the cursor alone, though that cell is selectable.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_TRUE(sheet_->SelectionActive());
    QTest::mousePress(Grid().viewport(), Qt::RightButton, {}, Centre(1, 1));
    QTest::mouseRelease(Grid().viewport(), Qt::RightButton, {}, Centre(1, 1));
    EXPECT_EQ(Cursor(), Position(0, 0));
}

TEST_F(cuiSheetInputTest, AKeyOnTheGridClearsTheStatusText)
{
    int cleared = 0;
    struct Listener {
        static void On(void* data, const cmcEvent& event)
        {
            if (event.type == EvStatusMessage && event.Text().empty() && event.pointer == clWindowText &&
                event.integer == clBtnFace)
                ++*static_cast<int*>(data);
        }
    };
    bus_.AddListener(&Listener::On, &cleared);
    Build(kSparse);
    cleared = 0;
    // Home moves nothing on a sheet, so the clearing comes from the key press and not from a
    // cursor move.
    Key(Qt::Key_Home);
    EXPECT_GE(cleared, 1);
    // The bus holds the address of a local counter, so the listener has to go before the test
    // returns.
    bus_.RemoveListener(&Listener::On, &cleared);
}

// Rows 1 to 10 may be multi-selected, row 11 not; column 0 is fixed.
const std::vector<std::string> kRecords{
    "{H}No|{H}A|{H}B", ":(LoopFrom 10)", "{WH(%CL_Null[0])}n|{SWH(%CL_Mch_Text[0])}aaaa|{SWH(%CL_Mch_FreqR[0])}bbbb",
    ":(LoopTo)",       ":(SelectOFF)",   "{H}t|{SH}x|{SH}y",
};

// Each row gives three marks, the first for the fixed column, which stays unselected. From the
// anchor (1,1) the cursor goes to (1,3), then (2,3), so the box is rows 1 to 3 by columns 1 and 2.
// Up to (2,2) drops row 3 again.
TEST_F(cuiSheetInputTest, ShiftSpansABoxFromTheAnchorInCellMode)
{
    Build(kRecords, "(FixedCols=1)(FixedRows=1)(MultiSelect=Cell)");
    ASSERT_EQ(Cursor(), Position(1, 1));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(sheet_->SelectionActive());
    EXPECT_EQ(Marks(1) + Marks(2) + Marks(3) + Marks(4), ".s..s..s....");
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Marks(1) + Marks(2) + Marks(3) + Marks(4), ".ss.ss.ss...");
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Marks(1) + Marks(2) + Marks(3), ".ss.ss...") << "the box shrinks back to the anchor";
    EXPECT_EQ(sheet_->AnchorCol(), 1);
    EXPECT_EQ(sheet_->AnchorRow(), 1);
    // Without Shift the selection collapses to the new cell, which becomes the anchor.
    Key(Qt::Key_Down);
    EXPECT_FALSE(sheet_->SelectionActive());
    // Down starts from the cursor at (2,2), not from the anchor, so the one mark left is the
    // ninth, column 2 of row 3.
    EXPECT_EQ(Marks(1) + Marks(2) + Marks(3), "........s");
    EXPECT_EQ(sheet_->AnchorRow(), 3);
}

TEST_F(cuiSheetInputTest, DuringASelectionTheCursorStaysOnMultiSelectableRows)
{
    Build(kRecords, "(FixedCols=1)(FixedRows=1)(MultiSelect=Cell)");
    sheet_->SelectCell(1, 9);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(Cursor(), Position(1, 10));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Cursor(), Position(1, 10)) << "row 11 was planned with SelectOFF";
    // A plain Down ends the selection when it lands on a row that may be multi-selected; row 11
    // may not, so even this key leaves the cursor on row 10.
    Key(Qt::Key_Down);
    EXPECT_EQ(Cursor(), Position(1, 10)) << "still during the selection";
}

// The cursor moves in column 1 only, yet column 2 is marked as well. The plain Down goes to row 4,
// whose cell is selected without a line mark.
TEST_F(cuiSheetInputTest, LineModeMarksTheWholeRowsOfTheSelection)
{
    Build(kRecords, "(FixedCols=1)(FixedRows=1)(MultiSelect=Line)");
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Marks(1) + "|" + Marks(2) + "|" + Marks(3) + "|" + Marks(4), ".mm|.mm|.mm|...");
    Key(Qt::Key_Down);
    EXPECT_EQ(Marks(1) + "|" + Marks(4), "...|.s.") << "the marks go with the selection";
}

TEST_F(cuiSheetInputTest, DraggingWithTheLeftButtonSelectsAsShiftDoes)
{
    Build(kRecords, "(FixedCols=1)(FixedRows=1)(MultiSelect=Cell)");
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, Centre(2, 2));
    EXPECT_FALSE(sheet_->SelectionActive()) << "a click sets the anchor";
    Drag(2, 4);
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, Centre(2, 4));
    EXPECT_TRUE(sheet_->SelectionActive());
    EXPECT_EQ(Marks(1) + Marks(2) + Marks(3) + Marks(4) + Marks(5), ".....s..s..s...");
    // Released, a plain move ends it.
    Key(Qt::Key_Up);
    EXPECT_FALSE(sheet_->SelectionActive());
}

} // namespace
