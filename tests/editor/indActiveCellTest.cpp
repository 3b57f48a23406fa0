// The command cells through the one evaluator, on a stand-in host that records what it is
// asked to do: no window, no main object.
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "editor/document/KlonraContext.h"
#include "editor/document/indEnviron.h"
#include "editor/cells/indActiveCell.h"
#include "platform/ProgramPath.h"
#include "core/BankTable.h"
#include "core/datCh.h"
#include "tests/editor/FakeCellHost.h"
#include "tests/editor/ValueEditorFixture.h"
#include "tests/support/PlainFakePlatformTest.h"
#include "tests/support/PixelCanvas.h"
#include "tests/support/FakeWorkspace.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace klonra;

namespace {

using celltest::Commands;
using celltest::FakeCellHost;

// Parses short cell definitions, passes them to indActiveCell and checks what comes back: commands
// recorded by the host, cell flags, output text, jump requests or painted pixels. The fixture
// wires one KlonraContext to its own members, and the cells read settings, bank layout and clone
// information through it. Tests therefore steer a cell by changing those members before they run
// it. A derived fixture adds two banks of channels and a listener that answers which bank is open.
// The context holds plain pointers, so set-up fills it after the settings exist and tear-down
// empties it before they go.
class indActiveCellTest : public testsupport::PlainFakePlatformTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ::setenv("XDG_CONFIG_HOME", dir_.path().toStdString().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", dir_.path().toStdString().c_str(), 1);
        // Created only after the environment variables name the temporary folder, so that settings
        // code which looks there finds an empty place and not the user's own configuration.
        settings_ = std::make_unique<indEnviron>("Klonra cell test", "Software\\Ovek\\Klonra", 1024, 768);
        table_.OpenFile(platform::ProgramFolder() + "/Klonra.OVL");
        // The core context is reached through a function and outlives the fixture. It now points
        // at members of this test, which is why TearDown has to null both pointers.
        CoreContext().textTable = &table_;
        CoreContext().eventBus = &bus_;
        context_.texts = &table_;
        context_.bus = &bus_;
        context_.workspace = &workspace_;
        context_.settings = settings_.get();
        context_.cellHost = &host_;
        context_.services = fakes_.Services();
    }
    void TearDown() override
    {
        CoreContext().eventBus = nullptr;
        CoreContext().textTable = nullptr;
        // Emptied before the settings are destroyed, because context_.settings is a plain pointer
        // to them.
        context_ = {};
        settings_.reset();
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    // The cell of a definition, run with the execute key; the commands it asked for.
    std::vector<std::string> Execute(const std::string& definition)
    {
        // The host appends to one list, so it is cleared first; the result then holds the commands
        // of this definition alone.
        host_.commands.clear();
        cmcCellObj cell;
        cell.Parse(definition, nullptr, nullptr, false);
        indActiveCell::ExecuteCell(context_, cell, cmcCellCapsule::kExecute);
        return host_.commands;
    }
    // The cell evaluated: its flags Flag0 to Flag3.
    std::uint8_t Flags(const std::string& definition, std::string* display = nullptr)
    {
        cmcCellObj cell;
        cell.Parse(definition, nullptr, nullptr, false);
        indActiveCell::EvaluateCell(context_, cell, nullptr);
        if (display != nullptr)
            *display = cell.GetDispText();
        // Other bits of cellFlags are masked out so that a test can compare for equality. An
        // expected value of kFlag2, for example, also proves that Flag0, Flag1 and Flag3 are
        // clear.
        return cell.cellFlags & (cmcCellObj::kFlag0 | cmcCellObj::kFlag1 | cmcCellObj::kFlag2 | cmcCellObj::kFlag3);
    }

    QTemporaryDir dir_;
    std::unique_ptr<indEnviron> settings_;
    FakeCellHost host_;
    cmcGTex table_;
    cmcEvMan bus_;
    testsupport::FakeWorkspace workspace_;
    KlonraContext context_;
};

// The frame around every cell: the record, the bank of the open bank sheet, empty channels.
class FrameTest : public indActiveCellTest {
protected:
    void SetUp() override
    {
        indActiveCellTest::SetUp();
        // Bank 0: channels 0..9, bank 1: 10..19; channel 3 and 12 in use.
        workspace_.SetBankCount(0, 10);
        // With ten channels in each bank, channel 3 belongs to bank 0 and channel 12 to bank 1.
        // The remaining channels stay empty, which the tests for typing into an empty row rely on.
        workspace_.SetBankCount(1, 10);
        for (int channel : {3, 12}) {
            datCh record(ImageSpan(workspace_.image.data(), workspace_.image.size()));
            record.Load(1, channel);
            record.SetInUse(true);
            record.rxFreq = 146520000;
            record.txFreq = 146520000;
            // The fields are set on the record object first; Store has to follow, or the image
            // would not show the channel as in use.
            record.Store();
        }
        // Cells learn the open bank by asking over the bus. The listener is registered with this
        // object as its data, and TearDown must remove it with the same pair before the object
        // goes.
        bus_.AddListener(&FrameTest::AnswerBank, this);
        context_.valueHost = &values_;
    }
    void TearDown() override
    {
        context_.valueHost = nullptr;
        bus_.RemoveListener(&FrameTest::AnswerBank, this);
        indActiveCellTest::TearDown();
    }
    static void AnswerBank(void* data, const cmcEvent& event)
    {
        auto* self = static_cast<FrameTest*>(data);
        // A negative bank leaves the question unanswered, which is how a test plays the case of no
        // open bank sheet.
        if (event.type == EvAskCurrentBank && self->bank >= 0)
            self->bus_.Answer(self->bank, 0);
    }
    // Runs the cell with a key; the capsule afterwards.
    cmcCellCapsule Run(const std::string& definition, int key, int popup = 0, int executeFlag = 1)
    {
        host_.commands.clear();
        cell_ = cmcCellObj(); // a parse keeps an earlier category and index
        cell_.Parse(definition, nullptr, nullptr, false);
        cmcCellCapsule capsule;
        // The capsule is returned to the caller and keeps this pointer, so the cell is a member
        // and not a local. It stays valid until the next Run replaces its contents.
        capsule.cell = &cell_;
        capsule.eventCode = key;
        capsule.popupCommand = popup;
        capsule.redrawData = this;
        // The callback takes no captures, so the fixture travels through redrawData. Masks pile up
        // over several runs and are not cleared here; tests look at the size or at the last entry.
        capsule.redrawCallback = [](void* data, cmcCellCapsule&, int mask) {
            static_cast<FrameTest*>(data)->masks.push_back(mask);
        };
        // With executeFlag 1 the key or popup command is carried out; with 0 the cell is only
        // evaluated for display, as when it is painted.
        indActiveCell::cellBehaviour(&context_, capsule, executeFlag);
        return capsule;
    }

