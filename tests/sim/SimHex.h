#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Hex text of the clone link and of clone files, written here from the wire rules rather than
// taken from the program's own routines, so that the simulator does not check the program
// against itself.
namespace sim {

enum class HexCase { Upper, Lower };

// Value of one hex digit, or -1. Lower-case digits count only when `lowerOk` is set: the radio
// refuses them in data frames, clone files accept them.
int HexValue(char c, bool lowerOk);

// Two digits per byte, high nibble first.
std::string ToHex(std::span<const std::uint8_t> bytes, HexCase letterCase = HexCase::Upper);

// Digit pairs into bytes. False (and `out` unspecified) on an odd length or a character that
// is not a hex digit.
bool FromHex(std::string_view text, bool lowerOk, std::vector<std::uint8_t>& out);

} // namespace sim
