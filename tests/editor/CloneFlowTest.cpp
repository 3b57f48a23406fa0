// Klonra's clone commands through the real main window's menu against a simulated radio on a
// pseudo-terminal: what a read brings into the document, what a write leaves in the radio in
// its phases, the information sheet, and one error box for each way the radio can fail, with
// the document untouched.
#include "core/CellIdNames.h"
#include "core/TextFormat.h"
#include "core/cmcQclFile.h"
#include "core/datCh.h"
#include "editor/sheets/cuiMenu.h"
#include "editor/app/cuiStatusPanel.h"
#include "editor/app/cuiToolBar.h"
#include "core/cmcCellObj.h"
#include "core/cmcEvent.h"
#include "editor/clone/CloneCommands.h"
#include "editor/clone/ProgramBlocks.h"
#include "editor/clone/indCloneMan.h"
#include "editor/values/FrequencyEditor.h"
#include "tests/editor/KlonraFixture.h"
#include "tests/editor/OwnProgramBlocks.h"
#include "tests/sim/SimRadio.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QStatusBar>
#include <QTreeWidget>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>
#include <tuple>

using namespace klonra;

namespace {

using sim::SimFault;
using sim::SimRadio;
using sim::SimRadioOptions;
using sim::SimRadioStats;
using Span = std::pair<int, int>;

// Last address of the cloned range, itself included: addresses 0 to 7679 are 7680 bytes. The image
// itself is compared up to kImageSize - 1 where a test has to show that nothing at all changed.
constexpr int kCloneEnd = 7679;

// Both ends are included, so Bytes(image, 5957, 6591) gives 635 bytes. Nothing checks the range:
// last must lie below the size of the image.
std::vector<std::uint8_t> Bytes(const cmcEeprom& image, int first, int last)
{
    return {image.Data() + first, image.Data() + last + 1};
}

// The same inclusive range for the simulated radio's memory, which comes as a plain vector, so
// that a document and a radio can be compared with the same two addresses.
std::vector<std::uint8_t> Bytes(const std::vector<std::uint8_t>& image, int first, int last)
{
    return {image.begin() + first, image.begin() + last + 1};
}

// Each test gets a main window and a folder of its own, puts a simulated radio behind port 1 with
// StartRadio and runs menu commands with Command. Answers to message boxes have to be queued
// before the command, because the boxes come up while Command is still waiting.
class CloneFlowTest : public editortest::KlonraTest {
protected:
    CloneFlowTest() : KlonraTest(false) {}

    void SetUp() override
    {
        // The order matters: the base class prepares what BuildForm needs, BuildForm gives the
        // main_ used below, and the block files must be in folder_ before LoadProgramBlocks reads
        // them from there.
        KlonraTest::SetUp();
        BuildForm();
        // Radios of revision 1.0 get stand-ins for their own program blocks: the shipped
        // placeholders are never written (PlaceholderBlocksTest).
        editortest::WriteOwnProgramBlocks(folder_);
        ASSERT_TRUE(main_->LoadProgramBlocks(folder_));
    }
    void TearDown() override
    {
        // The radio has to go first. Its log callback holds this fixture and locks logMutex_, and
        // members are destroyed in reverse order, so without the reset the mutex and log_ would be
        // gone before radio_. The environment belongs to the whole process, so the port variables
        // are cleared for the next test.
        radio_.reset();
        ::unsetenv("KLONRA_COM1");
        ::unsetenv("KLONRA_COM7");
        KlonraTest::TearDown();
    }
    void PrepareSettings(indEnviron& settings) override
    {
        // Port 1 is the one StartRadio connects to the simulated radio through KLONRA_COM1; the
        // two must stay the same number.
        settings.ComPort = 1;
        settings.ComSpeedHigh = 0;
    }

    // An image of the model type with two channels in use, as a radio holds it.
    cmcEeprom RadioImage(int modelType)
    {
        // Starts from the model's own .kcl file, read into the image over the FileLoad ranges of
        // the main window, and then stores the two channels into the same bytes. The window must
        // therefore exist before this is called.
        cmcEeprom image;
        cmcQclFile file;
        image.Resize(indMain::kImageSize);
        file.SetImage(&image);
        file.SetModelCode(indMain::kModelCode);
        file.SetExtraCode(0);
        file.SetMapRevCheck(&KlonraDocument::AcceptMapRevision, nullptr);
        const std::vector<cmcRange> ranges = main_->CloneRanges(CloneRangeKind::FileLoad);
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and
        // this function returns an image. A failed read is reported and the test goes on with
        // whatever the image holds.
        EXPECT_EQ(file.Read(platform::ProgramFolder() + (modelType == 1 ? "/Z640Pmr.kcl" : "/Z640Lmr.kcl"), ranges),
                  cmcQclFile::kOk);
        const int kind = modelType == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr;
        // The channel object works on the bytes of the image through this span, so Store changes
        // the image that is returned. One object serves both channels; Load moves it to the next
        // index.
        datCh channel(ImageSpan(image.Data(), static_cast<std::size_t>(image.Size())));
        for (const auto& [index, hertz] : {std::pair{0, 146520000}, std::pair{3, 446006250}}) {
            channel.Load(kind, index);
            channel.SetInUse(true);
            channel.rxFreq = hertz;
            channel.txFreq = hertz;
            channel.Store();
        }
        return image;
    }
    // The working image made fit for writing: a channel in use.
    void UseChannelInDocument()
    {
        // The channel is written straight into the working image, which leaves the document
        // modified; tests that check the modified mark afterwards call MarkSaved first. The
        // frequency, 151.625 MHz, is 30325 steps of 5 kHz, so this channel never brings up the
        // question about channels off the steps.
        const int kind = main_->ModelType() == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr;
        datCh channel(
            ImageSpan(main_->WorkingEeprom().Data(), static_cast<std::size_t>(main_->WorkingEeprom().Size())));
        channel.Load(kind, 5);
        channel.SetInUse(true);
        channel.rxFreq = 151625000;
        channel.txFreq = 151625000;
        channel.Store();
    }

