/*
 * Runs the main window and connects the image, the document, the settings and the clone object to
 * its controls. An edit is stored when the control loses focus or gets Return: eventFilter catches
 * the event, StoreControl passes the value to the image, and the image answers through PutFields
 * with normalised values for the whole window. Closing and cloning first collect the controls with
 * GetFormData, because a box being edited has not been stored yet. After construction, Load fills
 * the lists and shows the data, and SetWindowLayout sizes and places the window.
 */
#include "unit42/frmDisp.h"

#include "platform/MessageBoxService.h"
#include "platform/Timer.h"
#include "platform/widgets/DialogRunner.h"
#include "unit42/UnitDocument.h"
#include "unit42/UnitImage.h"
#include "unit42/UnitSettings.h"
#include "unit42/frmAbout.h"
#include "unit42/frmPassWord.h"
#include "unitlink/clsCmcClone.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace xu42 {

namespace {

constexpr int kWindowWidth = 8640; // twips
constexpr int kWindowHeight = 6640;
constexpr int kTabLeft = 70;
constexpr int kTabTop = 480;
constexpr int kTabWidth = 8400;
constexpr int kTabHeight = 5400;

// Integer division drops a remainder, so a position can land up to one pixel short.
int Px(int twips)
{
    return twips / frmDisp::kTwipsPerPixel;
}

const char* const kConfigLabels[] = {"Primary Code",       "Secondary Code",         "Lower Block Decode",
                                     "Upper Block Decode", "Five Digit Access Code", "Trunking System ID Number"};
const char* const kListLabels[] = {"System Tone", "Busy Channel Detect"};
const char* const kFlagLabels[] = {"Priority Subscriber Enable", "Fleet Dispatch Mode", "Emergency Call Override",
                                   "Clear Channel Alerting Mode", "Memory Speed-dialing Programming"};

struct Route {
    const char* code;
    const char* destination;
};
const Route kRoutes[] = {{"1", "Subscriber to Landline 1"}, {"2", "Subscriber to Landline 2"},
                         {"3", "Subscriber to Subscriber"}, {"4", "Fleet-Dispatch(Group Call)"},
                         {"9", "Mobile Operator"},          {"0", "Emergency"}};

// Which control array a control belongs to, and its index.
enum class Kind { SpeedDial, Config1, Config2, Config3, Group };
// Dynamic properties that Tag puts on each editing control. eventFilter passes over a widget that
// lacks the first one, and StoreControl reads both to find the control's array and index.
const char* const kKindProperty = "unitKind";
const char* const kIndexProperty = "unitIndex";

void Tag(QWidget* control, Kind kind, int index)
{
    control->setProperty(kKindProperty, static_cast<int>(kind));
    control->setProperty(kIndexProperty, index);
}

std::string Text(const QLineEdit* box)
{
    return box->text().toStdString();
}

// Kept on the box so that a palette change can recolour it by the last value shown, not by text
// half typed.
const char* const kEmptyCodeProperty = "emptyCode";

// a with `percent` per cent of b.
QColor Mix(const QColor& a, const QColor& b, int percent)
{
    // Integer mix of one channel: 255 with 20 per cent of 0 gives 255 * 80 / 100 = 204.
    auto mix = [percent](int x, int y) { return (x * (100 - percent) + y * percent) / 100; };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// A filled code on the field colour, an empty one on a tint of the selection colour; both from
// the window's palette, the desktop's, so that a dark desktop gets dark boxes with light text.
// The tint keeps an empty box from looking like a disabled one, which has the window colour.
void ColourCode(QLineEdit* box, const QPalette& window)
{
    // The Active colours go into all colour groups of the box, since setColor without a group sets
    // every one; the box therefore looks the same while the window is inactive.
    const QColor field = window.color(QPalette::Active, QPalette::Base);
    const bool empty = box->property(kEmptyCodeProperty).toBool();
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base,
                     empty ? Mix(field, window.color(QPalette::Active, QPalette::Highlight), 20) : field);
    box->setPalette(palette);
}

void ShowCode(QLineEdit* box, const std::string& text)
{
    const QSignalBlocker block(box);
    box->setText(QString::fromStdString(text));
    box->setProperty(kEmptyCodeProperty, text.empty());
    ColourCode(box, box->window()->palette());
}

QLabel* Caption(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// The controls have to exist before the image and the document get this window as their view,
// since PutFields and SetRecentItem use them without a null check. The timer starts last because
// its handler works on the tab bar and the pages.
frmDisp::frmDisp(UnitImage& image, UnitDocument& document, UnitSettings& settings, clsCmcProfileIO* profile)
    : image_(image), document_(document), settings_(settings), profile_(profile),
      tabTimer_(platform::Timers().Create()),
      clone_(std::make_unique<unitlink::clsCmcClone>(*this, unitlink::Xu42CloneConfig()))
{
    BuildMenus();
    BuildPages();
    image_.SetView(this);
    document_.SetView(this);
    tabTimer_->SetHandler([this] { TabTimer(); });
    tabTimer_->Start(kTabTimerMs);
}

// The image and the document are held by reference and may outlive the window, so their pointers
// to it are cleared here.
frmDisp::~frmDisp()
{
    image_.SetView(nullptr);
    document_.SetView(nullptr);
}

void frmDisp::BuildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    // The index is the item's place in the File menu, separators included. SetRecentItem and the
    // "UpLoad" command address items 5 to 8 by it, so an item inserted above them shifts numbers
    // that the document uses too.
    auto fileItem = [&](int i, const char* caption, auto handler, QKeySequence key = {}) {
        QAction* action = file->addAction(caption);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, handler);
        menuFileSet_[static_cast<std::size_t>(i)] = action;
    };
    fileItem(
        0, "&New", [this] { document_.FileCommand("New"); }, QKeySequence("Ctrl+N"));
    fileItem(
        1, "&Open...", [this] { document_.FileCommand("Open"); }, QKeySequence("Ctrl+O"));
    fileItem(
        2, "&Save", [this] { document_.FileCommand("Save"); }, QKeySequence("Ctrl+S"));
    fileItem(3, "Save &As...", [this] { document_.FileCommand("SaveAs"); });
    menuFileSet_[4] = file->addSeparator();
    // The recent-file items start without a caption; text, visibility and enabling arrive through
    // SetRecentItem.
    for (int i = 5; i <= 8; ++i)
        fileItem(i, "", [this, i] { document_.FileCommand("UpLoad", i); });
    menuFileSet_[9] = file->addSeparator();
    fileItem(10, "A&bout", [this] { ShowAbout(); });
    menuFileSet_[11] = file->addSeparator();
    // Goes through close() so that closeEvent can ask about changes and save the settings.
    fileItem(12, "E&xit", [this] { close(); });

