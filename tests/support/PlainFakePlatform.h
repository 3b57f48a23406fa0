#pragma once
#include "platform/Services.h"
#include "platform/testing/FakeSerialPort.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/ManualTimerFactory.h"
#include "platform/testing/PlainPrinterDialogService.h"
#include "platform/testing/ScriptedFileDialogService.h"
#include "platform/testing/ScriptedMessageBoxService.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The platform services of a test of plain logic, without a window library: scripted boxes and
// file dialogs, the manual clock and timers, and the one fake serial device (KLONRA_COM1 and
// KLONRA_COM2 name it). While the object lives they are also the process's, for what still
// finds a service by itself (the core's timers and tick counter, the serial controls); the
// destructor returns to the defaults. Whether there is a printer is scripted, but its set-up
// dialog and our own modal dialogs need windows: a test that brings one up fails, and
// Services() has no dialog runner (code that asks for it stops the test). Tests usually get
// one from PlainFakePlatformTest, which also checks the boxes.
class PlainFakePlatform {
public:
    explicit PlainFakePlatform(std::uint32_t startMs = 0);
    ~PlainFakePlatform();
    PlainFakePlatform(const PlainFakePlatform&) = delete;
    PlainFakePlatform& operator=(const PlainFakePlatform&) = delete;

    // n steps of time: each moves the manual clock on by stepMs, then fires every active timer once.
    void Ticks(int n, std::uint32_t stepMs);

    platform::FakeSerialDevice& device() { return *ports.device; }

    platform::FakeSerialPortFactory ports;
    platform::ManualTimerFactory timers;
    platform::ManualClock clock;
    platform::ScriptedMessageBoxService boxes;
    platform::ScriptedFileDialogService dialogs;
    platform::PlainPrinterDialogService printers;
    std::vector<std::string> documents; // what was opened in the desktop's viewer

    const platform::Services& Services() const { return services_; }

private:
    platform::Services services_;
};

} // namespace testsupport
