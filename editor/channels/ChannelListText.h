#pragma once
#include "core/ImageSpan.h"

#include <string>
#include <vector>

namespace klonra {

// The lines with which a question names memory channels, one line per channel, so that a long
// list does not hide the question below it: at most five lines, the last of them, when more
// channels than five are named, moreLine ("%d" how many are not named). Every line ends with a
// newline; no channels give no lines.
std::string ChannelLines(const std::vector<std::string>& channelLines, const std::string& moreLine);

// The same with one line per channel from channelLine ("%d" the channel's number 1..128, "%s"
// its receive frequency in MHz, as image holds the channel).
std::string ChannelListText(ImageSpan image, int kind, const std::vector<int>& channels, const std::string& channelLine,
                            const std::string& moreLine);

} // namespace klonra
