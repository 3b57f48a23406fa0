#pragma once
#include "platform/FileDialogService.h"

namespace platform {

// The real dialogs, on QFileDialog.
class QtFileDialogService final : public FileDialogService {
public:
    std::optional<std::string> Show(const FileDialogRequest& request) override;
};

} // namespace platform