    // Takes the options by value and moves them into the radio. A test that needs the radio's
    // first image for a comparison copies it before it moves its options in here.
    void StartRadio(SimRadioOptions options)
    {
        // The lock guards log_ because the phases test reads it while the radio still exists and
        // may report. The callback is set here, so a log function in a test's own options would be
        // replaced.
        options.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        };
        radio_ = std::make_unique<SimRadio>(std::move(options));
        std::string error;
        // The device path is asked for after the start has succeeded. A failed ASSERT leaves this
        // helper alone, not the test that called it.
        ASSERT_TRUE(radio_->Start(&error)) << error;
        ::setenv("KLONRA_COM1", radio_->DevicePath().c_str(), 1);
    }
    // Copies the bytes, so the radio doesn't follow later changes to the image: a test that alters
    // a byte does so before this call.
    SimRadioOptions Options(const cmcEeprom& image)
    {
        SimRadioOptions options;
        options.image.assign(image.Data(), image.Data() + image.Size());
        return options;
    }

    // Runs a menu command (or the tool bar's button of it) and waits until its chain of
    // exchanges has ended.
    void Command(int cellId, bool toolBar = false)
    {
        // The tool bar's loop runs in both cases but replaces the item when toolBar is set. With
        // toolBar the menu is not asked, so a button missing from the tool bar fails the check
        // below instead of passing by way of the menu.
        QAction* item = toolBar ? nullptr : main_->Menu()->FindItem(cellId);
        for (const cuiToolBar::Button& button : main_->ToolBar()->Buttons()) {
            if (toolBar && button.cell != nullptr && button.cell->cellId == cellId)
                item = button.action;
        }
        ASSERT_NE(item, nullptr);
        item->trigger();
        // Each exchange starts the next one from its end: idle is the end of the chain.
        ASSERT_TRUE(Until([this] { return !main_->CloneMan().IsBusy(); }));
        // Handles what the end of the chain has left in the event queue, so that boxes, the
        // document and the window can be checked as soon as Command returns.
        testsupport::FlushEvents();
    }
    // The line as the table holds it, with no conversion filled in. The line of code 2 carries the
    // port number, so callers pass that one through FormatText before they compare.
    std::string HeadLine(int code) { return table_.GetLine("GI_Mess_CloneErr_Head", code); }

    std::unique_ptr<SimRadio> radio_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

// ---- Clone Read ---------------------------------------------------------------------------------

class CloneReadSpeedTest : public CloneFlowTest, public testing::WithParamInterface<int> {
    void PrepareSettings(indEnviron& settings) override
    {
        // The base settings come first, so that this override changes the speed alone and the port
        // still leads to the simulated radio.
        CloneFlowTest::PrepareSettings(settings);
        settings.ComSpeedHigh = static_cast<std::uint8_t>(GetParam());
    }
};

TEST_P(CloneReadSpeedTest, ReadBringsTheRadiosImageAsAnUntitledModifiedDocument)
{
    const cmcEeprom radioImage = RadioImage(0);
    StartRadio(Options(radioImage));
    int replaced = 0;
    // The lambda captures nothing and reaches the counter through the data pointer. The same
    // function and pointer are given again to take the listener out, which must happen before
    // replaced goes out of scope.
    const cmcEvListener count = [](void* data, const cmcEvent& event) {
        if (event.type == EvImageReplaced)
            ++*static_cast<int*>(data);
    };
    bus_->AddListener(count, &replaced);
    Command(CL_Menu_Clone_Read);
    bus_->RemoveListener(count, &replaced);

    EXPECT_EQ(replaced, 1) << "the window hears of the new image once";
    EXPECT_TRUE(TakeBoxes().empty());
    // The program may take over the radio's bytes but not alter them: the whole cloned range is
    // compared, both channels included.
    EXPECT_EQ(Bytes(main_->WorkingEeprom(), 0, kCloneEnd), Bytes(radioImage, 0, kCloneEnd));
    EXPECT_TRUE(main_->IsUntitled());
    EXPECT_TRUE(main_->IsModified());
    EXPECT_TRUE(form_->isEnabled());
    // The link command before the read set the radio's speed: 0F for 38400 baud, 3F for 9600.
    EXPECT_EQ(radio_->Stats().lastAdjustCommand, std::optional<std::uint8_t>(0x01));
    EXPECT_EQ(radio_->Stats().lastAdjustValue, std::optional<std::uint8_t>(GetParam() == 1 ? 0x0F : 0x3F));
}

INSTANTIATE_TEST_SUITE_P(Speeds, CloneReadSpeedTest, testing::Values(0, 1),
                         [](const auto& param) { return param.param == 1 ? "High" : "Normal"; });

TEST_F(CloneFlowTest, AReadPmrImageSwitchesTheProgramToPmr)
{
    // The fixture starts as LMR. Were it PMR already, the checks below would pass without any
    // switch having taken place.
    ASSERT_EQ(main_->ModelType(), 0);
    const cmcEeprom radioImage = RadioImage(1);
    StartRadio(Options(radioImage));
    Command(CL_Menu_Clone_Read);

    EXPECT_EQ(main_->ModelType(), 1);
    // The initial image has to follow the model as well as the working image does. It is compared
    // with a fresh PMR image over addresses 0 to 400.
    EXPECT_EQ(Bytes(main_->InitialImage(), 0, 400), Bytes(RadioImage(1), 0, 400)) << "the PMR initial image";
    const QTreeWidgetItem* root = main_->Tree()->TopLevel(0);
    EXPECT_TRUE(root->text(0).contains(QString::fromStdString(table_.GetLine("GI_AppInd_Model", 1))));
    const QTreeWidgetItem* channels = main_->Tree()->FindNode("GI_Sheet_Memory_CH_Top");
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->childCount(), 9) << "the bank layout and eight banks";
    EXPECT_EQ(Bytes(main_->WorkingEeprom(), 0, kCloneEnd), Bytes(radioImage, 0, kCloneEnd));
}

