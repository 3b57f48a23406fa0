/*
 * Translates between the packed bits of a memory image and the plain fields of one record. Load
 * clears the record, checks that the place exists and decodes it as a channel or as an entry of
 * another table; StoreAt makes the same check and encodes the fields. Each layout is thus spelled
 * out twice, and a change to an offset, shift or mask in a load routine needs its counterpart in
 * the store routine. Some image bytes are shared between channels or between record kinds, so
 * storing one record can change what another one decodes to.
 */
#include "core/datCh.h"

#include "core/BankTable.h"
#include "core/CellVocabulary.h"
#include "core/TextRoutines.h"

#include <algorithm>
#include <cmath>

namespace klonra {

namespace {

constexpr int kChannelsAt = 1210;
constexpr int kChannelSize = 32;
// A scan-list entry starts at 740 with 8 name bytes; this map follows with 16 bytes, one bit for
// each of the 128 channels, and ends just before the mode byte at offset 24.
constexpr int kScanMapsAt = 748;
constexpr int kScanListSize = 26;
constexpr int kScanListCount = 10;

int ClampFrequency(int value)
{
    return std::clamp(value, 0, datCh::kMaxFrequency);
}

// A double truncated to an integer in low..high (out-of-range conversions are undefined).
int Truncate(double value, int low, int high)
{
    if (!(value >= low)) // also NaN
        return low;
    // With the range 0..255, 12.9 gives 12 and 300.0 gives 255.
    if (value >= high)
        return high;
    return static_cast<int>(value);
}

// The high word comes first: words 0x0001 and 0x0002 give 0x00010002.
std::uint32_t GetLong(ImageSpan image, int addr)
{
    return static_cast<std::uint32_t>(GetImageWord(image, addr)) << 16 |
           static_cast<std::uint32_t>(GetImageWord(image, addr + 2));
}

void SetLong(ImageSpan image, int addr, std::uint32_t value)
{
    SetImageWord(image, addr, static_cast<int>(value >> 16));
    SetImageWord(image, addr + 2, static_cast<int>(value & 0xFFFF));
}

// Bit 7 set means off, and bit 6 chooses between a code and a tone number; the one not chosen
// stays 0. Bytes 0x61 0x13 decode as on, digital and inverted with code 256 + 19 = 275.
datCh::Tone LoadTone(ImageSpan image, int addr)
{
    const std::uint8_t b0 = GetImageByte(image, addr);
    const std::uint8_t b1 = GetImageByte(image, addr + 1);
    datCh::Tone tone;
    if ((b0 & 0x80) == 0)
        tone.flags |= datCh::kToneOn;
    if ((b0 & 0x40) != 0) {
        tone.flags |= datCh::kToneDigital;
        if ((b0 & 0x20) != 0)
            tone.flags |= datCh::kToneInverted;
        tone.code = static_cast<std::uint16_t>((b0 & 1) * 256 + b1);
    } else {
        tone.tone = b1;
    }
    return tone;
}

// Bits 4-1 of the first byte are not the tone's and stay.
void StoreTone(ImageSpan image, int addr, const datCh::Tone& tone)
{
    // The mask also drops old bits 5 and 0, so a tone number stored over a digital code leaves no
    // inversion or ninth code bit behind.
    std::uint8_t b0 = GetImageByte(image, addr) & 0x1E;
    std::uint8_t b1 = 0;
    if ((tone.flags & datCh::kToneOn) == 0)
        b0 |= 0x80;
    if ((tone.flags & datCh::kToneDigital) != 0) {
        b0 |= 0x40;
        if ((tone.flags & datCh::kToneInverted) != 0)
            b0 |= 0x20;
        b0 |= static_cast<std::uint8_t>(tone.code >> 8 & 1);
        b1 = static_cast<std::uint8_t>(tone.code & 0xFF);
    } else {
        b1 = static_cast<std::uint8_t>(tone.tone);
    }
    SetImageByte(image, addr, b0);
    SetImageByte(image, addr + 1, b1);
}

void LoadBytes(ImageSpan image, int addr, std::uint8_t* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = GetImageByte(image, addr + i);
}

void StoreBytes(ImageSpan image, int addr, const std::uint8_t* in, int n)
{
    for (int i = 0; i < n; ++i)
        SetImageByte(image, addr + i, in[i]);
}

// The shift binds tighter than the mask, so the mask is given unshifted: Bits(0xA0, 4, 15) is 10.
std::uint8_t Bits(std::uint8_t byte, int shift, int mask)
{
    return static_cast<std::uint8_t>(byte >> shift & mask);
}

// Masks before shifting, so a value too wide for its field cannot spill into neighbouring bits:
// Put(6, 4, 3) keeps 2 and gives 0x20.
std::uint8_t Put(int value, int shift, int mask)
{
    return static_cast<std::uint8_t>((value & mask) << shift);
}

} // namespace

void datCh::Clear()
{
    // The assignment below replaces image_ too, so it is saved first. The BlankTag constructor is
    // needed there because the default constructor calls Clear and would recurse without end.
    const ImageSpan image = image_;
    *this = datCh(BlankTag{});
    image_ = image;
    flags = 1;
}

int datCh::FirstIndex(int recordKind)
{
    return recordKind < kKindBank ? KindFirstIndex(recordKind) : 0;
}

// The large bound does not make a bank index storable; Exists still requires IsBankIndex.
int datCh::LastIndex(int recordKind)
{
    return recordKind < kKindBank ? KindLastIndex(recordKind) : 100000000;
}

bool datCh::NameIsBlank() const
{
    // The name fills its array without a terminator, so the view needs the explicit length.
    return IsBlankField(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()), 8);
}

