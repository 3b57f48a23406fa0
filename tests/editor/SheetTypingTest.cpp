// Typing on the shipped sheets of the real main window as a keyboard types: every key goes to
// the widget that has the focus, and a capital or a shifted symbol comes with its Shift key
// pressed before it and released after it. What the editor took reaches the image whole.
#include "core/CellIdNames.h"
#include "core/datCh.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "tests/editor/KlonraFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

using namespace klonra;

namespace {

class SheetTypingTest : public editortest::KlonraTest {
protected:
    void SetUp() override
    {
        KlonraTest::SetUp();
        ASSERT_TRUE(BuildActiveForm());
    }
    std::vector<std::uint8_t> Bytes(int at, int count) const
    {
        const std::uint8_t* image = main_->WorkingEeprom().Data();
        return {image + at, image + at + count};
    }
    // One key down and up, each to the widget that has the focus at that moment.
    static void Stroke(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
    }
    static void Type(const std::string& text)
    {
        for (const char c : text) {
            const bool shifted =
                (c >= 'A' && c <= 'Z') || std::string("!\"#$%&()*+:<>?@^_{|}~").find(c) != std::string::npos;
            const QString typed(QChar::fromLatin1(c));
            const auto key = static_cast<Qt::Key>(QChar::fromLatin1(c).toUpper().unicode());
            if (!shifted) {
                Stroke(key, Qt::NoModifier, typed);
                continue;
            }
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
            QApplication::sendEvent(target, &shiftDown);
            Stroke(key, Qt::ShiftModifier, typed);
            target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
            QApplication::sendEvent(target, &shiftUp);
        }
    }
};

TEST_F(SheetTypingTest, ShiftedCharactersTypedIntoTheEditorAreStoredWhole)
{
    constexpr int kDtmfAutodial = 1000; // DTMF memory 0: name, 12 bytes of digits, the count
    struct Case {
        const char* sheet;
        int category;
        int cellId;
        const char* typed;
        int at;
        std::vector<std::uint8_t> stored;
    } cases[] = {
        {"[St_Common]GI_Sheet_Common",
         CT_Null,
         CL_Comm_CloneComment1,
         "SHOP TEST",
         448,
         {'S', 'H', 'O', 'P', ' ', 'T', 'E', 'S', 'T', ' ', ' ', ' ', ' ', ' ', ' ', ' '}},
        {"GI_Sheet_DTMF",
         CT_DTMF,
         CL_Dtmf_Code,
         "12*#5",
         kDtmfAutodial + 8,
         {0x12, 0xEF, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        main_->OpenSheetByName(c.sheet);
        cuiSheet* sheet = main_->CurrentSheet();
        ASSERT_NE(sheet, nullptr);
        sheet->FocusGrid();
        sheet->JumpTo(c.category, c.cellId, 0);
        ASSERT_EQ(QApplication::focusWidget(), sheet->Grid());
        Type(c.typed);
        EXPECT_EQ(sheet->Editor()->toPlainText().toStdString(), c.typed) << "all of it in one editor";
        Stroke(Qt::Key_Return, Qt::NoModifier, "\r");
        EXPECT_FALSE(sheet->EditorOpen());
        EXPECT_EQ(Bytes(c.at, static_cast<int>(c.stored.size())), c.stored);
    }
}

// A modifier pressed and released alone leaves the editor open with the keyboard: Alt as Shift
// and Ctrl. Alt with a letter still opens that letter's menu.
TEST_F(SheetTypingTest, AModifierAloneStaysInTheEditorAndAltWithALetterOpensItsMenu)
{
    main_->OpenSheetByName("[St_Common]GI_Sheet_Common");
    cuiSheet* sheet = main_->CurrentSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->FocusGrid();
    sheet->JumpTo(CT_Null, CL_Comm_CloneComment1, 0);
    Type("AB");
    ASSERT_TRUE(sheet->EditorOpen());
    for (const Qt::Key modifier : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt}) {
        SCOPED_TRACE(QKeySequence(modifier).toString().toStdString());
        // As a keyboard sends it: the press carries the key's own modifier, the release not.
        QTest::keyClick(QApplication::focusWidget(), modifier);
        EXPECT_TRUE(sheet->EditorOpen());
        EXPECT_EQ(QApplication::focusWidget(), sheet->Editor());
    }
    Type("c");
    EXPECT_EQ(sheet->Editor()->toPlainText().toStdString(), "ABc") << "the letter after Alt is typed";

    QMenu* clone = nullptr;
    for (QAction* item : form_->menuBar()->actions())
        if (item->text() == QLatin1String("&Clone"))
            clone = item->menu();
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(Until([&] { return clone->isVisible(); })) << "Alt+C opens the Clone menu";
    clone->close();
    ASSERT_TRUE(Until([&] { return !clone->isVisible(); }));
}

// Alt with a letter closes the editor (what was typed is kept) and the menu bar takes the
// keyboard. When the bar lets it go, after Escape or a command chosen in the menu, the keys come
// back to the sheet, where the arrow keys move the cursor again.
TEST_F(SheetTypingTest, TheKeysComeBackToTheSheetWhenAMenuOpenedFromTheEditorCloses)
{
    main_->OpenSheetByName("[St_Common]GI_Sheet_Common");
    cuiSheet* sheet = main_->CurrentSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(environ_->ComPort, 2);
    constexpr int kComment = 448; // the first clone comment
    struct Case {
        const char* leaving;
        const char* typed;
        Qt::Key menu;
        std::vector<Qt::Key> inTheMenu;
    } cases[] = {
        // The first Escape closes the menu and leaves its title lit on the bar; the second
        // leaves the bar.
        {"with Escape", "AB", Qt::Key_C, {Qt::Key_Escape, Qt::Key_Escape}},
        {"by a command (Port, COM 2)", "CD", Qt::Key_P, {Qt::Key_2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaving);
        sheet->FocusGrid();
        sheet->JumpTo(CT_Null, CL_Comm_CloneComment1, 0);
        Type(c.typed);
        ASSERT_TRUE(sheet->EditorOpen());
        QTest::keyClick(QApplication::focusWidget(), c.menu, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu is open";
        for (const Qt::Key key : c.inTheMenu) {
            QWidget* popup = QApplication::activePopupWidget();
            QTest::keyClick(popup != nullptr ? popup : QApplication::focusWidget(), key);
        }
        testsupport::FlushEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu is closed";
        // A desktop gives the activation back to the window when its menu closes; offscreen,
        // nobody does. The window then gives the keyboard to the widget that last had it.
        form_->activateWindow();
        ASSERT_TRUE(Until([this] { return form_->isActiveWindow(); }));
        EXPECT_FALSE(sheet->EditorOpen());
        EXPECT_EQ(Bytes(kComment, 2), std::vector<std::uint8_t>(c.typed, c.typed + 2)) << "the text is kept";
        EXPECT_EQ(QApplication::focusWidget(), sheet->Grid());
        const int row = sheet->Row();
        Stroke(Qt::Key_Down, Qt::NoModifier, "");
        EXPECT_GT(sheet->Row(), row) << "Down moves the cursor";
    }
    EXPECT_EQ(environ_->ComPort, 2) << "the command ran";
}

// A fast typist (or a program typing for one) sends every key before the program has drawn
// anything: the first key opens the cell's editor, a pop-up one in a window of its own that the
// window system gives the keyboard to only later. Every key, the first and those that come while
// the editor opens, reaches that editor in its order. Here too a new window gets the keyboard
// only once events are processed, and the keys come before that.
TEST_F(SheetTypingTest, AQuickBurstTypedOnACellReachesItsEditorWhole)
{
    const auto channel = [this] {
        datCh record(ImageSpan(main_->WorkingEeprom().Data(), static_cast<std::size_t>(main_->WorkingEeprom().Size())));
        record.Load(datCh::kKindMchLmr, 0);
        return record;
    };
    const std::vector<std::uint8_t> typedName{'1', '5', '1', '.', '0', '2', '5', ' '};
    constexpr const char* kBank = "[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0";
    struct Case {
        const char* kind;
        const char* sheet;
        int category;
        int cellId;
        int index;
        std::vector<Qt::Key> keys;
        std::function<void()> check;
    };
    // With a slip put right: the Backspace too reaches the editor, not a sheet of it.
    const std::vector<Qt::Key> frequency{Qt::Key_1, Qt::Key_5, Qt::Key_1,         Qt::Key_Period, Qt::Key_0,
                                         Qt::Key_2, Qt::Key_6, Qt::Key_Backspace, Qt::Key_5,      Qt::Key_Return};
    const Case cases[] = {
        {"in-place editor (receive frequency)", kBank, CT_Mch, CL_Mch_FreqR, 0, frequency,
         [&] { EXPECT_EQ(channel().rxFreq, 151025000); }},
        {"display-text pop-up (channel name)", kBank, CT_Mch, CL_Mch_Text, 0, frequency,
         [&] {
             const datCh record = channel();
             EXPECT_EQ(std::vector<std::uint8_t>(record.name.begin(), record.name.end()), typedName);
         }},
        {"display-text pop-up (bank name)", "GI_Sheet_Memory_CH_Top", CT_BankOp, CL_Mch_BankText, 1, frequency,
         [&] { EXPECT_EQ(Bytes(648, 8), typedName); }},
        // Narrow (the width the frequency gave the channel), then the entry above it.
        {"list pop-up (width)",
         kBank,
         CT_Mch,
         CL_Mch_Nar,
         0,
         {Qt::Key_Return, Qt::Key_Up, Qt::Key_Return},
         [&] { EXPECT_EQ(channel().option & 1, 0) << "Wide"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        main_->OpenSheetByName(c.sheet);
        ASSERT_TRUE(Settle());
        cuiSheet* sheet = main_->CurrentSheet();
        ASSERT_NE(sheet, nullptr);
        form_->activateWindow();
        ASSERT_TRUE(Until([this] { return form_->isActiveWindow(); }));
        sheet->FocusGrid();
        sheet->JumpTo(c.category, c.cellId, c.index);
        ASSERT_EQ(QApplication::focusWidget(), sheet->Grid());
        for (const Qt::Key key : c.keys) {
            const QString text = key == Qt::Key_Return        ? QString("\r")
                                 : key == Qt::Key_Backspace   ? QString("\b")
                                 : key >= 0x20 && key <= 0x7E ? QString(QChar(key))
                                                              : QString();
            Stroke(key, Qt::NoModifier, text);
        }
        testsupport::FlushEvents();
        c.check();
    }
}

} // namespace
