// The bit-field editor, opened from a cell of the program's first sheet.
#include "tests/editor/PopupFixture.h"

#include "core/cmcCellCapsule.h"
#include "editor/cells/indActiveCell.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "editor/values/cuiFBitsR.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <climits>
#include <functional>

using namespace klonra;

namespace {

// Opens the editor from a cell of the main window's sheet and records each run that hands a
// pattern back to that cell. Bit cells are counted from 1 at the left, and cell m stands for
// pattern bit 26 - m: cell 1 is bit 25, cell 26 is bit 0. The range's first and last numbers set
// how many cells there are and their labels, not which pattern bits they use.
class cuiFBitsRTest : public editortest::PopupOpenerTest {
protected:
    std::vector<std::string> ExtraTableLines() const override
    {
        // A sheet of the table with bit cells the pattern has no bit for, around a real one.
        return {
            "#GI_Sheet_Bits_Test_Style",     "",
            "#GI_Sheet_Bits_Test_BasicCell", "{($Basic)}",
            "#GI_Sheet_Bits_Test_Cells",     "{S<WH(%CL_FBits[0])}9|{S<WH(%CL_FBits[1])}9|{S<WH(%CL_FBits[27])}9",
        };
    }

    // Opens the pop-up with the test's behaviour taking what it applies, and waits until it
    // is the active window.
    cuiFBitsR* Open(int pattern, int first, int last, std::uint8_t labelMode = 0, std::uint8_t markMode = 0,
                    const std::string& sheetName = {})
    {
        // Take is static and gets the fixture back through the data pointer. The result is null
        // when the range is refused, so callers must check it.
        cuiFBitsR* bits = cuiFBitsR::Open(opener_, context_, &cuiFBitsRTest::Take, this, pattern, first, last,
                                          labelMode, markMode, sheetName);
        if (bits != nullptr) {
            // Losing the activation to another of the program's windows applies and closes the
            // pop-up, so a test must not start acting before the pop-up has become active.
            EXPECT_TRUE(testsupport::WaitUntil([bits] { return bits->Form()->isActiveWindow(); }));
        }
        return bits;
    }
    // The program's cell behaviour paints; runs are recorded.
    static CellAnswer Take(void* data, cmcCellCapsule& capsule, int executeFlag)
    {
        auto* self = static_cast<cuiFBitsRTest*>(data);
        // Nothing of the moment the opening cell was run may reach later runs.
        const cmcCellCapsule* context = capsule.context;
        if (context != nullptr && (context->rect != nullptr || context->paintCanvas != nullptr))
            self->stalePointers_ = true;
        // Painting leaves before the check below, because a capsule that paints may rightly carry
        // a rectangle and a canvas; a run that hands back a value may not.
        if (executeFlag == 0)
            return indActiveCell::cellBehaviour(&self->context_, capsule, 0);
        if (capsule.rect != nullptr || capsule.paintCanvas != nullptr)
            self->stalePointers_ = true;
        // Recorded before onRun_ is called, so the callback already finds the current run counted
        // in runs_.
        self->runs_.push_back({capsule.cell, capsule.inputKind, capsule.eventCode, capsule.inputText});
        if (self->onRun_)
            self->onRun_();
        // Columns alternate: bit cells lie in the odd ones, the separators between them in the
        // even ones. Cell 3 is in column 5; row 1 holds the labels and row 3 the bits.
        return CellAnswer::kDone;
    }
    // Bit cell m of the built-in layout.
    static std::pair<int, int> BitCell(int m) { return {2 * m - 1, 3}; }
    // Whether anything is drawn inside bit cell m, above its bottom line.
    static bool Marked(cuiFBitsR& bits, int m)
    {
        cuiGrid& grid = *bits.Sheet()->Grid();
        const QImage image = grid.viewport()->grab().toImage();
        const QRect cell = grid.CellRect(BitCell(m).first, BitCell(m).second);
        // The pixel just inside the top left corner serves as the background, so the test works
        // with either kind of mark, as long as the mark stays clear of that corner.
        const QRgb background = image.pixel(cell.left() + 1, cell.top() + 1);
        for (int y = cell.top() + 1; y < cell.bottom() - 1; ++y)
            for (int x = cell.left() + 1; x < cell.right(); ++x)
                if (image.pixel(x, y) != background)
                    return true;
        return false;
    }
    void Key(cuiFBitsR& bits, int m, Qt::Key key)
    {
        // Selecting the cell alone must not toggle it; only the key that follows may.
        bits.Sheet()->SelectCell(BitCell(m).first, BitCell(m).second);
        QTest::keyClick(bits.Sheet()->Grid(), key);
    }
    static QPoint At(cuiFBitsR& bits, int m)
    {
        return bits.Sheet()->Grid()->CellRect(BitCell(m).first, BitCell(m).second).center();
    }
    void Click(cuiFBitsR& bits, int m)
    {
        // Mouse events go to the viewport, whose coordinates CellRect uses, while keys go to the
        // grid itself.
        QTest::mouseClick(bits.Sheet()->Grid()->viewport(), Qt::LeftButton, {}, At(bits, m));
    }

