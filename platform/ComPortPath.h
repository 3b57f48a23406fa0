#pragma once
#include <string>

namespace platform {

// Device path of serial port COM n: the path in the environment variable KLONRA_COM<n> when
// it is set, else /dev/ttyUSB<n-1> when that exists, else /dev/ttyS<n-1>. Empty for n < 1.
std::string ComPortPath(int n);

} // namespace platform
