// The bank sheet's row plan without any window: the argument-less loop repeats its row once per
// channel of the bank (and once more on screen), keeps the empty row out of multi-selection, and
// without rows leaves its body out up to the next directive, which still plans its own rows.
#include "editor/sheets/ChBankLayout.h"

#include "core/cmcGTex.h"
#include "tests/support/FakeWorkspace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace klonra;

namespace {

// Five head rows (lines 0-4), the bank loop (its row on line 6), then a loop of two (line 9).
const std::vector<std::string> kLayout{
    "h", "h", "h", "h", "h", ":(LoopFrom)", "ch", ":(LoopTo)", ":(LoopFrom 2)", "t", ":(LoopTo)"};

TEST(ChBankLayout, TheBankLoopPlansARowPerChannelAndTheEmptyRow)
{
    const struct {
        const char* name;
        std::vector<int> counts;
        const char* arguments;
        bool printing;
        std::vector<int> lines;
        int emptyRow; // the row that cannot be multi-selected; -1: none
        int loopFirst;
    } cases[] = {
        {"two channels and the empty row", {2}, "Bank 0", false, {0, 1, 2, 3, 4, 6, 6, 6, 9, 9}, 7, 5},
        {"on a printer the channels alone", {2}, "Bank 0", true, {0, 1, 2, 3, 4, 6, 6, 9, 9}, -1, 5},
        {"the second bank", {3, 1}, "Bank 1", false, {0, 1, 2, 3, 4, 6, 6, 9, 9}, 6, 5},
        {"no bank: the body is left out", {2}, "Bank 9", false, {0, 1, 2, 3, 4, 9, 9}, -1, -1},
        {"an empty bank on a printer", {2, 0}, "Bank 1", true, {0, 1, 2, 3, 4, 9, 9}, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FakeWorkspace workspace;
        for (int b = 0; b < static_cast<int>(c.counts.size()); ++b)
            workspace.SetBankCount(b, c.counts[static_cast<std::size_t>(b)]);
        std::vector<std::string> lines{"#S_Style", "", "#S_BasicCell", "{<-}", "#S_Cells"};
        lines.insert(lines.end(), kLayout.begin(), kLayout.end());
        lines.push_back("#End_Of_Ovl");
        cmcGTex table;
        table.OpenLines(lines);
        ChBankLayout layout(table, "S", workspace);
        layout.SetArguments(c.arguments);
        layout.SetPrinting(c.printing, 1);
        layout.AssignRows("S_Cells");
        std::vector<int> planned;
        for (int r = 0; r < layout.RowCount(); ++r)
            planned.push_back(layout.RowLine(r));
        EXPECT_EQ(planned, c.lines);
        EXPECT_EQ(layout.LoopFirstRow(), c.loopFirst);
        if (c.printing)
            continue;
        for (int r = 0; r < layout.RowCount(); ++r)
            EXPECT_EQ(layout.Rows().Flags(r), r == c.emptyRow ? 0 : clsSheeRowAtr::kMultiSelectable) << "row " << r;
    }
}

} // namespace
