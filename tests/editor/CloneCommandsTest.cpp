// The clone commands on a stand-in clone link and host, with no window: which operations a
// clone write and a clone read run for each radio and answer, over which ranges, and the
// questions and boxes on the way.
#include "editor/clone/CloneCommands.h"

#include "core/cmcGTex.h"
#include "core/datCh.h"
#include "editor/clone/CloneCommandsHost.h"
#include "editor/clone/CloneLink.h"
#include "editor/clone/ProgramBlocks.h"
#include "editor/document/KlonraContext.h"
#include "tests/editor/OwnProgramBlocks.h"
#include "tests/support/PlainFakePlatformTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace klonra;

namespace {

using Result = dst_CDrv_Result;
using Kind = CloneRangeKind;

// FakeLink starts nothing until SetIds has given it this code, and Run puts the same code into
// value1 of every answer.
constexpr int kModelCode = 0x2622;
constexpr int kImageSize = 8192;
constexpr int kRangeTag = 100; // the host's ranges of kind k are {100 + k}

enum class OpType { Info, Read, Write };

// The tests compare whole lists of these, so an operation that is left out, added, reordered or
// run over other ranges fails the row.
struct Op {
    OpType type;
    std::optional<Kind> ranges; // none for an exchange
    bool noStatus = false;
    bool operator==(const Op&) const = default;
};

// GoogleTest prints the operations through this when two lists differ. It has to stay in the
// namespace of Op to be found there.
std::ostream& operator<<(std::ostream& out, const Op& op)
{
    out << (op.type == OpType::Info ? "info" : op.type == OpType::Read ? "read" : "write");
    if (op.ranges)
        out << " kind " << static_cast<int>(*op.ranges);
    return out << (op.noStatus ? " no status" : "");
}

// Records each operation and holds its completion until the test ends it.
class FakeLink final : public CloneLink {
public:
    void SetIds(int model, int) override { model_ = model; }
    void SetImageSize(int) override {}
    bool StartInfo(Completion completion, void*) override { return Begin({OpType::Info}, std::move(completion)); }
    bool StartRead(cmcRangeList ranges, Completion completion, void*) override
    {
        return Begin({OpType::Read, KindOf(ranges)}, std::move(completion));
    }
    // The image is copied when the write starts, so a test sees the bytes as they were handed
    // over, whatever the caller does to its own image afterwards. The end acknowledgement flag
    // becomes the operation's noStatus.
    bool StartWrite(const cmcEeprom& image, cmcRangeList ranges, Completion completion, void*, bool noEndAck) override
    {
        written.push_back(image);
        return Begin({OpType::Write, KindOf(ranges), noEndAck}, std::move(completion));
    }
    bool IsBusy() const override { return pending_ != nullptr; }

    // Ends the running operation with the result, as the clone manager does.
    void Finish(Result& result)
    {
        // The completion is taken out and the link marked idle before the call, because the
        // completion may start the next operation of the chain at once. Begin would refuse it if
        // the link still counted as busy.
        Completion completion = std::move(pending_);
        pending_ = nullptr;
        completion(nullptr, &result);
    }

    std::vector<Op> ops;
    std::vector<cmcEeprom> written;

private:
    // Undoes the tagging of FakeHost::CloneRanges: a list whose first range starts at 100 + k is
    // of kind k. The list must not be empty, and its first range must arrive unchanged.
    static Kind KindOf(cmcRangeList ranges) { return static_cast<Kind>(ranges.front().first - kRangeTag); }
    // A start is refused while another operation is pending or when the model code was not set. A
    // refused start leaves no entry in ops, so it shows up as a missing operation.
    bool Begin(Op op, Completion completion)
    {
        if (IsBusy() || model_ != kModelCode)
            return false;
        ops.push_back(op);
        pending_ = std::move(completion);
        return true;
    }

