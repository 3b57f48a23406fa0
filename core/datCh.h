#pragma once
#include "core/ImageSpan.h"

#include <array>
#include <cstdint>

namespace klonra {

// One record of the memory image, addressed by (record kind, index): a memory channel or one
// of the image's other tables. Load decodes the record's bits into plain fields; StoreAt
// encodes the fields back into exactly those bits and leaves every other bit as it was.
//
// Memory channels (kinds 1 LMR and 2 PMR) exist for indexes 0..127 and bank names (kind 12)
// for banks 0..7: other indexes decode a cleared record and store nothing.
class datCh {
public:
    enum Kind : std::uint8_t {
        kKindNone = 0,
        kKindMchLmr = 1,
        kKindMchPmr = 2,
        kKindCEdit = 3,
        kKindDtmf = 4,
        kKindScanList = 5,
        kKindTonePair = 6,
        kKindRxCode = 7,
        kKindTxCode = 8,
        kKindUserTone = 9,
        kKindTwoTone = 10,
        kKindTwoToneTxCommon = 11,
        kKindBank = 12,
    };

    // A receive or transmit tone. flags: bit 0 on, bit 1 digital code, bit 2 inverted code.
    struct Tone {
        std::uint8_t flags = 0;
        std::uint16_t tone = 0; // tone number (not digital)
        std::uint16_t code = 0; // digital code, 9 bits

        bool operator==(const Tone&) const = default;
    };
    enum ToneFlag : std::uint8_t { kToneOn = 1, kToneDigital = 2, kToneInverted = 4 };

    // Attribute bits of a memory channel.
    enum Attribute : std::uint8_t {
        kAttrByte329 = 0x01,  // the channel named by image byte 329
        kAttrByte330 = 0x02,  // the channel named by image byte 330
        kAttrByte328 = 0x04,  // the channel named by image byte 328 (while byte 338 bit 5 is set)
        kAttrNo338 = 0x08,    // image byte 338 bit 5 is clear
        kAttrBankFlag = 0x10, // the flag of the channel's bank
    };

    static constexpr int kMaxFrequency = 799999950;

    datCh() { Clear(); }
    explicit datCh(ImageSpan image) : image_(image) { Clear(); }

    // Every field 0, the image kept, the in-use bit set.
    void Clear();
    void SetImage(ImageSpan image) { image_ = image; }
    ImageSpan Image() const { return image_; }

    void Load(int kind, int index);
    // Encodes the fields at (kind, index); kind 0 means the record's own kind. The record's
    // index becomes index.
    void StoreAt(int kind, int index);
    void Reload() { Load(kind, index); }
    // StoreAt its own place, then Reload: the fields show what the image now holds.
    void Store();

    // Index range of a kind's records (bank records: any index).
    static int FirstIndex(int kind);
    static int LastIndex(int kind);

    bool IsInUse() const { return (flags & 1) != 0; }
    void SetInUse(bool on) { flags = static_cast<std::uint8_t>(on ? flags | 1 : flags & ~1); }
    bool NameIsBlank() const;

    std::uint8_t kind = 0;
    int index = 0;
    std::uint8_t flags = 0;   // bit 0: in use
    std::uint8_t attr = 0;    // Attribute bits
    std::uint8_t inhibit = 0; // bit 0 receive inhibit, bit 1 transmit inhibit
    int rxFreq = 0;           // hertz
    int txFreq = 0;
    Tone rxTone;
    Tone txTone;
    std::array<std::uint8_t, 8> name{};
    std::uint16_t cEditWord = 0;
    std::uint8_t option = 0; // bit 0 narrow, 1 compander, 2 time-out timer, 3-4 RF power, 5-6 lockout
    int scan = 0;            // scan-list membership: bit 9 = list 0 ... bit 0 = list 9
    int scanInc = 0;
    int autoReset = 0; // 2 bits
    int log = 0;       // 4 bits
    int monitor = 0;   // 4 bits
    int select = 0;    // 2 bits
    int call = 0;
    int ptt = 0;
    int chMute = 0;
    int scrOn = 0; // 2 bits
    int scrCode = 0;
    std::uint8_t format = 0; // 4 bits
    int rptCode = 0;         // 7 bits each
    int stnCode = 0;
    int idCode = 0;
    std::uint8_t codeByte = 0; // bit 0 repeater, 1 station, 2 ID code latched; bits 3-4 position
    int twoToneNo = 0;
    int rxCodeNo = 0;

    std::uint8_t dtmfCount = 0;
    std::array<std::uint8_t, 12> dtmfDigits{}; // 24 nibbles, high nibble first

    int scanMode = 0;              // 4 bits
    std::uint8_t scanDispFlag = 0; // bit 0

    // 2-tone codes and 5-tone codes.
    std::array<int, 4> decode{}; // 2-tone decode values
    int groupCall = 0;
    int ans = 0;
    double freq1 = 0;
    double freq2 = 0;
    double period1 = 0;
    double period2 = 0;
    int codeType = 0;
    std::array<std::uint8_t, 4> codes{}; // 5-tone code bytes
    std::uint8_t rxByte12 = 0;
    int abc = 0;
    int beep = 0;  // 3 bits
    int aud = 0;   // 2 bits
    int scan5 = 0; // 2 bits
    int bell = 0;  // 2 bits
    int stun = 0;  // 2 bits
    int autoTx = 0;
    int idDec = 0;
    int exo = 0;
    int emerCancel = 0;
    std::uint8_t byte333 = 0;
    int inputDigit = 0;
    int update = 0;
    int abcDec = 0;
    int abcAud = 0;
    int sel = 0;

    // User tones.
    int encode = 0;
    int decLow = 0;
    int decHigh = 0;

private:
    struct BlankTag {};
    explicit datCh(BlankTag) {} // every field at its initial value, for Clear

    void LoadChannel();
    void StoreChannel(int storeKind);
    void LoadOther();
    void StoreOther(int storeKind);
    bool Exists(int recordKind, int recordIndex) const;

    ImageSpan image_;
};

} // namespace klonra
