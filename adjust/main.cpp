// KlonraADJ: adjusts a radio of the OV-Z640 series live over the cloning cable.
#include "adjust/start.h"
#include "platform/widgets/WidgetServices.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::InstallWidgetServices();
    return adj::Main();
}