    int bank = 0;
    valuetest::FakeValueEditorHost values_;
    cmcCellObj cell_;
    std::vector<int> masks;
};

TEST_F(FrameTest, TypingOnAnEmptyChannelLandsInItsReceiveFrequency)
{
    // Channel 5 is empty and lies in bank 0. The digit typed on its text cell asks for a move to
    // the receive frequency of the same channel, and repeatKey carries the digit along so that it
    // is not lost.
    const cmcCellCapsule typed = Run("{(%CT_Mch.CL_Mch_Text[5])}", '1');
    EXPECT_EQ(typed.request.jump, 1);
    EXPECT_EQ(typed.request.cellId, CL_Mch_FreqR);
    EXPECT_EQ(typed.request.index, 5);
    EXPECT_EQ(typed.request.repeatKey, '1');
    // A key above 127 (Left or Right at the edge) does not jump.
    EXPECT_EQ(Run("{(%CT_Mch.CL_Mch_Text[5])}", 0x2500).request.jump, 0);
    // The attribute cell and the receive frequency itself do not jump.
    EXPECT_EQ(Run("{(%CT_Mch.CL_Mch_Atr[5])}", '1').request.jump, 0);
    EXPECT_EQ(Run("{(%CT_Mch.CL_Mch_FreqR[5])}", '1').request.jump, 0);
    // A channel in use: no jump.
    EXPECT_EQ(Run("{(%CT_Mch.CL_Mch_Nar[3])}", '1').request.jump, 0);
}

TEST_F(FrameTest, ChannelsOutsideTheBankShowNothingAndJump)
{
    bank = 0;
    // Channel 12 is in use, but it belongs to bank 1. While bank 0 is open its text stays blank
    // and typing jumps, just as on an empty channel.
    EXPECT_EQ(Run("{(%CT_Mch.CL_Mch_Text[12])}", 0, 0, 0).outputText, "");
    EXPECT_EQ(Run("{(%CT_Mch.CL_Mch_Text[12])}", '1').request.jump, 1);
    bank = 1;
    // With bank 1 open the same channel lies inside the range and counts as in use, so the key
    // stays with the cell.
    EXPECT_EQ(Run("{(%CT_Mch.CL_Mch_Nar[12])}", '1').request.jump, 0);
    bank = -1; // no bank sheet answers: no bank, every channel lies outside
    EXPECT_EQ(Run("{(%CT_Mch.CL_Mch_Text[12])}", '1').request.jump, 1);
}

TEST_F(FrameTest, PopupCommandsRunOnTheRangeOfTheirRecords)
{
    bank = 1;
    Run("{(%CT_Mch.CL_Mch_Text[12])}", 0, CL_PMenu_Copy);
    // The command gets the whole range of the open bank, 10..19, although the cell names only
    // channel 12.
    EXPECT_EQ(host_.commands, Commands{"ChannelCommand 62 10..19 bank 1"});
    Run("{(%CT_DTMF.CL_Null[2])}", 0, CL_PMenu_Delete);
    ASSERT_EQ(host_.commands.size(), 1u);
    // The first 18 characters cover the command name, its number and the space after it. The range
    // is checked separately because its bounds are computed from the record kind.
    EXPECT_EQ(host_.commands[0].substr(0, 18), "ChannelCommand 67 ");
    EXPECT_NE(host_.commands[0].find(std::to_string(KindFirstIndex(DataKindOfCategory(CT_DTMF))) + ".." +
                                     std::to_string(KindLastIndex(DataKindOfCategory(CT_DTMF)))),
              std::string::npos);
}

TEST_F(FrameTest, RecordCellsRepaintTheirRowWhenRun)
{
    Run("{(%CT_Mch.CL_Mch_Nar[3])}", 13);
    ASSERT_EQ(masks.size(), 1u);
    // Running a record cell can change what its neighbours show, so the mask names the other cells
    // with the same index as well as the cell itself.
    EXPECT_EQ(masks[0], indActiveCell::kRedrawSameCell | indActiveCell::kRedrawSameIndex);
    Run("{(%CT_Mch.CL_Mch_Nar[3])}", 0, 0, 0);
    EXPECT_EQ(masks.size(), 1u) << "painting repaints nothing";
    Run("{(%CL_Misc_ChNo_1Base[4])}", 13);
    // This cell is given without a record category, so no row is involved and only the cell itself
    // is repainted.
    EXPECT_EQ(masks.back(), indActiveCell::kRedrawSameCell);
    // Both cells show their own index: 4 reads as "5" when counting starts at one and as "4" when
    // it starts at zero.
    EXPECT_EQ(Run("{(%CL_Misc_ChNo_1Base[4])}", 0, 0, 0).outputText, "5");
    EXPECT_EQ(Run("{(%CL_Misc_ChNo_0Base[4])}", 0, 0, 0).outputText, "4");
}

TEST_F(FrameTest, PopupMenuItemsFollowTheRowTheyBelongTo)
{
    bank = 1;
    struct Case {
        const char* context;
        int item;
        bool disabled;
        // Zero stands for a clipboard with nothing to paste. The two Paste rows differ in this
        // value alone, and only the one with 1 is enabled.
        int clipboard = 0;
    } cases[] = {
        {"{(%CT_Mch.CL_Mch_Text[12])}", CL_PMenu_Copy, false},
        {"{(%CT_Mch.CL_Mch_Text[25])}", CL_PMenu_Copy, true}, // past the bank's last channel
        {"{(%CT_Mch.CL_Mch_Text[12])}", CL_PMenu_Paste, true},
        {"{(%CT_Mch.CL_Mch_Text[12])}", CL_PMenu_Paste, false, 1},
        {"{(%CT_Mch.CL_Mch_Text[10])}", CL_PMenu_CarryUp, true}, // the bank's first channel
        {"{(%CT_Mch.CL_Mch_Text[11])}", CL_PMenu_CarryUp, false},
        {"{(%CT_Mch.CL_Mch_Text[19])}", CL_PMenu_CarryDown, true}, // the bank's last channel
        {"{(%CT_Mch.CL_Mch_Text[18])}", CL_PMenu_CarryDown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.context) + " item " + std::to_string(c.item));
        host_.clipboardKind = c.clipboard;
        cmcCellObj context;
        context.Parse(c.context, nullptr, nullptr, false);
        cmcCellCapsule contextCapsule;
        // The menu item carries just the command. The row it applies to comes from this second
        // capsule, so CarryUp is disabled for channel 10 and enabled for channel 11.
        contextCapsule.cell = &context;
        cmcCellObj item;
        item.category = CT_PopupMenu;
        item.cellId = c.item;
        cmcCellCapsule capsule;
        capsule.cell = &item;
        capsule.context = &contextCapsule;
        // The item is evaluated without being executed; the answer is the disabled flag left on
        // the item's own cell.
        indActiveCell::cellBehaviour(&context_, capsule, 0);
        EXPECT_EQ(item.HasCellFlag(cmcCellObj::kFlag2), c.disabled);
    }
}