    // Doubles as the busy flag: the link is busy exactly while a completion is held here.
    Completion pending_;
    int model_ = 0;
};

class FakeHost final : public CloneCommandsHost {
public:
    // The document starts with one channel in use, at index 5, since a write with no channel in
    // use ends at the "no channel" box. Its frequency of 151.625 MHz is a multiple of both 5 kHz
    // and 6.25 kHz.
    FakeHost()
    {
        working.Resize(kImageSize);
        datCh channel(ImageSpan(working.Data(), static_cast<std::size_t>(working.Size())));
        channel.Load(datCh::kKindMchLmr, 5);
        channel.SetInUse(true);
        channel.rxFreq = channel.txFreq = 151625000;
        channel.Store();
    }
    cmcEeprom& WorkingEeprom() override { return working; }
    bool KeepChangesBeforeRead() override { return keepChanges; }
    void TakeReadImage(const cmcEeprom& image) override { taken.push_back(image); }
    int ModelCode() const override { return kModelCode; }
    int ModelType() const override { return 0; }
    bool InMakerMode() const override { return makerMode; }
    // The addresses are no real image ranges. They only carry the kind through the commands to the
    // link, where KindOf reads it back, so a test can tell which set of ranges an operation was
    // given.
    std::vector<cmcRange> CloneRanges(Kind kind) override
    {
        const int tag = kRangeTag + static_cast<int>(kind);
        return {{tag, tag}, {1, 0}};
    }
    // Returns the verdict the test has set and notes whether the signature was to be tested. A
    // clone read asks for that test, while the read-back in the middle of a write does not.
    ImageVerdict JudgeOfferedImage(const cmcEeprom&, bool checkSignature) override
    {
        signatureChecked.push_back(checkSignature);
        return offered;
    }
    ImageVerdict CheckNewerImage(const cmcEeprom&) override { return ImageVerdict::Accepted; }
    void NormalizeImage(cmcEeprom&) override {}
    // Stands in for the radio's rules: the channels named unfit are emptied.
    void PrepareImage(cmcEeprom& image) override
    {
        // Works on the image passed in, not on the host's own. A caller that prepares a copy
        // therefore leaves the document as it was, which the tests check after each write.
        datCh channel(ImageSpan(image.Data(), static_cast<std::size_t>(image.Size())));
        for (const int index : unfit) {
            channel.Load(datCh::kKindMchLmr, index);
            channel.SetInUse(false);
            channel.Store();
        }
    }
    int CountCellErrors() override { return errors; }
    // Null stands for a model that writes at once: after the first exchange there is neither a
    // confirmation nor a second exchange, just the one write.
    const ProgramBlocks* PhasedWriteBlocks() const override { return blocks; }
    void CloseSheet() override {}
    void ShowRadioInformation() override {}
    QWidget* MainWindow() const override { return nullptr; }

