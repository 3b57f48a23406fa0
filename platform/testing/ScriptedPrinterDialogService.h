#pragma once
#include "platform/PrinterDialogService.h"

#include <deque>
#include <optional>
#include <string>

namespace platform {

// Printers for tests: the system has a printer unless the test says otherwise, and each
// set-up dialog answers from a queue: a PDF file that the printer writes, at a resolution,
// or none for Cancel. A dialog without a queued answer is recorded as unscripted and
// cancelled.
class ScriptedPrinterDialogService final : public PrinterDialogService {
public:
    struct Choice {
        std::string pdfPath;
        int dotsPerInch = 300;
    };

    bool HasPrinter() override { return hasPrinter_; }
    bool SetUp(QPrinter& printer, QWidget* owner) override;

    void SetHasPrinter(bool has) { hasPrinter_ = has; }
    void QueueAnswer(std::optional<Choice> choice) { answers_.push_back(std::move(choice)); }
    int Shown() const { return shown_; }
    // Empty when every queued answer was used and no dialog went unscripted; else what is wrong.
    std::string Verify() const;

private:
    bool hasPrinter_ = true;
    std::deque<std::optional<Choice>> answers_;
    int shown_ = 0;
    int unscripted_ = 0;
};

} // namespace platform
