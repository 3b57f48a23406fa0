/*
 * Runs the main window: a tab page for each system, menus and a tool bar over one shared image,
 * master_.Edit_Image. A field is written to the image by CommitField when it loses the focus or on
 * Enter, followed by master_.Data_Set; ShowSystemFields and ShowGroupLines carry values the other
 * way, with signals blocked. Menu and tool bar actions pass through Command, which commits the
 * fields first, so a command works on what is on the screen. A timer keeps the title and the
 * remembered window position current, and closeEvent decides whether the window may close.
 */
#include "unit48/frmMain.h"

#include "adjust/profile/clsCmcProfileIO.h"
#include "platform/QtText.h"
#include "platform/Timer.h"
#include "platform/widgets/PaletteIcon.h"
#include "unit48/Common.h"
#include "unit48/Rig_Table.h"
#include "unit48/clsRig_Master.h"
#include "unitlink/clsCmcClone.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

// The tool-bar images live in the library's resources, which a static library must register;
// Q_INIT_RESOURCE names a global function, so this stays outside the program's namespace.
static void InitXu48Resources()
{
    Q_INIT_RESOURCE(xu48icons);
}

namespace xu48 {

namespace {

constexpr int kTwipsPerPixel = frmMain::kTwipsPerPixel;
constexpr int kWindowWidth = 9600;  // twips
constexpr int kWindowHeight = 5850; // twips
constexpr int kTickMs = 50;

// The division drops any remainder. Window positions are pixels multiplied by the same factor, so
// they come back exactly.
int Px(int twips)
{
    return twips / kTwipsPerPixel;
}

// Every image has a second drawing for a dark desktop (Qt resource folder "dark").
QIcon Image(QLatin1String name)
{
    return platform::PaletteIcon(QStringLiteral(":/xu48/%1.png").arg(name),
                                 QStringLiteral(":/xu48/dark/%1.png").arg(name));
}

// Page layout, twips.
constexpr int kFieldLeft = 240;
constexpr int kFieldWidth = 1215;
// From 240 the labels end at 3480, short of the header at 3600.
constexpr int kLabelWidth = 3240; // up to the group header
constexpr int kHeaderLeft = 3600;
constexpr int kHeaderTop = 720;
constexpr int kListTop = 1200;
constexpr int kListHeight = 2310;
constexpr int kGroupLineWidth = 45; // characters

// The distance between the two tops is also the label's height, 240 in each row of the table.
struct FieldPlace {
    frmMain::Field field;
    const char* label;
    int labelTop;
    int fieldTop;
};
constexpr std::array<FieldPlace, 5> kFieldPlaces = {{
    {frmMain::FieldArea, "Area Number", 360, 600},
    {frmMain::FieldHome, "Home Repeater", 1080, 1320},
    {frmMain::FieldPriority, "Priority Receive ID", 1800, 2040},
    {frmMain::FieldUpper, "Receive Block Decode Upper ID", 2520, 2760},
    {frmMain::FieldLower, "Receive Block Decode Lower ID", 3240, 3480},
}};

// Two text rows whose columns have to line up with the group lines in the list below; this works
// only because both use the fixed-pitch font.
constexpr const char* kGroupHeader = "Group  TX   RX       Inter-   Sel  Trans-   \n"
                                     " Code   ID   ID Scan  connect  Call pond   ANI ";

// The tool bar: key, tip, image.
struct ToolButtonRow {
    const char* key;
    const char* tip;
    const char* image;
};
constexpr std::array<ToolButtonRow, 11> kToolButtons = {{
    {"Bar_File_New", "New", "img_File_New"},
    {"Bar_File_Open", "Open", "img_File_Open"},
    {"Bar_File_Save", "Save", "img_File_Save"},
    {"Bar_Edit_Gloval", "Gloval", "Edit_Gloval"},
    {"Bar_Port_Com1", "COM1", "img_Port_Com1"},
    {"Bar_Port_Com2", "COM2", "img_Port_Com2"},
    {"Bar_Port_Com3", "COM3", "img_Port_Com3"},
    {"Bar_Port_Com4", "COM4", "img_Port_Com4"},
    {"Bar_Clone_Pass", "Clone Password", "img_Clone_Pass"},
    {"Bar_Clone_Read", "Clone Read", "img_Clone_Read"},
    {"Bar_Clone_Write", "Clone Write", "img_Clone_Write"},
}};

QFont FixedPitchFont()
{
    QFont font(QStringLiteral("Courier New"), 8);
    // The style hint and the fixed-pitch request steer Qt to another monospaced font where Courier
    // New is not installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

} // namespace

frmMain::frmMain(clsRig_Master& master, unitlink::clsCmcClone& clone)
    : master_(master), clone_(clone), document_(master), timMain_(platform::Timers().Create())
{
    // Has to come before the first Image() call, because the paths under ":/xu48" resolve only
    // after the resources are registered.
    InitXu48Resources();
    setWindowTitle(QString::fromLatin1(xu48::kProductName));
    setWindowIcon(Image(QLatin1String("KlonraXU48")));
    setFont(QFont(QStringLiteral("Arial"), 8));
    BuildMenus();
    BuildToolBar();
    BuildPages();
    // The views are set after the pages are built, since the show methods write straight into
    // those controls. The timer comes last because its handler uses the tabs and the document.
    document_.SetView(this);
    master_.SetView(this);
    timMain_->SetHandler([this] { timMain_Timer(); });
    timMain_->Start(kTickMs);
}

frmMain::~frmMain()
{
    // Detached first, so that master_ cannot call show methods on a window being taken apart.
    master_.SetView(nullptr);
    // The fields must not commit while the window comes down.
    for (SystemPage& page : pages_)
        for (QObject* control :
             std::initializer_list<QObject*>{page.area, page.text[FieldHome], page.text[FieldPriority],
                                             page.text[FieldUpper], page.text[FieldLower], page.list})
            control->removeEventFilter(this);
}

void frmMain::Command(const std::function<void()>& command)
{
    // Choosing a menu entry or a tool button need not take the focus from a field, so the commit
    // on losing the focus would not be enough here.
    Commit_All();
    command();
}

void frmMain::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // The index is both the slot in fileActions_ and the value handed to mnuFile_Click. An entry
    // without keys gets an empty sequence, which means no shortcut.
    auto entry = [this, file](int index, const char* text, QKeySequence keys = {}) {
        QAction* action = file->addAction(QString::fromLatin1(text));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, [this, index] { Command([this, index] { mnuFile_Click(index); }); });
        fileActions_[static_cast<std::size_t>(index)] = action;
    };
    entry(EntryNew, "&New", QKeySequence(Qt::CTRL | Qt::Key_N));
    entry(EntryOpen, "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O));
    entry(EntrySave, "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    entry(EntrySaveAs, "Save &As...");
    // Separators occupy slots too: 4, 9 and 11 are taken by them and must not be used as entry
    // numbers.
    fileActions_[4] = file->addSeparator();
    for (int i = 0; i < kRecentFiles; ++i)
        entry(EntryRecent0 + i, "Recent File");
    fileActions_[9] = file->addSeparator();
    entry(EntryAbout, "About Klonra-XU48");
    fileActions_[11] = file->addSeparator();
    entry(EntryExit, "E&xit");

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    globalAction_ = view->addAction(QStringLiteral("&Global"));
    connect(globalAction_, &QAction::triggered, this, [this] { Command([this] { ShowDialog(OnGlobal); }); });
    view->addSeparator();
    toolbarAction_ = view->addAction(QStringLiteral("&Toolbar"));
    toolbarAction_->setCheckable(true);
    connect(toolbarAction_, &QAction::triggered, this, [this] { Command([this] { ViewToolbar(); }); });

    QMenu* com = menuBar()->addMenu(QStringLiteral("COM &Port"));
    // Slots follow the port number, so 1 to 4 are filled and slot 0 is not. Qt flips a checkable
    // action on a click by itself; ShowComPort sets the marks to the actual port.
    for (int n = 1; n <= 4; ++n) {
        QAction* action = com->addAction(QStringLiteral("COM &%1").arg(n));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, n] { Command([this, n] { SetCOM(n); }); });
        comActions_[static_cast<std::size_t>(n)] = action;
    }

