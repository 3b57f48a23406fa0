#pragma once
#include "unit42/UnitImage.h"

#include <array>
#include <string>

class QWidget;

namespace xu42 {

class UnitDocumentView;

// The file side of the XU-42 programmer: the current data file, the recent-file list, the file
// commands with their questions and messages, and the boxes the clone commands confirm with.
class UnitDocument {
public:
    static constexpr const char* kProduct = "Klonra-XU42";
    static constexpr const char* kUntitled = "Untitled";
    static constexpr const char* kInitialFile = "KlonraXU42.sts";

    enum class FileError { CannotOpen = 0, CannotSave = 1, IllegalData = 2, CannotOpenInitial = 3, IllegalInitial = 4 };
    enum class Confirm { SaveChanges = 0, WriteToUnit = 1, ReadOverEdited = 2 };

    UnitDocument(UnitImage& image, std::string programFolder);

    void SetView(UnitDocumentView* view) { view_ = view; }

    // "New", "Open", "Save", "SaveAs" or "UpLoad" (a recent file: menu index 5..8).
    void FileCommand(const std::string& command, int menuIndex = 0);
    // The platform's answer: IDYES (also when nothing was modified), IDNO or IDCANCEL.
    int AskSaveChanges();

    void ShowCaption();
    void SetUntitled();
    void SetFileName(const std::string& path);
    void AddRecentFile(const std::string& path);
    void ShowRecentFiles();

    static std::string StripPath(const std::string& text);
    static std::string JoinPath(const std::string& folder, const std::string& name);
    // The boxes come up over `owner`; null: over the active window.
    static void FileErrorMessage(FileError code, const std::string& path, QWidget* owner);
    static int ConfirmMessage(Confirm kind, const std::string& currentFile, QWidget* owner);

    std::string InitialFilePath() const { return JoinPath(programFolder_, kInitialFile); }
    const std::string& CurrentFile() const { return currentFile_; }
    bool FileNamed() const { return fileNamed_; }

    std::array<std::string, 4> RecentFileNames;

private:
    // Reads a data file into the image; false, after its message, when it was not taken.
    bool ReadInto(const std::string& path, FileError cannotRead, FileError illegal);
    bool Write(const std::string& path);
    QWidget* BoxOwner() const;

    UnitImage& image_;
    const std::string programFolder_;
    UnitDocumentView* view_ = nullptr;
    std::string currentFile_ = kUntitled;
    bool fileNamed_ = false;
    std::string dialogFolder_;
};

} // namespace xu42
