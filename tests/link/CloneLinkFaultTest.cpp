// Each misbehaviour of the simulated radio ends a clone operation with its result code.
#include "tests/link/CloneLinkFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace linktest;
using sim::SimFault;

TEST_F(CloneLinkTest, EachFaultGivesItsCode)
{
    struct Case {
        SimFault fault;
        char operation; // i information, r read, w write
        int code;
    } cases[] = {
        {SimFault::BadE1, 'i', 6},         {SimFault::ShortE1, 'i', 6},      {SimFault::BadE4, 'r', 6},
        {SimFault::LowercaseE4, 'r', 6},   {SimFault::WrongCount, 'r', 7},   {SimFault::BadMaker, 'r', 6},
        {SimFault::MissingFrame, 'r', 8},  {SimFault::OutsideImage, 'r', 9}, {SimFault::OutsideRanges, 'r', 9},
        {SimFault::RefuseWrite, 'w', 10},  {SimFault::Chatter, 'i', 0},      {SimFault::Chatter, 'r', 0},
        {SimFault::Chatter, 'w', 0},
    };
    const cmcEeprom image = Pattern(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(sim::FaultName(c.fault)));
        radio_.ClearFaults();
        radio_.SetFault(c.fault);
        const int code = c.operation == 'i' ? Info() : c.operation == 'r' ? Read() : Write(image);
        EXPECT_EQ(code, c.code);
    }
}

} // namespace
