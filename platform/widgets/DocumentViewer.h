#pragma once
#include <functional>
#include <string>

namespace platform {

// Opens a document of ours (the help page) in the desktop's viewer for its kind, as a local
// file: never through a shell. False when the desktop has no viewer for it.
bool OpenDocument(const std::string& path);

// Tests replace the viewer (an empty function returns to the desktop's).
void SetDocumentViewer(std::function<bool(const std::string& path)> viewer);

} // namespace platform