    QMenu* view = menuBar()->addMenu("&View");
    menuToolbar_ = view->addAction("&Toolbar");
    menuToolbar_->setCheckable(true);
    connect(menuToolbar_, &QAction::triggered, this, [this] { ToggleToolBar(); });

    QMenu* com = menuBar()->addMenu("COM &Port");
    for (int n = 1; n <= 4; ++n) {
        QAction* action = com->addAction(QString("COM&%1").arg(n));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, n] { SelectComPort(n); });
        menuCom_[static_cast<std::size_t>(n - 1)] = action;
    }
    QMenu* clone = menuBar()->addMenu("&Clone");
    connect(clone->addAction("&Password"), &QAction::triggered, this, [this] { ShowPassWord(); });
    clone->addSeparator();
    connect(clone->addAction("&Read <- TR"), &QAction::triggered, this, [this] { StartClone("Read"); });
    connect(clone->addAction("&Write -> TR"), &QAction::triggered, this, [this] { StartClone("Write"); });

    toolbar1_ = addToolBar("Toolbar1");
    toolbar1_->setMovable(false);
    // Qt's own ways to hide the tool bar are switched off here and in the next line. It is then
    // shown and hidden through ToggleToolBar, which records the state and lays the window out
    // again.
    toolbar1_->toggleViewAction()->setVisible(false);
    toolbar1_->setContextMenuPolicy(Qt::PreventContextMenu);
    auto button = [&](const char* key, const char* tip, QStyle::StandardPixmap icon, const QString& text,
                      auto handler) {
        // The tool bar becomes the action's parent, which is what lets Key find it by the object
        // name set below.
        QAction* action =
            toolbar1_->addAction(icon == QStyle::SP_CustomBase ? QIcon() : style()->standardIcon(icon), text);
        action->setObjectName(key);
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    button("KeyNew", "New", QStyle::SP_FileIcon, "New", [this] { document_.FileCommand("New"); });
    button("KeyOpen", "Open", QStyle::SP_DialogOpenButton, "Open", [this] { document_.FileCommand("Open"); });
    button("KeySave", "Save", QStyle::SP_DialogSaveButton, "Save", [this] { document_.FileCommand("Save"); });
    toolbar1_->addSeparator();
    for (int n = 1; n <= 4; ++n) {
        // The temporary strings live until the end of this statement, and button has copied the
        // texts into the action by then.
        QAction* action = button(("KeyCOM" + std::to_string(n)).c_str(), ("COM" + std::to_string(n)).c_str(),
                                 QStyle::SP_CustomBase, QString::number(n), [this, n] { SelectComPort(n); });
        action->setCheckable(true);
    }
    toolbar1_->addSeparator();
    button("KeyPass", "Clone Password", QStyle::SP_DialogApplyButton, "Pass", [this] { ShowPassWord(); });
    button("KeyRead", "Clone Read", QStyle::SP_ArrowLeft, "Read", [this] { StartClone("Read"); });
    button("KeyWrite", "Clone Write", QStyle::SP_ArrowRight, "Write", [this] { StartClone("Write"); });
}

