#pragma once
#include "unit48/RigDocument.h"
#include "unit48/RigDocumentView.h"
#include "unit48/RigView.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QToolBar;
class clsCmcProfileIO;

namespace platform {
class Timer;
}
namespace unitlink {
class clsCmcClone;
class frmCom;
} // namespace unitlink

namespace xu48 {

class clsRig_Master;

// The XU-48 programmer's main window: the menus, the keyed tool bar and the ten system pages
// (five fields and the group list each), the clone commands, the caption, and the window's
// settings. The file commands and the recent-file list are the document's (RigDocument), which
// the window shows. Every command commits the field still being edited first.
class frmMain final : public QMainWindow, public RigView, public RigDocumentView {
public:
    // The File menu's entries, by their index in the menu.
    enum FileEntry {
        EntryNew = 0,
        EntryOpen = 1,
        EntrySave = 2,
        EntrySaveAs = 3,
        EntryRecent0 = RigDocument::kFirstRecentItem, // to EntryRecent0 + 3
        EntryAbout = 10,
        EntryExit = 12,
    };
    static constexpr int kRecentFiles = RigDocument::kRecentFiles;
    static constexpr int kTwipsPerPixel = 15;

    // The fields of one system page.
    enum Field { FieldArea, FieldHome, FieldPriority, FieldUpper, FieldLower };

    // The group entry handed to the group-code dialog: TX/RX flags, 0, TX ID, RX ID.
    using GroupEntry = std::array<std::uint8_t, 4>;

    // Loads the window, still hidden: caption, "Untitled", the current folder, the empty pages.
    frmMain(clsRig_Master& master, unitlink::clsCmcClone& clone);
    ~frmMain() override;

    // Group_Index(s) := the selected line of each list that has one.
    void ListBox_ListIndex_Put();
    // The document's file commands, as the window's own.
    void AdjustRecentFile() { document_.AdjustRecentFile(); }
    void NoFileName() { document_.NoFileName(); }
    void SetCurDir(const std::string& path, const std::string& title) { document_.SetCurDir(path, title); }
    // The window's settings: "OPTION", "STATUS", then the recent-file list.
    void saveData(clsCmcProfileIO& profile);
    void loadData(clsCmcProfileIO& profile);
    // 9600 x 5850 twips, less the tool bar's height while it is hidden.
    void Window_Length_Set();
    static std::string Digit_Calc(const std::string& text);
    static std::uint16_t Data_Check_250(const std::string& text);
    // The serial form's port of the next exchange, marked by the serial form.
    void SetCOM(int n);
    void MsgBoxFileError(int code, const std::string& path) { RigDocument::MsgBoxFileError(code, path, this); }
    void FileLoad(const std::string& path, const std::string& title) { document_.FileLoad(path, title); }
    void FileSave(const std::string& path, const std::string& title) { document_.FileSave(path, title); }
    int CheckEditedAndSave() { return document_.CheckEditedAndSave(); }

    int ComPort() const;
    // Marks port n (1 to 4; any other number marks none) in the COM menu and the tool bar.
    void ShowComPort(int port);
    // Clone read ("Read") or write of the unit.
    void CloneStart(const std::string& kind);
    // Commits every field of every page into Edit_Image, then shows them again.
    void Commit_All();
    // The group-code dialog on the selected group of the page shown.
    void Edit_Group();

    void ShowSystemFields(int system, const SystemFields& fields) override;
    void ShowGroupLines(int system, const std::array<std::string, 10>& lines) override;
    void SetRecentItem(int item, bool visible, bool enabled, const std::string& caption) override;
    void SetBusy(bool busy) override;
    QWidget* MainWindow() override { return this; }

    // A File menu entry (FileEntry), as the menu and the tool bar run it.
    void mnuFile_Click(int index);
    // A tool-bar button by its key; an unknown key does nothing.
    void Toolbar1_ButtonClick(const std::string& key);
    // The 50 ms tick: the page, the caption and the recorded window position.
    void timMain_Timer();

