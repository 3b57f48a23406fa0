#pragma once
#include "core/cmcHashTable.h"

#include <cstdint>

namespace klonra {

// String-keyed table of integers: the cell-name table and the colour-name table.
class cmcHash : public cmcHashTable<std::int32_t> {
public:
    explicit cmcHash(std::uint32_t buckets = 0);
};

} // namespace klonra
