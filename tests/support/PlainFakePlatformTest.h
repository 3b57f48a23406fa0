#pragma once
#include "tests/support/PlainFakePlatform.h"

#include <gtest/gtest.h>

namespace testsupport {

// Base of tests of plain logic on the faked platform services (fakes_). A test fails when it
// leaves a queued box or file-dialog answer unused, when a box asked a question or a file
// dialog came up that the test did not answer, or when a printer set-up dialog came up at all.
// The check comes after the derived fixture and its members are gone, so boxes shown while
// they shut down count too.
class PlainFakePlatformTest : public testing::Test {
protected:
    explicit PlainFakePlatformTest(std::uint32_t startMs = 0) : fakes_(startMs) {}
    ~PlainFakePlatformTest() override;

    PlainFakePlatform fakes_;
};

} // namespace testsupport
