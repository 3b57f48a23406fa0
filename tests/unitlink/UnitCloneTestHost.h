#pragma once
#include "unitlink/UnitCloneHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace unitlinktest {

// The program around the exchange: the image a write sends, the reads it took, its edited flag
// and access code, and the progress it shows. Each exchange that shows its progress runs the
// next queued action in its place (the modal loop's stand-in), which plays the exchange on and
// returns once it has ended; progress shown without one fails the test.
class TestHost final : public unitlink::UnitCloneHost {
public:
    ~TestHost() override
    {
        EXPECT_TRUE(whileProgress.empty()) << whileProgress.size() << " progress action(s) left unused";
    }

    void RunProgress(int /*barLeftTwips*/, int /*barMarginTwips*/) override
    {
        ++progressRuns;
        progressValue = 0;
        progressClosed = false;
        if (whileProgress.empty()) {
            ADD_FAILURE() << "the progress was shown without a queued action";
            return;
        }
        const std::function<void()> action = std::move(whileProgress.front());
        whileProgress.pop_front();
        action();
    }
    void ShowProgress(int value) override { progressValue = value; }
    void CloseProgress() override
    {
        progressClosed = true;
        if (onCloseProgress)
            onCloseProgress();
    }

    std::vector<std::uint8_t> ImageToWrite() override { return image; }
    void TakeReadImage(const std::vector<std::uint8_t>& bytes) override { taken.push_back(bytes); }
    bool IsEdited() override { return edited; }
    std::string AccessCodeText() override { return code; }
    QWidget* MainWindow() override { return nullptr; }
    void ShowComPort(int port) override { shownPort = port; }

    std::vector<std::uint8_t> image;
    std::vector<std::vector<std::uint8_t>> taken;
    bool edited = false;
    std::string code = "70958";
    int shownPort = 0;
    std::deque<std::function<void()>> whileProgress;
    std::function<void()> onCloseProgress;
    int progressRuns = 0;
    int progressValue = -1; // the last value shown
    bool progressClosed = false;
};

// The text of a box with the check list under a headline, and of one with an error item.
inline std::string CheckListBox(const std::string& headline)
{
    return headline + "\r\n\r\nCheck the following:\r\n\r\n- The COM port settings.\r\n- Cloning cable connections.\r\n"
                      "- Transceiver power is ON.\r\n";
}

inline std::string ErrorBox(const std::string& item)
{
    return "Error:\r\n\r\n" + item + "\r\n";
}

} // namespace unitlinktest
