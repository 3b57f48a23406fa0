/*
 * Adds a printer dialog service to the fakes of FakeServices, installs it for the object's
 * lifetime and reports its complaints with theirs.
 */
#include "tests/support/PlainFakePlatform.h"

namespace testsupport {

PlainFakePlatform::PlainFakePlatform(std::uint32_t startMs)
    : FakeServices({.fakeSerial = true, .manualTime = true, .startMs = startMs})
{
    platform::Services own;
    own.printerDialogs = &printers;
    Install(std::move(own));
}

PlainFakePlatform::~PlainFakePlatform()
{
    // Done here because the member printers, which the installed services point to, goes right
    // after this body.
    Uninstall();
}

std::vector<std::string> PlainFakePlatform::Problems() const
{
    std::vector<std::string> problems = FakeServices::Problems();
    Note(problems, "printer dialogs", printers.Verify());
    return problems;
}

} // namespace testsupport
