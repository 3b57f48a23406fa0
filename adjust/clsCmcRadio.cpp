#include "adjust/clsCmcRadio.h"

clsCmcEeprom& clsCmcRadio::eepImage()
{
    if (!image_)
        image_ = std::make_unique<clsCmcEeprom>();
    return *image_;
}
