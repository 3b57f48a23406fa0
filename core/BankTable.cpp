#include "core/BankTable.h"

#include "core/cmcContext.h"

#include <cstdint>

namespace {

constexpr int kBankCountsAt = 400;

int CountInImage(const std::uint8_t* image, int b)
{
    if (!IsBankIndex(b))
        return 0;
    return image[kBankCountsAt + 2 * b] << 8 | image[kBankCountsAt + 2 * b + 1];
}

} // namespace

bool IsBankIndex(int b)
{
    return b >= 0 && b < kBankCount;
}

int BankChannelCount(int b)
{
    return CountInImage(Workspace().WorkingImage(), b);
}

int BankFirstChannel(int n)
{
    int first = 0;
    for (int b = 0; b < n; ++b) {
        if (IsBankIndex(b))
            first += BankChannelCount(b);
    }
    return first;
}
