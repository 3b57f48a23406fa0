// termios2 lives in the kernel's headers, which clash with <termios.h>: keep it in this file.
#include "tests/sim/SimCustomBaud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace sim {

int CustomBaudOf(int fd)
{
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0 || (tio.c_cflag & CBAUD) != BOTHER)
        return 0;
    return static_cast<int>(tio.c_ospeed);
}

} // namespace sim