    QMenu* clone = menuBar()->addMenu(QStringLiteral("&Cloning"));
    passwordAction_ = clone->addAction(QStringLiteral("&Password"));
    connect(passwordAction_, &QAction::triggered, this, [this] { Command([this] { ShowDialog(OnPassword); }); });
    clone->addSeparator();
    readAction_ = clone->addAction(QStringLiteral("&Read<-TR"));
    connect(readAction_, &QAction::triggered, this, [this] { Command([this] { CloneStart("Read"); }); });
    writeAction_ = clone->addAction(QStringLiteral("&Write->TR"));
    connect(writeAction_, &QAction::triggered, this, [this] { Command([this] { CloneStart("Write"); }); });
}

void frmMain::BuildToolBar()
{
    toolBar1_ = addToolBar(QStringLiteral("Toolbar1"));
    toolBar1_->setObjectName(QStringLiteral("Toolbar1"));
    toolBar1_->setMovable(false);
    toolBar1_->setIconSize(QSize(16, 16));
    for (const ToolButtonRow& row : kToolButtons) {
        // A string of its own, captured by value, because the handler runs long after this loop
        // has ended.
        const std::string key = row.key;
        const QLatin1String image(row.image);
        QAction* action = toolBar1_->addAction(Image(image), QString::fromLatin1(row.tip));
        action->setObjectName(QString::fromLatin1(row.key));
        connect(action, &QAction::triggered, this,
                [this, key] { Command([this, key] { Toolbar1_ButtonClick(key); }); });
        if (key.starts_with("Bar_Port_Com")) {
            action->setCheckable(true);
            // The last character gives the slot: "Bar_Port_Com3" goes to 3, matching comActions_.
            comButtons_[static_cast<std::size_t>(key.back() - '0')] = action;
        }
        // Groups as the menus have them.
        if (key == "Bar_File_Save" || key == "Bar_Edit_Gloval" || key == "Bar_Port_Com4")
            toolBar1_->addSeparator();
    }
}

