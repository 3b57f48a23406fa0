#pragma once
// Memory channels that tell where they came from, for tests of records that move: a channel in
// use by its receive frequency (150 MHz and 12.5 kHz for each place), an empty one by its name,
// a letter and its place ("W012").
#include "core/datCh.h"

#include <algorithm>
#include <string>

using namespace klonra;

namespace channeltest {

// Stores channel i of the image, in use or empty, named by the letter and i, on i's frequency.
inline void FillChannel(ImageSpan image, int i, char letter, bool inUse)
{
    datCh record(image);
    record.Load(datCh::kKindMchLmr, i);
    const std::string name = letter + std::to_string(1000 + i).substr(1) + "    ";
    std::copy_n(name.begin(), 8, record.name.begin());
    record.SetInUse(inUse);
    record.rxFreq = 150000000 + 12500 * i;
    record.StoreAt(datCh::kKindMchLmr, i);
}

// What channel i holds: the number of a channel in use, else its name.
inline std::string ChannelAt(ImageSpan image, int i)
{
    datCh record(image);
    record.Load(datCh::kKindMchLmr, i);
    if (record.IsInUse())
        return std::to_string((record.rxFreq - 150000000) / 12500);
    return std::string(record.name.begin(), record.name.begin() + 4);
}

} // namespace channeltest
