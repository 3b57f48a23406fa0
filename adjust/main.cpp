// KlonraADJ: adjusts a radio of the OV-Z640 series live over the cloning cable.
#include "adjust/start.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return Main();
}