    cmcEeprom working;
    bool keepChanges = true;
    bool makerMode = false;
    int errors = 0;
    ImageVerdict offered = ImageVerdict::Accepted;
    const ProgramBlocks* blocks = nullptr;
    // Indices count from 0, while the question box counts channels from 1: index 6 is named as "ch
    // 7".
    std::vector<int> unfit;
    std::vector<cmcEeprom> taken;
    std::vector<bool> signatureChecked;
};

// The radio on the cable: its information answer and image.
struct Radio {
    // With 0x0005 here and byte 34 left at 0x10, the write goes through pre-write, read-back and
    // merged write. With byte 34 at 0x11 the same value leads to a direct write.
    int value2 = 0x0006;
    std::uint8_t byte34 = 0x10;
    std::uint8_t byte48 = 0x04;
};

class CloneCommandsTest : public testsupport::PlainFakePlatformTest {
protected:
    void SetUp() override
    {
        table_.OpenLines({"#GI_Sys_AppTitle",
                          "Klonra",
                          "#GI_Mess_Confirm_CloneWrite",
                          "confirm",
                          "#GI_Mess_Maker_Caution",
                          "caution",
                          "#GI_Mess_CloneWrite_Succeeded",
                          "succeeded",
                          "#GI_Mess_DataError",
                          "data error",
                          "#GI_AppMess_CloneErr_NoActualCh",
                          "no channel",
                          "#GI_AppMess_CloneErr_PlaceholderBlocks",
                          "placeholder %s",
                          "#GI_AppMess_CloneWrite_UnkeptCh",
                          "unkept:",
                          "ch %d rx %s",
                          "ch %d tx %s",
                          "ch %d empty",
                          "ch %d with %s",
                          "and %d more",
                          "as listed?",
                          "#End_Of_Ovl"});
        context_.texts = &table_;
        context_.services = fakes_.Services();
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "CloneCommandsTest";
        std::filesystem::create_directories(folder);
        // Two sets of blocks are loaded: one the test writes into its temporary folder, which the
        // commands accept, and the one from the editor's data folder, which they refuse as
        // placeholders unless the radio is of another revision.
        editortest::WriteOwnProgramBlocks(folder);
        ASSERT_TRUE(ownBlocks_.Load(folder.string())) << ownBlocks_.ErrorText();
        ASSERT_TRUE(placeholderBlocks_.Load(KLONRA_EDITOR_DATA)) << placeholderBlocks_.ErrorText();
        host_.blocks = &ownBlocks_;
        radioImage_.Resize(kImageSize);
        // The document holds another value at byte 100, so this one shows that bytes came from the
        // radio.
        radioImage_.SetByte(100, 0x5A);
    }

    // Answers each operation as the radio does (the one at failAt times out) and judges it
    // as the clone manager does, until the chain ends.
    void Run(const Radio& radio, int failAt = -1)
    {
        // Finishing an operation may start the next one, so the loop goes on for as long as the
        // link is busy again. The longest expected chain has five operations; the limit of ten
        // turns an endless one into a failure. failAt counts from 0: in a phased write, 0 and 1
        // are the exchanges and 2 is the first write.
        for (int n = 0; link_.IsBusy(); ++n) {
            ASSERT_LT(n, 10) << "the chain does not end";
            Result result;
            result.kind = static_cast<std::uint8_t>(link_.ops.back().type == OpType::Info   ? 1
                                                    : link_.ops.back().type == OpType::Read ? 2
                                                                                            : 3);
            // An operation that times out still carries a full answer and image below, so the
            // result code alone has to stop the chain.
            result.result = n == failAt ? Result::kTimeOut : Result::kOk;
            result.value1 = kModelCode;
            result.value2 = radio.value2;
            for (int i = 0; i < static_cast<int>(RadioInformation::kSize); ++i)
                result.infoData.AppendChar(i == 34 ? radio.byte34 : i == 35 ? 2 : i == 48 ? radio.byte48 : 0);
            result.image.Assign(radioImage_);
            // The answer is judged before the completion runs, and both get the same result
            // object. A write has no answer to judge, so it goes straight to its completion.
            if (result.kind == 1)
                commands_.OnInfoAnswer(&result);
            else if (result.kind == 2)
                commands_.OnReadAnswer(&result);
            link_.Finish(result);
        }
    }
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const platform::MessageBoxRecord& box : fakes_.boxes.Shown())
            texts.push_back(box.text);
        return texts;
    }

    cmcGTex table_;
    KlonraContext context_;
    ProgramBlocks ownBlocks_;
    ProgramBlocks placeholderBlocks_;
    cmcEeprom radioImage_;
    FakeLink link_;
    FakeHost host_;
    // Declared last because it is built from references to the context, link and host: members are
    // constructed in the order of declaration and destroyed in reverse, so those three outlive it.
    CloneCommands commands_{context_, link_, host_};
};

const Op kInfo{OpType::Info};

