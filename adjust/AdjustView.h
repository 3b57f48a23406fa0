#pragma once
#include <string>

namespace adj {

class ConsoleView;

// The controls of the main window that the adjust operations fill and show: the command
// buttons cmd00(0..2), the converter lists lbo01(0) (A/D) and lbo01(1) (D/A), the read
// progress, the parameter text and the four frames fra01(0..3).
class AdjustView {
public:
    virtual ~AdjustView() = default;
    virtual void SetButtonCaption(int index, const std::string& caption) = 0;
    virtual void SetButtonEnabled(int index, bool enabled) = 0;
    // Disp para is the default and the cancel button while the parameter text shows.
    virtual void SetDispParaDefault(bool on) = 0;
    virtual void ClearConverterList(int list) = 0;
    virtual void AddConverterLine(int list, const std::string& text) = 0;
    virtual void SetConverterLine(int list, int row, const std::string& text) = 0;
    virtual void SetProgress(const std::string& text) = 0;
    virtual void SetDispParaText(const std::string& text) = 0;
    virtual bool FrameVisible(int frame) = 0;
    virtual void SetFrameVisible(int frame, bool visible) = 0;
    virtual void FocusConsole() = 0;
    virtual void FocusButton(int index) = 0;
    virtual void Beep() = 0;
    virtual ConsoleView& Console() = 0;
};

} // namespace adj
