/*
 * Checks how marked lines become a tree of BodyNode and how those lines are read from a text
 * table. The trees are flattened to strings by Shape, so a case can state its expected nesting as
 * text.
 */
#include "editor/sheets/BodyTree.h"

#include "core/cmcGTex.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

// "cell(children...)" of a level, for comparing shapes.
std::string Shape(const std::vector<BodyNode>& level)
{
    std::string text;
    for (const BodyNode& node : level) {
        if (!text.empty())
            text += ' ';
        text += node.cell;
        // The brackets depend on the number of children, not on their text, so a child with an
        // empty cell still shows as "a()".
        if (!node.children.empty())
            text += "(" + Shape(node.children) + ")";
    }
    return text;
}

TEST(BodyTree, TheLevelRule)
{
    // Depth is the number of characters before the first +, whatever they are: "..+b" and "xx+c"
    // both have depth 2 and become siblings under a.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* shape;
    } cases[] = {
        {"depths 0 1 1 0", {"+a", " +b", " +c", "+d"}, "a(b c) d"},
        {"depths 0 1 2 1", {"+root", " +child", "  +grandchild", " +second"}, "root(child(grandchild) second)"},
        {"the first line sets the depth", {"  +a", "  +b", "   +c"}, "a b(c)"},
        {"a shallower line ends the top level", {"  +a", "+b"}, "a"},
        {"any characters count", {"+a", "..+b", "xx+c"}, "a(b c)"},
        {"a line without +", {"+a", "  ", "+b"}, "a() b"},
        {"the cell holds later +", {"+{x}a+b"}, "{x}a+b"},
        {"empty", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shape(BuildBodyTree(c.lines)), c.shape);
    }
}

TEST(BodyTree, LinesEndAtTheNextKey)
{
    cmcGTex table;
    table.OpenLines({"#Menu_Body", "+a", " +b", "#Next", "x", "#End_Of_Ovl"});
    EXPECT_EQ(ReadBodyLines(table, "Menu_Body"), (std::vector<std::string>{"+a", " +b"}));
}

} // namespace
