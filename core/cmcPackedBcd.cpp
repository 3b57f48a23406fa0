/*
 * Writes digits as nibbles once they are known to fit: size 2 holds four, and a fifth is fatal
 * before any byte changes.
 */
#include "core/cmcPackedBcd.h"

#include "core/TextRoutines.h"
#include "platform/Fatal.h"

namespace klonra {

void cmcPackedBcd::WriteTo(std::uint8_t* bytes, int size) const
{
    if (Length() > 2 * static_cast<long long>(size))
        platform::Fatal("Out of cmcPackedBcd destination !");
    for (int i = 0; i < Length(); ++i)
        SetNibble(bytes, i, At(i));
}

} // namespace klonra
