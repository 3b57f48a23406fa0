#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// What a simulated radio has seen and said, for tests to check the program's side of an
// exchange. "Last read" and "last write" counters start again at each E2 and E3 request.
struct SimRadioStats {
    int infoReplies = 0;      // E1 frames sent
    int readFramesSent = 0;   // E4 frames sent for the last read
    bool readEndSent = false; // the last read ended with its E5
    int readBaud = 0;         // line speed of the last read; 0 before the first
    int writeFrames = 0;      // E4 frames received in the last write, good or bad
    int writeBadFrames = 0;   // of them refused: bad hex, count, checksum, or address outside the image
    // Address ranges {first, last} the last write's good E4 frames covered, in the order they
    // came, neighbouring frames joined.
    std::vector<std::pair<int, int>> writeSpans;
    int writesEnded = 0;                  // writes that reached their E5, over the radio's life
    int readsServed = 0;                  // E2 requests answered, over the radio's life
    std::string lastE5Count;              // the two count characters of the last write's E5; "" before one came
    std::optional<std::uint8_t> e6Status; // status of the E6 sent for the last write; none when none was sent
    std::uint64_t droppedBytes = 0;       // bytes not heard because the program's port ran at another speed
    std::uint64_t outputDrops = 0;        // unsent output dropped because the program closed its port
    std::uint64_t chatterBytes = 0;       // noise sent by the "chatter" fault
    // Bytes taken from the program's line and done with (answered, or dropped as above), and
    // bytes the radio sent, over its life: once the first has reached what a test wrote, the
    // second holds all the radio will say about it.
    std::uint64_t heardBytes = 0;
    std::uint64_t saidBytes = 0;
    // Of the bytes sent, those that have left for the program's end (SimPty::LeftBytes), and
    // the rounds of the radio's I/O thread so far (SimPty::Rounds).
    std::uint64_t leftBytes = 0;
    std::uint64_t ioRounds = 0;
    // E8 adjust commands taken (the speed command among them), counted over the radio's life.
    int adjustCommands = 0;
    std::optional<std::uint8_t> lastAdjustCommand; // command byte of the last one
    // Its value; none when its two characters were not upper-case hex digits.
    std::optional<std::uint8_t> lastAdjustValue;
    int converterReads = 0; // converter reads (command 03) answered
};

} // namespace sim
