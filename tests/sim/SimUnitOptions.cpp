/*
 * Answers questions about the unit models and the simulated faults. One constant table ties each
 * fault to its command-line name and summary; the lookup by fault, the lookup by name and the list
 * of faults all draw on it, so they cannot disagree. Nothing here changes at run time, so calls
 * may come in any order.
 */
#include "tests/sim/SimUnitOptions.h"

#include <algorithm>
#include <array>

namespace sim {
namespace {

struct FaultInfo {
    SimUnitFault fault;
    std::string_view name;
    std::string_view summary;
};

// The size has to match the rows: with a row too few the table would still compile, ending in a
// blank entry that an empty name would find.
constexpr std::array<FaultInfo, 11> kFaults = {{
    {SimUnitFault::Silence, "silence", "never answers"},
    {SimUnitFault::Absent, "absent", "the presence reply says no unit (payload 00)"},
    {SimUnitFault::UnknownUnit, "unknown-unit", "the access code is answered 02 31"},
    {SimUnitFault::ShortRead, "short-read", "a read sends one record fewer than the unit has words"},
    {SimUnitFault::LongRead, "long-read", "a read sends one record more"},
    {SimUnitFault::BadRecord, "bad-record", "the 6th record of a read carries \"12G4\""},
    {SimUnitFault::OneAck, "one-ack", "the last written record is answered once, not twice"},
    {SimUnitFault::Chatter, "chatter", "after the presence frame, noise that never forms a reply, without pause"},
    {SimUnitFault::Echo, "echo", "every byte heard is sent back at once"},
    {SimUnitFault::Ragged, "ragged", "a read's records leave in 5-byte pieces"},
    {SimUnitFault::PortGone, "port-gone", "the line goes away when the 11th record of a write arrives"},
}};

// The search result is dereferenced without a test for the end, so every enumerator needs its row
// in the table.
const FaultInfo& Info(SimUnitFault fault)
{
    return *std::find_if(kFaults.begin(), kFaults.end(), [fault](const FaultInfo& f) { return f.fault == fault; });
}

constexpr std::array<SimUnitFault, kFaults.size()> kAll = [] {
    std::array<SimUnitFault, kFaults.size()> all{};
    for (std::size_t i = 0; i < kFaults.size(); ++i)
        all[i] = kFaults[i].fault;
    return all;
}();

} // namespace

int UnitRecordCount(SimUnitModel model)
{
    return model == SimUnitModel::Xu48 ? 249 : 99;
}

std::string_view UnitModelName(SimUnitModel model)
{
    return model == SimUnitModel::Xu48 ? "xu48" : "xu42";
}

std::span<const SimUnitFault> AllUnitFaults()
{
    // The span views an array with static storage, so a caller may keep it.
    return kAll;
}

std::string_view UnitFaultName(SimUnitFault fault)
{
    return Info(fault).name;
}

std::string_view UnitFaultSummary(SimUnitFault fault)
{
    return Info(fault).summary;
}

std::optional<SimUnitFault> UnitFaultFromName(std::string_view name)
{
    // The whole name has to match, case included: "echo" gives Echo, "Echo" gives nullopt.
    const auto it = std::find_if(kFaults.begin(), kFaults.end(), [name](const FaultInfo& f) { return f.name == name; });
    return it == kFaults.end() ? std::nullopt : std::optional(it->fault);
}

} // namespace sim
