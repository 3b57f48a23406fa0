#pragma once
// The platform services under the adjust utility, faked while the object lives: serial devices
// behind KLONRA_COM1 and KLONRA_COM2, timers and a clock moved by hand, and scripted message
// boxes.
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"
#include "platform/Timer.h"
#include "platform/testing/FakeSerialPort.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/ManualTimerFactory.h"
#include "platform/testing/ScriptedMessageBoxService.h"

#include <cstdint>
#include <cstdlib>

namespace adjusttest {

class FakeAdjustPlatform {
public:
    explicit FakeAdjustPlatform(std::uint32_t startMs) : clock(startMs)
    {
        platform::SetSerialPortFactory(&ports);
        platform::SetTimerFactory(&timers);
        platform::SetClock(&clock);
        platform::SetMessageBoxService(&boxes);
        ::setenv("KLONRA_COM1", "/dev/fake1", 1);
        ::setenv("KLONRA_COM2", "/dev/fake2", 1);
    }
    ~FakeAdjustPlatform()
    {
        platform::SetSerialPortFactory(nullptr);
        platform::SetTimerFactory(nullptr);
        platform::SetClock(nullptr);
        platform::SetMessageBoxService(nullptr);
        ::unsetenv("KLONRA_COM1");
        ::unsetenv("KLONRA_COM2");
    }
    FakeAdjustPlatform(const FakeAdjustPlatform&) = delete;
    FakeAdjustPlatform& operator=(const FakeAdjustPlatform&) = delete;

    // Advances time in heartbeats of 50 ms.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.Advance(50);
            timers.FireAll();
        }
    }

    platform::FakeSerialPortFactory ports;
    platform::ManualTimerFactory timers;
    platform::ManualClock clock;
    platform::ScriptedMessageBoxService boxes;
};

} // namespace adjusttest
