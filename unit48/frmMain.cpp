#include "unit48/frmMain.h"

#include "adjust/profile/clsCmcProfileIO.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/QtText.h"
#include "platform/Timer.h"
#include "unit48/Common.h"
#include "unit48/Rig_Table.h"
#include "unit48/clsRig_Master.h"
#include "unit48/link/clsCmcClone.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include <filesystem>
#include <system_error>

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kWindowWidth = 9600;  // twips
constexpr int kWindowHeight = 5850; // twips
constexpr int kTickMs = 50;

int Px(int twips)
{
    return twips / kTwipsPerPixel;
}

std::string CurrentFolder()
{
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The data-file dialog as every file command asks for it.
platform::FileDialogRequest DataFileRequest(bool save, const std::string& folder, const std::string& name)
{
    platform::FileDialogRequest request;
    request.save = save;
    request.defaultExtension = "stl";
    // Both cases of the extension: the folder listing is case-sensitive here.
    request.filter = "Data Files (*.STL)|*.stl;*.STL";
    request.initialFolder = folder;
    request.fileName = name;
    request.overwritePrompt = true;
    request.mustExist = true;
    return request;
}

// Gone, or marked read-only (no write permission at all): a plain Save must not replace it.
bool CannotSaveInPlace(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
        return true;
    using std::filesystem::perms;
    return (status.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
}

// Shows the wait cursor while it lives.
class WaitCursorScope {
public:
    WaitCursorScope() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursorScope() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

} // namespace

frmMain::frmMain(clsRig_Master& master, unitlink::clsCmcClone& clone)
    : master_(master), clone_(clone), timMain_(platform::Timers().Create())
{
    setWindowTitle(QString::fromLatin1(xu48::kProductName));
    setFont(QFont(QStringLiteral("Arial"), 8));
    BuildMenus();
    BuildToolBar();
    BuildPages();
    NoFileName();
    curDir_ = CurrentFolder();
    reopenFlag_ = false;
    timMain_->SetHandler([this] { timMain_Timer(); });
    timMain_->Start(kTickMs);
}

frmMain::~frmMain() = default;

void frmMain::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    auto entry = [this, file](int index, const char* text, QKeySequence keys = {}) {
        QAction* action = file->addAction(QString::fromLatin1(text));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, [this, index] { mnuFile_Click(index); });
        fileActions_[static_cast<std::size_t>(index)] = action;
    };
    entry(EntryNew, "&New", QKeySequence(Qt::CTRL | Qt::Key_N));
    entry(EntryOpen, "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O));
    entry(EntrySave, "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    entry(EntrySaveAs, "Save &As...");
    fileActions_[4] = file->addSeparator();
    for (int i = 0; i < kRecentFiles; ++i)
        entry(EntryRecent0 + i, "Recent File");
    fileActions_[9] = file->addSeparator();
    entry(EntryAbout, "About Klonra-XU48");
    fileActions_[11] = file->addSeparator();
    entry(EntryExit, "E&xit");
    // The About box comes with the window's pages.
    fileActions_[EntryAbout]->setEnabled(false);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(QStringLiteral("&Global"))->setEnabled(false);
    view->addSeparator();
    toolbarAction_ = view->addAction(QStringLiteral("&Toolbar"));
    toolbarAction_->setCheckable(true);
    connect(toolbarAction_, &QAction::triggered, this, [this] { ViewToolbar(); });

    QMenu* com = menuBar()->addMenu(QStringLiteral("COM &Port"));
    for (int n = 1; n <= 4; ++n) {
        QAction* action = com->addAction(QStringLiteral("COM &%1").arg(n));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, n] { SetCOM(n); });
        comActions_[static_cast<std::size_t>(n)] = action;
    }

    // The access-code dialog comes with the window's pages.
    QMenu* clone = menuBar()->addMenu(QStringLiteral("&Cloning"));
    clone->addAction(QStringLiteral("&Password"))->setEnabled(false);
    clone->addSeparator();
    readAction_ = clone->addAction(QStringLiteral("&Read<-TR"));
    connect(readAction_, &QAction::triggered, this, [this] { CloneStart("Read"); });
    writeAction_ = clone->addAction(QStringLiteral("&Write->TR"));
    connect(writeAction_, &QAction::triggered, this, [this] { CloneStart("Write"); });
}

