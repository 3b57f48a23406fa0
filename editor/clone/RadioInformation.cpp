/*
 * Checks the radio's information answer, keeps its value 2 and data, and answers later questions
 * from them; a failed check is reported by changing the caller's result.
 */
#include "editor/clone/RadioInformation.h"

namespace klonra {

namespace {

constexpr int kRequiredByte35 = 2;
constexpr int kOwnLayoutValue2 = 6; // value 2's low four bits once the radio has our layout
constexpr int kLayoutByte = 48;     // bit 0 the radio's model type, bit 2 our layout

} // namespace

void RadioInformation::Judge(dst_CDrv_Result& result, int modelCode)
{
    if (result.result != dst_CDrv_Result::kOk)
        return;
    if (result.value1 != modelCode) {
        result.result = dst_CDrv_Result::kWrongRadio;
        return;
    }
    value2_ = result.value2;
    if (result.infoData.Length() != static_cast<int>(kSize)) {
        result.result = dst_CDrv_Result::kWrongRadio;
        return;
    }
    data_.assign(result.infoData.Data(), result.infoData.Data() + kSize);
    // Byte reads data_, so the data is stored before this test, and an answer refused here still
    // replaces the earlier data.
    if (Byte(35) != kRequiredByte35)
        result.result = dst_CDrv_Result::kInfoByte35;
}

int RadioInformation::Byte(int n) const
{
    return n >= 0 && static_cast<std::size_t>(n) < data_.size() ? data_[static_cast<std::size_t>(n)] : 0;
}

bool RadioInformation::CarriesOurLayout(int modelType) const
{
    // Value 2 of 0x16 with byte 48 at 0x05 means our layout for PMR: the same answer is false for
    // LMR.
    return (value2_ & 0x0F) == kOwnLayoutValue2 && (Byte(kLayoutByte) & 0x04) != 0 &&
           (Byte(kLayoutByte) & 0x01) == modelType;
}

} // namespace klonra
