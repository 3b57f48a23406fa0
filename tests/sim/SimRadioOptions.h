#pragma once
#include "tests/sim/SimFault.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace sim {

// How a simulated radio starts out. The defaults give a healthy radio on 9600 baud.
struct SimRadioOptions {
    static constexpr std::size_t kImageSize = 8192;
    static constexpr std::size_t kInfoSize = 52;

    // The memory image, kImageSize bytes; the clone range 0..7679 is what a read sends.
    std::vector<std::uint8_t> image = DefaultImage();
    // Line speed before any speed command: 9600 or 38400.
    int listenBaud = 9600;
    // Pacing and speed emulation of the line (SimPty::Options).
    bool pace = false;
    bool emulateSpeed = false;
    // Value 2 of the E1 reply (value 1 is the model code); each byte two packed decimal digits.
    std::uint16_t value2 = 0x0100;
    // Information bytes of the E1 reply, kInfoSize of them, none 0xFE or 0xFD (they would cut
    // the frame).
    std::vector<std::uint8_t> info = DefaultInfo();
    std::set<SimFault> faults;
    // When set, told about every exchange in a line of text. Called on the I/O thread while the
    // radio holds its lock: it must not call back into the radio.
    std::function<void(const std::string&)> log;

    // A deterministic image that passes the programs' identity checks: bytes 0-2 = 26 22 01
    // (model), byte 3 = 6 (layout version), bytes 256-263 the maker signature "OvekZ640", byte 264 = 2, byte 5941 = 6 (data level); every
    // other byte printable ASCII from an address-dependent pattern, so any name field reads as
    // text and a byte moved to a wrong address shows.
    static std::vector<std::uint8_t> DefaultImage();
    // All 0 except byte 0 = 52 (the count of information bytes) and byte 35 = 0x02.
    static std::vector<std::uint8_t> DefaultInfo();
};

} // namespace sim