void frmMain::BuildToolBar()
{
    toolBar1_ = addToolBar(QStringLiteral("Toolbar1"));
    toolBar1_->setObjectName(QStringLiteral("Toolbar1"));
    toolBar1_->setMovable(false);
    toolBar1_->setIconSize(QSize(16, 16));
    auto button = [this](const char* key, const char* tip, QStyle::StandardPixmap icon, int entry) {
        QAction* action = toolBar1_->addAction(style()->standardIcon(icon), QString::fromLatin1(tip));
        action->setObjectName(QString::fromLatin1(key));
        connect(action, &QAction::triggered, this, [this, entry] { mnuFile_Click(entry); });
    };
    button("Bar_File_New", "New", QStyle::SP_FileIcon, EntryNew);
    button("Bar_File_Open", "Open", QStyle::SP_DialogOpenButton, EntryOpen);
    button("Bar_File_Save", "Save", QStyle::SP_DialogSaveButton, EntrySave);
}

void frmMain::BuildPages()
{
    // The ten system pages; their fields and group lists come next to the window.
    tagCommon_ = new QTabWidget(this);
    // Ten tabs across the window's width, as the pages were drawn for.
    tagCommon_->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 3px 5px; border: 1px solid palette(mid); border-bottom: none; }"
        "QTabBar::tab:selected { background: palette(base); }"
        "QTabBar::tab:!selected { background: palette(button); margin-top: 2px; }"));
    for (int s = 0; s < Rig_Table::kSystems; ++s)
        tagCommon_->addTab(new QFrame(tagCommon_), QStringLiteral("System%1").arg(s + 1));
    setCentralWidget(tagCommon_);
}

void frmMain::AdjustRecentFile()
{
    const int count = recent_.NumIndex();
    for (int i = 0; i < kRecentFiles; ++i) {
        QAction* action = fileActions_[static_cast<std::size_t>(EntryRecent0 + i)];
        const bool visible = i < count;
        action->setVisible(visible);
        action->setEnabled(visible);
        if (visible)
            action->setText(platform::ToQString("&" + std::to_string(i + 1) + " " + recent_.fileTitle(i)));
    }
    if (count == 0) {
        QAction* first = fileActions_[EntryRecent0];
        first->setText(QStringLiteral("Recent File"));
        first->setVisible(true);
        first->setEnabled(false);
    }
}

void frmMain::NoFileName()
{
    fileTitle_ = "Untitled";
    filePath_.clear();
}

void frmMain::SetCurDir(const std::string& path, const std::string& title)
{
    const std::size_t at = title.empty() ? std::string::npos : path.rfind(title);
    const std::string folder = at == std::string::npos ? std::string() : path.substr(0, at);
    curDir_ = folder.empty() ? CurrentFolder() : folder;
}

void frmMain::saveData(clsCmcProfileIO& profile)
{
    profile.Section = "OPTION";
    profile.saveData("ComPort", static_cast<std::int16_t>(Com().Com_Port()));
    profile.saveData("ToolBar", static_cast<std::int16_t>(toolBar_));
    profile.Section = "STATUS";
    profile.saveData("WindowPosition(Left)", static_cast<std::int32_t>(windowLeft_));
    profile.saveData("WindowPosition(Top)", static_cast<std::int32_t>(windowTop_));
    recent_.saveData(profile);
}