// Finds a button by the object name from BuildMenus and returns null for an unknown one.
// ShowComPort uses the result directly, so "KeyCOM1" to "KeyCOM4" must stay the same in both
// places.
QAction* frmDisp::Key(const std::string& key) const
{
    return toolbar1_->findChild<QAction*>(QString::fromStdString(key));
}

void frmDisp::BuildPages()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    tabStrip_ = new QWidget(central);
    tab1_ = new QTabBar(tabStrip_);
    tab1_->addTab("Speed Dial");
    tab1_->addTab("Configuration");
    tab1_->setExpanding(false);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_[i] = new QWidget(tabStrip_);
        pages_[i]->setObjectName(QString("FraTabStrip%1").arg(i));
        pages_[i]->setAutoFillBackground(true);
    }
    // Both signals are needed: the click arrives before the tab changes, and currentChanged also
    // covers a change by keyboard. They are connected after the tabs are added, so adding the
    // first tab does not trigger the handler.
    connect(tab1_, &QTabBar::tabBarClicked, this, [this](int index) { TabAboutToChange(index); });
    connect(tab1_, &QTabBar::currentChanged, this, [this](int index) { TabAboutToChange(index); });

    // Page 0: the speed dials and the routing table.
    auto* frame1 = new QGroupBox("Speed Dial", pages_[0]);
    frame1->setGeometry(8, 6, 280, 318);
    auto* grid1 = new QFormLayout(frame1);
    grid1->setVerticalSpacing(5);
    auto* frame2 = new QGroupBox("Quick Dial", pages_[0]);
    frame2->setGeometry(300, 6, 250, 160);
    auto* grid2 = new QFormLayout(frame2);
    grid2->setVerticalSpacing(5);
    for (int i = 0; i < 14; ++i) {
        auto* box = new QLineEdit(i < 10 ? frame1 : frame2);
        Tag(box, Kind::SpeedDial, i);
        box->installEventFilter(this);
        speedDial_[static_cast<std::size_t>(i)] = box;
        // The first ten boxes are captioned by number and the last four by letter: i = 12 gives
        // 'A' + 2, "C".
        const QString caption = i < 10 ? QString::number(i) : QString(QChar('A' + i - 10));
        (i < 10 ? grid1 : grid2)->addRow(caption, box);
    }
    BuildRoutingTable(pages_[0]);

    // Page 1: the configuration and the group codes.
    auto* frame3 = new QGroupBox("Configuration", pages_[1]);
    frame3->setGeometry(6, 4, 384, 322);
    auto* form = new QGridLayout(frame3);
    form->setVerticalSpacing(3);
    // One row counter runs through all three loops: codes in rows 0 to 5, lists in 6 and 7, check
    // boxes in 8 to 12.
    int row = 0;
    for (int i = 0; i < 6; ++i) {
        auto* box = new QLineEdit(frame3);
        box->setMaximumWidth(90);
        Tag(box, Kind::Config1, i);
        box->installEventFilter(this);
        config1_[static_cast<std::size_t>(i)] = box;
        form->addWidget(Caption(kConfigLabels[i], frame3), row, 0);
        form->addWidget(box, row++, 1);
    }
    for (int i = 0; i < 2; ++i) {
        auto* list = new QComboBox(frame3);
        Tag(list, Kind::Config2, i);
        list->installEventFilter(this);
        config2_[static_cast<std::size_t>(i)] = list;
        form->addWidget(Caption(kListLabels[i], frame3), row, 0);
        form->addWidget(list, row++, 1);
    }
    for (int i = 0; i < 5; ++i) {
        auto* check = new QCheckBox(kFlagLabels[i], frame3);
        Tag(check, Kind::Config3, i);
        check->installEventFilter(this);
        config3_[static_cast<std::size_t>(i)] = check;
        form->addWidget(check, row++, 0, 1, 2);
    }
    auto* groupUp = new QGroupBox("Group Code", pages_[1]);
    groupUp->setGeometry(398, 4, 154, 322);
    auto* groups = new QGridLayout(groupUp);
    groups->setVerticalSpacing(4);
    for (int g = 0; g < 16; ++g) {
        auto* box = new QLineEdit(groupUp);
        Tag(box, Kind::Group, g);
        box->installEventFilter(this);
        groupCode_[static_cast<std::size_t>(g)] = box;
        auto* label = new QLabel(QString::number(g), groupUp);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Two columns of eight, each a label and a box: group 11 goes to row 3, with its label in
        // grid column 2 and its box in column 3.
        groups->addWidget(label, g % 8, (g / 8) * 2);
        groups->addWidget(box, g % 8, (g / 8) * 2 + 1);
    }
}

