#pragma once
#include "core/shared/RecentList.h"

#include <string>
#include <string_view>
#include <vector>

namespace klonra {

// The most-recently-used list of clone files: entry 0 is the most recent; entries are unique.
// Paths are compared exactly, as the file system does.
class cmcRecent {
public:
    explicit cmcRecent(int max) : list_(max) {}

    void Clear() { list_.Clear(); }
    // Drops entries beyond the maximum, then returns the number of entries.
    int Count();
    // Puts the path at the top (removing an equal entry), then trims.
    void InsertTop(std::string_view path) { list_.InsertTop(std::string(path)); }
    // Appends the path (removing an equal entry), then trims; used while loading.
    void Add(std::string_view path) { list_.Append(std::string(path)); }
    void Remove(std::string_view path) { list_.Remove(std::string(path)); }
    // Entry i: its file name alone when it lies in the folder, else the full path; "" when
    // i is not below Count().
    std::string DisplayName(int i, std::string_view folder);
    void Trim() { list_.Trim(); }

    const std::vector<std::string>& Entries() const { return list_.Entries(); }
    int Max() const { return list_.Max(); }

private:
    RecentList<std::string> list_;
};

} // namespace klonra
