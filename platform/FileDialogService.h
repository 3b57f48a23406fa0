#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What an open or save dialog is asked with. Texts are 8-bit texts of the system code page.
struct FileDialogRequest {
    bool save = false;            // a save dialog (else an open dialog)
    std::string defaultExtension; // without the dot; added to a typed name that has none
    // Filter in the classic form "Description|pattern;pattern|Description|pattern".
    std::string filter;
    std::string fileName;      // proposed name, may be empty
    std::string initialFolder; // may be empty
    bool overwritePrompt = false; // save: ask before replacing a file
    bool mustExist = false;       // open: only an existing file
};

// Shows a modal file dialog; the chosen full path, or none when the user cancelled. Every
// file dialog of the suite goes through this service, so that tests can script the choice.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual std::optional<std::string> Show(const FileDialogRequest& request) = 0;
};

// The real dialogs, on QFileDialog.
class QtFileDialogService final : public FileDialogService {
public:
    std::optional<std::string> Show(const FileDialogRequest& request) override;
};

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

// The classic filter "Clone files (*.kcl)|*.kcl|All files|*.*" in Qt's form
// "Clone files (*.kcl);;All files (*)"; "*.*" means every file.
std::string QtFilterOf(const std::string& filter);

// The service in use by the process (the Qt one unless a test set another);
// SetFileDialogService(nullptr) returns to it.
FileDialogService& FileDialogs();
void SetFileDialogService(FileDialogService* service);

} // namespace platform
