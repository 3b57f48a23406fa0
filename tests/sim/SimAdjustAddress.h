#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace sim {

// Image byte an E8 adjust command sets with its value, or nothing for the commands that set no
// byte (00 channel select, 01 speed, 02, 03 converter read, and any unknown command):
//   04 SQL 274            09 MOD N 73          11 CTCSS/DTCSS 76
//   05 power high 79      0A BAL W 106         12 RSSI S1 86
//   06 power L2 78        0B BAL N 107         13 RSSI S3 87
//   07 power L1 77        0C BPF T1 68         14 + b (b = 0..39) reference oscillator
//   08 MOD W 72           0D BPF T2 69                   table byte b: 216 + b
std::optional<std::size_t> AdjustAddress(std::uint8_t command);

} // namespace sim
