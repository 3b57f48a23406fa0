/*
 * Puts the fakes into one service table, keeps it in force through a scope object, and collects
 * what their checks find. The scope also marks whether anything is installed.
 */
#include "tests/support/FakeServices.h"

#include <cstdlib>

namespace testsupport {

// The clock is declared before options_ and so is initialised first; it has to read the parameter.
FakeServices::FakeServices(FakePlatformOptions options) : clock(options.startMs), options_(options) {}

FakeServices::~FakeServices()
{
    Uninstall();
}

void FakeServices::Install(platform::Services own)
{
    platform::Services fakes = std::move(own);
    // Boxes, file dialogs and the viewer replace whatever the derived platform passed; its serial
    // ports survive when fakeSerial is off.
    fakes.boxes = &boxes;
    fakes.fileDialogs = &dialogs;
    fakes.documentViewer = [this](const std::string& path) {
        documents.push_back(path);
        return true;
    };
    if (options_.fakeSerial) {
        fakes.serialPorts = &ports;
        ::setenv("KLONRA_COM1", "/dev/fake1", 1);
        ::setenv("KLONRA_COM2", "/dev/fake2", 1);
    }
    if (options_.manualTime) {
        fakes.timers = &timers;
        fakes.clock = &clock;
    }
    scope_ = std::make_unique<platform::ServicesScope>(std::move(fakes));
}

std::vector<std::string> FakeServices::TakeBoxTexts()
{
    std::vector<std::string> texts;
    for (const platform::MessageBoxRecord& box : boxes.Shown())
        texts.push_back(box.text);
    boxes.ClearShown();
    return texts;
}

void FakeServices::Uninstall()
{
    // A second call does nothing, so the base destructor can follow a derived one that has already
    // uninstalled.
    if (scope_ == nullptr)
        return;
    scope_.reset();
    if (options_.fakeSerial) {
        ::unsetenv("KLONRA_COM1");
        ::unsetenv("KLONRA_COM2");
    }
}

void FakeServices::Ticks(int n, std::uint32_t stepMs)
{
    for (int i = 0; i < n; ++i) {
        // The clock moves first, so timer callbacks see the new time: Ticks(3, 50) from 0 fires at
        // 50, 100 and 150.
        clock.Advance(stepMs);
        timers.FireAll();
    }
}

std::vector<std::string> FakeServices::Problems() const
{
    std::vector<std::string> problems;
    Note(problems, "message boxes", boxes.Verify());
    Note(problems, "file dialogs", dialogs.Verify());
    return problems;
}

void FakeServices::Note(std::vector<std::string>& problems, const char* service, const std::string& found)
{
    if (!found.empty())
        problems.push_back(std::string(service) + ": " + found);
}

} // namespace testsupport
