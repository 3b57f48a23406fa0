/*
 * Sorts the digits 0 to 5 into three classes and reads or writes each class's flag bit in one
 * image byte. Both flag functions test the class number first, so no bit number is formed from a
 * class without a flag.
 */
#include "editor/clone/DigitClass.h"

namespace klonra {

namespace {

bool IsFlaggedClass(int digitClass)
{
    return digitClass >= kDigitClass03 && digitClass <= kDigitClass25;
}

int FlagBit(int digitClass)
{
    // Class 12 gives 5 + 12 - 11 = bit 6.
    return 5 + digitClass - kDigitClass03;
}

} // namespace

int DigitClass(char c)
{
    switch (c) {
    case '0':
    case '3':
        return kDigitClass03;
    case '1':
    case '4':
        return kDigitClass14;
    case '2':
    case '5':
        return kDigitClass25;
    default:
        return kDigitClassNone;
    }
}

bool GetDigitClassFlag(ImageSpan image, int digitClass)
{
    return IsFlaggedClass(digitClass) && GetImageBit(image, kDigitClassFlagsAt, FlagBit(digitClass));
}

void SetDigitClassFlag(ImageSpan image, int digitClass, bool on)
{
    if (IsFlaggedClass(digitClass))
        SetImageBit(image, kDigitClassFlagsAt, FlagBit(digitClass), on);
}

} // namespace klonra