// Guards both Load and StoreAt. Channels and banks are checked by index, kinds 3 to 10 by kind
// alone, and an empty image holds no records.
bool datCh::Exists(int recordKind, int recordIndex) const
{
    if (image_.empty())
        return false;
    switch (recordKind) {
    case kKindMchLmr:
    case kKindMchPmr:
        return recordIndex >= 0 && recordIndex < kChannelCount;
    case kKindBank:
        return IsBankIndex(recordIndex);
    case kKindNone:
    case kKindTwoToneTxCommon:
        return false;
    default:
        return recordKind > kKindNone && recordKind < kKindBank;
    }
}

void datCh::Load(int recordKind, int recordIndex)
{
    // The parameters are copies, so Clear may reset kind and index even when Reload passes those
    // very fields.
    Clear();
    kind = static_cast<std::uint8_t>(recordKind);
    index = recordIndex;
    if (!Exists(kind, index))
        return;
    if (kind == kKindMchLmr || kind == kKindMchPmr)
        LoadChannel();
    else
        LoadOther();
}

void datCh::StoreAt(int recordKind, int recordIndex)
{
    // The target kind selects the layout without changing the record's own kind: a PMR record
    // stored with kind 1 is written as LMR and stays PMR in memory.
    const int storeKind = recordKind == kKindNone ? kind : recordKind;
    // Set before the check because the store routines take their target from index; it therefore
    // changes even when nothing is stored.
    index = recordIndex;
    if (!Exists(storeKind, index))
        return;
    if (storeKind == kKindMchLmr || storeKind == kKindMchPmr)
        StoreChannel(storeKind);
    else
        StoreOther(storeKind);
}

void datCh::Store()
{
    StoreAt(kind, index);
    // Decoding again shows the effect of clamping and masking: an in-use channel with rxFreq
    // 800000000 comes back with 799999950.
    Reload();
}

