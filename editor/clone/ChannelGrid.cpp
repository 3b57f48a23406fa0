/*
 * Replaces channels with off-grid frequencies by the initial image's, and tells whether that check
 * is switched off. NormalizeChannelGrid tests both frequencies of each channel with OnChannelGrid;
 * it does not consult GridCheckSkipped, so the caller has to.
 */
#include "editor/clone/ChannelGrid.h"

#include "core/BankTable.h"
#include "core/datCh.h"
#include "editor/clone/ModelImage.h"

namespace klonra {

namespace {

constexpr int kMakerFlagsAt = 11;
constexpr std::size_t kGridInformationByte = 48;

} // namespace

bool NormalizeChannelGrid(cmcEeprom& image, const cmcEeprom& initial, int modelType)
{
    if (!HoldsModelImage(image) || !HoldsModelImage(initial))
        return false;
    const int kind = modelType == kModelTypePmr ? datCh::kKindMchPmr : datCh::kKindMchLmr;
    cmcEeprom initialCopy(initial); // the record codec reads through a writable span
    datCh record(SpanOf(image));
    datCh replacement(SpanOf(initialCopy));
    for (int ch = 0; ch < kChannelCount; ++ch) {
        record.Load(kind, ch);
        if (OnChannelGrid(record.rxFreq) && OnChannelGrid(record.txFreq))
            continue;
        replacement.Load(kind, ch);
        replacement.attr = record.attr;
        replacement.SetInUse(false);
        // The replacement is pointed at the working image for the store, then back at the initial
        // copy, from which the next Load must read.
        replacement.SetImage(SpanOf(image));
        replacement.StoreAt(kind, ch);
        replacement.SetImage(SpanOf(initialCopy));
    }
    return true;
}

bool OnChannelGrid(int hertz)
{
    // 446006250 passes as a multiple of 6250 though not of 5000; 446003000 fails both. Zero
    // passes.
    return hertz % 5000 == 0 || hertz % 6250 == 0;
}

bool GridCheckSkipped(bool makerMode, const cmcEeprom& image, const std::vector<std::uint8_t>& information)
{
    if (makerMode)
        return image.IsAddress(kMakerFlagsAt) && (image.GetByte(kMakerFlagsAt) & 0x01) != 0;
    return kGridInformationByte < information.size() && (information[kGridInformationByte] & 0x02) != 0;
}

} // namespace klonra
