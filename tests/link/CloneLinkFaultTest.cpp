// Each misbehaviour of the simulated radio ends a clone operation with its result code.
#include "tests/link/CloneLinkFixture.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

using namespace linktest;
using sim::SimFault;
using Result = dst_CDrv_Result;

TEST_F(CloneLinkTest, EachFaultGivesItsCode)
{
    // Each fault is paired with an operation in which it shows. Chatter goes through all three,
    // since it must disturb none of them.
    struct Case {
        SimFault fault;
        char operation; // i information, r read, w write
        Result::Code code;
    } cases[] = {
        {SimFault::BadE1, 'i', Result::kBadFrame},
        {SimFault::ShortE1, 'i', Result::kBadFrame},
        {SimFault::BadE4, 'r', Result::kBadFrame},
        {SimFault::LowercaseE4, 'r', Result::kBadFrame},
        {SimFault::WrongCount, 'r', Result::kFrameCount},
        {SimFault::BadMaker, 'r', Result::kBadFrame},
        {SimFault::MissingFrame, 'r', Result::kBytesMissing},
        {SimFault::OutsideImage, 'r', Result::kByteOutside},
        {SimFault::OutsideRanges, 'r', Result::kByteOutside},
        {SimFault::RefuseWrite, 'w', Result::kWriteRefused},
        {SimFault::Chatter, 'i', Result::kOk},
        {SimFault::Chatter, 'r', Result::kOk},
        {SimFault::Chatter, 'w', Result::kOk},
    };
    // One image serves each write case; its content does not matter to the codes checked here.
    const cmcEeprom image = Pattern(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(sim::FaultName(c.fault)));
        // Faults are cleared first so that a case runs under its own fault only, not under those
        // of earlier rows.
        radio_.ClearFaults();
        radio_.SetFault(c.fault);
        // Each helper also checks that the completion ran once and that the port was closed, so
        // failed operations are held to that too.
        const int code = c.operation == 'i' ? Info() : c.operation == 'r' ? Read() : Write(image);
        EXPECT_EQ(code, c.code);
    }
}

} // namespace
