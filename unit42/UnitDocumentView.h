#pragma once
#include <string>

namespace xu42 {

// What the file commands show in the main window: its caption and the recent-file items
// (File menu items 5 to 8).
class UnitDocumentView {
public:
    virtual ~UnitDocumentView() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetRecentItem(int item, bool visible, bool enabled, const std::string& caption) = 0;
};

} // namespace xu42
