/*
 * Counts the recent paths and shortens one for display by comparing its folder, as text, with a
 * given folder.
 */
#include "core/cmcRecent.h"

namespace klonra {

namespace {

// The root folder / becomes empty, which equals the folder part of a path such as /x.
std::string_view WithoutTrailingSlash(std::string_view folder)
{
    while (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    return folder;
}

} // namespace

int cmcRecent::Count()
{
    Trim();
    return list_.Count();
}

std::string cmcRecent::DisplayName(int i, std::string_view folder)
{
    if (i < 0 || i >= Count())
        return {};
    const std::string& path = Entries()[static_cast<std::size_t>(i)];
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    const std::string_view entryFolder = WithoutTrailingSlash(std::string_view(path).substr(0, slash));
    if (entryFolder == WithoutTrailingSlash(folder))
        return path.substr(slash + 1);
    return path;
}

} // namespace klonra
