// The icons of the programs on a light and on a dark desktop, at the normal scale and at twice
// it: every tool-bar button's icon stands apart from its bar, every tree image from the tree,
// and each About box's icon from the box.
#include "core/cmcEvent.h"
#include "editor/app/cuiAboutBox.h"
#include "editor/app/cuiToolBar.h"
#include "platform/widgets/IconView.h"
#include "tests/editor/KlonraFixture.h"
#include "tests/support/IconInk.h"
#include "tests/support/Palettes.h"
#include "unit42/frmAbout.h"
#include "unit48/frmAbout.h"
#include "unit48/frmMain.h"
#include "unit48/start.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdlib>
#include <optional>
#include <set>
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

// The device pixel ratios a window is painted at: a normal screen and one scaled twice.
constexpr qreal kRatios[] = {1.0, 2.0};

// What a widget paints of itself, without any background, at a device pixel ratio.
QImage Painted(QWidget& widget, qreal ratio)
{
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void SaveShot(QWidget& widget, const std::string& name)
{
    if (const char* shots = std::getenv("KLONRA_SCREENSHOTS"))
        widget.grab().save(QString::fromLocal8Bit(shots) + "/" + QString::fromStdString(name) + ".png");
}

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
                    // As the style asks for it on a screen of that ratio.
                    for (const qreal ratio : kRatios) {
                        const QImage shown = action->icon()
                                                 .pixmap(bar->iconSize(), ratio, QIcon::Normal,
                                                         action->isChecked() ? QIcon::On : QIcon::Off)
                                                 .toImage();
                        EXPECT_GE(testsupport::LegibleShare(shown, background), 0.85)
                            << desktop.name << " desktop at " << ratio << "x, " << program.name << ": "
                            << action->toolTip().toStdString();
                    }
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

// The tree takes the desktop's colours, and the images the drawings that suit them, also when
// the colour scheme changes while the program runs.
TEST_F(ToolBarIconsTest, TheTreeFollowsTheDesktopsColours)
{
    BuildForm();
    QTreeWidget& view = *main_->Tree()->View();
    for (const testsupport::NamedPalette& desktop : testsupport::DesktopPalettes()) {
        testsupport::ApplicationPalette palette(desktop.palette);
        ASSERT_TRUE(testsupport::WaitForPalette(*form_));
        const QPalette& shown = view.viewport()->palette();
        const QColor background = shown.color(view.viewport()->backgroundRole());
        EXPECT_EQ(background, desktop.palette.color(QPalette::Base)) << desktop.name;
        EXPECT_GE(testsupport::ContrastRatio(shown.color(QPalette::Text), background), 4.5) << desktop.name;
        for (QTreeWidgetItem* node : main_->Tree()->Nodes())
            EXPECT_GE(testsupport::LegibleShare(node->icon(0).pixmap(view.iconSize(), 1.0).toImage(), background), 0.85)
                << desktop.name << ": " << node->text(0).toStdString();
    }
}

// The windows built on a desktop of the palette named by the parameter, as the program starts
// on it.
class DesktopIconsTest : public ToolBarIconsTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        for (const testsupport::NamedPalette& desktop : testsupport::DesktopPalettes())
            if (desktop.name == GetParam())
                palette_.emplace(desktop.palette);
        ASSERT_TRUE(palette_.has_value());
        ToolBarIconsTest::SetUp();
    }
    void TearDown() override
    {
        ToolBarIconsTest::TearDown();
        palette_.reset();
    }

    std::optional<testsupport::ApplicationPalette> palette_;
};

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopIconsTest, testing::Values("light", "dark"));

