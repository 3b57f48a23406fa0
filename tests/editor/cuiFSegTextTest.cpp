// The display-text editor: its ways to apply and to cancel, once each, the character sheet,
// and the display-text cell that opens it.
#include "tests/editor/SegFixture.h"

#include "editor/segments/SegPainter.h"
#include "editor/segments/SegTextCells.h"
#include "editor/segments/cuiFSegText.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "editor/sheets/TextPlacement.h"
#include "platform/widgets/WindowActivation.h"
#include "tests/support/WaitUntil.h"

#include <QImage>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <functional>
#include <string>

using namespace klonra;

namespace {

// What is drawn in area in another colour than its background.
QRect Drawn(const QImage& picture, const QRect& area, const QColor& background)
{
    QRect drawn;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixelColor(x, y) != background)
                drawn |= QRect(x, y, 1, 1);
    return drawn;
}

class cuiFSegTextTest : public segtest::SegTest {
protected:
    // The cell behaviour: the display-text cell on field_.
    static CellAnswer Store(void* data, cmcCellCapsule& capsule, int)
    {
        auto* self = static_cast<cuiFSegTextTest*>(data);
        ++self->runs_;
        EXPECT_EQ(capsule.inputKind, InputKind::kPicked);
        EXPECT_EQ(capsule.eventCode, 0);
        EXPECT_TRUE(capsule.paintCanvas == nullptr && capsule.rect == nullptr)
            << "painting pointers of the opening paint";
        if (self->duringRun)
            self->duringRun();
        bool handled = false;
        return SegTextCells::DisplayText(self->host_, capsule, self->Field(), 8, nullptr, false, handled)
                   ? CellAnswer::kPopupOpened
                   : CellAnswer::kDone;
    }
    std::uint8_t* Field() { return reinterpret_cast<std::uint8_t*>(field_.data()); }
    cuiFSegText& Open(const std::string& text = "AB", bool selectAll = true)
    {
        const std::vector<std::uint8_t> buffer(text.begin(), text.end());
        return *new cuiFSegText(capsule_, context_, &cuiFSegTextTest::Store, this, buffer, selectAll, 8, nullptr,
                                host_.DisplayCharacter());
    }
    static std::string MemoText(const cuiFSegText& editor) { return editor.Memo()->toPlainText().toStdString(); }

    std::string field_ = "AB      ";
    int runs_ = 0;
    std::function<void()> duringRun;
};

TEST_F(cuiFSegTextTest, EveryWayToApplyOrCancelRunsTheCellOnceOrNever)
{
    struct Case {
        const char* name;
        std::function<void(cuiFSegText&)> act;
        bool applied;
    } cases[] = {
        {"OK", [](cuiFSegText& e) { e.OkButton()->click(); }, true},
        {"Enter in the memo", [](cuiFSegText& e) { QTest::keyClick(e.Memo(), Qt::Key_Return); }, true},
        {"another window of ours",
         [this](cuiFSegText& e) {
             platform::WindowActivation::ReportActivated(e.Form());
             platform::WindowActivation::ReportActivated(main_.get());
         },
         true},
        {"another window of ours, by the window system",
         [this](cuiFSegText& e) {
             ASSERT_TRUE(testsupport::WaitUntil([&] { return e.Form()->isActiveWindow(); }));
             main_->activateWindow();
             ASSERT_TRUE(testsupport::WaitUntil([&] { return main_->isActiveWindow(); }));
         },
         true},
        {"a file, clone or print action", [this](cuiFSegText&) { bus_.Send(EvEndEditing, 0, 0); }, true},
        {"Cancel", [](cuiFSegText& e) { e.CancelButton()->click(); }, false},
        {"Escape in the memo", [](cuiFSegText& e) { QTest::keyClick(e.Memo(), Qt::Key_Escape); }, false},
        {"the cell's sheet closing",
         [this](cuiFSegText&) { bus_.Send(EvSheetClosing, 0, reinterpret_cast<std::intptr_t>(grid_)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field_ = "AB      ";
        runs_ = 0;
        QPointer<cuiFSegText> editor = &Open();
        editor->Memo()->setPlainText("A%%%10");
        EXPECT_EQ(editor->Buffer(), (std::vector<std::uint8_t>{'A', '%', 0x10}));
        c.act(*editor);
        testsupport::FlushEvents();
        EXPECT_TRUE(editor.isNull());
        EXPECT_EQ(runs_, c.applied ? 1 : 0);
        EXPECT_EQ(field_, c.applied ? std::string("A%\x10     ") : std::string("AB      "));
    }
}

TEST_F(cuiFSegTextTest, ItStaysOpenForOtherProgramsAndOtherSheets)
{
    QPointer<cuiFSegText> editor = &Open();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return editor->Form()->isActiveWindow(); }));
    platform::WindowActivation::ReportActivated(nullptr); // another program
    bus_.Send(EvSheetClosing, 0, 12345);
    testsupport::FlushEvents();
    EXPECT_EQ(runs_, 0);
    ASSERT_FALSE(editor.isNull());
    editor->Cancel();
}

