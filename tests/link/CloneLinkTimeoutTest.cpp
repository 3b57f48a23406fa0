// Silent radios and lost ports: time-outs and write failures of clone operations.
#include "tests/link/CloneLinkFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace klonra;

namespace {

using namespace linktest;
using sim::SimFault;
using Result = dst_CDrv_Result;

TEST_F(CloneLinkTest, SilenceAndAPortThatIsGone)
{
    // The three silent cases stop at different stages: at the query, during a read, and at the end
    // of a write. Each must end in a time-out.
    radio_.SetFault(SimFault::Silence);
    EXPECT_EQ(Info(), Result::kTimeOut);
    radio_.ClearFaults();
    radio_.SetFault(SimFault::StallRead);
    EXPECT_EQ(Read(), Result::kTimeOut);
    radio_.ClearFaults();
    radio_.SetFault(SimFault::NoE6);
    EXPECT_EQ(Write(Pattern(2)), Result::kTimeOut);
    radio_.ClearFaults();
    radio_.SetFault(SimFault::PortGone);
    // A lost line is reported as a write error, not as a time-out.
    EXPECT_EQ(Write(Pattern(2)), Result::kSerialWrite);
    // Finding the text at position 0 makes this a prefix test; the system's own wording may
    // follow.
    EXPECT_EQ(outcome_.portError.rfind(radio_.DevicePath() + ": write", 0), 0u) << outcome_.portError;

    ::setenv("KLONRA_COM1", "/dev/klonra-no-such-port", 1);
    // The port cannot be opened, so the radio's remaining fault plays no part.
    EXPECT_EQ(Info(), Result::kPort);
    EXPECT_EQ(outcome_.portError, std::string("/dev/klonra-no-such-port: cannot open: ") + std::strerror(ENOENT));
}

} // namespace
