#pragma once
#include <string>
#include <string_view>

// A menu caption takes "&" as the mark of its shortcut letter; a file name's own "&" is doubled
// so that it shows as it is.
inline std::string MenuText(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '&')
            escaped += '&';
        escaped += c;
    }
    return escaped;
}