// Each row runs one whole write. The first exchange comes before any question or check, so even a
// row that ends in "data error" or with a declined question has one info operation.
TEST_F(CloneCommandsTest, WritePhasesForEachRadio)
{
    // What a row changes of the program and the run.
    struct Setup {
        // The defaults describe a phased write that goes through, so a row names just what it
        // changes.
        bool makerMode = false;
        bool phased = true;
        int errors = 0;
        bool channelInUse = true;
        bool placeholder = false;
        int failAt = -1;
        // One entry for each judged image, false when the signature is not tested. It stays empty
        // in the "read-back failed" row: a read that timed out is not judged, although its result
        // holds an image.
        std::vector<bool> signatureChecked = {}; // the read answers' signature tests
    };
    const struct {
        const char* name;
        Radio radio;
        // Queued in the order the questions come up. Boxes that only inform, such as "succeeded"
        // and "data error", get no answer here.
        std::vector<platform::MessageBoxAnswer> answers;
        std::vector<Op> ops;
        std::vector<std::string> boxes;
        Setup setup = {};
    } cases[] = {
        {"radio with our layout",
         {},
         {platform::IDOK},
         {kInfo, kInfo, {OpType::Write, Kind::DirectWrite}},
         {"confirm", "succeeded"}},
        {"radio without our layout",
         {.value2 = 0x0005},
         {platform::IDOK},
         {kInfo,
          kInfo,
          {OpType::Write, Kind::PreWrite, true},
          {OpType::Read, Kind::Read},
          {OpType::Write, Kind::MergedWrite}},
         {"confirm", "succeeded"},
         {.signatureChecked = {false}}},
        {"radio of another revision",
         {.value2 = 0x0005, .byte34 = 0x11},
         {platform::IDOK},
         {kInfo, kInfo, {OpType::Write, Kind::DirectWrite}},
         {"confirm", "succeeded"}},
        {"maker mode",
         {.value2 = 0x0005},
         {platform::IDOK, platform::IDOK},
         {kInfo, kInfo, {OpType::Write, Kind::Read}},
         {"caution", "confirm", "succeeded"},
         {.makerMode = true}},
        {"maker caution declined", {}, {platform::IDCANCEL}, {kInfo}, {"caution"}, {.makerMode = true}},
        {"confirmation declined", {}, {platform::IDCANCEL}, {kInfo}, {"confirm"}},
        {"model that writes at once",
         {.value2 = 0x0005},
         {},
         {kInfo, {OpType::Write, Kind::DirectWrite}},
         {"succeeded"},
         {.phased = false}},
        {"maker mode, model that writes at once",
         {},
         {},
         {kInfo, {OpType::Write, Kind::Read}},
         {"succeeded"},
         {.makerMode = true, .phased = false}},
        {"cell in error", {}, {}, {kInfo}, {"data error"}, {.errors = 1}},
        {"no channel in use", {}, {}, {kInfo}, {"no channel"}, {.channelInUse = false}},
        {"placeholder blocks", {}, {}, {kInfo}, {"placeholder Z640Lmr.pgb"}, {.placeholder = true}},
        {"placeholder blocks, other revision",
         {.byte34 = 0x11},
         {platform::IDOK},
         {kInfo, kInfo, {OpType::Write, Kind::DirectWrite}},
         {"confirm", "succeeded"},
         {.placeholder = true}},
        {"second exchange failed", {}, {platform::IDOK}, {kInfo, kInfo}, {"confirm"}, {.failAt = 1}},
        {"pre-write failed",
         {.value2 = 0x0005},
         {platform::IDOK},
         {kInfo, kInfo, {OpType::Write, Kind::PreWrite, true}},
         {"confirm"},
         {.failAt = 2}},
        {"read-back failed",
         {.value2 = 0x0005},
         {platform::IDOK},
         {kInfo, kInfo, {OpType::Write, Kind::PreWrite, true}, {OpType::Read, Kind::Read}},
         {"confirm"},
         {.failAt = 3}},
        {"write failed",
         {},
         {platform::IDOK},
         {kInfo, kInfo, {OpType::Write, Kind::DirectWrite}},
         {"confirm"},
         {.failAt = 2}},
    };
    // The rows share one fixture, so what the previous row recorded or set is reset first. The
    // channel is stored anew each time because the "no channel in use" row empties it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link_.ops.clear();
        host_.signatureChecked.clear();
        fakes_.boxes.ClearShown();
        host_.makerMode = c.setup.makerMode;
        host_.blocks = !c.setup.phased ? nullptr : c.setup.placeholder ? &placeholderBlocks_ : &ownBlocks_;
        host_.errors = c.setup.errors;
        datCh channel(ImageSpan(host_.working.Data(), static_cast<std::size_t>(host_.working.Size())));
        channel.Load(datCh::kKindMchLmr, 5);
        channel.SetInUse(c.setup.channelInUse);
        channel.rxFreq = channel.txFreq = 151625000;
        channel.Store();
        for (platform::MessageBoxAnswer answer : c.answers)
            fakes_.boxes.QueueAnswer(answer);

        commands_.StartCloneWrite();
        // Starting sends the first exchange and returns. No answer has arrived yet, so the phase
        // is the same for every row.
        EXPECT_EQ(commands_.WritePhase(), CloneWritePhase::FirstExchange);
        Run(c.radio, c.setup.failAt);

        EXPECT_EQ(link_.ops, c.ops);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(host_.signatureChecked, c.setup.signatureChecked);
        // However the chain ends, by success, a declined question or a time-out, the phase has to
        // be back at idle, which is where the next row starts from.
        EXPECT_EQ(commands_.WritePhase(), CloneWritePhase::Idle);
    }
}

