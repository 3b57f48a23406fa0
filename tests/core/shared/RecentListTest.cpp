/*
 * Covers a list of recent entries, newest on top and limited to a maximum length. A table runs one
 * step per row on a list of at most three, and a second test changes the maximum itself. Both
 * adding steps move an equal entry instead of repeating it, then cut the list from the bottom.
 */
#include "core/shared/RecentList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Each row starts from a list of at most three entries and runs one step on it.
TEST(RecentList, StepsOnAListOfThree)
{
    enum class Step { InsertTop, Append, Remove };
    struct Case {
        const char* what;
        Names before;
        Step step;
        std::string entry;
        Names after;
    };
    // The equal entry is taken out before the new one goes in, so b, c, a with a on top loses
    // nothing. With b, c, d the list grows to a, b, c, d and the cut drops d. An entry appended to
    // a full list is itself the one cut.
    const Case cases[] = {
        {"a new entry goes on top", {"b", "c"}, Step::InsertTop, "a", {"a", "b", "c"}},
        {"the oldest falls out of a full list", {"b", "c", "d"}, Step::InsertTop, "a", {"a", "b", "c"}},
        {"an entry that comes again moves up, once", {"b", "c", "a"}, Step::InsertTop, "a", {"a", "b", "c"}},
        {"the top entry stays", {"a", "b", "c"}, Step::InsertTop, "a", {"a", "b", "c"}},
        {"paths differ in case", {"a", "b"}, Step::InsertTop, "A", {"A", "a", "b"}},
        {"empty slots keep their places", {"a", "", "b"}, Step::InsertTop, "c", {"c", "a", ""}},
        {"append goes to the bottom", {"a"}, Step::Append, "b", {"a", "b"}},
        {"append moves an equal entry down", {"a", "b"}, Step::Append, "a", {"b", "a"}},
        {"append to a full list is cut", {"a", "b", "c"}, Step::Append, "d", {"a", "b", "c"}},
        {"remove takes the entry out", {"a", "b", "c"}, Step::Remove, "b", {"a", "c"}},
        {"remove of a stranger changes nothing", {"a", "b"}, Step::Remove, "x", {"a", "b"}},
    };
    for (const Case& c : cases) {
        RecentList<std::string> list(3, c.before);
        switch (c.step) {
        case Step::InsertTop:
            list.InsertTop(c.entry);
            break;
        case Step::Append:
            list.Append(c.entry);
            break;
        case Step::Remove:
            list.Remove(c.entry);
            break;
        }
        EXPECT_EQ(list.Entries(), c.after) << c.what;
        EXPECT_EQ(list.Count(), static_cast<int>(c.after.size())) << c.what;
    }
}

TEST(RecentList, MaximumCutsTheList)
{
    RecentList<std::string> loaded(2, Names{"a", "b", "c"});
    EXPECT_EQ(loaded.Entries(), (Names{"a", "b"})) << "a loaded list is cut to the maximum";

    RecentList<std::string> list(4, Names{"a", "b", "c", "d"});
    list.SetMax(2);
    EXPECT_EQ(list.Entries(), (Names{"a", "b"}));
    EXPECT_EQ(list.Max(), 2);
    // The lower maximum dropped c and d for good, so raising it only makes room for new entries.
    list.SetMax(5);
    list.InsertTop("e");
    EXPECT_EQ(list.Entries(), (Names{"e", "a", "b"})) << "a raised maximum brings nothing back";

    // A maximum of zero or less makes a list that stays empty whatever is added.
    for (int max : {0, -1}) {
        RecentList<std::string> none(max);
        none.InsertTop("a");
        none.Append("b");
        EXPECT_EQ(none.Count(), 0) << "maximum " << max;
    }
}

} // namespace
