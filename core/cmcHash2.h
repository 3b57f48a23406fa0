#pragma once
#include "core/cmcHashTable.h"

#include <cstdint>

namespace klonra {

class cmcValueList;

// String-keyed table of the cached value lists of the layout cache; the lists are owned by
// the cache, not by this table.
class cmcHash2 : public cmcHashTable<cmcValueList*> {
public:
    explicit cmcHash2(std::uint32_t buckets = 0);
};

} // namespace klonra
