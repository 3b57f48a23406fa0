/*
 * Builds the channel list for a question: ChannelListText decodes each channel from the image into
 * a line, in the order given, and ChannelLines shortens the result.
 */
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

std::string ChannelLines(const std::vector<std::string>& channelLines, const std::string& moreLine)
{
    // The line for the rest takes the fifth place, so it stands for at least two channels: 5
    // channels are all named, 6 give four names and "2", 8 give four names and "4".
    const std::size_t named = channelLines.size() <= kNamedAtMost ? channelLines.size() : kNamedAtMost - 1;
    std::string text;
    for (std::size_t i = 0; i < named; ++i)
        text += channelLines[i] + "\n";
    if (named < channelLines.size())
        text += FormatText(moreLine, {static_cast<std::int64_t>(channelLines.size() - named)}) + "\n";
    return text;
}

std::string ChannelListText(ImageSpan image, int kind, const std::vector<int>& channels, const std::string& channelLine,
                            const std::string& moreLine)
{
    std::vector<std::string> lines;
    datCh record(image);
    for (const int channel : channels) {
        record.Load(kind, channel);
        lines.push_back(FormatText(channelLine, {std::int64_t{channel + 1}, FrequencyEditor::Text(record.rxFreq)}));
    }
    return ChannelLines(lines, moreLine);
}

} // namespace klonra
