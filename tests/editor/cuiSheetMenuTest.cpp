// A sheet's pop-up menu in the program's window: built from the current cell's menu entry into
// the grid's menu, offered to the main menu (EvClearSubmenu, EvRebuildSubmenu), asked for its cell
// (EvAskCurrentCell), running the current cell with the item's command, and let go when the grid
// loses the focus.
#include "tests/editor/KlonraFixture.h"
#include "tests/editor/LetteredChannels.h"

#include "core/BankTable.h"
#include "editor/sheets/cuiMenu.h"
#include "editor/app/cuiTree.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <tuple>

using namespace klonra;

namespace {

using editortest::KlonraTest;

struct Seen {
    std::vector<std::tuple<int, std::intptr_t, std::string>> events; // 9, 10, 11: number, int, text
    std::vector<cmcCellCapsule> runs;

    static void OnEvent(void* data, const cmcEvent& event)
    {
        if (event.type == EvRefreshMenuItems || event.type == EvClearSubmenu || event.type == EvRebuildSubmenu)
            static_cast<Seen*>(data)->events.emplace_back(event.type, event.integer, std::string(event.Text()));
    }
    static CellAnswer Behaviour(void* data, cmcCellCapsule& capsule, int executeFlag)
    {
        if (executeFlag == 1)
            static_cast<Seen*>(data)->runs.push_back(capsule);
        return CellAnswer::kDone;
    }
};

std::vector<std::string> Captions(const QMenu& menu)
{
    std::vector<std::string> captions;
    for (const QAction* action : menu.actions())
        captions.push_back(action->text().toStdString());
    return captions;
}

TEST_F(KlonraTest, TheCurrentCellsPopUpMenuServesTheSheetWhileItHasTheFocus)
{
    ASSERT_TRUE(BuildActiveForm());
    Seen seen;
    bus_->AddListener(&Seen::OnEvent, &seen);
    main_->OpenSheetByName("GI_Sheet_Menu");
    cuiSheet* sheet = main_->CurrentSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetBehaviour(&Seen::Behaviour, &seen);
    seen.events.clear();
    sheet->FocusGrid();
    ASSERT_TRUE(sheet->Grid()->hasFocus());
    ASSERT_NE(sheet->ContextMenu(), nullptr);
    EXPECT_EQ(Captions(*sheet->PopupMenu()), (std::vector<std::string>{"Copy", "Paste"}));
    using Event = std::tuple<int, std::intptr_t, std::string>;
    EXPECT_EQ(seen.events,
              (std::vector<Event>{
                  {EvClearSubmenu, 15, ""}, {EvRebuildSubmenu, 15, "GI_PMenu_Test"}, {EvRefreshMenuItems, 0, ""}}));

    // Asked with its menu, the sheet answers with a copy of its current cell; asked with
    // another menu, it keeps quiet.
    const cmcEvAnswers answers = bus_->Ask(EvAskCurrentCell, reinterpret_cast<std::intptr_t>(sheet->PopupMenu()), 0);
    ASSERT_EQ(answers.size(), 1u);
    const auto* cell = std::any_cast<cmcCellObj>(&answers[0].object);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetCellId(), (cmcCellKey{CT_Mch, CL_Mch_Text, 1}));
    EXPECT_NE(cell, &sheet->CellAt(0, 0));
    EXPECT_TRUE(bus_->Ask(EvAskCurrentCell, reinterpret_cast<std::intptr_t>(form_.get()), 0).empty());

    // An item runs the current cell with its command. (Its state is the cell behaviour's: with
    // an empty clipboard Paste is disabled, so it is enabled here to be clicked.)
    sheet->PopupMenu()->actions()[1]->setEnabled(true);
    sheet->PopupMenu()->actions()[1]->trigger();
    testsupport::FlushEvents(); // the item runs once the menu has let go of it
    ASSERT_EQ(seen.runs.size(), 1u);
    EXPECT_EQ(seen.runs[0].eventCode, 0);
    EXPECT_EQ(seen.runs[0].popupCommand, CL_PMenu_Paste);
    EXPECT_EQ(seen.runs[0].cell, &sheet->CellAt(0, 0));

    // A cell without a menu empties it; the cell with one builds it again.
    QTest::keyClick(sheet->Grid(), Qt::Key_Right);
    EXPECT_EQ(sheet->ContextMenu(), nullptr);
    EXPECT_TRUE(sheet->PopupMenu()->actions().isEmpty());
    QTest::keyClick(sheet->Grid(), Qt::Key_Left);
    EXPECT_EQ(Captions(*sheet->PopupMenu()), (std::vector<std::string>{"Copy", "Paste"}));