// One case per way a read can fail: its box, and the document as it was.
struct ReadFailure {
    // The fault is what the simulated radio does wrong and the code is the result whose head line
    // the box must open with. A port other than 1 makes the test point the program at a device
    // that doesn't exist.
    const char* name;
    SimFault fault;
    int code;
    int comPort = 1;
};

class CloneReadFailureTest : public CloneFlowTest, public testing::WithParamInterface<ReadFailure> {};

TEST_P(CloneReadFailureTest, ShowsOneBoxAndLeavesTheDocument)
{
    const ReadFailure& failure = GetParam();
    cmcEeprom radioImage = RadioImage(0);
    SimRadioOptions options = Options(radioImage);
    options.faults.insert(failure.fault);
    StartRadio(std::move(options));
    // The radio stays on port 1 while the settings move to the other port, whose variable names a
    // path in the test's folder that is not there, so opening it fails. TearDown clears ports 1
    // and 7; a case with another port needs its variable cleared there too.
    if (failure.comPort != 1) {
        environ_->ComPort = static_cast<std::uint8_t>(failure.comPort);
        ::setenv(("KLONRA_COM" + std::to_string(failure.comPort)).c_str(), Path("no-such-port").c_str(), 1);
    }
    // The whole image is kept, not just the cloned range, so a failed read that touched a byte
    // past 7679 would show as well.
    const std::vector<std::uint8_t> before = Bytes(main_->WorkingEeprom(), 0, indMain::kImageSize - 1);
    const QString title = form_->windowTitle();

    Command(CL_Menu_Clone_Read);

    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 1u);
    // Compares the first line of the box, since a reason and advice can follow it. A box without a
    // line break is compared whole, because find then gives npos and substr takes everything. For
    // the NoPort case the expected line is formatted with 7.
    EXPECT_EQ(shown[0].substr(0, shown[0].find('\n')),
              failure.code == 2 ? FormatText(HeadLine(2), {std::int64_t{failure.comPort}}) : HeadLine(failure.code));
    EXPECT_EQ(Bytes(main_->WorkingEeprom(), 0, indMain::kImageSize - 1), before);
    EXPECT_FALSE(main_->IsModified());
    EXPECT_EQ(form_->windowTitle(), title);
    EXPECT_TRUE(form_->isEnabled());
}

// BadE4 and Echo are different faults that must end in the same code. NoPort names Silence just to
// fill the field: the port can't be opened, so the radio is never asked.
INSTANTIATE_TEST_SUITE_P(Faults, CloneReadFailureTest,
                         testing::Values(ReadFailure{"Silence", SimFault::Silence, dst_CDrv_Result::kTimeOut},
                                         ReadFailure{"BadFrame", SimFault::BadE4, dst_CDrv_Result::kBadFrame},
                                         ReadFailure{"WrongCount", SimFault::WrongCount, dst_CDrv_Result::kFrameCount},
                                         ReadFailure{"MissingBytes", SimFault::MissingFrame,
                                                     dst_CDrv_Result::kBytesMissing},
                                         ReadFailure{"WrongModel", SimFault::WrongModel, dst_CDrv_Result::kWrongRadio},
                                         ReadFailure{"InfoByte35", SimFault::BadInfo, dst_CDrv_Result::kInfoByte35},
                                         ReadFailure{"Echo", SimFault::Echo, dst_CDrv_Result::kBadFrame},
                                         ReadFailure{"NoPort", SimFault::Silence, dst_CDrv_Result::kPort, 7}),
                         [](const auto& param) { return std::string(param.param.name); });

// The judge of every information answer, on answers no simulated radio gives.
TEST_F(CloneFlowTest, InformationAnswersAreJudgedByModelLengthAndByte35)
{
    // The answers are handed to OnInfoAnswer directly, with no radio started. The judge writes its
    // verdict back into the result it was given, and that field is what the test compares.
    struct Case {
        const char* name;
        int result;
        int value1;
        int length;
        std::uint8_t byte35;
        int expected;
    };
    // The rows share one main window, so their order counts. The row with byte 35 set to 3 is the
    // last with 52 bytes, and the failed exchange after it brings no data; the checks after the
    // loop rely on both.
    const Case cases[] = {
        {"good", 0, indMain::kModelCode, 52, 2, dst_CDrv_Result::kOk},
        {"other model", 0, 0x2623, 52, 2, dst_CDrv_Result::kWrongRadio},
        {"51 bytes", 0, indMain::kModelCode, 51, 2, dst_CDrv_Result::kWrongRadio},
        {"53 bytes", 0, indMain::kModelCode, 53, 2, dst_CDrv_Result::kWrongRadio},
        {"byte 35", 0, indMain::kModelCode, 52, 3, dst_CDrv_Result::kInfoByte35},
        {"failed exchange", dst_CDrv_Result::kTimeOut, 0, 0, 0, dst_CDrv_Result::kTimeOut},
    };
    // A length of 51 still has a byte 35 with the good value 2, so that row can fail by its length
    // alone. All other bytes are 0x10, which the check of byte 0 looks for afterwards.
    for (const Case& c : cases) {
        dst_CDrv_Result result;
        result.kind = 1;
        result.result = static_cast<dst_CDrv_Result::Code>(c.result);
        result.value1 = c.value1;
        result.value2 = 0x0006;
        for (int n = 0; n < c.length; ++n)
            result.infoData.AppendChar(n == 35 ? c.byte35 : 0x10);
        main_->OnInfoAnswer(&result);
        EXPECT_EQ(result.result, c.expected) << c.name;
    }
    // Data of the wrong length are never kept; byte 35 is judged on data already kept.
    EXPECT_EQ(main_->InformationByte(0), 0x10);
    EXPECT_EQ(main_->InformationByte(35), 3);
}

