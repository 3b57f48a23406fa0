#pragma once
#include "adjust/AdjustView.h"
#include "adjust/ConsoleView.h"
#include "adjust/SequenceHost.h"
#include "adjust/clsCmcQcl3Sequence.h"
#include "adjust/clsIndOp_RigZ640.h"
#include "adjust/frmComHost.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace adj {

class clsCmcRadio;
class frmCom;

// The adjust utility's window: the title, the console list, the converter lists, the command
// buttons, the port label, the menus, and the per-tick task that drives the exchange
// sequencer and the adjust cycle. It shows every error message of the link.
class frmMain final : public QMainWindow,
                      public AdjustView,
                      public ConsoleView,
                      public frmComHost,
                      public SequenceHost {
public:
    // Builds the window and the adjust operations (whose reset fills the console).
    frmMain(frmCom& form, clsCmcRadio& radio);
    ~frmMain() override;

    int ComPortNo() const { return comPortNo_; }
    void set_ComPortNo(int port);
    int ComAutoRelease() const { return comAutoRelease_; }
    void set_ComAutoRelease(int seconds);

    // Loads the window: "Const.ini" from the current folder, the texts and the layout. False
    // when the constants cannot be read.
    bool LoadWindow();

    // frmComHost.
    void task() override;
    void MsgBoxCloneErr() override { MsgBoxCloneErr(sequence_); }
    void saveData(clsCmcProfileIO& profile) override;
    void loadData(clsCmcProfileIO& profile) override;
    // SequenceHost.
    void MsgBoxCloneErr(clsCmcQcl3Sequence& sequence) override;
    bool RigOpFunc_CheckSubNameLegal(const std::string& nameS) override;

    clsIndOp_RigZ640& Operations() { return *operations_; }
    clsCmcQcl3Sequence& Sequence() { return sequence_; }
    QListWidget* ConsoleList() const { return lboConsole_; }
    QListWidget* ConverterList(int i) const { return lbo01_[static_cast<std::size_t>(i)]; }
    QPushButton* Button(int i) const { return cmd00_[static_cast<std::size_t>(i)]; }
    QLabel* PortLabel() const { return lblComBusy_; }
    QPlainTextEdit* DispPara() const { return txtDispPara_; }
    QAction* PortAction(int n) const { return portActions_[static_cast<std::size_t>(n)]; }
    QAction* ReleaseAction(int n) const { return releaseActions_[static_cast<std::size_t>(n)]; }

    // AdjustView.
    void SetButtonCaption(int index, const std::string& caption) override;
    void SetButtonEnabled(int index, bool enabled) override;
    void SetDispParaDefault(bool on) override;
    void ClearConverterList(int list) override;
    void AddConverterLine(int list, const std::string& text) override;
    void SetConverterLine(int list, int row, const std::string& text) override;
    void SetProgress(const std::string& text) override;
    void SetDispParaText(const std::string& text) override;
    bool FrameVisible(int frame) override;
    void SetFrameVisible(int frame, bool visible) override;
    void FocusConsole() override;
    void FocusButton(int index) override;
    void Beep() override;
    ConsoleView& Console() override { return *this; }
    // ConsoleView.
    void Clear() override;
    int LineCount() const override;
    void AddLine() override;
    void SetLine(int index, const std::string& text) override;

    // The window height for a screen height, both in twips: 90 % of the screen, at least 6600,
    // and 8500 when 90 % would exceed 9000.
    static int WindowHeightFor(int screenHeight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void FormLayout();
    // The smallest the window may be made: its controls keep apart and the console shows a few
    // lines.
    void KeepControlsApart();
    void TypedOnButton(const QString& text);
    // The port label: "COMn: OPEN" in button-text colour, or "COMn: CLOSE" greyed.
    void ShowPortState();

    frmCom& form_;
    clsCmcRadio& radio_;
    clsCmcQcl3Sequence sequence_;
    std::unique_ptr<clsIndOp_RigZ640> operations_;
    int comPortNo_ = 1;
    int comAutoRelease_ = 0;
    bool firstLayout_ = true;
    std::string typed_;

    QLabel* lblTitle_ = nullptr;
    QLabel* lblProgress_ = nullptr;
    QLabel* lblComBusy_ = nullptr;
    QListWidget* lboConsole_ = nullptr;
    QWidget* consoleFocus_ = nullptr; // the ring around the console while it has the focus
    std::array<QListWidget*, 2> lbo01_{};
    std::array<QPushButton*, 3> cmd00_{};
    std::array<QFrame*, 4> fra01_{};
    std::array<QFrame*, 2> linSepa_{};
    QPlainTextEdit* txtDispPara_ = nullptr;
    std::array<QAction*, 5> portActions_{};    // index 1..4
    std::array<QAction*, 6> releaseActions_{}; // index 0..5
};

} // namespace adj
