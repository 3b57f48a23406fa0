/*
 * Both setters write through Grow, so a row past the end enlarges the table, while Get only reads
 * and leaves its size alone.
 */
#include "editor/sheets/clsSheeRowAtr.h"

namespace klonra {

clsSheeRowAtr::Entry& clsSheeRowAtr::Grow(int n)
{
    // The + 1 keeps n itself in range: n = 0 gives 1 entry, n = 10 gives 16.
    if (n >= Capacity())
        entries_.resize(static_cast<std::size_t>(n) + static_cast<std::size_t>(n) / 2 + 1);
    return entries_[static_cast<std::size_t>(n)];
}

void clsSheeRowAtr::Set(int n, int line, std::uint8_t flags)
{
    if (n < 0)
        return;
    Entry& entry = Grow(n);
    entry.line = line;
    entry.flags = flags;
}

void clsSheeRowAtr::SetFlags(int n, std::uint8_t flags)
{
    if (n >= 0)
        Grow(n).flags = flags;
}

clsSheeRowAtr::Entry clsSheeRowAtr::Get(int n) const
{
    if (n < 0 || n >= Capacity())
        return {};
    return entries_[static_cast<std::size_t>(n)];
}

} // namespace klonra
