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
    // The window the file commands' dialogs and boxes come up over: a command from a menu
    // clicked with the mouse, or a box after a file dialog, may find no window of the program
    // active, or a pop-up. Null: over the active window.
    virtual QWidget* MainWindow() = 0;
};

} // namespace xu48
