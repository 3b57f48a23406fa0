// Menus built from small text tables, kept in step with their cells, and rebuilt by events.
#include "tests/editor/KlonraFixture.h"

#include "editor/sheets/cuiMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

using namespace klonra;

namespace {

class cuiMenuTest : public editortest::KlonraTest {
protected:
    std::vector<std::string> ExtraTableLines() const override
    {
        return {
            "#Test_Menu_BasicCell",
            "{}",
            "#Test_Menu_Body",
            "+&Top",
            " +&Tool Bar\t{(%CL_Menu_View_ToolBar:Ctrl+T)}",
            " +-",
            " +First{(%CL_Menu_File_Recent[0])}",
            " +Second{(%CL_Menu_File_Recent[1])}",
            " +Third{(%CL_Menu_File_Recent[2])}",
            "+&Other{(%CL_Menu_Edit_Top)}",
            " +Old{(%CT_PopupMenu.CL_PMenu_NoItem)}",
            "+Plain",
            "#Test_Sub_BasicCell",
            "{}",
            "#Test_Sub_Body",
            "+Copy{(%CT_PopupMenu.CL_PMenu_Copy)}",
            "+Paste{(%CT_PopupMenu.CL_PMenu_Paste)}",
        };
    }
    void SetUp() override
    {
        KlonraTest::SetUp();
        menu_ = std::make_unique<cuiMenu>(&window_, window_.menuBar(), context_, "Test_Menu");
        menu_->Build();
    }
    void TearDown() override
    {
        menu_.reset();
        KlonraTest::TearDown();
    }
    QList<QAction*> Top() const { return window_.menuBar()->actions(); }
    QList<QAction*> Items(int top) const { return Top()[top]->menu()->actions(); }

    QMainWindow window_;
    std::unique_ptr<cuiMenu> menu_;
};

TEST_F(cuiMenuTest, BodyLevelsCaptionsSeparatorsAndShortcuts)
{
    ASSERT_EQ(Top().size(), 3);
    EXPECT_EQ(Top()[0]->text().toStdString(), "&Top");
    ASSERT_NE(Top()[0]->menu(), nullptr);
    ASSERT_EQ(Items(0).size(), 5);
    EXPECT_EQ(Items(0)[0]->text().toStdString(), "&Tool Bar");
    EXPECT_EQ(Items(0)[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    EXPECT_TRUE(Items(0)[1]->isSeparator());
    EXPECT_EQ(Top()[2]->menu(), nullptr) << "an item without sub-items is no sub-menu";
    EXPECT_EQ(menu_->FindItem(CL_Menu_Edit_Top), Top()[1]);
    EXPECT_EQ(menu_->FindItem(CL_Menu_File_Recent), Items(0)[2]);
}

TEST_F(cuiMenuTest, RefreshCopiesTheCellFlagsOntoTheItems)
{
    environ_->Toolbar = 1;
    environ_->Recent.InsertTop(Path("a.kcl"));
    menu_->Refresh();
    EXPECT_TRUE(Items(0)[0]->isChecked()) << "Flag0: checked";
    EXPECT_EQ(Items(0)[2]->text().toStdString(), "&1 a.kcl") << "Flag3: the display text is the caption";
    EXPECT_TRUE(Items(0)[2]->isEnabled());
    EXPECT_FALSE(Items(0)[3]->isVisible()) << "Flag1: hidden";
    EXPECT_FALSE(Items(0)[3]->isEnabled()) << "Flag2: disabled";

    // Every refresh starts from clear flags: what a cell no longer says goes away.
    environ_->Toolbar = 0;
    environ_->Recent.Clear();
    menu_->Refresh();
    EXPECT_FALSE(Items(0)[0]->isChecked());
    EXPECT_TRUE(Items(0)[2]->isVisible()) << "entry 0 stays visible, disabled";
    EXPECT_FALSE(Items(0)[2]->isEnabled());
}

TEST_F(cuiMenuTest, AClickRunsTheCellAndRefreshesMenuAndToolBar)
{
    BuildForm();
    environ_->Toolbar = 1;
    Items(0)[0]->trigger();
    EXPECT_EQ(environ_->Toolbar, 0);
    EXPECT_FALSE(Items(0)[0]->isChecked());
}

TEST_F(cuiMenuTest, SubMenusAreReplacedByEvents)
{
    // EvClearSubmenu for a cell id no item carries changes nothing.
    bus_->Send(EvClearSubmenu, 0, CL_Help_About);
    EXPECT_EQ(Items(1).size(), 1);
    bus_->Send(EvClearSubmenu, 0, CL_Menu_Edit_Top);
    EXPECT_TRUE(Items(1).isEmpty());

    // EvRebuildSubmenu: the host's items under the item, served by the host's click, which
    // finds the item's cell; a refresh asks the host's sheet for the context.
    QMenu popup;
    const cmcCellObj* clicked = nullptr;
    auto host = std::make_unique<cuiMenu>(&window_, &popup, context_, "Test_Sub",
                                          [&](cuiMenu&, QAction* item) { clicked = cuiMenu::CellOf(item); });
    bus_->SendText(EvRebuildSubmenu, reinterpret_cast<std::intptr_t>(host.get()), CL_Menu_Edit_Top, "Test_Sub");
    ASSERT_EQ(Items(1).size(), 2);
    EXPECT_EQ(Items(1)[1]->text().toStdString(), "Paste");
    Items(1)[1]->trigger();
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(clicked->cellId, CL_PMenu_Paste);
    std::vector<std::intptr_t> asked;
    auto listen = [](void* data, const cmcEvent& event) {
        if (event.type == EvAskCurrentCell)
            static_cast<std::vector<std::intptr_t>*>(data)->push_back(event.pointer);
    };
    bus_->AddListener(listen, &asked);
    menu_->Refresh();
    bus_->RemoveListener(listen, &asked);
    EXPECT_NE(std::find(asked.begin(), asked.end(), reinterpret_cast<std::intptr_t>(&popup)), asked.end())
        << "the mirrored items ask the host's sheet";
    // The items belong to the host's root: they go with it.
    EXPECT_EQ(Items(1)[0]->parent(), &popup);

    // A host that is gone by the time its event arrives is ignored, and so are clicks on the
    // items it served.
    bus_->Send(EvClearSubmenu, 0, CL_Menu_Edit_Top);
    bus_->PostText(EvRebuildSubmenu, reinterpret_cast<std::intptr_t>(host.get()), CL_Menu_Edit_Top, "Test_Sub");
    host.reset();
    Beat(); // the bus delivers the event
    EXPECT_TRUE(Items(1).isEmpty());
}

} // namespace
