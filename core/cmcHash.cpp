/*
 * Gives the base table its fatal text for duplicate keys.
 */
#include "core/cmcHash.h"

namespace klonra {

cmcHash::cmcHash(std::uint32_t buckets) : cmcHashTable(buckets, "Overlapped Hash table.") {}

} // namespace klonra
