// The main object opens the display texts' editors for the cells: the text's editor on the
// text, all of it selected or the caret behind it, and the character editor on the glyph.
#include "tests/editor/KlonraFixture.h"

#include "core/cmcCellCapsule.h"
#include "editor/app/cuiMain.h"
#include "editor/segments/cuiFSegText.h"
#include "editor/segments/cuiSegEdit.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>

#include <cstdint>
#include <string>

using namespace klonra;

namespace {

class cuiMainEditorsTest : public editortest::KlonraTest {};

TEST_F(cuiMainEditorsTest, TheMainObjectOpensTheDisplayTextsEditors)
{
    const cmcCellCapsule capsule;
    const struct {
        const char* text;
        bool selectAll;
        int selectionStart;
    } cases[] = {
        {"CH 1", true, 0},
        {"x", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        main_->OpenDisplayTextEditor(capsule, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                                     c.selectAll, 8, nullptr);
        QPointer<cuiFSegText> editor = cuiFSegText::Opened();
        ASSERT_FALSE(editor.isNull());
        EXPECT_EQ(editor->Memo()->toPlainText().toStdString(), text);
        EXPECT_EQ(editor->Memo()->textCursor().selectionStart(), c.selectionStart);
        EXPECT_EQ(editor->Memo()->textCursor().position(), static_cast<int>(text.size()));
        editor->Cancel();
        testsupport::FlushEvents();
    }

    main_->OpenCharacterEditor(capsule, 0x2D18);
    QPointer<cuiSegEdit> character = cuiSegEdit::Opened();
    ASSERT_FALSE(character.isNull());
    EXPECT_EQ(character->Character().Pattern(), 0x2D18);
    character->CancelButton()->click();
    testsupport::FlushEvents();
}

} // namespace
