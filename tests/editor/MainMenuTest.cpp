// The shipped main menu in the program's window, used as a user does: with the mouse on its
// items and from the keyboard.
#include "tests/editor/KlonraFixture.h"

#include "editor/sheets/cuiMenu.h"
#include "editor/app/cuiTree.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"

#include "editor/app/cuiToolBar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <string>
#include <vector>

using namespace klonra;

namespace {

class MainMenuTest : public editortest::KlonraTest {
protected:
    void SetUp() override
    {
        KlonraTest::SetUp();
        ASSERT_TRUE(BuildActiveForm());
    }
    void TearDown() override
    {
        // A menu left open would keep its grab into the next test.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        KlonraTest::TearDown();
    }

    // The top-level item whose caption is the given one.
    QAction* TopItem(const char* caption) const
    {
        for (QAction* item : form_->menuBar()->actions())
            if (item->text() == QLatin1String(caption))
                return item;
        return nullptr;
    }
    // Opens a menu of the menu bar with a mouse click and waits until it shows.
    QMenu* OpenWithMouse(const char* caption)
    {
        QAction* top = TopItem(caption);
        if (top == nullptr || top->menu() == nullptr)
            return nullptr;
        QMenuBar* bar = form_->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        return Until([&] { return top->menu()->isVisible(); }) ? top->menu() : nullptr;
    }
    // Clicks an item of an open menu and waits until the menu has closed.
    bool ClickItem(QMenu* menu, QAction* item)
    {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        return Until([&] { return !menu->isVisible(); });
    }
    static std::vector<std::string> Captions(const QMenu& menu)
    {
        std::vector<std::string> captions;
        for (const QAction* item : menu.actions())
            if (item->isVisible())
                captions.push_back(item->isSeparator() ? "-" : item->text().toStdString());
        return captions;
    }
};

// The clone speed is switched both ways from the Port menu, which checks the item of the
// speed in use.
TEST_F(MainMenuTest, ThePortMenuSwitchesTheCloneSpeedBothWays)
{
    environ_->ComSpeedHigh = 0;
    for (const int speed : {0, 1, 0}) {
        SCOPED_TRACE(speed);
        QMenu* port = OpenWithMouse("&Port");
        ASSERT_NE(port, nullptr);
        std::vector<QAction*> items(2, nullptr);
        for (QAction* item : port->actions())
            if (const cmcCellObj* cell = cuiMenu::CellOf(item);
                cell != nullptr && cell->cellId == CL_Menu_Port_SpeedHigh)
                items.at(static_cast<std::size_t>(cell->index)) = item;
        ASSERT_NE(items[0], nullptr) << "an item for the normal speed";
        ASSERT_NE(items[1], nullptr);
        EXPECT_EQ(items[0]->text().toStdString(), "&Normal Speed");
        ASSERT_TRUE(ClickItem(port, items[static_cast<std::size_t>(speed)]));
        EXPECT_EQ(environ_->ComSpeedHigh, speed);
        EXPECT_EQ(items[0]->isChecked(), speed == 0);
        EXPECT_EQ(items[1]->isChecked(), speed == 1);
    }
}

// The Edit menu mirrors the current cell's pop-up menu whether it is opened with the mouse or
// from the keyboard.
TEST_F(MainMenuTest, TheEditMenuMirrorsTheCellsMenuHoweverItOpens)
{
    main_->OpenSheetByName("[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0");
    cuiSheet* sheet = main_->CurrentSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->FocusGrid();
    ASSERT_TRUE(Until([&] { return sheet->Grid()->hasFocus() && sheet->ContextMenu() != nullptr; }));
    const std::vector<std::string> mirrored{"&Edit...",    "-", "&Copy",  "&Paste",  "-",      "Carry &Up",
                                            "Carry Do&wn", "-", "C&lear", "&Delete", "&Insert"};
    QAction* edit = TopItem("&Edit");
    ASSERT_NE(edit, nullptr);
    QMenu* menu = edit->menu();
    ASSERT_NE(menu, nullptr);

    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(Until([&] { return menu->isVisible(); }));
    // What a posted refresh or a late focus change would do to the open menu has happened.
    Beat();
    EXPECT_EQ(Captions(*menu), mirrored) << "opened from the keyboard";
    QTest::keyClick(menu, Qt::Key_Escape);
    QTest::keyClick(form_->menuBar(), Qt::Key_Escape);
    ASSERT_TRUE(Until([&] { return !menu->isVisible() && sheet->Grid()->hasFocus(); }));

    ASSERT_EQ(OpenWithMouse("&Edit"), menu);
    Beat();
    EXPECT_EQ(Captions(*menu), mirrored) << "opened with the mouse";
    menu->close();
    ASSERT_TRUE(Until([&] { return !menu->isVisible(); }));

    // The menu bar that hands the keyboard on to the tree, not back to the grid, takes the
    // sheet's menu with it.
    QTest::keyClick(sheet->Grid(), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(Until([&] { return menu->isVisible(); }));
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(Until([&] { return !menu->isVisible(); }));
    QWidget* tree = main_->Tree()->View()->viewport();
    QTest::mouseClick(tree, Qt::LeftButton, {}, QPoint(tree->width() / 2, tree->height() - 4));
    EXPECT_TRUE(Until([&] { return sheet->ContextMenu() == nullptr; }));
    EXPECT_TRUE(std::none_of(menu->actions().begin(), menu->actions().end(),
                             [](const QAction* item) { return item->text() == "&Copy"; }));
}

// Separators are lines: none carries the "-" of its body line as a caption, in the main
// menu nor in a cell's pop-up menu.
TEST_F(MainMenuTest, SeparatorsCarryNoText)
{
    main_->OpenSheetByName("[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0");
    cuiSheet* sheet = main_->CurrentSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->FocusGrid();
    ASSERT_TRUE(Until([&] { return sheet->ContextMenu() != nullptr; }));
    int separators = 0;
    std::vector<QWidget*> levels{form_->menuBar(), sheet->PopupMenu()};
    while (!levels.empty()) {
        QWidget* level = levels.back();
        levels.pop_back();
        for (QAction* item : level->actions()) {
            if (item->menu() != nullptr && item->menu() != level)
                levels.push_back(item->menu());
            if (item->isSeparator()) {
                ++separators;
                EXPECT_TRUE(item->text().isEmpty()) << "a separator with the caption " << item->text().toStdString();
            }
        }
    }
    EXPECT_GE(separators, 8) << "the File, Port and pop-up menus' separators, and the mirrored ones";
}

// File Exit from each place a user can run it: the window closes while the menu, the bar or
// the tree that ran it is still on the stack (and is freed with the window), and the settings
// are written as after any close. The tool bar and the tree get an Exit of their own here.
enum class ExitFrom { MenuBar, ToolBar, Tree };

class ExitTest : public MainMenuTest, public testing::WithParamInterface<ExitFrom> {
protected:
    std::vector<std::string> ExtraTableLines() const override
    {
        std::vector<std::string> lines{"#GI_ToolBar_Main_Body", "New{(%CL_Menu_File_New)(ImageIndex=0)}",
                                       "Exit{(%CL_Menu_File_Exit)}"};
        // The shipped tree with a second top-level node that exits.
        const std::vector<std::string> shipped = TableLines();
        const auto body = std::find(shipped.begin(), shipped.end(), "#GI_Tree_Main_Body");
        const auto end =
            std::find_if(body + 1, shipped.end(), [](const std::string& line) { return line.rfind('#', 0) == 0; });
        lines.insert(lines.end(), body, end);
        lines.push_back("+Exit{(%CL_Menu_File_Exit)}");
        return lines;
    }
};

TEST_P(ExitTest, ExitClosesTheWindowAndWritesTheSettings)
{
    form_->resize(700, 500);
    switch (GetParam()) {
    case ExitFrom::MenuBar: {
        QMenu* file = OpenWithMouse("&File");
        ASSERT_NE(file, nullptr);
        const QList<QAction*> items = file->actions();
        const auto exit = std::find_if(items.begin(), items.end(), [](QAction* item) {
            const cmcCellObj* cell = cuiMenu::CellOf(item);
            return cell != nullptr && cell->cellId == CL_Menu_File_Exit;
        });
        ASSERT_NE(exit, items.end());
        ASSERT_TRUE(ClickItem(file, *exit));
        break;
    }
    case ExitFrom::ToolBar: {
        const cuiToolBar* bar = main_->ToolBar();
        ASSERT_EQ(bar->Buttons().size(), 2u);
        QWidget* button = bar->Rows().at(0)->widgetForAction(bar->Buttons()[1].action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
    case ExitFrom::Tree: {
        QTreeWidget* view = main_->Tree()->View();
        ASSERT_EQ(view->topLevelItemCount(), 2);
        QTreeWidgetItem* exit = view->topLevelItem(1);
        view->scrollToItem(exit);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(exit).center());
        break;
    }
    }
    ASSERT_TRUE(Until([this] { return !form_->isVisible(); }));
    EXPECT_EQ(main_->Menu(), nullptr);
    const std::string settings = SettingsLeft();
    EXPECT_NE(settings.find("\"Width\"=dword:000002bc"), std::string::npos) << settings;
}

std::string SenderName(const testing::TestParamInfo<ExitFrom>& param)
{
    switch (param.param) {
    case ExitFrom::MenuBar:
        return "MenuBar";
    case ExitFrom::ToolBar:
        return "ToolBar";
    case ExitFrom::Tree:
        break;
    }
    return "Tree";
}

INSTANTIATE_TEST_SUITE_P(Senders, ExitTest, testing::Values(ExitFrom::MenuBar, ExitFrom::ToolBar, ExitFrom::Tree),
                         SenderName);

} // namespace
