/*
 * Brings a model image in line with its initial image in 24 fixed steps that share one Prep: a
 * writable view of the image, the initial image and the model type. The early steps restore fixed
 * bytes and work out start positions and flags from the channels, lists and characters the image
 * holds. The later ones clamp the bank counts and rebuild the tables: a record is decoded, its
 * bytes are taken from the initial image and the decoded fields are stored back.
 * PutBackChannelSettings closes the work on a channel and can also be called alone.
 */
#include "editor/clone/ImagePreparation.h"

#include "core/BankTable.h"
#include "core/TextRoutines.h"
#include "core/datCh.h"
#include "editor/clone/DigitClass.h"
#include "editor/clone/ModelImage.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace klonra {

namespace {

// The tables adjoin, so a wrong size or count makes a step run into its neighbour: 740 + 26 * 10 =
// 1000 is the first DTMF entry, 5306 + 14 * 32 = 5754 the first code entry and 5754 + 17 * 11 =
// 5941 the data level.
constexpr int kScanListsAt = 740;
constexpr int kScanListSize = 26;
constexpr int kScanListCount = 10;
constexpr int kScanSettingOffset = 24;
constexpr int kDtmfAt = 1000;
constexpr int kDtmfSize = 21;
constexpr int kDtmfCount = 8;
constexpr int kTxCodesAt = 5306;
constexpr int kTxCodeSize = 14;
constexpr int kTxCodeCount = 32;
constexpr int kCodesAt = 5754;
constexpr int kCodeSize = 17;
constexpr int kCodeCount = 11;
constexpr int kKeyCharsAt = 376;
constexpr int kKeyCharsLast = 382;
constexpr int kOpeningTextAt = 5949;
constexpr int kOpeningTextSize = 8;
constexpr int kCommentAt = 448;
constexpr int kCommentSize = 32;
constexpr int kDataLevelAt = 5941;
constexpr std::uint8_t kDataLevel = 6;

struct Prep {
    ImageSpan image;
    const cmcEeprom& initial;
    bool lmr;
    int channelKind;
};

// Both ends are included, so callers pass the entry's start + size - 1 as last.
void Restore(const Prep& p, int first, int last)
{
    for (int a = first; a <= last; ++a)
        SetImageByte(p.image, a, p.initial.GetByte(a));
}

// The initial byte is passed whole; the mask picks the bits taken from it.
void RestoreBits(const Prep& p, int addr, std::uint8_t mask)
{
    SetImageBits(p.image, addr, mask, p.initial.GetByte(addr));
}

bool AnyKeyChar(const Prep& p, auto predicate)
{
    for (int a = kKeyCharsAt; a <= kKeyCharsLast; ++a) {
        if (predicate(static_cast<char>(GetImageByte(p.image, a))))
            return true;
    }
    return false;
}

// The first of channels first..last (clipped to the real channels) that is in use and not
// receive-inhibited, else the first in use.
std::optional<int> FirstUsableChannel(const Prep& p, int first, int last)
{
    std::optional<int> inUse;
    datCh record(p.image);
    // An empty range (last = first - 1, from a bank with count 0) runs no pass and gives no
    // channel.
    for (int ch = first; ch <= last && ch < kChannelCount; ++ch) {
        record.Load(p.channelKind, ch);
        if (!record.IsInUse())
            continue;
        if ((record.inhibit & 1) == 0)
            return ch;
        // Only the first inhibited channel is remembered: with 3 and 5 in use, both inhibited, the
        // result is 3.
        if (!inUse)
            inUse = ch;
    }
    return inUse;
}

// The bank counts as the clamp leaves them: a running sum over the banks in order, where a
// bank that would take the sum above the radio's 128 channels gets 0. A zeroed bank adds
// nothing to the sum, so the banks after it keep their counts while they still fit
// (100, 20, 20, 8 -> 100, 20, 0, 8).
std::array<int, kBankCount> KeptBankCounts(ImageSpan image)
{
    std::array<int, kBankCount> counts{};
    int sum = 0;
    for (int b = 0; b < kBankCount; ++b) {
        const int count = GetBankChCount(image, b);
        // A sum of exactly 128 still fits. A bank that does not fit keeps the 0 it was initialised
        // with.
        if (sum + count <= kChannelCount) {
            counts[static_cast<std::size_t>(b)] = count;
            sum += count;
        }
    }
    return counts;
}

// Byte 3 is the layout version and bytes 108-116 hold the hook that ProgramBlocks::Apply writes.
// Program blocks therefore have to be applied after the preparation: a later one zeroes the hook
// and puts the initial value back into byte 3.
void RestoreIdentity(const Prep& p)
{
    Restore(p, 0, 3);
    Restore(p, 8, 10);
    for (int a = 108; a <= 116; ++a)
        SetImageByte(p.image, a, 0);
    Restore(p, 256, 264);
}

void RestoreByte277(const Prep& p)
{
    Restore(p, 277, 277);
}

void PickStartChannel(const Prep& p)
{
    // With channel 0 in use but inhibited and channel 4 in use and open, byte 278 gets 4. The
    // initial value is taken only when no channel is in use.
    if (const std::optional<int> ch = FirstUsableChannel(p, 0, kChannelCount - 1))
        SetImageByte(p.image, 278, static_cast<std::uint8_t>(*ch));
    else
        Restore(p, 278, 278);
}

void PickStartScanList(const Prep& p)
{
    Restore(p, 280, 280);
    for (int k = 0; k < kScanListCount; ++k) {
        // Only the low four bits decide. If lists 0 and 1 have them at zero and list 2 holds 0x13
        // at 740 + 26 * 2 + 24 = 816, byte 281 gets 2.
        if ((GetImageByte(p.image, kScanListsAt + kScanListSize * k + kScanSettingOffset) & 0x0F) != 0) {
            SetImageByte(p.image, 281, static_cast<std::uint8_t>(k));
            return;
        }
    }
    Restore(p, 281, 281);
}

void PickStartDtmfEntry(const Prep& p)
{
    for (int k = 0; k < kDtmfCount; ++k) {
        // The last byte of the 21-byte entry tells whether it counts; for entry 1 that is 1000 +
        // 21 + 20 = 1041.
        if (GetImageByte(p.image, kDtmfAt + kDtmfSize * k + 20) != 0) {
            SetImageByte(p.image, 282, static_cast<std::uint8_t>(k));
            return;
        }
    }
    Restore(p, 282, 282);
}

void RestoreByte286Bits(const Prep& p)
{
    RestoreBits(p, 286, 0xE0);
}

// The positions are taken in the bank layout that the clamp below leaves in the image;
// positions taken in counts about to be clamped would point into banks that the image no
// longer has, and a second preparation would move them.
void PickBankStartPositions(const Prep& p)
{
    const std::array<int, kBankCount> counts = KeptBankCounts(p.image);
    int first = 0;
    for (int b = 0; b < kBankCount; ++b) {
        const int count = counts[static_cast<std::size_t>(b)];
        const std::optional<int> ch = FirstUsableChannel(p, first, first + count - 1);
        // The position counts from the bank's own start: a bank that begins at channel 100 and
        // whose first usable channel is 103 gets 3. A bank without a channel in use gets 0.
        SetImageByte(p.image, 288 + b, static_cast<std::uint8_t>(ch ? *ch - first : 0));
        first += count;
    }
}

void DeriveByte340Bit6(const Prep& p)
{
    // The bit goes on only if bit 1 of byte 343 is clear and byte 382 or 389 is not zero. Step 15
    // writes byte 343 later, but only under mask 0x10, so the bit read here stays valid.
    const bool off =
        GetImageBit(p.image, 343, 1) || (GetImageByte(p.image, 382) == 0 && GetImageByte(p.image, 389) == 0);
    SetImageBit(p.image, 340, 6, !off);
}

void RestoreModelBits(const Prep& p)
{
    RestoreBits(p, 309, 0x04);
    RestoreBits(p, 337, 0x30);
    if (p.lmr) {
        RestoreBits(p, 337, 0x03);
        Restore(p, 310, 313);
        RestoreBits(p, 338, 0x02);
    }
}

void FlagBlankKeyChar(const Prep& p)
{
    // Only the space character counts; a zero byte does not set the bit.
    SetImageBit(p.image, 338, 0, AnyKeyChar(p, [](char c) { return c == ' '; }));
}

// Both bits are the LMR's own; a PMR image keeps what it holds there.
void RestoreByte339Bits(const Prep& p)
{
    if (p.lmr)
        RestoreBits(p, 339, 0x41);
}

void FlagOpeningText(const Prep& p)
{
    const std::string_view text(reinterpret_cast<const char*>(p.image.data()) + kOpeningTextAt, kOpeningTextSize);
    // Byte 340 is shared with step 8, which owns bit 6; this step must touch bit 5 alone.
    SetImageBit(p.image, 340, 5, !IsBlankField(text, kOpeningTextSize));
}

void RestoreByte341Bits(const Prep& p)
{
    RestoreBits(p, 341, 0x43);
}

// Bit 1, 2, 3 tells that a character of class 11, 12, 13 is present; the class's
// flag (bit 5, 6, 7) stays only while its class is present.
void SyncDigitClassFlags(const Prep& p)
{
    // If '3' is the only digit from 0 to 5 among the characters, bit 1 goes on, bits 2 and 3 go
    // off and flags 6 and 7 are cleared. Flag 5 stays as it was: this step never turns a flag on.
    for (const int digitClass : {kDigitClass03, kDigitClass14, kDigitClass25}) {
        const bool present = AnyKeyChar(p, [digitClass](char c) { return DigitClass(c) == digitClass; });
        SetImageBit(p.image, kDigitClassFlagsAt, 1 + digitClass - kDigitClass03, present);
        if (!present)
            SetDigitClassFlag(p.image, digitClass, false);
    }
}

void RestoreTimerBytes(const Prep& p)
{
    RestoreBits(p, 343, 0x10);
    if (p.lmr) {
        Restore(p, 352, 352);
        Restore(p, 370, 370);
    } else {
        Restore(p, 356, 356);
    }
}

// Step 7 used the same KeptBankCounts and changed no count, so its positions fit the counts stored
// here. Counts already clamped come out unchanged.
void ClampBankCounts(const Prep& p)
{
    const std::array<int, kBankCount> counts = KeptBankCounts(p.image);
    for (int b = 0; b < kBankCount; ++b)
        SetBankChCount(p.image, b, static_cast<std::uint16_t>(counts[static_cast<std::size_t>(b)]));
}

void BlankCommentControls(const Prep& p)
{
    BlankNonPrintable(p.image.data() + kCommentAt, kCommentSize);
}

// Restores the bytes of a record from the initial image and stores the record, decoded before,
// back over them.
void StoreAgain(const Prep& p, int kind, int index, int first, int last)
{
    // Decoding has to come before the restore, which overwrites the bytes the fields are read
    // from; the other way round the image's own record would be lost.
    datCh record(p.image);
    record.Load(kind, index);
    Restore(p, first, last);
    record.StoreAt(kind, index);
}

void RestoreScanLists(const Prep& p)
{
    // Only the setting byte at offset 24 is restored; the other 25 bytes of a list take nothing
    // from the initial image.
    for (int k = 0; k < kScanListCount; ++k) {
        const int setting = kScanListsAt + kScanListSize * k + kScanSettingOffset;
        StoreAgain(p, datCh::kKindScanList, k, setting, setting);
    }
}

void RestoreDtmfEntries(const Prep& p)
{
    for (int k = 0; k < kDtmfCount; ++k) {
        const int e = kDtmfAt + kDtmfSize * k;
        StoreAgain(p, datCh::kKindDtmf, k, e, e + kDtmfSize - 1);
    }
}

void RestoreBytes1168To1209(const Prep& p)
{
    // These 42 bytes fill the gap between the DTMF table, which ends at 1000 + 21 * 8 - 1 = 1167,
    // and the first channel at 1210.
    Restore(p, 1168, 1209);
}

// A channel not in use becomes the initial image's channel.
void RestoreChannels(const Prep& p)
{
    const std::span<const std::uint8_t> initial(p.initial.Data(), static_cast<std::size_t>(p.initial.Size()));
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const int e = kChannelsAt + kChannelSize * ch;
        datCh record(p.image);
        record.Load(p.channelKind, ch);
        Restore(p, e, e + kChannelSize - 1);
        if (record.IsInUse())
            record.StoreAt(p.channelKind, ch);
        // This must follow StoreAt, which writes the decoded settings over the initial bits. It
        // runs for channels not in use too; their LMR call, PTT and mute bits then follow the code
        // number in the initial entry.
        PutBackChannelSettings(p.image, initial, p.lmr ? kModelTypeLmr : kModelTypePmr, ch);
    }
}

