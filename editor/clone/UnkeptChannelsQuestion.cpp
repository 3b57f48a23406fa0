#include "editor/clone/UnkeptChannelsQuestion.h"

#include "core/CellIdNames.h"
#include "core/TextFormat.h"
#include "core/cmcFCache.h"
#include "core/cmcGTex.h"
#include "editor/channels/ChannelListText.h"
#include "editor/values/FrequencyEditor.h"

#include <cstdint>

namespace klonra {

namespace {

constexpr const char* kQuestionKey = "GI_AppMess_CloneWrite_UnkeptCh";
// One line per ChannelSetting, in its order: "%s" the value's text.
constexpr const char* kSettingKey = "GI_AppMess_CloneWrite_UnkeptSetting";

// Lines of kQuestionKey.
enum QuestionLine : int {
    kHeading = 0,
    kReceiveOffSteps = 1,  // "%d" the channel's number (1..128), "%s" the frequency in MHz
    kTransmitOffSteps = 2, // the same
    kEmptied = 3,          // "%d" the channel's number
    kChanged = 4,          // "%d" the channel's number, "%s" the settings with their values
    kMore = 5,             // "%d" how many more
    kQuestion = 6,
};

// The selection list of the cell that shows each setting on the bank sheets, in the order of
// ChannelSetting, so that the question names a value as the sheet shows it.
const char* const kSettingLists[] = {
    "GI_Sheet_Sel_Misc_OnOff2", // CL_Mch_Compander
    "GI_Sheet_Sel_Mch_Moni",    // CL_Mch_Moni
    "GI_Sheet_Sel_Mch_Sel",     // CL_Mch_Sel
    "GI_Sheet_Sel_Mch_Call",    // CL_Mch_Call
    "GI_Sheet_Sel_Mch_Ptt",     // CL_Mch_PTT
    "GI_Sheet_Sel_Mch_ChMute",  // CL_Mch_CH_Mute
};

std::string SettingsText(cmcGTex& table, cmcFCache& lists, const std::vector<SettingChange>& changes)
{
    std::string text;
    for (const SettingChange& change : changes) {
        const auto setting = static_cast<std::size_t>(change.setting);
        const std::string value =
            setting < std::size(kSettingLists) ? lists.ValueText(kSettingLists[setting], Flex0, change.value) : "";
        text += (text.empty() ? "" : ", ") + FormatText(table.GetLine(kSettingKey, static_cast<int>(setting)), {value});
    }
    return text;
}

std::string ChannelLine(cmcGTex& table, cmcFCache& lists, const UnkeptChannel& channel)
{
    const std::int64_t number = channel.index + 1;
    switch (channel.fate) {
    case UnkeptChannel::Fate::ReceiveOffSteps:
        return FormatText(table.GetLine(kQuestionKey, kReceiveOffSteps),
                          {number, FrequencyEditor::Text(channel.hertz)});
    case UnkeptChannel::Fate::TransmitOffSteps:
        return FormatText(table.GetLine(kQuestionKey, kTransmitOffSteps),
                          {number, FrequencyEditor::Text(channel.hertz)});
    case UnkeptChannel::Fate::Emptied:
        return FormatText(table.GetLine(kQuestionKey, kEmptied), {number});
    case UnkeptChannel::Fate::Changed:
        break;
    }
    return FormatText(table.GetLine(kQuestionKey, kChanged), {number, SettingsText(table, lists, channel.changes)});
}

} // namespace

std::string UnkeptChannelsQuestion(cmcGTex& table, const std::vector<UnkeptChannel>& unkept)
{
    cmcFCache lists(&table);
    std::vector<std::string> lines;
    for (const UnkeptChannel& channel : unkept)
        lines.push_back(ChannelLine(table, lists, channel));
    return table.GetLine(kQuestionKey, kHeading) + "\n" + ChannelLines(lines, table.GetLine(kQuestionKey, kMore)) +
           table.GetLine(kQuestionKey, kQuestion);
}

} // namespace klonra