void datCh::LoadChannel()
{
    const ImageSpan img = image_;
    // Channel 5 starts at 1210 + 160 = 1370, and channel 127 ends at 5305, right below the
    // transmit codes at 5306.
    const int e = kChannelsAt + kChannelSize * index;
    const bool pmr = kind == kKindMchPmr;

    LoadBytes(img, e, name.data(), 8);
    const std::uint32_t rx = GetLong(img, e + 8);
    const std::uint32_t tx = GetLong(img, e + 12);
    // Bit 31 is the inhibit flag and is masked off before the cap. The cap is applied while the
    // value is still unsigned, and the result fits an int.
    rxFreq = static_cast<int>(std::min<std::uint32_t>(rx & 0x7FFFFFFF, kMaxFrequency));
    txFreq = static_cast<int>(std::min<std::uint32_t>(tx & 0x7FFFFFFF, kMaxFrequency));
    inhibit = static_cast<std::uint8_t>((rx >> 31) | (tx >> 31) << 1);
    rxTone = LoadTone(img, e + 16);
    txTone = LoadTone(img, e + 18);

    const std::uint8_t b20 = GetImageByte(img, e + 20);
    const std::uint8_t b21 = GetImageByte(img, e + 21);
    const std::uint8_t b22 = GetImageByte(img, e + 22);
    const std::uint8_t b23 = GetImageByte(img, e + 23);
    // Option bits are gathered from two bytes. With b23 = 0x80 and b20 = 0x09 the parts are 1, 1
    // << 3 and 2 << 5, so option is 0x49.
    option = static_cast<std::uint8_t>(Bits(b23, 7, 1) | Bits(b23, 4, 1) << 1 | Bits(b20, 4, 1) << 2 |
                                       Bits(b20, 0, 3) << 3 | Bits(b20, 2, 3) << 5);
    chMute = Bits(b21, 0, 1);
    scanInc = Bits(b21, 1, 1);
    log = Bits(b21, 4, 15);
    monitor = Bits(b20, 6, 1) | Bits(b21, 3, 1) << 1 | Bits(b22, 4, 1) << 2 | Bits(b22, 5, 1) << 3;
    // The two PMR bits are stored in swapped order: low bits 01 decode as 2 and 10 as 1. LMR uses
    // bit 1 alone.
    autoReset = pmr ? (Bits(b22, 0, 1) << 1 | Bits(b22, 1, 1)) : Bits(b22, 1, 1);
    ptt = Bits(b22, 2, 1);
    call = Bits(b22, 3, 1);
    select = Bits(b22, 6, 1) | Bits(b22, 7, 1) << 1;
    scrOn = Bits(b23, 5, 1) | Bits(b23, 6, 1) << 1;
    scrCode = GetImageByte(img, e + 25);

    if (pmr) {
        const std::uint8_t b26 = GetImageByte(img, e + 26);
        const std::uint8_t b27 = GetImageByte(img, e + 27);
        const std::uint8_t b28 = GetImageByte(img, e + 28);
        const std::uint8_t b29 = GetImageByte(img, e + 29);
        format = Bits(b26, 0, 15);
        rptCode = Bits(b27, 0, 0x7F);
        stnCode = Bits(b28, 0, 0x7F);
        idCode = Bits(b29, 0, 0x7F);
        // The three latch flags are the top bits of bytes 27 to 29, whose lower seven bits hold
        // the codes.
        codeByte = static_cast<std::uint8_t>(Bits(b27, 7, 1) | Bits(b28, 7, 1) << 1 | Bits(b29, 7, 1) << 2 |
                                             Bits(b26, 6, 1) << 3 | Bits(b26, 7, 1) << 4);
        rxCodeNo = GetImageByte(img, e + 30);
    } else {
        // Byte 28 holds twoToneNo in an LMR entry, where PMR keeps the station code, so stnCode
        // gets a fixed value here.
        stnCode = 1;
        codeByte = 0x02; // station code latched
        twoToneNo = Bits(GetImageByte(img, e + 28), 0, 0x7F);
        // The number sits in the upper ten bits of the word: 0x0140 gives 5.
        rxCodeNo = GetImageWord(img, e + 30) >> 6;
    }

    // A receive frequency of 0 marks an unused channel. StoreChannel keeps to this by writing 0
    // for both frequencies when the in-use bit is clear.
    SetInUse(rxFreq != 0);
    for (int k = 0; k < kScanListCount; ++k) {
        // Map bits run from the top of each byte: channel 10 is bit 5 of the map's second byte.
        // List 3 sets scan bit 6. The bits can simply be added because Load has cleared scan.
        if (GetImageBit(img, kScanMapsAt + kScanListSize * k + index / 8, 7 - index % 8))
            scan |= 1 << (9 - k);
    }

    // Byte 328 names a channel only while this bit is set. When it is clear, every channel loads
    // with kAttrNo338.
    const bool mark338 = GetImageBit(img, 338, 5);
    attr = 0;
    if (GetImageByte(img, 329) == index)
        attr |= kAttrByte329;
    if (GetImageByte(img, 330) == index)
        attr |= kAttrByte330;
    if (mark338 && GetImageByte(img, 328) == index)
        attr |= kAttrByte328;
    if (!mark338)
        attr |= kAttrNo338;
    if (GetBankFlagIn(img, BankOfChannelIn(img, index)))
        attr |= kAttrBankFlag;
}