void frmDisp::BuildRoutingTable(QWidget* page)
{
    // Positions in twips on the page.
    auto line = [page](int x1, int y1, int x2, int y2) {
        auto* l = new QFrame(page);
        // Both end points count, so equal coordinates give a line one pixel thick.
        l->setGeometry(Px(x1), Px(y1), std::max(1, Px(x2) - Px(x1) + 1), std::max(1, Px(y2) - Px(y1) + 1));
        l->setAutoFillBackground(true);
        l->setBackgroundRole(QPalette::Base); // the field colour of the desktop's palette
    };
    auto label = [page](const char* text, int x, int y) {
        auto* l = new QLabel(text, page);
        // The table's rows are 240 twips apart: its texts take a size smaller than the boxes'.
        QFont font = l->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        l->setFont(font);
        l->move(Px(x), Px(y));
        l->adjustSize();
    };
    constexpr int left = 4560, top = 2760, right = 7620, bottom = 4620, divider = 5260, heading = 3180, row = 240;
    // The last of these lines lies at 3180 + 240 * 6 = 4620, which is the bottom edge. A route
    // added to or removed from kRoutes therefore changes bottom and both loop limits.
    for (int r = 0; r < 6; ++r)
        line(left, heading + row * (r + 1), right, heading + row * (r + 1));
    line(left, heading, right, heading);
    line(right, top, right, bottom);
    line(divider, top, divider, bottom);
    line(left, top, left, bottom);
    line(left, top, right, top);
    label("Routing", 4600, 2765);
    label("Code", 4660, 2950);
    label("Destination", 5940, 2880);
    for (int r = 0; r < 6; ++r) {
        label(kRoutes[r].code, 4860, heading + row * r + 10);
        label(kRoutes[r].destination, 5340, heading + row * r + 10);
    }
}

