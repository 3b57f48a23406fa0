#pragma once
#include "core/cmcContext.h"
#include "core/cmcWorkspace.h"

#include <array>
#include <cstdint>

namespace testsupport {

// A working image and model type for core code under test; installs itself in the core
// context for its lifetime.
class FakeWorkspace final : public klonra::cmcWorkspace {
public:
    FakeWorkspace() { klonra::CoreContext().workspace = this; }
    ~FakeWorkspace() override { klonra::CoreContext().workspace = nullptr; }

    std::uint8_t* WorkingImage() override { return image.data(); }
    int ModelType() const override { return modelType; }

    // Bank b's channel count, big-endian at bytes 400 + 2b.
    void SetBankCount(int b, int count)
    {
        image[static_cast<std::size_t>(400 + 2 * b)] = static_cast<std::uint8_t>(count >> 8);
        image[static_cast<std::size_t>(401 + 2 * b)] = static_cast<std::uint8_t>(count);
    }

    std::array<std::uint8_t, kImageSize> image{};
    int modelType = 0;
};

} // namespace testsupport
