#include "adjust/frmMain.h"

#include "adjust/CloneErrMessage.h"
#include "adjust/Common.h"
#include "adjust/clsCmcRadio.h"
#include "adjust/frmCom.h"
#include "platform/QtText.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

#include <algorithm>

namespace adj {

namespace {

constexpr int kTwipsPerPixel = 15;

int Px(int twips)
{
    return twips / kTwipsPerPixel;
}

// The hidden caption: a 13-character key typed on a command button shows a 16-character
// caption. Both are kept only in their shifted form (each code plus 1; the caption reversed).
const char kShiftedKey[] = "PWFLBEKVTU751";
const char kShiftedCaption[] = "hvcfE!KEB!bsopmL";

// Return, the keypad's Enter, and the keypad's separator key all mark a console item for its
// Enter action. Qt reports the separator key (X keysym KP_Separator, Windows VK_SEPARATOR) as
// Key_Comma from the keypad; a plain comma is typed text, and the keypad's decimal key
// (Key_Period from the keypad) is a different key, so neither marks anything.
bool IsEnterKey(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ||
           (key.key() == Qt::Key_Comma && (key.modifiers() & Qt::KeypadModifier) != 0);
}

// The grey of an inactive label. Qt's disabled-text grey is meant for controls that cannot be
// used and is barely readable on the window background (light grey on light grey); this one is
// three fifths of the way from the background to the text, so it reads as grey and still reads.
QColor GreyText(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::WindowText);
    const QColor back = palette.color(QPalette::Window);
    auto mix = [](int t, int b) { return (t * 3 + b * 2) / 5; };
    return QColor(mix(text.red(), back.red()), mix(text.green(), back.green()), mix(text.blue(), back.blue()));
}

// Around the console list while it has the keyboard focus: the arrow keys change the radio
// at once, so the user must see where they go.
constexpr int kFocusRing = 2; // pixels

// The fewest console lines the smallest window still shows.
constexpr int kMinConsoleLines = 5;

// The layout, in twips.
constexpr int kMargin = 120; // around the frames, and the port label's place
constexpr int kButtonTop = 15 + 120;
constexpr int kButtonWidth = 1800;
constexpr int kButtonHeight = 330;
constexpr int kButtonGap = 120;
constexpr int kButtonsWidth = 3 * kButtonWidth + 2 * kButtonGap;
constexpr int kFrameTop = kButtonTop + kButtonHeight;
constexpr int kListsTop = 180; // the converter lists' frame, inside the console's frame
constexpr int kListsHeight = 2800;
constexpr int kConsoleTop = kListsTop + kListsHeight + 120;
constexpr int kConsoleBottom = 180; // below the console, inside its frame

} // namespace

frmMain::frmMain(frmCom& form, clsCmcRadio& radio) : form_(form), radio_(radio), sequence_(form, radio, *this)
{
    BuildControls();
    BuildMenus();
    operations_ = std::make_unique<clsIndOp_RigZ640>(sequence_, radio_, *this, *this);
    set_ComPortNo(1);
    set_ComAutoRelease(0);
}

frmMain::~frmMain() = default;

void frmMain::BuildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    for (auto& line : linSepa_) {
        line = new QFrame(central);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
    }
    for (int i = 0; i < 3; ++i) {
        cmd00_[static_cast<std::size_t>(i)] = new QPushButton(central);
        cmd00_[static_cast<std::size_t>(i)]->installEventFilter(this);
        connect(cmd00_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { operations_->RigOpFunc_ClickCmd00(i); });
    }
    for (auto& frame : fra01_) {
        frame = new QFrame(central);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setVisible(false);
    }
    fra01_[2]->setParent(fra01_[1]);
    fra01_[2]->setFrameShape(QFrame::NoFrame);

    lblTitle_ = new QLabel(fra01_[0]);
    lblTitle_->setAlignment(Qt::AlignCenter);
    QFont titleFont = font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    lblTitle_->setFont(titleFont);
    lblProgress_ = new QLabel(fra01_[0]);
    lblProgress_->setFont(fixed);

    for (auto& list : lbo01_) {
        list = new QListWidget(fra01_[2]);
        list->setFont(fixed);
        list->setFocusPolicy(Qt::NoFocus);
    }
    // Made before the list, so that it lies under it and shows only around it.
    consoleFocus_ = new QWidget(fra01_[1]);
    consoleFocus_->setAutoFillBackground(true);
    consoleFocus_->setBackgroundRole(QPalette::Highlight);
    consoleFocus_->hide();
    lboConsole_ = new QListWidget(fra01_[1]);
    lboConsole_->setFont(fixed);
    lboConsole_->installEventFilter(this);

    txtDispPara_ = new QPlainTextEdit(fra01_[3]);
    txtDispPara_->setReadOnly(true);
    txtDispPara_->setFont(fixed);
    txtDispPara_->setLineWrapMode(QPlainTextEdit::NoWrap);

    lblComBusy_ = new QLabel(central);

    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    reload->setContext(Qt::WindowShortcut);
    connect(reload, &QShortcut::activated, this, [this] { operations_->RigOpFunc_ClickCmd00(1); });
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(cancel, &QShortcut::activated, this, [this] {
        if (operations_->RigZ640Prop_DispPara())
            cmd00_[2]->click();
    });
}

