/*
 * Builds the frames the PC sends and checks the ones the radio returns. CommandFrame and EndFrame
 * give whole frames, while E4Body gives just the text between command byte and 0xFD. The checks
 * expect frames already cut before 0xFD and with a single 0xFE in front. E4Body and DecodeE4
 * mirror each other, as do EndFrame and CheckE5, so a format change must be made on both sides.
 */
#include "core/CloneFrames.h"

#include "core/TextRoutines.h"
#include "core/shared/HexText.h"

namespace klonra {

namespace cloneframe {
namespace {

bool IsPackedDecimal(std::uint8_t byte)
{
    // Both halves must be 0 to 9: 0x42 passes, 0x4A does not.
    return (byte >> 4) <= 9 && (byte & 0x0F) <= 9;
}

} // namespace

cmcBuff CommandFrame(std::uint8_t command, int model, int extra)
{
    return HexTextToBuff("FEFE EE EF " + LowHexDigits(static_cast<std::uint32_t>(command), 2) + " " +
                         LowHexDigits(static_cast<std::uint32_t>(model), 4) + " " +
                         LowHexDigits(static_cast<std::uint32_t>(extra), 4) + " FD");
}

std::string E4Body(int address, const std::uint8_t* data, int count)
{
    std::string body =
        LowHexDigits(static_cast<std::uint32_t>(address), 4) + LowHexDigits(static_cast<std::uint32_t>(count), 2);
    // The address is added as two separate bytes, because the receiver sums the decoded bytes.
    int sum = (address >> 8 & 0xFF) + (address & 0xFF) + count;
    for (int i = 0; i < count; ++i) {
        body += LowHexDigits(static_cast<std::uint32_t>(data[i]), 2);
        sum += data[i];
    }
    // Address 0x0010 with data 01 02 sums to 0x15, so the checksum is EB and the body reads
    // "0010020102EB". The count has two digits and must not exceed 255.
    return body + LowHexDigits(static_cast<std::uint32_t>(-sum & 0xFF), 2);
}

cmcBuff EndFrame(bool counting, int frameCount)
{
    cmcBuff frame = HexTextToBuff("FEFE EE EF E5");
    frame.AppendBytes(kMakerText.data(), static_cast<int>(kMakerText.size()));
    if (counting) {
        // After 255 frames the count wraps to "00"; CheckE5 masks in the same way, so long
        // transfers still agree.
        const std::string count = LowHexDigits(static_cast<std::uint32_t>(frameCount & 0xFF), 2);
        frame.AppendBytes(count.data(), 2);
    }
    frame.AppendByte(kEnd);
    return frame;
}

Check DecodeE4(const std::uint8_t* body, int length, int imageSize, E4Data& out)
{
    // The loop reads characters in pairs; an odd length would make it read past the end.
    if (length % 2 != 0)
        return Check::Bad;
    cmcBuff bytes;
    for (int i = 0; i < length; i += 2) {
        const int high = UpperHexDigitValue(static_cast<char>(body[i]));
        const int low = UpperHexDigitValue(static_cast<char>(body[i + 1]));
        if (high < 0 || low < 0)
            return Check::Bad;
        bytes.AppendByte(static_cast<std::uint8_t>(high << 4 | low));
    }
    // Two address bytes, the count and the checksum are the least there can be, so At(2) exists. A
    // count of 0 is accepted.
    if (bytes.Length() < 4)
        return Check::Bad;
    const int count = bytes.At(2);
    if (bytes.Length() != count + 4)
        return Check::Bad;
    int sum = 0;
    for (int i = 0; i < bytes.Length(); ++i)
        sum += bytes.At(i);
    // The sum includes the checksum byte, so an intact body gives 0.
    if ((sum & 0xFF) != 0)
        return Check::Bad;
    out.address = bytes.At(0) << 8 | bytes.At(1);
    out.count = count;
    // Tested after the checksum, so a damaged address counts as Bad rather than AddressError. On
    // AddressError the address and count are already filled in, but the data is not.
    if (out.address + count > imageSize)
        return Check::AddressError;
    out.data.AssignBytes(bytes.Data() + 3, count);
    return Check::Good;
}

Check CheckE5(const std::uint8_t* body, int length, bool counting, int frameCount)
{
    const int makerLength = static_cast<int>(kMakerText.size());
    // The exact length comes first, so the comparisons below stay inside the body.
    if (length != makerLength + (counting ? 2 : 0))
        return Check::Bad;
    if (std::string_view(reinterpret_cast<const char*>(body), kMakerText.size()) != kMakerText)
        return Check::Bad;
    // Reached only when the maker text matches, which keeps CountError apart from a foreign peer.
    if (counting && std::string_view(reinterpret_cast<const char*>(body) + makerLength, 2) !=
                        LowHexDigits(static_cast<std::uint32_t>(frameCount & 0xFF), 2))
        return Check::CountError;
    return Check::Good;
}

bool CheckE1(const cmcBuff& frame)
{
    // Guards the reads of f[0] to f[7]; further bytes are allowed and not looked at.
    if (frame.Length() < 8)
        return false;
    const std::uint8_t* f = frame.Data();
    if (f[0] != kPreamble || f[1] != kPc || f[2] != kRadio || f[3] != kCmdInfoReply)
        return false;
    for (int i = 4; i < 8; ++i) {
        if (!IsPackedDecimal(f[i]))
            return false;
    }
    return true;
}

bool IsWrittenWell(const cmcBuff& frame)
{
    const std::uint8_t* f = frame.Data();
    // The length leads the chain, so a shorter frame is never indexed. A status byte other than 0
    // gives false.
    return frame.Length() == 5 && f[0] == kPreamble && f[1] == kPc && f[2] == kRadio && f[3] == kCmdWriteStatus &&
           f[4] == 0;
}

bool IsRadioFrame(const cmcBuff& frame)
{
    const std::uint8_t* f = frame.Data();
    // Twelve bytes is an E4 frame without data: four header bytes and eight digits. A five-byte
    // write status therefore fails here and needs IsWrittenWell.
    return frame.Length() >= 12 && frame.Length() <= kMaxFrame && f[0] == kPreamble && f[1] == kPc && f[2] == kRadio;
}

} // namespace cloneframe

} // namespace klonra