TEST_F(indActiveCellTest, EachCommandReachesItsOperation)
{
    struct Case {
        const char* cell;
        // The complete list the host must have recorded. An empty list means the cell may ask for
        // nothing, as with CallSheet without a sheet name or a recent entry while the list is
        // empty.
        Commands commands;
    } cases[] = {
        {"{(%CL_Menu_File_New)}", {"NewFile"}},
        {"{(%CL_Menu_File_Open)}", {"OpenFile"}},
        {"{(%CL_Menu_File_Save)}", {"SaveFile /docs/radio.kcl"}},
        {"{(%CL_Menu_File_SaveAs)}", {"SaveFileAs"}},
        {"{(%CL_Menu_File_Print_Current)}", {"PrintSheets current"}},
        {"{(%CL_Menu_File_Print_All)}", {"PrintSheets all"}},
        {"{(%CL_Menu_File_Exit)}", {"CloseMainWindow"}},
        {"{(%CL_Menu_View_ToolBar)}", {"ToggleToolBar"}},
        {"{(%CL_Menu_View_FontSize[125])}", {"CloseSheet"}},
        {"{(%CL_Menu_Port_Usb)}", {"OpenComPortDialog"}},
        {"{(%CL_Menu_Clone_Read)}", {"CloneRead"}},
        {"{(%CL_Menu_Clone_Write)}", {"StartCloneWrite"}},
        {"{(%CL_Menu_Clone_Info)}", {"CloneInfo"}},
        {"{(%CL_Model_Lmr)}", {"ChangeModel 0 ask"}},
        {"{(%CL_Model_Pmr)}", {"ChangeModel 1 ask"}},
        {"{(%CL_Help_Contents)}", {"OpenHelpFile " + platform::ProgramFolder() + "/Klonra.html"}},
        {"{(%CallSheet:GI_Sheet_Common)}", {"OpenSheetByName GI_Sheet_Common"}},
        {"{(%CallSheet)}", {}},
        {"{(%CL_Menu_File_Recent[0])}", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // The lists are compared as a whole, so a surplus command fails the test just as a missing
        // one does.
        EXPECT_EQ(Execute(c.cell), c.commands);
    }
    // Save turns into SaveFileAs when the document has no name yet.
    host_.untitled = true;
    EXPECT_EQ(Execute("{(%CL_Menu_File_Save)}"), Commands{"SaveFileAs"});
    host_.printable = false;
    EXPECT_EQ(Execute("{(%CL_Menu_File_Print_Current)}"), Commands{});
    // InsertTop puts the newest file first. After b and then a, the list reads a, b, so Recent[1]
    // loads b.
    settings_->Recent.InsertTop("/docs/b.kcl");
    settings_->Recent.InsertTop("/docs/a.kcl");
    EXPECT_EQ(Execute("{(%CL_Menu_File_Recent[1])}"), Commands{"LoadFile /docs/b.kcl"});
}

TEST_F(indActiveCellTest, StatesFollowTheSettings)
{
    // An entry is marked when the number in its brackets equals the setting: with port 2, Com[2]
    // carries Flag0 and Com[1] carries nothing.
    settings_->ComPort = 2;
    settings_->ComSpeedHigh = 1;
    settings_->ModelType = 1;
    settings_->FontSize = 125;
    settings_->Toolbar = 0;
    EXPECT_EQ(Flags("{(%CL_Menu_Port_Com[2])}"), cmcCellObj::kFlag0);
    EXPECT_EQ(Flags("{(%CL_Menu_Port_Com[1])}"), 0);
    EXPECT_EQ(Flags("{(%CL_Menu_Port_SpeedHigh[1])}"), cmcCellObj::kFlag0);
    EXPECT_EQ(Flags("{(%CL_Model_Pmr)}"), cmcCellObj::kFlag0);
    EXPECT_EQ(Flags("{(%CL_Model_Lmr)}"), 0);
    EXPECT_EQ(Flags("{(%CL_Menu_View_FontSize[125])}"), cmcCellObj::kFlag0);
    EXPECT_EQ(Flags("{(%CL_Menu_View_ToolBar)}"), 0);
    EXPECT_EQ(Flags("{(%CL_Menu_Port_Usb)}"), 0);
    // The Usb entry was unmarked while the port was 2; port 5 marks it.
    settings_->ComPort = 5;
    EXPECT_EQ(Flags("{(%CL_Menu_Port_Usb)}"), cmcCellObj::kFlag0);
    host_.printable = false;
    EXPECT_EQ(Flags("{(%CL_Menu_File_Print_Current)}"), cmcCellObj::kFlag2);

    // The no-item entry of the edit menu: always disabled, shown only when alone.
    host_.editItems = 1;
    EXPECT_EQ(Flags("{(%CT_PopupMenu.CL_PMenu_NoItem)}"), cmcCellObj::kFlag2);
    host_.editItems = 3;
    EXPECT_EQ(Flags("{(%CT_PopupMenu.CL_PMenu_NoItem)}"), cmcCellObj::kFlag2 | cmcCellObj::kFlag1);

    // Recent entries: the first empty one shows disabled, later empty ones are hidden.
    EXPECT_EQ(Flags("{(%CL_Menu_File_Recent[0])}"), cmcCellObj::kFlag2);
    EXPECT_EQ(Flags("{(%CL_Menu_File_Recent[3])}"), cmcCellObj::kFlag1 | cmcCellObj::kFlag2);
    settings_->Recent.InsertTop("/elsewhere/R&D.kcl");
    std::string caption;
    // Once a file fills the entry, the disabled flag is gone and Flag3 is the only one of the four
    // flags left.
    EXPECT_EQ(Flags("{(%CL_Menu_File_Recent[0])}", &caption), cmcCellObj::kFlag3);
    // Entry 0 gets the shortcut digit 1. The ampersand of the file name is doubled, because a
    // single one would be taken as a shortcut mark and not be shown.
    EXPECT_EQ(caption, "&1 /elsewhere/R&&D.kcl");
}

// The clone information sheet's cells read the last information answer.
TEST_F(indActiveCellTest, CloneInformationCells)
{
    // Evaluates a cell given by its number alone, with no definition to parse, and returns the
    // text it would show.
    auto shown = [this](int cellId) {
        cmcCellObj cell;
        cell.cellId = cellId;
        cmcCellCapsule capsule;
        capsule.cell = &cell;
        indActiveCell::cellBehaviour(&context_, capsule, 0);
        return capsule.outputText;
    };
    // A reference to the host's own bytes, so each later change is seen by the next evaluation.
    std::vector<std::uint8_t>& info = host_.information;
    info.assign(52, 0);
    const char comment[] = "Fleet 7\x01 van   ";
    // The sixteen bytes are the fifteen characters and the closing zero. The control byte comes
    // out as a space, which with the space after it makes two, and the blanks at the end are cut.
    std::copy(comment, comment + 16, info.begin() + 2);
    info[34] = 0x1A;
    info[48] = 0x01;
    info[49] = 0x20;
    EXPECT_EQ(shown(CL_CloneInfo_Model), "PMR");
    EXPECT_EQ(shown(CL_CloneInfo_Revision), "1.10");
    EXPECT_EQ(shown(CL_CloneInfo_Comment1), "Fleet 7  van");
    EXPECT_EQ(shown(CL_CloneInfo_Comment2), "");
    EXPECT_EQ(shown(CL_CloneInfo_OverVolt), "The radio has seen an over-voltage.");
    struct Case {
        std::uint8_t byte45, byte46;
        // The expected lines, in a fixed order. In the last row 0x26 is 0x20 + 0x04 + 0x02: 0x20
        // gives XU-46, 0x04 turns the XU-42 of byte 45's bit 1 into XU-48, and 0x02 gives XU-40.
        // The value 0x30 names XU-47 alone, so its two bits are read together.
        const char* options;
    } cases[] = {
        {0x00, 0x00, ""},
        {0x00, 0x20, "XU-46 option unit\n"},
        {0x00, 0x30, "XU-47 option unit\n"},
        {0x02, 0x00, "XU-42 option unit\n"},
        {0x02, 0x04, "XU-48 option unit\n"},
        {0x03, 0x04, ""}, // bit 0 with bit 1: neither unit
        {0x01, 0x02, "XU-40 option unit\nXU-45 option unit\n"},
        {0x02, 0x26, "XU-46 option unit\nXU-48 option unit\nXU-40 option unit\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.byte45} << " " << int{c.byte46});
        info[45] = c.byte45;
        info[46] = c.byte46;
        EXPECT_EQ(shown(CL_CloneInfo_Option), c.options);
    }
    info.clear(); // before any answer: nothing read past the end
    EXPECT_EQ(shown(CL_CloneInfo_Comment1), "");
    EXPECT_EQ(shown(CL_CloneInfo_Revision), "0.0");
}

TEST_F(indActiveCellTest, ACellWithoutACaseShowsItsNumber)
{
    cmcCellObj cell;
    cell.Parse("{(%CL_Menu_Debug_Window)}", nullptr, nullptr, false);
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    indActiveCell::cellBehaviour(&context_, capsule, 0);
    EXPECT_EQ(capsule.outputText, std::to_string(CL_Menu_Debug_Window) + " *Yet*");
    cell.Parse("{(%CL_Null)}", nullptr, nullptr, false);
    // The capsule still holds the text of the first cell, so this also shows that an empty cell
    // replaces old output and does not leave it standing.
    indActiveCell::cellBehaviour(&context_, capsule, 0);
    EXPECT_EQ(capsule.outputText, "");
}

// The separator of the bit-field editor: grey over the lower seven tenths of its own cell, and
// only where that sheet paints it (with the cell that opened the editor as its context).
TEST_F(indActiveCellTest, TheSeparatorFillsTheLowerPartOfItsCellInGrey)
{
    // The rectangle covers rows 10 to 19. Seven tenths of ten rows are seven, so the grey starts
    // at row 13.
    const QRect rect(4, 10, 8, 10);
    const struct {
        const char* name;
        bool context, canvas;
        int greyFrom; // the first grey row; -1: none
    } cases[] = {
        {"painted in the bit-field sheet", true, true, 13},
        {"without the opening cell", false, true, -1},
        {"evaluated, not painted", true, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PixelCanvas canvas(20, 30, 0xFFFFFF);
        {
            cmcCellObj cell;
            cell.Parse("{(%CL_Misc_QuarterPillar)}", nullptr, nullptr, false);
            // An empty capsule is enough here, since only the presence of a context is varied.
            cmcCellCapsule opening;
            cmcCellCapsule capsule;
            capsule.cell = &cell;
            capsule.rect = &rect;
            capsule.context = c.context ? &opening : nullptr;
            capsule.paintCanvas = c.canvas ? &canvas : nullptr;
            indActiveCell::cellBehaviour(&context_, capsule, 0);
            EXPECT_EQ(capsule.outputText, "");
        }
        int wrong = 0;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) {
                const bool grey = c.greyFrom >= 0 && rect.contains(x, y) && y >= c.greyFrom;
                // Pixels outside the rectangle are compared too, so painting beyond the cell
                // counts as wrong. Counting gives one failure per case instead of up to 600.
                wrong += canvas.Pixel(x, y) != (grey ? 0x808080u : 0xFFFFFFu) ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
