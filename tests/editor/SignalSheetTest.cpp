// The signalling sheets of the shipped layout in the real main window: a value typed on a
// cell of each sheet, first and last rows alike, reaches its image byte.
#include "core/CellIdNames.h"
#include "core/CellVocabulary.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "tests/editor/KlonraFixture.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {

class SignalSheetTest : public editortest::KlonraTest {
protected:
    void SetUp() override
    {
        KlonraTest::SetUp();
        BuildForm();
    }
    int Byte(int at) const { return main_->WorkingEeprom().Data()[at]; }
};

TEST_F(SignalSheetTest, TypedValuesReachTheirBytes)
{
    struct Case {
        const char* sheet;
        int category;
        int cellId;
        int index;
        const char* typed;
        int byte;
        int expected;
    } cases[] = {
        {"[St_Common]GI_Sheet_Scan", CT_Null, CL_ScanComm_StopTimer, 0, "2.5", 357, 25},
        {"[St_Common]GI_Sheet_Scan", CT_Null, CL_ScanComm_ResumeTimer, 0, "12.3", 358, 123},
        {"GI_Sheet_DTMF", CT_DTMF, CL_Dtmf_Code, 7, "95", 1000 + 21 * 7 + 8, 0x95},
        {"GI_Sheet_DTMF", CT_Null, CL_Dtmf_MarkTimer, 0, "1.5", 355, 150},
        {"GI_Sheet_UserTone", CT_UserTone, CL_UTone_Encode, 14, "1000", 512 + 2 * 14, 10000 >> 8},
        {"GI_Sheet_UserTone", CT_UserTone, CL_UTone_TonePeriod, 8, "0.2", 610, 200},
        {"GI_Sheet_UserTone", CT_UserTone, CL_UTone_NotoneTimer, 15, "0.3", 630, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " " + c.typed);
        main_->OpenSheetByName(c.sheet);
        Events(50);
        ASSERT_NE(main_->CurrentSheet(), nullptr);
        cuiSheet& sheet = *main_->CurrentSheet();
        sheet.JumpTo(c.category, c.cellId, c.index);
        QTest::keyClicks(sheet.Grid(), QString::fromLatin1(c.typed).left(1));
        Events(20);
        QPlainTextEdit* editor = sheet.Editor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QString::fromLatin1(c.typed).mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        Events(20);
        EXPECT_EQ(Byte(c.byte), c.expected);
    }
}

} // namespace
