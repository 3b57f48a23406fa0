#include "core/cmcRecent.h"

#include <algorithm>

namespace {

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
    return static_cast<int>(entries_.size());
}

void cmcRecent::InsertTop(std::string_view path)
{
    Remove(path);
    entries_.insert(entries_.begin(), std::string(path));
    Trim();
}

void cmcRecent::Add(std::string_view path)
{
    Remove(path);
    entries_.emplace_back(path);
    Trim();
}

void cmcRecent::Remove(std::string_view path)
{
    std::erase(entries_, path);
}

std::string cmcRecent::DisplayName(int i, std::string_view folder)
{
    if (i < 0 || i >= Count())
        return {};
    const std::string& path = entries_[static_cast<std::size_t>(i)];
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    const std::string_view entryFolder = WithoutTrailingSlash(std::string_view(path).substr(0, slash));
    if (entryFolder == WithoutTrailingSlash(folder))
        return path.substr(slash + 1);
    return path;
}

void cmcRecent::Trim()
{
    if (static_cast<int>(entries_.size()) > std::max(max_, 0))
        entries_.resize(static_cast<std::size_t>(std::max(max_, 0)));
}