// Images the program does not take: refused before they reach the document.
struct RefusedImage {
    // One byte of an otherwise good image is changed at this address. The exchange itself
    // succeeds, so the refusal must come from the check of the image and not from the link.
    const char* name;
    int address;
    std::uint8_t value;
    int code;
};

class CloneReadRefusedTest : public CloneFlowTest, public testing::WithParamInterface<RefusedImage> {};

TEST_P(CloneReadRefusedTest, ShowsItsBoxAndLeavesTheDocument)
{
    cmcEeprom radioImage = RadioImage(0);
    // Has to come before Options, which copies the image for the radio.
    radioImage.SetByte(GetParam().address, GetParam().value);
    StartRadio(Options(radioImage));
    const std::vector<std::uint8_t> before = Bytes(main_->WorkingEeprom(), 0, indMain::kImageSize - 1);

    Command(CL_Menu_Clone_Read);

    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(0, shown[0].find('\n')), HeadLine(GetParam().code));
    EXPECT_EQ(Bytes(main_->WorkingEeprom(), 0, indMain::kImageSize - 1), before);
    EXPECT_FALSE(main_->IsModified());
}

INSTANTIATE_TEST_SUITE_P(Images, CloneReadRefusedTest,
                         testing::Values(RefusedImage{"MakerSignature", 259, 'x', dst_CDrv_Result::kImageRefused},
                                         RefusedImage{"OtherModel", 1, 0x23, dst_CDrv_Result::kImageRefused},
                                         RefusedImage{"NewerData", 5941, 7, dst_CDrv_Result::kImageNewer}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CloneFlowTest, ReadAsksToSaveChangesFirstAndCancelReadsNothing)
{
    StartRadio(Options(RadioImage(0)));
    // Not followed by MarkSaved on purpose: the unsaved change is what makes the read ask first.
    UseChannelInDocument();
    boxes_.QueueAnswer(platform::IDCANCEL);

    Command(CL_Menu_Clone_Read);

    EXPECT_EQ(TakeBoxes().size(), 1u);
    // The question comes before the first exchange with the radio, so after Cancel the radio has
    // not even been asked for its information. A write differs: its confirmation follows one
    // information answer.
    EXPECT_EQ(radio_->Stats().infoReplies, 0);
    EXPECT_TRUE(main_->IsModified());
}

// ---- Clone Write --------------------------------------------------------------------------------

TEST_F(CloneFlowTest, WriteToARadioWithOurLayoutIsOneWriteAfterTheConfirmation)
{
    StartRadio(Options(RadioImage(0)));
    UseChannelInDocument();
    // Storing the channel marked the document as modified. Saved now, it shows at the end whether
    // the write itself marks it again.
    main_->MarkSaved();
    const QString title = form_->windowTitle();
    boxes_.QueueAnswer(platform::IDOK);

    Command(CL_Menu_Clone_Write);

    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], table_.GetBlock("GI_Mess_Confirm_CloneWrite"));
    EXPECT_EQ(shown[1], table_.GetBlock("GI_Mess_CloneWrite_Succeeded"));
    const SimRadioStats stats = radio_->Stats();
    // One information exchange comes before the confirmation and one after it: the test that
    // cancels at the confirmation counts 1, this one 2.
    EXPECT_EQ(stats.infoReplies, 2);
    EXPECT_EQ(stats.writesEnded, 1);
    // The write begins at 256, so the radio keeps its own bytes 0 to 255. That is also why the
    // comparison of images below starts there.
    EXPECT_EQ(stats.writeSpans, (std::vector<Span>{{256, kCloneEnd}}));
    EXPECT_EQ(stats.e6Status, std::optional<std::uint8_t>(0));
    cmcEeprom expected;
    // Works on a copy, because NormalizeImage and PrepareImage change the image they are given and
    // the document must stay as it is. What the radio holds is compared with this prepared copy
    // and not with the working image.
    expected.Assign(main_->WorkingEeprom());
    main_->NormalizeImage(expected);
    main_->PrepareImage(expected);
    EXPECT_EQ(Bytes(radio_->Image(), 256, kCloneEnd), Bytes(expected, 256, kCloneEnd));
    EXPECT_FALSE(main_->IsModified());
    EXPECT_EQ(form_->windowTitle(), title);
}

TEST_F(CloneFlowTest, CancelAtTheConfirmationSendsNothingMore)
{
    StartRadio(Options(RadioImage(0)));
    UseChannelInDocument();
    boxes_.QueueAnswer(platform::IDCANCEL);

    Command(CL_Menu_Clone_Write);

    EXPECT_EQ(TakeBoxes().size(), 1u);
    // The one answer came before the confirmation; a second would mean that the program went on
    // after Cancel.
    EXPECT_EQ(radio_->Stats().infoReplies, 1);
    EXPECT_EQ(radio_->Stats().writesEnded, 0);
}