void frmMain::BuildPages()
{
    tagCommon_ = new QTabWidget(this);
    // Ten tabs across the window's width, as the pages were drawn for.
    tagCommon_->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 3px 5px; border: 1px solid palette(mid); border-bottom: none; }"
                       "QTabBar::tab:selected { background: palette(base); }"
                       "QTabBar::tab:!selected { background: palette(button); margin-top: 2px; }"));
    const QFont fixed = FixedPitchFont();
    for (int s = 0; s < Rig_Table::kSystems; ++s) {
        SystemPage& page = pages_[static_cast<std::size_t>(s)];
        page.frame = new QFrame(tagCommon_);
        for (const FieldPlace& place : kFieldPlaces) {
            auto* label = new QLabel(QString::fromLatin1(place.label), page.frame);
            label->setGeometry(Px(kFieldLeft), Px(place.labelTop), Px(kLabelWidth),
                               Px(place.fieldTop - place.labelTop));
            QWidget* field = nullptr;
            if (place.field == FieldArea) {
                page.area = new QComboBox(page.frame);
                for (const char* text : Rig_Table::Text_Area)
                    page.area->addItem(QString::fromLatin1(text));
                // Qt selects the first item added to an empty list; this takes that choice back
                // until a value is shown.
                page.area->setCurrentIndex(-1);
                field = page.area;
            } else {
                auto* edit = new QLineEdit(page.frame);
                page.text[static_cast<std::size_t>(place.field)] = edit;
                field = edit;
            }
            field->setGeometry(Px(kFieldLeft), Px(place.fieldTop), Px(kFieldWidth), field->sizeHint().height());
            field->installEventFilter(this);
        }
        page.header = new QLabel(QString::fromLatin1(kGroupHeader), page.frame);
        page.header->setFont(fixed);
        page.list = new QListWidget(page.frame);
        page.list->setFont(fixed);
        page.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page.list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (int g = 1; g <= Rig_Table::kGroups; ++g)
            page.list->addItem(QString::number(g));
        // No row is marked while the list is without focus; the remembered row is in groupIndex_.
        page.list->setCurrentRow(-1);
        page.list->installEventFilter(this);
        // The signal's item is not needed: Edit_Group takes the row from the list and the system
        // from the current tab.
        connect(page.list, &QListWidget::itemDoubleClicked, this, [this] { Edit_Group(); });
        // The list takes the header's width; both hold a whole group line.
        const QFontMetrics metrics(fixed);
        // size() breaks the header at its newline and so measures the wider row, which
        // horizontalAdvance would not do. The larger of header and group line wins, then the frame
        // on both sides and 8 spare pixels are added.
        const int text = std::max(metrics.size(0, page.header->text()).width(),
                                  metrics.horizontalAdvance(QString(kGroupLineWidth, QLatin1Char('0'))));
        const int width = text + 2 * page.list->frameWidth() + 8;
        page.header->setGeometry(Px(kHeaderLeft), Px(kHeaderTop), width, Px(kListTop - kHeaderTop));
        page.header->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        page.list->setGeometry(Px(kHeaderLeft), Px(kListTop), width, Px(kListHeight));
        tagCommon_->addTab(page.frame, QStringLiteral("System%1").arg(s + 1));
    }
    tagCommon_->setCurrentIndex(0);
    pageIndex_ = 0;
    groupIndex_.fill(0);
    // Connected only now, because adding the first tab already emits currentChanged while the
    // pages are still being built.
    connect(tagCommon_, &QTabWidget::currentChanged, this, [this] { PageFollow(); });
    setCentralWidget(tagCommon_);
}

