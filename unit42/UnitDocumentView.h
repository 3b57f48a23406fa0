#pragma once
#include <string>

class QWidget;

namespace xu42 {

// What the file commands show in the main window: its caption and the recent-file items
// (File menu items 5 to 8).
class UnitDocumentView {
public:
    virtual ~UnitDocumentView() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetRecentItem(int item, bool visible, bool enabled, const std::string& caption) = 0;
    // The window the file commands' boxes come up over: they follow a file dialog, after which
    // no window of the program may be active. Null: over the active window.
    virtual QWidget* MainWindow() = 0;
};

} // namespace xu42
