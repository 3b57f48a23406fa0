/*
 * Edits one four-byte group entry through Work_Code, an array of seven values: two IDs followed by
 * five yes/no choices. WorkCopy unpacks the entry into it, WorkDisp shows it, and Take brings a
 * control's value back. During editing a commit is followed by WorkDisp, so a field shows what was
 * accepted rather than what was typed. Only cmdGroupOK_Click packs the values into the caller's
 * entry.
 */
#include "unit48/frmGroupCode.h"

#include "platform/QtText.h"
#include "platform/widgets/DialogRunner.h"
#include "unit48/FieldEvent.h"
#include "unit48/FormAdjust.h"
#include "unit48/Rig_Table.h"
#include "unit48/clsRig_Master.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace xu48 {

namespace {

// Twips.
constexpr int kFieldWidth = 1215;
constexpr int kLabelAbove = 240;
constexpr int kMargin = 240;
constexpr int kButtonHeight = 375;

// A row ties a list to its texts, its flag bit and its place in twips. The texts are held by
// reference, not copied.
struct Choice {
    const char* label;
    const Rig_Table::ChoiceTexts& texts;
    std::uint8_t bit;
    int left;
    int top;
};

// The five choices in Work_Code's order (indexes 2 to 6).
const Choice kChoices[] = {
    {"Scan", Rig_Table::Text_Scan, frmGroupCode::kScan, 3360, 600},
    {"Inter-Connect", Rig_Table::Text_Inter, frmGroupCode::kInter, 240, 1440},
    {"Sel Call", Rig_Table::Text_Sel, frmGroupCode::kSel, 1800, 1440},
    {"Trans-pond", Rig_Table::Text_Trans, frmGroupCode::kTrans, 3360, 1440},
    {"ANI", Rig_Table::Text_ANI, frmGroupCode::kANI, 4920, 1440},
};

// A control with its label above it, at left/top in twips.
template <typename Control>
Control* Labelled(QWidget* parent, const char* label, int left, int top)
{
    auto* text = new QLabel(QString::fromLatin1(label), parent);
    // The label is 120 wider than its control and reaches into the gap between columns, which is
    // 1560 - 1215 = 345.
    text->setGeometry(Px(left), Px(top - kLabelAbove), Px(kFieldWidth + 120), Px(kLabelAbove));
    auto* control = new Control(parent);
    control->setGeometry(Px(left), Px(top), Px(kFieldWidth), control->sizeHint().height());
    return control;
}

QString IdText(std::uint8_t id)
{
    return id == 0 ? QString() : QString::number(id);
}

} // namespace

bool frmGroupCode::Open(QWidget* mainWindow, WorkGroup& workGroup)
{
    frmGroupCode dialog(mainWindow, workGroup);
    dialog.WorkCopy();
    dialog.WorkDisp();
    return platform::Dialogs().Run(dialog) == QDialog::Accepted;
}

frmGroupCode::frmGroupCode(QWidget* mainWindow, WorkGroup& workGroup)
    : QDialog(mainWindow), mainWindow_(mainWindow), workGroup_(workGroup)
{
    setWindowTitle(QStringLiteral("GroupCode"));
    setFont(QFont(QStringLiteral("Arial"), 8));

    txtGroupTXID_ = Labelled<QLineEdit>(this, "TX ID", 240, 600);
    txtGroupRXID_ = Labelled<QLineEdit>(this, "RX ID", 1800, 600);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        const Choice& choice = kChoices[i];
        QComboBox* list = Labelled<QComboBox>(this, choice.label, choice.left, choice.top);
        for (const char* text : choice.texts)
            list->addItem(QString::fromLatin1(text));
        choices_[i] = list;
    }
    cmdGroupOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdGroupOK_->setGeometry(Px(3480), Px(1920), Px(kFieldWidth), Px(kButtonHeight));
    cmdGroupCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdGroupCancel_->setGeometry(Px(4920), Px(1920), Px(kFieldWidth), Px(kButtonHeight));
    setFixedSize(Px(4920 + kFieldWidth + kMargin), Px(1920 + kButtonHeight + kMargin));

    // The filters are what bring edits into Work_Code before OK; a control without one would be
    // read by CommitAll alone.
    for (QObject* field : {static_cast<QObject*>(txtGroupTXID_), static_cast<QObject*>(txtGroupRXID_)})
        field->installEventFilter(this);
    for (QComboBox* list : choices_)
        list->installEventFilter(this);
    connect(cmdGroupOK_, &QPushButton::clicked, this, [this] { cmdGroupOK_Click(); });
    connect(cmdGroupCancel_, &QPushButton::clicked, this, &QDialog::reject);

    FormAdjust();
    WorkCopy();
    WorkDisp();
}

