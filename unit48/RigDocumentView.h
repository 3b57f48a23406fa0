#pragma once
#include <string>

class QWidget;

namespace xu48 {

// What the file commands show in the main window: the recent-file items (File menu items 5 to
// 8) and the wait cursor while a data file is read or written.
class RigDocumentView {
public:
    virtual ~RigDocumentView() = default;
    // A hidden item keeps the text it had.
    virtual void SetRecentItem(int item, bool visible, bool enabled, const std::string& caption) = 0;
    virtual void SetBusy(bool busy) = 0;
    // The window the file commands' boxes come up over: they follow a file dialog, after which
    // no window of the program may be active. Null: over the active window.
    virtual QWidget* MainWindow() = 0;
};

} // namespace xu48
