#include "platform/widgets/DialogRunner.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>

namespace platform {
namespace {

class ExecDialogRunner final : public DialogRunner {
public:
    int Run(QDialog& dialog) override
    {
        // A dialog asks for input: the arrow over it, even while a busy cursor is set.
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        const int result = dialog.exec();
        QApplication::restoreOverrideCursor();
        return result;
    }
};

ExecDialogRunner g_exec;
DialogRunner* g_default = &g_exec;
DialogRunner* g_runner = nullptr;

} // namespace

DialogRunner& Dialogs()
{
    return g_runner != nullptr ? *g_runner : *g_default;
}

void SetDialogRunner(DialogRunner* runner)
{
    g_runner = runner;
}

void SetDefaultDialogRunner(DialogRunner* runner)
{
    g_default = runner != nullptr ? runner : &g_exec;
}

} // namespace platform
