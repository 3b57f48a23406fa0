/*
 * Edits a handful of bytes of the unit's image through Global_Work, a typed copy of them.
 * LoadGlobals fills the copy from fixed offsets and ShowGlobals turns it into texts and list
 * choices. When a field's event asks for a commit, eventFilter passes the control to Check, which
 * takes its value into the copy and shows the whole copy again, so limited or refused input is
 * replaced by what is really held. OK takes the controls once more before StoreGlobals writes the
 * image; until then the image is untouched.
 */
#include "unit48/frmGloval.h"

#include "platform/QtText.h"
#include "platform/widgets/DialogRunner.h"
#include "unit48/FieldEvent.h"
#include "unit48/FormAdjust.h"
#include "unit48/Rig_Table.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>
#include <string>

namespace xu48 {

namespace {

using Id = std::array<std::uint8_t, 4>;

// Twips.
constexpr int kMargin = 240;
constexpr int kFieldWidth = 1935;
constexpr int kColumn = kFieldWidth + 225;
constexpr int kLabelAbove = 240;
constexpr int kRow = 720;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kButtonTop = 2520;
// The last column's gap of 225 is taken off again, so the width is 240 + 3 * 2160 - 225 + 240 =
// 6735.
constexpr int kWidth = kMargin + 3 * kColumn - 225 + kMargin;

// Byte offsets into the edit image, shared by LoadGlobals and StoreGlobals. Arrays start at their
// offset and run for the length declared in Globals, so the ID at 8 ends right before the one at
// 12.
constexpr std::size_t kAccessCode = 3;
constexpr std::size_t kDtmfId = 8;
constexpr std::size_t kKillId = 12;
constexpr std::size_t kScanResume = 17;
constexpr std::size_t kTxPolarity = 18;
constexpr std::size_t kRxPolarity = 19;
constexpr std::size_t kSpare = 21;
constexpr std::size_t kTxDelay = 24;
constexpr std::size_t kCallTimeout = 27;

// Eight digits are the most that four bytes hold at two digits a byte.
constexpr std::size_t kMinIdDigits = 4;
constexpr std::size_t kMaxIdDigits = 8;

// The value of a Digit_Calc text (at most nine digits, so it fits).
long Number(const std::string& digits)
{
    // An empty text gives 0, which the callers then bring into their own range.
    long value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// A timer: the number in front of the first ".", limited to 1..35.
std::uint8_t TimerValue(const std::string& text)
{
    // Cutting at the point matters because ShowGlobals appends ".000": "12.000" has to read back
    // as 12, not as 12000. Without a point the whole text is used. Clamping before the cast keeps
    // large input from wrapping: 300 becomes 35, and 0 becomes 1.
    const std::string whole = text.substr(0, text.find('.'));
    return static_cast<std::uint8_t>(std::clamp(Number(clsRig_Master::Digit_Calc(whole)), 1L, 35L));
}

// The digits of the text, at most nine; empty when it has none.
std::string DigitsOnly9(const std::string& text)
{
    std::string digits;
    for (const char c : text) {
        // The limit is nine rather than eight so that PackedId can still tell an ID that is too
        // long from one of exactly eight digits. Other characters, blanks included, are skipped.
        if (c >= '0' && c <= '9' && digits.size() < 9)
            digits += c;
    }
    return digits;
}

// An ID as typed: none (no change) unless it is empty or has 4 to 8 digits. The digits are
// packed from the right, two to a byte, the earlier digit high; F fills the nibbles in front.
std::optional<Id> PackedId(const std::string& text)
{
    // "12345" packs to FF F1 23 45, and an empty text to FF FF FF FF, which clears the ID. "123"
    // or nine digits give no value, so the caller keeps the old ID.
    std::string digits = DigitsOnly9(text);
    if (!digits.empty() && (digits.size() < kMinIdDigits || digits.size() > kMaxIdDigits))
        return std::nullopt;
    // Takes the last digit off the text, or F once the digits have run out.
    auto take = [&digits]() -> unsigned {
        if (digits.empty())
            return 0xF;
        const auto digit = static_cast<unsigned>(digits.back() - '0');
        digits.pop_back();
        return digit;
    };
    Id id{};
    for (std::size_t i = id.size(); i-- > 0;) {
        // The low nibble must be taken first, in a statement of its own, because the digits come
        // off the end of the text.
        const unsigned low = take();
        id[i] = static_cast<std::uint8_t>(take() << 4 | low);
    }
    return id;
}

// An ID as shown: its eight nibbles in decimal, F as a blank, without outer blanks.
QString IdText(const Id& id)
{
    QString text;
    for (const std::uint8_t byte : id) {
        for (const unsigned nibble : {static_cast<unsigned>(byte >> 4), static_cast<unsigned>(byte & 0xF)})
            text += nibble == 0xF ? QStringLiteral(" ") : QString::number(nibble);
    }
    // The fill stands in front, so FF F1 23 45 becomes three blanks and "12345", and trimming
    // leaves the digits. An ID of F nibbles alone shows as an empty field, which PackedId turns
    // back into the same bytes.
    return text.trimmed();
}

// Here top is the top of the field below; the label ends exactly where that field starts. The
// parent owns the label.
QLabel* LabelAbove(QWidget* parent, const char* text, int left, int top)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(Px(left), Px(top - kLabelAbove), Px(kFieldWidth), Px(kLabelAbove));
    return label;
}

} // namespace

bool frmGloval::Open(QWidget* mainWindow, clsRig_Master::Buffer& editImage)
{
    frmGloval dialog(mainWindow, editImage);
    return platform::Dialogs().Run(dialog) == QDialog::Accepted;
}

frmGloval::frmGloval(QWidget* mainWindow, clsRig_Master::Buffer& editImage)
    : QDialog(mainWindow), mainWindow_(mainWindow), editImage_(editImage)
{
    setWindowTitle(QStringLiteral("Global"));
    setFont(QFont(QStringLiteral("Arial"), 8));

    // Three rows of up to three labelled fields, in the order of the items.
    auto place = [this](QWidget* field, const char* label, int column, int row) {
        const int left = kMargin + column * kColumn;
        const int top = kMargin + kLabelAbove + row * kRow;
        LabelAbove(this, label, left, top);
        // The height is the control's own size hint in pixels, so it does not go through Px as the
        // twips do.
        field->setGeometry(Px(left), Px(top), Px(kFieldWidth), field->sizeHint().height());
        field->installEventFilter(this);
    };
    auto edit = [this, &place](const char* label, int column, int row) {
        auto* field = new QLineEdit(this);
        place(field, label, column, row);
        return field;
    };
    auto polarity = [this, &place](const Rig_Table::ChoiceTexts& texts, const char* label, int column, int row) {
        auto* field = new QComboBox(this);
        for (const char* text : texts)
            field->addItem(QString::fromLatin1(text));
        place(field, label, column, row);
        return field;
    };
    // The creation order is also Qt's default tab order, so moving these lines changes how the Tab
    // key walks through the dialog.
    txtFiveDigit_ = edit("Five Digit Access Code", 0, 0);
    txtScanResume_ = edit("Scan Resume Timer", 1, 0);
    txtCallTimeout_ = edit("Selective Call Timeout", 2, 0);
    txtDTMFID_ = edit("DTMF Decoder ID", 0, 1);
    txtDTMFKillID_ = edit("DTMF Decoder Kill ID", 1, 1);
    cboTXData_ = polarity(Rig_Table::Text_TXData, "TX Data Polarity", 0, 2);
    cboRXData_ = polarity(Rig_Table::Text_RXData, "RX Data Polarity", 1, 2);
    txtTXData_Delay_ = edit("TX Data Delay", 2, 2);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    // Cancel ends at the right margin, 5280 + 1215 = 6495, which is also the right edge of the
    // third column. OK stands 225 to its left.
    const int cancelLeft = kWidth - kMargin - kButtonWidth;
    cmdCancel_->setGeometry(Px(cancelLeft), Px(kButtonTop), Px(kButtonWidth), Px(kButtonHeight));
    cmdOK_->setGeometry(Px(cancelLeft - 225 - kButtonWidth), Px(kButtonTop), Px(kButtonWidth), Px(kButtonHeight));
    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(Px(kWidth), Px(kButtonTop + kButtonHeight + kMargin));

    // Placing comes after setFixedSize, when the size is final. Loading has to precede showing, as
    // ShowGlobals reads nothing but Global_Work.
    PlaceDialog();
    LoadGlobals();
    ShowGlobals();
}

void frmGloval::PlaceDialog()
{
    xu48::FormAdjust(*this, mainWindow_);
}

void frmGloval::LoadGlobals()
{
    // The offsets are used unchecked, so the image must reach at least to byte 27.
    const clsRig_Master::Buffer& image = editImage_;
    std::copy_n(image.begin() + kAccessCode, Global_Work.accessCode.size(), Global_Work.accessCode.begin());
    Global_Work.scanResume = image[kScanResume];
    Global_Work.callTimeout = image[kCallTimeout];
    std::copy_n(image.begin() + kDtmfId, Global_Work.dtmfId.size(), Global_Work.dtmfId.begin());
    std::copy_n(image.begin() + kKillId, Global_Work.killId.size(), Global_Work.killId.begin());
    Global_Work.spare = image[kSpare];
    Global_Work.txPolarity = image[kTxPolarity];
    Global_Work.rxPolarity = image[kRxPolarity];
    Global_Work.txDelay = image[kTxDelay];
}

void frmGloval::StoreGlobals()
{
    // The counterpart of LoadGlobals: an item added to one has to be added to the other with the
    // same offset.
    clsRig_Master::Buffer& image = editImage_;
    std::copy(Global_Work.accessCode.begin(), Global_Work.accessCode.end(), image.begin() + kAccessCode);
    image[kScanResume] = Global_Work.scanResume;
    image[kCallTimeout] = Global_Work.callTimeout;
    std::copy(Global_Work.dtmfId.begin(), Global_Work.dtmfId.end(), image.begin() + kDtmfId);
    std::copy(Global_Work.killId.begin(), Global_Work.killId.end(), image.begin() + kKillId);
    image[kSpare] = Global_Work.spare;
    image[kTxPolarity] = Global_Work.txPolarity;
    image[kRxPolarity] = Global_Work.rxPolarity;
    image[kTxDelay] = Global_Work.txDelay;
}

void frmGloval::ShowGlobals()
{
    // Showing a value commits nothing.
    const QSignalBlocker blocks[] = {QSignalBlocker(txtFiveDigit_),   QSignalBlocker(txtScanResume_),
                                     QSignalBlocker(txtCallTimeout_), QSignalBlocker(txtDTMFID_),
                                     QSignalBlocker(txtDTMFKillID_),  QSignalBlocker(cboTXData_),
                                     QSignalBlocker(cboRXData_),      QSignalBlocker(txtTXData_Delay_)};
    QString code;
    for (const std::uint8_t digit : Global_Work.accessCode)
        code += QString::number(digit);
    txtFiveDigit_->setText(code);
    // The timers are held in whole units; the decimals are only for display and are cut off again
    // by TimerValue.
    txtScanResume_->setText(QString::number(Global_Work.scanResume) + QStringLiteral(".000"));
    txtCallTimeout_->setText(QString::number(Global_Work.callTimeout) + QStringLiteral(".000"));
    txtDTMFID_->setText(IdText(Global_Work.dtmfId));
    txtDTMFKillID_->setText(IdText(Global_Work.killId));
    // Any polarity byte other than 0 selects the second entry. Since OK takes the list again, a
    // loaded 0x01 is written back as 0xFF.
    cboTXData_->setCurrentIndex(Global_Work.txPolarity != 0 ? 1 : 0);
    cboRXData_->setCurrentIndex(Global_Work.rxPolarity != 0 ? 1 : 0);
    txtTXData_Delay_->setText(QString::number(Global_Work.txDelay));
}

void frmGloval::txtFiveDigit_Calc()
{
    const std::string digits = clsRig_Master::Digit_Calc(platform::FromQString(txtFiveDigit_->text()));
    // With any other number of digits the code stays as it was, and the next ShowGlobals puts the
    // old one back into the field.
    if (digits.size() == Global_Work.accessCode.size()) {
        for (std::size_t i = 0; i < digits.size(); ++i)
            Global_Work.accessCode[i] = static_cast<std::uint8_t>(digits[i] - '0');
    }
}

bool frmGloval::eventFilter(QObject* watched, QEvent* event)
{
    // FieldEvent decides both points separately: whether the field's value is to be taken now, and
    // whether the event stops here. An event not consumed goes on to QDialog.
    const xu48::FieldAction action = xu48::FieldEvent(watched, event);
    if (action.commit)
        Check(watched);
    return action.consume || QDialog::eventFilter(watched, event);
}

void frmGloval::Check(QObject* control)
{
    Take(control);
    ShowGlobals();
}

void frmGloval::Take(QObject* control)
{
    // Controls are told apart by pointer, so an object that is none of the eight fields changes
    // nothing.
    auto text = [](const QLineEdit* field) { return platform::FromQString(field->text()); };
    if (control == txtFiveDigit_) {
        txtFiveDigit_Calc();
    } else if (control == txtScanResume_) {
        Global_Work.scanResume = TimerValue(text(txtScanResume_));
    } else if (control == txtCallTimeout_) {
        Global_Work.callTimeout = TimerValue(text(txtCallTimeout_));
    } else if (control == txtDTMFID_ || control == txtDTMFKillID_) {
        const bool kill = control == txtDTMFKillID_;
        // Both IDs share the same rules; a refused text leaves the stored ID alone.
        if (const std::optional<Id> id = PackedId(text(kill ? txtDTMFKillID_ : txtDTMFID_)))
            (kill ? Global_Work.killId : Global_Work.dtmfId) = *id;
    } else if (control == cboTXData_) {
        // Anything but "+(Plus)", no choice included, is "-(Minus)".
        Global_Work.txPolarity = cboTXData_->currentIndex() == 0 ? 0x00 : 0xFF;
    } else if (control == cboRXData_) {
        Global_Work.rxPolarity = cboRXData_->currentIndex() == 0 ? 0x00 : 0xFF;
    } else if (control == txtTXData_Delay_) {
        const long delay = Number(clsRig_Master::Digit_Calc(text(txtTXData_Delay_)));
        // Clamped while still a long, since the cast alone would turn 256 into 0; here it becomes
        // 255.
        Global_Work.txDelay = static_cast<std::uint8_t>(std::clamp(delay, 0L, 255L));
    }
}

void frmGloval::CheckAllGlobals()
{
    // Take is used instead of Check because Check redisplays the whole copy: after the first field
    // it would overwrite text in the others that has not been taken yet. The display is refreshed
    // once at the end.
    Take(txtFiveDigit_);
    Take(txtScanResume_);
    Take(txtCallTimeout_);
    Take(txtDTMFID_);
    Take(txtDTMFKillID_);
    Global_Work.spare = 0;
    Take(cboTXData_);
    Take(cboRXData_);
    Take(txtTXData_Delay_);
    ShowGlobals();
}

void frmGloval::cmdOK_Click()
{
    // Text in the field being edited may not have been committed yet, so the controls are taken
    // before the image is written. The image is complete by the time accept() ends the dialog.
    CheckAllGlobals();
    StoreGlobals();
    accept();
}

} // namespace xu48
