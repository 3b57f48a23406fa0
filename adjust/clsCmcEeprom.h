#pragma once
#include "adjust/profile/Common.h"

#include <cstdint>
#include <vector>

namespace adj {

// The program's copy of the radio's memory image (7680 bytes). Accesses outside it never
// touch memory: reads give 0 (or false), writes report 1.
class clsCmcEeprom {
public:
    static constexpr int kDefaultSize = 7680;

    clsCmcEeprom() { set_eeSize(kDefaultSize); }

    int eeSize() const { return static_cast<int>(bytes_.size()); }
    // Takes n as the size; all bytes 0.
    void set_eeSize(int n);

    bool IsValidAdr(int adr) const { return adr >= 0 && adr < eeSize(); }
    int ReadByte(int adr) const;
    // 0 when done, 1 for an invalid address.
    int WriteByte(int adr, int value);
    bool ReadBit(int adr, int bit) const;
    // 0 when the whole block fits and was written; 1 and nothing written otherwise.
    int WriteBlock(int adr, const ByteString& bytes);

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace adj
