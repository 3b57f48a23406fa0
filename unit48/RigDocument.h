#pragma once
#include "unit48/clsCmcRecentFile.h"

#include <string>

class QWidget;
class clsCmcProfileIO;

namespace xu48 {

class RigDocumentView;
class clsRig_Master;

// The file side of the XU-48 programmer: the current data file and its folder, the recent-file
// list, and the file commands with their questions and messages, on the unit image that
// clsRig_Master keeps.
class RigDocument {
public:
    static constexpr const char* kUntitled = "Untitled";
    static constexpr int kRecentFiles = 4;
    static constexpr int kFirstRecentItem = 5;

    // "Untitled" in the current folder, no recent files.
    explicit RigDocument(clsRig_Master& master);

    void SetView(RigDocumentView* view) { view_ = view; }

    // The File menu's commands. Open and Save As ask for the file first; Save asks only when
    // the file cannot be replaced in place.
    void New();
    void Open();
    void Save();
    void SaveAs();
    // Recent entry k (0 the newest); nothing outside the list.
    void OpenRecent(int k);

    // File menu items 5 to 8 from the recent-file list.
    void AdjustRecentFile();
    void NoFileName();
    // Cur_Dir := the path in front of the last place where the title occurs in it, else the
    // current folder.
    void SetCurDir(const std::string& path, const std::string& title);
    // The message of a file result with the path, over `owner`; nothing for 0 or an unknown code.
    static void MsgBoxFileError(int code, const std::string& path, QWidget* owner);
    // Loads a data file and makes it current; a failure leaves image and file as they were.
    void FileLoad(const std::string& path, const std::string& title);
    // Saves Edit_Image under a name and makes it current; a failure changes nothing.
    void FileSave(const std::string& path, const std::string& title);
    // 1 go on, 2 cancel: asks whether unsaved changes are saved first.
    int CheckEditedAndSave();

    // The settings' section "RecentFiles".
    void SaveRecentFiles(clsCmcProfileIO& profile) const;
    void LoadRecentFiles(clsCmcProfileIO& profile);

    // "<title> - Klonra-XU48".
    std::string Caption() const;
    const std::string& File_Path() const { return filePath_; }
    const std::string& File_Title() const { return fileTitle_; }
    const std::string& Cur_Dir() const { return curDir_; }
    clsCmcRecentFile& RecentFiles() { return recent_; }

private:
    void OpenFile(const std::string& path, const std::string& title);
    // Takes the name after a load or save that succeeded.
    void TakeName(const std::string& path, const std::string& title);
    QWidget* BoxOwner() const;

    clsRig_Master& master_;
    RigDocumentView* view_ = nullptr;
    clsCmcRecentFile recent_;
    std::string filePath_;
    std::string fileTitle_ = kUntitled;
    std::string curDir_;
    bool reopenFlag_ = false;
};

} // namespace xu48
