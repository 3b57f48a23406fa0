#pragma once
#include "platform/testing/PlainPrinterDialogService.h"
#include "tests/support/FakeServices.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The platform services of a test of plain logic, without a window library: every fake of
// FakeServices, installed while the object lives. Whether there is a printer is scripted, but
// its set-up dialog and our own modal dialogs need windows: a test that brings one up fails,
// and Services() has no dialog runner (code that asks for it stops the test). Tests usually get
// one from PlainFakePlatformTest, which also checks the boxes.
class PlainFakePlatform final : public FakeServices {
public:
    explicit PlainFakePlatform(std::uint32_t startMs = 0);
    ~PlainFakePlatform() override;

    platform::PlainPrinterDialogService printers;

    std::vector<std::string> Problems() const override;
};

} // namespace testsupport
