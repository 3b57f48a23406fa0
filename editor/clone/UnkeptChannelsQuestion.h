#pragma once
#include "editor/clone/UnkeptChannels.h"

#include <string>
#include <vector>

namespace klonra {

class cmcGTex;

// The text of the question a write asks before the radio gets channels otherwise than the
// document holds them: one line per channel with what the radio gets (empty, with the
// frequency that is off its steps, or in use with the settings that change, named with the
// values the sheet's cells show), at most five lines as other questions that name channels
// have, then the question. The texts come from the text table.
std::string UnkeptChannelsQuestion(cmcGTex& table, const std::vector<UnkeptChannel>& unkept);

} // namespace klonra
