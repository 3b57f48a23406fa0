#pragma once
#include "core/ImageSpan.h"

#include <string>

namespace klonra {

class cmcEeprom;

// The clone comment of an image, as a clone file carries it: bytes 448-463 and then 464-479,
// each with every byte outside 32..126 read as a blank and its trailing blanks and control
// characters cut, and trailing blanks cut from the whole.
std::string CloneComment(const cmcEeprom& image);

// The label of a bank node: the bank number + 1 as one digit, ": " and the bank's 8 name
// characters (image bytes 640 + 8 × bank), each outside 32..126 shown as "*".
std::string BankLabel(ImageSpan image, int bank);

} // namespace klonra
