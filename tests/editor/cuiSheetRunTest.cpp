// Running a sheet's cells: the repeat loop with its pauses and its limits, jumps, typed input,
// pop-up lists, a new multi-selection from the behaviour; the in-place editor; the repaints a
// run or an event asks for; the sheet closed from inside its own cell.
#include "tests/editor/SheetFixture.h"

#include "platform/Clock.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <map>
#include <set>

using namespace klonra;

namespace {

using sheettest::SheetTest;
using Position = std::pair<int, int>;

// Records every pause.
class RecordingClock final : public platform::Clock {
public:
    std::uint32_t TickCount() override { return now_; }
    // No real time passes: the call notes the length and moves the time that TickCount() returns,
    // so a test of the repeat loop ends at once and its pauses can be compared exactly.
    void Sleep(std::uint32_t ms) override
    {
        sleeps.push_back(static_cast<int>(ms));
        now_ += ms;
    }
    std::vector<int> sleeps;

private:
    std::uint32_t now_ = 0;
};

// Counts the events of each number.
struct EventCounter {
    // `data` must point to a map from int to int. The first event of a number creates its entry at
    // 0 before counting it, so a number that was not sent reads as 0 later.
    static void On(void* data, const cmcEvent& event) { ++(*static_cast<std::map<int, int>*>(data))[event.type]; }
};

class cuiSheetRunTest : public SheetTest {
protected:
    // The bus holds a bare pointer to `events_`, so the listener has to come off before this
    // fixture's members are destroyed. This also runs after tests that did not call CountEvents(),
    // where there is no such listener to remove.
    void TearDown() override
    {
        bus_.RemoveListener(&EventCounter::On, &events_);
        SheetTest::TearDown();
    }
    // Sends the key to the grid even while the editor is open. Keys meant for the editor go
    // through QTest::keyClick(&Editor(), ...) instead.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&Grid(), key, modifiers);
    }
    // Counting begins with this call. Made after Build(), it leaves out whatever building the
    // sheet sends.
    void CountEvents() { bus_.AddListener(&EventCounter::On, &events_); }
    // Also used after an edit has ended: the editor is then hidden, not deleted, so tests can
    // still ask whether it is visible.
    QPlainTextEdit& Editor() { return *sheet_->Editor(); }
    // The editor's place in the grid's viewport coordinates.
    QRect EditorOnViewport()
    {
        // The editor's geometry is relative to its parent, so the viewport's origin in that parent
        // is subtracted. With the origin at (10, 20) and the editor at (60, 45), the result starts
        // at (50, 25), which compares directly with CellRect().
        return Editor().geometry().translated(-Grid().viewport()->mapTo(Editor().parentWidget(), QPoint(0, 0)));
    }

    RecordingClock clock_;
    std::map<int, int> events_;
};

// Three channels: a name and a frequency each, and the frequency of channel 1 once more below.
const std::vector<std::string> kChannels{
    ":(LoopFrom 3)",
    "{SWH(%CT_Mch.CL_Mch_Text[0])}name|{SWH(%CT_Mch.CL_Mch_FreqR[0])}freq",
    ":(LoopTo)",
    "{WH}again|{SWH(%CT_Mch.CL_Mch_FreqR[1])}freq",
};

// One key press gives eight runs: the first with the typed key, the other seven with the key the
// cell asked for.
TEST_F(cuiSheetRunTest, ARepeatingCellPausesThirtyThenSixLessEachPassThenNot)
{
    context_.services.clock = &clock_;
    int passes = 0;
    onRun = [&](cmcCellCapsule& capsule) {
        // Passes 1 to 7 ask for another run with 'k'; the eighth leaves 0, which ends the loop.
        capsule.request.repeatKey = ++passes < 8 ? 'k' : 0;
        return CellAnswer::kDone;
    };
    Build(kChannels);
    Key(Qt::Key_A);
    EXPECT_EQ(passes, 8);
    // Seven repeats but five pauses: 30, 24, 18, 12, 6, and then the pause has shrunk to 0. From
    // there Sleep() is not called at all, since a call with 0 would show up in this list.
    EXPECT_EQ(clock_.sleeps, (std::vector<int>{30, 24, 18, 12, 6}));
    std::vector<int> keys;
    for (const sheettest::Call& call : Runs())
        keys.push_back(call.eventCode);
    EXPECT_EQ(keys, (std::vector<int>{'a', 'k', 'k', 'k', 'k', 'k', 'k', 'k'}));
}