void frmMain::PageFollow()
{
    if (tagCommon_->currentIndex() != pageIndex_)
        pageIndex_ = tagCommon_->currentIndex();
}

QAction* frmMain::ToolButton(const std::string& key) const
{
    // Separators have no object name and are passed over. An unknown key gives nullptr, which the
    // caller has to expect.
    for (QAction* action : toolBar1_->actions())
        if (action->objectName() == QString::fromStdString(key))
            return action;
    return nullptr;
}

QLineEdit* frmMain::TextField(int s, Field field) const
{
    // Not for FieldArea: that field is a combo box, and BuildPages puts no line edit into its
    // slot.
    return Sys(s).text[static_cast<std::size_t>(field)];
}

void frmMain::ShowSystemFields(int system, const SystemFields& fields)
{
    const SystemPage& page = Sys(system);
    {
        const QSignalBlocker blocker(page.area);
        page.area->setCurrentIndex(fields.areaIndex);
    }
    auto show = [&page](Field field, const std::string& text) {
        QLineEdit* edit = page.text[static_cast<std::size_t>(field)];
        const QSignalBlocker blocker(edit);
        edit->setText(QString::fromStdString(text));
    };
    show(FieldHome, fields.home);
    show(FieldPriority, fields.priority);
    show(FieldUpper, fields.upper);
    show(FieldLower, fields.lower);
}

void frmMain::ShowGroupLines(int system, const std::array<std::string, 10>& lines)
{
    QListWidget* list = Sys(system).list;
    const QSignalBlocker blocker(list);
    // clear() also loses the current row, so it is read before and set again after the refill. A
    // row of -1 stays -1, which leaves the list unmarked.
    const int selected = list->currentRow();
    list->clear();
    for (const std::string& line : lines)
        list->addItem(QString::fromStdString(line));
    list->setCurrentRow(selected);
}

