#pragma once
#include <string_view>

namespace platform {

// Text measurement in a drawing surface's current font, in pixels.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual int TextWidth(std::string_view text) const = 0;
    virtual int TextHeight(std::string_view text) const = 0;
};

} // namespace platform
