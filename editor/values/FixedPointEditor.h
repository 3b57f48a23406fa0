#pragma once
#include "editor/values/EditResult.h"

#include <string>

namespace klonra {

class cmcCellCapsule;

// A decimal number stored as a whole number of units of 10^-kept (600 with one kept decimal
// is 60.0), shown with shownDecimals decimals (at least 1).
class FixedPointEditor {
public:
    struct Format {
        int keptDecimals = 0;
        int shownDecimals = 1;
        double low = 0; // the bounds as decimals
        double high = 0;
        int step = 1;            // in stored units
        bool spaceSteps = false; // Space and Backspace step; else Space opens the in-place editor
    };

    // Typed text keeps digits, '.' and '-' (9 characters); the number is rounded half away
    // from zero to stored units, cut toward zero to a multiple of the step and held within
    // the bounds. '.' opens the in-place editor with the caret behind the decimal point; a
    // digit or '-' opens it with that character, Enter with the value.
    static EditResult Edit(cmcCellCapsule& capsule, int& value, const Format& format);

    // "%3d" of the whole part (with its sign also between -1 and 0), a point, the decimals.
    static std::string Text(int value, int keptDecimals, int shownDecimals);
};

} // namespace klonra
