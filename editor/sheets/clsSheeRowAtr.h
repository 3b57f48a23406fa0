#pragma once
#include <cstdint>
#include <vector>

namespace klonra {

// The row table of a sheet: for every grid row, the line of the layout's "_Cells" entry that
// the row shows and the row's flags. Writing past the end grows the table by half again.
class clsSheeRowAtr {
public:
    enum Flag : std::uint8_t { kMultiSelectable = 0x01 };

    struct Entry {
        int line = 0;
        std::uint8_t flags = kMultiSelectable;
    };

    int Capacity() const { return static_cast<int>(entries_.size()); }
    // Writes entry n (n >= 0). When n is not below the capacity the table first grows to
    // n + n / 2 + 1 entries; new entries hold line 0 and the multi-selectable bit.
    void Set(int n, int line, std::uint8_t flags);
    void SetFlags(int n, std::uint8_t flags);
    // Entry n; an entry never written reads as a new one.
    Entry Get(int n) const;
    int Line(int n) const { return Get(n).line; }
    std::uint8_t Flags(int n) const { return Get(n).flags; }
    void Clear() { entries_.clear(); }

private:
    Entry& Grow(int n);

    std::vector<Entry> entries_;
};

} // namespace klonra
