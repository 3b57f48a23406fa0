/*
 * Checks the fakes on a platform without windows, with default options. One test follows the
 * services and the port variables from the defaults to the fakes and back; the other provokes one
 * mistake at a time and reads the complaint.
 */
#include "platform/Clock.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/PrinterDialogService.h"
#include "platform/SerialPort.h"
#include "platform/Timer.h"
#include "tests/support/PlainFakePlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::PlainFakePlatform;

// An unset variable gives nullopt, which a plain string could not tell from an empty value.
std::optional<std::string> Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

TEST(FakeServices, AreTheProcessServicesWhileThePlatformLivesAndOnlyThen)
{
    // Taken before the platform exists, to be compared again once it is gone.
    const void* const defaultClock = &platform::CurrentClock();
    const void* const defaultBoxes = &platform::MessageBoxes();
    {
        // The block bounds the platform's life. Inside it the accessors must return the very
        // members of this object, so addresses are compared, not behaviour.
        PlainFakePlatform fakes;
        EXPECT_EQ(&platform::CurrentClock(), &fakes.clock);
        EXPECT_EQ(&platform::Timers(), &fakes.timers);
        EXPECT_EQ(&platform::SerialPorts(), &fakes.ports);
        EXPECT_EQ(&platform::MessageBoxes(), &fakes.boxes);
        EXPECT_EQ(&platform::FileDialogs(), &fakes.dialogs);
        EXPECT_EQ(&platform::PrinterDialogs(), &fakes.printers);
        EXPECT_EQ(Env("KLONRA_COM1"), "/dev/fake1");
        EXPECT_EQ(Env("KLONRA_COM2"), "/dev/fake2");

        const platform::Services& services = fakes.Services();
        EXPECT_EQ(services.clock, &fakes.clock);
        EXPECT_EQ(services.timers, &fakes.timers);
        EXPECT_EQ(services.serialPorts, &fakes.ports);
        EXPECT_EQ(services.boxes, &fakes.boxes);
        EXPECT_EQ(services.fileDialogs, &fakes.dialogs);
        EXPECT_EQ(services.printerDialogs, &fakes.printers);
        EXPECT_EQ(services.dialogs, nullptr); // our own dialogs need windows
        // The recording viewer reports success, and the path must arrive unchanged.
        EXPECT_TRUE(services.OpenDocument("/help/index.html"));
        EXPECT_EQ(fakes.documents, std::vector<std::string>{"/help/index.html"});
    }
    EXPECT_EQ(&platform::CurrentClock(), defaultClock);
    EXPECT_EQ(&platform::MessageBoxes(), defaultBoxes);
    EXPECT_EQ(Env("KLONRA_COM1"), std::nullopt);
    EXPECT_EQ(Env("KLONRA_COM2"), std::nullopt);
}

// What a test may leave wrong with the fakes, and the service that Problems() names for it.
struct Misuse {
    const char* name;
    void (*leave)(PlainFakePlatform& fakes);
    const char* line; // how the one line of Problems() starts
};

// Boxes and file dialogs are each misused in both directions: an answer nobody asked for, and a
// request nobody answered. Both directions must be reported under the same service name.
const Misuse kMisuses[] = {
    {"an unused box answer", [](PlainFakePlatform& f) { f.boxes.QueueAnswer(platform::IDYES); }, "message boxes: "},
    {"an unanswered question",
     [](PlainFakePlatform&) { platform::MessageBoxes().Show("Save?", "Klonra", platform::MB_YESNO); },
     "message boxes: "},
    {"an unused file answer", [](PlainFakePlatform& f) { f.dialogs.QueueAnswer("/tmp/a.dat"); }, "file dialogs: "},
    {"an unanswered file dialog", [](PlainFakePlatform&) { platform::FileDialogs().Show({}); }, "file dialogs: "},
};

TEST(FakeServices, ProblemsNameTheServiceATestLeftWrong)
{
    // An untouched platform has nothing to report, so the lines found below come from the misuse
    // itself.
    EXPECT_THAT(PlainFakePlatform().Problems(), testing::IsEmpty());
    for (const Misuse& misuse : kMisuses) {
        SCOPED_TRACE(misuse.name);
        // A fresh platform for each row keeps one row's leftovers out of the next.
        PlainFakePlatform fakes;
        misuse.leave(fakes);
        // Only the prefix is compared, which leaves the wording after it to the service, but there
        // must be exactly one line.
        EXPECT_THAT(fakes.Problems(), testing::ElementsAre(testing::StartsWith(misuse.line)));
    }
}

} // namespace
