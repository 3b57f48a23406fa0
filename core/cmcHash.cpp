#include "core/cmcHash.h"

cmcHash::cmcHash(std::uint32_t buckets) : cmcHashTable(buckets, "Overlapped Hash table.") {}
