#pragma once
#include "unit48/clsCmcRecentFile.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QTabWidget;
class QToolBar;
class clsCmcProfileIO;
class clsRig_Master;

namespace platform {
class Timer;
}
namespace unitlink {
class clsCmcClone;
class frmCom;
}

// The XU-48 programmer's main window: the menus, the tool bar and the tab strip of the ten
// systems, the file commands and the recent-file list, the caption, and the window's settings.
class frmMain final : public QMainWindow {
public:
    // The File menu's entries, by their index in the menu.
    enum FileEntry {
        EntryNew = 0,
        EntryOpen = 1,
        EntrySave = 2,
        EntrySaveAs = 3,
        EntryRecent0 = 5, // to EntryRecent0 + 3
        EntryAbout = 10,
        EntryExit = 12,
    };
    static constexpr int kRecentFiles = 4;

    // Loads the window, still hidden: caption, "Untitled", the current folder.
    frmMain(clsRig_Master& master, unitlink::clsCmcClone& clone);
    ~frmMain() override;

    // File menu entries 5 to 8 from the recent-file list.
    void AdjustRecentFile();
    void NoFileName();
    // Cur_Dir := the path in front of the last place where the title occurs in it, else the
    // current folder.
    void SetCurDir(const std::string& path, const std::string& title);
    // The window's settings: "OPTION", "STATUS", then the recent-file list.
    void saveData(clsCmcProfileIO& profile);
    void loadData(clsCmcProfileIO& profile);
    // 9600 x 5850 twips, less the tool bar's height while it is hidden.
    void Window_Length_Set();
    static std::string Digit_Calc(const std::string& text);
    static std::uint16_t Data_Check_250(const std::string& text);
    // The serial form's port of the next exchange, marked by the serial form.
    void SetCOM(int n);
    int ComPort() const;
    // Marks port n (1 to 4; any other number marks none) in the COM menu and the tool bar.
    void ShowComPort(int port);
    // Clone read ("Read") or write of the unit.
    void CloneStart(const std::string& kind);
    // The message of a file result with the path; nothing for 0 or an unknown code.
    static void MsgBoxFileError(int code, const std::string& path);
    // Loads a data file and makes it current; a failure leaves image and file as they were.
    void FileLoad(const std::string& path, const std::string& title);
    // Saves Edit_Image under a name and makes it current; a failure changes nothing.
    void FileSave(const std::string& path, const std::string& title);
    // 1 go on, 2 cancel: asks whether unsaved changes are saved first.
    int CheckEditedAndSave();

    // A File menu entry (FileEntry), as the menu and the tool bar run it.
    void mnuFile_Click(int index);
    // The 50 ms tick: the caption and the recorded window position.
    void timMain_Timer();

    const std::string& File_Path() const { return filePath_; }
    const std::string& File_Title() const { return fileTitle_; }
    const std::string& Cur_Dir() const { return curDir_; }
    int Tool_Bar() const { return toolBar_; }
    int Window_Left() const { return windowLeft_; }
    int Window_Top() const { return windowTop_; }
    clsCmcRecentFile& RecentFiles() { return recent_; }

    QAction* FileAction(int index) const { return fileActions_[static_cast<std::size_t>(index)]; }
    QAction* ToolbarAction() const { return toolbarAction_; }
    QAction* ComAction(int n) const { return comActions_[static_cast<std::size_t>(n)]; }
    QAction* ReadAction() const { return readAction_; }
    QAction* WriteAction() const { return writeAction_; }
    QToolBar* ToolBar() const { return toolBar1_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildPages();
    unitlink::frmCom& Com();
    void ViewToolbar();
    void OpenFile(const std::string& path, const std::string& title);
    void SaveCurrent();
    void SaveAs();

    clsRig_Master& master_;
    unitlink::clsCmcClone& clone_;
    clsCmcRecentFile recent_;
    std::unique_ptr<platform::Timer> timMain_;
    std::string filePath_;
    std::string fileTitle_ = "Untitled";
    std::string curDir_;
    int toolBar_ = 1;
    bool reopenFlag_ = false;
    int windowLeft_ = 0; // twips
    int windowTop_ = 0;  // twips

    QToolBar* toolBar1_ = nullptr;
    QTabWidget* tagCommon_ = nullptr;
    QAction* toolbarAction_ = nullptr;
    std::array<QAction*, 13> fileActions_{};
    std::array<QAction*, 5> comActions_{}; // 1..4
    QAction* readAction_ = nullptr;
    QAction* writeAction_ = nullptr;
};