void datCh::StoreChannel(int storeKind)
{
    const ImageSpan img = image_;
    const int e = kChannelsAt + kChannelSize * index;
    const bool pmr = storeKind == kKindMchPmr;

    // The attribute bits name this channel in the image's shared bytes.
    if ((attr & kAttrByte329) != 0)
        SetImageByte(img, 329, static_cast<std::uint8_t>(index));
    // A clear attribute leaves the byte alone, since it may name another channel.
    if ((attr & kAttrByte330) != 0)
        SetImageByte(img, 330, static_cast<std::uint8_t>(index));
    if ((attr & kAttrByte328) != 0)
        SetImageByte(img, 328, static_cast<std::uint8_t>(index));
    // Unlike the bytes above, this bit and the bank flag are written both ways. Storing a channel
    // with attr 0 sets bit 5 of byte 338 and clears the flag of its whole bank.
    SetImageBit(img, 338, 5, (attr & kAttrNo338) == 0);
    SetBankFlagIn(img, BankOfChannelIn(img, index), (attr & kAttrBankFlag) != 0);

    const int rx = IsInUse() ? ClampFrequency(rxFreq) : 0;
    const int tx = IsInUse() ? ClampFrequency(txFreq) : 0;

    StoreBytes(img, e, name.data(), 8);
    SetLong(img, e + 8, static_cast<std::uint32_t>(rx) | static_cast<std::uint32_t>(inhibit & 1) << 31);
    SetLong(img, e + 12, static_cast<std::uint32_t>(tx) | static_cast<std::uint32_t>(inhibit >> 1 & 1) << 31);
    StoreTone(img, e + 16, rxTone);
    StoreTone(img, e + 18, txTone);

    // The mask leaves bits 5 and 7 alone, which LoadChannel does not decode.
    SetImageBits(img, e + 20, 0x5F,
                 static_cast<std::uint8_t>(Put(option >> 3, 0, 3) | Put(option >> 5, 2, 3) | Put(option >> 2, 4, 1) |
                                           Put(monitor, 6, 1)));
    // Bit 2 records whether the name has text. It is worked out from the name here, so all eight
    // bits are known and the whole byte can be written.
    SetImageByte(img, e + 21,
                 static_cast<std::uint8_t>(Put(chMute, 0, 1) | Put(scanInc, 1, 1) | Put(NameIsBlank() ? 0 : 1, 2, 1) |
                                           Put(monitor >> 1, 3, 1) | Put(log, 4, 15)));
    const std::uint8_t b22 =
        static_cast<std::uint8_t>(Put(ptt, 2, 1) | Put(call, 3, 1) | Put(monitor >> 2, 4, 1) | Put(monitor >> 3, 5, 1) |
                                  Put(select, 6, 1) | Put(select >> 1, 7, 1));
    // The PMR layout fills all eight bits, with autoReset swapped back; LMR has no field for bit 0
    // and must preserve it.
    if (pmr)
        SetImageByte(img, e + 22, static_cast<std::uint8_t>(b22 | Put(autoReset >> 1, 0, 1) | Put(autoReset, 1, 1)));
    else
        SetImageBits(img, e + 22, 0xFE, static_cast<std::uint8_t>(b22 | Put(autoReset, 1, 1)));
    SetImageBits(img, e + 23, 0xF0,
                 static_cast<std::uint8_t>(Put(option >> 1, 4, 1) | Put(scrOn, 5, 1) | Put(scrOn >> 1, 6, 1) |
                                           Put(option, 7, 1)));
    SetImageByte(img, e + 25, static_cast<std::uint8_t>(scrCode));
    SetImageBits(img, e + 26, 0xCF,
                 static_cast<std::uint8_t>(Put(format, 0, 15) | Put(codeByte >> 3, 6, 1) | Put(codeByte >> 4, 7, 1)));
    SetImageByte(img, e + 27, static_cast<std::uint8_t>(Put(rptCode, 0, 0x7F) | Put(codeByte, 7, 1)));
    SetImageByte(img, e + 29, static_cast<std::uint8_t>(Put(idCode, 0, 0x7F) | Put(codeByte >> 2, 7, 1)));
    if (pmr) {
        SetImageByte(img, e + 28, static_cast<std::uint8_t>(Put(stnCode, 0, 0x7F) | Put(codeByte >> 1, 7, 1)));
        SetImageByte(img, e + 30, static_cast<std::uint8_t>(rxCodeNo));
        SetImageByte(img, e + 31, 0);
    } else {
        SetImageByte(img, e + 28, static_cast<std::uint8_t>(twoToneNo));
        // The inverse of the shift in LoadChannel: 5 becomes 0x0140. The mask keeps ten bits of
        // the number and zeroes the low six.
        SetImageWord(img, e + 30, (rxCodeNo << 6) & 0xFFC0);
    }

    // Each list's bit is written, set or clear, so a store also removes the channel from lists
    // missing in scan.
    for (int k = 0; k < kScanListCount; ++k)
        SetImageBit(img, kScanMapsAt + kScanListSize * k + index / 8, 7 - index % 8, (scan >> (9 - k) & 1) != 0);
}

