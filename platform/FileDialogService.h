#pragma once
#include <optional>
#include <string>

class QWidget;

namespace platform {

// What an open or save dialog is asked with. Texts are 8-bit texts of the system code page.
struct FileDialogRequest {
    bool save = false;            // a save dialog (else an open dialog)
    std::string defaultExtension; // without the dot; added to a typed name that has none
    // Filter in the classic form "Description|pattern;pattern|Description|pattern".
    std::string filter;
    std::string fileName;         // proposed name, may be empty
    std::string initialFolder;    // may be empty
    bool overwritePrompt = false; // save: ask before replacing a file
    bool mustExist = false;       // open: only an existing file
    // The window the dialog belongs to (not owned): it opens over that window and keeps it from
    // input while it is up. Null gives the window active at that moment, which may be a pop-up
    // or none at all, so each program names its main window.
    QWidget* owner = nullptr;
};

// Shows a modal file dialog; the chosen full path, or none when the user cancelled. Every
// file dialog of the suite goes through this service, so that tests can script the choice.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual std::optional<std::string> Show(const FileDialogRequest& request) = 0;
};

// The classic filter "Clone files (*.kcl)|*.kcl|All files|*.*" in Qt's form
// "Clone files (*.kcl);;All files (*)"; "*.*" means every file. Each entry shows its patterns
// once, those that filter: a description's own "(patterns)" gives way to them.
std::string QtFilterOf(const std::string& filter);

// The service in use by the process: the one a test set, else the default. The built-in
// default, for programs before they install the widget services, cancels every dialog.
// SetFileDialogService(nullptr) returns to the default; a service set must outlive its use.
FileDialogService& FileDialogs();
void SetFileDialogService(FileDialogService* service);
void SetDefaultFileDialogService(FileDialogService* service);

} // namespace platform
