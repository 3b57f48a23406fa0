/*
 * Sets the text passed to Fatal when a key is repeated.
 */
#include "core/cmcHash2.h"

namespace klonra {

cmcHash2::cmcHash2(std::uint32_t buckets) : cmcHashTable(buckets, "Overlapped Hash2 table.") {}

} // namespace klonra
