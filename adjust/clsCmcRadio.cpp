/*
 * Creates the memory image on the first call and returns the same one afterwards, so callers share
 * its contents.
 */
#include "adjust/clsCmcRadio.h"

namespace adj {

clsCmcEeprom& clsCmcRadio::eepImage()
{
    if (!image_)
        image_ = std::make_unique<clsCmcEeprom>();
    return *image_;
}

} // namespace adj
