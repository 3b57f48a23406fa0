#pragma once
#include "platform/Fatal.h"

namespace platform {

// The fatal-error box on QMessageBox: the error icon and an OK button. It is shown only when a
// QApplication exists, and (output Auto) not on the offscreen platform, where nobody could
// answer it and the process would hang.
class QtFatalBox final : public FatalBox {
public:
    bool Show(const std::string& caption, std::string_view text, FatalOutput output) override;
};

} // namespace platform
