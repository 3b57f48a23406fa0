#pragma once
#include "platform/MessageBoxService.h"

namespace platform {

// The real boxes, on QMessageBox. Closing a box without a button gives the answer of its
// cancel button (IDCANCEL, or IDNO for Yes/No, or IDOK for an OK box).
class QtMessageBoxService final : public MessageBoxService {
public:
    int Show(const std::string& text, const std::string& caption, unsigned flags) override;
};

} // namespace platform
