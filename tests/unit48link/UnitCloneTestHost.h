#pragma once
#include "unit48/link/UnitCloneHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace unitlinktest {

// The program around the exchange: the image a write sends, the reads it took, its edited flag
// and access code.
class TestHost final : public unitlink::UnitCloneHost {
public:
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
