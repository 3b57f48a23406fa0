#include "tests/support/PlainFakePlatformTest.h"

#include <string>

namespace testsupport {

PlainFakePlatformTest::~PlainFakePlatformTest()
{
    // A destructor may not use ASSERT_*, but a failure it adds still belongs to the test.
    for (const std::string& problem : fakes_.Problems())
        ADD_FAILURE() << problem;
}

} // namespace testsupport