// The lists must be filled before RefreshData, because PutFields selects entries by index and an
// empty list has none to select. Clearing them first allows a second call without doubled entries.
// At the end page 0 is the one enabled and in front.
void frmDisp::Load()
{
    for (QComboBox* list : config2_)
        list->clear();
    for (std::int16_t i = 0; i <= UnitImage::kListMaxIndex[0]; ++i)
        config2_[0]->addItem(UnitImage::ToneList()[static_cast<std::size_t>(i)]);
    for (std::int16_t i = 0; i <= UnitImage::kListMaxIndex[1]; ++i)
        config2_[1]->addItem(UnitImage::BusyDetectList()[static_cast<std::size_t>(i)]);
    image_.RefreshData();
    document_.ShowRecentFiles();
    for (QWidget* page : pages_)
        page->setEnabled(false);
    pages_[0]->setEnabled(true);
    pages_[0]->raise();
}

// Takes the tool bar's height off a length measured with the bar shown, when the bar is hidden.
int frmDisp::ToolbarOffset(int twips) const
{
    return settings_.ToolBarVisible ? twips : twips - toolbar1_->sizeHint().height() * kTwipsPerPixel;
}

// Applies the settings to the window and is called again whenever the tool bar is switched. The
// position comes last, because KeepOnScreen needs the height that results from the tool bar's
// state.
void frmDisp::SetWindowLayout()
{
    // "B": the menu's A is Save As's.
    menuFileSet_[10]->setText(QString("A&bout %1...").arg(UnitDocument::kProduct));
    document_.ShowCaption();
    menuToolbar_->setChecked(settings_.ToolBarVisible);
    toolbar1_->setVisible(settings_.ToolBarVisible);
    const int width = kWindowWidth;
    const int height = ToolbarOffset(kWindowHeight);
    // The tool bar has its own area above the pages: the tab strip's top counts below it.
    const int toolbarTwips = settings_.ToolBarVisible ? toolbar1_->sizeHint().height() * kTwipsPerPixel : 0;
    // With the bar shown its height is subtracted here, with the bar hidden in ToolbarOffset. The
    // strip therefore keeps the same place in the central widget, and just the window's height
    // changes.
    const int tabTop = std::max(60, ToolbarOffset(kTabTop) - toolbarTwips);
    tabStrip_->setGeometry(Px(kTabLeft), Px(tabTop), Px(kTabWidth), Px(kTabHeight));
    tab1_->setGeometry(0, 0, Px(kTabWidth), tab1_->sizeHint().height());
    const int barHeight = tab1_->height();
    for (QWidget* page : pages_)
        page->setGeometry(0, barHeight, Px(kTabWidth), Px(kTabHeight) - barHeight);
    resize(Px(width), Px(height));
    // The saved position may come from a larger screen, so it is corrected before the move.
    int left = settings_.WindowLeft;
    int top = settings_.WindowTop;
    if (const QScreen* screen = this->screen()) {
        left = KeepOnScreen(left, width, screen->geometry().width() * kTwipsPerPixel);
        top = KeepOnScreen(top, height, screen->geometry().height() * kTwipsPerPixel);
    }
    move(Px(left), Px(top));
}

void frmDisp::ToggleToolBar()
{
    settings_.ToolBarVisible = !settings_.ToolBarVisible;
    SetWindowLayout();
}

void frmDisp::SelectComPort(int n)
{
    settings_.PortNumber = static_cast<std::int16_t>(n);
    ShowComPort();
}

// Sets every check mark again, because a click on a checkable action toggles it: choosing the port
// already in use would otherwise leave it unmarked. setChecked does not emit triggered, so this
// does not call SelectComPort again.
void frmDisp::ShowComPort()
{
    for (int n = 1; n <= 4; ++n) {
        Key("KeyCOM" + std::to_string(n))->setChecked(n == settings_.PortNumber);
        MenuCom(n)->setChecked(n == settings_.PortNumber);
    }
}

// Despite the name, this also makes the port the current setting, so later saves and clone runs
// use it.
void frmDisp::ShowComPort(int port)
{
    SelectComPort(port);
}

// Disabling the old page takes the focus from a control on it, so a pending edit is stored before
// the other page appears. The new page is left to TabTimer. A click beside the tabs gives index
// -1: all pages are disabled, page 0 is then tested, and the timer enables the current page again.
void frmDisp::TabAboutToChange(int index)
{
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (static_cast<int>(i) != index && pages_[i]->isEnabled())
            pages_[i]->setEnabled(false);
    if (!pages_.at(static_cast<std::size_t>(std::max(index, 0)))->isEnabled())
        tabChangePending_ = true;
}

