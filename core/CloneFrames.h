#pragma once
// The frame family of the cloning cable.
//
//   [FE ...]  FE FE  dst  src  cmd  body...  FD
//
// dst/src: 0xEE the radio, 0xEF the PC. Commands: E0 information request, E1 information
// reply, E2 clone read request, E3 clone write request, E4 data frame, E5 end frame, E6 write
// status, E8 link command. E4 and E5 bodies are ASCII, so 0xFE and 0xFD appear only as
// frame bytes. Frames to send are written as hex text and turned into bytes just before
// sending.
//
// E4 body (ASCII, upper-case hex): address (4), count (2), data (2 per byte), checksum (2);
// the checksum makes all decoded bytes of the body add up to 0 modulo 256.
// E5 body: the maker text, then (on a counting link) the E4 frame count modulo 256 as 2 hex
// digits.
#include "core/cmcBuff.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace klonra {

namespace cloneframe {

constexpr std::uint8_t kPreamble = 0xFE;
constexpr std::uint8_t kEnd = 0xFD;
constexpr std::uint8_t kRadio = 0xEE;
constexpr std::uint8_t kPc = 0xEF;
constexpr std::uint8_t kCmdInfo = 0xE0;
constexpr std::uint8_t kCmdInfoReply = 0xE1;
constexpr std::uint8_t kCmdRead = 0xE2;
constexpr std::uint8_t kCmdWrite = 0xE3;
constexpr std::uint8_t kCmdData = 0xE4;
constexpr std::uint8_t kCmdEnd = 0xE5;
constexpr std::uint8_t kCmdWriteStatus = 0xE6;
constexpr std::uint8_t kCmdLink = 0xE8;

// Proves to each side that the peer comes from the same maker.
constexpr std::string_view kMakerText = "OvekClone";

// A received frame is at most this long before its 0xFD.
constexpr int kMaxFrame = 521;

// E0, E2 or E3 with the model and extra codes: "FEFE EE EF Ex %04X %04X FD".
cmcBuff CommandFrame(std::uint8_t command, int model, int extra);

// The E4 body text of count bytes at address.
std::string E4Body(int address, const std::uint8_t* data, int count);

// The E5 frame from the PC: maker text, and the count digits when counting.
cmcBuff EndFrame(bool counting, int frameCount);

enum class Check { Good, Bad, CountError, AddressError };

// An E4 body decoded: address, count and the data bytes (valid when Good).
struct E4Data {
    int address = 0;
    int count = 0;
    cmcBuff data;
};

// Decodes an E4 body (the ASCII between the command byte and 0xFD): Bad for an odd length,
// a character other than 0-9 or A-F, a count that disagrees with the data or a wrong
// checksum; AddressError when a byte falls outside 0..imageSize-1.
Check DecodeE4(const std::uint8_t* body, int length, int imageSize, E4Data& out);

// Checks an E5 body: Good for the maker text and (counting) the right count; CountError for
// the maker text with another count; else Bad.
Check CheckE5(const std::uint8_t* body, int length, bool counting, int frameCount);

// An E1 reply (frame without 0xFD): begins FE EF EE E1, at least 8 bytes, and its four
// value bytes are packed decimal digits.
bool CheckE1(const cmcBuff& frame);

// A write status (frame without 0xFD): exactly FE EF EE E6 00.
bool IsWrittenWell(const cmcBuff& frame);

// True for a frame (without 0xFD) of 12..kMaxFrame bytes headed FE EF EE: from the radio.
bool IsRadioFrame(const cmcBuff& frame);

} // namespace cloneframe

} // namespace klonra