// A cell that asks to be repeated for ever, or that jumps to a cell the sheet lacks with a
// repeat key (an empty channel's field whose frequency column is missing), stops.
TEST_F(cuiSheetRunTest, RepeatsEndAtAJumpThatFindsNothingAndAtTheirLimit)
{
    // The endless case pauses as well; with this clock that costs no waiting.
    context_.services.clock = &clock_;
    struct Case {
        const char* name;
        bool jump;
        // The expected number of runs, the one started by the key included. For the missing cell
        // it is 1: the repeat key belongs to the jump's target, so when the target is not found it
        // must not run the starting cell again.
        int passes;
    } cases[] = {
        {"endless repeat", false, cuiSheet::kMaxRepeatPasses},
        {"a jump to a missing cell", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onRun = [&](cmcCellCapsule& capsule) {
            capsule.request.repeatKey = '1';
            if (c.jump) {
                capsule.request.jump = 1;
                capsule.request.category = CT_Mch;
                // `kChannels` has names and CL_Mch_FreqR but no CL_Mch_FreqT, so the search for
                // this cell fails.
                capsule.request.cellId = CL_Mch_FreqT;
                capsule.request.index = 0;
            }
            return CellAnswer::kDone;
        };
        // A new sheet for each case puts the cursor back at (0, 0), and clearing the calls leaves
        // just the runs caused by the key.
        Build(kChannels);
        calls_.clear();
        Key(Qt::Key_1);
        EXPECT_EQ(static_cast<int>(Runs().size()), c.passes);
        EXPECT_EQ(Cursor(), Position(0, 0));
    }
}

// Typing on a name jumps to the channel's frequency, which takes the key into its editor.
TEST_F(cuiSheetRunTest, AJumpMovesToTheLastRowHoldingTheCellAndTheRepeatKeyRunsItThere)
{
    onRun = [](cmcCellCapsule& capsule) -> CellAnswer {
        if (capsule.cell->cellId == CL_Mch_Text) {
            // Asks for the frequency of the same channel and hands the typed key on as the repeat
            // key. That is how a '7' pressed on the name arrives as the event code of the second
            // run.
            capsule.request = {1, CT_Mch, CL_Mch_FreqR, capsule.cell->index, capsule.eventCode, 0};
            return CellAnswer::kDone;
        }
        capsule.outputText = std::string(1, static_cast<char>(capsule.eventCode));
        // Puts the caret behind the one character already entered, so further typing continues the
        // number instead of going in front of the 7.
        capsule.editValue1 = 1;
        return CellAnswer::kOpenEditor;
    };
    Build(kChannels);
    // This is the name of channel 1. Its frequency stands in row 1, beside the name, and again in
    // row 3 below the loop, so the jump has two candidates and must end on row 3.
    sheet_->SelectCell(0, 1);
    calls_.clear();
    Key(Qt::Key_7);
    ASSERT_EQ(Runs().size(), 2u);
    EXPECT_EQ(Runs()[1].cell, (cmcCellKey{CT_Mch, CL_Mch_FreqR, 1}));
    EXPECT_EQ(Runs()[1].eventCode, '7');
    EXPECT_EQ(Cursor(), Position(1, 3)) << "the last row that holds the frequency of channel 1";
    ASSERT_TRUE(sheet_->EditorOpen());
    EXPECT_EQ(Editor().toPlainText().toStdString(), "7");
    EXPECT_EQ(Editor().textCursor().position(), 1);
    EXPECT_EQ(EditorOnViewport().left(), Grid().CellRect(1, 3).left());
}

TEST_F(cuiSheetRunTest, ATypedTextRunsOnceAsInputOfKindOneAndMenusAreRefreshed)
{
    Build(kChannels);
    CountEvents();
    const std::string text = "145.5";
    sheet_->RunCell(1, 0, 13, 0, &text);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].inputKind, InputKind::kTyped);
    // The 13 passed to RunCell() does not reach the cell: when a text is given, the behaviour sees
    // the text and an event code of 0.
    EXPECT_EQ(Runs()[0].eventCode, 0);
    EXPECT_EQ(Runs()[0].inputText, "145.5");
    EXPECT_EQ(events_[EvRefreshMenuItems], 1);
}