    // The dialogs of their own classes: each gets the window and runs modally. The group-code
    // dialog changes the entry it is given, and leaves it alone when cancelled.
    std::function<void(QWidget&, GroupEntry&)> OnGroupCode;
    std::function<void(QWidget&)> OnAbout;
    std::function<void(QWidget&)> OnGlobal;
    std::function<void(QWidget&)> OnPassword;

    const std::string& File_Path() const { return document_.File_Path(); }
    const std::string& File_Title() const { return document_.File_Title(); }
    const std::string& Cur_Dir() const { return document_.Cur_Dir(); }
    int Tool_Bar() const { return toolBar_; }
    int Page_Index() const { return pageIndex_; }
    int Group_Index(int s) const { return groupIndex_[static_cast<std::size_t>(s)]; }
    int Window_Left() const { return windowLeft_; }
    int Window_Top() const { return windowTop_; }
    clsCmcRecentFile& RecentFiles() { return document_.RecentFiles(); }

    QAction* FileAction(int index) const { return fileActions_[static_cast<std::size_t>(index)]; }
    QAction* GlobalAction() const { return globalAction_; }
    QAction* ToolbarAction() const { return toolbarAction_; }
    QAction* ComAction(int n) const { return comActions_[static_cast<std::size_t>(n)]; }
    QAction* PasswordAction() const { return passwordAction_; }
    QAction* ReadAction() const { return readAction_; }
    QAction* WriteAction() const { return writeAction_; }
    QToolBar* ToolBar() const { return toolBar1_; }
    // The tool-bar button with the key, or null.
    QAction* ToolButton(const std::string& key) const;
    QTabWidget* Tabs() const { return tagCommon_; }
    QFrame* Page(int s) const { return Sys(s).frame; }
    QComboBox* AreaNumber(int s) const { return Sys(s).area; }
    // The text field of a field other than FieldArea.
    QLineEdit* TextField(int s, Field field) const;
    QLabel* GroupHeader(int s) const { return Sys(s).header; }
    QListWidget* GroupList(int s) const { return Sys(s).list; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SystemPage {
        QFrame* frame = nullptr;
        QComboBox* area = nullptr;
        std::array<QLineEdit*, 5> text{}; // by Field; FieldArea unused
        QLabel* header = nullptr;
        QListWidget* list = nullptr;
    };

    const SystemPage& Sys(int s) const { return pages_[static_cast<std::size_t>(s)]; }
    void BuildMenus();
    void BuildToolBar();
    void BuildPages();
    void PlacePages();
    void PageFollow();
    // Runs a command after Commit_All.
    void Command(const std::function<void()>& command);
    void Commit(int s, Field field);
    void CommitField(int s, Field field);
    // The system and field of a page control; false for any other object.
    bool Locate(QObject* object, int& s, Field& field, bool& list) const;
    unitlink::frmCom& Com();
    void ViewToolbar();
    void ShowDialog(const std::function<void(QWidget&)>& dialog);

    clsRig_Master& master_;
    unitlink::clsCmcClone& clone_;
    RigDocument document_;
    std::unique_ptr<platform::Timer> timMain_;
    int toolBar_ = 1;
    int pageIndex_ = 0;
    std::array<int, 10> groupIndex_{};
    int windowLeft_ = 0; // twips
    int windowTop_ = 0;  // twips

    QToolBar* toolBar1_ = nullptr;
    QTabWidget* tagCommon_ = nullptr;
    std::array<SystemPage, 10> pages_{};
    QAction* globalAction_ = nullptr;
    QAction* toolbarAction_ = nullptr;
    QAction* passwordAction_ = nullptr;
    QAction* readAction_ = nullptr;
    QAction* writeAction_ = nullptr;
    std::array<QAction*, 13> fileActions_{};
    std::array<QAction*, 5> comActions_{}; // 1..4
    std::array<QAction*, 5> comButtons_{}; // 1..4
};

} // namespace xu48