void datCh::LoadOther()
{
    const ImageSpan img = image_;
    switch (kind) {
    case kKindCEdit: {
        const int at = 480 + 2 * index;
        // The low byte comes first here: 0x34 0x12 gives 0x1234.
        cEditWord = static_cast<std::uint16_t>(GetImageByte(img, at) | GetImageByte(img, at + 1) << 8);
        break;
    }
    case kKindDtmf: {
        const int e = 1000 + 21 * index;
        LoadBytes(img, e, name.data(), 8);
        LoadBytes(img, e + 8, dtmfDigits.data(), 12);
        dtmfCount = GetImageByte(img, e + 20);
        break;
    }
    case kKindScanList: {
        // Bytes 8 to 23 are the channel map, which belongs to the channel records and is neither
        // read nor written with this kind.
        const int e = 740 + 26 * index;
        LoadBytes(img, e, name.data(), 8);
        const std::uint8_t b24 = GetImageByte(img, e + 24);
        scanMode = Bits(b24, 0, 15);
        scanDispFlag = Bits(b24, 7, 1);
        break;
    }
    case kKindTonePair:
        rxTone = LoadTone(img, 704 + 4 * index);
        txTone = LoadTone(img, 706 + 4 * index);
        break;
    case kKindRxCode: {
        const int e = 5754 + 17 * index;
        LoadBytes(img, e, codes.data(), 4);
        LoadBytes(img, e + 4, name.data(), 8);
        rxByte12 = GetImageByte(img, e + 12);
        abc = GetImageByte(img, e + 13);
        const std::uint8_t b14 = GetImageByte(img, e + 14);
        const std::uint8_t b15 = GetImageByte(img, e + 15);
        beep = Bits(b14, 0, 7);
        scan5 = Bits(b14, 4, 3);
        aud = Bits(b14, 6, 3);
        bell = Bits(b15, 0, 3);
        stun = Bits(b15, 3, 3);
        autoTx = Bits(b15, 5, 1);
        idDec = Bits(b15, 6, 1);
        exo = Bits(b15, 7, 1);
        emerCancel = Bits(GetImageByte(img, e + 16), 7, 1);
        // One byte for the whole image, not part of the entry; StoreOther does not write it.
        byte333 = GetImageByte(img, 333);
        break;
    }
    case kKindTxCode: {
        const int e = 5306 + 14 * index;
        LoadBytes(img, e, name.data(), 8);
        LoadBytes(img, e + 8, codes.data(), 4);
        const std::uint8_t b12 = GetImageByte(img, e + 12);
        const std::uint8_t b13 = GetImageByte(img, e + 13);
        // The value stays in bits 7-1 unshifted, so storing only has to merge update into bit 0.
        inputDigit = b12 & 0xFE;
        update = Bits(b12, 0, 1);
        abcDec = Bits(b13, 7, 1);
        abcAud = Bits(b13, 6, 1);
        sel = Bits(b13, 4, 1) ^ 1; // stored inverted
        byte333 = GetImageByte(img, 333);
        break;
    }
    case kKindUserTone:
        encode = GetImageWord(img, 512 + 2 * index);
        decLow = GetImageWord(img, 542 + 4 * index);
        decHigh = GetImageWord(img, 544 + 4 * index);
        break;
    case kKindTwoTone: {
        // The same entries as kKindRxCode, read with another layout: byte 0 is groupCall here, and
        // byte 13 is a yes/no value instead of abc.
        const int e = 5754 + 17 * index;
        groupCall = GetImageByte(img, e);
        LoadBytes(img, e + 4, name.data(), 8);
        ans = GetImageByte(img, e + 13) != 0 ? 1 : 0;
        const std::uint8_t b14 = GetImageByte(img, e + 14);
        const std::uint8_t b15 = GetImageByte(img, e + 15);
        beep = Bits(b14, 0, 7);
        scan5 = Bits(b14, 4, 3);
        bell = Bits(b15, 0, 3);
        stun = Bits(b15, 3, 3);
        autoTx = Bits(b15, 5, 1);
        exo = Bits(b15, 7, 1);
        // Index 0 has no transmit entry; its computed address 5292 would fall inside channel 127.
        if (index >= 1) {
            const int t = 5292 + 14 * index; // the transmit-code entry of index - 1
            freq1 = GetImageWord(img, t + 8);
            freq2 = GetImageWord(img, t + 10);
            // For index 1 this is address 512, where the user tones start as well, so those two
            // kinds share bytes.
            decode[0] = GetImageWord(img, 504 + 8 * index);
            decode[1] = GetImageWord(img, 506 + 8 * index);
            decode[2] = GetImageWord(img, 508 + 8 * index);
            decode[3] = GetImageWord(img, 510 + 8 * index);
            period1 = GetImageByte(img, 610 + 2 * index);
            period2 = GetImageByte(img, 611 + 2 * index);
            codeType = (GetImageByte(img, t + 12) & 0x0F) != 15 ? 1 : 0;
        }
        break;
    }
    case kKindBank:
        LoadBytes(img, 640 + 8 * index, name.data(), 8);
        break;
    default:
        break;
    }
}

