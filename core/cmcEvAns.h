#pragma once
#include <any>
#include <cstdint>
#include <vector>

namespace klonra {

// One answer of a listener to an asking event: pointer-sized values, an owned copy of a data
// block, and an object answer (a deep copy, for objects that own memory, such as a cell).
struct cmcEvAns {
    std::intptr_t pointer = 0;
    std::intptr_t integer = 0;
    std::vector<std::uint8_t> data;
    std::any object;
};

// The answers of one Ask, in the order the listeners gave them; empty when nobody answered.
using cmcEvAnswers = std::vector<cmcEvAns>;

} // namespace klonra
