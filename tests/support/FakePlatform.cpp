/*
 * Adds the services that need windows to the shared fakes, installs them all together, then opens
 * the window scope on the result; destruction goes the opposite way.
 */
#include "tests/support/FakePlatform.h"

namespace testsupport {

FakePlatform::FakePlatform(FakePlatformOptions options) : FakeServices(options)
{
    platform::Services own;
    own.printerDialogs = &printers;
    own.dialogs = &forms;
    if (!options.fakeSerial)
        own.serialPorts = &realPorts;
    Install(std::move(own));
    windowScope_ = std::make_unique<platform::WindowServicesScope>(Services());
}

FakePlatform::~FakePlatform()
{
    // Both steps come before the members die, since the installed services point at them.
    windowScope_.reset();
    Uninstall();
}

std::vector<std::string> FakePlatform::Problems() const
{
    std::vector<std::string> problems = FakeServices::Problems();
    Note(problems, "printer dialogs", printers.Verify());
    Note(problems, "dialogs", forms.Verify());
    return problems;
}

} // namespace testsupport
