#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace xu48 {

// The dialog that edits one group entry (flags, TX ID, RX ID) of one system. It works on a
// copy of its own and writes the entry only on OK.
class frmGroupCode final : public QDialog {
public:
    // A group entry: byte 0 the flags, byte 2 the TX ID, byte 3 the RX ID.
    using WorkGroup = std::array<std::uint8_t, 4>;

    // Flag bits of byte 0.
    static constexpr std::uint8_t kScan = 0x40;
    static constexpr std::uint8_t kInter = 0x80;
    static constexpr std::uint8_t kSel = 0x20;
    static constexpr std::uint8_t kTrans = 0x04;
    static constexpr std::uint8_t kANI = 0x08;

    // Shows workGroup over mainWindow (may be null) and runs the dialog modally. OK writes
    // bytes 0, 2 and 3 back and returns true; Cancel and the close box leave workGroup alone.
    static bool Open(QWidget* mainWindow, WorkGroup& workGroup);

    // Loads the dialog, placed over mainWindow, showing workGroup; workGroup must outlive it.
    frmGroupCode(QWidget* mainWindow, WorkGroup& workGroup);

    void FormAdjust();
    // Work_Code from Work_Group.
    void WorkCopy();
    // The controls from Work_Code: an ID of 0 shows an empty field.
    void WorkDisp();

    QLineEdit* txtGroupTXID() const { return txtGroupTXID_; }
    QLineEdit* txtGroupRXID() const { return txtGroupRXID_; }
    QComboBox* cboGroup_Scan() const { return choices_[0]; }
    QComboBox* cboGroup_Inter() const { return choices_[1]; }
    QComboBox* cboGroup_Sel() const { return choices_[2]; }
    QComboBox* cboGroup_Trans() const { return choices_[3]; }
    QComboBox* cboGroup_ANI() const { return choices_[4]; }
    QPushButton* cmdGroupOK() const { return cmdGroupOK_; }
    QPushButton* cmdGroupCancel() const { return cmdGroupCancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes one control's value into Work_Code; Commit then shows Work_Code.
    void Take(QObject* control);
    void Commit(QObject* control);
    void CommitAll();
    void cmdGroupOK_Click();

    QWidget* mainWindow_;
    WorkGroup& workGroup_;
    // TX ID, RX ID, then Scan, Inter-connect, Sel Call, Trans-pond, ANI (0 No, 1 Yes).
    std::array<std::uint8_t, 7> Work_Code{};
    QLineEdit* txtGroupTXID_ = nullptr;
    QLineEdit* txtGroupRXID_ = nullptr;
    std::array<QComboBox*, 5> choices_{}; // in Work_Code's order
    QPushButton* cmdGroupOK_ = nullptr;
    QPushButton* cmdGroupCancel_ = nullptr;
};

} // namespace xu48