TEST_F(CloneFlowTest, AnImageWithoutAChannelInUseIsNotWritten)
{
    // UseChannelInDocument is left out here, so the image has no channel in use. The refusal takes
    // the place of the confirmation, which is why no answer is queued and one box is expected.
    StartRadio(Options(RadioImage(0)));

    Command(CL_Menu_Clone_Write);

    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], table_.GetBlock("GI_AppMess_CloneErr_NoActualCh"));
    EXPECT_EQ(radio_->Stats().infoReplies, 1);
    EXPECT_EQ(radio_->Stats().writesEnded, 0);
}

// The editor takes frequencies on a 2.5 kHz and 3.125 kHz raster; a radio without the finer
// steps (information byte 48 bit 1 clear) tunes only multiples of 5 kHz or 6.25 kHz and gets
// any other channel empty, and every radio gets an LMR channel with a receive code with call,
// PTT and channel mute on. The write names such a channel, with what the radio gets, before the
// radio gets a byte (before the pre-write too, and once), in a box over the main window as the
// confirmation before it: No writes nothing, Yes writes what the radio takes; the document
// keeps the channel either way. A radio with the finer steps gets the frequencies unasked.
struct StepCase {
    // One channel as the document has it, the radio's step flag, and what the user is asked and
    // answers. The expected line does double duty: when it contains the word empty, the test also
    // expects the radio to hold the channel empty after Yes.
    const char* name;
    int receive;
    int transmit = 0; // 0: the receive frequency
    std::uint8_t byte48 = 0x00;
    std::optional<platform::MessageBoxAnswer> answer = std::nullopt; // none: not asked
    const char* line = "";                                           // the question's line for the channel
    bool preWrite = false;                                           // a radio of revision 1.0 without our layout
    int receiveCode = 0;                                             // the channel's receive-code number
};

// googletest finds this by the type's namespace and prints the case's name in a failure, where it
// would otherwise dump the bytes of the struct. It has to stay in the same namespace as StepCase.
void PrintTo(const StepCase& c, std::ostream* out)
{
    *out << c.name;
}

class CloneWriteStepsTest : public CloneFlowTest, public testing::WithParamInterface<StepCase> {};

TEST_P(CloneWriteStepsTest, AChannelTheRadioWouldNotGetAsItIsIsNamedBeforeAnythingIsWritten)
{
    const StepCase& c = GetParam();
    // Counted from 0, so the question names it Channel 10.
    constexpr int kChannel = 9;
    SimRadioOptions options = Options(RadioImage(0));
    options.info[48] = c.byte48;
    // Information byte 34 set to 0x10 stands for revision 1.0, and value2 0x0005 for a radio
    // without our layout; together they make the program pre-write, as the OlderLayout case of the
    // phases test shows.
    if (c.preWrite) {
        options.info[34] = 0x10;
        options.value2 = 0x0005;
    }
    // Copied before the options are moved into the radio, for the check that No leaves the radio's
    // memory as it was.
    const std::vector<std::uint8_t> radioBefore = options.image;
    StartRadio(std::move(options));
    // Puts channel 6, which is on the steps, in use too. When the write empties channel 10, the
    // image still has a channel in use.
    UseChannelInDocument();
    cmcEeprom& working = main_->WorkingEeprom();
    datCh channel(ImageSpan(working.Data(), static_cast<std::size_t>(working.Size())));
    channel.Load(datCh::kKindMchLmr, kChannel);
    channel.SetInUse(true);
    channel.rxFreq = c.receive;
    channel.txFreq = c.transmit != 0 ? c.transmit : c.receive;
    channel.rxCodeNo = c.receiveCode;
    channel.Store();
    main_->MarkSaved();
    const std::vector<std::uint8_t> documentBefore = Bytes(working, 0, indMain::kImageSize - 1);
    // Answers are used in the order they are queued: the confirmation comes first, the question
    // about the channel second. The box that reports success needs none.
    boxes_.QueueAnswer(platform::IDOK);
    if (c.answer)
        boxes_.QueueAnswer(*c.answer);

    Command(CL_Menu_Clone_Write);

    // Goes through the records before TakeBoxes, which hands over the texts and clears them.
    for (const platform::MessageBoxRecord& box : boxes_.Shown())
        EXPECT_EQ(box.owner, form_.get()) << box.text;
    const char* key = "GI_AppMess_CloneWrite_UnkeptCh";
    const std::string question = table_.GetLine(key, 0) + "\n" + c.line + "\n" + table_.GetLine(key, 6);
    std::vector<std::string> expected{table_.GetBlock("GI_Mess_Confirm_CloneWrite")};
    if (c.answer)
        expected.push_back(question);
    // An empty optional also differs from IDNO, so success is expected both after Yes and where
    // nothing was asked.
    if (c.answer != platform::IDNO)
        expected.push_back(table_.GetBlock("GI_Mess_CloneWrite_Succeeded"));
    EXPECT_EQ(TakeBoxes(), expected);
    EXPECT_EQ(Bytes(working, 0, indMain::kImageSize - 1), documentBefore) << "the document changed";
    EXPECT_FALSE(main_->IsModified());
    const SimRadioStats stats = radio_->Stats();
    // Also 2 after No: the question waits for the second information exchange, since the radio's
    // step flag decides what is asked.
    EXPECT_EQ(stats.infoReplies, 2);
    if (c.answer == platform::IDNO) {
        EXPECT_EQ(stats.writeFrames, 0);
        EXPECT_EQ(stats.writesEnded, 0);
        EXPECT_EQ(stats.readsServed, 0);
        EXPECT_TRUE(radio_->Image() == radioBefore) << "the radio's memory changed";
        return;
    }
    EXPECT_EQ(stats.writesEnded, c.preWrite ? 2 : 1);
    // A copy that has to outlive held, which reads its fields out of these bytes.
    std::vector<std::uint8_t> radioImage = radio_->Image();
    datCh held(ImageSpan(radioImage.data(), radioImage.size()));
    held.Load(datCh::kKindMchLmr, kChannel);
    // Example: Step2k5Yes expects the channel not in use and a receive frequency of 0, while
    // ReceiveCodeYes expects 151005000 kept, with call, PTT and channel mute all 1 because its
    // receive code is not 0.
    const bool emptied = std::string_view(c.line).find("empty") != std::string_view::npos;
    EXPECT_EQ(held.IsInUse(), !emptied);
    EXPECT_EQ(held.rxFreq, emptied ? 0 : c.receive);
    const int derived = !emptied && c.receiveCode != 0 ? 1 : 0;
    EXPECT_EQ(std::tuple(held.call, held.ptt, held.chMute), std::tuple(derived, derived, derived));
    // Left out after a pre-write, because a radio of revision 1.0 gets the program blocks as well
    // and its memory then differs from the prepared document.
    if (!c.preWrite) {
        // What the write sent before there was a question.
        cmcEeprom sent;
        sent.Assign(working);
        main_->NormalizeImage(sent);
        main_->PrepareImage(sent);
        EXPECT_EQ(Bytes(radioImage, 256, kCloneEnd), Bytes(sent, 256, kCloneEnd));
    }
}