void RestoreTransmitCodes(const Prep& p)
{
    // An LMR image keeps its bytes 5306-5753 as they are.
    if (p.lmr)
        return;
    for (int k = 0; k < kTxCodeCount; ++k) {
        const int e = kTxCodesAt + kTxCodeSize * k;
        StoreAgain(p, datCh::kKindTxCode, k, e, e + kTxCodeSize - 1);
    }
}

void RestoreCodeEntries(const Prep& p)
{
    // Both model types keep their codes in the same 11 entries, and the kind decides how those are
    // decoded.
    const int kind = p.lmr ? datCh::kKindTwoTone : datCh::kKindRxCode;
    for (int k = 0; k < kCodeCount; ++k) {
        const int e = kCodesAt + kCodeSize * k;
        StoreAgain(p, kind, k, e, e + kCodeSize - 1);
        // The single bits come after StoreAgain, so that what it stored cannot stand in them. For
        // LMR the masks at offset 14 add up to 0xC8.
        RestoreBits(p, e + 14, 0x08);
        if (p.lmr) {
            Restore(p, e + 12, e + 12);
            RestoreBits(p, e + 14, 0xC0);
            RestoreBits(p, e + 16, 0x80);
        }
    }
}

void SetDataLevel(const Prep& p)
{
    // The level is fixed at 6 whatever the image held; only the byte after it comes from the
    // initial image.
    SetImageByte(p.image, kDataLevelAt, kDataLevel);
    Restore(p, kDataLevelAt + 1, kDataLevelAt + 1);
}

} // namespace

