#include "editor/clone/UnkeptChannels.h"

#include "core/BankTable.h"
#include "core/datCh.h"
#include "editor/clone/ChannelGrid.h"
#include "editor/clone/ModelImage.h"

#include <tuple>

namespace klonra {

namespace {

constexpr std::uint8_t kCompanderBit = 0x02;

struct NamedSetting {
    ChannelSetting setting;
    int (*value)(const datCh&);
};

// The settings the preparation puts back (compander; LMR monitor and select) or derives from
// the receive code (LMR call, PTT and channel mute), in the order of ChannelSetting.
const NamedSetting kNamedSettings[] = {
    {ChannelSetting::Compander, [](const datCh& c) { return (c.option & kCompanderBit) != 0 ? 1 : 0; }},
    {ChannelSetting::Monitor, [](const datCh& c) { return c.monitor; }},
    {ChannelSetting::Select, [](const datCh& c) { return c.select; }},
    {ChannelSetting::Call, [](const datCh& c) { return c.call; }},
    {ChannelSetting::Ptt, [](const datCh& c) { return c.ptt; }},
    {ChannelSetting::ChannelMute, [](const datCh& c) { return c.chMute; }},
};

// Every other field a memory channel decodes.
auto OtherFields(const datCh& c)
{
    return std::make_tuple(c.flags, c.attr, c.inhibit, c.rxFreq, c.txFreq, c.rxTone, c.txTone, c.name,
                           static_cast<std::uint8_t>(c.option & ~kCompanderBit), c.scan, c.scanInc, c.autoReset, c.log,
                           c.scrOn, c.scrCode, c.format, c.rptCode, c.stnCode, c.idCode, c.codeByte, c.twoToneNo,
                           c.rxCodeNo);
}

UnkeptChannel Emptied(const datCh& held, int index)
{
    if (!OnChannelGrid(held.rxFreq))
        return {index, UnkeptChannel::Fate::ReceiveOffSteps, held.rxFreq, {}};
    if (!OnChannelGrid(held.txFreq))
        return {index, UnkeptChannel::Fate::TransmitOffSteps, held.txFreq, {}};
    return {index, UnkeptChannel::Fate::Emptied, 0, {}};
}

std::vector<SettingChange> Changes(const datCh& held, const datCh& sent)
{
    std::vector<SettingChange> changes;
    for (const NamedSetting& named : kNamedSettings) {
        if (named.value(held) != named.value(sent))
            changes.push_back({named.setting, named.value(sent)});
    }
    if (OtherFields(held) != OtherFields(sent))
        changes.push_back({ChannelSetting::Other, 0});
    return changes;
}

} // namespace

std::vector<UnkeptChannel> UnkeptChannels(const cmcEeprom& document, const cmcEeprom& prepared, int modelType)
{
    std::vector<UnkeptChannel> unkept;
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
        // The radio gets a channel not in use as its initial image holds it, which no one sees.
        if (!held.IsInUse())
            continue;
        sent.Load(kind, ch);
        if (!sent.IsInUse()) {
            unkept.push_back(Emptied(held, ch));
            continue;
        }
        std::vector<SettingChange> changes = Changes(held, sent);
        if (!changes.empty())
            unkept.push_back({ch, UnkeptChannel::Fate::Changed, 0, std::move(changes)});
    }
    return unkept;
}

} // namespace klonra
