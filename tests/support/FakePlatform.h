#pragma once
#include "platform/testing/FakeSerialPort.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/ManualTimerFactory.h"
#include "platform/testing/ScriptedFileDialogService.h"
#include "platform/testing/ScriptedMessageBoxService.h"
#include "platform/testing/ScriptedPrinterDialogService.h"
#include "platform/ServicesScope.h"
#include "platform/widgets/WindowServicesScope.h"
#include "tests/support/ScriptedDialogRunner.h"
#include "tests/support/SimPtySerialPort.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// What a FakePlatform replaces. Message boxes, file and printer dialogs are always scripted; serial ports and time can
// stay real, for tests against a simulated device on a pseudo-terminal under a running event
// loop.
struct FakePlatformOptions {
    // Every port opens the one fake device; KLONRA_COM1 and KLONRA_COM2 name it. Otherwise ports
    // are real, and wait on closing until a simulated device has taken what they wrote.
    bool fakeSerial = true;
    bool manualTime = true; // timers fire and the clock moves only when the test says so
    std::uint32_t startMs = 0; // the manual clock's first reading
};

// The platform services of a test, installed while the object lives: the constructor puts the
// fakes in place, the destructor returns to the process's defaults (and unsets KLONRA_COM1/2).
// Code under test must not outlive it. Tests usually get one from FakePlatformTest, which also
// checks the boxes.
class FakePlatform {
public:
    explicit FakePlatform(FakePlatformOptions options = {});
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    // n steps of time: each moves the manual clock on by stepMs, then fires every active timer once.
    void Ticks(int n, std::uint32_t stepMs);

    platform::FakeSerialDevice& device() { return *ports.device; }

    platform::FakeSerialPortFactory ports; // installed only with fakeSerial
    SimPtySerialPortFactory realPorts; // installed only without fakeSerial
    platform::ManualTimerFactory timers; // installed only with manualTime
    platform::ManualClock clock; // installed only with manualTime
    platform::ScriptedMessageBoxService boxes;
    platform::ScriptedFileDialogService dialogs;
    platform::ScriptedPrinterDialogService printers;
    ScriptedDialogRunner forms; // the modal dialogs of our own
    std::vector<std::string> documents; // what was opened in the desktop's viewer

    // The services in force: the fakes above, the defaults for what the options leave real.
    const platform::Services& Services() const { return scope_->InForce(); }

private:
    const FakePlatformOptions options_;
    std::unique_ptr<platform::ServicesScope> scope_;
    std::unique_ptr<platform::WindowServicesScope> windowScope_;
};

} // namespace testsupport