void frmMain::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, [this] { close(); });
    QMenu* option = menuBar()->addMenu(QStringLiteral("&Option"));
    QMenu* port = option->addMenu(QStringLiteral("&Port"));
    for (int n = 1; n <= 4; ++n) {
        QAction* action = port->addAction(QStringLiteral("COM &%1").arg(n));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, n] { set_ComPortNo(n); });
        portActions_[static_cast<std::size_t>(n)] = action;
    }
    QMenu* release = option->addMenu(QStringLiteral("&Auto port release"));
    for (int n = 0; n <= 5; ++n) {
        QAction* action = release->addAction(n == 0 ? QStringLiteral("&OFF") : QStringLiteral("&%1 sec").arg(n));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, n] { set_ComAutoRelease(n); });
        releaseActions_[static_cast<std::size_t>(n)] = action;
    }
}

void frmMain::set_ComPortNo(int port)
{
    comPortNo_ = port;
    operations_->RigOpFunc_SetComPortNo(port);
}

void frmMain::set_ComAutoRelease(int seconds)
{
    comAutoRelease_ = seconds;
    // Wide arithmetic: a stored value above 32 does not overflow; below 0 means off.
    const long long ms = std::clamp(static_cast<long long>(seconds), 0LL, 2147483LL) * 1000;
    sequence_.set_comHoldReload(static_cast<int>(ms));
}

bool frmMain::LoadWindow()
{
    if (!operations_->RigZ640Prop_ReadParametersFromExtFile())
        return false;
    setWindowTitle(QString::fromLatin1(kAdjTitle));
    lblTitle_->setText(QString::fromLatin1(kAdjTitle) + QStringLiteral("\nAdjust Utility for OV-Z640"));
    lblTitle_->adjustSize();
    operations_->RigOpFunc_FormResource();
    KeepControlsApart();
    FormLayout();
    return true;
}

void frmMain::task()
{
    sequence_.task();
    operations_->task();
    if (sequence_.OpRunning())
        sequence_.task();
    for (int n = 1; n <= 4; ++n)
        portActions_[static_cast<std::size_t>(n)]->setChecked(n == comPortNo_);
    for (int n = 0; n <= 5; ++n)
        releaseActions_[static_cast<std::size_t>(n)]->setChecked(n == comAutoRelease_);
    ShowPortState();
}

void frmMain::ShowPortState()
{
    const bool open = form_.comOpen();
    lblComBusy_->setText(QStringLiteral("COM%1: %2").arg(comPortNo_).arg(open ? "OPEN" : "CLOSE"));
    QPalette palette = lblComBusy_->palette();
    palette.setColor(QPalette::WindowText,
                     open ? QApplication::palette().color(QPalette::ButtonText) : GreyText(QApplication::palette()));
    lblComBusy_->setPalette(palette);
    lblComBusy_->adjustSize();
}

void frmMain::MsgBoxCloneErr(clsCmcQcl3Sequence& sequence)
{
    const std::string text = CloneErrMessage(form_, sequence);
    operations_->RigOpFunc_ResetAll();
    // The heartbeat that would update the label waits behind the modal box: show the closed
    // port now, as the box describes it.
    ShowPortState();
    if (!text.empty())
        MsgBoxTitled(text);
}

bool frmMain::RigOpFunc_CheckSubNameLegal(const std::string& nameS)
{
    return operations_->RigOpFunc_CheckSubNameLegal(nameS);
}

void frmMain::saveData(clsCmcProfileIO& profile)
{
    profile.Section = "OPTION";
    // Both are 16-bit in the file; a value outside that range is kept at its nearest end
    // rather than wrapped into another meaning.
    auto int16 = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
    profile.saveData("ComPort", int16(comPortNo_));
    profile.saveData("ComAutoRelease", int16(comAutoRelease_));
}

