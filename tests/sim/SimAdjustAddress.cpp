/*
 * Turns an adjust command into the image byte it sets, first by a lookup in a list and then by a
 * range computation.
 */
#include "tests/sim/SimAdjustAddress.h"

#include <array>
#include <utility>

namespace sim {
namespace {

constexpr std::array<std::pair<std::uint8_t, std::size_t>, 13> kSettings = {{
    {0x04, 274},
    {0x05, 79},
    {0x06, 78},
    {0x07, 77},
    {0x08, 72},
    {0x09, 73},
    {0x0A, 106},
    {0x0B, 107},
    {0x0C, 68},
    {0x0D, 69},
    {0x11, 76},
    {0x12, 86},
    {0x13, 87},
}};

constexpr std::uint8_t kFirstTableCommand = 0x14;
constexpr std::size_t kTableBytes = 40;
constexpr std::size_t kTableAddress = 216;

} // namespace

std::optional<std::size_t> AdjustAddress(std::uint8_t command)
{
    for (const auto& [c, address] : kSettings)
        if (c == command)
            return address;
    // Covers 0x14 to 0x3B, giving 216 to 255; 0x3C gives nothing, and so do the gaps 0x0E to 0x10.
    if (command >= kFirstTableCommand && command < kFirstTableCommand + kTableBytes)
        return kTableAddress + (command - kFirstTableCommand);
    return std::nullopt;
}

} // namespace sim
