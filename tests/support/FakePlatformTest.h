#pragma once
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

namespace testsupport {

// Base of tests on the faked platform services (fakes_). A test fails when it leaves a queued
// box or file-dialog answer unused, or when a box asked a question or a file dialog came up
// that the test did not answer. The check
// comes after the derived fixture and its members are gone, so boxes shown while they shut
// down count too; the fakes themselves outlive everything the derived fixture holds.
class FakePlatformTest : public testing::Test {
protected:
    explicit FakePlatformTest(FakePlatformOptions options = {}) : fakes_(options) {}
    ~FakePlatformTest() override;

    FakePlatform fakes_;
};

} // namespace testsupport
