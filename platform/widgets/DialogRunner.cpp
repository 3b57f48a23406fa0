#include "platform/widgets/DialogRunner.h"

#include "platform/ServiceSlot.h"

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
constinit ServiceSlot<DialogRunner> g_slot{g_exec};

} // namespace

DialogRunner& Dialogs()
{
    return g_slot.Get();
}

void SetDialogRunner(DialogRunner* runner)
{
    g_slot.Install(runner);
}

void SetDefaultDialogRunner(DialogRunner* runner)
{
    g_slot.SetDefault(runner);
}

} // namespace platform
