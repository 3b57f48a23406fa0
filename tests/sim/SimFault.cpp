/*
 * Keeps one compile-time table of faults and answers every lookup from it: fault to name, fault to
 * summary, name to fault, and the list of them all. The simulator's usage text and its --fault
 * option both go through these functions, so a row added to the table shows up in both. Lookups
 * scan the rows in order and return the first match.
 */
#include "tests/sim/SimFault.h"

#include <array>

namespace sim {
namespace {

struct FaultInfo {
    SimFault fault;
    std::string_view name;
    std::string_view summary;
};

// The array size must equal the number of rows. One too small fails to compile; one too large
// leaves a zeroed last row, which reads as SimFault::Silence with an empty name. An enumerator
// without a row is absent from AllFaults() and cannot be chosen by name.
constexpr std::array<FaultInfo, 25> kFaults = {{
    {SimFault::Silence, "silence", "never answers"},
    {SimFault::BadE1, "bad-e1", "E1 whose first value byte is 0x2A, not packed decimal"},
    {SimFault::ShortE1, "short-e1", "E1 with only the 2 bytes of value 1"},
    {SimFault::BadE4, "bad-e4", "the 3rd E4 frame of a read has its checksum one off"},
    {SimFault::LowercaseE4, "lowercase-e4", "a read's E4 frames in lower-case hex"},
    {SimFault::WrongCount, "wrong-count", "a read's E5 count one too high"},
    {SimFault::BadMaker, "bad-maker", "a read's E5 carries another maker text"},
    {SimFault::MissingFrame, "missing-frame", "the 5th E4 frame of a read (address 0x0040) is left out"},
    {SimFault::OutsideImage, "outside-image", "one more E4 frame at 0x2000, past the 8192-byte image"},
    {SimFault::OutsideRanges, "outside-ranges", "one more E4 frame at 0x1E00, in the image but past 0..7679"},
    {SimFault::StallRead, "stall-read", "a read stops after 10 E4 frames, without E5"},
    {SimFault::RefuseWrite, "refuse-write", "E6 with status 1"},
    {SimFault::NoE6, "no-e6", "no E6 after a write's E5"},
    {SimFault::PortGone, "port-gone", "the line goes away after 2000 bytes of a write"},
    {SimFault::Echo, "echo", "every byte heard is sent back at once, before any answer"},
    {SimFault::WrongModel, "wrong-model", "E1 with model code 2623"},
    {SimFault::BadInfo, "bad-info", "E1 information byte 35 is 01, not 02"},
    {SimFault::NewSubModel, "new-submodel", "E1 reports sub-model 02 00 (and the radio then goes by it)"},
    {SimFault::BadInfoLength, "bad-info-length", "E1 information byte 0 one more than the count of them"},
    {SimFault::DropReads, "drop-reads", "the first --drop-reads converter reads go unanswered"},
    {SimFault::ShortAnswer, "short-answer", "a converter answer lacks its second hex character"},
    {SimFault::WrongAnswerId, "wrong-answer-id", "a converter answer carries another sub-model"},
    {SimFault::AnswerAll, "answer-all", "adjust commands that want no answer get one, echoing their value"},
    {SimFault::Chatter, "chatter", "line noise between frames, a few bytes every 20 ms, never FE or FD"},
    {SimFault::SlowReads, "slow-reads",
     "converter reads taken one at a time, each answered --read-time ms after it is taken up"},
}};

constexpr std::array<SimFault, kFaults.size()> AllOf()
{
    std::array<SimFault, kFaults.size()> all{};
    for (std::size_t i = 0; i < kFaults.size(); ++i)
        all[i] = kFaults[i].fault;
    return all;
}

// Static storage keeps the span that AllFaults() hands out valid for the whole run.
constexpr std::array<SimFault, kFaults.size()> kAll = AllOf();

} // namespace

std::span<const SimFault> AllFaults()
{
    return kAll;
}

// A value without a row gives "?", so the result can be printed without a check; FaultFromName()
// does not turn "?" back into a fault.
std::string_view FaultName(SimFault fault)
{
    for (const FaultInfo& info : kFaults)
        if (info.fault == fault)
            return info.name;
    return "?";
}

std::string_view FaultSummary(SimFault fault)
{
    for (const FaultInfo& info : kFaults)
        if (info.fault == fault)
            return info.summary;
    return "?";
}

// The match is exact, case included: "bad-e1" gives BadE1, while "Bad-E1" gives nothing, which the
// caller has to handle.
std::optional<SimFault> FaultFromName(std::string_view name)
{
    for (const FaultInfo& info : kFaults)
        if (info.name == name)
            return info.fault;
    return std::nullopt;
}

} // namespace sim
