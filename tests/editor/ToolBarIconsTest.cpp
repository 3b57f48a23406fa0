// The tool bars of Klonra and KlonraXU48 on a light and on a dark desktop: every button's icon
// stands apart from the bar it is shown on.
#include "editor/app/cuiToolBar.h"
#include "tests/editor/KlonraFixture.h"
#include "tests/support/IconInk.h"
#include "tests/support/Palettes.h"
#include "unit48/frmMain.h"
#include "unit48/start.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QToolBar>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ToolBarIconsTest : public editortest::KlonraTest {
protected:
    void SetUp() override
    {
        KlonraTest::SetUp();
        xu48_.Profile().SetFullPath(Path("KlonraXU48.ini"));
    }

    xu48::XU48Program xu48_;
};

TEST_F(ToolBarIconsTest, EveryIconStandsApartFromItsBarOnLightAndDarkDesktops)
{
    BuildForm();
    xu48_.Start();
    xu48_.Window().show();
    struct Program {
        std::string name;
        QWidget* window;
        std::vector<QToolBar*> bars;
    };
    std::vector<QToolBar*> klonraBars;
    for (const QPointer<QToolBar>& row : main_->ToolBar()->Rows())
        klonraBars.push_back(row.data());
    const std::vector<Program> programs = {
        {"klonra", form_.get(), klonraBars},
        {"xu48", &xu48_.Window(), {xu48_.Window().findChild<QToolBar*>(QStringLiteral("Toolbar1"))}},
    };
    // The windows are up when the desktop's colours change, as a desktop's colour scheme can
    // change at any time.
    for (const testsupport::NamedPalette& desktop : testsupport::DesktopPalettes()) {
        testsupport::ApplicationPalette palette(desktop.palette);
        for (const Program& program : programs) {
            ASSERT_TRUE(testsupport::WaitForPalette(*program.window));
            QRect area;
            for (QToolBar* bar : program.bars) {
                ASSERT_NE(bar, nullptr) << program.name;
                area |= bar->geometry();
                const QColor background = bar->palette().color(bar->backgroundRole());
                int icons = 0;
                for (QAction* action : bar->actions()) {
                    if (action->icon().isNull())
                        continue;
                    ++icons;
                    const QImage shown = action->icon()
                                             .pixmap(bar->iconSize(), bar->devicePixelRatioF(), QIcon::Normal,
                                                     action->isChecked() ? QIcon::On : QIcon::Off)
                                             .toImage();
                    EXPECT_GE(testsupport::LegibleShare(shown, background), 0.85)
                        << desktop.name << " desktop, " << program.name << ": " << action->toolTip().toStdString();
                }
                EXPECT_GT(icons, 0) << program.name;
            }
            if (const char* shots = std::getenv("KLONRA_SCREENSHOTS"))
                program.window->grab(area).save(QString::fromLocal8Bit(shots) + "/7-" +
                                                QString::fromStdString(program.name + "-toolbar-" + desktop.name) +
                                                ".png");
        }
    }
}

} // namespace
