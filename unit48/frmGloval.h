#pragma once
#include "unit48/clsRig_Master.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace xu48 {

// The dialog of the unit's global items: its stored access code, the two timers, the DTMF
// decoder and kill IDs, the data polarities and the transmit data delay. It works on a copy
// taken from the working image and writes the copy back only on OK.
class frmGloval final : public QDialog {
public:
    // Global_Work: the items with the image bytes they come from.
    struct Globals {
        std::array<std::uint8_t, 5> accessCode{}; // 3..7, one digit each
        std::uint8_t scanResume = 0;              // 17
        std::uint8_t callTimeout = 0;             // 27
        std::array<std::uint8_t, 4> dtmfId{};     // 8..11, packed digits
        std::array<std::uint8_t, 4> killId{};     // 12..15, packed digits
        std::uint8_t spare = 0;                   // 21
        std::uint8_t txPolarity = 0;              // 18
        std::uint8_t rxPolarity = 0;              // 19
        std::uint8_t txDelay = 0;                 // 24
    };

    // Shows the items of editImage over mainWindow (may be null) and runs the dialog modally.
    // OK writes every item back (and 0 into the spare byte 21) and returns true; Cancel and the
    // close box leave editImage alone.
    static bool Open(QWidget* mainWindow, clsRig_Master::Buffer& editImage);

    // Loads the dialog, placed over mainWindow, showing editImage, which must outlive it.
    frmGloval(QWidget* mainWindow, clsRig_Master::Buffer& editImage);

    // The access-code field: a text whose digits are exactly five sets the code.
    void txtFiveDigit_Calc();

    QLineEdit* txtFiveDigit() const { return txtFiveDigit_; }
    QLineEdit* txtScanResume() const { return txtScanResume_; }
    QLineEdit* txtCallTimeout() const { return txtCallTimeout_; }
    QLineEdit* txtDTMFID() const { return txtDTMFID_; }
    QLineEdit* txtDTMFKillID() const { return txtDTMFKillID_; }
    QComboBox* cboTXData() const { return cboTXData_; }
    QComboBox* cboRXData() const { return cboRXData_; }
    QLineEdit* txtTXData_Delay() const { return txtTXData_Delay_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceDialog();
    void LoadGlobals();
    void ShowGlobals();
    void StoreGlobals();
    // The check of one control into Global_Work; Check shows the result.
    void Take(QObject* control);
    void Check(QObject* control);
    void CheckAllGlobals();
    void cmdOK_Click();

    QWidget* mainWindow_;
    clsRig_Master::Buffer& editImage_;
    Globals Global_Work;
    QLineEdit* txtFiveDigit_ = nullptr;
    QLineEdit* txtScanResume_ = nullptr;
    QLineEdit* txtCallTimeout_ = nullptr;
    QLineEdit* txtDTMFID_ = nullptr;
    QLineEdit* txtDTMFKillID_ = nullptr;
    QComboBox* cboTXData_ = nullptr;
    QComboBox* cboRXData_ = nullptr;
    QLineEdit* txtTXData_Delay_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace xu48
