#pragma once

class QWidget;

namespace klonra {

// What a document tells the window that shows it.
class DocumentView {
public:
    virtual ~DocumentView() = default;

    // The file name changed, or the document was saved or modified: the title follows.
    virtual void TitleChanged() = 0;
    // The working image was replaced: the open sheet showed the old one and goes.
    virtual void CloseSheet() = 0;
    // The marks and bank images are to follow the new image a little later.
    virtual void ScheduleWarningCheck() = 0;
    // A file is being read or written (true), or that is over (false).
    virtual void ShowBusy(bool busy) = 0;
    // The window the file dialogs belong to (may be none).
    virtual QWidget* MainWindow() const = 0;
};

} // namespace klonra
