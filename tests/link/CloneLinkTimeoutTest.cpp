// Silent radios and lost ports: time-outs and write failures of clone operations.
#include "tests/link/CloneLinkFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace linktest;
using sim::SimFault;

TEST_F(CloneLinkTest, SilenceAndAPortThatIsGone)
{
    radio_.SetFault(SimFault::Silence);
    EXPECT_EQ(Info(), 5);
    radio_.ClearFaults();
    radio_.SetFault(SimFault::StallRead);
    EXPECT_EQ(Read(), 5);
    radio_.ClearFaults();
    radio_.SetFault(SimFault::NoE6);
    EXPECT_EQ(Write(Pattern(2)), 5);
    radio_.ClearFaults();
    radio_.SetFault(SimFault::PortGone);
    EXPECT_EQ(Write(Pattern(2)), 17);

    ::setenv("KLONRA_COM1", "/dev/klonra-no-such-port", 1);
    EXPECT_EQ(Info(), 2);
}

} // namespace
