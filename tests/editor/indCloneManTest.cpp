// The clone manager against the simulated radio on a pseudo-terminal, and on the fake serial
// device where the bytes on the wire matter.
#include "editor/clone/indCloneMan.h"

#include "core/cmcEeprom.h"
#include "core/cmcGTex.h"
#include "editor/document/KlonraContext.h"
#include "editor/document/indEnviron.h"
#include "editor/clone/CloneErrorText.h"
#include "editor/clone/cuiCloneProgress.h"
#include "platform/ProgramPath.h"
#include "tests/sim/SimRadio.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace klonra;

namespace {

using Result = dst_CDrv_Result;
using Bytes = std::vector<std::uint8_t>;

// Runs queries, reads and writes through one indCloneMan and checks the order of its effects: the
// form is disabled, answers go to a handler, an error box may appear, the form is enabled, and the
// completion runs last. Three fixtures share the set-up and differ in the serial device and the
// clock: a simulated radio in real time, the same radio on a manual clock, and a fake device that
// records bytes. Most tests start an operation with a recording completion, wait until the manager
// is idle and compare what was recorded.
const cmcRange kCloneRange[] = {{0, 7679}, {1, 0}};

// What one completion saw.
struct Outcome {
    int calls = 0;
    // Keeps -1 as long as no completion has run.
    int code = -1;
    void* data = nullptr;
    bool formEnabled = false;
    bool progressOpen = false;
    std::size_t boxes = 0;
};

class CloneManTest : public testsupport::FakePlatformTest {
protected:
    // The derived fixtures choose device and clock here. Both choices are kept in members because
    // SetUp, TearDown and Wait take different paths for them.
    explicit CloneManTest(testsupport::FakePlatformOptions options = {.fakeSerial = false, .manualTime = false})
        : FakePlatformTest(options), fakeSerial_(options.fakeSerial), manualTime_(options.manualTime)
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const std::string folder = dir_.path().toStdString();
        ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        // Built after the environment names the temporary folder, for the same reason the port and
        // speed are then set explicitly: a test must not depend on the user's settings.
        environ_ = std::make_unique<indEnviron>("Klonra clone manager test", "Software\\Ovek\\KlonraTest", 1024, 768);
        environ_->ComPort = 1;
        environ_->ComSpeedHigh = 0;
        table_.OpenFile(platform::ProgramFolder() + "/Klonra.OVL");
        context_.texts = &table_;
        context_.settings = environ_.get();
        context_.services = fakes_.Services();
        // The simulated radio has its own device path. The variable ties COM1, the port chosen
        // above, to that path, so it must be set before an operation opens the port.
        if (!fakeSerial_) {
            std::string error;
            ASSERT_TRUE(radio_.Start(&error)) << error;
            ::setenv("KLONRA_COM1", radio_.DevicePath().c_str(), 1);
        }
        form_.resize(640, 480);
        form_.show();
        // Comes last because the manager works with the context and the form, which have to be
        // ready by then.
        man_ = std::make_unique<indCloneMan>(context_);
        man_->SetMainForm(&form_);
        man_->SetIds(0x2622, 0);
        man_->SetImageSize(8192);
    }
    void TearDown() override
    {
        // The manager goes first, while the settings and the form it was given still exist.
        man_.reset();
        environ_.reset();
        if (!fakeSerial_)
            ::unsetenv("KLONRA_COM1");
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
    }