void frmMain::CommitField(int s, Field field)
{
    const SystemPage& page = Sys(s);
    // Looks up the byte position of one item for system s in an address table.
    const auto at = [s](const std::array<int, Rig_Table::kSystems>& table) {
        return static_cast<std::size_t>(table[static_cast<std::size_t>(s)]);
    };
    auto text = [&page, field] { return page.text[static_cast<std::size_t>(field)]->text().toStdString(); };
    switch (field) {
    case FieldArea:
        // Only the first entry gives 0; the second one and an empty choice both give 1.
        master_.Edit_Image[at(Rig_Table::Adr_Area)] = page.area->currentIndex() == 0 ? 0 : 1;
        break;
    case FieldHome:
        // Clamp takes the limits first and the value last, unlike std::clamp. An entry of 35 is
        // stored as 20 and 0 as 1. std::stoi needs at least one digit, so this depends on
        // Digit_Calc returning one.
        master_.Edit_Image[at(Rig_Table::Adr_Home)] =
            static_cast<std::uint8_t>(xu48::Clamp(1, 20, std::stoi(Digit_Calc(text())))); // nine digits at most
        break;
    case FieldPriority:
        master_.Edit_Image[at(Rig_Table::Adr_Priority)] = static_cast<std::uint8_t>(Data_Check_250(text()));
        break;
    case FieldUpper:
        master_.Edit_Image[at(Rig_Table::Adr_Upper)] = static_cast<std::uint8_t>(Data_Check_250(text()));
        break;
    case FieldLower:
        master_.Edit_Image[at(Rig_Table::Adr_Lower)] = static_cast<std::uint8_t>(Data_Check_250(text()));
        break;
    }
}

void frmMain::Commit(int s, Field field)
{
    CommitField(s, field);
    master_.Data_Set();
}

void frmMain::Commit_All()
{
    // Goes through the pages that are not visible as well. Data_Set is called once, after the last
    // field is in the image, not between fields whose text has yet to be read.
    for (int s = 0; s < Rig_Table::kSystems; ++s)
        for (const FieldPlace& place : kFieldPlaces)
            CommitField(s, place.field);
    master_.Data_Set();
}

bool frmMain::Locate(QObject* object, int& s, Field& field, bool& list) const
{
    // The results count only on true. For a list, field is left as the caller set it; when nothing
    // matches, s ends at kSystems and must not be used as an index.
    for (s = 0; s < Rig_Table::kSystems; ++s) {
        const SystemPage& page = Sys(s);
        list = object == page.list;
        if (list)
            return true;
        if (object == page.area) {
            field = FieldArea;
            return true;
        }
        for (const FieldPlace& place : kFieldPlaces) {
            if (place.field != FieldArea && object == page.text[static_cast<std::size_t>(place.field)]) {
                field = place.field;
                return true;
            }
        }
    }
    return false;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    int s = 0;
    Field field = FieldArea;
    bool list = false;
    const QEvent::Type type = event->type();
    // The event type is tested before Locate, so the search through the pages is spared for the
    // many other events a control receives, such as painting and mouse moves.
    if ((type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::KeyPress) ||
        !Locate(watched, s, field, list))
        return QMainWindow::eventFilter(watched, event);
    const bool enter = type == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                                                    static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (list) {
        QListWidget* groups = Sys(s).list;
        if (type == QEvent::FocusOut) {
            // The rows have to be remembered before the marks are cleared, since a row of -1
            // carries no selection to remember.
            ListBox_ListIndex_Put();
            for (const SystemPage& page : pages_)
                page.list->setCurrentRow(-1);
        } else if (type == QEvent::FocusIn) {
            // Coming back to the list marks the remembered row again, unless a valid row is
            // already current, for example from a mouse click.
            if (groups->currentRow() < 0 || groups->currentRow() >= Rig_Table::kGroups)
                groups->setCurrentRow(xu48::Clamp(0, groups->count() - 1, Group_Index(s)));
        } else if (enter) {
            Edit_Group();
            return true;
        }
        // Not consumed, so the list still handles its arrow keys and focus changes itself.
        return false;
    }
    if (type == QEvent::FocusOut) {
        Commit(s, field);
    } else if (field != FieldArea && type == QEvent::FocusIn) {
        // Deferred to the next pass of the event loop: a mouse click that gives the focus is still
        // being processed and would drop a selection made now. With the field as context, the call
        // lapses if the field is destroyed first.
        QTimer::singleShot(0, TextField(s, field), &QLineEdit::selectAll);
    } else if (field != FieldArea && enter) {
        Commit(s, field);
        // Consumed after the commit. Enter on the area list is not caught here and reaches the
        // combo box.
        return true;
    }
    return false;
}

