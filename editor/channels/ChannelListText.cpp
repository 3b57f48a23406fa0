#include "editor/channels/ChannelListText.h"

#include "core/TextFormat.h"
#include "core/datCh.h"
#include "editor/values/FrequencyEditor.h"

#include <cstddef>
#include <cstdint>

namespace klonra {

namespace {

constexpr std::size_t kNamedAtMost = 5;

} // namespace

std::string ChannelListText(ImageSpan image, int kind, const std::vector<int>& channels, const std::string& channelLine,
                            const std::string& moreLine)
{
    const std::size_t named = channels.size() <= kNamedAtMost ? channels.size() : kNamedAtMost - 1;
    std::string text;
    datCh record(image);
    for (std::size_t i = 0; i < named; ++i) {
        record.Load(kind, channels[i]);
        text += FormatText(channelLine, {std::int64_t{channels[i] + 1}, FrequencyEditor::Text(record.rxFreq)}) + "\n";
    }
    if (named < channels.size())
        text += FormatText(moreLine, {static_cast<std::int64_t>(channels.size() - named)}) + "\n";
    return text;
}

} // namespace klonra