// A pop-up list hands the chosen item to the cell that opened it and goes away.
TEST_F(cuiSheetRunTest, APopUpListRunsTheOpeningCellWithTheChosenItem)
{
    // The capsule refers to this object by pointer, so it has to outlive the list. Its index 9
    // occurs nowhere in the list, which shows that the cell being run is the opener and not the
    // item.
    cmcCellObj opener;
    opener.category = CT_Mch;
    opener.cellId = CL_Mch_Nar;
    opener.index = 9;
    cmcCellCapsule context;
    context.cell = &opener;
    Table({"{SWH(%Flex0[0])}Wide", "{SWH(%Flex0[1])}Narrow"});
    // The mode is set before the sheet is built.
    Make(&context).SetPopupMode(true);
    sheet_->Build();
    // Moves from the first item to the second, so the pick below carries Flex0 with index 1.
    Key(Qt::Key_Down);
    Key(Qt::Key_X);
    EXPECT_TRUE(Runs().empty()) << "other keys do nothing in a list";
    Key(Qt::Key_Return);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].cell, (cmcCellKey{CT_Mch, CL_Mch_Nar, 9}));
    EXPECT_EQ(Runs()[0].inputKind, InputKind::kPicked);
    EXPECT_EQ(Runs()[0].context, (cmcCellKey{CT_NoCategory, Flex0, 1})) << "the item through the parent";
    EXPECT_FALSE(parent_.isVisible());
    // A click chooses the item under the mouse when the button comes up.
    parent_.show();
    // The first pick hid the list, hence the show() before this click. The click lands on the
    // first item, so the context changes to index 0 although the cursor was on the second.
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(0, 0).center());
    ASSERT_EQ(Runs().size(), 2u);
    EXPECT_EQ(Runs()[1].context, (cmcCellKey{CT_NoCategory, Flex0, 0}));
    EXPECT_EQ(Runs()[1].inputKind, InputKind::kPicked);
}

// Rows 1 to 5 of records 0 to 4, in Cell mode.
const std::vector<std::string> kRecords{
    "{WH}No|{WH}Name",
    ":(LoopFrom 5)",
    "{WH(%CL_Null[0])}n|{SWH(%CT_Mch.CL_Mch_Text[0])}name",
    ":(LoopTo)",
};

TEST_F(cuiSheetRunTest, TheCapsuleCarriesTheSelectionAndTheBehaviourMaySetANewOne)
{
    Build(kRecords, "(FixedCols=1)(FixedRows=1)(MultiSelect=Cell)");
    // Row r holds record r - 1, row 0 being the heading. Starting in row 2 and extending twice
    // selects rows 2 to 4, which the capsule reports as indexes 1 to 3.
    sheet_->SelectCell(1, 2);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    calls_.clear();
    onRun = [](cmcCellCapsule& capsule) {
        // Bit 1 already says that a selection exists; bit 2 is added to ask for the range set
        // below. Indexes 0 to 3 are rows 1 to 4, hence "ssss." for rows 1 to 5.
        capsule.selection.blockSelected |= 2;
        capsule.selection.lowIndex = 0;
        capsule.selection.highIndex = 3;
        return CellAnswer::kDone;
    };
    Key(Qt::Key_Return);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].blockSelected, 1);
    EXPECT_EQ(Runs()[0].lowIndex, 1) << "the index of the anchor row's first scrolling cell";
    EXPECT_EQ(Runs()[0].highIndex, 3);
    std::string selected;
    for (int r = 1; r <= 5; ++r)
        selected += sheet_->CellSlot(1, r).Has(clsSheetCellId::kSelected) ? 's' : '.';
    EXPECT_EQ(selected, "ssss.");
    EXPECT_TRUE(sheet_->SelectionActive());
    // The working cell stays in row 4, one end of the new range, so the anchor has to be the other
    // end.
    EXPECT_EQ(sheet_->AnchorRow(), 1) << "the end of the range that is not the working cell";

    // Without a new selection a run collapses it to the current cell; an answer of 1 too.
    onRun = nullptr;
    Key(Qt::Key_Return);
    EXPECT_FALSE(sheet_->SelectionActive());
    // Starts a new range from the current cell, so that the next run has a selection to collapse.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    ASSERT_TRUE(sheet_->SelectionActive());
    onRun = [](cmcCellCapsule&) { return CellAnswer::kPopupOpened; };
    Key(Qt::Key_Return);
    EXPECT_FALSE(sheet_->SelectionActive());
}