void frmMain::loadData(clsCmcProfileIO& profile)
{
    profile.Section = "OPTION";
    // Each key falls back to its own default, and a port the serial form cannot open is
    // taken as port 1, so the label, the messages and the port agree.
    ProfileValue port = std::int32_t{1};
    if (!profile.loadData("ComPort", port, ProfileValue{std::int32_t{1}}))
        port = std::int32_t{1};
    int portNumber = std::get<std::int32_t>(port);
    if (portNumber < 1 || portNumber > 10)
        portNumber = 1;
    set_ComPortNo(portNumber);
    ProfileValue release = std::int32_t{0};
    if (!profile.loadData("ComAutoRelease", release, ProfileValue{std::int32_t{0}}))
        release = std::int32_t{0};
    set_ComAutoRelease(std::get<std::int32_t>(release));
}

// ---- AdjustView -------------------------------------------------------------------------------

void frmMain::SetButtonCaption(int index, const std::string& caption)
{
    cmd00_[static_cast<std::size_t>(index)]->setText(platform::ToQString(caption));
}

void frmMain::SetButtonEnabled(int index, bool enabled)
{
    cmd00_[static_cast<std::size_t>(index)]->setEnabled(enabled);
}

void frmMain::SetDispParaDefault(bool on)
{
    cmd00_[2]->setDefault(on);
    cmd00_[2]->setAutoDefault(on);
}

void frmMain::ClearConverterList(int list)
{
    lbo01_[static_cast<std::size_t>(list)]->clear();
}

void frmMain::AddConverterLine(int list, const std::string& text)
{
    lbo01_[static_cast<std::size_t>(list)]->addItem(platform::ToQString(text));
}

void frmMain::SetConverterLine(int list, int row, const std::string& text)
{
    QListWidget* w = lbo01_[static_cast<std::size_t>(list)];
    if (row >= 0 && row < w->count())
        w->item(row)->setText(platform::ToQString(text));
}

void frmMain::SetProgress(const std::string& text)
{
    lblProgress_->setText(platform::ToQString(text));
    lblProgress_->adjustSize();
}

