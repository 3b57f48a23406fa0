// Tool bars built from small text tables: gaps, line breaks, pressed and disabled buttons.
#include "tests/editor/KlonraFixture.h"

#include "editor/app/cuiToolBar.h"

#include <QAction>
#include <QToolBar>

using namespace klonra;

namespace {

// Builds tool bars from table lines that the fixture adds, then checks the button list, the rows
// and the Qt actions. Buttons() follows the order of the body lines, so a test addresses a button
// by the position of its line. State moves both ways: changed settings reach the bar through a
// refresh event on the bus, and a triggered action runs its cell, which changes the settings.
class cuiToolBarTest : public editortest::KlonraTest {
protected:
    std::vector<std::string> ExtraTableLines() const override
    {
        return {
            "#Test_Bar_BasicCell",
            "{}",
            "#Test_Bar_Body",
            "COM 1{(%CL_Menu_Port_Com[1])(ImageIndex=3)}",
            "-",
            "COM 2{(%CL_Menu_Port_Com[2])(ImageIndex=4)}",
            "/",
            "Recent{(%CL_Menu_File_Recent[3])}",
            "Pressed{(%CL_Menu_File_Open)(Flag0=1)}",
            "#Empty_Bar_BasicCell",
            "{}",
            "#Empty_Bar_Body",
            "#",
        };
    }
};

TEST_F(cuiToolBarTest, ButtonsGapsAndLineBreaks)
{
    QMainWindow window;
    cuiToolBar bar(&window, context_, "Test_Bar", {});
    bar.Build();
    // Six body lines give six entries. The line break takes index 3, so Recent is 4 and Pressed is
    // 5, yet it adds no action: the rows hold 3 and 2.
    ASSERT_EQ(bar.Buttons().size(), 6u);
    EXPECT_EQ(bar.Rows().size(), 2u) << "\"/\" starts a new row";
    EXPECT_EQ(bar.Buttons()[0].action->toolTip().toStdString(), "COM 1");
    EXPECT_EQ(bar.Buttons()[1].cell, nullptr) << "a gap";
    EXPECT_EQ(bar.Rows()[0]->widgetForAction(bar.Buttons()[1].action)->width(), 8);
    EXPECT_EQ(bar.Rows()[0]->actions().size(), 3);
    EXPECT_EQ(bar.Rows()[1]->actions().size(), 2);

    cuiToolBar empty(&window, context_, "Empty_Bar", {});
    empty.Build();
    EXPECT_TRUE(empty.Buttons().empty());
}

TEST_F(cuiToolBarTest, RefreshPressesAndDisables)
{
    QMainWindow window;
    cuiToolBar bar(&window, context_, "Test_Bar", {});
    bar.Build();
    environ_->ComPort = 2;
    // The bar is already built, so the new port has to reach its buttons through this event.
    bus_->Send(EvRefreshToolBar, 0, 0);
    EXPECT_FALSE(bar.Buttons()[0].action->isChecked());
    EXPECT_TRUE(bar.Buttons()[2].action->isChecked()) << "Flag0: pressed";
    EXPECT_FALSE(bar.Buttons()[4].action->isEnabled()) << "Flag2: disabled";
    // A flag the behaviour set once does not stick to the next evaluation.
    environ_->ComPort = 1;
    // The button stands for Recent[3], the fourth entry, so it takes four files to enable it.
    environ_->Recent.InsertTop("/x/y.kcl");
    environ_->Recent.InsertTop("/x/z.kcl");
    environ_->Recent.InsertTop("/x/w.kcl");
    environ_->Recent.InsertTop("/x/v.kcl");
    bus_->Send(EvRefreshToolBar, 0, 0);
    EXPECT_TRUE(bar.Buttons()[0].action->isChecked());
    EXPECT_FALSE(bar.Buttons()[2].action->isChecked());
    EXPECT_TRUE(bar.Buttons()[4].action->isEnabled());
    // A flag the text table sets stays.
    EXPECT_TRUE(bar.Buttons()[5].action->isChecked());
}

TEST_F(cuiToolBarTest, AClickRunsTheCell)
{
    BuildForm();
    cuiToolBar bar(form_.get(), context_, "Test_Bar", {});
    bar.Build();
    bar.Buttons()[2].action->trigger();
    EXPECT_EQ(environ_->ComPort, 2);
    // The test sends no refresh, so the click itself has to lead to the pressed state.
    EXPECT_TRUE(bar.Buttons()[2].action->isChecked());
}

} // namespace