TEST_F(cuiSheetRunTest, TheEditorCommitsOnEnterAndCancelsOnEscape)
{
    onRun = [](cmcCellCapsule& capsule) -> CellAnswer {
        // The commit comes back through the same behaviour that opened the editor. Without this
        // branch it would answer kOpenEditor again and the edit would not end.
        if (capsule.inputKind != InputKind::kNone)
            return CellAnswer::kDone;
        capsule.outputText = "12.5";
        capsule.editValue1 = 0;
        // With 0 and 4 all four characters of "12.5" start out selected, so the first key typed
        // replaces them. That is why typing "147" below commits "147" and not "12.5147".
        capsule.editValue2 = 4;
        return CellAnswer::kOpenEditor;
    };
    Build(kChannels);
    Key(Qt::Key_Return);
    ASSERT_TRUE(sheet_->EditorOpen());
    EXPECT_TRUE(Editor().isVisible());
    EXPECT_EQ(Editor().textCursor().selectedText().toStdString(), "12.5");
    QTest::keyClicks(&Editor(), "99");
    // Drops the run that opened the editor, so any run found after Escape would be a commit.
    calls_.clear();
    QTest::keyClick(&Editor(), Qt::Key_Escape);
    EXPECT_FALSE(sheet_->EditorOpen());
    EXPECT_FALSE(Editor().isVisible());
    EXPECT_TRUE(Runs().empty()) << "Escape leaves the cell unchanged";

    Key(Qt::Key_Return);
    QTest::keyClicks(&Editor(), "147");
    calls_.clear();
    QTest::keyClick(&Editor(), Qt::Key_Return);
    EXPECT_FALSE(sheet_->EditorOpen());
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].inputText, "147");
    EXPECT_EQ(Runs()[0].inputKind, InputKind::kTyped);
    EXPECT_EQ(Runs()[0].cell, (cmcCellKey{CT_Mch, CL_Mch_Text, 0}));

    // Down commits and moves on; EvEndEditing commits too.
    Key(Qt::Key_Return);
    QTest::keyClicks(&Editor(), "5");
    // The commit must reach the cell being edited before the cursor leaves it: "5" goes to row 0,
    // and then the cursor stands in row 1.
    QTest::keyClick(&Editor(), Qt::Key_Down);
    EXPECT_EQ(Runs().back().inputText, "5");
    EXPECT_EQ(Cursor(), Position(0, 1));
    Key(Qt::Key_Return);
    QTest::keyClicks(&Editor(), "6");
    bus_.Send(EvEndEditing, 0, 0);
    EXPECT_FALSE(sheet_->EditorOpen());
    EXPECT_EQ(Runs().back().inputText, "6");
    EXPECT_EQ(Runs().back().cell, (cmcCellKey{CT_Mch, CL_Mch_Text, 1}));
}

