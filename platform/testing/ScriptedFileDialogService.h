#pragma once
#include "platform/FileDialogService.h"

#include <deque>
#include <vector>

namespace platform {

// Dialogs for tests: records each request and answers from a queue (a path, or none for
// Cancel). A dialog without a queued answer is recorded as unscripted and cancelled.
class ScriptedFileDialogService final : public FileDialogService {
public:
    std::optional<std::string> Show(const FileDialogRequest& request) override;

    void QueueAnswer(std::optional<std::string> path) { answers_.push_back(std::move(path)); }
    const std::vector<FileDialogRequest>& Shown() const { return shown_; }
    // Empty when every queued answer was used and no dialog went unscripted; else what is wrong.
    std::string Verify() const;

private:
    std::deque<std::optional<std::string>> answers_;
    std::vector<FileDialogRequest> shown_;
    int unscripted_ = 0;
};

} // namespace platform