constexpr const char* kCodeLine = "    Channel 10    written with Call On, PTT Lock, Channel mute On";

// 151005000 is 30201 times 5000 and 151006250 is 24161 times 6250, so both pass unasked. 151002500
// is 30200.5 and 24160.4 of these steps and fits neither. The finer steps lift the question about
// frequencies but not the one about receive codes, which ReceiveCodeFineStepsYes checks with an
// off-step frequency.
INSTANTIATE_TEST_SUITE_P(
    Steps, CloneWriteStepsTest,
    testing::Values(StepCase{"Step5k", 151005000}, StepCase{"Step6k25", 151006250},
                    StepCase{"Step2k5No", 151002500, 0, 0x00, platform::IDNO,
                             "    Channel 10    empty: receive 151.002500 MHz is off the steps"},
                    StepCase{"Step3k125No", 151003125, 0, 0x00, platform::IDNO,
                             "    Channel 10    empty: receive 151.003125 MHz is off the steps"},
                    StepCase{"Step7k5No", 154452500, 0, 0x00, platform::IDNO,
                             "    Channel 10    empty: receive 154.452500 MHz is off the steps"},
                    StepCase{"Step2k5Yes", 151002500, 0, 0x00, platform::IDYES,
                             "    Channel 10    empty: receive 151.002500 MHz is off the steps"},
                    StepCase{"Step3k125Yes", 151003125, 0, 0x00, platform::IDYES,
                             "    Channel 10    empty: receive 151.003125 MHz is off the steps"},
                    StepCase{"Step7k5Yes", 154452500, 0, 0x00, platform::IDYES,
                             "    Channel 10    empty: receive 154.452500 MHz is off the steps"},
                    StepCase{"TransmitOffTheStepsYes", 150050000, 151002500, 0x00, platform::IDYES,
                             "    Channel 10    empty: transmit 151.002500 MHz is off the steps"},
                    StepCase{"Step2k5FineSteps", 151002500, 0, 0x02},
                    StepCase{"Step3k125FineSteps", 151003125, 0, 0x02},
                    StepCase{"Step7k5FineSteps", 154452500, 0, 0x02},
                    StepCase{"ReceiveCodeNo", 151005000, 0, 0x00, platform::IDNO, kCodeLine, false, 1},
                    StepCase{"ReceiveCodeYes", 151005000, 0, 0x00, platform::IDYES, kCodeLine, false, 1},
                    StepCase{"ReceiveCodeFineStepsYes", 151002500, 0, 0x02, platform::IDYES, kCodeLine, false, 1},
                    StepCase{"PreWriteNo", 151002500, 0, 0x00, platform::IDNO,
                             "    Channel 10    empty: receive 151.002500 MHz is off the steps", true},
                    StepCase{"PreWriteYesAskedOnce", 151002500, 0, 0x00, platform::IDYES,
                             "    Channel 10    empty: receive 151.002500 MHz is off the steps", true}),
    [](const auto& param) { return std::string(param.param.name); });

// A radio of revision 1.0: whether it already carries our layout decides the phases.
struct RevisionRadio {
    // The two values from the information answer that decide whether a radio of revision 1.0
    // already carries our layout, and whether a pre-write is expected for them.
    const char* name;
    std::uint16_t value2;
    std::uint8_t byte48;
    bool preWrite;
};

class CloneWritePhasesTest : public CloneFlowTest, public testing::WithParamInterface<RevisionRadio> {};