// Channels in use that the radio would not get as the document holds them are named in one box
// before the radio gets a byte, on every path of a write; No (the default) writes nothing, Yes
// writes what the radio takes. Either way the document keeps the channels, as the box says.
TEST_F(CloneCommandsTest, ChannelsTheRadioWouldNotKeepAreNamedOnceBeforeAnythingIsWritten)
{
    // Steps of 2.5 kHz put the even indices on the 5 kHz grid and leave the odd ones used here off
    // both grids. Index 6 gets 151.015 MHz and is named as "ch 7 empty"; index 7 gets 151.0175 MHz
    // and is named as "ch 8 rx 151.017500".
    const auto use = [&](int index) {
        datCh channel(ImageSpan(host_.working.Data(), static_cast<std::size_t>(host_.working.Size())));
        channel.Load(datCh::kKindMchLmr, index);
        channel.SetInUse(true);
        channel.rxFreq = channel.txFreq = 151000000 + 2500 * index;
        channel.Store();
    };
    for (int index = 6; index <= 12; ++index)
        use(index);
    // The stand-in preparation empties the channels: those off the steps are named with their
    // receive frequency.
    const std::string oneChannel = "unkept:\nch 7 empty\nas listed?";
    // Up to five channels are named one by one. With six, the fifth line gives the count instead:
    // indices 6 to 9 are named, and 10 and 11 become "and 2 more". In the pre-write rows the
    // question comes before the pre-write and is not repeated before the merged write.
    const struct {
        const char* name;
        Radio radio;
        bool phased;
        std::vector<int> unfit;
        std::vector<platform::MessageBoxAnswer> answers;
        std::vector<Op> ops;
        std::vector<std::string> boxes;
    } cases[] = {
        {"all kept",
         {},
         true,
         {},
         {platform::IDOK},
         {kInfo, kInfo, {OpType::Write, Kind::DirectWrite}},
         {"confirm", "succeeded"}},
        {"No", {}, true, {6}, {platform::IDOK, platform::IDNO}, {kInfo, kInfo}, {"confirm", oneChannel}},
        {"Yes",
         {},
         true,
         {6},
         {platform::IDOK, platform::IDYES},
         {kInfo, kInfo, {OpType::Write, Kind::DirectWrite}},
         {"confirm", oneChannel, "succeeded"}},
        {"pre-write path, No",
         {.value2 = 0x0005},
         true,
         {6},
         {platform::IDOK, platform::IDNO},
         {kInfo, kInfo},
         {"confirm", oneChannel}},
        {"pre-write path, Yes: asked once",
         {.value2 = 0x0005},
         true,
         {6},
         {platform::IDOK, platform::IDYES},
         {kInfo,
          kInfo,
          {OpType::Write, Kind::PreWrite, true},
          {OpType::Read, Kind::Read},
          {OpType::Write, Kind::MergedWrite}},
         {"confirm", oneChannel, "succeeded"}},
        {"model that writes at once, No", {}, false, {6}, {platform::IDNO}, {kInfo}, {oneChannel}},
        {"model that writes at once, Yes",
         {},
         false,
         {6},
         {platform::IDYES},
         {kInfo, {OpType::Write, Kind::DirectWrite}},
         {oneChannel, "succeeded"}},
        {"five named",
         {},
         true,
         {6, 7, 8, 9, 10},
         {platform::IDOK, platform::IDNO},
         {kInfo, kInfo},
         {"confirm", "unkept:\nch 7 empty\nch 8 rx 151.017500\nch 9 empty\nch 10 rx 151.022500\n"
                     "ch 11 empty\nas listed?"}},
        {"six: four named and the rest counted",
         {},
         true,
         {6, 7, 8, 9, 10, 11},
         {platform::IDOK, platform::IDNO},
         {kInfo, kInfo},
         {"confirm", "unkept:\nch 7 empty\nch 8 rx 151.017500\nch 9 empty\nch 10 rx 151.022500\n"
                     "and 2 more\nas listed?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link_.ops.clear();
        link_.written.clear();
        fakes_.boxes.ClearShown();
        host_.blocks = c.phased ? &ownBlocks_ : nullptr;
        host_.unfit = c.unfit;
        for (platform::MessageBoxAnswer answer : c.answers)
            fakes_.boxes.QueueAnswer(answer);
        // Taken before the write starts, so the comparison below also covers the rows answered
        // with Yes, where the radio is sent an image that differs from the document.
        const cmcEeprom before(host_.working);

        commands_.StartCloneWrite();
        Run(c.radio);

        EXPECT_EQ(link_.ops, c.ops);
        EXPECT_EQ(Boxes(), c.boxes);
        for (const platform::MessageBoxRecord& box : fakes_.boxes.Shown()) {
            // The confirmation and success boxes are passed over; the check on buttons is for the
            // question about channels.
            if (box.text.starts_with("unkept:")) {
                EXPECT_EQ(box.Buttons(), platform::MB_YESNO);
                EXPECT_EQ(box.flags & platform::MB_DEFMASK, platform::MB_DEFBUTTON2) << "No is the default";
            }
        }
        EXPECT_TRUE(cmcEeprom::Equals(host_.working, before)) << "the document changed";
        // After a No nothing was written and there is no image to look at. On the pre-write path
        // the last image is the merged write, the one the radio ends up with.
        if (!link_.written.empty()) {
            datCh sent(ImageSpan(link_.written.back().Data(), static_cast<std::size_t>(kImageSize)));
            sent.Load(datCh::kKindMchLmr, 6);
            // Every row that has unfit channels lists index 6, so this channel is still in use in
            // the sent image just when the list is empty.
            EXPECT_EQ(sent.IsInUse(), c.unfit.empty());
        }
    }
}

// A user whose only channel in use is the first or the last of the 128 can write the radio.
TEST_F(CloneCommandsTest, TheOnlyChannelInUseMayBeTheFirstOrTheLast)
{
    datCh channel(ImageSpan(host_.working.Data(), static_cast<std::size_t>(host_.working.Size())));
    const auto use = [&](int index, bool inUse) {
        channel.Load(datCh::kKindMchLmr, index);
        channel.SetInUse(inUse);
        channel.rxFreq = channel.txFreq = 151625000;
        channel.Store();
    };
    // The host's constructor put channel 5 in use. It has to go, or the write would pass on its
    // account and the ends of the range would not be tested.
    use(5, false);
    // These are the two ends of the index range, where a search that starts one too late or stops
    // one too early finds no channel and ends in the "no channel" box.
    for (const int only : {0, 127}) {
        SCOPED_TRACE(only);
        link_.ops.clear();
        fakes_.boxes.ClearShown();
        use(only, true);
        fakes_.boxes.QueueAnswer(platform::IDOK);

        commands_.StartCloneWrite();
        Run({});

        EXPECT_EQ(link_.ops, (std::vector<Op>{kInfo, kInfo, {OpType::Write, Kind::DirectWrite}}));
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"confirm", "succeeded"}));
        // Frees the channel again, so that 127 really is the only one in use on the second pass.
        use(only, false);
    }
}