void frmMain::ListBox_ListIndex_Put()
{
    for (int s = 0; s < Rig_Table::kSystems; ++s) {
        const QListWidget* list = Sys(s).list;
        // A list without a current row keeps its earlier entry, so clearing the marks does not
        // lose the selection.
        if (list->currentRow() >= 0)
            groupIndex_[static_cast<std::size_t>(s)] = xu48::Clamp(0, list->count() - 1, list->currentRow());
    }
}

void frmMain::Edit_Group()
{
    // System, group and address are settled before the dialog opens, because the list then loses
    // the focus and its mark.
    ListBox_ListIndex_Put();
    const int s = xu48::Clamp(0, Rig_Table::kSystems - 1, tagCommon_->currentIndex());
    const int g = Group_Index(s);
    const auto p = static_cast<std::size_t>(Rig_Table::Adr_Group(s, g));
    GroupEntry work{};
    // The handler gets a copy. If it leaves the copy alone, or no handler is set, the same bytes
    // go back into the image.
    std::copy_n(master_.Edit_Image.begin() + static_cast<std::ptrdiff_t>(p), work.size(), work.begin());
    if (OnGroupCode)
        OnGroupCode(*this, work);
    std::copy(work.begin(), work.end(), master_.Edit_Image.begin() + static_cast<std::ptrdiff_t>(p));
    master_.Group_Disp_Set();
    // Returning the focus brings the row's mark back through the FocusIn branch of eventFilter.
    Sys(s).list->setFocus();
}

void frmMain::ShowDialog(const std::function<void(QWidget&)>& dialog)
{
    // Calling an empty std::function would throw, so a dialog that is not set is passed over.
    if (dialog)
        dialog(*this);
}

void frmMain::Toolbar1_ButtonClick(const std::string& key)
{
    // The file buttons go through mnuFile_Click rather than to the document, so AdjustRecentFile
    // also runs for them. A key that matches nothing is ignored.
    if (key == "Bar_File_New")
        mnuFile_Click(EntryNew);
    else if (key == "Bar_File_Open")
        mnuFile_Click(EntryOpen);
    else if (key == "Bar_File_Save")
        mnuFile_Click(EntrySave);
    else if (key == "Bar_Edit_Gloval")
        ShowDialog(OnGlobal);
    else if (key.size() == 13 && key.starts_with("Bar_Port_Com") && key.back() >= '1' && key.back() <= '4')
        SetCOM(key.back() - '0');
    else if (key == "Bar_Clone_Pass")
        ShowDialog(OnPassword);
    else if (key == "Bar_Clone_Read")
        CloneStart("Read");
    else if (key == "Bar_Clone_Write")
        CloneStart("Write");
}

void frmMain::SetRecentItem(int item, bool visible, bool enabled, const std::string& caption)
{
    // The item is a slot in the file menu, counted like the entry numbers, not a position within
    // the recent files.
    QAction* action = fileActions_[static_cast<std::size_t>(item)];
    action->setVisible(visible);
    action->setEnabled(enabled);
    if (visible)
        action->setText(platform::ToQString(caption));
}