TEST_P(CloneWritePhasesTest, PreWriteReadBackAndMergedWriteOnlyWhereNeeded)
{
    const RevisionRadio& radio = GetParam();
    cmcEeprom radioImage = RadioImage(0);
    radioImage.SetByte(100, 0x5A); // the radio's own bytes below 256 survive a merged write
    SimRadioOptions options = Options(radioImage);
    options.info[34] = 0x10;
    options.info[48] = radio.byte48;
    options.value2 = radio.value2;
    StartRadio(std::move(options));
    UseChannelInDocument();
    // One answer is enough: the document's channel is on the steps and has no receive code set
    // here, so no question follows the confirmation.
    boxes_.QueueAnswer(platform::IDOK);

    Command(CL_Menu_Clone_Write);

    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], table_.GetBlock("GI_Mess_CloneWrite_Succeeded"));
    const SimRadioStats stats = radio_->Stats();
    const std::vector<std::uint8_t> image = radio_->Image();
    // The radio of revision 1.0 gets the model's program blocks.
    ProgramBlocks blocks;
    // The expected bytes come from the same folder SetUp filled, applied for model type 0 to an
    // image of their own. Just the ranges that the blocks occupy are compared, as the rest of that
    // image is not what the radio gets.
    ASSERT_TRUE(blocks.Load(folder_)) << blocks.ErrorText();
    cmcEeprom withBlocks;
    withBlocks.Resize(indMain::kImageSize);
    ASSERT_TRUE(blocks.Apply(withBlocks, 0));
    EXPECT_EQ(Bytes(image, 5957, 6591), Bytes(withBlocks, 5957, 6591));
    if (radio.preWrite) {
        EXPECT_EQ(Bytes(image, 108, 116), Bytes(withBlocks, 108, 116)) << "the hook, among the radio's own bytes";
        EXPECT_EQ(stats.writesEnded, 2);
        EXPECT_EQ(stats.readsServed, 1);
        // The spans are listed in the order they were written. Three spans in two ended writes
        // means that one write carries more than one span.
        EXPECT_EQ(stats.writeSpans, (std::vector<Span>{{256, kCloneEnd}, {96, 127}, {0, 15}}));
        // Address 100 lies in the span 96 to 127, so it was written. It still holds 0x5A because
        // the read-back fetched the radio's own bytes and the program blocks were merged into
        // them.
        EXPECT_EQ(image[100], 0x5A);
        EXPECT_EQ(image[3], 6);
        // The radio is still there and may add lines, so the search holds the lock.
        std::lock_guard lock(logMutex_);
        const auto preWrite = std::find_if(log_.begin(), log_.end(), [](const std::string& line) {
            return line.find("no answer") != std::string::npos;
        });
        EXPECT_NE(preWrite, log_.end()) << "the pre-write ends without a status";
    } else {
        EXPECT_EQ(stats.writesEnded, 1);
        EXPECT_EQ(stats.readsServed, 0);
        EXPECT_EQ(stats.writeSpans, (std::vector<Span>{{256, kCloneEnd}}));
    }
    // The read-back of a merged write reads with the signature test skipped. That must not last
    // beyond the command, or the next Clone Read would take an image it should refuse.
    EXPECT_EQ(main_->skipSignature, 0);
    EXPECT_EQ(main_->Cloning().WritePhase(), CloneWritePhase::Idle) << "the read-back's skipped signature test";
}

