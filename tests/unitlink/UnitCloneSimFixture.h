#pragma once
// The option-unit exchange on a real (pseudo-terminal) port against the simulated unit, under a
// running event loop, with the progress window's modal loop.
#include "unitlink/clsCmcClone.h"

#include "adjust/profile/Common.h"
#include "tests/sim/SimUnit.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/support/WaitUntil.h"
#include "tests/unitlink/UnitCloneTestHost.h"

#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace unitlinktest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes WordBytes(const std::vector<std::uint16_t>& words)
{
    Bytes bytes;
    for (const std::uint16_t word : words) {
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    return bytes;
}

inline bool EndsWith(const Bytes& bytes, const Bytes& tail)
{
    return bytes.size() >= tail.size() &&
           std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

// The program's progress window's modal loop as a queued dialog action (fakes_.forms.Queue):
// the window runs until the exchange closes it. An exchange that never ends fails the test,
// and the window is closed for it.
inline int RunProgressLoop(QDialog& dialog)
{
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, &dialog, [&dialog] {
        ADD_FAILURE() << "the exchange did not end";
        dialog.done(QDialog::Rejected);
    });
    safety.start(testsupport::kWaitLimitMs);
    return dialog.exec();
}

class UnitCloneSimTest : public testsupport::FakePlatformTest {
protected:
    UnitCloneSimTest() : FakePlatformTest({.fakeSerial = false, .manualTime = false}) {}
    ~UnitCloneSimTest() override { ::unsetenv("KLONRA_COM1"); }

    void Start(sim::SimUnitOptions options)
    {
        const bool xu48 = options.model == sim::SimUnitModel::Xu48;
        xu48_ = xu48;
        unit_ = std::make_unique<sim::SimUnit>(std::move(options));
        std::string error;
        ASSERT_TRUE(unit_->Start(&error)) << error;
        ::setenv("KLONRA_COM1", unit_->DevicePath().c_str(), 1);
        config_ = xu48 ? unitlink::Xu48CloneConfig() : unitlink::Xu42CloneConfig();
        clone_ = std::make_unique<unitlink::clsCmcClone>(host_, config_);
    }

    // Runs one exchange to its end under the progress window's modal loop (a write confirmed).
    void Run(const std::string& kind)
    {
        if (kind != "Read")
            fakes_.boxes.QueueAnswer(platform::IDOK);
        host_.whileProgress.push_back([this] {
            QEventLoop loop;
            host_.onCloseProgress = [&loop] { loop.quit(); };
            QTimer safety;
            safety.setSingleShot(true);
            QObject::connect(&safety, &QTimer::timeout, &loop, [&loop] {
                ADD_FAILURE() << "the exchange did not end";
                loop.quit();
            });
            safety.start(testsupport::kWaitLimitMs);
            loop.exec();
            host_.onCloseProgress = nullptr;
            lastValue_ = host_.progressValue;
        });
        clone_->CloneStart(kind);
        EXPECT_FALSE(clone_->Clone_Running());
        EXPECT_FALSE(clone_->Com().MsCom.PortOpen()) << "the port is closed at the end";
    }

    // Every byte the unit heard from the program, once the program has closed its port. The
    // unit's I/O thread may lag behind that close; a marker sent down the line afterwards
    // comes behind all the program sent, so once the unit has heard the marker it has heard
    // everything. (The line is opened bare: opening it as a port would flush what the unit
    // has not taken yet.)
    Bytes HeardToTheEnd()
    {
        const Bytes marker = {0x00, 0x7F, 0x00, 0x7F};
        const int line = ::open(unit_->DevicePath().c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(line, 0) << std::strerror(errno);
        EXPECT_EQ(::write(line, marker.data(), marker.size()), static_cast<ssize_t>(marker.size()));
        const bool heard = testsupport::WaitUntil([&] { return EndsWith(unit_->Heard(), marker); });
        ::close(line);
        Bytes bytes = unit_->Heard();
        if (!heard) {
            ADD_FAILURE() << "the unit did not hear the marker";
            return bytes;
        }
        bytes.resize(bytes.size() - marker.size());
        return bytes;
    }

    // The last box, a write's confirmation aside.
    std::string Box() const
    {
        const auto& shown = fakes_.boxes.Shown();
        return shown.empty() || shown.back().Buttons() == platform::MB_OKCANCEL ? "" : shown.back().text;
    }
    // The abort burst of the unit's programmer: a run of FE, then eight end frames (the XU-48's
    // without their own FE FE).
    Bytes Burst() const
    {
        std::string hex(xu48_ ? 24 : 20, 'F');
        for (std::size_t i = 1; i < hex.size(); i += 2)
            hex[i] = 'E';
        for (int i = 0; i < 8; ++i)
            hex += std::string(xu48_ ? "" : "FEFE") + "EEEFE82024000001FD";
        return HexToBytes(hex);
    }

    TestHost host_;
    bool xu48_ = true;
    unitlink::UnitCloneConfig config_;
    std::unique_ptr<sim::SimUnit> unit_;
    std::unique_ptr<unitlink::clsCmcClone> clone_;
    int lastValue_ = -1;
};

} // namespace unitlinktest