// The keys pressed on the way to a character (Shift before a capital, AltGr before a symbol)
// and the modifiers alone stay with the editor, which takes the character that follows.
TEST_F(cuiSheetRunTest, ModifierKeysNeitherCloseTheEditorNorRunTheCell)
{
    onRun = [](cmcCellCapsule& capsule) -> CellAnswer {
        capsule.outputText = "";
        return capsule.inputKind != InputKind::kNone ? CellAnswer::kDone : CellAnswer::kOpenEditor;
    };
    Build(kChannels);
    // The focus checks below need an active window, and the grid must have the focus before the
    // editor takes it over.
    Activate();
    Grid().setFocus();
    for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_AltGr}) {
        SCOPED_TRACE(key);
        Key(Qt::Key_Return);
        ASSERT_TRUE(sheet_->EditorOpen());
        calls_.clear();
        // The modifier is sent by hand as a bare press and release, with no character following.
        // The editor has to keep both the edit and the focus, and the cell must not run.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&Editor(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&Editor(), &release);
        EXPECT_TRUE(sheet_->EditorOpen());
        EXPECT_TRUE(Editor().hasFocus());
        EXPECT_TRUE(Runs().empty());
        // Ends the edit without a commit, so each modifier meets a freshly opened editor.
        QTest::keyClick(&Editor(), Qt::Key_Escape);
    }
    Key(Qt::Key_Return);
    calls_.clear();
    // For a shifted character QTest presses Shift first, so this covers the whole way to a capital
    // while the editor is open.
    QTest::keyClick(&Editor(), 'A', Qt::ShiftModifier);
    QTest::keyClick(&Editor(), 'b');
    QTest::keyClick(&Editor(), '#', Qt::ShiftModifier);
    QTest::keyClick(&Editor(), Qt::Key_Return);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].inputText, "Ab#");
}

TEST_F(cuiSheetRunTest, TheEditorFollowsItsCellWhenTheGridScrollsAndCommitsWhenItLeavesTheView)
{
    onRun = [](cmcCellCapsule& capsule) -> CellAnswer {
        capsule.outputText = "x";
        return capsule.inputKind != InputKind::kNone ? CellAnswer::kDone : CellAnswer::kOpenEditor;
    };
    Build({":(LoopFrom 100)", "{SWH(%CT_Mch.CL_Mch_Text[0])}name", ":(LoopTo)"});
    sheet_->SelectCell(0, 2);
    Key(Qt::Key_Return);
    ASSERT_TRUE(sheet_->EditorOpen());
    // The two tops are measured from different origins, the editor's parent and the viewport.
    // Their difference stays constant while the editor follows its cell, so it is taken before
    // scrolling and checked again after.
    const int below = Editor().geometry().top() - Grid().CellRect(0, 2).top();
    const int before = Grid().CellRect(0, 2).top();
    // Scrolls by one row: row 2 moves up but stays in view, so the edit goes on.
    Grid().SetTopLeft(0, 1);
    EXPECT_TRUE(sheet_->EditorOpen());
    ASSERT_LT(Grid().CellRect(0, 2).top(), before);
    EXPECT_EQ(Editor().geometry().top(), Grid().CellRect(0, 2).top() + below);
    calls_.clear();
    // With row 5 on top, row 2 has left the view. The text is committed to the cell being edited,
    // index 2, not to one that is now visible.
    Grid().SetTopLeft(0, 5);
    EXPECT_FALSE(sheet_->EditorOpen());
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].cell.index, 2);
}

TEST_F(cuiSheetRunTest, ClickingElsewhereCommitsAnotherWindowTakingTheKeyboardDoesNot)
{
    onRun = [](cmcCellCapsule& capsule) -> CellAnswer {
        if (capsule.inputKind != InputKind::kNone)
            return CellAnswer::kDone;
        capsule.outputText = "x";
        return CellAnswer::kOpenEditor;
    };
    Build(kChannels);
    Activate();
    Grid().setFocus();
    Key(Qt::Key_Return);
    ASSERT_TRUE(Editor().hasFocus());
    // The reason is what counts: this one means that the whole window lost the keyboard, unlike a
    // click on another cell of the grid.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&Editor(), &away);
    EXPECT_TRUE(sheet_->EditorOpen()) << "a box over the window is not the user leaving the editor";
    calls_.clear();
    // The click first commits to the cell being edited, (0, 0), even though "x" was not changed,
    // and then moves the cursor. The clicked cell itself does not run, so there is exactly one
    // run.
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(1, 2).center());
    EXPECT_FALSE(sheet_->EditorOpen());
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].cell, (cmcCellKey{CT_Mch, CL_Mch_Text, 0}));
    EXPECT_EQ(Runs()[0].inputText, "x");
    EXPECT_EQ(Cursor(), Position(1, 2));
}