void PutBackChannelSettings(ImageSpan image, std::span<const std::uint8_t> initial, int modelType, int channel)
{
    const int e = kChannelsAt + kChannelSize * channel;
    constexpr auto kSize = static_cast<std::size_t>(kModelImageSize);
    // The initial span is indexed directly below, so its size is tested as well as the image's.
    if (channel < 0 || channel >= kChannelCount || image.size() < kSize || initial.size() < kSize)
        return;
    auto restoreBits = [&](int addr, std::uint8_t mask) {
        SetImageBits(image, addr, mask, initial[static_cast<std::size_t>(addr)]);
    };
    restoreBits(e + 20, 0x20);
    restoreBits(e + 23, 0x10);
    if (modelType == kModelTypePmr)
        return;
    restoreBits(e + 20, 0x40);
    restoreBits(e + 21, 0x08);
    restoreBits(e + 22, 0xF0);
    // Mask 0xCF leaves bits 4 and 5 of this byte as the channel has them.
    restoreBits(e + 26, 0xCF);
    restoreBits(e + 27, 0xFF);
    restoreBits(e + 29, 0xFF);
    // The receive-code number as the entry holds it now.
    const bool rxCode = (GetImageWord(image, e + 30) >> 6) != 0;
    // The number lies above the word's low six bits: 0x0040 gives 1 and turns all three bits on,
    // 0x003F gives 0 and turns them off.
    SetImageBits(image, e + 21, 0x01, rxCode ? 0x01 : 0);
    SetImageBits(image, e + 22, 0x0C, rxCode ? 0x0C : 0);
}

