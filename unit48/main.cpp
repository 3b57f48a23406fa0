// KlonraXU48: programmes the XU-48 option unit over the cloning cable.
#include "platform/widgets/WidgetServices.h"
#include "unit48/start.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::InstallWidgetServices();
    return xu48::Main();
}
