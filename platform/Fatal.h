#pragma once
#include <string_view>

namespace platform {

// Where a fatal internal error is reported before the process ends.
enum class FatalOutput {
    Auto,   // a message box when a GUI can show one, else stderr
    Box,    // always the message box
    Stderr  // always stderr (tests: death tests read the text there)
};

// Selects the output of Fatal() for this process (inherited by forked children).
void SetFatalOutput(FatalOutput output);

// Reports an internal consistency failure and ends the process at once with exit code 3.
// The box has the error icon and the program's file name (without folder) as caption.
// No destructors run, so nothing (settings included) is written on the way out.
// A second call while the first box is still up (a timer firing inside its modal loop)
// exits at once without a second box.
[[noreturn]] void Fatal(std::string_view text);

} // namespace platform
