// KlonraXU42: programmes the XU-42 option unit over the cloning cable.
#include "platform/widgets/WidgetServices.h"
#include "unit42/start.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::InstallWidgetServices();
    return xu42::Main();
}
