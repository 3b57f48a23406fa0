#pragma once
#include "tests/sim/SimHex.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim {

// Body of an E4 data frame, as ASCII hex between the command byte and the 0xFD:
//   AAAA  address of the first byte, 4 digits
//   CC    number of data bytes, 2 digits
//   DD..  the data, 2 digits per byte
//   SS    checksum: two's complement of the 8-bit sum of address high, address low, count and
//         data, so that all decoded bytes add up to 0 modulo 256
// Example: bytes 12 34 at 0x0010 give "0010021234A8".
struct SimDataFrame {
    std::uint16_t address = 0;
    std::vector<std::uint8_t> data;

    // The body text. `checksumSkew` is added to the checksum, to build a bad frame on purpose.
    std::string Encode(HexCase letterCase = HexCase::Upper, int checksumSkew = 0) const;

    // The frame in `body`, or nothing when the body breaks a rule of the link: odd length, a
    // character other than 0-9 A-F (lower case is refused), a count that disagrees with the
    // length, or a sum that is not 0. Where the address lies is the caller's check.
    static std::optional<SimDataFrame> Decode(std::span<const std::uint8_t> body);
};

} // namespace sim
