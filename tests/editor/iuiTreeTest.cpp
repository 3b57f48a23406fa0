// The navigation tree: levels, marks and how they are drawn, bank images and captions, the
// change delay.
#include "tests/editor/KlonraFixture.h"

#include "core/BankTable.h"
#include "editor/app/iuiTree.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include <utility>

using namespace klonra;

namespace {

// An icon of one colour, drawn at the normal size and at twice it: a whole square, or for a
// mark only the bottom left quarter of it.
QIcon Square(const QColor& colour, bool mark)
{
    QIcon icon;
    // Both sizes are stored so that a request for 16 pixels finds a pixmap of its own at scale 1
    // and at scale 2, with no stretching to blur the sampled pixels.
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // At size 16 a mark covers x 0 to 7 and y 8 to 15; at size 32 it covers x 0 to 15 and y 16
        // to 31. The rest stays transparent, so an image below it shows through.
        painter.fillRect(mark ? QRect(0, size / 2, size / 2, size / 2) : pixmap.rect(), colour);
        // Painting ends before the icon takes its copy; the painter itself lives on to the end of
        // the loop body.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

class iuiTreeTest : public editortest::KlonraTest {
protected:
    // The spaces before the plus sign give the level: none for Root, one for Child, two for
    // Grandchild. Three nodes share Sheet_Bank, so Node() needs the whole text after "CallSheet:"
    // to tell them apart, as in "[St_ChBank]Sheet_Bank,Bank 1".
    std::vector<std::string> ExtraTableLines() const override
    {
        return {
            "#Test_Tree_BasicCell",
            "{(%CallSheet)}",
            "#Test_Tree_Body",
            "+Root{(%CallSheet:Sheet_Root)}",
            " +Child{(%CallSheet:Sheet_Child)}",
            "  +Grandchild{(%CallSheet:Sheet_Grand)}",
            " +Bank 0{(%CallSheet:[St_ChBank]Sheet_Bank,Bank 0)}",
            " +Bank 1{(%CallSheet:[St_ChBank]Sheet_Bank,Bank 1)}",
            " +Odd{(%CallSheet:[St_ChBank]Sheet_Bank,Ba)}",
            "+Second{(%CallSheet:Sheet_Second)}",
        };
    }
    void SetUp() override
    {
        KlonraTest::SetUp();
        // The icon list is empty: these tests read image and overlay numbers, not pixels. The one
        // test that looks at pixels builds its own tree with icons.
        tree_ = std::make_unique<iuiTree>(&panel_, context_, "Test_Tree", QList<QIcon>());
        tree_->Build();
    }
    void TearDown() override
    {
        // The tree goes before the base fixture is torn down, the reverse of the order in SetUp.
        tree_.reset();
        KlonraTest::TearDown();
    }
    QTreeWidgetItem* Node(const char* sheet) const { return tree_->FindNode(sheet); }

    QWidget panel_;
    std::unique_ptr<iuiTree> tree_;
};

TEST_F(iuiTreeTest, Levels)
{
    ASSERT_EQ(tree_->TopLevelCount(), 2);
    QTreeWidgetItem* root = tree_->TopLevel(0);
    // Child, Bank 0, Bank 1 and Odd; Grandchild sits one level lower and does not count here.
    ASSERT_EQ(root->childCount(), 4);
    EXPECT_EQ(root->child(0)->child(0)->text(0).toStdString(), "Grandchild");
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(Node("Sheet_Second"), tree_->TopLevel(1));
}

TEST_F(iuiTreeTest, MarksGoToTheNodeOrItsCollapsedBranch)
{
    QTreeWidgetItem* child = Node("Sheet_Child");
    child->setExpanded(false);
    // The count of 2 is the named node plus the collapsed Child that hides it.
    EXPECT_EQ(tree_->Mark(tree_->TopLevel(0), {"Sheet_Grand"}, cuiTree::kErrorOverlay), 2);
    EXPECT_EQ(cuiTree::OverlayOf(Node("Sheet_Grand")), cuiTree::kErrorOverlay);
    EXPECT_EQ(cuiTree::OverlayOf(child), cuiTree::kErrorOverlay) << "the collapsed branch top";
    EXPECT_EQ(cuiTree::OverlayOf(tree_->TopLevel(0)), -1) << "an expanded node is not marked for its children";
    // The old marks must go before the second pass, or the error left on Child would hide whether
    // an expanded branch stays unmarked.
    tree_->ClearMarks(tree_->TopLevel(0));
    child->setExpanded(true);
    tree_->Mark(tree_->TopLevel(0), {"Sheet_Grand"}, cuiTree::kWarningOverlay);
    EXPECT_EQ(cuiTree::OverlayOf(child), -1);
    EXPECT_EQ(cuiTree::OverlayOf(Node("Sheet_Grand")), cuiTree::kWarningOverlay);
}

// A marked node shows its mark over its image, and both fill the node's place at the normal
// scale and at twice it.
TEST_F(iuiTreeTest, AMarkIsDrawnOverTheWholeImageAtEveryScale)
{
    const QColor image(0, 0, 255);
    const QColor error(255, 0, 0);
    const QColor warning(255, 255, 0);
    QList<QIcon> images;
    // Numbers 0 to 7 are plain images, 8 is the warning mark and 9 the error mark, so the list
    // order decides which colour each overlay shows.
    for (int i = 0; i < 10; ++i)
        images.push_back(i == 9 ? Square(error, true) : i == 8 ? Square(warning, true) : Square(image, false));
    QWidget panel;
    iuiTree tree(&panel, context_, "Test_Tree", images);
    tree.Build();
    QTreeWidgetItem* node = tree.FindNode("Sheet_Child");
    tree.SetImage(node, 0);
    const std::pair<int, QColor> marks[] = {{cuiTree::kErrorOverlay, error}, {cuiTree::kWarningOverlay, warning}};
    for (const auto& [overlay, mark] : marks) {
        // Takes the error mark off again, so that the second round shows the warning alone.
        tree.ClearMarks(tree.TopLevel(0));
        tree.Mark(tree.TopLevel(0), {"Sheet_Child"}, overlay);
        for (const int ratio : {1, 2}) {
            SCOPED_TRACE(std::to_string(ratio) + "x, overlay " + std::to_string(overlay));
            // The size is in logical pixels: ratio 2 asks for 16 by 16 and gets a 32 by 32 image.
            const QImage shown = node->icon(0).pixmap(QSize(16, 16), ratio).toImage();
            ASSERT_EQ(shown.size(), QSize(16, 16) * ratio);
            const auto at = [&shown](int x, int y) {
                return shown.pixelColor(x, y).name(QColor::HexArgb).toStdString();
            };
            const auto named = [](const QColor& colour) { return colour.name(QColor::HexArgb).toStdString(); };
            // The points scale with the ratio: (4, 12) becomes (8, 24), inside the mark both
            // times, while (12, 4) becomes (24, 8), outside it. The last point, (15, 15) or (31,
            // 31), fails if the image is drawn at 16 pixels in a 32 pixel place.
            EXPECT_EQ(at(4 * ratio, 12 * ratio), named(mark)) << "the mark, over the image";
            EXPECT_EQ(at(12 * ratio, 4 * ratio), named(image)) << "the image beside the mark";
            EXPECT_EQ(at(16 * ratio - 1, 16 * ratio - 1), named(image)) << "the image to its far corner";
        }
    }
}

TEST_F(iuiTreeTest, BankNodesShowTheBanksStateAndName)
{
    // The bank number comes from the argument after the comma; -1 stands for a node without one.
    EXPECT_EQ(iuiTree::BankOfNode(Node("[St_ChBank]Sheet_Bank,Bank 1")), 1);
    EXPECT_EQ(iuiTree::BankOfNode(Node("[St_ChBank]Sheet_Bank,Ba")), -1) << "short arguments name no bank";
    EXPECT_EQ(iuiTree::BankOfNode(Node("Sheet_Child")), -1);

    // Bank 0: flag set, no channels -> image 6; bank 1: flag clear, channels -> image 5.
    SetBankChannelCount(0, 0);
    SetBankChannelCount(1, 4);
    SetBankFlag(0, true);
    SetBankFlag(1, false);
    // The flags and counts are set first, because the nodes take their images from them when this
    // message arrives.
    bus_->Send(EvRebuildBankNodes, 0, 0);
    EXPECT_EQ(cuiTree::ImageOf(Node("[St_ChBank]Sheet_Bank,Bank 0")), 6);
    EXPECT_EQ(cuiTree::ImageOf(Node("[St_ChBank]Sheet_Bank,Bank 1")), 5);

    // The 1 picks the bank: Bank 0 and the node without a bank keep the captions from the table.
    bus_->SendText(EvBankNodeText, 0, 1, "2: BANK TWO");
    EXPECT_EQ(Node("[St_ChBank]Sheet_Bank,Bank 1")->text(0).toStdString(), "2: BANK TWO");
    EXPECT_EQ(Node("[St_ChBank]Sheet_Bank,Bank 0")->text(0).toStdString(), "Bank 0");
    EXPECT_EQ(Node("[St_ChBank]Sheet_Bank,Ba")->text(0).toStdString(), "Odd");
}

TEST_F(iuiTreeTest, QuickSelectionChangesRunTheLastNodeOnce)
{
    tree_->SetChangeDelay(50);
    std::vector<std::string> runs;
    // The callback writes to a local of this test, while tree_ lives until TearDown, so the wait
    // below must also see that no change is pending.
    tree_->onChange = [&] { runs.push_back(tree_->SelectedCell()->text); };
    tree_->View()->setCurrentItem(Node("Sheet_Child"));
    // No events are handled between the two selections, so the first is still waiting out its
    // delay when the second replaces it.
    tree_->View()->setCurrentItem(Node("Sheet_Grand"));
    // Once no change is pending, no second run can come.
    Until([&] { return !runs.empty() && !tree_->ChangePending(); });
    EXPECT_EQ(runs, std::vector<std::string>{"Sheet_Grand"});
}

} // namespace
