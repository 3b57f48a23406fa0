#pragma once
#include <string>
#include <string_view>

namespace platform {

// Where a fatal internal error is reported before the process ends.
enum class FatalOutput {
    Auto,  // a message box when a GUI can show one, else stderr
    Box,   // always the message box
    Stderr // always stderr (tests: death tests read the text there)
};

// Selects the output of Fatal() for this process (inherited by forked children).
void SetFatalOutput(FatalOutput output);

// The box that shows fatal errors. The platform layer has no windows: a program's widget layer
// installs one (platform::InstallWidgetServices); without one the text goes to stderr.
class FatalBox {
public:
    virtual ~FatalBox() = default;
    // Shows the text modally and returns once the box is closed. False, without showing
    // anything, when no box can be shown: no GUI, or (output Auto) one where nobody could
    // answer the box, as on the offscreen platform.
    virtual bool Show(const std::string& caption, std::string_view text, FatalOutput output) = 0;
};

// Installs the box of fatal errors; nullptr: none. The box must live until the process ends.
void SetFatalBox(FatalBox* box);

// Reports an internal consistency failure and ends the process at once with exit code 3.
// The box has the error icon and the program's file name (without folder) as caption.
// No destructors run, so nothing (settings included) is written on the way out.
// A second call while the first box is still up (a timer firing inside its modal loop)
// exits at once without a second box.
[[noreturn]] void Fatal(std::string_view text);

} // namespace platform
