#pragma once

namespace platform {

// Sets a line speed that has no Bxxxx constant (14400, 28800) through termios2; the rest of the
// settings stay. False when the device refuses it.
bool SetCustomBaud(int fd, int baud);

} // namespace platform
