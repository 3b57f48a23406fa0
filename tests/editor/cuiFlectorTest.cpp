// The pop-up list next to a cell and the information dialog, in the program's window.
#include "tests/editor/PopupFixture.h"

#include "core/cmcCellCapsule.h"
#include "editor/sheets/cuiFlector.h"
#include "platform/widgets/WindowActivation.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiInformation.h"
#include "editor/sheets/cuiSheet.h"

#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace klonra;

namespace {

// Opens pop-up lists at a cell of the fixture's sheet and checks where they appear, how large they
// are, what they hand back and what closes them; the last test does the same for a dialog that
// blocks its owner. The windows delete themselves, so the tests hold them in a QPointer and let
// Beat() run before they expect it to be null.
class cuiFlectorTest : public editortest::PopupOpenerTest {
protected:
    // The name given to a cuiFlector is the common start of three table names, ending in _Style,
    // _BasicCell and _Cells. The number of _Cells lines becomes the list's row count, so a line
    // added here must also change the rows expected in the size test.
    std::vector<std::string> ExtraTableLines() const override
    {
        std::vector<std::string> lines{
            "#GI_Sheet_Sel_Test_Style",
            "(FixedCols=0)",
            "#GI_Sheet_Sel_Test_BasicCell",
            "{($Basic)}",
            "#GI_Sheet_Sel_Test_Cells",
            "{S<WH(%CT_Null.Flex0[0])}Low power",
            "{S<WH(%CT_Null.Flex0[1])}Medium power",
            "{S<WH(%CT_Null.Flex0[2])}High power",
            "#GI_Sheet_Sel_Two_Style",
            "(FixedCols=0)",
            "#GI_Sheet_Sel_Two_BasicCell",
            "{($Basic)}",
            "#GI_Sheet_Sel_Two_Cells",
            "{S<WH(%CT_Null.Flex0[0])}Wide",
            "{S<WH(%CT_Null.Flex0[1])}Narrow",
            "#GI_Sheet_Sel_Long_Style",
            "(FixedCols=0)",
            "#GI_Sheet_Sel_Long_BasicCell",
            "{($Basic)}",
            "#GI_Sheet_Sel_Long_Cells",
        };
        // Each row carries its own number as subscript and as text: 5 gives
        // "{S<WH(%CT_Null.Flex0[5])}Entry 5".
        for (int i = 0; i < kLongRows; ++i)
            lines.push_back("{S<WH(%CT_Null.Flex0[" + std::to_string(i) + "])}Entry " + std::to_string(i));
        return lines;
    }
    // More entries than the screen has room for.
    static constexpr int kLongRows = 80;
    // What the list handed to the cell that opened it.
    struct Choice {
        // The defaults match no real pick, so a list that hands over nothing fails the checks on
        // kind and index.
        InputKind inputKind = InputKind::kNone;
        int index = -1;
    };
    // Serves two kinds of run, told apart by executeFlag: a nonzero one with a picked input
    // records the choice, a zero one only supplies the cell's text and so can't pass for a pick.
    // The chosen entry is read from the context's cell, not from capsule.cell.
    static CellAnswer Record(void* data, cmcCellCapsule& capsule, int executeFlag)
    {
        if (executeFlag != 0 && capsule.inputKind == InputKind::kPicked && capsule.context != nullptr &&
            capsule.context->cell != nullptr)
            *static_cast<Choice*>(data) = {capsule.inputKind, capsule.context->cell->index};
        if (executeFlag == 0 && capsule.cell != nullptr)
            capsule.outputText = capsule.cell->GetDispText();
        return CellAnswer::kDone;
    }
};

TEST_F(cuiFlectorTest, AListOpensBelowItsCellAndHandsBackTheChoice)
{
    QPointer<cuiFlector> list = new cuiFlector(opener_, Flex0, 1, context_, "GI_Sheet_Sel_Test");
    Choice choice;
    // Set before the first key, since the pick runs this behaviour. It writes to a local variable,
    // which has to outlive the list.
    list->Sheet()->SetBehaviour(&cuiFlectorTest::Record, &choice);
    ASSERT_TRUE(list->Form()->isVisible());
    // rect_ is relative to the viewport while the form's position is on the screen, hence the
    // mapping.
    const QPoint cell = sheet_->Grid()->viewport()->mapToGlobal(rect_.topLeft());
    EXPECT_EQ(list->Form()->x(), cell.x() + 8);
    EXPECT_EQ(list->Form()->y(), cell.y() + rect_.height());
    EXPECT_EQ(list->Sheet()->Row(), 1) << "it starts on the current value";
    testsupport::Screenshot(list->Form(), "klonra-popup");

    // From row 1, Down moves to row 2 and Return picks it, hence index 2. The choice arrives
    // during the key press; only the list's deletion has to wait for Beat().
    QTest::keyClick(list->Sheet()->Grid(), Qt::Key_Down);
    QTest::keyClick(list->Sheet()->Grid(), Qt::Key_Return);
    EXPECT_EQ(choice.inputKind, InputKind::kPicked);
    EXPECT_EQ(choice.index, 2);
    Beat();
    EXPECT_TRUE(list.isNull()) << "the list goes once it has handed its choice";
}

TEST_F(cuiFlectorTest, AListIsAsLargeAsItsEntriesAndItsFrameUpToTheWorkArea)
{
    struct Case {
        const char* sheet;
        int rows;
        bool longerThanTheScreen;
        const char* shot;
    } cases[] = {
        {"GI_Sheet_Sel_Two", 2, false, "klonra-popup-two"},
        {"GI_Sheet_Sel_Test", 3, false, nullptr},
        {"GI_Sheet_Sel_Long", kLongRows, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        QPointer<cuiFlector> list = new cuiFlector(opener_, Flex0, 0, context_, c.sheet);
        cuiGrid& grid = *list->Sheet()->Grid();
        ASSERT_EQ(list->Sheet()->RowCount(), c.rows);
        EXPECT_EQ(grid.ScrollBarsShown(), c.longerThanTheScreen);
        if (c.longerThanTheScreen) {
            // Holds only while 80 rows need more height than the work area offers.
            EXPECT_EQ(list->Form()->height(), list->Form()->screen()->availableGeometry().height());
        } else {
            // Exactly the entries, and the frame as wide below them as above them.
            EXPECT_EQ(grid.viewport()->height(), grid.RowSpan(0, c.rows)) << "no empty space under the entries";
            EXPECT_EQ(grid.viewport()->width(), grid.ColumnSpan(0, list->Sheet()->ColCount()));
            const QRect entries(grid.viewport()->mapTo(list->Form(), QPoint(0, 0)), grid.viewport()->size());
            // QRect::bottom() is the last row inside, hence the 1: in a form 50 high, entries from
            // 3 with height 44 end at 46, which leaves 50 - 1 - 46 = 3 below, as above.
            EXPECT_EQ(list->Form()->height() - 1 - entries.bottom(), entries.top());
            EXPECT_EQ(list->Form()->width() - 1 - entries.right(), entries.left());
        }
        if (c.shot != nullptr)
            testsupport::Screenshot(list->Form(), c.shot);
        list->Cancel();
        Beat();
    }
}

// A choice that opens another list at the same cell: the run that opened the first list has
// ended by then, and its rectangle with it.
TEST_F(cuiFlectorTest, AChoiceOpensAFollowUpListAtTheCellAfterTheOpeningRunHasGone)
{
    struct FollowUp {
        KlonraContext* context = nullptr;
        QPointer<cuiFlector> list;
    } followUp{&context_, {}};
    // It captures nothing and so converts to a plain function pointer; its state comes in through
    // data.
    const auto openFollowUp = [](void* data, cmcCellCapsule& capsule, int executeFlag) {
        auto* self = static_cast<FollowUp*>(data);
        // Opens from the capsule it is handed, not from opener_, so the position checked below
        // depends on what the first list kept.
        if (executeFlag != 0 && capsule.inputKind == InputKind::kPicked)
            self->list = new cuiFlector(capsule, Flex0, 0, *self->context, "GI_Sheet_Sel_Test");
        if (executeFlag == 0 && capsule.cell != nullptr)
            capsule.outputText = capsule.cell->GetDispText();
        return CellAnswer::kDone;
    };

    // The opening run's rectangle, overwritten once the list is open as its stack frame would be.
    QRect runRect = rect_;
    cmcCellCapsule run;
    run.Assign(opener_);
    run.rect = &runRect;
    QPointer<cuiFlector> list = new cuiFlector(run, Flex0, 0, context_, "GI_Sheet_Sel_Test");
    // A list still reading through run.rect would now find an empty rectangle at the viewport's
    // origin, and the follow-up would miss the expected place.
    runRect = QRect();
    list->Sheet()->SetBehaviour(openFollowUp, &followUp);

    QTest::keyClick(list->Sheet()->Grid(), Qt::Key_Return);
    ASSERT_FALSE(followUp.list.isNull());
    const QPoint cell = sheet_->Grid()->viewport()->mapToGlobal(rect_.topLeft());
    EXPECT_EQ(followUp.list->Form()->x(), cell.x() + 8);
    EXPECT_EQ(followUp.list->Form()->y(), cell.y() + rect_.height());
    followUp.list->Cancel();
    Beat();
    EXPECT_TRUE(list.isNull());
    EXPECT_TRUE(followUp.list.isNull());
}

TEST_F(cuiFlectorTest, EscapeEndEditingAndTheClosingSheetCloseTheList)
{
    QPointer<cuiFlector> list = new cuiFlector(opener_, Flex0, 0, context_, "GI_Sheet_Sel_Test");
    QTest::keyClick(list->Sheet()->Grid(), Qt::Key_Escape);
    Beat();
    EXPECT_TRUE(list.isNull());

    list = new cuiFlector(opener_, Flex0, 0, context_, "GI_Sheet_Sel_Test");
    bus_->Send(EvEndEditing, 0, 0);
    Beat();
    EXPECT_TRUE(list.isNull());

    // Another sheet's closing leaves it; its own cell's sheet closing takes it.
    list = new cuiFlector(opener_, Flex0, 0, context_, "GI_Sheet_Sel_Test");
    // The last argument tells which sheet closes, and this number matches none. The same list then
    // has to react to the real closing.
    bus_->Send(EvSheetClosing, 0, 12345);
    Beat();
    EXPECT_FALSE(list.isNull());
    main_->CloseSheet();
    Beat();
    EXPECT_TRUE(list.isNull());
}

TEST_F(cuiFlectorTest, TheListStaysWhileAnotherProgramIsActiveAndGoesForAnotherOfOurWindows)
{
    QPointer<cuiFlector> list = new cuiFlector(opener_, Flex0, 0, context_, "GI_Sheet_Sel_Test");
    platform::WindowActivation::ReportActivated(list->Form());
    // Sent straight to the form without a ReportActivated call: losing the activation alone must
    // not close the list, only the report of another of our windows does.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(list->Form(), &deactivate); // the user switched to another program
    Beat();
    ASSERT_FALSE(list.isNull());
    platform::WindowActivation::ReportActivated(form_.get());
    Beat();
    EXPECT_TRUE(list.isNull());
}

TEST_F(cuiFlectorTest, TheInformationDialogHoldsItsOwnerUntilOk)
{
    // The constructor returns while the dialog is open, with the owner already disabled, so the
    // test can go on to press the button itself.
    QPointer<cuiInformation> info = new cuiInformation(form_.get(), "Klonra", context_, "GI_Sheet_CloneInfo", nullptr);
    EXPECT_FALSE(form_->isEnabled());
    ASSERT_TRUE(info->Form()->isVisible());
    EXPECT_GT(info->Form()->width(), info->Button()->width());
    EXPECT_EQ(info->Button()->text().toStdString(), "OK");
    testsupport::Screenshot(info->Form(), "klonra-information");
    info->Button()->click();
    Beat();
    EXPECT_TRUE(info.isNull());
    EXPECT_TRUE(form_->isEnabled());
}

} // namespace