// The pre-write marks byte 339; the merged write is the document's image over the radio's own
// first 256 bytes, with the program blocks in both.
TEST_F(CloneCommandsTest, TheMergedWriteKeepsTheRadiosFirstBytesWithTheBlocks)
{
    // One byte on each side of the border at 256: byte 100 must come back as the radio's 0x5A, and
    // byte 300 must keep the document's 0x22, where the radio has another value.
    host_.working.SetByte(100, 0x11);
    host_.working.SetByte(300, 0x22);
    fakes_.boxes.QueueAnswer(platform::IDOK);
    commands_.StartCloneWrite();
    Run({.value2 = 0x0005});

    // The first image is the pre-write, the second the merged write. The read between them leaves
    // nothing here.
    ASSERT_EQ(link_.written.size(), 2u);
    EXPECT_EQ(link_.written[0].GetByte(339) & 0x04, 0x04);
    EXPECT_EQ(host_.working.GetByte(339) & 0x04, 0) << "the document is not marked";
    const cmcEeprom& merged = link_.written[1];
    cmcEeprom expected;
    expected.Assign(host_.working);
    expected.WriteBlock(0, radioImage_.Data(), 256);
    ASSERT_TRUE(ownBlocks_.Apply(expected, 0));
    EXPECT_EQ(merged.GetByte(100), 0x5A);
    EXPECT_EQ(merged.GetByte(300), 0x22);
    EXPECT_TRUE(std::equal(merged.Data(), merged.Data() + kImageSize, expected.Data()));
}

