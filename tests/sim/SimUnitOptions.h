#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The option units: the same exchange, a different number of data words.
enum class SimUnitModel { Xu48, Xu42 };

int UnitRecordCount(SimUnitModel model);
std::string_view UnitModelName(SimUnitModel model); // "xu48", "xu42"

// Misbehaviours of a simulated unit, each a failure the programmer must report or cope with.
// The names are those of the klonra-sim command line.
enum class SimUnitFault {
    Silence,     // "silence": never answers
    Absent,      // "absent": the presence reply says no unit (payload 00)
    UnknownUnit, // "unknown-unit": the access code is answered 02 31
    ShortRead,   // "short-read": a read sends one record fewer than the unit has words
    LongRead,    // "long-read": a read sends one record more
    BadRecord,   // "bad-record": the 6th record of a read carries "12G4"
    OneAck,      // "one-ack": the last written record is answered once, not twice
    Chatter,     // "chatter": after the presence frame, noise that never forms a reply, without pause
    Echo,        // "echo": every byte heard is sent back at once
    Ragged,      // "ragged": a read's records leave in 5-byte pieces, split across the program's reads
    PortGone,    // "port-gone": the line goes away when the 11th record of a write arrives
};

std::span<const SimUnitFault> AllUnitFaults();
std::string_view UnitFaultName(SimUnitFault fault);
std::string_view UnitFaultSummary(SimUnitFault fault);
std::optional<SimUnitFault> UnitFaultFromName(std::string_view name);

struct SimUnitOptions {
    SimUnitModel model = SimUnitModel::Xu48;
    // The code the unit takes: five decimal digits.
    std::string accessCode = "70958";
    // The unit's words; empty: a pattern of its own with every hex letter in it.
    std::vector<std::uint16_t> words;
    std::set<SimUnitFault> faults;
    // Each frame heard, for a person watching klonra-sim.
    std::function<void(const std::string&)> log;
};

} // namespace sim
