#pragma once
#include "core/dst_CDrv_Result.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace klonra {

// The radio's last accepted information answer: its value 2 and its 52 data bytes, which
// the information sheet shows and the clone write's phases and the channel grid rules read.
class RadioInformation {
public:
    static constexpr std::size_t kSize = 52;
    static constexpr int kRevisionWithBlocks = 0x10; // byte 34: revision 1.0

    // Judges an information answer of the model `modelCode`, keeping what passes: another
    // model or data of another length become kWrongRadio, byte 35 other than 2 kInfoByte35.
    // Value 2 is kept once the model matches, the data once their length does, so a
    // refused answer may leave data of an earlier one. Failed exchanges are left alone.
    void Judge(dst_CDrv_Result& result, int modelCode);

    // Byte n of the data; 0 before an answer came or outside them.
    int Byte(int n) const;
    // Empty before the first answer.
    const std::vector<std::uint8_t>& Data() const { return data_; }

    // Byte 34 names the revision that takes the program blocks.
    bool RevisionWithBlocks() const { return Byte(34) == kRevisionWithBlocks; }
    // Value 2 and byte 48 say the radio carries this program's layout for the model type
    // (0 LMR, 1 PMR).
    bool CarriesOurLayout(int modelType) const;

private:
    std::vector<std::uint8_t> data_;
    int value2_ = 0;
};

} // namespace klonra
