#include "tests/adjust/AdjustLinkFixture.h"

namespace {

using namespace adj;

using namespace adjusttest;

TEST_F(AdjustLinkTest, OpeningUsesTheFormsSpeedAndPort)
{
    form_->set_comPortNum(2);
    form_->set_comOpen(true);
    ASSERT_EQ(device().opens.size(), 1u);
    EXPECT_EQ(device().opens[0].path, "/dev/fake2");
    EXPECT_EQ(device().opens[0].settings.baud, 9600);
    EXPECT_TRUE(device().opens[0].settings.dtr);
    EXPECT_TRUE(device().opens[0].settings.rts);

    form_->set_comOpen(true); // already open: not reopened
    EXPECT_EQ(device().opens.size(), 1u);

    form_->HighSpeedBRatioSet();
    EXPECT_FALSE(form_->comOpen());
    EXPECT_EQ(form_->comPortNum(), 1);
    form_->set_comOpen(true);
    EXPECT_EQ(device().opens.back().settings.baud, 38400);
    EXPECT_EQ(form_->MsCom.Settings, "38400,N,8,1");

    form_->set_comPortNum(11); // only 1 to 10
    EXPECT_EQ(form_->comPortNum(), 1);
}

// The next exchange starts on a line that stays open while an answer is still coming in: the
// answer is cut whole, so one that came out of step is seen. A line opened anew starts clean.
TEST_F(AdjustLinkTest, AnAnswerComingInAsTheNextExchangeStartsIsCutWhole)
{
    const ByteString answer = {0xFE, 0xFE, 0xEF, 0xEE, 0xE8, 0x26, 0x22, 0x01, 0x00, 0x03, 0x38, 0x30, 0xFD};
    const ByteString head(answer.begin(), answer.begin() + 7);
    const ByteString tail(answer.begin() + 7, answer.end());
    form_->set_comOpen(true);
    device().Feed(head);
    Ticks(1);
    form_->set_comOpen(true); // already open
    device().Feed(tail);
    Ticks(1);
    EXPECT_EQ(form_->qcl3D.OutOfStepAnswers(), 1);

    device().Feed(head);
    Ticks(1);
    form_->set_comOpen(false);
    form_->set_comOpen(true);
    device().Feed(tail);
    Ticks(1);
    EXPECT_EQ(form_->qcl3D.OutOfStepAnswers(), 1);
}

TEST_F(AdjustLinkTest, AReceiveOverflowGivesOneMessage)
{
    form_->set_comOpen(true);
    device().Feed(ByteString(40000, 0x41));
    Ticks(1);
    EXPECT_FALSE(form_->comOpen());
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].substr(0, 20), "COM buffer overflow.");
    EXPECT_FALSE(form_->errOverflow) << "the error state is reset before the box";
    Ticks(5);
    EXPECT_EQ(host_.messages.size(), 1u);
}

// Connected, nothing sent: a line that stays quiet changes nothing however long; one that
// hangs up gets the failed write's treatment at once: one message, the port closed.
TEST_F(AdjustLinkTest, ALineThatHangsUpWhileNothingIsSentIsReportedAtOnce)
{
    sequence_->easyCloneRead();
    RunUntilIdle();
    ASSERT_TRUE(host_.messages.empty());
    const std::size_t written = device().written.size();
    Ticks(60 * 1000 / frmCom::kHeartbeatMs);
    EXPECT_TRUE(form_->comOpen()) << "a quiet line";
    EXPECT_TRUE(host_.messages.empty());

    device().hungUp = true;
    Ticks(1);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].substr(0, host_.messages[0].find('\r')), "No answer from transceiver.");
    EXPECT_FALSE(form_->comOpen());
    Ticks(100);
    EXPECT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(device().written.size(), written) << "nothing was sent";
}

TEST_F(AdjustLinkTest, AModalBoxDoesNotReenterTheHeartbeat)
{
    // The host's box runs a nested loop in which the timers fire again.
    int nested = 0;
    struct Reentering : platform::MessageBoxService {
        std::function<void()> during;
        platform::MessageBoxAnswer Show(const std::string&, const std::string&, unsigned, QWidget*) override
        {
            during();
            return platform::IDOK;
        }
    } box;
    box.during = [&] {
        ++nested;
        Ticks(3);
    };
    platform::SetMessageBoxService(&box);
    radio_sim_->answerInfo = {};
    sequence_->easyCloneRead();
    Ticks(30);
    platform::SetMessageBoxService(&fakes_.boxes);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(host_.messages.size(), 1u);
}

} // namespace
