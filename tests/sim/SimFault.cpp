#include "tests/sim/SimFault.h"

#include <array>
#include <utility>

namespace sim {
namespace {

constexpr std::array<std::pair<SimFault, std::string_view>, 15> kFaults = {{
    {SimFault::Silence, "silence"},
    {SimFault::BadE1, "bad-e1"},
    {SimFault::ShortE1, "short-e1"},
    {SimFault::BadE4, "bad-e4"},
    {SimFault::LowercaseE4, "lowercase-e4"},
    {SimFault::WrongCount, "wrong-count"},
    {SimFault::BadMaker, "bad-maker"},
    {SimFault::MissingFrame, "missing-frame"},
    {SimFault::OutsideImage, "outside-image"},
    {SimFault::OutsideRanges, "outside-ranges"},
    {SimFault::StallRead, "stall-read"},
    {SimFault::RefuseWrite, "refuse-write"},
    {SimFault::NoE6, "no-e6"},
    {SimFault::PortGone, "port-gone"},
    {SimFault::Echo, "echo"},
}};

constexpr std::array<SimFault, kFaults.size()> AllOf()
{
    std::array<SimFault, kFaults.size()> all{};
    for (std::size_t i = 0; i < kFaults.size(); ++i)
        all[i] = kFaults[i].first;
    return all;
}

constexpr std::array<SimFault, kFaults.size()> kAll = AllOf();

} // namespace

std::span<const SimFault> AllFaults()
{
    return kAll;
}

std::string_view FaultName(SimFault fault)
{
    for (const auto& [f, name] : kFaults)
        if (f == fault)
            return name;
    return "?";
}

std::optional<SimFault> FaultFromName(std::string_view name)
{
    for (const auto& [f, n] : kFaults)
        if (n == name)
            return f;
    return std::nullopt;
}

} // namespace sim