void frmMain::loadData(clsCmcProfileIO& profile)
{
    profile.Section = "OPTION";
    ProfileValue port = std::int16_t{1};
    profile.loadData("ComPort", port, ProfileValue(std::int16_t{1}));
    Com().set_Com_Port(std::get<std::int16_t>(port));
    Com().COMst();
    ProfileValue bar = std::int16_t{1};
    profile.loadData("ToolBar", bar, ProfileValue(std::int16_t{1}));
    toolBar_ = xu48::Clamp(0, 1, std::get<std::int16_t>(bar));
    toolBar1_->setVisible(toolBar_ != 0);
    setWindowState(Qt::WindowNoState);
    Window_Length_Set();

    profile.Section = "STATUS";
    ProfileValue left = static_cast<std::int32_t>(windowLeft_);
    ProfileValue top = static_cast<std::int32_t>(windowTop_);
    profile.loadData("WindowPosition(Left)", left);
    profile.loadData("WindowPosition(Top)", top);
    windowLeft_ = std::get<std::int32_t>(left);
    windowTop_ = std::get<std::int32_t>(top);

    // Kept on the screen, in twips.
    int x = windowLeft_;
    int y = windowTop_;
    const int width = frameGeometry().width() * kTwipsPerPixel;
    const int height = frameGeometry().height() * kTwipsPerPixel;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->geometry().width() * kTwipsPerPixel : 0;
    const int screenHeight = screen != nullptr ? screen->geometry().height() * kTwipsPerPixel : 0;
    if (x + width < 0)
        x = 0;
    if (y + height < 0)
        y = 0;
    if (screen != nullptr && screenWidth <= x)
        x = screenWidth - width;
    if (screen != nullptr && screenHeight <= y)
        y = screenHeight - height;
    move(Px(x), Px(y));

    recent_.set_MaxIndex(kRecentFiles);
    recent_.loadData(profile);
    AdjustRecentFile();
}

void frmMain::Window_Length_Set()
{
    const int hidden = toolBar_ != 0 ? 0 : toolBar1_->sizeHint().height();
    resize(Px(kWindowWidth), Px(kWindowHeight) - hidden);
    toolbarAction_->setChecked(toolBar_ != 0);
}

std::string frmMain::Digit_Calc(const std::string& text)
{
    return clsRig_Master::Digit_Calc(text);
}

std::uint16_t frmMain::Data_Check_250(const std::string& text)
{
    return clsRig_Master::Data_Check_250(text);
}

unitlink::frmCom& frmMain::Com()
{
    return clone_.Com();
}

int frmMain::ComPort() const
{
    return clone_.Com().Com_Port();
}

void frmMain::SetCOM(int n)
{
    Com().set_Com_Port(n);
    Com().COMst();
}

void frmMain::ShowComPort(int port)
{
    for (int n = 1; n <= 4; ++n)
        comActions_[static_cast<std::size_t>(n)]->setChecked(n == port);
}

void frmMain::CloneStart(const std::string& kind)
{
    clone_.CloneStart(kind);
    activateWindow();
}

void frmMain::MsgBoxFileError(int code, const std::string& path)
{
    const std::string message = clsRig_Master::MsgBoxFileText(code);
    if (message.empty())
        return;
    platform::MessageBoxes().Show(message + "\r\n\r\n" + path, xu48::kProductName,
                                  platform::MB_OK | platform::MB_ICONWARNING);
}

void frmMain::FileLoad(const std::string& path, const std::string& title)
{
    std::uint16_t code = 0;
    {
        WaitCursorScope wait;
        code = master_.FileLoad(path);
    }
    if (code != clsRig_Master::FileOk) {
        MsgBoxFileError(code, path);
        master_.Base_Image = master_.Edit_Image;
        master_.Data_Set();
        master_.Group_Disp_Set();
        return;
    }
    filePath_ = path;
    fileTitle_ = title;
    SetCurDir(filePath_, fileTitle_);
    recent_.AddItem(filePath_, fileTitle_);
    master_.Adjust_All();
    master_.Edit_Image = master_.Base_Image;
    master_.set_EditOn(false);
    master_.Data_Set();
    master_.Group_Disp_Set();
}

