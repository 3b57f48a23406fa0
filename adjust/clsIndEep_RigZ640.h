#pragma once
#include "adjust/clsCmcRadio.h"

#include <cstdint>
#include <functional>
#include <string>

namespace adj {

// The 21 temperature borders (raw TEMPS readings 0..255) that divide the radio's temperature
// range into 20 areas: area k lies from TempBorder(k) to TempBorder(k + 1). Index 21 gives 0;
// any other index outside 0..20 is a fatal internal error.
int TempBorder(int index);

// Where things lie in the OV-Z640's memory image, as far as the adjust utility needs them.
// Holds no copy: every call reads the radio's current image.
//
// Memory-channel record: 32 bytes at 1218 + 32 × ch, ch = 0..39 (channels "1" to "40").
//   +0  receive frequency in Hz, 4 bytes big-endian; bit 7 of the first byte: receive inhibit
//   +4  transmit frequency, the same layout with its own inhibit bit
//   +12 bits 1 and 0: RF power
//   +15 bit 7: Narrow (clear: Wide)
// Base frequency: bytes 92 (high) and 93 (low) in units of 100 kHz.
class clsIndEep_RigZ640 {
public:
    // RF power codes of RigZ640Eep_GetChRFPower.
    static constexpr int kPowerHigh = 0;
    static constexpr int kPowerLow2 = 1;
    static constexpr int kPowerLow1 = 2;

    static constexpr int kChannelCount = 40;
    static constexpr int kParaLineCount = 110;

    explicit clsIndEep_RigZ640(clsCmcRadio& radio) : radio_(radio) {}

    // ch + 1 in decimal, for ch 0..41; any other ch is a fatal internal error.
    std::string RigZ640Eep_GetChName(int ch) const;
    std::uint32_t RigZ640Eep_GetChFreqTxReal(int ch) const;
    std::uint32_t RigZ640Eep_GetChFreqRxReal(int ch) const;
    // kPowerHigh, kPowerLow2 or kPowerLow1.
    int RigZ640Eep_GetChRFPower(int ch) const;
    // True for Narrow.
    bool RigZ640Eep_GetChMode(int ch) const;
    // False for a negative ch, else whether the channel's record holds a memory channel.
    bool RigZ640Eep_GetChAppear(int ch) const;

    // Hands the whole parameter text to setText at once (the window passes its text box).
    void RigZ640Eep_DispPara(const std::function<void(const std::string&)>& setText) const;
    // The parameter text: 110 lines of a right-aligned label and a value, each ended CR LF.
    std::string DispParaText() const;

    // The four bytes at adr..adr + 3, big-endian (an inhibit flag included).
    std::uint32_t ReadFreqBlock(int adr) const;
    // A memory channel exists when its receive block is inhibited or holds a frequency.
    bool Check_MRCH(int adr) const;
    // Bit 7 of the byte at adr.
    bool Check_Inh(int adr) const;
    // The base frequency in Hz (up to 6553.5 MHz, hence wider than 32 bits).
    std::int64_t ReadBaseFreqBlock() const;

private:
    static int RecordAdr(int ch) { return 1218 + 32 * ch; }

    // The byte as decimal, right-aligned in 4 characters.
    static std::string FormatUnsigned(int v);
    // The byte as a two's-complement value (v − 256 from 128 on), right-aligned in 4.
    static std::string FormatSigned(int v);

    clsCmcRadio& radio_;
};

} // namespace adj
