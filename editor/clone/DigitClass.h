#pragma once
#include "core/ImageSpan.h"

namespace klonra {

// Image bytes 376-382 hold characters that fall into three digit classes; each class has a
// flag in image byte 342 (bits 5, 6, 7 for classes 11, 12, 13). The cells that edit those
// bytes keep the flags, and the image preparation keeps them in step with the characters.
enum DigitClassId : int {
    kDigitClassNone = 0,
    kDigitClass03 = 11, // '0' and '3'
    kDigitClass14 = 12, // '1' and '4'
    kDigitClass25 = 13, // '2' and '5'
};

constexpr int kDigitClassFlagsAt = 342;

// 11, 12 or 13 for the digits above; 0 for every other character.
int DigitClass(char c);

// The class flag of class 11..13; false for any other class.
bool GetDigitClassFlag(ImageSpan image, int digitClass);
// Writes the class flag of class 11..13; other classes change nothing.
void SetDigitClassFlag(ImageSpan image, int digitClass, bool on);

} // namespace klonra