void frmMain::FileSave(const std::string& path, const std::string& title)
{
    std::uint16_t code = 0;
    {
        WaitCursorScope wait;
        code = master_.FileSave(path);
    }
    if (code != clsRig_Master::FileOk) {
        MsgBoxFileError(code, path);
        return;
    }
    filePath_ = path;
    fileTitle_ = title;
    SetCurDir(filePath_, fileTitle_);
    recent_.AddItem(filePath_, fileTitle_);
    master_.Base_Image = master_.Edit_Image;
    master_.set_EditOn(false);
}

int frmMain::CheckEditedAndSave()
{
    const std::string prompt = reopenFlag_ ? "Save Chenges ?" : "Save changes to " + fileTitle_ + " ?";
    if (!master_.EditOn())
        return 1;
    const int answer = platform::MessageBoxes().Show(prompt, xu48::kProductName,
                                                     platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
    if (answer == platform::IDYES) {
        SaveCurrent();
        return master_.EditOn() ? 2 : 1;
    }
    return answer == platform::IDNO ? 1 : 2;
}

void frmMain::mnuFile_Click(int index)
{
    switch (index) {
    case EntryNew:
        if (CheckEditedAndSave() == 1) {
            master_.set_EditOn(false);
            NoFileName();
            Rig_Table::Default_Image(master_);
            master_.Data_Set();
            master_.Group_Disp_Set();
        }
        break;
    case EntryOpen:
        if (const std::optional<std::string> path =
                platform::FileDialogs().Show(DataFileRequest(false, curDir_, std::string())))
            OpenFile(*path, clsCmcProfileIO::GetFileName(*path));
        break;
    case EntrySave:
        SaveCurrent();
        break;
    case EntrySaveAs:
        SaveAs();
        break;
    case EntryExit:
        AdjustRecentFile();
        close();
        return;
    default:
        if (index >= EntryRecent0 && index < EntryRecent0 + kRecentFiles) {
            const int k = index - EntryRecent0;
            if (k < recent_.NumIndex())
                OpenFile(recent_.fileName(k), recent_.fileTitle(k));
        }
        break;
    }
    AdjustRecentFile();
}

void frmMain::OpenFile(const std::string& path, const std::string& title)
{
    // The same file again: its changes can only be kept under another name.
    reopenFlag_ = path == filePath_;
    if (CheckEditedAndSave() == 1)
        FileLoad(path, title);
    reopenFlag_ = false;
}

void frmMain::SaveCurrent()
{
    if (filePath_.empty() || reopenFlag_ || CannotSaveInPlace(filePath_))
        SaveAs();
    else
        FileSave(filePath_, fileTitle_);
}

void frmMain::SaveAs()
{
    if (const std::optional<std::string> path = platform::FileDialogs().Show(DataFileRequest(true, curDir_, fileTitle_)))
        FileSave(*path, clsCmcProfileIO::GetFileName(*path));
}

void frmMain::ViewToolbar()
{
    toolBar_ = 1 - xu48::Clamp(0, 1, toolBar_);
    toolBar1_->setVisible(toolBar_ != 0);
    Window_Length_Set();
}

void frmMain::timMain_Timer()
{
    const QString caption = platform::ToQString(fileTitle_ + " - " + xu48::kProductName);
    if (windowTitle() != caption)
        setWindowTitle(caption);
    if (!isMinimized()) {
        const int left = x() * kTwipsPerPixel;
        const int top = y() * kTwipsPerPixel;
        if (left != windowLeft_ || top != windowTop_) {
            windowLeft_ = left;
            windowTop_ = top;
        }
    }
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (CheckEditedAndSave() == 2) {
        event->ignore();
        return;
    }
    // The serial side goes down with the window; the settings are written at exit.
    Com().MsCom.DiscardOutput();
    Com().Unload();
    event->accept();
}