void frmMain::SetDispParaText(const std::string& text)
{
    txtDispPara_->setPlainText(platform::ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

bool frmMain::FrameVisible(int frame)
{
    return !fra01_[static_cast<std::size_t>(frame)]->isHidden();
}

void frmMain::SetFrameVisible(int frame, bool visible)
{
    fra01_[static_cast<std::size_t>(frame)]->setVisible(visible);
}

void frmMain::FocusConsole()
{
    lboConsole_->setFocus();
}

void frmMain::FocusButton(int index)
{
    cmd00_[static_cast<std::size_t>(index)]->setFocus();
}

void frmMain::Beep()
{
    QApplication::beep();
}

// ---- ConsoleView ------------------------------------------------------------------------------

void frmMain::Clear()
{
    lboConsole_->clear();
}

int frmMain::LineCount() const
{
    return lboConsole_->count();
}

void frmMain::AddLine()
{
    lboConsole_->addItem(QString());
}

void frmMain::SetLine(int index, const std::string& text)
{
    if (index >= 0 && index < lboConsole_->count())
        lboConsole_->item(index)->setText(platform::ToQString(text)); // the selection stays
}

// ---- Keys and layout --------------------------------------------------------------------------

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lboConsole_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        consoleFocus_->setVisible(event->type() == QEvent::FocusIn);
    if (watched == lboConsole_ && event->type() == QEvent::FocusIn && lboConsole_->currentRow() < 0 &&
        lboConsole_->count() > 0)
        lboConsole_->setCurrentRow(0);
    if (watched == lboConsole_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = lboConsole_->currentRow();
        const int step = (key->modifiers() & Qt::ShiftModifier) != 0 ? 5 : 1;
        if (row >= 0 && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            operations_->Console().UpDown(row, key->key() == Qt::Key_Left ? -step : step);
            return true;
        }
        if (row >= 0 && IsEnterKey(*key)) {
            operations_->Console().EnterPushed(row);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && std::find(cmd00_.begin(), cmd00_.end(), watched) != cmd00_.end())
        TypedOnButton(static_cast<QKeyEvent*>(event)->text());
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::TypedOnButton(const QString& text)
{
    for (QChar c : text) {
        typed_ += static_cast<char>(QChar(c.unicode() + 1).toUpper().toLatin1());
        if (typed_.size() > 13)
            typed_.erase(0, typed_.size() - 13);
    }
    if (typed_ == kShiftedKey) {
        std::string caption;
        for (const char* p = kShiftedCaption + sizeof kShiftedCaption - 2; p >= kShiftedCaption; --p)
            caption += static_cast<char>(*p - 1);
        setWindowTitle(QString::fromLatin1(caption.c_str()));
    }
}

int frmMain::WindowHeightFor(int screenHeight)
{
    const int ninety = screenHeight * 9 / 10;
    if (ninety > 9000)
        return 8500;
    return std::max(ninety, 6600);
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormLayout();
}

void frmMain::KeepControlsApart()
{
    // Wide enough that the port label, at its longest, stays clear of the centred buttons and
    // the title fits its frame; high enough for the converter lists and a few console lines.
    const QFontMetrics label(lblComBusy_->font());
    const int labelWidth = std::max(label.horizontalAdvance(QStringLiteral("COM10: CLOSE")),
                                    label.horizontalAdvance(QStringLiteral("COM10: OPEN")));
    const int beside = Px(kMargin) + labelWidth + Px(kButtonGap);
    // (A pixel more on each side and below for the rounding of twips to pixels.)
    const int width = std::max(Px(kButtonsWidth) + 2 * beside + 2, lblTitle_->width() + 4 * Px(kMargin));
    const int line =
        lboConsole_->count() > 0 ? lboConsole_->sizeHintForRow(0) : QFontMetrics(lboConsole_->font()).height();
    // A line wider than the list brings a scroll bar under it, which must not hide a line.
    const int console = kMinConsoleLines * line + 2 * lboConsole_->frameWidth() +
                        lboConsole_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lboConsole_);
    const int above = (kFrameTop + kConsoleTop + kConsoleBottom + kMargin + kTwipsPerPixel - 1) / kTwipsPerPixel;
    centralWidget()->setMinimumSize(width, console + above + 1);
}

void frmMain::FormLayout()
{
    if (firstLayout_) {
        firstLayout_ = false;
        QScreen* screen = QGuiApplication::primaryScreen();
        const int screenHeight = screen != nullptr ? screen->availableGeometry().height() * kTwipsPerPixel : 11520;
        const int screenWidth = screen != nullptr ? screen->availableGeometry().width() * kTwipsPerPixel : 15360;
        const int height = WindowHeightFor(screenHeight);
        resize(Px(9525), Px(height));
        move(Px((screenWidth - 9525) / 2), Px((screenHeight - height) * 3 / 10));
    }
    QWidget* central = centralWidget();
    const int clientWidth = central->width() * kTwipsPerPixel;
    const int clientHeight = central->height() * kTwipsPerPixel;
    linSepa_[0]->setGeometry(0, 0, central->width(), 1);
    linSepa_[1]->setGeometry(0, 1, central->width(), 1);
    lblComBusy_->move(Px(kMargin), Px(kMargin));
    for (int i = 0; i < 3; ++i) {
        const int left = (clientWidth - kButtonsWidth) / 2 + i * (kButtonWidth + kButtonGap);
        cmd00_[static_cast<std::size_t>(i)]->setGeometry(Px(left), Px(kButtonTop), Px(kButtonWidth), Px(kButtonHeight));
    }
    const int frameHeight = std::max(clientHeight - kMargin - kFrameTop, 1);
    for (int f : {0, 1, 3})
        fra01_[static_cast<std::size_t>(f)]->setGeometry(Px(kMargin), Px(kFrameTop), Px(clientWidth - 2 * kMargin),
                                                         Px(frameHeight));
    const int frameWidth = clientWidth - 2 * kMargin;
    // Frame 2 sits inside frame 1 and is always shown with it; the cycle shows and hides only
    // frames 0, 1 and 3.
    fra01_[2]->setGeometry(Px(120), Px(kListsTop), Px(frameWidth - 240), Px(kListsHeight));
    fra01_[2]->setVisible(true);
    const int listWidth = (frameWidth - 240 - 360) / 2;
    lbo01_[0]->setGeometry(Px(120), Px(120), Px(listWidth), Px(2800 - 120));
    lbo01_[1]->setGeometry(Px(120 + listWidth + 120), Px(120), Px(listWidth), Px(2800 - 120));
    lboConsole_->setGeometry(Px(240), Px(kConsoleTop), Px(frameWidth - 480),
                             Px(std::max(frameHeight - kConsoleTop - kConsoleBottom, 1)));
    consoleFocus_->setGeometry(lboConsole_->geometry().adjusted(-kFocusRing, -kFocusRing, kFocusRing, kFocusRing));
    lblTitle_->move((fra01_[0]->width() - lblTitle_->width()) / 2, Px(240));
    lblProgress_->move((fra01_[0]->width() - lblProgress_->width()) / 2,
                       lblTitle_->y() + lblTitle_->height() + Px(240));
    txtDispPara_->setGeometry(Px(120), Px(240), Px(frameWidth - 240), Px(std::max(frameHeight - 360, 1)));
    setTabOrder(cmd00_[0], cmd00_[1]);
    setTabOrder(cmd00_[1], cmd00_[2]);
    setTabOrder(cmd00_[2], txtDispPara_);
}

} // namespace adj
