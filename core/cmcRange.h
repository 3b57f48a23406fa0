#pragma once
#include <span>

namespace klonra {

// An address range {first, last}. A range list ends at the first range with last < first
// (lists of the editor end with {1, 0}) or at the end of the span.
struct cmcRange {
    int first;
    int last;
};

using cmcRangeList = std::span<const cmcRange>;

} // namespace klonra