// The pre-write is left out when value2 is 0x0006 and byte 48 is 0x04. Each other row changes one
// of the two: an older value2, bit 2 of byte 48 cleared, or bit 0 set where the document is LMR.
INSTANTIATE_TEST_SUITE_P(Radios, CloneWritePhasesTest,
                         testing::Values(RevisionRadio{"CarriesOurLayout", 0x0006, 0x04, false},
                                         RevisionRadio{"OlderLayout", 0x0005, 0x04, true},
                                         RevisionRadio{"NoLayoutFlag", 0x0006, 0x00, true},
                                         RevisionRadio{"OtherModelType", 0x0006, 0x05, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The shipped program blocks are placeholders: a radio that would get them is refused after
// the information exchange, before a byte is written; other radios never get blocks.
struct PlaceholderRadio {
    // The revision is byte 34 of the information answer: 0x10 is revision 1.0, the one that gets
    // program blocks.
    const char* name;
    std::uint8_t revision;
    std::uint16_t value2;
    bool refused;
};

class PlaceholderBlocksTest : public CloneFlowTest, public testing::WithParamInterface<PlaceholderRadio> {};

TEST_P(PlaceholderBlocksTest, ARadioOfRevision10IsNeverSentThem)
{
    const PlaceholderRadio& radio = GetParam();
    ASSERT_TRUE(main_->LoadProgramBlocks(platform::ProgramFolder()));
    SimRadioOptions options = Options(RadioImage(0));
    options.info[34] = radio.revision;
    options.info[48] = 0x04;
    options.value2 = radio.value2;
    const std::vector<std::uint8_t> before = options.image;
    StartRadio(std::move(options));
    UseChannelInDocument();
    // OK to the first box, whichever it is: the confirmation would start the write.
    boxes_.QueueAnswer(platform::IDOK);

    Command(CL_Menu_Clone_Write);

    const std::vector<std::string> shown = TakeBoxes();
    const SimRadioStats stats = radio_->Stats();
    if (radio.refused) {
        // The refusal follows the first information answer and takes the place of the
        // confirmation, so the queued OK can't start a write.
        EXPECT_EQ(stats.infoReplies, 1);
        EXPECT_EQ(stats.writeFrames, 0);
        EXPECT_EQ(stats.writesEnded, 0);
        EXPECT_EQ(stats.readsServed, 0);
        EXPECT_TRUE(radio_->Image() == before) << "the radio's memory changed";
        const std::string why = table_.GetBlock("GI_AppMess_CloneErr_PlaceholderBlocks");
        EXPECT_EQ(shown, std::vector<std::string>{FormatText(why, {std::string("Z640Lmr.pgb")})});
    } else {
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1], table_.GetBlock("GI_Mess_CloneWrite_Succeeded"));
        EXPECT_EQ(stats.writesEnded, 1);
        // These addresses lie inside the written range 256 to 7679, so the check shows that the
        // bytes sent there were not program blocks.
        EXPECT_EQ(Bytes(radio_->Image(), 5957, 6591), Bytes(before, 5957, 6591)) << "no blocks";
    }
    EXPECT_TRUE(form_->isEnabled());
}

// The two refused rows differ in layout, so blocks are refused with and without a pre-write.
// OtherRevision has the older value2 as well but still gets one plain write: the revision decides
// before the layout does.
INSTANTIATE_TEST_SUITE_P(Radios, PlaceholderBlocksTest,
                         testing::Values(PlaceholderRadio{"PreWriteFirst", 0x10, 0x0005, true},
                                         PlaceholderRadio{"CarriesOurLayout", 0x10, 0x0006, true},
                                         PlaceholderRadio{"OtherRevision", 0x11, 0x0005, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CloneFlowTest, AFailedReadBackLeavesNoSignatureTestSkipped)
{
    SimRadioOptions options = Options(RadioImage(0));
    // Revision 1.0 with the older layout brings the pre-write and then the read-back. The faulty
    // frame spoils reads, so the pre-write goes through and the read-back is the step that fails.
    options.info[34] = 0x10;
    options.value2 = 0x0005;
    options.faults.insert(SimFault::BadE4);
    StartRadio(std::move(options));
    UseChannelInDocument();
    boxes_.QueueAnswer(platform::IDOK);

    Command(CL_Menu_Clone_Write);

    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].substr(0, shown[1].find('\n')), HeadLine(dst_CDrv_Result::kBadFrame));
    // The skipped signature test and the write phase are both state kept between exchanges. A
    // failure in the middle of the chain has to reset them just as a finished write does.
    EXPECT_EQ(main_->skipSignature, 0);
    EXPECT_EQ(main_->Cloning().WritePhase(), CloneWritePhase::Idle) << "the read-back's skipped signature test";
    EXPECT_EQ(radio_->Stats().writesEnded, 1) << "the pre-write alone";
}

TEST_F(CloneFlowTest, InMakerModeOneWriteOfTheWholeRangeWhateverTheRevision)
{
    SimRadioOptions options = Options(RadioImage(0));
    // With these values a write outside maker mode would be a pre-write, a read-back and a merged
    // write, so a single write here shows that maker mode passes over the phases.
    options.info[34] = 0x10;
    options.value2 = 0x0005;
    StartRadio(std::move(options));
    UseChannelInDocument();
    boxes_.QueueAnswer(platform::IDOK); // maker mode's caution
    main_->openMakerMode();
    ASSERT_TRUE(main_->makerMode);
    // Throws away the caution shown on entering maker mode, so that the three boxes counted below
    // are those of the write alone.
    TakeBoxes();
    boxes_.QueueAnswer(platform::IDOK); // the caution again, before the write
    boxes_.QueueAnswer(platform::IDOK); // the confirmation

    Command(CL_Menu_Clone_Write);

    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], table_.GetBlock("GI_Mess_Maker_Caution"));
    EXPECT_EQ(radio_->Stats().infoReplies, 2);
    EXPECT_EQ(radio_->Stats().writesEnded, 1);
    // Starts at 0 and not at 256: in maker mode the radio's first 256 bytes are overwritten too.
    EXPECT_EQ(radio_->Stats().writeSpans, (std::vector<Span>{{0, kCloneEnd}}));
}

TEST_F(CloneFlowTest, ARefusedWriteShowsItsBox)
{
    SimRadioOptions options = Options(RadioImage(0));
    options.faults.insert(SimFault::RefuseWrite);
    StartRadio(std::move(options));
    UseChannelInDocument();
    boxes_.QueueAnswer(platform::IDOK);

    Command(CL_Menu_Clone_Write);

    const std::vector<std::string> shown = TakeBoxes();
    // The confirmation and the error box. The information exchanges succeed, so the fault shows up
    // only once the write has begun.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].substr(0, shown[1].find('\n')), HeadLine(dst_CDrv_Result::kWriteRefused));
}

// ---- Clone Info ---------------------------------------------------------------------------------

TEST_F(CloneFlowTest, InfoShowsTheRadiosAnswerOnTheInformationSheet)
{
    SimRadioOptions options = Options(RadioImage(0));
    options.info[34] = 0x12;
    // Sixteen characters, copied to bytes 2 to 17. They stay clear of byte 34, set above, and of
    // byte 35, which decides whether the answer is accepted.
    const std::string comment = "REPEATER SITE 4 ";
    std::copy(comment.begin(), comment.end(), options.info.begin() + 2);
    StartRadio(std::move(options));

    // The one test that goes through the tool bar's button instead of the menu.
    Command(CL_Menu_Clone_Info, true);

    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(main_->InformationByte(34), 0x12);
    EXPECT_EQ(main_->LastInformation()[2], 'R');
    // The sheet doesn't block: Command has returned while it is still open, so it is looked for
    // among the visible top-level dialogs of the application.
    QDialog* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isVisible())
            shown = dialog;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle().toStdString(), table_.GetLine("GI_Sys_AppTitle", 0));
    // Closes the sheet before the fixture goes down. The list of top-level windows covers the
    // whole application, so a sheet left open could be found by the next test.
    shown->accept();
    testsupport::FlushEvents();
}

TEST_F(CloneFlowTest, NoInformationSheetAfterARefusedAnswer)
{
    SimRadioOptions options = Options(RadioImage(0));
    options.faults.insert(SimFault::WrongModel);
    StartRadio(std::move(options));

    Command(CL_Menu_Clone_Info);

    EXPECT_EQ(TakeBoxes().size(), 1u);
    // Looks at all windows, since an error box alone doesn't prove that the sheet stayed away.
    // Hidden dialogs may exist and are no failure.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QDialog*>(window) != nullptr && window->isVisible());
}

} // namespace