    // What a run carried, with the text copied, so a test can look at it after the run is over.
    // The cell pointer is only compared with the opener's.
    struct Run {
        const cmcCellObj* cell;
        InputKind inputKind = InputKind::kNone;
        int eventCode;
        std::string inputText;
    };
    std::vector<Run> runs_;
    std::function<void()> onRun_;
    bool stalePointers_ = false;
};

// Checks the text lines of the built-in layout first, then the sheet that comes from them: labels,
// cell ids, selectable cells, and that everything fits the window.
TEST_F(cuiFBitsRTest, TheBuiltInLayoutLabelsTheBitsOverOneCellEach)
{
    // The value row exactly, for one bit and for two: separators between bit cells only.
    EXPECT_EQ(cuiFBitsR::BuiltInLines(4, 4, 0)[8], "|{($eWh)^(%CL_FBits[1])}9|");
    // Bits 10 and 11 become cells 1 and 2: the cell index counts from the left and does not follow
    // the bit's number. Entry 8 of the lines describes sheet row 3, entry 6 row 1.
    EXPECT_EQ(cuiFBitsR::BuiltInLines(10, 11, 0)[8], "|{($eWh)^(%CL_FBits[1])}9|{($iQp)}|{($eWh)^(%CL_FBits[2])}9|");
    EXPECT_EQ(cuiFBitsR::BuiltInLines(10, 11, 0)[6], "|{($iChI)}10||{($iChI)}11|");

    // The label mode changes only the text over the cells. Ten becomes "0" or "A" by mode, and
    // mode 7 gives plain decimals, as kLabelDecimal does.
    struct Case {
        int first, last;
        std::uint8_t labelMode;
        std::vector<std::string> labels; // left to right
    } cases[] = {
        {0, 7, cuiFBitsR::kLabelCountDown, {"B7", "B6", "B5", "B4", "B3", "B2", "B1", "B0"}},
        {1, 10, cuiFBitsR::kLabelTenAsZero, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}},
        {9, 11, cuiFBitsR::kLabelHex, {"9", "A", "B"}},
        {9, 11, 7, {"9", "10", "11"}},
        {4, 4, cuiFBitsR::kLabelDecimal, {"4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " mode " << int(c.labelMode));
        ASSERT_EQ(cuiFBitsR::BuiltInLines(c.first, c.last, c.labelMode).size(), 32U);
        QPointer<cuiFBitsR> bits = Open(0, c.first, c.last, c.labelMode);
        ASSERT_NE(bits, nullptr);
        cuiSheet& sheet = *bits->Sheet();
        const int n = c.last - c.first + 1;
        // One column at the left edge, n bit cells and n - 1 separators make 2n; for eight bits
        // that is 16.
        ASSERT_EQ(sheet.ColCount(), 2 * n);
        for (int m = 1; m <= n; ++m) {
            const auto [col, row] = BitCell(m);
            EXPECT_EQ(sheet.CellAt(col, 1).GetDispText(), c.labels[static_cast<std::size_t>(m - 1)]);
            EXPECT_EQ(sheet.CellAt(col, row).cellId, CL_FBits);
            EXPECT_EQ(sheet.CellAt(col, row).index, m);
            EXPECT_TRUE(sheet.IsSelectable(col, row));
            // The last bit cell has no separator after it.
            if (m < n) {
                EXPECT_EQ(sheet.CellAt(col + 1, row).cellId, CL_Misc_QuarterPillar);
            }
        }
        EXPECT_EQ(sheet.Col(), 1) << "the cursor starts on the first bit";

        // Nothing clipped: every column and row shows, the buttons lie side by side inside.
        cuiGrid& grid = *sheet.Grid();
        EXPECT_LE(grid.ColumnSpan(0, sheet.ColCount()), grid.viewport()->width());
        EXPECT_EQ(grid.RowSpan(0, sheet.RowCount()), grid.viewport()->height()) << "no more, no less";
        EXPECT_EQ(bits->OkButton()->text().toStdString(), "OK");
        EXPECT_EQ(bits->CancelButton()->text().toStdString(), "Cancel");
        const QRect ok(bits->OkButton()->mapTo(bits->Form(), QPoint(0, 0)), bits->OkButton()->size());
        const QRect cancel(bits->CancelButton()->mapTo(bits->Form(), QPoint(0, 0)), bits->CancelButton()->size());
        // QRect::right() is the last pixel inside, hence the + 1; the gap between the buttons is 8
        // pixels.
        EXPECT_EQ(ok.right() + 1 + 8, cancel.left());
        EXPECT_GE(ok.left(), 5);
        EXPECT_LE(cancel.right() + 1, bits->Form()->width() - 5);
        EXPECT_LE(cancel.bottom() + 1, bits->Form()->height() - 5);
        if (c.first == 0)
            testsupport::Screenshot(bits->Form(), "klonra-bits");
        bits->CancelButton()->click();
        // The pop-up's object is expected to be gone once pending events have run; the QPointer
        // turns null when that happens.
        testsupport::FlushEvents();
        EXPECT_TRUE(bits.isNull());
    }
}

TEST_F(cuiFBitsRTest, BitCellsShowAndToggleTheirBitsAndOkHandsBackThePattern)
{
    // The mark mode must affect only the drawing, so both kinds go through the same steps and must
    // hand back the same pattern.
    for (const std::uint8_t markMode : {cuiFBitsR::kMarkLetter, cuiFBitsR::kMarkCheck}) {
        SCOPED_TRACE(int(markMode));
        runs_.clear();
        // Bits 25 and 22 are cells 1 and 4, by 26 - m.
        QPointer<cuiFBitsR> bits = Open(1 << 25 | 1 << 22, 0, 7, cuiFBitsR::kLabelCountDown, markMode);
        ASSERT_NE(bits, nullptr);
        EXPECT_TRUE(Marked(*bits, 1)) << "bit 25 is the first cell";
        EXPECT_FALSE(Marked(*bits, 2));
        EXPECT_FALSE(Marked(*bits, 3));
        EXPECT_TRUE(Marked(*bits, 4));

        // Space sets cell 3, which is bit 23, and the click clears cell 1, which is bit 25. Bit 22
        // is left as it was, giving 12582912.
        Key(*bits, 3, Qt::Key_Space);
        Click(*bits, 1);
        Key(*bits, 5, Qt::Key_A); // no toggle
        Beat();
        EXPECT_EQ(bits->Pattern(), 1 << 23 | 1 << 22);
        EXPECT_FALSE(Marked(*bits, 1));
        EXPECT_TRUE(Marked(*bits, 3));
        EXPECT_TRUE(runs_.empty()) << "nothing is handed back before OK";
        testsupport::Screenshot(bits->Form(),
                                markMode == cuiFBitsR::kMarkCheck ? "klonra-bits-check" : "klonra-bits-letter");

        bits->OkButton()->click();
        testsupport::FlushEvents();
        ASSERT_EQ(runs_.size(), 1U);
        // The pattern goes back to the cell that opened the pop-up, as a picked value in decimal
        // text. The event code is 0, so the cell does not take the run for a key press.
        EXPECT_EQ(runs_[0].cell, opener_.cell);
        EXPECT_EQ(runs_[0].inputKind, InputKind::kPicked);
        EXPECT_EQ(runs_[0].eventCode, 0);
        EXPECT_EQ(runs_[0].inputText, std::to_string(1 << 23 | 1 << 22));
        EXPECT_FALSE(stalePointers_);
        EXPECT_TRUE(bits.isNull());
    }
}

// Covers the ways mouse events can pair up. Each completed click must toggle once, a double click
// counts as a single tick, and a press released on another cell does nothing.
TEST_F(cuiFBitsRTest, EveryClickOnABitCellTicksItAsSpaceDoes)
{
    // Each way starts on bit cell 1, pattern 0, and ends with the pattern it should leave.
    struct Way {
        const char* name;
        std::function<void(cuiFBitsR&, QWidget&)> act;
        int pattern;
    } ways[] = {
        {"a click on another cell", [this](cuiFBitsR& b, QWidget&) { Click(b, 3); }, 1 << 23},
        {"a click on the current cell", [this](cuiFBitsR& b, QWidget&) { Click(b, 1); }, 1 << 25},
        {"two clicks", [this](cuiFBitsR& b, QWidget&) { Click(b, 2), Click(b, 2); }, 0},
        {"a click and Space on the same cell",
         [this](cuiFBitsR& b, QWidget&) { Click(b, 2), QTest::keyClick(b.Sheet()->Grid(), Qt::Key_Space); }, 0},
        {"a double click, as a window system sends it: one tick",
         [](cuiFBitsR& b, QWidget& v) {
             // Qt sends the second press of a double click as a double-click event in place of a
             // press, so the sequence is spelled out. Toggling on both halves would leave 0
             // instead of bit 24.
             QTest::mousePress(&v, Qt::LeftButton, {}, At(b, 2));
             QTest::mouseRelease(&v, Qt::LeftButton, {}, At(b, 2));
             QTest::mouseDClick(&v, Qt::LeftButton, {}, At(b, 2));
             QTest::mouseRelease(&v, Qt::LeftButton, {}, At(b, 2));
         },
         1 << 24},
        {"a double click on the current cell",
         [](cuiFBitsR& b, QWidget& v) {
             QTest::mousePress(&v, Qt::LeftButton, {}, At(b, 1));
             QTest::mouseRelease(&v, Qt::LeftButton, {}, At(b, 1));
             QTest::mouseDClick(&v, Qt::LeftButton, {}, At(b, 1));
             QTest::mouseRelease(&v, Qt::LeftButton, {}, At(b, 1));
         },
         1 << 25},
        {"a double click and a click",
         [this](cuiFBitsR& b, QWidget& v) {
             // The double click sets bit 24 and the separate click clears it again, so the merging
             // must end with the double click's own release.
             QTest::mousePress(&v, Qt::LeftButton, {}, At(b, 2));
             QTest::mouseRelease(&v, Qt::LeftButton, {}, At(b, 2));
             QTest::mouseDClick(&v, Qt::LeftButton, {}, At(b, 2));
             QTest::mouseRelease(&v, Qt::LeftButton, {}, At(b, 2));
             Click(b, 2);
         },
         0},
        {"a quick click on the next cell, a double click to the window system",
         [](cuiFBitsR& b, QWidget& v) {
             // The second half falls on another cell, so it is a click of its own there: cells 2
             // and 3 both end ticked, bits 24 and 23.
             QTest::mousePress(&v, Qt::LeftButton, {}, At(b, 2));
             QTest::mouseRelease(&v, Qt::LeftButton, {}, At(b, 2));
             QTest::mouseDClick(&v, Qt::LeftButton, {}, At(b, 3));
             QTest::mouseRelease(&v, Qt::LeftButton, {}, At(b, 3));
         },
         1 << 24 | 1 << 23},
        {"pressed on one cell, let go on another",
         [](cuiFBitsR& b, QWidget& v) {
             // A toggle needs press and release on the same cell; neither cell 2 nor cell 4
             // changes here.
             QTest::mousePress(&v, Qt::LeftButton, {}, At(b, 2));
             QTest::mouseRelease(&v, Qt::LeftButton, {}, At(b, 4));
         },
         0},
        // The press let go elsewhere ticked nothing, so the quick press after it is a click
        // of its own, not the second half of the earlier tick.
        {"a click, a press let go on another cell, then a quick click on the first",
         [this](cuiFBitsR& b, QWidget& v) {
             // The first click sets bit 24 and the last one clears it. If the final double-click
             // event were merged with the first click, the bit would stay set.
             Click(b, 2);
             QTest::mousePress(&v, Qt::LeftButton, {}, At(b, 2));
             QTest::mouseRelease(&v, Qt::LeftButton, {}, At(b, 4));
             QTest::mouseDClick(&v, Qt::LeftButton, {}, At(b, 2));
             QTest::mouseRelease(&v, Qt::LeftButton, {}, At(b, 2));
         },
         0},
        {"a click on a label",
         [](cuiFBitsR& b, QWidget& v) {
             // Row 1 holds the labels. A click there must not reach the bit cell in the same
             // column.
             QTest::mouseClick(&v, Qt::LeftButton, {}, b.Sheet()->Grid()->CellRect(BitCell(1).first, 1).center());
         },
         0},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QPointer<cuiFBitsR> bits = Open(0, 0, 7);
        ASSERT_NE(bits, nullptr);
        QWidget& viewport = *bits->Sheet()->Grid()->viewport();
        way.act(*bits, viewport);
        Beat();
        EXPECT_EQ(bits->Pattern(), way.pattern);
        // The shift binds tighter than the &, so this tests bit 26 - m alone. The drawn marks must
        // agree with the pattern in all eight cells, not just the clicked ones.
        for (int m = 1; m <= 8; ++m)
            EXPECT_EQ(Marked(*bits, m), (way.pattern & 1 << (26 - m)) != 0) << "cell " << m;
        if (way.pattern == 1 << 23)
            testsupport::Screenshot(bits->Form(), "klonra-bits-clicked");
        bits->CancelButton()->click();
        testsupport::FlushEvents();
    }
}

TEST_F(cuiFBitsRTest, OkEnterEndOfEditingAndOurOtherWindowsApplyCancellingWaysDoNot)
{
    // applies says whether the pattern is handed back, closes whether the pop-up goes away.
    // Switching to another program does neither, so the user can come back to the unfinished edit.
    struct Way {
        const char* name;
        std::function<void(cuiFBitsR&)> act;
        bool applies;
        bool closes;
    } ways[] = {
        {"OK", [](cuiFBitsR& b) { b.OkButton()->click(); }, true, true},
        {"Enter", [](cuiFBitsR& b) { QTest::keyClick(b.Sheet()->Grid(), Qt::Key_Return); }, true, true},
        {"end of editing", [this](cuiFBitsR&) { bus_->Send(EvEndEditing, 0, 0); }, true, true},
        {"the main window activated",
         [this](cuiFBitsR&) {
             main_->Form()->activateWindow();
             EXPECT_TRUE(testsupport::WaitUntil([this] { return main_->Form()->isActiveWindow(); }));
         },
         true, true},
        {"Cancel", [](cuiFBitsR& b) { b.CancelButton()->click(); }, false, true},
        {"Escape", [](cuiFBitsR& b) { QTest::keyClick(b.Sheet()->Grid(), Qt::Key_Escape); }, false, true},
        {"window closed", [](cuiFBitsR& b) { b.Form()->close(); }, false, true},
        {"another program activated", [](cuiFBitsR& b) { b.FocusWindowChanged(nullptr); }, false, false},
        // Last: the rows after it would have no sheet to open from.
        {"the opening sheet closed", [this](cuiFBitsR&) { main_->CloseSheet(); }, false, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        runs_.clear();
        QPointer<cuiFBitsR> bits = Open(0, 1, 10, cuiFBitsR::kLabelTenAsZero);
        ASSERT_NE(bits, nullptr);
        // Ticks the tenth cell, bit 16, so a way that applies hands back 65536 and an untouched
        // pattern of 0 cannot pass for it.
        Key(*bits, 10, Qt::Key_Space);
        way.act(*bits);
        Beat();
        EXPECT_EQ(runs_.size(), way.applies ? 1U : 0U);
        // The size check above does not stop the test, so an empty list must be kept from being
        // indexed.
        if (way.applies && !runs_.empty()) {
            EXPECT_EQ(runs_[0].inputText, std::to_string(1 << 16));
        }
        EXPECT_EQ(bits.isNull(), way.closes);
        // The end of editing takes what is still open, once, and nothing after a cancel.
        bus_->Send(EvEndEditing, 0, 0);
        Beat();
        // Ways that applied stay at one run, and ways that cancelled stay at none. The pop-up left
        // open by the switch to another program is applied only now, giving its one run.
        EXPECT_EQ(runs_.size(), way.applies || !way.closes ? 1U : 0U);
        EXPECT_TRUE(bits.isNull());
    }
}

// Taking the pattern can itself set off the events that normally apply it. The pop-up must hand it
// over once even when they arrive in the middle of that call.
TEST_F(cuiFBitsRTest, ACellRaisingAWindowWhileItTakesThePatternIsRunOnce)
{
    QPointer<cuiFBitsR> bits = Open(3, 0, 3);
    ASSERT_NE(bits, nullptr);
    // A box of the cell becomes the active window: the pop-up loses the activation while it
    // applies; an end of editing comes too.
    QWidget box;
    box.show();
    onRun_ = [&] {
        // Stops the callback from calling itself without end should a second run happen; the count
        // below then reports the failure.
        if (runs_.size() > 1)
            return;
        // Both calls arrive while the OK click is still being handled, and each of them alone
        // would apply an open pop-up.
        if (bits != nullptr)
            bits->FocusWindowChanged(box.windowHandle());
        bus_->Send(EvEndEditing, 0, 0);
    };
    bits->OkButton()->click();
    Beat();
    EXPECT_EQ(runs_.size(), 1U);
    EXPECT_TRUE(bits.isNull());
}

TEST_F(cuiFBitsRTest, RangesOfMoreThan26BitsOrNoneOpenNothingAndStrayBitCellsChangeNothing)
{
    // 0..25 is exactly 26 bits and opens; 0..26 is one too many and 7..6 has none. The width of
    // INT_MIN..INT_MAX does not fit an int, and a range ending at INT_MAX must not step past it
    // while counting.
    struct Case {
        int first, last;
        bool opens;
    } cases[] = {{0, 25, true}, {0, 26, false}, {7, 6, false}, {INT_MIN, INT_MAX, false}, {INT_MAX - 2, INT_MAX, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        QPointer<cuiFBitsR> bits = Open(0, c.first, c.last);
        ASSERT_EQ(bits != nullptr, c.opens);
        if (bits == nullptr)
            continue;
        // Reached only for ranges that opened, so the subtraction cannot overflow.
        const int n = c.last - c.first + 1;
        EXPECT_EQ(bits->Sheet()->ColCount(), 2 * n);
        // Ticks both ends of the range: 26 bits give bits 25 and 0, three bits give bits 25 and
        // 23.
        Key(*bits, n, Qt::Key_Space);
        Key(*bits, 1, Qt::Key_Space);
        EXPECT_EQ(bits->Pattern(), 1 << 25 | 1 << (26 - n));
        bits->CancelButton()->click();
        testsupport::FlushEvents();
    }

    // A sheet of the table: only CL_FBits[1] .. [26] have a bit.
    QPointer<cuiFBitsR> bits = Open(5, 1, 1, 0, 0, "GI_Sheet_Bits_Test");
    ASSERT_NE(bits, nullptr);
    // Columns 0, 2 and 1 hold indexes 0, 27 and 1. By 26 - m the first would be bit 26 and the
    // second a shift by -1, so both must be ignored; only index 1 sets a bit, bit 25.
    for (const int col : {0, 2, 1}) {
        bits->Sheet()->SelectCell(col, 0);
        QTest::keyClick(bits->Sheet()->Grid(), Qt::Key_Space);
    }
    // The 5 passed in has no cell on this sheet, yet its bits are kept beside the new one and
    // handed back: 33554437.
    EXPECT_EQ(bits->Pattern(), 1 << 25 | 5);
    bits->OkButton()->click();
    testsupport::FlushEvents();
    ASSERT_EQ(runs_.size(), 1U);
    EXPECT_EQ(runs_[0].inputText, std::to_string(1 << 25 | 5));
}

TEST_F(cuiFBitsRTest, TheCheckMarkFitsItsCell)
{
    // The mark's size follows the shorter side and it is centred along the longer one. The 20 by
    // 10 and 10 by 30 cells give the same shape, placed 5 pixels further left and 10 further down
    // relative to the cell's corner; the 16 by 16 cell gives a larger one.
    struct Case {
        QRect cell;
        std::array<QPoint, 6> mark;
    } cases[] = {
        {QRect(0, 0, 20, 10), {{{6, 3}, {6, 5}, {8, 8}, {13, 3}, {13, 2}, {8, 5}}}},
        {QRect(10, 20, 10, 30), {{{11, 33}, {11, 35}, {13, 38}, {18, 33}, {18, 32}, {13, 35}}}},
        {QRect(0, 0, 16, 16), {{{2, 6}, {2, 8}, {6, 13}, {13, 5}, {13, 3}, {6, 9}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cuiFBitsR::CheckMark(c.cell), c.mark) << c.cell.width() << "x" << c.cell.height();
}

TEST_F(cuiFBitsRTest, TheSeparatorsArePaintedGreyBelowTheirTop)
{
    QPointer<cuiFBitsR> bits = Open(0, 0, 3);
    ASSERT_NE(bits, nullptr);
    cuiGrid& grid = *bits->Sheet()->Grid();
    const QImage image = grid.viewport()->grab().toImage();
    // Column 2 of row 3 is the separator between bit cells 1 and 2.
    const QRect pillar = grid.CellRect(2, 3);
    // Without a real rectangle the pixel positions below would mean nothing, so the test stops
    // here.
    ASSERT_FALSE(pillar.isEmpty());
    // Only the separator's lower part is grey, so its bottom pixel must match and its top pixel
    // must not.
    EXPECT_EQ(QColor(image.pixel(pillar.left(), pillar.bottom())), QColor(0x80, 0x80, 0x80));
    EXPECT_NE(QColor(image.pixel(pillar.left(), pillar.top())), QColor(0x80, 0x80, 0x80));
}

} // namespace
