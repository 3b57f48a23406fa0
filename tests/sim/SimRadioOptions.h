#pragma once
#include "tests/sim/SimFault.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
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
    // For tests: the clock pacing keeps to; the steady clock when empty.
    std::function<std::chrono::steady_clock::time_point()> paceClock;
    // Value 2 of the E1 reply (value 1 is the model code); each byte two packed decimal digits.
    // It is the radio's sub-model: the adjust utility sends it back in E2 and in every E8.
    std::uint16_t value2 = 0x0100;
    // Information bytes of the E1 reply, kInfoSize of them, none 0xFE or 0xFD (they would cut
    // the frame).
    std::vector<std::uint8_t> info = DefaultInfo();
    std::set<SimFault> faults;
    // After a clone read the line goes back to 9600 baud by itself, once the read has left.
    bool returnAfterRead = true;
    // Converter reads (adjust command 03) the "drop-reads" fault leaves unanswered; not negative.
    int droppedReads = 2;
    // With the "slow-reads" fault: how long the radio works on a converter read before it
    // answers, in milliseconds (not negative). It takes one read up only once it has answered
    // the one before, as a radio's processor working one frame at a time does; so three sends
    // of one read are answered readTimeMs, 2 x readTimeMs and 3 x readTimeMs after the first.
    int readTimeMs = 2500;
    // Of the converter reads heard after the fault was switched on, how many are slow; 0: all.
    // The reads after them still wait their turn behind them.
    int slowReads = 0;
    // Converter channel -> the 8-bit value a converter read answers. A read of a channel that
    // is not here (and not taken by converterHook) goes unanswered.
    std::map<std::uint8_t, std::uint8_t> converters = DefaultConverters();
    // When set, asked first for every converter read, with the radio's image as it is then (the
    // adjust commands write into it), so a reading can follow what the program set. A result
    // of 0..255 is the answer, a larger one is taken as 255; a negative one leaves the channel
    // to `converters`. Called on the I/O thread with the radio's lock held, like `log`.
    std::function<int(int channel, const std::vector<std::uint8_t>& image)> converterHook;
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
    // A radio at rest on a 13.8 V supply at about 25 degrees C: A/D channels 0 VIN = 176,
    // 3 TEMPS = 173, 4 LVIN = 96, 5 SD = 48; D/A channels 11..18 = 110, 120, ... 180, each a
    // different value so that a reading put in the wrong row shows.
    static std::map<std::uint8_t, std::uint8_t> DefaultConverters();
};

} // namespace sim
