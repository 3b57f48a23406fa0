// A technician programming a channel on the bank sheet of the real main window: keys typed on
// the sheet's cells reach the image, what is saved and opened again is what was typed, and
// after a save the sheet shows what the saved file holds.
#include "core/CellIdNames.h"
#include "core/cmcQclFile.h"
#include "core/datCh.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "tests/editor/KlonraFixture.h"
#include "tests/editor/TextRecorder.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

using namespace klonra;

namespace {

class ChannelSheetTest : public editortest::KlonraTest {
protected:
    void SetUp() override
    {
        KlonraTest::SetUp();
        BuildForm();
        main_->OpenSheetByName("[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0");
        Settle();
        ASSERT_NE(main_->CurrentSheet(), nullptr);
        ASSERT_NE(main_->CurrentSheet()->Grid(), nullptr);
    }
    cuiSheet& Sheet() { return *main_->CurrentSheet(); }
    // Types the text on the cell of the channel and commits it with Enter.
    void Type(int cellId, int channel, const char* text)
    {
        Sheet().JumpTo(CT_Mch, cellId, channel);
        QTest::keyClicks(Sheet().Grid(), QString::fromLatin1(text).left(1));
        Until([this] { return Sheet().EditorOpen(); });
        QPlainTextEdit* editor = Sheet().Editor();
        ASSERT_NE(editor, nullptr) << "the in-place editor opens on " << text;
        QTest::keyClicks(editor, QString::fromLatin1(text).mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        Until([this] { return !Sheet().EditorOpen(); });
    }
    datCh Channel(int index)
    {
        datCh record(ImageSpan(main_->WorkingEeprom().Data(), static_cast<std::size_t>(main_->WorkingEeprom().Size())));
        record.Load(datCh::kKindMchLmr, index);
        return record;
    }

    static constexpr std::uint8_t kCompanderOn = 0x02;
};

TEST_F(ChannelSheetTest, AChannelTypedOnTheSheetIsSavedAndReadBack)
{
    Type(CL_Mch_FreqR, 0, "146.52");
    Type(CL_Mch_FreqT, 0, "146.0125");
    Type(CL_Mch_CTone_R, 0, "754I");
    Screenshot("channel-sheet");

    const datCh typed = Channel(0);
    EXPECT_TRUE(typed.IsInUse());
    EXPECT_EQ(typed.rxFreq, 146520000);
    EXPECT_EQ(typed.txFreq, 146012500);
    EXPECT_EQ(typed.rxTone.code, 0754);
    EXPECT_EQ(typed.rxTone.flags, datCh::kToneOn | datCh::kToneDigital | datCh::kToneInverted);
    EXPECT_TRUE(main_->IsModified());

    ASSERT_EQ(main_->SaveFile(Path("channel.kcl")), 0);
    ASSERT_EQ(main_->NewFile(), 1);
    EXPECT_FALSE(Channel(0).IsInUse());
    ASSERT_EQ(main_->LoadFile(Path("channel.kcl")), 0);
    const datCh read = Channel(0);
    EXPECT_EQ(read.rxFreq, typed.rxFreq);
    EXPECT_EQ(read.txFreq, typed.txFreq);
    EXPECT_EQ(read.rxTone, typed.rxTone);
}

// The scan lists of a channel, typed as digits, show as a row of digits inside their cell.
TEST_F(ChannelSheetTest, TheScanListsShowInsideTheirCell)
{
    cuiSheet& sheet = Sheet();
    sheet.JumpTo(CT_Mch, CL_Mch_FreqR, 0);
    QTest::keyClick(sheet.Grid(), '1');
    ASSERT_TRUE(sheet.EditorOpen());
    QTest::keyClicks(sheet.Editor(), "46.52");
    QTest::keyClick(sheet.Editor(), Qt::Key_Return);
    sheet.JumpTo(CT_Mch, CL_Mch_Scan, 0);
    const int col = sheet.Col();
    const int row = sheet.Row();
    QTest::keyClicks(sheet.Grid(), "13");
    EXPECT_EQ(Channel(0).scan, (1 << 9) | (1 << 7));

    sheet.JumpTo(CT_Mch, CL_Mch_Tot, 0); // the scan cell no longer highlighted
    const QRect cell = sheet.Grid()->CellRect(col, row);
    ASSERT_FALSE(cell.isEmpty());
    const QImage picture = sheet.Grid()->viewport()->grab().toImage();
    // The ink of the text, its line below the cell's bottom line left out.
    int top = cell.bottom();
    int bottom = cell.top();
    for (int y = cell.top(); y < cell.bottom() - 1; ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (picture.pixelColor(x, y).lightness() < 100) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_LE(top, bottom) << "the digits are drawn";
    EXPECT_GT(top, cell.top()) << "not cut at the cell's top";
    EXPECT_NEAR((top + bottom) / 2.0, cell.center().y(), 3.0);
}

// The save prepares the working image to the radio's rules, which put some settings back (the
// compander among them): the open sheet follows at once and does not keep showing a value that
// neither the document nor the file holds any more.
TEST_F(ChannelSheetTest, AfterASaveTheSheetShowsWhatTheFileHolds)
{
    Type(CL_Mch_FreqR, 0, "146.52");
    datCh channel = Channel(0);
    channel.option |= kCompanderOn;
    channel.StoreAt(datCh::kKindMchLmr, 0);
    cuiSheet& sheet = Sheet();
    sheet.JumpTo(CT_Mch, CL_Mch_Compander, 0); // in view, as where it was just set
    const int col = sheet.Col();
    const int row = sheet.Row();
    cuiGrid& grid = *sheet.Grid();
    std::string shown;
    grid.OnDrawCell = [paint = grid.OnDrawCell, col, row, &shown](cuiGrid& g, platform::PaintCanvas& canvas, int c,
                                                                  int r, const QRect& rect, unsigned state) {
        if (c != col || r != row) {
            paint(g, canvas, c, r, rect, state);
            return;
        }
        editortest::TextRecorder recorder(canvas);
        paint(g, recorder, c, r, rect, state);
        shown.clear();
        for (const editortest::TextRecorder::Written& line : recorder.lines)
            shown += line.text;
    };
    form_->show();
    ASSERT_TRUE(Until([&] { return shown == "On"; })) << shown;

    ASSERT_EQ(main_->SaveFile(Path("compander.kcl")), 0);
    EXPECT_TRUE(Until([&] { return shown == "Off"; })) << shown;
    EXPECT_EQ(Channel(0).option & kCompanderOn, 0);
    cmcEeprom saved;
    saved.Resize(main_->WorkingEeprom().Size());
    cmcQclFile file;
    file.SetImage(&saved);
    file.SetModelCode(indMain::kModelCode);
    file.SetExtraCode(indMain::kExtraCode);
    file.SetMapRevCheck(&KlonraDocument::AcceptMapRevision, nullptr);
    ASSERT_EQ(file.Read(Path("compander.kcl")), cmcQclFile::kOk);
    datCh inFile(ImageSpan(saved.Data(), static_cast<std::size_t>(saved.Size())));
    inFile.Load(datCh::kKindMchLmr, 0);
    EXPECT_EQ(inFile.option & kCompanderOn, 0);
    Screenshot("bank-sheet-after-save");
}

} // namespace
