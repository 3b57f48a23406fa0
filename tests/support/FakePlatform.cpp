#include "tests/support/FakePlatform.h"

#include "platform/Clock.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/PrinterDialogService.h"
#include "platform/SerialPort.h"
#include "platform/Timer.h"
#include "platform/widgets/DocumentViewer.h"

#include <cstdlib>

namespace testsupport {

FakePlatform::FakePlatform(FakePlatformOptions options) : clock(options.startMs), options_(options)
{
    platform::SetMessageBoxService(&boxes);
    platform::SetFileDialogService(&dialogs);
    platform::SetPrinterDialogService(&printers);
    platform::SetDialogRunner(&forms);
    platform::SetDocumentViewer([this](const std::string& path) {
        documents.push_back(path);
        return true;
    });
    if (options_.fakeSerial) {
        platform::SetSerialPortFactory(&ports);
        ::setenv("KLONRA_COM1", "/dev/fake1", 1);
        ::setenv("KLONRA_COM2", "/dev/fake2", 1);
    } else {
        platform::SetSerialPortFactory(&realPorts);
    }
    if (options_.manualTime) {
        platform::SetTimerFactory(&timers);
        platform::SetClock(&clock);
    }
}

FakePlatform::~FakePlatform()
{
    platform::SetMessageBoxService(nullptr);
    platform::SetFileDialogService(nullptr);
    platform::SetPrinterDialogService(nullptr);
    platform::SetDialogRunner(nullptr);
    platform::SetDocumentViewer({});
    platform::SetSerialPortFactory(nullptr);
    if (options_.fakeSerial) {
        ::unsetenv("KLONRA_COM1");
        ::unsetenv("KLONRA_COM2");
    }
    if (options_.manualTime) {
        platform::SetTimerFactory(nullptr);
        platform::SetClock(nullptr);
    }
}

void FakePlatform::Ticks(int n, std::uint32_t stepMs)
{
    for (int i = 0; i < n; ++i) {
        clock.Advance(stepMs);
        timers.FireAll();
    }
}

} // namespace testsupport
