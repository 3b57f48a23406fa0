#pragma once
#include "editor/values/EditResult.h"

#include <optional>
#include <string>
#include <string_view>

namespace klonra {

class cmcCellCapsule;
class datCh;

// The receive or transmit frequency of a memory channel, typed in MHz and held on the channel
// raster (multiples of 2.5 kHz or 3.125 kHz).
class FrequencyEditor {
public:
    // A typed frequency that snaps to a raster point above 0 becomes the frequency. The receive
    // frequency makes the channel valid; on an empty channel it also sets the transmit
    // frequency and clears the channel inhibit (the transmit inhibit stays); a transmit
    // frequency equal to the old receive frequency follows it. Shown right-aligned; an empty
    // channel shows nothing, a transmit frequency equal to the receive frequency "<-" centred.
    // Space and Backspace act as Enter; '.' opens the in-place editor with the caret behind
    // the point, '=' on the transmit frequency with the receive frequency, a digit with that
    // digit.
    static EditResult Edit(cmcCellCapsule& capsule, datCh& channel, bool transmit);

    // Digits and '.' (9 characters) read in MHz and snapped; none for no frequency above 0.
    static std::optional<int> Parse(std::string_view typed);
    // The first raster point at or above the hertz within the span its last non-zero digit
    // allows (a frequency typed to 10 kHz snaps within its 10 kHz); none when there is none.
    static std::optional<int> Snap(int hertz);
    // MHz with six decimals.
    static std::string Text(int hertz);
};

} // namespace klonra