// A cell that raises a box while it takes the edit (the box takes the focus, a timer ends
// editing) commits once; one that finds the text wrong opens the editor again.
TEST_F(cuiSheetRunTest, ACommitIsNotReenteredAndTheCellMayReopenTheEditor)
{
    int commits = 0;
    onRun = [&](cmcCellCapsule& capsule) -> CellAnswer {
        if (capsule.inputKind == InputKind::kNone) {
            capsule.outputText = "abc";
            return CellAnswer::kOpenEditor;
        }
        ++commits;
        capsule.outputText = "bad " + capsule.inputText;
        // Asks for the editor again with the output text while the commit is still in progress.
        // The two calls below then try to end editing from inside the same run; they must neither
        // commit a second time nor close the reopened editor.
        capsule.reopenCallback(capsule.reopenData, capsule, 0);
        bus_.Send(EvEndEditing, 0, 0);
        sheet_->CommitEditor();
        return CellAnswer::kDone;
    };
    Build(kChannels);
    Key(Qt::Key_Return);
    QTest::keyClick(&Editor(), Qt::Key_Return);
    EXPECT_EQ(commits, 1);
    ASSERT_TRUE(sheet_->EditorOpen()) << "reopened by the cell";
    EXPECT_EQ(Editor().toPlainText().toStdString(), "bad abc");
}

TEST_F(cuiSheetRunTest, RedrawRelatedRepaintsTheVisibleCellsThatMatchTheMask)
{
    Build({"{WH(%CT_Mch.CL_Mch_Text[1])}a|{WH(%CT_Mch.CL_Mch_FreqR[1])}b|{WH(%CT_Scan.CL_Mch_Text[2])}c|{WH}label",
           "{SWH(%CT_Mch.CL_Mch_Text[2])}d|{WH(%CT_Mch.CL_Mch_FreqR[3])}e|{WH(%CT_Scan.CL_Mch_FreqR[0])}f|{WH}label"});
    std::set<Position> repainted;
    // A set keeps each cell once, however often it is repainted. The labels in column 3 have no id
    // and are expected in none of the results.
    Grid().SetInvalidateObserver([&](int col, int row) { repainted.insert({col, row}); });
    cmcCellObj reference;
    // The reference is equal to the cell at (0, 1). The CT_Scan cell at (2, 0) shares its id and
    // index but not its category, which separates the criteria that look at the category from
    // those that do not.
    reference.category = CT_Mch;
    reference.cellId = CL_Mch_Text;
    reference.index = 2;
    struct Case {
        const char* name;
        int mask;
        std::set<Position> cells;
    } cases[] = {
        {"0 same cell id and index", 0x01, {{2, 0}, {0, 1}}},
        {"1 same category", 0x02, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"2 same cell id", 0x04, {{0, 0}, {2, 0}, {0, 1}}},
        {"3 same index", 0x08, {{2, 0}, {0, 1}}},
        {"4 same category, index next to it", 0x10, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"5 every cell with an id", 0x20, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {"6 index at least", 0x40, {{2, 0}, {0, 1}, {1, 1}}},
        {"7 index at most", 0x80, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}}},
        {"bits together", 0x0C, {{0, 0}, {2, 0}, {0, 1}}},
    };
    // Several bits add up, they do not narrow: 0x0C gives the cells of 0x04 together with those of
    // 0x08. Were both required, (0, 0) with index 1 would be absent. Mask 0x10 takes indexes 1 to
    // 3, the reference's own 2 included.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        repainted.clear();
        sheet_->RedrawRelated(reference, c.mask);
        EXPECT_EQ(repainted, c.cells);
    }
    // Without a category the index criteria match nothing.
    reference.category = CT_NoCategory;
    repainted.clear();
    // 0xC8 joins the three pure index criteria: equal, at least and at most. With a category they
    // would cover all six cells with an id.
    sheet_->RedrawRelated(reference, 0xC8);
    EXPECT_TRUE(repainted.empty());

    struct Event {
        cmcEventType type;
        int value;
        std::set<Position> cells;
    } events[] = {
        {EvRedrawAll, 0, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {EvRedrawCategory, CT_Scan, {{2, 0}, {2, 1}}},
        {EvRedrawCellId, CL_Mch_FreqR, {{1, 0}, {1, 1}, {2, 1}}},
        {EvRedrawIndex, 2, {{2, 0}, {0, 1}}},
        {EvRedrawIndexAtMost, 1, {{0, 0}, {1, 0}, {2, 1}}},
        {EvRedrawIndexAtLeast, 3, {{1, 1}}},
    };
    // The events carry one plain value instead of a reference cell, so each tests a single
    // property. Index 2, for example, matches in both categories.
    for (const Event& e : events) {
        SCOPED_TRACE(e.type);
        repainted.clear();
        bus_.Send(e.type, 0, e.value);
        EXPECT_EQ(repainted, e.cells);
    }
}

