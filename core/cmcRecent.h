#pragma once
#include <string>
#include <string_view>
#include <vector>

// The most-recently-used list of files: entry 0 is the most recent; entries are unique.
// Paths are compared exactly, as the file system does.
class cmcRecent {
public:
    explicit cmcRecent(int max) : max_(max) {}

    void Clear() { entries_.clear(); }
    // Drops entries beyond the maximum, then returns the number of entries.
    int Count();
    // Puts the path at the top (removing an equal entry), then trims.
    void InsertTop(std::string_view path);
    // Appends the path (removing an equal entry), then trims; used while loading.
    void Add(std::string_view path);
    void Remove(std::string_view path);
    // Entry i: its file name alone when it lies in the folder, else the full path; "" when
    // i is not below Count().
    std::string DisplayName(int i, std::string_view folder);
    void Trim();

    const std::vector<std::string>& Entries() const { return entries_; }
    int Max() const { return max_; }

private:
    int max_;
    std::vector<std::string> entries_;
};