    indCloneMan::Completion Record(Outcome& outcome)
    {
        // The outcome is captured by reference and has to live until the operation has ended.
        return [this, &outcome](void* data, Result* result) {
            ++outcome.calls;
            outcome.code = result->result;
            outcome.data = data;
            // The state is read inside the completion, not after the wait, since only this shows
            // whether the form, the progress window and the boxes were dealt with before the call.
            outcome.formEnabled = form_.isEnabled();
            outcome.progressOpen = man_->ProgressWindow() != nullptr;
            outcome.boxes = fakes_.boxes.Shown().size();
        };
    }
    // Until the manager is idle: real time on the pseudo-terminal, else 10 ms steps of the
    // manual clock.
    void Wait()
    {
        if (!manualTime_) {
            ASSERT_TRUE(testsupport::WaitUntil([this] { return !man_->IsBusy(); }));
            return;
        }
        // At most 1000 steps of 10 ms, or ten seconds on the manual clock. Events are flushed
        // after each step so that data from the pseudo-terminal and queued Qt work can arrive
        // before time moves on.
        for (int i = 0; i < 1000 && man_->IsBusy(); ++i) {
            fakes_.Ticks(1, 10);
            testsupport::FlushEvents();
        }
        ASSERT_FALSE(man_->IsBusy());
    }

    const bool fakeSerial_;
    const bool manualTime_;
    QTemporaryDir dir_;
    std::unique_ptr<indEnviron> environ_;
    cmcGTex table_;
    KlonraContext context_;
    sim::SimRadio radio_;
    QWidget form_;
    std::unique_ptr<indCloneMan> man_;
};

// Time-outs on the manual clock.
class CloneManManualTimeTest : public CloneManTest {
protected:
    CloneManManualTimeTest() : CloneManTest({.fakeSerial = false, .manualTime = true}) {}
};

// The fake serial device records every open and every byte.
class CloneManWireTest : public CloneManTest {
protected:
    CloneManWireTest() : CloneManTest({.fakeSerial = true, .manualTime = true}) {}
};

TEST(indCloneMan, FilledCells)
{
    const struct {
        int done, total, cells;
    } cases[] = {
        {0, 7680, 0}, {3840, 7680, 16}, {7447, 7680, 31}, {7448, 7680, 32}, {7680, 7680, 32}, {100, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(indCloneMan::FilledCells(c.done, c.total), c.cells) << c.done << " of " << c.total;
}

TEST_F(CloneManTest, InformationQuery)
{
    int handled = 0;
    int value1 = 0;
    int infoLength = 0;
    void* handlerData = nullptr;
    bool formEnabledInHandler = true;
    int tag = 0;
    // The handler has its own data pointer, apart from the one given to StartInfo, and runs while
    // the form is still disabled.
    man_->SetInfoAnswerHandler(
        [&](void* data, Result* result) {
            ++handled;
            handlerData = data;
            value1 = result->value1;
            infoLength = result->infoData.Length();
            formEnabledInHandler = form_.isEnabled();
        },
        &tag);
    environ_->ComSpeedHigh = 1; // queries keep the normal link
    Outcome outcome;
    int data = 0;
    ASSERT_TRUE(man_->StartInfo(Record(outcome), &data));
    EXPECT_FALSE(form_.isEnabled());
    EXPECT_EQ(man_->ProgressWindow(), nullptr) << "no progress window for a query";
    Wait();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(handlerData, &tag);
    EXPECT_EQ(value1, 0x2622);
    EXPECT_EQ(infoLength, 52);
    EXPECT_FALSE(formEnabledInHandler);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.code, Result::kOk);
    EXPECT_EQ(outcome.data, &data);
    // Disabled in the handler and enabled here: the form is released between the two calls.
    EXPECT_TRUE(outcome.formEnabled);
    EXPECT_TRUE(fakes_.boxes.Shown().empty());
    EXPECT_EQ(radio_.Stats().lastAdjustValue, std::optional<std::uint8_t>(0x3F));
    EXPECT_EQ(radio_.ListenBaud(), 9600);
}

TEST_F(CloneManTest, ReadAtTheSpeedOfTheSettings)
{
    // Both passes use the same manager, so the second also shows that a finished read leaves it
    // ready for another.
    for (bool high : {false, true}) {
        SCOPED_TRACE(high ? "high speed" : "normal speed");
        environ_->ComSpeedHigh = high ? 1 : 0;
        bool progressInHandler = false;
        bool formEnabledInHandler = true;
        man_->SetReadAnswerHandler(
            [&](void*, Result*) {
                progressInHandler = man_->ProgressWindow() != nullptr;
                formEnabledInHandler = form_.isEnabled();
            },
            nullptr);
        Outcome outcome;
        ASSERT_TRUE(man_->StartRead(kCloneRange, Record(outcome), nullptr));
        // Bytes 0 to 7679 make 7680; the pair {1, 0} adds nothing to the total.
        EXPECT_EQ(man_->Total(), 7680);
        ASSERT_NE(man_->ProgressWindow(), nullptr);
        EXPECT_TRUE(man_->ProgressWindow()->isVisible());
        EXPECT_FALSE(form_.isEnabled());
        int mostFilled = 0;
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] {
                // The window disappears during the wait, so it is looked up on each pass. Its
                // count has to be sampled here, because nothing is left to ask once the manager is
                // idle.
                if (man_->ProgressWindow() != nullptr)
                    mostFilled = std::max(mostFilled, man_->ProgressWindow()->Filled());
                return !man_->IsBusy();
            },
            30000));
        EXPECT_GT(mostFilled, 0) << "the progress task shows the bytes done";
        EXPECT_EQ(outcome.code, Result::kOk);
        EXPECT_TRUE(progressInHandler);
        EXPECT_FALSE(formEnabledInHandler);
        EXPECT_TRUE(outcome.formEnabled);
        // The window was still open in the answer handler and is gone by the time the completion
        // runs.
        EXPECT_FALSE(outcome.progressOpen);
        EXPECT_EQ(radio_.Stats().lastAdjustValue, std::optional<std::uint8_t>(high ? 0x0F : 0x3F));
        EXPECT_EQ(radio_.Stats().readBaud, high ? 38400 : 9600);
    }
    EXPECT_TRUE(fakes_.boxes.Shown().empty());
}