// Finishes a tab change and follows the window's position. The page is chosen by the tab current
// at this moment, so after several quick changes just the last one is enabled and raised.
void frmDisp::TabTimer()
{
    if (tabChangePending_) {
        tabChangePending_ = false;
        QWidget* page = pages_.at(static_cast<std::size_t>(std::max(tab1_->currentIndex(), 0)));
        page->setEnabled(true);
        page->raise();
    }
    // A minimised window may report a position that is not the one it returns to, so the last
    // normal position is kept.
    if (!isMinimized()) {
        const int left = x() * kTwipsPerPixel;
        const int top = y() * kTwipsPerPixel;
        if (left != settings_.WindowLeft || top != settings_.WindowTop) {
            settings_.WindowTop = top;
            settings_.WindowLeft = left;
        }
    }
}

// Rewrites every control with its signals blocked, so values coming from the image are not
// announced as user changes. The list indexes are in range because PutFormData has limited them
// before the call.
void frmDisp::PutFields(const UnitFields& fields)
{
    for (std::size_t i = 0; i < speedDial_.size(); ++i) {
        const QSignalBlocker block(speedDial_[i]);
        speedDial_[i]->setText(QString::fromStdString(fields.SpeedDials[i]));
    }
    for (std::size_t i = 0; i < config1_.size(); ++i)
        ShowCode(config1_[i], fields.ConfigCodes[i]);
    for (std::size_t i = 0; i < config2_.size(); ++i) {
        const QSignalBlocker block(config2_[i]);
        config2_[i]->setCurrentIndex(fields.ConfigLists[i]);
    }
    for (std::size_t i = 0; i < config3_.size(); ++i) {
        const QSignalBlocker block(config3_[i]);
        config3_[i]->setChecked(fields.ConfigFlags[i] == 1);
    }
    for (std::size_t g = 0; g < groupCode_.size(); ++g)
        ShowCode(groupCode_[g], fields.GroupCodes[g]);
}

UnitFields frmDisp::GetFields() const
{
    UnitFields fields;
    for (std::size_t i = 0; i < speedDial_.size(); ++i)
        fields.SpeedDials[i] = Text(speedDial_[i]);
    for (std::size_t i = 0; i < config1_.size(); ++i)
        fields.ConfigCodes[i] = Text(config1_[i]);
    // A list without a selection reports -1, which is stored as entry 0.
    for (std::size_t i = 0; i < config2_.size(); ++i)
        fields.ConfigLists[i] = static_cast<std::int16_t>(std::max(config2_[i]->currentIndex(), 0));
    for (std::size_t i = 0; i < config3_.size(); ++i)
        fields.ConfigFlags[i] = config3_[i]->isChecked() ? 1 : 0;
    for (std::size_t g = 0; g < groupCode_.size(); ++g)
        fields.GroupCodes[g] = Text(groupCode_[g]);
    return fields;
}

// Each Check call ends in PutFields, so storing one control refreshes the whole window, including
// an upper block that follows its lower block. Storing the same value twice, by Return and then by
// loss of focus, changes nothing more.
void frmDisp::StoreControl(QObject* control)
{
    const auto kind = static_cast<Kind>(control->property(kKindProperty).toInt());
    const int i = control->property(kIndexProperty).toInt();
    const auto n = static_cast<std::size_t>(i);
    switch (kind) {
    case Kind::SpeedDial:
        image_.CheckSpeedDial(i, Text(speedDial_[n]));
        break;
    case Kind::Config1:
        image_.CheckConfig1(i, Text(config1_[n]));
        break;
    case Kind::Config2:
        image_.CheckConfig2(i, static_cast<std::int16_t>(std::max(config2_[n]->currentIndex(), 0)));
        break;
    case Kind::Config3:
        image_.CheckConfig3(i, config3_[n]->isChecked() ? 1 : 0);
        break;
    case Kind::Group:
        image_.CheckGroupCode(i, Text(groupCode_[n]));
        break;
    }
}

