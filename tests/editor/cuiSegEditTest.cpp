// The segment character editor: clicks light segments, OK hands the pattern to the cell.
#include "tests/editor/SegFixture.h"

#include "editor/segments/PaintBox.h"
#include "editor/segments/SegText.h"
#include "editor/segments/SegTextCells.h"
#include "editor/segments/cuiSegEdit.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <vector>

using namespace klonra;

namespace {

// The callbacks are static because the editor takes a plain function and a data pointer; each test
// passes its fixture as that data, and the callbacks cast it back to reach runs_ and glyph_.
class cuiSegEditTest : public segtest::SegTest {
protected:
    // What one call of the behaviour received, copied out so that it can be checked after the
    // capsule is gone. Record fills it by position, so the member order matters.
    struct Run {
        InputKind inputKind = InputKind::kNone;
        int eventCode;
        std::string input;
        bool paintPointers;
    };
    static CellAnswer Record(void* data, cmcCellCapsule& capsule, int executeFlag)
    {
        EXPECT_EQ(executeFlag, 1);
        // Only whether a paint pointer was set is kept, never the pointer itself, which could
        // dangle by the time the test looks.
        static_cast<cuiSegEditTest*>(data)->runs_.push_back(
            {capsule.inputKind, capsule.eventCode, capsule.inputText,
             capsule.paintCanvas != nullptr || capsule.rect != nullptr});
        return CellAnswer::kDone;
    }
    // The user-character cell on glyph_.
    static CellAnswer StoreGlyph(void* data, cmcCellCapsule& capsule, int)
    {
        // The cell needs somewhere to report this, but the editor's callback has no use for it and
        // drops it.
        bool handled = false;
        auto* self = static_cast<cuiSegEditTest*>(data);
        return SegTextCells::UserCharacter(self->host_, capsule, self->glyph_, handled) ? CellAnswer::kPopupOpened
                                                                                        : CellAnswer::kDone;
    }
    // Clicks the middle of the first triangle of segment i.
    static void ClickSegment(cuiSegEdit& editor, int i, Qt::MouseButton button = Qt::LeftButton)
    {
        const dataTriangle& triangle = editor.Character().SegmentAt(i).triangles.front();
        // The average of the corners lies inside the triangle, away from edges that a neighbouring
        // segment may share. BoxPoint then turns it into a position in the box.
        const QPoint middle = (triangle.points[0] + triangle.points[1] + triangle.points[2]) / 3;
        QTest::mouseClick(editor.Box(), button, {}, editor.BoxPoint(middle));
    }

    std::vector<Run> runs_;
    std::uint8_t glyph_[2] = {};
};

TEST_F(cuiSegEditTest, ClicksToggleSegmentsAndOkHandsThePatternBack)
{
    // The test never deletes the editor: it goes away by itself after closing, and the QPointer
    // turns null to show it.
    QPointer<cuiSegEdit> editor = new cuiSegEdit(capsule_, &cuiSegEditTest::Record, this, 0x0000, table_);
    ASSERT_TRUE(editor->Form()->isVisible());
    EXPECT_FALSE(main_->isEnabled()) << "the window of the cell waits";
    EXPECT_EQ(editor->Form()->windowTitle().toStdString(), "Character Editor");

    ClickSegment(*editor, 0);
    ClickSegment(*editor, 13);
    ClickSegment(*editor, 5);
    ClickSegment(*editor, 5);
    ClickSegment(*editor, 7, Qt::RightButton);
    QTest::mouseClick(editor->Box(), Qt::LeftButton, {}, QPoint(2, 2));
    // Segment 0 is bit 13 and segment 13 is bit 0, giving 0x2000 + 0x0001. Segment 5 was toggled
    // twice, and the right click and the click in the corner change nothing.
    EXPECT_EQ(editor->Character().Pattern(), 0x2001);
    testsupport::Screenshot(editor->Form(), "klonra-segedit");

    editor->OkButton()->click();
    testsupport::FlushEvents();
    EXPECT_TRUE(editor.isNull());
    ASSERT_EQ(runs_.size(), 1u);
    EXPECT_EQ(runs_[0].inputKind, InputKind::kPicked);
    // The pattern travels as decimal text: 0x2001 is 8193.
    EXPECT_EQ(runs_[0].input, "8193");
    EXPECT_EQ(runs_[0].eventCode, 0);
    EXPECT_FALSE(runs_[0].paintPointers) << "the painter and rectangle of the opening paint are gone";
    EXPECT_TRUE(main_->isEnabled());
}

TEST_F(cuiSegEditTest, CancelAndAGoneSheetHandNothingBack)
{
    QPointer<cuiSegEdit> editor = new cuiSegEdit(capsule_, &cuiSegEditTest::Record, this, 0x0000, table_);
    ClickSegment(*editor, 0);
    editor->CancelButton()->click();
    testsupport::FlushEvents();
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(main_->isEnabled());

    editor = new cuiSegEdit(capsule_, &cuiSegEditTest::Record, this, 0x0000, table_);
    delete grid_; // its sheet closed, with the cell
    editor->OkButton()->click();
    testsupport::FlushEvents();
    EXPECT_TRUE(editor.isNull());
    // runs_ is not cleared in between, so this covers both the Cancel and the OK after the grid
    // was deleted.
    EXPECT_TRUE(runs_.empty());
    EXPECT_TRUE(main_->isEnabled());
}

// The user-character cell stores what it typed in and opens the editor on its glyph; the
// editor's OK comes back through the cell into the glyph's bytes.
TEST_F(cuiSegEditTest, TheUserCharacterCellEditsItsGlyph)
{
    // Points at the fixture's bytes, so what StoreGlyph writes later is visible here too.
    std::uint8_t* glyph = glyph_;
    bool handled = true;
    capsule_.inputKind = InputKind::kPicked;
    capsule_.inputText = "11544"; // 0x2D18
    EXPECT_TRUE(SegTextCells::UserCharacter(host_, capsule_, glyph, handled));
    // The low byte of the pattern comes first.
    EXPECT_EQ(glyph[0], 0x18);
    EXPECT_EQ(glyph[1], 0x2D);

    capsule_.inputKind = InputKind::kNone;
    capsule_.eventCode = cmcCellCapsule::kExecute;
    EXPECT_FALSE(SegTextCells::UserCharacter(host_, capsule_, glyph, handled));
    EXPECT_TRUE(handled);
    QPointer<cuiSegEdit> editor = cuiSegEdit::Opened();
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->Character().Pattern(), 0x2D18);
    // Must be set before OK, which then reaches UserCharacter through StoreGlyph as a picked
    // value.
    editor->SetBehaviour(&cuiSegEditTest::StoreGlyph, this);
    ClickSegment(*editor, 0); // lit: off
    editor->OkButton()->click();
    testsupport::FlushEvents();
    EXPECT_EQ(glyph[0], 0x18);
    // Segment 0 is bit 13, so 0x2D18 becomes 0x0D18 and only the high byte changes.
    EXPECT_EQ(glyph[1], 0x0D);

    // handled is still true from the execute call, so the false below shows that the cell clears
    // it for a key it does not take.
    capsule_.eventCode = 'a';
    EXPECT_FALSE(SegTextCells::UserCharacter(host_, capsule_, glyph, handled));
    EXPECT_FALSE(handled);
    EXPECT_EQ(cuiSegEdit::Opened(), nullptr);
}

} // namespace
