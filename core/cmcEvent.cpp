/*
 * Views the payload as text up to its first zero byte, or all of it when none exists, without
 * copying.
 */
#include "core/cmcEvent.h"

#include <algorithm>

namespace klonra {

std::string_view cmcEvent::Text() const
{
    const auto* bytes = reinterpret_cast<const char*>(payload.data());
    const auto end = std::find(payload.begin(), payload.end(), std::uint8_t{0});
    return std::string_view(bytes, static_cast<std::size_t>(end - payload.begin()));
}

} // namespace klonra
