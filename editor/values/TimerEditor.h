#pragma once
#include "editor/values/EditResult.h"

#include <cstdint>
#include <string>

namespace klonra {

class cmcCellCapsule;
class cmcGTex;

// A time of 0..255 units of 1/divisor seconds, shown in seconds with three decimals.
class TimerEditor {
public:
    // Typed digits and '.' (9 characters) give the seconds, turned into units (plus 0.0005
    // second, cut toward zero) and held within 0..255; a text whose letters o and f begin with
    // "of" sets 0. Space and Backspace step by one unit, wrapping between 0 and 255. A digit,
    // '.', 'o' or 'O' opens the in-place editor with it, Enter with the value. While painting
    // (key 0), 0 shows the text "GI_AppInd_TimerOff" when off is allowed; else trailing zeros
    // are cut, up to zerosToCut of them (a '.' reached goes too and ends the cut).
    static EditResult Edit(cmcGTex& texts, cmcCellCapsule& capsule, int& value, int divisor, bool offAllowed,
                           int zerosToCut);
    // The timer on a byte, no zeros cut.
    static EditResult EditByte(cmcGTex& texts, cmcCellCapsule& capsule, std::uint8_t& value, int divisor,
                               bool offAllowed);

    static std::string Text(int value, int divisor, int zerosToCut);
};

} // namespace klonra
