#pragma once
// What crosses the line in the data phase of a full clone (the range 0..7679): the bytes as
// E4 frames of 16 data bytes each, the E5 frame after them, and the command frame with its
// preamble (48 bytes at high speed, 12 at normal); a write adds the data preamble to every
// frame at high speed and the radio's E6.
inline long long CloneWireBytes(bool high, bool write)
{
    const long long frames = 7680 / 16;
    const long long e4 = 5 + 6 + 2 * 16 + 2 + 1 + (write && high ? 12 : 0);
    const long long e5 = 5 + 9 + 2 + 1;
    const long long command = (high ? 48 : 12) + 10;
    const long long e6 = write ? 7 : 0;
    return command + frames * e4 + e5 + e6;
}

// The time those bytes take on the line at the baud rate, 10 bits a byte.
inline double CloneWireMs(bool high, bool write, int baud)
{
    return static_cast<double>(CloneWireBytes(high, write)) * 10.0 * 1000.0 / baud;
}
