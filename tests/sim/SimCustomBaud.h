#pragma once

namespace sim {

// The output speed of a terminal set through termios2 with a speed of its own (14400, 28800);
// 0 when the terminal has none such.
int CustomBaudOf(int fd);

} // namespace sim