void datCh::StoreOther(int storeKind)
{
    const ImageSpan img = image_;
    // Several tables keep a bit telling that the name has text. It is derived at each store, and
    // LoadOther does not read it.
    const int nameFlag = NameIsBlank() ? 0 : 1;
    switch (storeKind) {
    case kKindCEdit: {
        const int at = 480 + 2 * index;
        SetImageByte(img, at, static_cast<std::uint8_t>(cEditWord & 0xFF));
        SetImageByte(img, at + 1, static_cast<std::uint8_t>(cEditWord >> 8));
        break;
    }
    case kKindDtmf: {
        const int e = 1000 + 21 * index;
        StoreBytes(img, e, name.data(), 8);
        StoreBytes(img, e + 8, dtmfDigits.data(), 12);
        SetImageByte(img, e + 20, dtmfCount);
        break;
    }
    case kKindScanList: {
        const int e = 740 + 26 * index;
        StoreBytes(img, e, name.data(), 8);
        SetImageBits(img, e + 24, 0x8F, static_cast<std::uint8_t>(Put(scanMode, 0, 15) | Put(scanDispFlag, 7, 1)));
        break;
    }
    case kKindTonePair:
        StoreTone(img, 704 + 4 * index, rxTone);
        StoreTone(img, 706 + 4 * index, txTone);
        break;
    case kKindRxCode: {
        const int e = 5754 + 17 * index;
        StoreBytes(img, e, codes.data(), 4);
        StoreBytes(img, e + 4, name.data(), 8);
        SetImageByte(img, e + 12, rxByte12);
        SetImageByte(img, e + 13, static_cast<std::uint8_t>(abc));
        // Bit 3 is left out of the mask because no field holds it.
        SetImageBits(img, e + 14, 0xF7, static_cast<std::uint8_t>(Put(beep, 0, 7) | Put(scan5, 4, 3) | Put(aud, 6, 3)));
        SetImageByte(img, e + 15,
                     static_cast<std::uint8_t>(Put(bell, 0, 3) | Put(nameFlag, 2, 1) | Put(stun, 3, 3) |
                                               Put(autoTx, 5, 1) | Put(idDec, 6, 1) | Put(exo, 7, 1)));
        SetImageBit(img, e + 16, 7, emerCancel != 0);
        break;
    }
    case kKindTxCode: {
        const int e = 5306 + 14 * index;
        StoreBytes(img, e, name.data(), 8);
        StoreBytes(img, e + 8, codes.data(), 4);
        SetImageByte(img, e + 12, static_cast<std::uint8_t>((inputDigit & 0xFE) | (update & 1)));
        SetImageBits(img, e + 13, 0xF0,
                     static_cast<std::uint8_t>(Put(sel ^ 1, 4, 1) | Put(nameFlag, 5, 1) | Put(abcAud, 6, 1) |
                                               Put(abcDec, 7, 1)));
        break;
    }
    case kKindUserTone:
        SetImageWord(img, 512 + 2 * index, encode);
        SetImageWord(img, 542 + 4 * index, decLow);
        SetImageWord(img, 544 + 4 * index, decHigh);
        break;
    case kKindTwoTone: {
        const int e = 5754 + 17 * index;
        SetImageByte(img, e, static_cast<std::uint8_t>(groupCall));
        StoreBytes(img, e + 4, name.data(), 8);
        // LoadOther takes a nonzero byte as 1, while a store writes 0xFF for it, so another
        // nonzero value is normalized.
        SetImageByte(img, e + 13, ans != 0 ? 0xFF : 0x00);
        // The masks here and on the next byte spare bits 7-6 and bit 6, where a receive code keeps
        // aud and idDec.
        SetImageBits(img, e + 14, 0x37, static_cast<std::uint8_t>(Put(beep, 0, 7) | Put(scan5, 4, 3)));
        SetImageBits(img, e + 15, 0xBF,
                     static_cast<std::uint8_t>(Put(bell, 0, 3) | Put(nameFlag, 2, 1) | Put(stun, 3, 3) |
                                               Put(autoTx, 5, 1) | Put(exo, 7, 1)));
        if (index >= 1) {
            const int t = 5292 + 14 * index;
            // The fields are doubles and may hold fractions or values beyond a word: 1000.7 is
            // stored as 1000 and 70000 as 65535.
            SetImageWord(img, t + 8, Truncate(freq1, 0, 0xFFFF));
            SetImageWord(img, t + 10, Truncate(freq2, 0, 0xFFFF));
            SetImageWord(img, 504 + 8 * index, decode[0]);
            SetImageWord(img, 506 + 8 * index, decode[1]);
            SetImageWord(img, 508 + 8 * index, decode[2]);
            SetImageWord(img, 510 + 8 * index, decode[3]);
            SetImageByte(img, 610 + 2 * index, static_cast<std::uint8_t>(Truncate(period1, 0, 0xFF)));
            SetImageByte(img, 611 + 2 * index, static_cast<std::uint8_t>(Truncate(period2, 0, 0xFF)));
            // The transmit entry gets its own copy of the name and name bit; loading this kind
            // takes the name from the receive entry.
            StoreBytes(img, t, name.data(), 8);
            // Index 3 gives n = 2, so the byte is 0x22 with codeType set and 0x2F without. A low
            // nibble of 15 reads back as codeType 0.
            const int n = (index - 1) % 16;
            SetImageByte(img, t + 12, static_cast<std::uint8_t>(n * 16 + (codeType != 0 ? n : 15)));
            SetImageBit(img, t + 13, 5, nameFlag != 0);
        }
        break;
    }
    case kKindBank:
        // Eight names of 8 bytes fill 640 to 703, up to the tone pairs at 704.
        StoreBytes(img, 640 + 8 * index, name.data(), 8);
        break;
    default:
        break;
    }
}

} // namespace klonra
