#include "tests/support/PlainFakePlatform.h"

#include "platform/Clock.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/PrinterDialogService.h"
#include "platform/SerialPort.h"
#include "platform/Timer.h"

#include <cstdlib>

namespace testsupport {

PlainFakePlatform::PlainFakePlatform(std::uint32_t startMs) : clock(startMs)
{
    services_.clock = &clock;
    services_.timers = &timers;
    services_.serialPorts = &ports;
    services_.boxes = &boxes;
    services_.fileDialogs = &dialogs;
    services_.printerDialogs = &printers;
    services_.documentViewer = [this](const std::string& path) {
        documents.push_back(path);
        return true;
    };
    platform::SetClock(&clock);
    platform::SetTimerFactory(&timers);
    platform::SetSerialPortFactory(&ports);
    platform::SetMessageBoxService(&boxes);
    platform::SetFileDialogService(&dialogs);
    platform::SetPrinterDialogService(&printers);
    ::setenv("KLONRA_COM1", "/dev/fake1", 1);
    ::setenv("KLONRA_COM2", "/dev/fake2", 1);
}

PlainFakePlatform::~PlainFakePlatform()
{
    platform::SetClock(nullptr);
    platform::SetTimerFactory(nullptr);
    platform::SetSerialPortFactory(nullptr);
    platform::SetMessageBoxService(nullptr);
    platform::SetFileDialogService(nullptr);
    platform::SetPrinterDialogService(nullptr);
    ::unsetenv("KLONRA_COM1");
    ::unsetenv("KLONRA_COM2");
}

void PlainFakePlatform::Ticks(int n, std::uint32_t stepMs)
{
    for (int i = 0; i < n; ++i) {
        clock.Advance(stepMs);
        timers.FireAll();
    }
}

} // namespace testsupport
