// The navigation tree: levels, marks, bank images and captions, the change delay.
#include "tests/editor/KlonraFixture.h"

#include "core/BankTable.h"
#include "editor/app/iuiTree.h"

#include <QTreeWidget>

using namespace klonra;

namespace {

class iuiTreeTest : public editortest::KlonraTest {
protected:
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
        tree_ = std::make_unique<iuiTree>(&panel_, context_, "Test_Tree", QList<QIcon>());
        tree_->Build();
    }
    void TearDown() override
    {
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
    ASSERT_EQ(root->childCount(), 4);
    EXPECT_EQ(root->child(0)->child(0)->text(0).toStdString(), "Grandchild");
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(Node("Sheet_Second"), tree_->TopLevel(1));
}

TEST_F(iuiTreeTest, MarksGoToTheNodeOrItsCollapsedBranch)
{
    QTreeWidgetItem* child = Node("Sheet_Child");
    child->setExpanded(false);
    EXPECT_EQ(tree_->Mark(tree_->TopLevel(0), {"Sheet_Grand"}, cuiTree::kErrorOverlay), 2);
    EXPECT_EQ(cuiTree::OverlayOf(Node("Sheet_Grand")), cuiTree::kErrorOverlay);
    EXPECT_EQ(cuiTree::OverlayOf(child), cuiTree::kErrorOverlay) << "the collapsed branch top";
    EXPECT_EQ(cuiTree::OverlayOf(tree_->TopLevel(0)), -1) << "an expanded node is not marked for its children";
    tree_->ClearMarks(tree_->TopLevel(0));
    child->setExpanded(true);
    tree_->Mark(tree_->TopLevel(0), {"Sheet_Grand"}, cuiTree::kWarningOverlay);
    EXPECT_EQ(cuiTree::OverlayOf(child), -1);
    EXPECT_EQ(cuiTree::OverlayOf(Node("Sheet_Grand")), cuiTree::kWarningOverlay);
}

TEST_F(iuiTreeTest, BankNodesShowTheBanksStateAndName)
{
    EXPECT_EQ(iuiTree::BankOfNode(Node("[St_ChBank]Sheet_Bank,Bank 1")), 1);
    EXPECT_EQ(iuiTree::BankOfNode(Node("[St_ChBank]Sheet_Bank,Ba")), -1) << "short arguments name no bank";
    EXPECT_EQ(iuiTree::BankOfNode(Node("Sheet_Child")), -1);

    // Bank 0: flag set, no channels -> image 6; bank 1: flag clear, channels -> image 5.
    SetBankChannelCount(0, 0);
    SetBankChannelCount(1, 4);
    SetBankFlag(0, true);
    SetBankFlag(1, false);
    bus_->Send(EvRebuildBankNodes, 0, 0);
    EXPECT_EQ(cuiTree::ImageOf(Node("[St_ChBank]Sheet_Bank,Bank 0")), 6);
    EXPECT_EQ(cuiTree::ImageOf(Node("[St_ChBank]Sheet_Bank,Bank 1")), 5);

    bus_->SendText(EvBankNodeText, 0, 1, "2: BANK TWO");
    EXPECT_EQ(Node("[St_ChBank]Sheet_Bank,Bank 1")->text(0).toStdString(), "2: BANK TWO");
    EXPECT_EQ(Node("[St_ChBank]Sheet_Bank,Bank 0")->text(0).toStdString(), "Bank 0");
    EXPECT_EQ(Node("[St_ChBank]Sheet_Bank,Ba")->text(0).toStdString(), "Odd");
}

TEST_F(iuiTreeTest, QuickSelectionChangesRunTheLastNodeOnce)
{
    tree_->SetChangeDelay(50);
    std::vector<std::string> runs;
    tree_->onChange = [&] { runs.push_back(tree_->SelectedCell()->text); };
    tree_->View()->setCurrentItem(Node("Sheet_Child"));
    tree_->View()->setCurrentItem(Node("Sheet_Grand"));
    // Once no change is pending, no second run can come.
    Until([&] { return !runs.empty() && !tree_->ChangePending(); });
    EXPECT_EQ(runs, std::vector<std::string>{"Sheet_Grand"});
}

} // namespace
