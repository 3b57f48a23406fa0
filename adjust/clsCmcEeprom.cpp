/*
 * Keeps the memory image in one byte vector and checks addresses against its current size before
 * touching it.
 */
#include "adjust/clsCmcEeprom.h"

#include <algorithm>

namespace adj {

void clsCmcEeprom::set_eeSize(int n)
{
    // Drops the old contents; a negative size gives an empty image, in which no address is valid.
    bytes_.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
}

int clsCmcEeprom::ReadByte(int adr) const
{
    return IsValidAdr(adr) ? bytes_[static_cast<std::size_t>(adr)] : 0;
}

int clsCmcEeprom::WriteByte(int adr, int value)
{
    if (!IsValidAdr(adr))
        return 1;
    bytes_[static_cast<std::size_t>(adr)] = static_cast<std::uint8_t>(value);
    return 0;
}

bool clsCmcEeprom::ReadBit(int adr, int bit) const
{
    return IsValidAdr(adr) && bit >= 0 && bit < 8 && ((ReadByte(adr) >> bit) & 1) != 0;
}

int clsCmcEeprom::WriteBlock(int adr, const ByteString& bytes)
{
    // Summed in 64 bits so that a large address cannot overflow. In 7680 bytes, two bytes at 7678
    // end at 7679 and fit; three end at 7680 and are refused.
    const long long last = static_cast<long long>(adr) + static_cast<long long>(bytes.size()) - 1;
    if (bytes.empty() || !IsValidAdr(adr) || last >= eeSize())
        return 1;
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + adr);
    return 0;
}

} // namespace adj
