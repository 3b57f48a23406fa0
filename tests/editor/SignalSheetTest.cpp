// The signalling sheets of the shipped layout in the real main window: a value typed on a
// cell of each sheet, first and last rows alike, reaches its image byte; each sheet holds its
// cells on the model that uses them and none on the other; a 2-tone code survives a save.
#include "core/CellIdNames.h"
#include "core/CellVocabulary.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "editor/cells/indActiveCell.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "tests/editor/KlonraFixture.h"

#include <QPlainTextEdit>
#include <QTest>

#include <set>
#include <string>
#include <vector>

using namespace klonra;

namespace {

// Drives the window as a user does: a test picks the model, opens a sheet and types, then reads
// the working image or asks a cell for its text. The order matters, because a model change
// replaces the open sheet, and TypeOn, LastDataCell and DataCells work on whichever sheet is
// current. TypeOn uses that sheet without a null check, so tests assert the result of Open first.
class SignalSheetTest : public editortest::KlonraTest {
protected:
    void SetUp() override
    {
        KlonraTest::SetUp();
        BuildForm();
    }
    int Byte(int at) const { return main_->WorkingEeprom().Data()[at]; }
    // Words lie in the image high byte first: the bytes 0x27 and 0x10 read as 0x2710, which is
    // 10000.
    int Word(int at) const { return Byte(at) << 8 | Byte(at + 1); }
    void SwitchModel(int modelType)
    {
        if (main_->ModelType() == modelType)
            return;
        main_->ChangeModel(modelType, false);
        // Until the tree has rebuilt and opened its sheet, which would replace one opened sooner.
        Settle();
    }
    cuiSheet* Open(const std::string& sheet)
    {
        main_->OpenSheetByName(sheet);
        Settle();
        return main_->CurrentSheet();
    }
    // Types the text on the cell of the open sheet and commits it with Enter.
    void TypeOn(int category, int cellId, int index, const char* typed)
    {
        cuiSheet& sheet = *main_->CurrentSheet();
        sheet.JumpTo(category, cellId, index);
        // The first key goes to the grid, which opens the editor on it; the rest can be typed only
        // once the editor is there. For 2.5 the grid gets 2 and the editor gets .5, while for F
        // nothing is left and Enter follows at once.
        QTest::keyClicks(sheet.Grid(), QString::fromLatin1(typed).left(1));
        Until([&] { return sheet.EditorOpen(); });
        QPlainTextEdit* editor = sheet.Editor();
        // A failed assertion here leaves TypeOn only; the test that called it carries on.
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QString::fromLatin1(typed).mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        Until([&] { return !sheet.EditorOpen(); });
    }
    // Builds a bare cell from category, id and index and asks its behaviour for the text, so the
    // cell need not be looked up on a sheet.
    std::string Shown(int category, int cellId, int index)
    {
        cmcCellObj cell;
        cell.category = category;
        cell.cellId = cellId;
        cell.index = index;
        cmcCellCapsule capsule;
        capsule.cell = &cell;
        indActiveCell::cellBehaviour(&context_, capsule, 0);
        return capsule.outputText;
    }
    // Cells with these four ids are left out of the collected set, so the expected lists do not
    // name them, and the search for the last cell passes over them.
    static bool IsData(const cmcCellObj& cell)
    {
        return cell.cellId != CL_Null && cell.cellId != CL_NoCellId && cell.cellId != CL_Misc_ChNo_0Base &&
               cell.cellId != CL_Misc_ChNo_1Base;
    }
    // Searches rows from the bottom and columns from the left, so it yields the leftmost data cell
    // of the lowest row that has one, or null on a sheet without any. The pointer refers into the
    // sheet and must not outlive it.
    const cmcCellObj* LastDataCell() const
    {
        cuiSheet* sheet = main_->CurrentSheet();
        for (int row = sheet->RowCount() - 1; row >= 0; --row)
            for (int col = 0; col < sheet->ColCount(); ++col)
                if (const cmcCellObj& cell = sheet->CellAt(col, row); IsData(cell))
                    return &cell;
        return nullptr;
    }
    // The data cells of the open sheet; each shows a value of its own.
    std::set<int> DataCells(const std::string& sheetName)
    {
        // A set counts an id once however many rows repeat it, so the result tells which cell ids
        // the sheet has, not how many rows.
        std::set<int> ids;
        cuiSheet* sheet = main_->CurrentSheet();
        for (int row = 0; sheet != nullptr && row < sheet->RowCount(); ++row) {
            for (int col = 0; col < sheet->ColCount(); ++col) {
                cmcCellObj& cell = sheet->CellAt(col, row);
                if (!IsData(cell))
                    continue;
                ids.insert(cell.cellId);
                cmcCellCapsule capsule;
                capsule.cell = &cell;
                indActiveCell::cellBehaviour(&context_, capsule, 0);
                EXPECT_EQ(capsule.outputText.find("error"), std::string::npos) << sheetName << " " << cell.cellId;
                EXPECT_EQ(capsule.outputText.find("*Yet*"), std::string::npos) << sheetName << " " << cell.cellId;
            }
        }
        return ids;
    }
};

TEST_F(SignalSheetTest, TypedValuesReachTheirBytes)
{
    // The expected bytes show the scale of their fields: 2.5 is kept as 25 tenths, 1.5 as 150
    // hundredths and 0.2 as 200 thousandths, while the digits 95 are packed one to a half byte as
    // 0x95. A tone of 1000 is the word 10000, of which only the high byte, 39, is compared.
    // Repeated records lie at a base plus index times record size, so the DTMF code at index 7 is
    // checked at 1000 + 21 * 7 + 8 = 1155.
    struct Case {
        int modelType;
        const char* sheet;
        int category;
        int cellId;
        int index;
        const char* typed;
        int byte;
        int expected;
    } cases[] = {
        {0, "[St_Common]GI_Sheet_Scan", CT_Null, CL_ScanComm_StopTimer, 0, "2.5", 357, 25},
        {0, "[St_Common]GI_Sheet_Scan", CT_Null, CL_ScanComm_ResumeTimer, 0, "12.3", 358, 123},
        {0, "GI_Sheet_DTMF", CT_DTMF, CL_Dtmf_Code, 7, "95", 1000 + 21 * 7 + 8, 0x95},
        {0, "GI_Sheet_DTMF", CT_Null, CL_Dtmf_MarkTimer, 0, "1.5", 355, 150},
        {0, "[St_Common]GI_Sheet_2Tone", CT_2Tone_Code, CL_2T_RxFreq_2nd, 10, "1000", 5292 + 14 * 10 + 10, 10000 >> 8},
        {0, "[St_Common]GI_Sheet_2Tone", CT_2ToneTX_Common, CL_2T_2nd_Period, 9, "2.5", 631, 25},
        {0, "[St_Common]GI_Sheet_2Tone", CT_Null, CL_2T_AutoTxTimer, 0, "30", 371, 30},
        {1, "[St_Common]GI_Sheet_UserTone", CT_UserTone, CL_UTone_Encode, 14, "1000", 512 + 2 * 14, 10000 >> 8},
        {1, "[St_Common]GI_Sheet_UserTone", CT_UserTone, CL_UTone_TonePeriod, 8, "0.2", 610, 200},
        {1, "[St_Common]GI_Sheet_UserTone", CT_UserTone, CL_UTone_NotoneTimer, 15, "0.3", 630, 30},
        {1, "[St_Common]GI_Sheet_5Tone", CT_RX_Code, CL_5TRx_RxCode, 8, "98", 5754 + 17 * 8, 0x98},
        {1, "[St_Common]GI_Sheet_5Tone", CT_Null, CL_5TRx_LinkATimer, 0, "1.5", 350, 150},
        {1, "[St_Common]GI_Sheet_5ToneTx", CT_TX_Code, CL_5TTx_TxCode, 31, "12", 5306 + 14 * 31 + 8, 0x12},
        {1, "[St_Common]GI_Sheet_5ToneTx", CT_Null, CL_5TTx_SpTone_Link2, 0, "F", 335, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " " + c.typed);
        SwitchModel(c.modelType);
        ASSERT_NE(Open(c.sheet), nullptr);
        TypeOn(c.category, c.cellId, c.index, c.typed);
        EXPECT_EQ(Byte(c.byte), c.expected);
    }
}

// Each sheet lays out its cells on the model whose image holds them, and on the other model
// shows a caption only: a 2-tone sheet on a PMR image would write into its user tones.
TEST_F(SignalSheetTest, SheetsHoldTheirCellsOnTheirModelOnly)
{
    struct Case {
        const char* sheet;
        int modelType; // -1: both
        std::set<int> cells;
    } cases[] = {
        {"[St_Common]GI_Sheet_2Tone", 0, {CL_2T_Text,        CL_2T_Code_Type,  CL_2T_RxFreq_1st, CL_2T_RxFreq_2nd,
                                          CL_2T_GroupCall,   CL_2T_Bell,       CL_2T_ANS,        CL_2T_EXO,
                                          CL_2T_Beep,        CL_2T_AutoTx,     CL_2T_Stun,       CL_2T_Scan,
                                          CL_2T_NotoneTimer, CL_2T_GroupTimer, CL_2T_ExoTimer,   CL_2T_BeepRepeatTimer,
                                          CL_2T_AutoTxTimer, CL_2TTx_Freq_1st, CL_2TTx_Freq_2nd, CL_2T_1st_Period,
                                          CL_2T_2nd_Period}},
        {"[St_Common]GI_Sheet_5Tone",
         1,
         {CL_5TRx_RxCode, CL_5TRx_Text, CL_5TRx_IdDec, CL_5TRx_EmerCancel, CL_5TRx_Exo, CL_5TRx_Bell, CL_5TRx_Abc,
          CL_5TRx_Beep, CL_5TRx_AutoTx, CL_5TRx_Aud, CL_5TRx_Stun, CL_5TRx_Scan, CL_5TRx_LinkATimer,
          CL_5TRx_CompareDigit, CL_5TRx_IdDecodeTimer, CL_5TRx_ExoTimer, CL_5TRx_BeepRepeatTimer, CL_5TRx_AutoTxTimer}},
        {"[St_Common]GI_Sheet_5ToneTx",
         1,
         {CL_5TTx_TxCode, CL_5TTx_InputDigit, CL_5TTx_Text, CL_5TTx_Update, CL_5TTx_AbcDec, CL_5TTx_AbcAud, CL_5TTx_Sel,
          CL_5TTx_LongToneTimer, CL_5TTx_LinkRTimer, CL_5TTx_Link1Timer, CL_5TTx_Link2Timer, CL_5TTx_LeadOutDelayTimer,
          CL_5TTx_AbcDecTimer, CL_5TTx_DispDigit, CL_5TTx_SpTone_Group, CL_5TTx_SpTone_Repeat, CL_5TTx_SpTone_Link2,
          CL_5TTx_PTTCallIna}},
        {"[St_Common]GI_Sheet_UserTone",
         1,
         {CL_UTone_Encode, CL_UTone_Dec_Low, CL_UTone_Dec_High, CL_UTone_TonePeriod, CL_UTone_NotoneTimer,
          CL_UTone_Length}},
        {"GI_Sheet_CEdit", -1, {CL_CEdit}},
        {"GI_Sheet_CTone", -1, {CL_CTone_RX, CL_CTone_TX}},
    };
    for (const int modelType : {0, 1}) {
        SwitchModel(modelType);
        for (const Case& c : cases) {
            // Keeps what follows the nine characters of GI_Sheet_ and adds the model, so the
            // 2-tone sheet on model 0 gives 2Tone-lmr. Without the suffix the pictures of both
            // models would share a name.
            const std::string shot = std::string(c.sheet).substr(std::string(c.sheet).find("GI_Sheet_") + 9) +
                                     (modelType == 0 ? "-lmr" : "-pmr");
            SCOPED_TRACE(shot);
            cuiSheet* sheet = Open(c.sheet);
            ASSERT_NE(sheet, nullptr);
            Screenshot(shot.c_str());
            const bool used = c.modelType < 0 || c.modelType == modelType;
            EXPECT_EQ(DataCells(c.sheet), used ? c.cells : std::set<int>());
            // Jumping to the last data cell brings the end of a long sheet into a second picture.
            // A sheet with only a caption has no such cell and gets one picture.
            if (const cmcCellObj* last = LastDataCell()) {
                sheet->JumpTo(last->category, last->cellId, last->index);
                testsupport::FlushEvents();
                Screenshot((shot + "-end").c_str());
            }
            if (!used) {
                EXPECT_EQ(sheet->RowCount(), 2);
                EXPECT_EQ(sheet->CellAt(0, 1).GetDispText(), "Not used on this model");
            }
        }
    }
}

// A 2-tone code typed on its sheet is in the saved file: reopened, it shows again with its
// decode window.
TEST_F(SignalSheetTest, ATwoToneCodeIsSavedAndReadBack)
{
    SwitchModel(0);
    ASSERT_NE(Open("[St_Common]GI_Sheet_2Tone"), nullptr);
    TypeOn(CT_2Tone_Code, CL_2T_RxFreq_1st, 4, "1000");
    TypeOn(CT_2Tone_Code, CL_2T_RxFreq_2nd, 4, "1500.5");
    // The record at index 4 starts at 5292 + 14 * 4 = 5348 and holds its two tones at 5356 and
    // 5358, in tenths. The four words from 536 are the window limits, 3 percent either side of
    // each tone: 10000 gives 9700 and 10300, and 15005 gives 14554.85 and 15455.15, rounded to
    // 14555 and 15455.
    const std::vector<int> code = {Word(5292 + 14 * 4 + 8), Word(5292 + 14 * 4 + 10), Word(504 + 32),
                                   Word(506 + 32),          Word(508 + 32),           Word(510 + 32)};
    EXPECT_EQ(code, std::vector<int>({10000, 15005, 9700, 10300, 14555, 15455}));
    // The answer has to be waiting before SaveFileAs asks for a name.
    dialogs_.QueueAnswer(Path("codes.kcl"));
    ASSERT_EQ(main_->SaveFileAs(), 0);
    ASSERT_EQ(main_->NewFile(), 1);
    // The new document must no longer hold the tone, so that the match after loading can only come
    // from the file.
    EXPECT_NE(Word(5292 + 14 * 4 + 8), 10000);
    ASSERT_EQ(main_->LoadFile(Path("codes.kcl")), 0);
    Settle();
    EXPECT_EQ(std::vector<int>({Word(5292 + 14 * 4 + 8), Word(5292 + 14 * 4 + 10), Word(504 + 32), Word(506 + 32),
                                Word(508 + 32), Word(510 + 32)}),
              code);
    // Compares two displayed texts with each other: the code cell at index 4 and the TX cell at
    // index 3 must agree.
    EXPECT_EQ(Shown(CT_2Tone_Code, CL_2T_RxFreq_1st, 4), Shown(CT_2ToneTX_Common, CL_2TTx_Freq_1st, 3));
    EXPECT_NE(Shown(CT_2Tone_Code, CL_2T_RxFreq_2nd, 4).find("1500.5"), std::string::npos);
}

} // namespace
