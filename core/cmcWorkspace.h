#pragma once
#include "core/ImageSpan.h"

#include <cstdint>

namespace klonra {

// What the core reads of the editor's state: the working image (8192 bytes, never moved
// while the program runs) and the current model type (0 LMR, 1 PMR). The editor implements
// it; tests use a fake.
class cmcWorkspace {
public:
    static constexpr int kImageSize = 8192;

    virtual ~cmcWorkspace() = default;
    virtual std::uint8_t* WorkingImage() = 0;
    virtual int ModelType() const = 0;
};

// The working image of a workspace, as bytes with their count.
inline ImageSpan WorkingImageOf(cmcWorkspace& workspace)
{
    return ImageSpan(workspace.WorkingImage(), cmcWorkspace::kImageSize);
}

} // namespace klonra
