#pragma once
// The adjust utility's link (serial form, frame driver, exchange sequencer) on a fake serial
// device with manual time, and a host standing in for the main window: it runs the sequencer
// on each tick and shows the error message after a reset, as the window does.
#include "tests/adjust/AdjustHost.h"
#include "adjust/CloneErrMessage.h"
#include "adjust/Common.h"
#include "adjust/SequenceHost.h"
#include "adjust/clsCmcQcl3Sequence.h"
#include "adjust/clsCmcRadio.h"
#include "adjust/frmCom.h"
#include "adjust/frmComHost.h"
#include "platform/Clock.h"
#include "platform/FakeSerialPort.h"
#include "platform/MessageBoxService.h"
#include "platform/Timer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace adjusttest {

// One frame the PC sent, with the line speed it went out at.
struct SentFrame {
    int baud;
    ByteString bytes; // from its first FE to its FD, preamble run included
};

class AdjustLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetSerialPortFactory(&ports_);
        platform::SetTimerFactory(&timers_);
        platform::SetClock(&clock_);
        platform::SetMessageBoxService(&boxes_);
        ::setenv("KLONRA_COM1", "/dev/fake1", 1);
        ::setenv("KLONRA_COM2", "/dev/fake2", 1);
        device().onWrite = [this](const std::uint8_t* b, int n) { Hear(b, n); };
        form_ = std::make_unique<frmCom>();
        radio_.radioNameM = "2622";
        radio_.radionameS = "0100";
        sequence_ = std::make_unique<clsCmcQcl3Sequence>(*form_, radio_, host_);
        host_.sequence = sequence_.get();
        form_->SetHost(&host_);
        form_->EnableTimer(true);
    }
    void TearDown() override
    {
        sequence_.reset();
        form_.reset();
        platform::SetSerialPortFactory(nullptr);
        platform::SetTimerFactory(nullptr);
        platform::SetClock(nullptr);
        platform::SetMessageBoxService(nullptr);
        ::unsetenv("KLONRA_COM1");
        ::unsetenv("KLONRA_COM2");
    }
    platform::FakeSerialDevice& device() { return *ports_.device; }

    // Advances time in heartbeats of 50 ms.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock_.Advance(50);
            timers_.FireAll();
        }
    }
    void RunUntilIdle(int maxTicks = 2000)
    {
        for (int i = 0; i < maxTicks && sequence_->OpRunning(); ++i)
            Ticks(1);
        EXPECT_FALSE(sequence_->OpRunning());
    }

    // What the radio answers to each PC frame (by command byte; E8 by its command).
    void Hear(const std::uint8_t* bytes, int n)
    {
        for (int i = 0; i < n; ++i) {
            pending_.push_back(bytes[i]);
            if (bytes[i] != 0xFD)
                continue;
            const int baud = device().opens.empty() ? 0 : device().opens.back().settings.baud;
            sent_.push_back({baud, pending_});
            const ByteString frame = pending_;
            pending_.clear();
            React(frame);
        }
        if (n > 0 && bytes[n - 1] == 0xFE && std::all_of(bytes, bytes + n, [](std::uint8_t b) { return b == 0xFE; })) {
            const int baud = device().opens.empty() ? 0 : device().opens.back().settings.baud;
            sent_.push_back({baud, ByteString(bytes, bytes + n)});
            pending_.clear();
        }
    }
    void React(const ByteString& frame)
    {
        const auto head = std::find_if(frame.begin(), frame.end(), [](std::uint8_t b) { return b != 0xFE; });
        if (frame.end() - head < 3)
            return;
        const std::uint8_t command = head[2];
        if (command == 0xE0 && answerInfo)
            device().Feed(answerInfo());
        if (command == 0xE2 && answerRead)
            device().Feed(answerRead());
        if (command == 0xE8 && answerAdjust)
            device().Feed(answerAdjust(ByteString(head, frame.end())));
    }

    static ByteString RadioFrame(int command, const ByteString& body)
    {
        ByteString f = {0xFE, 0xFE, 0xEF, 0xEE, static_cast<std::uint8_t>(command)};
        f.insert(f.end(), body.begin(), body.end());
        f.push_back(0xFD);
        return f;
    }
    static ByteString E1(int model1 = 0x26, int model2 = 0x22, int sub1 = 0x01, int byte35 = 0x02)
    {
        ByteString body = {static_cast<std::uint8_t>(model1), static_cast<std::uint8_t>(model2),
                           static_cast<std::uint8_t>(sub1), 0x00, 52};
        for (int i = 1; i < 52; ++i)
            body.push_back(static_cast<std::uint8_t>(i == 35 ? byte35 : 0x30));
        return RadioFrame(0xE1, body);
    }
    static ByteString ImageFrames(int frames, int firstSkipped = -1)
    {
        ByteString out;
        int sent = 0;
        for (int k = 0; k < frames; ++k) {
            if (k == firstSkipped)
                continue;
            const int a = k * 16;
            std::string body = ByteToHex(a >> 8) + ByteToHex(a) + "10";
            int sum = (a >> 8) + (a & 0xFF) + 16;
            for (int i = 0; i < 16; ++i) {
                const int v = (a + i) & 0xFF;
                body += ByteToHex(v);
                sum += v;
            }
            body += ByteToHex(-sum);
            const ByteString f = RadioFrame(0xE4, ByteString(body.begin(), body.end()));
            out.insert(out.end(), f.begin(), f.end());
            ++sent;
        }
        (void)sent;
        const std::string end = "OvekClone" + ByteToHex(frames);
        const ByteString e5 = RadioFrame(0xE5, ByteString(end.begin(), end.end()));
        out.insert(out.end(), e5.begin(), e5.end());
        return out;
    }

    std::function<ByteString()> answerInfo = [] { return E1(); };
    std::function<ByteString()> answerRead = [] { return ImageFrames(480); };
    std::function<ByteString(const ByteString&)> answerAdjust;

    platform::FakeSerialPortFactory ports_;
    platform::ManualTimerFactory timers_;
    platform::ManualClock clock_{10000};
    platform::ScriptedMessageBoxService boxes_;
    clsCmcRadio radio_;
    Host host_;
    std::unique_ptr<frmCom> form_;
    std::unique_ptr<clsCmcQcl3Sequence> sequence_;
    std::vector<SentFrame> sent_;
    ByteString pending_;
};

} // namespace adjusttest
