#pragma once
#include "platform/Services.h"
#include "platform/ServicesScope.h"
#include "platform/testing/FakeSerialPort.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/ManualTimerFactory.h"
#include "platform/testing/ScriptedFileDialogService.h"
#include "platform/testing/ScriptedMessageBoxService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// What the fakes replace. Message boxes and file dialogs are always scripted; serial ports and
// time can stay real, for tests against a simulated device on a pseudo-terminal under a running
// event loop (FakePlatform only).
struct FakePlatformOptions {
    // Every port opens the one fake device; KLONRA_COM1 and KLONRA_COM2 name it. Otherwise ports
    // are real, and wait on closing until a simulated device has taken what they wrote.
    bool fakeSerial = true;
    bool manualTime = true;    // timers fire and the clock moves only when the test says so
    std::uint32_t startMs = 0; // the manual clock's first reading
};

// The fakes of the platform services without windows, which every fake platform of a test
// builds on: scripted boxes and file dialogs, the manual clock and timers, the one fake serial
// device, and a desktop's document viewer that records what it opens. Once the derived platform
// has installed them, with services of its own, they are also the process's, for what still
// finds a service by itself (the core's timers and tick counter, the serial controls); when it
// uninstalls them the defaults are in force again and KLONRA_COM1/2 are unset. Code under test
// must not outlive it.
class FakeServices {
public:
    virtual ~FakeServices();
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    // n steps of time: each moves the manual clock on by stepMs, then fires every active timer once.
    void Ticks(int n, std::uint32_t stepMs);

    platform::FakeSerialDevice& device() { return *ports.device; }

    platform::FakeSerialPortFactory ports; // installed only with fakeSerial
    platform::ManualTimerFactory timers;   // installed only with manualTime
    platform::ManualClock clock;           // installed only with manualTime
    platform::ScriptedMessageBoxService boxes;
    platform::ScriptedFileDialogService dialogs;
    std::vector<std::string> documents; // what was opened in the desktop's viewer

    // The texts of the boxes shown since the last call, which are then forgotten.
    std::vector<std::string> TakeBoxTexts();

    // The services in force: the fakes and the derived platform's own, the defaults for what
    // the options leave real.
    const platform::Services& Services() const { return scope_->InForce(); }

    // What the test did wrong with the fakes, one line for each service that has something
    // ("message boxes: ..."): answers it queued and left unused, boxes and dialogs it did not
    // answer. None when all is well.
    virtual std::vector<std::string> Problems() const;

protected:
    explicit FakeServices(FakePlatformOptions options);

    // Installs the fakes that the options choose, together with `own`: the derived platform's
    // services for what the fakes leave out (a printer dialog, a dialog runner, serial ports
    // when the options keep them real). The derived constructor calls it once, and its
    // destructor calls Uninstall before the services it added are gone.
    void Install(platform::Services own);
    void Uninstall();

    // Adds "<service>: <problem>" to the list when the service's check found something.
    static void Note(std::vector<std::string>& problems, const char* service, const std::string& found);

private:
    const FakePlatformOptions options_;
    std::unique_ptr<platform::ServicesScope> scope_;
};

} // namespace testsupport
