/*
 * Checks that a services scope puts the services it is given in force for the whole process, and
 * that each goes back to its former state when the scope ends. A table describes every service by
 * three functions, so the same loops cover them all: one puts a fake into a bundle, one asks the
 * process for its current service, and one reads the bundle. Services are compared by address. The
 * tests take a snapshot of the process before a scope opens and compare against it afterwards.
 */
#include "platform/Clock.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/PrinterDialogService.h"
#include "platform/SerialPort.h"
#include "platform/ServicesScope.h"
#include "platform/Timer.h"
#include "platform/testing/FakeSerialPort.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/ManualTimerFactory.h"
#include "platform/testing/PlainPrinterDialogService.h"
#include "platform/testing/ScriptedFileDialogService.h"
#include "platform/testing/ScriptedMessageBoxService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One of each service a scope installs.
struct Fakes {
    platform::ManualClock clock;
    platform::ManualTimerFactory timers;
    platform::FakeSerialPortFactory ports;
    platform::ScriptedMessageBoxService boxes;
    platform::ScriptedFileDialogService fileDialogs;
    platform::PlainPrinterDialogService printers;
};

// A service as a scope is given it, as the process finds it, and as the scope reports it.
struct Service {
    // Plain function pointers are enough, as the lambdas in the table capture nothing. The
    // addresses are returned as untyped pointers so that services of unrelated types can share one
    // list.
    const char* name;
    void (*give)(platform::Services& services, Fakes& fakes);
    const void* (*inProcess)();
    const void* (*inForce)(const platform::Services& services);
};

const Service kServices[] = {
    {"clock", [](platform::Services& s, Fakes& f) { s.clock = &f.clock; },
     []() -> const void* { return &platform::CurrentClock(); },
     [](const platform::Services& s) -> const void* { return s.clock; }},
    {"timers", [](platform::Services& s, Fakes& f) { s.timers = &f.timers; },
     []() -> const void* { return &platform::Timers(); },
     [](const platform::Services& s) -> const void* { return s.timers; }},
    {"serial ports", [](platform::Services& s, Fakes& f) { s.serialPorts = &f.ports; },
     []() -> const void* { return &platform::SerialPorts(); },
     [](const platform::Services& s) -> const void* { return s.serialPorts; }},
    {"message boxes", [](platform::Services& s, Fakes& f) { s.boxes = &f.boxes; },
     []() -> const void* { return &platform::MessageBoxes(); },
     [](const platform::Services& s) -> const void* { return s.boxes; }},
    {"file dialogs", [](platform::Services& s, Fakes& f) { s.fileDialogs = &f.fileDialogs; },
     []() -> const void* { return &platform::FileDialogs(); },
     [](const platform::Services& s) -> const void* { return s.fileDialogs; }},
    {"printer dialogs", [](platform::Services& s, Fakes& f) { s.printerDialogs = &f.printers; },
     []() -> const void* { return &platform::PrinterDialogs(); },
     [](const platform::Services& s) -> const void* { return s.printerDialogs; }},
};

// Results follow the order of kServices, so an index into one is valid for the other.
std::vector<const void*> InProcess()
{
    std::vector<const void*> found;
    for (const Service& service : kServices)
        found.push_back(service.inProcess());
    return found;
}

TEST(ServicesScope, InstallsWhatItIsGivenForItsLifetimeAndTheDefaultsStayForTheRest)
{
    Fakes fakes;
    // Taken before any scope exists, so these are the services the process falls back on.
    const std::vector<const void*> defaults = InProcess();
    for (const Service& given : kServices) {
        SCOPED_TRACE(given.name);
        platform::Services services;
        given.give(services, fakes);
        // Read back from the bundle rather than taken from the fake itself: the pointer is then
        // already of the interface type, as the process returns it, and the untyped addresses can
        // be compared.
        const void* const fake = given.inForce(services);
        {
            const platform::ServicesScope scope(services);
            for (std::size_t i = 0; i < std::size(kServices); ++i) {
                SCOPED_TRACE(kServices[i].name);
                // Only the service of this round may change. With "timers" given, entry 1 must be
                // the fake and the other entries the defaults.
                const void* const expected = &kServices[i] == &given ? fake : defaults[i];
                EXPECT_EQ(kServices[i].inProcess(), expected);
                // The scope's own report must agree with the process, also for services that were
                // left null in the bundle.
                EXPECT_EQ(kServices[i].inForce(scope.InForce()), expected);
            }
        }
        // The scope has ended, so the whole list must match again before the next round starts.
        EXPECT_EQ(InProcess(), defaults);
    }
}

TEST(ServicesScope, LeavesAloneWhatItWasNotGiven)
{
    Fakes outer;
    Fakes inner;
    for (const Service& given : kServices) {
        SCOPED_TRACE(given.name);
        // The outer scope gets every service but the one under test, and the inner scope gets just
        // that one. An inner scope that reset the others to their defaults on leaving would be
        // caught.
        platform::Services others;
        for (const Service& service : kServices) {
            if (&service != &given)
                service.give(others, outer);
        }
        const platform::ServicesScope outerScope(others);
        // Taken with the outer scope open, so it holds the outer fakes plus the default of the
        // service under test.
        const std::vector<const void*> before = InProcess();
        platform::Services services;
        given.give(services, inner);
        {
            // Opened and closed at once, because the check is about what remains afterwards.
            const platform::ServicesScope scope(services);
        }
        for (std::size_t i = 0; i < std::size(kServices); ++i)
            EXPECT_EQ(kServices[i].inProcess(), before[i]) << kServices[i].name;
    }
}

TEST(ServicesScope, HandsOnTheDocumentViewerAndNoDialogRunnerUnlessGiven)
{
    std::vector<std::string> opened;
    platform::Services services;
    // Holds a reference to `opened`, which is declared first and so outlives both the bundle and
    // the scope.
    services.documentViewer = [&opened](const std::string& path) {
        opened.push_back(path);
        return true;
    };
    const platform::ServicesScope scope(services);
    EXPECT_TRUE(scope.InForce().OpenDocument("/help/index.html"));
    EXPECT_EQ(opened, std::vector<std::string>{"/help/index.html"});
    // A missing dialog runner is reported as null, not replaced by a default.
    EXPECT_EQ(scope.InForce().dialogs, nullptr);
}

} // namespace
