/*
 * Turns a one-based COM number into a device path, so COM3 becomes ttyUSB2 or ttyS2.
 */
#include "platform/ComPortPath.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

std::string ComPortPath(int n)
{
    if (n < 1)
        return {};
    const std::string variable = "KLONRA_COM" + std::to_string(n);
    if (const char* path = std::getenv(variable.c_str()); path != nullptr && *path != '\0')
        return path;
    const std::string usb = "/dev/ttyUSB" + std::to_string(n - 1);
    // With an error_code, exists reports failure as false instead of throwing.
    std::error_code error;
    if (std::filesystem::exists(usb, error))
        return usb;
    return "/dev/ttyS" + std::to_string(n - 1);
}

} // namespace platform
