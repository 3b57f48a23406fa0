#pragma once
// The adjust utility's link (serial form, frame driver, exchange sequencer) on a fake serial
// device with manual time, and a host standing in for the main window: it runs the sequencer
// on each tick and shows the error message after a reset, as the window does.
#include "tests/adjust/AdjustHost.h"
#include "tests/adjust/ScriptedRadio.h"
#include "adjust/CloneErrMessage.h"
#include "adjust/Common.h"
#include "adjust/SequenceHost.h"
#include "adjust/clsCmcQcl3Sequence.h"
#include "adjust/clsCmcRadio.h"
#include "adjust/frmCom.h"
#include "adjust/frmComHost.h"
#include "platform/MessageBoxService.h"
#include "tests/support/FakePlatformTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace adjusttest {

using namespace adj;

class AdjustLinkTest : public testsupport::FakePlatformTest {
protected:
    AdjustLinkTest() : FakePlatformTest({.startMs = 10000}) {}
    void SetUp() override
    {
        radio_sim_ = std::make_unique<ScriptedRadio>(device());
        radio_sim_->answerRead = [] { return ImageFrames(480); };
        radio_sim_->answerAdjust = {};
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
    }
    platform::FakeSerialDevice& device() { return fakes_.device(); }

    void Ticks(int n) { fakes_.Ticks(n, frmCom::kHeartbeatMs); }
    void RunUntilIdle(int maxTicks = 2000)
    {
        for (int i = 0; i < maxTicks && sequence_->OpRunning(); ++i)
            Ticks(1);
        EXPECT_FALSE(sequence_->OpRunning());
    }

    static ByteString RadioFrame(int command, const ByteString& body)
    {
        return ScriptedRadio::RadioFrame(command, body);
    }
    static ByteString E1(int model1 = 0x26, int model2 = 0x22, int sub1 = 0x01, int byte35 = 0x02)
    {
        return ScriptedRadio::E1(model1, model2, sub1, byte35);
    }
    static ByteString ImageFrames(int frames, int skipped = -1)
    {
        return ScriptedRadio::ImageFrames(ScriptedRadio::Pattern(), frames, skipped);
    }

    clsCmcRadio radio_;
    Host host_;
    std::unique_ptr<frmCom> form_;
    std::unique_ptr<clsCmcQcl3Sequence> sequence_;
    std::unique_ptr<ScriptedRadio> radio_sim_;
};

} // namespace adjusttest