// A refused image has still been read in full, so that row differs from the accepted one only in
// what the host was given. When the user cancels the save question, no operation starts at all.
TEST_F(CloneCommandsTest, ReadReplacesTheDocumentOnlyWithAnAcceptedImage)
{
    const struct {
        const char* name;
        bool keepChanges;
        ImageVerdict offered;
        std::vector<Op> ops;
        std::size_t taken;
    } cases[] = {
        {"accepted", true, ImageVerdict::Accepted, {kInfo, {OpType::Read, Kind::Read}}, 1},
        {"refused", true, ImageVerdict::Refused, {kInfo, {OpType::Read, Kind::Read}}, 0},
        {"save-changes question cancelled", false, ImageVerdict::Accepted, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link_.ops.clear();
        host_.taken.clear();
        host_.signatureChecked.clear();
        host_.keepChanges = c.keepChanges;
        host_.offered = c.offered;

        commands_.CloneRead();
        // With nothing started the link is idle and this returns at once, leaving the lists empty
        // as the cancelled row expects.
        Run({});

        EXPECT_EQ(link_.ops, c.ops);
        ASSERT_EQ(host_.taken.size(), c.taken);
        if (c.taken != 0) {
            EXPECT_EQ(host_.taken[0].GetByte(100), 0x5A);
        }
        // One true for a row whose read ran, none for the cancelled one. The parentheses matter:
        // they build a vector from a count and a value, where braces would list two elements.
        EXPECT_EQ(host_.signatureChecked, std::vector<bool>(c.ops.size() == 2 ? 1 : 0, true));
    }
}

} // namespace
