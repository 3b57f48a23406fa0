/*
 * Turns a frame into its hex body and back by way of one byte vector laid out in line order:
 * address, count, data, checksum. Both directions rest on the rule that those bytes add up to 0
 * modulo 256.
 */
#include "tests/sim/SimDataFrame.h"

#include <numeric>
#include <string_view>

namespace sim {

std::string SimDataFrame::Encode(HexCase letterCase, int checksumSkew) const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(data.size() + 4);
    bytes.push_back(static_cast<std::uint8_t>(address >> 8));
    bytes.push_back(static_cast<std::uint8_t>(address & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    const unsigned sum = std::accumulate(bytes.begin(), bytes.end(), 0U);
    // For 12 34 at 0x0010 the sum is 0x58, so 0x100 - 0x58 gives A8; a skew of 1 makes it A9.
    bytes.push_back(static_cast<std::uint8_t>(0x100U - (sum & 0xFFU) + static_cast<unsigned>(checksumSkew)));
    return ToHex(bytes, letterCase);
}

std::optional<SimDataFrame> SimDataFrame::Decode(std::span<const std::uint8_t> body)
{
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    std::vector<std::uint8_t> bytes;
    if (!FromHex(text, false, bytes) || bytes.size() < 4)
        return std::nullopt;
    // The 4 covers two address bytes, the count and the checksum; the size test above keeps
    // bytes[2] in range.
    if (bytes.size() != static_cast<std::size_t>(bytes[2]) + 4)
        return std::nullopt;
    if ((std::accumulate(bytes.begin(), bytes.end(), 0U) & 0xFFU) != 0)
        return std::nullopt;
    SimDataFrame frame;
    frame.address = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
    frame.data.assign(bytes.begin() + 3, bytes.end() - 1);
    return frame;
}

} // namespace sim
