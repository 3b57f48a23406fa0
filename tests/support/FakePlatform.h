#pragma once
#include "platform/testing/ScriptedPrinterDialogService.h"
#include "platform/widgets/WindowServicesScope.h"
#include "tests/support/FakeServices.h"
#include "tests/support/ScriptedDialogRunner.h"
#include "tests/support/SimPtySerialPort.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The platform services of a test with windows, installed while the object lives: the fakes of
// FakeServices that the options choose, the scripted printer dialog, a runner that plays the
// user's part in our own modal dialogs, and real serial ports when the fake device is not
// wanted. Tests usually get one from FakePlatformTest, which also checks the boxes.
class FakePlatform final : public FakeServices {
public:
    explicit FakePlatform(FakePlatformOptions options = {});
    ~FakePlatform() override;

    SimPtySerialPortFactory realPorts; // installed only without fakeSerial
    platform::ScriptedPrinterDialogService printers;
    ScriptedDialogRunner forms; // the modal dialogs of our own

    std::vector<std::string> Problems() const override;

private:
    std::unique_ptr<platform::WindowServicesScope> windowScope_;
};

} // namespace testsupport
