#include "editor/clone/UnkeptChannels.h"

#include "core/BankTable.h"
#include "core/datCh.h"
#include "editor/clone/ModelImage.h"

#include <tuple>

namespace klonra {

namespace {

// Every field a memory channel decodes, the in-use bit first.
auto ChannelFields(const datCh& c)
{
    return std::tie(c.flags, c.attr, c.inhibit, c.rxFreq, c.txFreq, c.rxTone, c.txTone, c.name, c.option, c.scan,
                    c.scanInc, c.autoReset, c.log, c.monitor, c.select, c.call, c.ptt, c.chMute, c.scrOn, c.scrCode,
                    c.format, c.rptCode, c.stnCode, c.idCode, c.codeByte, c.twoToneNo, c.rxCodeNo);
}

} // namespace

std::vector<int> UnkeptChannels(const cmcEeprom& document, const cmcEeprom& prepared, int modelType)
{
    std::vector<int> unkept;
    if (!HoldsModelImage(document) || !HoldsModelImage(prepared))
        return unkept;
    const int kind = modelType == kModelTypePmr ? datCh::kKindMchPmr : datCh::kKindMchLmr;
    // The record codec reads through a writable span; it only reads here.
    cmcEeprom documentCopy(document);
    cmcEeprom preparedCopy(prepared);
    datCh held(SpanOf(documentCopy));
    datCh sent(SpanOf(preparedCopy));
    for (int ch = 0; ch < kChannelCount; ++ch) {
        held.Load(kind, ch);
        if (!held.IsInUse())
            continue;
        sent.Load(kind, ch);
        if (ChannelFields(held) != ChannelFields(sent))
            unkept.push_back(ch);
    }
    return unkept;
}

} // namespace klonra
