// The splitter of a sheet's argument text into a name and comma-separated items.
#include "editor/sheets/cmcScrBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace klonra;

namespace {

TEST(cmcScrBlockTest, SplitsTheNameAndTrimmedItems)
{
    // The first space after the name ends it; later spaces belong to the items, so "a b" stays
    // whole. An empty item between two commas is kept, which holds the following items at their
    // positions.
    const struct {
        const char* text;
        std::string name;
        std::vector<std::string> items;
    } cases[] = {
        {"Bank 3", "Bank", {"3"}},
        {"Bank", "Bank", {}},
        {"Bank ", "Bank", {}},
        {" Bank  4 , x ", "Bank", {"4", "x"}},
        {"Tone 1,,2", "Tone", {"1", "", "2"}},
        {"List a b, c", "List", {"a b", "c"}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const cmcScrBlock block(c.text);
        EXPECT_EQ(block.Name(), c.name);
        ASSERT_EQ(block.ItemCount(), static_cast<int>(c.items.size()));
        for (int i = 0; i < block.ItemCount(); ++i)
            EXPECT_EQ(block.Item(i), c.items[static_cast<std::size_t>(i)]);
        // An index just outside either end reads as empty text, so callers can ask for an argument
        // that was not given.
        EXPECT_EQ(block.Item(-1), "");
        EXPECT_EQ(block.Item(block.ItemCount()), "");
    }
}

} // namespace