bool frmDisp::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->property(kKindProperty).isValid())
        return QMainWindow::eventFilter(watched, event);
    auto* box = qobject_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (box != nullptr) {
            // Remembers the last code box entered, so that GetFormData can apply the block rules
            // when a close or a clone starts before the edit is stored. It is not reset when the
            // focus moves on to another kind of control.
            if (static_cast<Kind>(watched->property(kKindProperty).toInt()) == Kind::Config1)
                image_.FocusedConfigCode = watched->property(kIndexProperty).toInt();
            // After the click that gave the focus, which would clear a selection made now.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        break;
    // Lists and check boxes are stored here too, since their change signals are not connected. The
    // event still goes on to the control, which needs it for its own drawing and cursor.
    case QEvent::FocusOut:
        StoreControl(watched);
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            break;
        // Stores the value while the focus stays in the control. In a text box the cursor goes to
        // the end without a selection, and returning true stops the key from being handled
        // further.
        StoreControl(watched);
        if (box != nullptr)
            box->end(false);
        return true;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Recolouring is needed because ColourCode gives each code box a base colour of its own, which
// then no longer follows the window's palette.
void frmDisp::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The desktop's palette changed: the code boxes take its colours (this window has them
    // already; the boxes get them after this).
    if (event->type() == QEvent::PaletteChange) {
        for (QLineEdit* box : config1_)
            ColourCode(box, palette());
        for (QLineEdit* box : groupCode_)
            ColourCode(box, palette());
    }
}

void frmDisp::SetCaption(const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

// The item is an index into menuFileSet_, 5 to 8 for the recent files; at() throws for one outside
// the array.
void frmDisp::SetRecentItem(int item, bool visible, bool enabled, const std::string& caption)
{
    QAction* action = menuFileSet_.at(static_cast<std::size_t>(item));
    action->setText(QString::fromStdString(caption));
    action->setVisible(visible);
    action->setEnabled(enabled);
}

// The controls are collected first so that the question also covers a box still being edited.
// Cancel keeps the window open and writes no settings. Otherwise the recent-file names are copied
// from the document, which keeps its own list, and the settings are saved if there is a profile.
void frmDisp::closeEvent(QCloseEvent* event)
{
    image_.GetFormData();
    if (document_.AskSaveChanges() == platform::IDCANCEL) {
        event->ignore();
        return;
    }
    settings_.RecentFileNames = document_.RecentFileNames;
    if (profile_ != nullptr)
        settings_.SaveSettings(*profile_);
    event->accept();
}

// Port and speed are passed on at every start, so a port chosen since the last run takes effect.
// GetFormData comes first so that an unfinished edit is in the image and counts as a change.
void frmDisp::StartClone(const std::string& kind)
{
    image_.GetFormData();
    clone_->Com().set_Com_Port(settings_.PortNumber);
    clone_->Com().set_Com_Speed(settings_.PortSpeed);
    clone_->CloneStart(kind);
    activateWindow();
}

// High byte first: 0x1234 becomes 0x12, 0x34, and the 99 words give 198 bytes. TakeReadImage
// expects the same order.
std::vector<std::uint8_t> frmDisp::ImageToWrite()
{
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t word : image_.Image) {
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    return bytes;
}

void frmDisp::TakeReadImage(const std::vector<std::uint8_t>& bytes)
{
    // Stops at the end of the buffer or of the bytes, whichever comes first: three bytes fill one
    // word and the odd one is dropped. Words beyond a shorter run keep what ReadBuffer held.
    for (std::size_t i = 0; i < image_.ReadBuffer.size() && 2 * i + 1 < bytes.size(); ++i)
        image_.ReadBuffer[i] = static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    image_.AcceptReadData();
    // Repairs and shows the new words without setting DataModified; the data then counts as
    // untitled, since it did not come from the current file.
    image_.RefreshData();
    document_.SetUntitled();
    document_.ShowCaption();
}

bool frmDisp::IsEdited()
{
    return image_.DataModified;
}

std::string frmDisp::AccessCodeText()
{
    return std::to_string(settings_.AccessCode);
}

void frmDisp::ShowPassWord()
{
    frmPassWord form(this, settings_.AccessCode);
    platform::Dialogs().Run(form);
}

void frmDisp::ShowAbout()
{
    frmAbout form(this);
    platform::Dialogs().Run(form);
}

} // namespace xu42
