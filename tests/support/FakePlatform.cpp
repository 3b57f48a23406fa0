#include "tests/support/FakePlatform.h"

#include <cstdlib>

namespace testsupport {

FakePlatform::FakePlatform(FakePlatformOptions options) : clock(options.startMs), options_(options)
{
    platform::Services fakes;
    fakes.boxes = &boxes;
    fakes.fileDialogs = &dialogs;
    fakes.printerDialogs = &printers;
    fakes.dialogs = &forms;
    fakes.documentViewer = [this](const std::string& path) {
        documents.push_back(path);
        return true;
    };
    if (options_.fakeSerial) {
        fakes.serialPorts = &ports;
        ::setenv("KLONRA_COM1", "/dev/fake1", 1);
        ::setenv("KLONRA_COM2", "/dev/fake2", 1);
    } else {
        fakes.serialPorts = &realPorts;
    }
    if (options_.manualTime) {
        fakes.timers = &timers;
        fakes.clock = &clock;
    }
    scope_ = std::make_unique<platform::ServicesScope>(std::move(fakes));
    windowScope_ = std::make_unique<platform::WindowServicesScope>(scope_->InForce());
}

FakePlatform::~FakePlatform()
{
    windowScope_.reset();
    scope_.reset();
    if (options_.fakeSerial) {
        ::unsetenv("KLONRA_COM1");
        ::unsetenv("KLONRA_COM2");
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
