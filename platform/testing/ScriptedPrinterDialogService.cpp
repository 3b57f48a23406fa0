/*
 * Answers printer set-up dialogs from a queue, turning a chosen answer into settings on the
 * caller's printer so that it writes a PDF file.
 */
#include "platform/testing/ScriptedPrinterDialogService.h"

#include "platform/QtText.h"

#include <QPrinter>

namespace platform {

bool ScriptedPrinterDialogService::SetUp(QPrinter& printer, QWidget*)
{
    ++shown_;
    if (answers_.empty()) {
        ++unscripted_;
        return false;
    }
    const std::optional<Choice> choice = std::move(answers_.front());
    answers_.pop_front();
    // A scripted Cancel has used up its answer and leaves the printer's settings as they were.
    if (!choice)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PathToQString(choice->pdfPath));
    printer.setResolution(choice->dotsPerInch);
    return true;
}

std::string ScriptedPrinterDialogService::Verify() const
{
    std::string problems;
    if (!answers_.empty())
        problems += std::to_string(answers_.size()) + " printer set-up answer(s) left unused";
    // Both problems can hold at once, when an answer is queued after a dialog found the queue
    // empty.
    if (unscripted_ > 0)
        problems +=
            (problems.empty() ? "" : "; ") + std::to_string(unscripted_) + " unscripted printer set-up dialog(s)";
    return problems;
}

} // namespace platform
