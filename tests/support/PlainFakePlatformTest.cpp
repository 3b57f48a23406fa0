#include "tests/support/PlainFakePlatformTest.h"

#include <string>

namespace testsupport {

PlainFakePlatformTest::~PlainFakePlatformTest()
{
    // A destructor may not use ASSERT_*, but a failure it adds still belongs to the test.
    const std::string problems = fakes_.boxes.Verify();
    if (!problems.empty())
        ADD_FAILURE() << "message boxes: " << problems;
    const std::string dialogs = fakes_.dialogs.Verify();
    if (!dialogs.empty())
        ADD_FAILURE() << "file dialogs: " << dialogs;
    const std::string printers = fakes_.printers.Verify();
    if (!printers.empty())
        ADD_FAILURE() << "printer dialogs: " << printers;
}

} // namespace testsupport
