// A technician programming a channel on the bank sheet of the real main window: keys typed on
// the sheet's cells reach the image, what is saved and opened again is what was typed, and
// after a save the sheet shows what the saved file holds.
#include "core/CellIdNames.h"
#include "core/cmcQclFile.h"
#include "core/datCh.h"
#include "editor/clone/ImagePreparation.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "tests/editor/KlonraFixture.h"
#include "tests/editor/TextRecorder.h"

#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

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
    ImageSpan Working()
    {
        return {main_->WorkingEeprom().Data(), static_cast<std::size_t>(main_->WorkingEeprom().Size())};
    }
    int Kind() { return main_->ModelType() == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr; }
    datCh Channel(int index)
    {
        datCh record(Working());
        record.Load(Kind(), index);
        return record;
    }
    // Channel n's 32 bytes in the working image, and as the write's preparation leaves them.
    std::vector<std::uint8_t> Entry(int index)
    {
        const ImageSpan entry = Working().subspan(static_cast<std::size_t>(1210 + 32 * index), 32);
        return {entry.begin(), entry.end()};
    }
    std::vector<std::uint8_t> PreparedEntry(int index)
    {
        cmcEeprom prepared(main_->WorkingEeprom());
        EXPECT_TRUE(PrepareImage(prepared, main_->InitialImage(), main_->ModelType()));
        const std::uint8_t* entry = prepared.Data() + 1210 + 32 * index;
        return {entry, entry + 32};
    }
    // The grid position of the sheet's cell, or (-1, -1).
    QPoint CellOf(int cellId, int index)
    {
        cuiSheet& sheet = Sheet();
        for (int row = 0; row < sheet.RowCount(); ++row)
            for (int col = 0; col < sheet.ColCount(); ++col)
                if (sheet.CellAt(col, row).cellId == cellId && sheet.CellAt(col, row).index == index)
                    return {col, row};
        ADD_FAILURE() << "no cell " << cellId << "[" << index << "]";
        return {-1, -1};
    }
    // From now on, what the sheet paints in each cell, as text.
    void RecordPainting()
    {
        cuiGrid& grid = *Sheet().Grid();
        grid.OnDrawCell = [paint = grid.OnDrawCell, this](cuiGrid& g, platform::PaintCanvas& canvas, int c, int r,
                                                          const QRect& rect, unsigned state) {
            editortest::TextRecorder recorder(canvas);
            paint(g, recorder, c, r, rect, state);
            std::string text;
            for (const editortest::TextRecorder::Written& line : recorder.lines)
                text += line.text;
            painted_[{c, r}] = text;
        };
    }

    std::map<std::pair<int, int>, std::string> painted_;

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
// compander among them, here set by no edit of the sheet): the open sheet follows at once and
// does not keep showing a value that neither the document nor the file holds any more.
TEST_F(ChannelSheetTest, AfterASaveTheSheetShowsWhatTheFileHolds)
{
    Type(CL_Mch_FreqR, 0, "146.52");
    datCh channel = Channel(0);
    channel.option |= kCompanderOn;
    channel.StoreAt(datCh::kKindMchLmr, 0);
    cuiSheet& sheet = Sheet();
    sheet.JumpTo(CT_Mch, CL_Mch_Tot, 0); // the compander's neighbour: brings it into view
    const int col = CellOf(CL_Mch_Compander, 0).x();
    const int row = CellOf(CL_Mch_Compander, 0).y();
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

// A setting the radio always puts back is shown on the bank sheet as the radio will hold it and
// is never the current cell in that model, as the sheet's other read-only values: the keys
// pass over it, a click does not take the cursor there, and a right-click on it opens the
// menu of its row on its neighbour, never on the row where the cursor stood. Its neighbour is
// edited as ever, and the other model edits it.
TEST_F(ChannelSheetTest, SettingsTheRadioPutsBackAreShownReadOnlyInThatModel)
{
    const struct {
        int cellId;
        bool readOnlyInLmr;
        bool readOnlyInPmr;
        const char* shown; // on a channel without receive code, as typed
    } columns[] = {
        {CL_Mch_Compander, true, true, "Off"}, {CL_Mch_Moni, true, false, "Off"}, {CL_Mch_Sel, true, false, "Off"},
        {CL_Mch_Call, true, false, "Off"},     {CL_Mch_PTT, true, false, "Free"}, {CL_Mch_CH_Mute, true, false, "Off"},
        {CL_Mch_Tot, false, false, "On"},
    };
    form_->resize(2400, 600);
    form_->show();
    for (const int model : {0, 1}) {
        SCOPED_TRACE(model == 0 ? "LMR" : "PMR");
        if (model == 1) {
            boxes_.QueueAnswer(platform::IDOK);
            main_->ChangeModel(1, true);
            Settle();
            main_->OpenSheetByName("[St_ChBank]GI_Sheet_Mch_Pmr,Bank 0");
            Settle();
        }
        Type(CL_Mch_FreqR, 0, "146.52");
        cuiSheet& sheet = Sheet();
        painted_.clear();
        RecordPainting();
        const std::vector<std::uint8_t> before = Entry(0);

        // Right along the channel's row with the keyboard, from its receive frequency to its end.
        sheet.JumpTo(CT_Mch, CL_Mch_FreqR, 0);
        std::set<int> visited;
        for (int col = -1; col != sheet.Col();) {
            col = sheet.Col();
            visited.insert(sheet.CellAt(sheet.Col(), sheet.Row()).cellId);
            QTest::keyClick(sheet.Grid(), Qt::Key_Right);
        }
        sheet.JumpTo(CT_Mch, CL_Mch_FreqR, 0);
        QWidget* grid = sheet.Grid()->viewport();
        for (const auto& column : columns) {
            SCOPED_TRACE(column.cellId);
            const bool readOnly = model == 0 ? column.readOnlyInLmr : column.readOnlyInPmr;
            const QPoint cell = CellOf(column.cellId, 0);
            EXPECT_EQ(sheet.IsSelectable(cell.x(), cell.y()), !readOnly);
            EXPECT_EQ(visited.contains(column.cellId), !readOnly) << "the cursor passes over it";
            EXPECT_TRUE(Until([&] {
                return painted_[{cell.x(), cell.y()}] == column.shown;
            })) << painted_[{cell.x(), cell.y()}];

            const QRect rect = sheet.Grid()->CellRect(cell.x(), cell.y());
            ASSERT_FALSE(rect.isEmpty()) << "in view";
            form_->activateWindow();
            sheet.FocusGrid();
            ASSERT_TRUE(Until([&] { return sheet.Grid()->hasFocus() && sheet.ContextMenu() != nullptr; }));
            QTest::keyClick(sheet.Grid(), Qt::Key_Down); // the cursor on another row
            sheet.ClearSelection();                      // the clicks before may have marked lines
            ASSERT_NE(sheet.Row(), cell.y());
            ASSERT_FALSE(sheet.SelectionActive());
            QTest::mousePress(grid, Qt::RightButton, {}, rect.center());
            QTest::mouseRelease(grid, Qt::RightButton, {}, rect.center());
            EXPECT_TRUE(sheet.PopupMenu()->isVisible()) << "the row's pop-up menu";
            EXPECT_EQ(sheet.Row(), cell.y()) << "the menu acts on the clicked row";
            if (readOnly)
                EXPECT_TRUE(sheet.IsSelectable(sheet.Col(), sheet.Row())) << "on a neighbour that takes edits";
            else
                EXPECT_EQ(sheet.Col(), cell.x()) << "on the cell";
            sheet.PopupMenu()->close();
            testsupport::FlushEvents();

            sheet.JumpTo(CT_Mch, CL_Mch_FreqR, 0);
            const QPoint from(sheet.Col(), sheet.Row());
            QTest::mouseClick(grid, Qt::LeftButton, {}, rect.center());
            if (readOnly)
                QTest::mouseDClick(grid, Qt::LeftButton, {}, rect.center());
            EXPECT_EQ(QPoint(sheet.Col(), sheet.Row()) == from, readOnly) << "a click makes it current";
            sheet.JumpTo(CT_Mch, CL_Mch_FreqR, 0);
        }
        EXPECT_EQ(Entry(0), before) << "nothing was edited";
        // A receive code: in LMR its call, PTT and mute show what the radio makes of it.
        sheet.JumpTo(CT_Mch, model == 0 ? CL_Mch_RxCNo2 : CL_Mch_RxCNo, 0);
        QTest::keyClick(sheet.Grid(), '1');
        const QPoint call = CellOf(CL_Mch_Call, 0);
        EXPECT_TRUE(Until([&] { return painted_[{call.x(), call.y()}] == (model == 0 ? "On" : "Off"); }));
        Screenshot(model == 0 ? "bank-sheet-read-only-lmr" : "bank-sheet-read-only-pmr");
    }
}

// An LMR channel's call, PTT and channel mute follow its receive code on every path that
// changes a channel, here a paste from the channel clipboard of a record that holds a code but
// not what the radio makes of it: the pasted channel shows and holds them on at once, so the
// document is what the write will send and its question has nothing to say about it.
TEST_F(ChannelSheetTest, APastedLmrChannelTakesWhatItsReceiveCodeSetsAtOnce)
{
    Type(CL_Mch_FreqR, 0, "146.52");
    Type(CL_Mch_FreqR, 1, "147.52");
    datCh coded = Channel(0);
    coded.rxCodeNo = 0x200;
    coded.StoreAt(datCh::kKindMchLmr, 0);
    ASSERT_EQ(Channel(0).call, 0);

    cuiSheet& sheet = Sheet();
    RecordPainting();
    form_->resize(2400, 600);
    form_->show();
    const QPoint from = CellOf(CL_Mch_FreqR, 0);
    const QPoint to = CellOf(CL_Mch_FreqR, 1);
    sheet.JumpTo(CT_Mch, CL_Mch_FreqR, 0);
    sheet.RunCell(from.x(), from.y(), 0, CL_PMenu_Copy, nullptr);
    sheet.JumpTo(CT_Mch, CL_Mch_FreqR, 1);
    boxes_.QueueAnswer(platform::IDOK); // over a channel in use
    sheet.RunCell(to.x(), to.y(), 0, CL_PMenu_Paste, nullptr);

    const datCh pasted = Channel(1);
    EXPECT_EQ(pasted.rxCodeNo, 0x200);
    EXPECT_EQ(pasted.call, 1);
    EXPECT_EQ(pasted.ptt, 1);
    EXPECT_EQ(pasted.chMute, 1);
    EXPECT_EQ(Entry(1), PreparedEntry(1));
    const QPoint call = CellOf(CL_Mch_Call, 1);
    const QPoint ptt = CellOf(CL_Mch_PTT, 1);
    EXPECT_TRUE(Until([&] {
        return painted_[{call.x(), call.y()}] == "On" && painted_[{ptt.x(), ptt.y()}] == "Lock";
    }));
}

} // namespace