TEST_F(cuiSheetRunTest, OnlyTheRowsUpToTheVisibleOnesAreRepainted)
{
    Build({":(LoopFrom 100)", "{SWH(%CT_Mch.CL_Mch_Text[0])}name", ":(LoopTo)"});
    std::set<int> rows;
    Grid().SetInvalidateObserver([&](int, int row) { rows.insert(row); });
    bus_.Send(EvRedrawAll, 0, 0);
    const int visible = Grid().VisibleRowCount();
    ASSERT_GT(visible, 3);
    // Most of the 100 rows must lie outside the view, or repainting every row would pass as well.
    ASSERT_LT(visible, 90);
    // The grid starts at row 0. With 12 whole rows visible, rows 0 to 12 are repainted: 13 rows,
    // the last one numbered 12.
    EXPECT_EQ(static_cast<int>(rows.size()), visible + 1) << "the visible rows and the one partly shown";
    EXPECT_EQ(*rows.rbegin(), visible);
}

// A cell that opens another sheet closes this one from inside itself.
TEST_F(cuiSheetRunTest, ASheetClosedByItsOwnCellGoesOnceTheCellIsDone)
{
    CountEvents();
    Build(kChannels);
    // The fixture gives up ownership because Dispose() deletes the sheet; keeping it in `sheet_`
    // would delete it twice. The QPointer turns null when the sheet is gone, which makes the
    // moment of deletion visible.
    QPointer<cuiSheet> sheet(sheet_.release());
    QPointer<QWidget> frame(sheet->Frame());
    onRun = [&](cmcCellCapsule&) {
        // Called in the middle of the sheet's own run, this hides the frame and puts the deletion
        // off, since the run still has to return through the sheet.
        cuiSheet::Dispose(sheet);
        return CellAnswer::kDone;
    };
    QTest::keyClick(sheet->Grid(), Qt::Key_Return);
    ASSERT_FALSE(sheet.isNull()) << "still running its cell";
    EXPECT_FALSE(frame->isVisible());
    events_.clear();
    // Events that arrive between the disposal and the deletion must do no harm. The deletion
    // itself comes while the event queue is flushed.
    bus_.Send(EvRedrawAll, 0, 0);
    bus_.Send(EvEndEditing, 0, 0);
    testsupport::FlushEvents();
    EXPECT_TRUE(sheet.isNull());
    EXPECT_TRUE(frame.isNull());
    // The counter was cleared after the run, so this one closing event belongs to the deletion and
    // not to the call of Dispose().
    EXPECT_EQ(events_[EvSheetClosing], 1);

    // Outside its cells a sheet goes at once, telling its grid.
    Build(kChannels);
    std::intptr_t closingGrid = 0;
    struct Listener {
        static void On(void* data, const cmcEvent& event)
        {
            if (event.type == EvSheetClosing)
                *static_cast<std::intptr_t*>(data) = event.integer;
        }
    };
    bus_.AddListener(&Listener::On, &closingGrid);
    // The address is taken beforehand, as the grid no longer exists after Dispose(). It serves as
    // a number to compare with the event's value.
    const auto grid = reinterpret_cast<std::intptr_t>(sheet_->Grid());
    cuiSheet::Dispose(sheet_.release());
    EXPECT_EQ(closingGrid, grid);
    // `closingGrid` is a local variable and TearDown() removes just the counter, so this listener
    // has to be taken off here.
    bus_.RemoveListener(&Listener::On, &closingGrid);
}

} // namespace
