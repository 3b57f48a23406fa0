#pragma once
#include "platform/MessageBoxService.h"

namespace platform {

// The real boxes, on QMessageBox, a child of their owner (centred over it). Closing a box
// without a button gives the answer of its cancel button (IDCANCEL, or IDNO for Yes/No, or
// IDOK for an OK box).
class QtMessageBoxService final : public MessageBoxService {
public:
    using MessageBoxService::Show;
    MessageBoxAnswer Show(const std::string& text, const std::string& caption, unsigned flags, QWidget* owner) override;
};

} // namespace platform
