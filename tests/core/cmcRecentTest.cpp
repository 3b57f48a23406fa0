/*
 * Checks a bounded list of recent file paths: InsertTop puts a path in front, Add appends one, and
 * neither keeps a path twice. DisplayName shortens an entry that lies in the given folder.
 */
#include "core/cmcRecent.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

using Entries = std::vector<std::string>;

TEST(cmcRecent, OrderUniquenessAndLimit)
{
    cmcRecent recent(3);
    recent.InsertTop("/a.qcl");
    recent.InsertTop("/b.qcl");
    recent.InsertTop("/c.qcl");
    EXPECT_EQ(recent.Entries(), (Entries{"/c.qcl", "/b.qcl", "/a.qcl"}));
    recent.InsertTop("/a.qcl"); // moves to the top, once
    EXPECT_EQ(recent.Entries(), (Entries{"/a.qcl", "/c.qcl", "/b.qcl"}));
    recent.InsertTop("/d.qcl"); // the oldest goes
    EXPECT_EQ(recent.Entries(), (Entries{"/d.qcl", "/a.qcl", "/c.qcl"}));
    // Differs from /d.qcl only in case and so counts as new, which pushes out /c.qcl.
    recent.InsertTop("/D.qcl"); // another file on this system
    EXPECT_EQ(recent.Entries(), (Entries{"/D.qcl", "/d.qcl", "/a.qcl"}));
    recent.Remove("/d.qcl");
    EXPECT_EQ(recent.Count(), 2);
    recent.Clear();
    EXPECT_EQ(recent.Count(), 0);
}

TEST(cmcRecent, AddAppendsWhileLoading)
{
    cmcRecent recent(10);
    // A repeated path moves to the end: after /1, /2 and the empty path, adding /1 again gives /2,
    // empty, /1, and the second empty path then moves behind /1.
    for (const char* path : {"/1", "/2", "", "/1", ""})
        recent.Add(path);
    EXPECT_EQ(recent.Entries(), (Entries{"/2", "/1", ""})) << "an empty path is an entry like any other";
    cmcRecent full(10);
    for (int i = 0; i < 12; ++i)
        full.Add("/f" + std::to_string(i));
    // A full list refuses further paths, so /f10 and /f11 are dropped, whereas InsertTop drops the
    // oldest.
    EXPECT_EQ(full.Count(), 10);
    EXPECT_EQ(full.Entries().back(), "/f9");
}

TEST(cmcRecent, DisplayNames)
{
    cmcRecent recent(10);
    recent.Add("/home/tech/radios/fleet.qcl");
    recent.Add("/home/tech/other/spare.qcl");
    recent.Add("/root.qcl");
    EXPECT_EQ(recent.DisplayName(0, "/home/tech/radios"), "fleet.qcl");
    // A trailing slash on the folder makes no difference.
    EXPECT_EQ(recent.DisplayName(0, "/home/tech/radios/"), "fleet.qcl");
    EXPECT_EQ(recent.DisplayName(1, "/home/tech/radios"), "/home/tech/other/spare.qcl");
    EXPECT_EQ(recent.DisplayName(0, "/home/tech/Radios"), "/home/tech/radios/fleet.qcl");
    EXPECT_EQ(recent.DisplayName(2, "/"), "root.qcl");
    // Three entries have indexes 0 to 2; any other index gives an empty name.
    EXPECT_EQ(recent.DisplayName(3, "/"), "");
    EXPECT_EQ(recent.DisplayName(10, "/"), "");
    EXPECT_EQ(recent.DisplayName(-1, "/"), "");
}

} // namespace
