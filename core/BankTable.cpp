/*
 * Keeps the bank layout inside the memory image and answers questions about it. Only the counts
 * and the flag bits are stored; first channel, last channel and owner of a channel are summed from
 * bank 0 upwards at each call. Nothing is cached, so changing one count moves the banks after it
 * at once. Setters ignore an invalid bank and return what a fresh read gives.
 */
#include "core/BankTable.h"

#include "core/CellVocabulary.h"
#include "core/cmcContext.h"
#include "core/datCh.h"

#include <algorithm>

namespace klonra {

namespace {

constexpr int kBankFlagsAt = 326;
constexpr int kBankCountsAt = 400;

} // namespace

ImageSpan WorkingImage()
{
    return WorkingImageOf(Workspace());
}

bool IsBankIndex(int b)
{
    return b >= 0 && b < kBankCount;
}

int GetBankChCount(ImageSpan image, int b)
{
    return IsBankIndex(b) ? GetImageWord(image, kBankCountsAt + 2 * b) : 0;
}

int SetBankChCount(ImageSpan image, int b, std::uint16_t count)
{
    if (IsBankIndex(b))
        SetImageWord(image, kBankCountsAt + 2 * b, count);
    return GetBankChCount(image, b);
}

bool IsBankMode(ImageSpan image)
{
    // A layout without banks puts all channels in bank 0 and leaves bank 1 at zero, so the count
    // of bank 1 tells the two layouts apart.
    return GetBankChCount(image, 1) != 0;
}

bool ResetBankLayout(ImageSpan image, bool banks)
{
    // All eight counts are cleared first; one left over in banks 2 to 7 would still be added to
    // the totals.
    for (int b = 0; b < kBankCount; ++b)
        SetBankChCount(image, b, 0);
    if (banks) {
        // Bank 0 gets channels 0 to 3 and bank 1 gets 4 to 7. Channels 8 to 127 then belong to no
        // bank.
        SetBankChCount(image, 0, 4);
        SetBankChCount(image, 1, 4);
    } else {
        SetBankChCount(image, 0, kChannelCount);
    }
    return true;
}

int BankChannelCount(int b)
{
    return GetBankChCount(WorkingImage(), b);
}

int BankChannelCountOf(ImageSpan image, int b)
{
    return GetBankChCount(image, b);
}

int SetBankChannelCount(int b, std::uint16_t count)
{
    return SetBankChCount(WorkingImage(), b, count);
}

int BankFirstChannelOf(ImageSpan image, int n)
{
    int first = 0;
    // Indexes outside 0 to 7 are skipped, so n above 8 gives the total of all banks and n of 0 or
    // less gives 0.
    for (int b = 0; b < n; ++b) {
        if (IsBankIndex(b))
            first += GetBankChCount(image, b);
    }
    return first;
}

int BankFirstChannel(int n)
{
    return BankFirstChannelOf(WorkingImage(), n);
}

int BankLastChannel(int n)
{
    int sum = 0;
    for (int b = 0; b <= n; ++b) {
        if (IsBankIndex(b))
            sum += BankChannelCount(b);
    }
    // With counts 4, 4, 0 the results are 3, 7 and 7: an empty bank repeats the end of the one
    // before. A result of 0 can also mean no channels at all, so look at the count as well.
    return std::max(sum - 1, 0);
}

int TotalChannelCountOf(ImageSpan image)
{
    int sum = 0;
    for (int b = 0; b < kBankCount; ++b)
        sum += GetBankChCount(image, b);
    return sum;
}

int TotalChannelCount()
{
    return TotalChannelCountOf(WorkingImage());
}

int BankOfChannelIn(ImageSpan image, int channel)
{
    // Last channel of the banks passed so far; -1 makes bank 0 start at channel 0. An empty bank
    // spans end + 1 to end and so matches nothing.
    int end = -1;
    for (int b = 0; b < kBankCount; ++b) {
        const int count = GetBankChCount(image, b);
        if (channel >= end + 1 && channel <= end + count)
            return b;
        end += count;
    }
    return kBankCount;
}

int BankOfChannel(int channel)
{
    return BankOfChannelIn(WorkingImage(), channel);
}

bool GetBankFlagIn(ImageSpan image, int b)
{
    return IsBankIndex(b) && GetImageBit(image, kBankFlagsAt, 7 - b);
}

bool SetBankFlagIn(ImageSpan image, int b, bool v)
{
    if (IsBankIndex(b))
        SetImageBit(image, kBankFlagsAt, 7 - b, v);
    return GetBankFlagIn(image, b);
}

bool GetBankFlag(int b)
{
    return GetBankFlagIn(WorkingImage(), b);
}

bool SetBankFlag(int b, bool v)
{
    return SetBankFlagIn(WorkingImage(), b, v);
}

int BankValidChannelCount(int n)
{
    if (!IsBankIndex(n))
        return 0;
    const int kind = Workspace().ModelType() == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr;
    const int first = BankFirstChannel(n);
    // Counts are 16-bit values from the image and may run past the channels. With first 100 and
    // count 60 the loop stops at 128, not 160; a first of 128 or more gives no turn at all.
    const int last = std::min(first + BankChannelCount(n), kChannelCount); // real channels only
    datCh record(WorkingImage());
    int valid = 0;
    for (int channel = first; channel < last; ++channel) {
        record.Load(kind, channel);
        if (record.IsInUse())
            ++valid;
    }
    return valid;
}

int TotalValidChannelCount()
{
    int sum = 0;
    for (int b = 0; b < kBankCount; ++b)
        sum += BankValidChannelCount(b);
    return sum;
}

int KindFirstIndex(int kind)
{
    // An unknown kind gets the same answers as kind 0: range 0 to 0 and not editable.
    return kind >= 0 && kind < kRecordKindCount ? kRecordKinds[kind].firstIndex : 0;
}

int KindLastIndex(int kind)
{
    return kind >= 0 && kind < kRecordKindCount ? kRecordKinds[kind].lastIndex : 0;
}

bool KindIsEditable(int kind)
{
    return kind >= 0 && kind < kRecordKindCount && kRecordKinds[kind].editable;
}

} // namespace klonra
