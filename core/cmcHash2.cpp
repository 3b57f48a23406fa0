#include "core/cmcHash2.h"

cmcHash2::cmcHash2(std::uint32_t buckets) : cmcHashTable(buckets, "Overlapped Hash2 table.") {}
