/*
 * Checks a fake platform from the outside, through the process-wide accessors and through its own
 * service table. The first test builds one platform for each choice of options, compares the
 * addresses of the services in force with those expected, and then checks that the defaults are
 * back. The second misuses one service at a time and expects a single complaint that names it.
 */
#include "platform/Clock.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/PrinterDialogService.h"
#include "platform/SerialPort.h"
#include "platform/Timer.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/DocumentViewer.h"
#include "tests/support/FakePlatform.h"

#include <QDialog>
#include <QPrinter>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::FakePlatform;
using testsupport::FakePlatformOptions;

// Copies the value, so it stays valid when the variable is later unset, and tells an unset
// variable (nullopt) from an empty one.
std::optional<std::string> Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

struct Choice {
    const char* name;
    FakePlatformOptions options;
};

// The first row takes the defaults, which fake both serial ports and time. The other two keep the
// ports real and differ only in time, so each option is seen on and off.
const Choice kChoices[] = {
    {"everything faked", {}},
    {"real ports, manual time", {.fakeSerial = false, .manualTime = true}},
    {"real ports and time", {.fakeSerial = false, .manualTime = false}},
};

TEST(FakePlatform, InstallsWhatTheOptionsChooseWhileItLivesAndOnlyThen)
{
    // These addresses are taken before any fake exists, so they are the yardstick both for
    // services left real and for the state after removal.
    const void* const defaultClock = &platform::CurrentClock();
    const void* const defaultTimers = &platform::Timers();
    const void* const defaultPorts = &platform::SerialPorts();
    const void* const defaultBoxes = &platform::MessageBoxes();
    const void* const defaultFileDialogs = &platform::FileDialogs();
    const void* const defaultPrinters = &platform::PrinterDialogs();
    const void* const defaultRunner = &platform::Dialogs();
    for (const Choice& choice : kChoices) {
        SCOPED_TRACE(choice.name);
        {
            // The inner block ends the platform's life before the checks on the defaults, and each
            // round starts again from an uninstalled state.
            FakePlatform fakes(choice.options);
            const platform::Services& services = fakes.Services();
            // The two factories have different types, so the cast to their common base gives the
            // conditional one type.
            const platform::SerialPortFactory* const ports =
                choice.options.fakeSerial ? static_cast<platform::SerialPortFactory*>(&fakes.ports) : &fakes.realPorts;
            // With real time the accessor must still give the default object. In the second row,
            // for example, the ports are real but the clock and timers are the manual ones.
            const void* const clock = choice.options.manualTime ? &fakes.clock : defaultClock;
            const void* const timers = choice.options.manualTime ? &fakes.timers : defaultTimers;
            EXPECT_EQ(&platform::SerialPorts(), ports);
            EXPECT_EQ(services.serialPorts, ports);
            EXPECT_EQ(&platform::CurrentClock(), clock);
            EXPECT_EQ(services.clock, clock);
            EXPECT_EQ(&platform::Timers(), timers);
            EXPECT_EQ(services.timers, timers);
            // With real ports the name must be absent, so this test needs an environment in which
            // KLONRA_COM1 is not already set.
            const std::optional<std::string> com1 =
                choice.options.fakeSerial ? std::optional<std::string>("/dev/fake1") : std::nullopt;
            EXPECT_EQ(Env("KLONRA_COM1"), com1);

            EXPECT_EQ(&platform::MessageBoxes(), &fakes.boxes);
            EXPECT_EQ(services.boxes, &fakes.boxes);
            EXPECT_EQ(&platform::FileDialogs(), &fakes.dialogs);
            EXPECT_EQ(services.fileDialogs, &fakes.dialogs);
            EXPECT_EQ(&platform::PrinterDialogs(), &fakes.printers);
            EXPECT_EQ(services.printerDialogs, &fakes.printers);
            EXPECT_EQ(&platform::Dialogs(), &fakes.forms);
            EXPECT_EQ(services.dialogs, &fakes.forms);
            // One document is opened through the process-wide function and one through the table.
            // Both must reach the same list, in call order.
            EXPECT_TRUE(platform::OpenDocument("/help/index.html"));
            EXPECT_TRUE(services.OpenDocument("/help/start.html"));
            EXPECT_EQ(fakes.documents, (std::vector<std::string>{"/help/index.html", "/help/start.html"}));
        }
        EXPECT_EQ(&platform::CurrentClock(), defaultClock);
        EXPECT_EQ(&platform::Timers(), defaultTimers);
        EXPECT_EQ(&platform::SerialPorts(), defaultPorts);
        EXPECT_EQ(&platform::MessageBoxes(), defaultBoxes);
        EXPECT_EQ(&platform::FileDialogs(), defaultFileDialogs);
        EXPECT_EQ(&platform::PrinterDialogs(), defaultPrinters);
        EXPECT_EQ(&platform::Dialogs(), defaultRunner);
        EXPECT_EQ(Env("KLONRA_COM1"), std::nullopt);
        EXPECT_EQ(Env("KLONRA_COM2"), std::nullopt);
    }
}

// What a test may leave wrong with the fakes, and the service that Problems() names for it.
struct Misuse {
    const char* name;
    void (*leave)(FakePlatform& fakes);
    const char* line; // how the one line of Problems() starts
};

// Each row makes one mistake with one service. The rows that ignore their parameter go through the
// process-wide accessors, the way code under test does, and so also show that the fakes are
// reached from there.
const Misuse kMisuses[] = {
    {"an unused box answer", [](FakePlatform& f) { f.boxes.QueueAnswer(platform::IDYES); }, "message boxes: "},
    {"an unused file answer", [](FakePlatform& f) { f.dialogs.QueueAnswer("/tmp/a.dat"); }, "file dialogs: "},
    {"an unused printer answer", [](FakePlatform& f) { f.printers.QueueAnswer(std::nullopt); }, "printer dialogs: "},
    {"an unanswered printer set-up",
     [](FakePlatform&) {
         QPrinter printer;
         platform::PrinterDialogs().SetUp(printer, nullptr);
     },
     "printer dialogs: "},
    {"an unused dialog action", [](FakePlatform& f) { f.forms.Queue([](QDialog&) { return 0; }); }, "dialogs: "},
    {"an unanswered dialog",
     [](FakePlatform&) {
         // Qt needs a QApplication before any widget is built, so the test program must have
         // created one by now.
         QDialog dialog;
         platform::Dialogs().Run(dialog);
     },
     "dialogs: "},
};

TEST(FakePlatform, ProblemsNameTheServiceATestLeftWrong)
{
    // This temporary is gone at the end of the statement, so its fakes are uninstalled before the
    // loop builds others.
    EXPECT_THAT(FakePlatform().Problems(), testing::IsEmpty());
    for (const Misuse& misuse : kMisuses) {
        SCOPED_TRACE(misuse.name);
        FakePlatform fakes;
        misuse.leave(fakes);
        // Exactly one line is allowed, so a complaint from a second service fails too. Matching
        // the start matters: "dialogs: " also occurs inside "file dialogs: " and "printer dialogs:
        // ".
        EXPECT_THAT(fakes.Problems(), testing::ElementsAre(testing::StartsWith(misuse.line)));
    }
}

} // namespace
