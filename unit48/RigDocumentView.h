#pragma once
#include <string>

namespace xu48 {

// What the file commands show in the main window: the recent-file items (File menu items 5 to
// 8) and the wait cursor while a data file is read or written.
class RigDocumentView {
public:
    virtual ~RigDocumentView() = default;
    // A hidden item keeps the text it had.
    virtual void SetRecentItem(int item, bool visible, bool enabled, const std::string& caption) = 0;
    virtual void SetBusy(bool busy) = 0;
};

} // namespace xu48
