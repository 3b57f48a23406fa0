#pragma once
// The most-recently-used list of files that every program keeps: entry 0 the newest, at most
// Max() entries. Entries are compared exactly, as the file system compares paths; an entry
// that comes again moves to its new place instead of standing twice.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <typename Entry>
class RecentList {
public:
    explicit RecentList(int max = 0) : max_(max) {}
    // The entries as they stand (a loaded list, empty slots included), cut to the maximum.
    RecentList(int max, std::vector<Entry> entries) : max_(max), entries_(std::move(entries)) { Trim(); }

    int Max() const { return max_; }
    // A new maximum; the entries beyond it fall out.
    void SetMax(int max)
    {
        max_ = max;
        Trim();
    }
    int Count() const { return static_cast<int>(entries_.size()); }
    const std::vector<Entry>& Entries() const { return entries_; }

    void Clear() { entries_.clear(); }
    // Puts the entry at the top; the oldest falls out of a full list.
    void InsertTop(const Entry& entry)
    {
        Remove(entry);
        entries_.insert(entries_.begin(), entry);
        Trim();
    }
    // Puts the entry at the bottom, as while loading a list newest first.
    void Append(const Entry& entry)
    {
        Remove(entry);
        entries_.push_back(entry);
        Trim();
    }
    void Remove(const Entry& entry) { std::erase(entries_, entry); }
    // Drops the entries beyond the maximum (a maximum below 0 keeps none).
    void Trim()
    {
        const auto kept = static_cast<std::size_t>(std::max(max_, 0));
        if (entries_.size() > kept)
            entries_.resize(kept);
    }

private:
    int max_;
    std::vector<Entry> entries_;
};
