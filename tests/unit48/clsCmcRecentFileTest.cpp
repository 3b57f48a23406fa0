// The recent-file list: the order after each addition, its capacity, and its keys in the
// settings file.
#include "adjust/profile/clsCmcProfileIO.h"
#include "tests/support/ReadFile.h"
#include "unit48/clsCmcRecentFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace xu48;

using Titles = std::vector<std::string>;

// Each title's file lies in /data under the title's own name.
void Fill(clsCmcRecentFile& list, const Titles& newestFirst)
{
    // The walk goes from the back because AddItem puts each new file at the top: for {"A", "B"} it
    // adds B first, then A, which leaves A newest.
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it)
        list.AddItem("/data/" + *it, *it);
}

// Reads through NumIndex and fileTitle, so comparing the result with a list checks the count as
// well as the order.
Titles TitlesOf(const clsCmcRecentFile& list)
{
    Titles titles;
    for (int i = 0; i < list.NumIndex(); ++i)
        titles.push_back(list.fileTitle(i));
    return titles;
}

TEST(clsCmcRecentFileTest, AddItemPutsTheFileAtTheTop)
{
    // Both lists are newest first. With capacity 4, adding E to A, B, C, D gives E, A, B, C, while
    // adding C only moves it up, as it is already listed.
    struct Case {
        const char* name;
        Titles before;
        std::string added;
        Titles after;
    };
    const Case cases[] = {
        {"listed file moves up", {"A", "B", "C", "D"}, "C", {"C", "A", "B", "D"}},
        {"newest again", {"A", "B", "C", "D"}, "A", {"A", "B", "C", "D"}},
        {"oldest falls out of a full list", {"A", "B", "C", "D"}, "E", {"E", "A", "B", "C"}},
        {"short list grows", {"A", "B"}, "C", {"C", "A", "B"}},
        {"empty list", {}, "A", {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsCmcRecentFile list;
        // The capacity has to be set before filling, since a new item is dropped while the
        // capacity is 0.
        list.set_MaxIndex(4);
        Fill(list, c.before);
        list.AddItem("/data/" + c.added, c.added);
        EXPECT_EQ(TitlesOf(list), c.after);
        EXPECT_EQ(list.fileName(0), "/data/" + c.added);
    }
}

TEST(clsCmcRecentFileTest, FilesThatDifferOnlyInLetterCaseAreTwoFiles)
{
    clsCmcRecentFile list;
    list.set_MaxIndex(4);
    list.AddItem("/data/a.stl", "a.stl");
    list.AddItem("/data/A.stl", "A.stl");
    EXPECT_EQ(TitlesOf(list), (Titles{"A.stl", "a.stl"}));
}

TEST(clsCmcRecentFileTest, ASmallerCapacityEmptiesTheListAndEntriesOutsideReadEmpty)
{
    clsCmcRecentFile list;
    list.set_MaxIndex(4);
    Fill(list, {"A", "B", "C"});
    // Setting the capacity it already has keeps the entries, so a caller may repeat the call
    // without losing the list.
    list.set_MaxIndex(4);
    EXPECT_EQ(TitlesOf(list), (Titles{"A", "B", "C"}));
    // Going from 4 to 2 drops all three entries rather than keeping the newest two.
    list.set_MaxIndex(2);
    EXPECT_EQ(list.NumIndex(), 0);
    EXPECT_EQ(list.fileName(0), "");
    EXPECT_EQ(list.fileTitle(-1), "");
    list.Clear();
    EXPECT_EQ(list.MaxIndex(), 0);
    list.AddItem("/data/A", "A");
    EXPECT_EQ(list.NumIndex(), 0) << "a list without capacity holds nothing";
}

TEST(clsCmcRecentFileTest, SavesFourNamesAndTitlesAndLoadsThemInOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    clsCmcProfileIO profile;
    profile.SetFullPath(dir.path().toStdString() + "/KlonraXU48.ini");

    clsCmcRecentFile list;
    list.set_MaxIndex(4);
    Fill(list, {"B", "A"});
    // All slots up to the capacity are written, the unused ones with empty values, so two files
    // still give four pairs of keys.
    list.saveData(profile);
    const std::string text = testsupport::ReadAll(profile.FullPath());
    EXPECT_EQ(text, "[RecentFiles]\r\n"
                    "RecentFileName(0)=/data/B\r\nRecentFileTitle(0)=B\r\n"
                    "RecentFileName(1)=/data/A\r\nRecentFileTitle(1)=A\r\n"
                    "RecentFileName(2)=\r\nRecentFileTitle(2)=\r\n"
                    "RecentFileName(3)=\r\nRecentFileTitle(3)=\r\n");

    // An entry without a title is left out.
    profile.Section = "RecentFiles";
    // Slot 2 now has a name, but its title is still the empty one saved above, so loading has to
    // stop at or skip this slot.
    profile.saveData("RecentFileName(2)", std::string("/data/untitled"));
    clsCmcRecentFile loaded;
    // The loading list needs its capacity first too.
    loaded.set_MaxIndex(4);
    loaded.loadData(profile);
    EXPECT_EQ(TitlesOf(loaded), (Titles{"B", "A"}));
    EXPECT_EQ(loaded.fileName(1), "/data/A");
}

} // namespace