// The link script, the preambles before commands and data frames, and the port's speeds.
TEST_F(CloneManWireTest, TheLinkOnTheWire)
{
    const cmcRange one[] = {{0, 15}, {1, 0}};
    cmcEeprom image;
    image.Resize(8192);
    const struct {
        const char* name;
        int mode;
        bool high;
        // The link script runs at the opposite speed to the transfer: 38400 before a transfer at
        // 9600, and 9600 before one at 38400. A query stays with the normal pair even when the
        // high speed is set.
        int firstBaud, transferBaud;
        // For dataPreamble, -1 means that no data frame follows the command, while 0 means a data
        // frame without extra bytes in front.
        int speedDigit, commandPreamble, command, dataPreamble;
    } cases[] = {
        {"query with the high speed set", 1, true, 38400, 9600, 0x33, 12, 0xE0, -1},
        {"read at normal speed", 2, false, 38400, 9600, 0x33, 12, 0xE2, -1},
        {"read at high speed", 2, true, 9600, 38400, 0x30, 48, 0xE2, -1},
        {"write at normal speed", 3, false, 38400, 9600, 0x33, 12, 0xE3, 0},
        {"write at high speed", 3, true, 9600, 38400, 0x30, 48, 0xE3, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake device gives no answers, so the previous case is still under way. A new manager
        // replaces it, because a busy one would refuse the start.
        man_ = std::make_unique<indCloneMan>(context_);
        man_->SetMainForm(&form_);
        man_->SetIds(0x2622, 0);
        man_->SetImageSize(8192);
        platform::FakeSerialDevice& device = fakes_.device();
        // Cleared after the old manager is gone, so that nothing it did while closing is counted
        // for this case.
        device.opens.clear();
        device.written.clear();
        environ_->ComSpeedHigh = c.high ? 1 : 0;
        const bool started = c.mode == 1   ? man_->StartInfo({}, nullptr)
                             : c.mode == 2 ? man_->StartRead(kCloneRange, {}, nullptr)
                                           : man_->StartWrite(image, one, {}, nullptr);
        ASSERT_TRUE(started);
        // The link script and the transfer each open the port and drain it for 100 ms.
        fakes_.Ticks(40, 10);

        Bytes expected(20, 0xFE);
        for (int b : {0xEE, 0xEF, 0xE8, 0x26, 0x22, 0x00, 0x00, 0x01, c.speedDigit, 0x46, 0xFD})
            expected.push_back(static_cast<std::uint8_t>(b));
        // The preamble lasts equally long at both speeds: 48 bytes at 38400 take the time of 12 at
        // 9600.
        expected.insert(expected.end(), static_cast<std::size_t>(c.commandPreamble), 0xFE);
        for (int b : {0xFE, 0xFE, 0xEE, 0xEF, c.command, 0x26, 0x22, 0x00, 0x00, 0xFD})
            expected.push_back(static_cast<std::uint8_t>(b));
        if (c.dataPreamble >= 0) {
            expected.insert(expected.end(), static_cast<std::size_t>(c.dataPreamble), 0xFE);
            for (int b : {0xFE, 0xFE, 0xEE, 0xEF, 0xE4})
                expected.push_back(static_cast<std::uint8_t>(b));
        }
        // Checked before the comparison, which would otherwise read past the end of a shorter
        // record. Only the start is compared, since a write goes on with its data.
        ASSERT_GE(device.written.size(), expected.size());
        EXPECT_EQ(Bytes(device.written.begin(), device.written.begin() + static_cast<long>(expected.size())), expected);
        ASSERT_EQ(device.opens.size(), 2u);
        EXPECT_EQ(device.opens[0].settings.baud, c.firstBaud);
        EXPECT_EQ(device.opens[1].settings.baud, c.transferBaud);
    }
    // The last case leaves a write unfinished. The manager is ended here, while the local image it
    // was started with still exists.
    man_.reset();
}

// Every failed operation shows one box, after which the form is enabled and the completion
// runs with the code.
TEST_F(CloneManManualTimeTest, AFailedQueryShowsOneBoxBeforeTheCompletion)
{
    // Accepts every answer. Without a handler the operation would end with another code, and the
    // codes expected below would not come through.
    man_->SetInfoAnswerHandler([](void*, Result*) {}, nullptr);
    const struct {
        const char* name;
        int port;
        int code;
    } cases[] = {
        {"silent radio", 1, Result::kTimeOut},
        {"port that cannot be opened", 7, Result::kPort},
    };
    radio_.SetFault(sim::SimFault::Silence);
    ::setenv("KLONRA_COM7", (dir_.path().toStdString() + "/no-such-port").c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of shown boxes carries over between cases, so it is emptied to let each one
        // count its own.
        fakes_.boxes.ClearShown();
        environ_->ComPort = c.port;
        Outcome outcome;
        ASSERT_TRUE(man_->StartInfo(Record(outcome), nullptr));
        Wait();
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_TRUE(outcome.formEnabled);
        EXPECT_EQ(outcome.boxes, 1u) << "the box comes before the completion";
        ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
        const platform::MessageBoxRecord& box = fakes_.boxes.Shown()[0];
        // The port's box names the device and the system's reason under its own text.
        const std::string reason =
            c.code == Result::kPort ? dir_.path().toStdString() + "/no-such-port: cannot open: " + std::strerror(ENOENT)
                                    : std::string();
        EXPECT_EQ(box.text, CloneErrorText(table_, c.code, c.port, reason));
        EXPECT_EQ(box.caption, table_.GetLine("GI_Sys_AppTitle", 0));
        EXPECT_EQ(box.Icon(), platform::MB_ICONERROR);
    }
    // The list was last cleared at the start of the port case, so its first box is the one about
    // COM7.
    const std::string portBox = fakes_.boxes.Shown()[0].text;
    // Equal first and last positions mean the name appears at most once. They are also equal when
    // it is absent, which is why the next check is needed.
    EXPECT_EQ(portBox.find("COM7"), portBox.rfind("COM7")) << portBox;
    EXPECT_NE(portBox.find("COM7"), std::string::npos) << portBox;
    ::unsetenv("KLONRA_COM7");
}

TEST_F(CloneManTest, AStartWhileBusyChangesNothing)
{
    man_->SetInfoAnswerHandler([](void*, Result*) {}, nullptr);
    cmcEeprom image;
    image.Resize(8192);
    Outcome first;
    Outcome other;
    ASSERT_TRUE(man_->StartInfo(Record(first), nullptr));
    EXPECT_FALSE(man_->StartInfo(Record(other), nullptr));
    EXPECT_FALSE(man_->StartRead(kCloneRange, Record(other), nullptr));
    EXPECT_FALSE(man_->StartWrite(image, kCloneRange, Record(other), nullptr));
    EXPECT_EQ(man_->GetMode(), indCloneMan::kModeInfo);
    // A read of the clone range would have set 7680, so zero shows that the refused start did not
    // touch the running query.
    EXPECT_EQ(man_->Total(), 0);
    EXPECT_EQ(man_->ProgressWindow(), nullptr);
    Wait();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.code, Result::kOk);
    // A refused start reports through its return value alone; its completion is not called, even
    // later.
    EXPECT_EQ(other.calls, 0);
}

