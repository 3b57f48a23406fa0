/*
 * SetUp routes serial ports through the test factory, starts the radio, names its device in
 * KLONRA_COM1 and sets up the driver. Info, Read and Write then start an operation with a new
 * Record callback, let Wait run until the driver is idle, and return the code left in outcome_,
 * where a test finds the other results.
 */
#pragma once
// The clone driver on a real (pseudo-terminal) serial port against the simulated radio,
// under a running event loop: what a clone read or write does on the wire, end to end.
#include "core/cmcCloneDrv.h"

#include "core/cmcEeprom.h"
#include "platform/SerialPort.h"
#include "tests/sim/SimRadio.h"
#include "tests/support/SimPtySerialPort.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace klonra;

namespace linktest {

using sim::SimFault;

// The entry whose start lies past its end closes the list. The range covers 7680 of the image's
// 8192 bytes, so tests compare only those.
inline const cmcRange kCloneRange[] = {{0, 7679}, {1, 0}};

struct Outcome {
    // Stays -1 if the completion never runs.
    int code = -1;
    std::string portError;
    int calls = 0;
    int value1 = 0;
    int infoLength = 0;
    cmcEeprom image;
};

class CloneLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetSerialPortFactory(&ports_);
        std::string error;
        ASSERT_TRUE(radio_.Start(&error)) << error;
        ::setenv("KLONRA_COM1", radio_.DevicePath().c_str(), 1);
        drv_.SetIds(0x2622, 0);
        drv_.SetImageSize(8192);
        Link(false);
    }
    void TearDown() override
    {
        ::unsetenv("KLONRA_COM1");
        // The factory is a member of this fixture, so the platform must let go of it before it is
        // destroyed.
        platform::SetSerialPortFactory(nullptr);
    }

    // The links of the clone manager: normal speed works at 9600, high speed at 38400.
    void Link(bool high)
    {
        // The script opens with the speed the link does not work at: Link(true) sends its command,
        // with "30", at 9600 and then works at 38400. The digits 26220000 match the ids given in
        // SetUp.
        const std::string e8 = " EEEF E8 26220000 01 " + std::string(high ? "30" : "33") + "46 FD";
        std::string script = high ? "(9600,N,8,1)" : "(38400,N,8,1)";
        for (int i = 0; i < 20; ++i)
            script += "FE";
        drv_.SetWakeUpScript(script + e8);
        drv_.SetPort(1, high ? "38400,N,8,1" : "9600,N,8,1");
        drv_.SetCommandPreamble(high ? 48 : 12);
        drv_.SetDataPreamble(high ? 12 : 0);
    }

    cmcCloneCompletion Record()
    {
        // Clears the last operation's results, so that calls counts this one alone.
        outcome_ = Outcome();
        return [this](void*, dst_CDrv_Result* r) {
            ++outcome_.calls;
            outcome_.code = r->result;
            outcome_.portError = r->portError;
            outcome_.value1 = r->value1;
            outcome_.infoLength = r->infoData.Length();
            outcome_.image = r->image;
        };
    }
    void Wait()
    {
        // A failed assertion leaves only Wait; the caller still returns outcome_.code.
        ASSERT_TRUE(testsupport::WaitUntil([this] { return !drv_.IsBusy(); }));
        EXPECT_EQ(outcome_.calls, 1);
        EXPECT_FALSE(drv_.Comm().IsOpen()) << "the port is always closed at the end";
    }
    int Info()
    {
        EXPECT_TRUE(drv_.StartInfo(Record(), nullptr));
        Wait();
        return outcome_.code;
    }
    int Read()
    {
        EXPECT_TRUE(drv_.StartRead(kCloneRange, Record(), nullptr));
        Wait();
        return outcome_.code;
    }
    int Write(const cmcEeprom& image)
    {
        EXPECT_TRUE(drv_.StartWrite(image, kCloneRange, Record(), nullptr));
        Wait();
        return outcome_.code;
    }
    static cmcEeprom Pattern(int seed)
    {
        cmcEeprom image;
        image.Resize(8192);
        // Neighbouring bytes differ, and two seeds below 256 differ at every address: with seed 5,
        // address 0 holds 5 and address 36 holds 1 (257 cut to a byte).
        for (int a = 0; a < 8192; ++a)
            image.SetByte(a, static_cast<std::uint8_t>((a * 7 + seed) & 0xFF));
        return image;
    }

    testsupport::SimPtySerialPortFactory ports_;
    sim::SimRadio radio_;
    cmcCloneDrv drv_;
    Outcome outcome_;
};

} // namespace linktest