// A box shown while the cell stores the text takes the activation: that applies nothing more.
TEST_F(cuiFSegTextTest, ApplyingActivatesAnotherWindowAndStillAppliesOnce)
{
    QPointer<cuiFSegText> editor = &Open();
    platform::WindowActivation::ReportActivated(editor->Form());
    duringRun = [this] { platform::WindowActivation::ReportActivated(main_.get()); };
    editor->OkButton()->click();
    testsupport::FlushEvents();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(runs_, 1);
}

// Picked and typed characters go in at the caret in their typed form, so each stays itself.
TEST_F(cuiFSegTextTest, TheCharacterSheetInsertsAtTheCaret)
{
    QPointer<cuiFSegText> editor = &Open("41");
    testsupport::FlushEvents();
    testsupport::Screenshot(editor->Form(), "klonra-segtext-editor");
    QTextCursor cursor = editor->Memo()->textCursor();
    cursor.setPosition(0);
    editor->Memo()->setTextCursor(cursor);
    cuiSheet& sheet = *editor->Sheet();
    ASSERT_EQ(sheet.CellAt(0, 0).index, 0x10);
    ASSERT_EQ(sheet.CellAt(1, 2).index, 0x31);

    QTest::keyClick(sheet.Grid(), '%');
    EXPECT_EQ(MemoText(*editor), "%%41");
    sheet.SelectCell(0, 0);
    QTest::keyClick(sheet.Grid(), Qt::Key_Space);
    EXPECT_EQ(MemoText(*editor), "%%%1041");
    sheet.SelectCell(1, 2);
    sheet.RunCell(1, 2, cmcCellCapsule::kClickSelected, 0, nullptr);
    EXPECT_EQ(MemoText(*editor), "%%%10141");
    EXPECT_EQ(editor->Buffer(), (std::vector<std::uint8_t>{'%', 0x10, '1', '4', '1'}));

    QTest::keyClick(sheet.Grid(), Qt::Key_Return);
    testsupport::FlushEvents();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(field_, "%\x10"
                      "141   ");
}

// The character sheet shows whole rows of glyphs, each kept off its cell's edges, with the
// cursor on the character the caret stands behind; and the window has a title.
TEST_F(cuiFSegTextTest, TheCharacterSheetShowsWholeRowsWithTheCursorOnTheText)
{
    struct Case {
        const char* text;
        bool selectAll;
        int cursor; // the character of the current cell
    } cases[] = {
        {"41", true, '4'}, {"41", false, '1'}, {"", false, ' '}, {"A\xC8", false, ' '}, // not in the sheet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QPointer<cuiFSegText> editor = &Open(c.text, c.selectAll);
        EXPECT_FALSE(editor->Form()->windowTitle().isEmpty());
        cuiSheet& sheet = *editor->Sheet();
        cuiGrid& grid = *sheet.Grid();
        const QRect shown = grid.viewport()->rect();
        EXPECT_EQ(shown.height(), grid.RowSpan(grid.TopRow(), grid.TopRow() + grid.VisibleRowCount()));
        EXPECT_EQ(shown.width(), grid.ColumnSpan(0, grid.ColCount()));
        EXPECT_EQ(sheet.CellAt(grid.Col(), grid.Row()).index, c.cursor);

        const QImage picture = grid.viewport()->grab().toImage();
        // What is drawn on a cell: what differs from its background, seen at its corner.
        auto ink = [&](int col, int row) {
            const QRect cell = grid.CellRect(col, row);
            return Drawn(picture, cell, picture.pixelColor(cell.topLeft()));
        };
        const QRect current = grid.CellRect(grid.Col(), grid.Row());
        EXPECT_TRUE(shown.contains(current));
        if (c.cursor != ' ') {
            EXPECT_FALSE(ink(grid.Col(), grid.Row()).isEmpty()) << "the highlight stands on a glyph";
        }
        int glyphs = 0;
        for (int row = grid.TopRow(); row < grid.TopRow() + grid.VisibleRowCount(); ++row) {
            const QRect drawn = ink(0, row);
            if (!drawn.isEmpty()) {
                ++glyphs;
                EXPECT_GE(drawn.left(), grid.CellRect(0, row).left() + 4) << "row " << row;
            }
        }
        EXPECT_GT(glyphs, 0);
        editor->Cancel();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return editor.isNull(); }));
    }
}