void frmMain::SetBusy(bool busy)
{
    // Qt keeps override cursors on a stack, so each call with true needs exactly one with false.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void frmMain::saveData(clsCmcProfileIO& profile)
{
    // Section stays in force for the calls that follow, so it has to be set before the values that
    // belong to it. The integer widths match the types loadData asks for.
    profile.Section = "OPTION";
    profile.saveData("ComPort", static_cast<std::int16_t>(Com().Com_Port()));
    profile.saveData("ToolBar", static_cast<std::int16_t>(toolBar_));
    profile.Section = "STATUS";
    profile.saveData("WindowPosition(Left)", static_cast<std::int32_t>(windowLeft_));
    profile.saveData("WindowPosition(Top)", static_cast<std::int32_t>(windowTop_));
    document_.SaveRecentFiles(profile);
}

void frmMain::loadData(clsCmcProfileIO& profile)
{
    profile.Section = "OPTION";
    ProfileValue port = std::int16_t{1};
    profile.loadData("ComPort", port, ProfileValue(std::int16_t{1}));
    // std::get throws if the value holds another type, so the type asked for must be the one the
    // profile delivers.
    Com().set_Com_Port(std::get<std::int16_t>(port));
    Com().COMst();
    ProfileValue bar = std::int16_t{1};
    profile.loadData("ToolBar", bar, ProfileValue(std::int16_t{1}));
    toolBar_ = xu48::Clamp(0, 1, std::get<std::int16_t>(bar));
    toolBar1_->setVisible(toolBar_ != 0);
    setWindowState(Qt::WindowNoState);
    // The size is set before the position is checked, as the check below needs the window's final
    // width and height.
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
    // Only a window lying wholly outside is moved. In pixels: with a 1920 wide screen and a 640
    // wide window, a left edge of 2000 becomes 1280, while 1900 stays although little is visible.
    // Without a screen the right and lower limits are skipped.
    if (x + width < 0)
        x = 0;
    if (y + height < 0)
        y = 0;
    if (screen != nullptr && screenWidth <= x)
        x = screenWidth - width;
    if (screen != nullptr && screenHeight <= y)
        y = screenHeight - height;
    move(Px(x), Px(y));

    document_.LoadRecentFiles(profile);
}

void frmMain::Window_Length_Set()
{
    // With the tool bar hidden the window is made shorter by the bar's height, so the pages keep
    // their size. The size hint is used because it does not depend on the bar being shown.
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
    // setChecked does not emit triggered, so setting the marks does not lead back into SetCOM. A
    // port outside 1 to 4 leaves all four unmarked.
    for (int n = 1; n <= 4; ++n) {
        comActions_[static_cast<std::size_t>(n)]->setChecked(n == port);
        comButtons_[static_cast<std::size_t>(n)]->setChecked(n == port);
    }
}

void frmMain::CloneStart(const std::string& kind)
{
    clone_.CloneStart(kind);
    activateWindow();
}

void frmMain::mnuFile_Click(int index)
{
    switch (index) {
    case EntryNew:
        document_.New();
        break;
    case EntryOpen:
        document_.Open();
        break;
    case EntrySave:
        document_.Save();
        break;
    case EntrySaveAs:
        document_.SaveAs();
        break;
    case EntryAbout:
        ShowDialog(OnAbout);
        break;
    case EntryExit:
        // Done before close(), and the return skips the common call at the end, so it runs once
        // here as well.
        AdjustRecentFile();
        close();
        return;
    default:
        // Only the slots of the recent files count here, passed on from 0; other numbers open
        // nothing.
        if (index >= EntryRecent0 && index < EntryRecent0 + kRecentFiles)
            document_.OpenRecent(index - EntryRecent0);
        break;
    }
    AdjustRecentFile();
}

void frmMain::ViewToolbar()
{
    // Clamped first, so the result is 0 or 1 whatever the old value was. Window_Length_Set then
    // adapts the height and sets the menu mark from toolBar_.
    toolBar_ = 1 - xu48::Clamp(0, 1, toolBar_);
    toolBar1_->setVisible(toolBar_ != 0);
    Window_Length_Set();
}

void frmMain::timMain_Timer()
{
    PageFollow();
    const QString caption = platform::ToQString(document_.Caption());
    // Compared first, as this runs every 50 ms and the title seldom changes.
    if (windowTitle() != caption)
        setWindowTitle(caption);
    // A minimized window can report a position far off the screen, which must not replace the last
    // real one that saveData writes.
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
    // A value still being typed counts, as it does before every command.
    Commit_All();
    // A result of 2 keeps the window open, and the serial side is not touched in that case.
    if (CheckEditedAndSave() == 2) {
        event->ignore();
        return;
    }
    // The serial side goes down with the window; the settings are written at exit.
    Com().MsCom.DiscardOutput();
    Com().Unload();
    event->accept();
}

} // namespace xu48
