#pragma once
#include "adjust/clsCmcEeprom.h"

#include <memory>
#include <string>

namespace adj {

// The identity of the connected radio, sent in every command frame, and the program's one
// memory image.
class clsCmcRadio {
public:
    std::string radioNameM = "0000"; // model code, four hex digits
    std::string radionameS = "0000"; // sub-model code, four hex digits

    // Created on first use.
    clsCmcEeprom& eepImage();

private:
    std::unique_ptr<clsCmcEeprom> image_;
};

} // namespace adj
