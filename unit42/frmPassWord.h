#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

class QLineEdit;
class QPushButton;

namespace xu42 {

// The access-code form: five decimal digits, taken only when OK finds exactly five.
class frmPassWord final : public QDialog {
public:
    static constexpr int kWidthTwips = 2880;
    static constexpr int kHeightTwips = 1800;

    frmPassWord(QWidget* mainWindow, std::int32_t& accessCode);

    void PutPassWord();
    // True when the entry is not exactly five digits; the box then shows the current code.
    bool PassWordHosei();

    QLineEdit* FiveDigit() const { return fiveDigit_; }
    QPushButton* PassSW(int i) const { return passSW_.at(static_cast<std::size_t>(i)); }

private:
    void Ok();

    std::int32_t& accessCode_;
    QLineEdit* fiveDigit_ = nullptr;
    std::array<QPushButton*, 2> passSW_{};
};

} // namespace xu42