bool PrepareImage(cmcEeprom& image, const cmcEeprom& initial, int modelType)
{
    if (!HoldsModelImage(image) || !HoldsModelImage(initial))
        return false;
    const bool lmr = modelType != kModelTypePmr;
    const Prep p{SpanOf(image), initial, lmr, lmr ? datCh::kKindMchLmr : datCh::kKindMchPmr};

    // Steps 3 to 5 and 7 read the channels, scan lists and DTMF entries as they came in; steps 18,
    // 19 and 21 rewrite those tables afterwards.
    RestoreIdentity(p);        //  1
    RestoreByte277(p);         //  2
    PickStartChannel(p);       //  3
    PickStartScanList(p);      //  4
    PickStartDtmfEntry(p);     //  5
    RestoreByte286Bits(p);     //  6
    PickBankStartPositions(p); //  7
    DeriveByte340Bit6(p);      //  8
    RestoreModelBits(p);       //  9
    FlagBlankKeyChar(p);       // 10
    RestoreByte339Bits(p);     // 11
    FlagOpeningText(p);        // 12
    RestoreByte341Bits(p);     // 13
    SyncDigitClassFlags(p);    // 14
    RestoreTimerBytes(p);      // 15
    ClampBankCounts(p);        // 16
    BlankCommentControls(p);   // 17
    RestoreScanLists(p);       // 18
    RestoreDtmfEntries(p);     // 19
    RestoreBytes1168To1209(p); // 20
    RestoreChannels(p);        // 21
    RestoreTransmitCodes(p);   // 22
    RestoreCodeEntries(p);     // 23
    SetDataLevel(p);           // 24
    return true;
}

} // namespace klonra