// Whatever the driver says, an answer nobody judges is no good.
TEST_F(CloneManManualTimeTest, AMissingHandlerFailsTheAnswer)
{
    // The silent radio would give a time-out if a handler were set. With none, the query ends as a
    // wrong radio and the read as missing bytes, and the box shows that code's text.
    radio_.SetFault(sim::SimFault::Silence);
    const struct {
        bool read;
        int code;
    } cases[] = {{false, Result::kWrongRadio}, {true, Result::kBytesMissing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read ? "read" : "query");
        fakes_.boxes.ClearShown();
        Outcome outcome;
        ASSERT_TRUE(c.read ? man_->StartRead(kCloneRange, Record(outcome), nullptr)
                           : man_->StartInfo(Record(outcome), nullptr));
        Wait();
        EXPECT_EQ(outcome.code, c.code);
        ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
        EXPECT_EQ(fakes_.boxes.Shown()[0].text, CloneErrorText(table_, c.code, 1));
    }
}

// A query whose completion starts a read at once, as the editor's clone commands chain them.
TEST_F(CloneManTest, ACompletionStartsTheNextOperation)
{
    man_->SetInfoAnswerHandler([](void*, Result*) {}, nullptr);
    man_->SetReadAnswerHandler([](void*, Result*) {}, nullptr);
    Outcome read;
    bool started = false;
    bool formEnabledAfterStart = true;
    bool progressAfterStart = false;
    ASSERT_TRUE(man_->StartInfo(
        [&](void*, Result* result) {
            // A failed assertion leaves only this lambda. The read would then not start, and the
            // wait below would run into its limit.
            ASSERT_EQ(result->result, Result::kOk);
            started = man_->StartRead(kCloneRange, Record(read), nullptr);
            // The form was enabled just before this completion, so the nested start has to disable
            // it again.
            formEnabledAfterStart = form_.isEnabled();
            progressAfterStart = man_->ProgressWindow() != nullptr;
        },
        nullptr));
    // The flag is part of the condition because an idle manager alone could also mean that the
    // read has not begun.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return started && !man_->IsBusy(); }, 30000));
    EXPECT_FALSE(formEnabledAfterStart);
    EXPECT_TRUE(progressAfterStart);
    EXPECT_EQ(read.calls, 1);
    EXPECT_EQ(read.code, Result::kOk);
    EXPECT_TRUE(form_.isEnabled());
    EXPECT_EQ(man_->ProgressWindow(), nullptr);
}

} // namespace