// The character table and the preview keep their characters the sheet's text margin off every
// side of their frames, on an ordinary screen and on one of twice the resolution: the outer
// characters do not run into a frame.
TEST_F(cuiFSegTextTest, TheTableAndThePreviewKeepAMarginInsideTheirFrames)
{
    // The widget drawn at a device pixel ratio: its picture in device pixels.
    auto render = [](QWidget& widget, double ratio) {
        QImage image(widget.size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(widget.palette().color(QPalette::Window));
        widget.render(&image);
        image.setDevicePixelRatio(1);
        return image;
    };
    const int margin = kCellTextMargin;
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        // The caret behind the last 8: the current cell is inside the table, off its edges.
        QPointer<cuiFSegText> editor = &Open("88888888", false);

        // The preview: the text from its top left corner, as high as the frame allows.
        QWidget& preview = *editor->Preview();
        const QImage shown = render(preview, ratio);
        const int edge = static_cast<int>(ratio); // the frame: one pixel all round
        const QRect inside = shown.rect().adjusted(edge, edge, -edge, -edge);
        const QRect text = Drawn(shown, inside, shown.pixelColor(inside.topLeft()));
        ASSERT_FALSE(text.isEmpty());
        struct Gap {
            const char* side;
            int pixels;
        };
        for (const Gap& gap : {Gap{"left", text.left() - inside.left()}, Gap{"top", text.top() - inside.top()},
                               Gap{"bottom", inside.bottom() - text.bottom()}}) {
            SCOPED_TRACE(gap.side);
            EXPECT_GE(gap.pixels, margin * ratio);
            EXPECT_LE(gap.pixels, (margin + 2) * ratio) << "the margins of the preview are even";
        }

        // The table: every character but the current one's, in the whole rows in view.
        cuiGrid& grid = *editor->Sheet()->Grid();
        const QImage table = render(*grid.viewport(), ratio);
        const QColor background = table.pixelColor(0, 0);
        QRect drawn;
        for (int row = grid.TopRow(); row < grid.TopRow() + grid.VisibleRowCount(); ++row)
            for (int col = 0; col < grid.ColCount(); ++col)
                if (col != grid.Col() || row != grid.Row()) {
                    const QRect cell = grid.CellRect(col, row);
                    drawn |= Drawn(table, QRect(cell.topLeft() * ratio, cell.size() * ratio), background);
                }
        ASSERT_FALSE(drawn.isEmpty());
        const QRect frame = table.rect(); // the viewport ends at the frame
        for (const Gap& gap :
             {Gap{"left", drawn.left() - frame.left()}, Gap{"top", drawn.top() - frame.top()},
              Gap{"right", frame.right() - drawn.right()}, Gap{"bottom", frame.bottom() - drawn.bottom()}}) {
            SCOPED_TRACE(gap.side);
            EXPECT_GE(gap.pixels, margin * ratio);
        }
        editor->Cancel();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return editor.isNull(); }));
    }
}

// The preview draws its frame and glyphs in the colour of the window's text, so that a dark
// palette shows them too.
TEST_F(cuiFSegTextTest, ThePreviewDrawsInTheWindowTextColour)
{
    QPointer<cuiFSegText> editor = &Open("88");
    QPalette dark = editor->Form()->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(250, 250, 250));
    editor->Form()->setPalette(dark);
    const QImage picture = editor->Preview()->grab().toImage();
    auto lit = [&](const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += picture.pixelColor(x, y) == QColor(250, 250, 250) ? 1 : 0;
        return count;
    };
    EXPECT_GT(lit(picture.rect().adjusted(2, 2, -2, -2)), 0) << "the glyphs";
    EXPECT_EQ(lit(QRect(0, 0, 1, picture.height())), picture.height()) << "the frame";
    editor->Cancel();
}

TEST_F(cuiFSegTextTest, TheDisplayTextCellStoresTypedTextAndOpensTheEditorOnKeys)
{
    struct Typed {
        int kind;
        bool zeroTerminated;
        std::string field;
    } typed[] = {
        {0, false, "AB      "},
        {1, false, "x%      "},
        {2, false, "x%      "},
        {2, true, std::string("x%\0\0\0\0\0\0", 8)},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.kind);
        field_ = "AB      ";
        capsule_.inputKind = static_cast<InputKind>(t.kind);
        capsule_.inputText = "x%%";
        capsule_.paintCanvas = nullptr;
        bool handled = true;
        EXPECT_EQ(SegTextCells::DisplayText(host_, capsule_, Field(), 8, nullptr, t.zeroTerminated, handled),
                  t.kind != 0);
        EXPECT_EQ(field_, t.field);
    }
    capsule_.inputKind = InputKind::kNone;

    struct Key {
        int key;
        std::string memo; // "": no editor
        int selectionStart, caret;
    } keys[] = {
        {'x', "x", 1, 1},     {'%', "%%", 2, 2}, {cmcCellCapsule::kExecute, "A%%B", 0, 4},
        {'\b', "A%%B", 0, 4}, {0x1B, ""},        {0x7F, ""},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.key);
        field_ = "A%B     ";
        capsule_.eventCode = k.key;
        bool handled = false;
        EXPECT_FALSE(SegTextCells::DisplayText(host_, capsule_, Field(), 8, nullptr, false, handled));
        EXPECT_EQ(handled, !k.memo.empty());
        QPointer<cuiFSegText> editor = cuiFSegText::Opened();
        if (k.memo.empty()) {
            EXPECT_TRUE(editor.isNull());
            continue;
        }
        ASSERT_FALSE(editor.isNull());
        EXPECT_EQ(MemoText(*editor), k.memo);
        EXPECT_EQ(editor->Memo()->textCursor().selectionStart(), k.selectionStart);
        EXPECT_EQ(editor->Memo()->textCursor().position(), k.caret);
        editor->Cancel();
        testsupport::FlushEvents();
    }
}

} // namespace