    // Losing the focus lets the menu go.
    seen.events.clear();
    main_->Tree()->View()->setFocus();
    EXPECT_EQ(sheet->ContextMenu(), nullptr);
    EXPECT_TRUE(sheet->PopupMenu()->actions().isEmpty());
    EXPECT_EQ(seen.events, (std::vector<Event>{{EvClearSubmenu, 15, ""}, {EvRefreshMenuItems, 0, ""}}));

    // Back in the grid, the menu is built anew into the same pop-up, and a right-click opens it
    // with the new menu's items: nothing of the one let go is asked as it opens.
    sheet->FocusGrid();
    ASSERT_TRUE(Until([&] { return sheet->Grid()->hasFocus() && sheet->ContextMenu() != nullptr; }));
    QMenu* popup = sheet->PopupMenu();
    const QPoint at = sheet->Grid()->CellRect(sheet->Col(), sheet->Row()).center();
    QTest::mousePress(sheet->Grid()->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(sheet->Grid()->viewport(), Qt::RightButton, {}, at);
    ASSERT_TRUE(Until([&] { return popup->isVisible(); }));
    EXPECT_EQ(Captions(*popup), (std::vector<std::string>{"Copy", "Paste"}));
    popup->close();
    ASSERT_TRUE(Until([&] { return !popup->isVisible(); }));
    bus_->RemoveListener(&Seen::OnEvent, &seen);
}

// The row's menu, as the pop-up or as the Edit menu, offers what the row it opens on allows,
// however the cursor came there: Carry Up is disabled on a bank's first channel only.
TEST_F(KlonraTest, TheRowsMenuFollowsTheRowItOpensOn)
{
    ImageSpan image(main_->WorkingEeprom().Data(), static_cast<std::size_t>(main_->WorkingEeprom().Size()));
    SetBankChCount(image, 0, 10);
    for (int i = 0; i < 10; ++i)
        channeltest::FillChannel(image, i, 'W', true);
    ASSERT_TRUE(BuildActiveForm());
    main_->OpenSheetByName("[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0");
    cuiSheet* sheet = main_->CurrentSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->FocusGrid();
    ASSERT_TRUE(Until([&] { return sheet->Grid()->hasFocus() && sheet->ContextMenu() != nullptr; }));
    QWidget* grid = sheet->Grid()->viewport();
    // The middle of the channel's receive frequency.
    auto at = [&](int channel) {
        for (int row = 0; row < sheet->RowCount(); ++row)
            for (int col = 0; col < sheet->ColCount(); ++col)
                if (sheet->CellAt(col, row).GetCellId() == cmcCellKey{CT_Mch, CL_Mch_FreqR, channel})
                    return sheet->Grid()->CellRect(col, row).center();
        ADD_FAILURE() << "no row for channel " << channel;
        return QPoint();
    };
    auto carryUp = [](QMenu& menu) -> QAction* {
        for (QAction* item : menu.actions())
            if (const cmcCellObj* cell = cuiMenu::CellOf(item); cell != nullptr && cell->cellId == CL_PMenu_CarryUp)
                return item;
        return nullptr;
    };
    QAction* editTop = form_->menuBar()->actions().at(1);
    ASSERT_EQ(cuiMenu::CellOf(editTop)->cellId, CL_Menu_Edit_Top);
    QMenu* edit = editTop->menu();

    struct Case {
        int from;
        int to;
        bool enabled;
    } cases[] = {{0, 5, true}, {5, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from channel 1-" + std::to_string(c.from + 1) + " to 1-" + std::to_string(c.to + 1));
        // The right button on the row.
        QTest::mouseClick(grid, Qt::LeftButton, {}, at(c.from));
        QTest::mousePress(grid, Qt::RightButton, {}, at(c.to));
        QTest::mouseRelease(grid, Qt::RightButton, {}, at(c.to));
        QMenu* popup = sheet->PopupMenu();
        ASSERT_TRUE(Until([&] { return popup->isVisible(); }));
        ASSERT_NE(carryUp(*popup), nullptr);
        EXPECT_EQ(carryUp(*popup)->isEnabled(), c.enabled) << "in the pop-up";
        popup->close();
        ASSERT_TRUE(Until([&] { return !popup->isVisible(); }));

        // The Edit menu after a click on the row.
        QTest::mouseClick(grid, Qt::LeftButton, {}, at(c.from));
        QTest::mouseClick(grid, Qt::LeftButton, {}, at(c.to));
        QTest::mouseClick(form_->menuBar(), Qt::LeftButton, {}, form_->menuBar()->actionGeometry(editTop).center());
        ASSERT_TRUE(Until([&] { return edit->isVisible(); }));
        ASSERT_NE(carryUp(*edit), nullptr);
        EXPECT_EQ(carryUp(*edit)->isEnabled(), c.enabled) << "in the Edit menu";
        edit->close();
        ASSERT_TRUE(Until([&] { return !edit->isVisible() && sheet->Grid()->hasFocus(); }));
    }
}

} // namespace
