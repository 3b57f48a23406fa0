// KlonraADJ: adjusts a radio of the OV-Z640 series live over the cloning cable.
#include "adjust/start.h"
#include "platform/SingleInstance.h"
#include "platform/widgets/WidgetServices.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::InstallWidgetServices();
    platform::SingleInstance instance(AdjustProgram::kMutexName);
    if (AdjustProgram::RefuseSecondInstance(instance))
        return 0;
    AdjustProgram program;
    if (!program.Start())
        return 0;
    program.Window().show();
    const int code = QApplication::exec();
    program.Shutdown();
    return code;
}