void frmGroupCode::FormAdjust()
{
    // The qualification is needed: inside the class the plain name finds this member, not the
    // function of the namespace.
    xu48::FormAdjust(*this, mainWindow_);
}

void frmGroupCode::WorkCopy()
{
    // Byte 1 of the entry is neither read here nor written on OK, so it keeps its value. A flag
    // byte of 0x48 gives 1 for Scan and ANI and 0 for the other three.
    Work_Code[0] = workGroup_[2];
    Work_Code[1] = workGroup_[3];
    for (std::size_t i = 0; i < choices_.size(); ++i)
        Work_Code[2 + i] = (workGroup_[0] & kChoices[i].bit) != 0 ? 1 : 0;
}

void frmGroupCode::WorkDisp()
{
    // Showing a value commits nothing.
    const QSignalBlocker tx(txtGroupTXID_);
    const QSignalBlocker rx(txtGroupRXID_);
    txtGroupTXID_->setText(IdText(Work_Code[0]));
    txtGroupRXID_->setText(IdText(Work_Code[1]));
    // Work_Code holds just 0 or 1 for a choice, which serves directly as the list index.
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        const QSignalBlocker block(choices_[i]);
        choices_[i]->setCurrentIndex(Work_Code[2 + i]);
    }
}

bool frmGroupCode::eventFilter(QObject* watched, QEvent* event)
{
    const xu48::FieldAction action = xu48::FieldEvent(watched, event);
    if (action.commit)
        Commit(watched);
    return action.consume || QDialog::eventFilter(watched, event);
}

void frmGroupCode::Commit(QObject* control)
{
    Take(control);
    WorkDisp();
}

void frmGroupCode::Take(QObject* control)
{
    if (control == txtGroupTXID_ || control == txtGroupRXID_) {
        // The pointer comparison has established that this is one of the two line edits, so the
        // cast needs no check.
        const auto* edit = static_cast<QLineEdit*>(control);
        Work_Code[control == txtGroupTXID_ ? 0 : 1] =
            static_cast<std::uint8_t>(clsRig_Master::Data_Check_250(platform::FromQString(edit->text())));
    }
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        // A list without a choice counts as "No".
        if (control == choices_[i])
            Work_Code[2 + i] = choices_[i]->currentIndex() > 0 ? 1 : 0;
    }
}

void frmGroupCode::CommitAll()
{
    // Redisplaying waits until everything is taken; WorkDisp in between would replace text not yet
    // read.
    Take(txtGroupTXID_);
    Take(txtGroupRXID_);
    for (QComboBox* list : choices_)
        Take(list);
    WorkDisp();
}

void frmGroupCode::cmdGroupOK_Click()
{
    CommitAll();
    // The flags are built from zero, so bits of byte 0 that belong to none of the five choices
    // come out as 0. Scan and Sel Call together give 0x40 | 0x20 = 0x60.
    std::uint8_t flags = 0;
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        if (Work_Code[2 + i] != 0)
            flags = static_cast<std::uint8_t>(flags | kChoices[i].bit);
    }
    workGroup_[0] = flags;
    workGroup_[2] = Work_Code[0];
    workGroup_[3] = Work_Code[1];
    accept();
}

} // namespace xu48