// Every image of the tree, with the error and the warning mark too, on the tree's background.
TEST_P(DesktopIconsTest, EveryTreeImageStandsApartFromTheTree)
{
    BuildForm();
    cuiTree& tree = *main_->Tree();
    QTreeWidget& view = *tree.View();
    view.expandAll();
    std::vector<QTreeWidgetItem*> nodes = tree.Nodes();
    ASSERT_GE(nodes.size(), 4u);
    const auto shown = [&view](QTreeWidgetItem* node, qreal ratio) {
        return node->icon(0).pixmap(view.iconSize(), ratio).toImage();
    };
    // As it fills the node's place on the screen, pixel for pixel.
    const auto filled = [&view, &shown](QTreeWidgetItem* node, qreal ratio) {
        return shown(node, ratio)
            .scaled(view.iconSize() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_ARGB32);
    };
    // Two nodes marked, one with each mark, and the banks shown in the four states.
    std::vector<QImage> unmarked;
    for (QTreeWidgetItem* node : {nodes[1], nodes[2]})
        for (const qreal ratio : kRatios)
            unmarked.push_back(filled(node, ratio));
    tree.Mark(nodes[1], {cuiTree::CellOf(nodes[1])->text}, cuiTree::kErrorOverlay);
    tree.Mark(nodes[2], {cuiTree::CellOf(nodes[2])->text}, cuiTree::kWarningOverlay);
    auto before = unmarked.begin();
    for (QTreeWidgetItem* node : {nodes[1], nodes[2]})
        for (const qreal ratio : kRatios)
            EXPECT_NE(filled(node, ratio), *before++)
                << ratio << "x: the mark shows on " << node->text(0).toStdString();
    int bankImage = 4;
    std::set<int> images;
    for (QTreeWidgetItem* node : nodes) {
        if (cuiTree::ImageOf(node) >= 4 && bankImage <= 7)
            tree.SetImage(node, bankImage++);
        images.insert(cuiTree::ImageOf(node));
    }
    EXPECT_EQ(images, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "the tree shows every image";
    const QColor background = view.viewport()->palette().color(view.viewport()->backgroundRole());
    for (QTreeWidgetItem* node : nodes)
        for (const qreal ratio : kRatios) {
            EXPECT_GE(testsupport::LegibleShare(shown(node, ratio), background), 0.85)
                << ratio << "x: " << node->text(0).toStdString() << ", image " << cuiTree::ImageOf(node) << ", mark "
                << cuiTree::OverlayOf(node);
        }
    SaveShot(view, "5-tree-" + GetParam());
}

// The program icons that Klonra's and KlonraXU48's About boxes show stand apart from the box,
// as the box paints them. They are drawn at 48 pixels and shown at 32, where their one-pixel
// outline partly blends into the box: a little less stands apart than of a tool-bar image
// shown at its own size. (KlonraXU42's box shows the style's own information icon.)
TEST_P(DesktopIconsTest, EveryAboutBoxIconStandsApartFromTheBox)
{
    BuildForm();
    xu48_.Start();
    bus_->Post(EvShowAbout, 0, 0);
    Beat();
    cuiAboutBox* klonra = main_->AboutBox();
    ASSERT_NE(klonra, nullptr);
    xu48::frmAbout xu48(&xu48_.Window());
    xu48.show();
    xu42::frmAbout xu42(nullptr);
    xu42.show();
    const struct {
        std::string name;
        QWidget* box;
        QWidget* icon; // none: the style's
    } boxes[] = {
        {"klonra", klonra->Form(), klonra->Icon()},
        {"xu48", &xu48, xu48.imgAboutIcon()},
        {"xu42", &xu42, nullptr},
    };
    for (const auto& about : boxes) {
        const QColor background = about.box->palette().color(about.box->backgroundRole());
        for (const qreal ratio : kRatios)
            if (about.icon != nullptr) {
                EXPECT_GE(testsupport::LegibleShare(Painted(*about.icon, ratio), background), 0.8)
                    << ratio << "x: " << about.name;
            }
        SaveShot(*about.box, "5-" + about.name + "-about-" + GetParam());
    }
    klonra->Button()->click();
    testsupport::FlushEvents();
}

} // namespace
