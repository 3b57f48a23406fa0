// The common-settings sheet: groups of layout lines left out by the model type and by
// bit 3 of image byte 11.
#include "tests/editor/SheetFixture.h"

#include "editor/sheets/iuiSh_Common.h"
#include "tests/support/FakeWorkspace.h"

using namespace klonra;

namespace {

using sheettest::SheetTest;

class CommonSheetTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        context_.workspace = &workspace_;
    }
    testsupport::FakeWorkspace workspace_;
};

// The lines the rows show, for a layout whose group directive stands before a three-line
// loop: the lines a group leaves out are neither rows nor directives.
TEST_F(CommonSheetTest, AGroupLeavesOutItsLinesUnreadUnlessTheModelWantsThem)
{
    const std::vector<int> skipped{0, 5};
    const std::vector<int> kept{0, 3, 3, 3, 5};
    const struct {
        const char* directive;
        int modelType;
        std::uint8_t byte11;
        std::vector<int> lines;
    } cases[] = {
        {"Only_Pmr 3", 0, 0x00, skipped},   {"Only_Pmr 3", 1, 0x00, kept},     {"Only_Lmr 3", 0, 0x00, kept},
        {"Only_Lmr 3", 1, 0x00, skipped},   {"Only_SACC 3", 0, 0xF7, skipped}, {"Only_SACC 3", 1, 0x08, kept},
        {"Only_Pmr 1", 0, 0x00, {0, 3, 5}}, {"Only_Pmr", 0, 0x00, kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.directive) + ", model " + std::to_string(c.modelType) + ", byte 11 " +
                     std::to_string(c.byte11));
        workspace_.modelType = c.modelType;
        workspace_.image[11] = c.byte11;
        Table({"{WH}head", std::string(":(") + c.directive + ")", ":(LoopFrom 3)", "{SWH}looped", ":(LoopTo)",
               "{WH}tail"});
        sheet_ = std::make_unique<iuiSh_Common>(&parent_, nullptr, 0, 0, context_, "S", nullptr);
        sheet_->BuildCells();
        std::vector<int> lines;
        for (int r = 0; r < sheet_->RowCount(); ++r)
            lines.push_back(sheet_->RowLine(r));
        EXPECT_EQ(lines, c.lines);
    }
}

} // namespace
