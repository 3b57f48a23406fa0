// The key-and-display and set-mode sheets of the real main window for both model types: they
// hold the cells of their settings and each of them shows a value of its list.
#include "core/CellIdNames.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "editor/cells/indActiveCell.h"
#include "editor/sheets/cuiSheet.h"
#include "tests/editor/KlonraFixture.h"

#include <set>
#include <string>

using namespace klonra;

namespace {

class KeyDispSheetsTest : public editortest::KlonraTest {
protected:
    // The cell ids of the sheet; each cell's text is checked on the way.
    std::set<int> OpenAndCheck(const char* sheet, const char* shot)
    {
        main_->OpenSheetByName(sheet);
        Settle();
        std::set<int> ids;
        cuiSheet* open = main_->CurrentSheet();
        if (open == nullptr) {
            ADD_FAILURE() << sheet << " did not open";
            return ids;
        }
        Screenshot(shot);
        for (int row = 0; row < open->RowCount(); ++row) {
            for (int col = 0; col < open->ColCount(); ++col) {
                cmcCellObj& cell = open->CellAt(col, row);
                if (cell.cellId == CL_Null || cell.cellId == CL_NoCellId)
                    continue;
                ids.insert(cell.cellId);
                cmcCellCapsule capsule;
                capsule.cell = &cell;
                indActiveCell::cellBehaviour(&context_, capsule, 0);
                EXPECT_EQ(capsule.outputText.find("error"), std::string::npos) << sheet << " " << cell.cellId;
                EXPECT_EQ(capsule.outputText.find("*Yet*"), std::string::npos) << sheet << " " << cell.cellId;
            }
        }
        return ids;
    }
};

TEST_F(KeyDispSheetsTest, TheSheetsHoldTheirSettingsForBothModels)
{
    const std::set<int> keyDisp = {
        CL_KDisp_Key_Conv_LeftUp, CL_KDisp_Key_Conv_LeftDn, CL_KDisp_Key_Conv_P0,     CL_KDisp_Key_Conv_P1,
        CL_KDisp_Key_Conv_P2,     CL_KDisp_Key_Conv_P3,     CL_KDisp_Key_SmTr_LeftUp, CL_KDisp_Key_SmTr_LeftDn,
        CL_KDisp_Key_SmTr_P0,     CL_KDisp_Key_SmTr_P1,     CL_KDisp_Key_SmTr_P2,     CL_KDisp_Key_SmTr_P3,
        CL_KDisp_HangAct_Moni,    CL_KDisp_HangAct_Scan,    CL_KDisp_HangAct_PrioA,   CL_KDisp_OpeningText,
        CL_KDisp_RfPoSel,         CL_KDisp_SmaKey,
    };
    const std::set<int> setMode = {
        CL_SetM_Backlight, CL_SetM_BeepOn,     CL_SetM_BeepLev, CL_SetM_SqlLev,  CL_SetM_AFMinLev,  CL_SetM_AudioFilt,
        CL_SetM_MicGain,   CL_USetM_Backlight, CL_USetM_BeepOn, CL_USetM_SqlLev, CL_USetM_AfMinLev,
    };
    BuildForm();
    EXPECT_EQ(OpenAndCheck("[St_Common]GI_Sheet_KeyDisp", "keydisp-lmr"), keyDisp);
    EXPECT_EQ(OpenAndCheck("GI_Sheet_SetMode", "setmode-lmr"), setMode);

    // The code setting is the PMR model's only.
    main_->ChangeModel(1, false);
    // Until the tree has rebuilt and opened its sheet, which would replace one opened sooner.
    Settle();
    std::set<int> pmr = keyDisp;
    pmr.insert(CL_KDisp_MrCode);
    EXPECT_EQ(OpenAndCheck("[St_Common]GI_Sheet_KeyDisp", "keydisp-pmr"), pmr);
    EXPECT_EQ(OpenAndCheck("GI_Sheet_SetMode", "setmode-pmr"), setMode);
}

} // namespace
