// The common-settings sheet: groups of layout lines left out by the model type and by
// bit 3 of image byte 11.
#include "tests/editor/SheetFixture.h"

#include "core/CellIdNames.h"
#include "core/cmcCellObj.h"
#include "editor/clone/ImagePreparation.h"
#include "editor/sheets/iuiSh_Common.h"
#include "tests/editor/ModelImages.h"
#include "tests/support/FakeWorkspace.h"

#include <algorithm>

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

// The inactivity timer is a PMR setting: an LMR image takes the initial image's value on every
// save and write, so the LMR sheet does not offer it, where a value typed would be lost unsaid.
TEST_F(CommonSheetTest, TheInactivityTimerIsOfferedWhereTheModelKeepsIt)
{
    constexpr int kInactivityTimer = 370;
    for (const int modelType : {0, 1}) {
        SCOPED_TRACE(modelType);
        const cmcEeprom initial = editortest::ReadInitialImage(modelType);
        cmcEeprom image(initial);
        image.SetByte(kInactivityTimer, static_cast<std::uint8_t>(initial.GetByte(kInactivityTimer) + 7));
        ASSERT_TRUE(PrepareImage(image, initial, modelType));
        const bool kept = image.GetByte(kInactivityTimer) != initial.GetByte(kInactivityTimer);

        sheet_.reset();
        table_ = std::make_unique<cmcGTex>();
        table_->OpenLines(editortest::ShippedLines());
        CoreContext().textTable = table_.get();
        context_.texts = table_.get();
        workspace_.modelType = modelType;
        sheet_ = std::make_unique<iuiSh_Common>(&parent_, nullptr, 0, 0, context_, "GI_Sheet_Common", nullptr);
        sheet_->BuildCells();
        bool offered = false;
        for (int r = 0; r < sheet_->RowCount(); ++r) {
            for (int c = 0; c < sheet_->ColCount(); ++c)
                offered = offered || sheet_->CellAt(c, r).cellId == CL_Comm_InactiveTimer;
        }
        EXPECT_EQ(offered, kept);
    }
}

// Each model's common sheet offers the rows of its own and every row the models share, in
// the layout's order: a group left out for one model takes its own lines and no more.
TEST_F(CommonSheetTest, EachModelOffersItsOwnRowsAndTheSharedOnes)
{
    const struct {
        int cellId;
        bool lmr;
        bool pmr;
    } rows[] = {
        {CL_Comm_UserPassword, true, true},
        {CL_Comm_DealerPasscode, true, true},
        {CL_Comm_PwrOnPassword, true, true},
        {CL_Comm_SetModeAccess, true, true},
        {CL_Comm_TRDataOut, true, true},
        {CL_Comm_AtResetTimer_A, true, true}, // a line of its own in each model
        {CL_Comm_AtResetTimer_B, false, true},
        {CL_Comm_InactiveTimer, false, true},
        {CL_Comm_LockoutPenaltyTimer, true, true},
        {CL_Comm_Tot_Timer, true, true},
        {CL_Comm_Tot_PenaltyTimer, true, true},
        {CL_Comm_Tot_Beep, true, true},
        {CL_Comm_Tot_ID_Out, false, true},
        {CL_Comm_Ctcss_ToneBurst, true, true},
        {CL_Comm_Ctcss_ReverseBurst, true, true},
        {CL_Comm_Ctcss_RxAfFilt, true, true},
        {CL_Comm_Scrm_Type, true, true},
        {CL_Comm_Scrm_SyncCapture, true, true},
        {CL_Comm_Scrm_GroupCode, true, true},
        {CL_Comm_Scrm_TStartTiming, true, true},
        {CL_Comm_CloneComment1, true, true},
        {CL_Comm_CloneComment2, true, true},
    };
    table_ = std::make_unique<cmcGTex>();
    table_->OpenLines(editortest::ShippedLines());
    CoreContext().textTable = table_.get();
    context_.texts = table_.get();
    workspace_.image[11] = 0x08; // the rows of the option unit too
    for (const int modelType : {0, 1}) {
        SCOPED_TRACE(modelType == 0 ? "LMR" : "PMR");
        workspace_.modelType = modelType;
        sheet_ = std::make_unique<iuiSh_Common>(&parent_, nullptr, 0, 0, context_, "GI_Sheet_Common", nullptr);
        sheet_->BuildCells();
        std::vector<int> offered;
        for (int r = 0; r < sheet_->RowCount(); ++r) {
            if (const int cellId = sheet_->CellAt(sheet_->ColCount() - 1, r).cellId; cellId != CL_NoCellId)
                offered.push_back(cellId);
        }
        std::vector<int> expected;
        for (const auto& row : rows) {
            if (modelType == 0 ? row.lmr : row.pmr)
                expected.push_back(row.cellId);
        }
        EXPECT_EQ(offered, expected);
    }
}

} // namespace
