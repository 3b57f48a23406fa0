#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace sim {

// Misbehaviours a simulated radio can be told to show, each one a failure the program must
// report or cope with. The names are those of the klonra-sim command line.
enum class SimFault {
    Silence,       // "silence": never answers
    BadE1,         // "bad-e1": E1 whose first value byte is 0x2A, not packed decimal
    ShortE1,       // "short-e1": E1 with only the 2 bytes of value 1
    BadE4,         // "bad-e4": the 3rd E4 frame of a read has its checksum one off
    LowercaseE4,   // "lowercase-e4": a read's E4 frames in lower-case hex
    WrongCount,    // "wrong-count": a read's E5 count one too high
    BadMaker,      // "bad-maker": a read's E5 carries another maker text
    MissingFrame,  // "missing-frame": the 5th E4 frame of a read (address 0x0040) is left out
    OutsideImage,  // "outside-image": one more E4 frame at 0x2000, past the 8192-byte image
    OutsideRanges, // "outside-ranges": one more E4 frame at 0x1E00, in the image but past 0..7679
    StallRead,     // "stall-read": a read stops after 10 E4 frames, without E5
    RefuseWrite,   // "refuse-write": E6 with status 1
    NoE6,          // "no-e6": no E6 after a write's E5
    PortGone,      // "port-gone": the line goes away after 2000 bytes of a write
    Echo,          // "echo": every byte heard is sent back at once, before any answer
    WrongModel,    // "wrong-model": E1 with model code 2623
    BadInfo,       // "bad-info": E1 information byte 35 is 01, not 02
    NewSubModel,   // "new-submodel": E1 reports sub-model 02 00 (and the radio then goes by it)
    BadInfoLength, // "bad-info-length": E1 information byte 0 one more than the count of them
    DropReads,     // "drop-reads": the first SimRadioOptions::droppedReads converter reads go unanswered
    ShortAnswer,   // "short-answer": a converter answer lacks its second hex character
    WrongAnswerId, // "wrong-answer-id": a converter answer carries another sub-model
    AnswerAll,     // "answer-all": adjust commands that want no answer get one, echoing their value
    Chatter,       // "chatter": line noise between frames, a few bytes every 20 ms, never FE or FD
    SlowReads,     // "slow-reads": converter reads taken one at a time, each SimRadioOptions::readTimeMs
};

std::span<const SimFault> AllFaults();
std::string_view FaultName(SimFault fault);
// What the fault does, in a line for the command line's usage text.
std::string_view FaultSummary(SimFault fault);
std::optional<SimFault> FaultFromName(std::string_view name);

} // namespace sim
