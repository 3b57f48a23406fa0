/*
 * Checks how a record is decoded from an 8192-byte image and encoded back into it. Load picks a
 * table by kind and an entry by index and fills the fields; Store writes them back to the loaded
 * place, and StoreAt to a place given by the caller. Some tests plant bytes and read fields,
 * others set fields and look for bytes. The last one runs random images through every kind and
 * compares the changed bytes with a table of the bytes each record may touch.
 */
#include "core/datCh.h"

#include "tests/support/FakeWorkspace.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <vector>

using namespace klonra;

namespace {

using Image = std::vector<std::uint8_t>;

// Entries are 32 bytes long, so channel 3 starts at 1210 + 96 = 1306.
constexpr int kChannel = 1210; // entry of channel 0

Image Blank()
{
    return Image(8192, 0);
}

// The generator's sequence is fixed by the C++ standard, so the same seed gives the same image and
// a failure can be repeated.
Image Random(unsigned seed)
{
    std::mt19937 random(seed);
    Image image(8192);
    for (auto& b : image)
        b = static_cast<std::uint8_t>(random());
    return image;
}

// The record stays bound to the caller's image and later stores write into it, so the image must
// outlive the record.
datCh Loaded(Image& image, int kind, int index)
{
    datCh record(image);
    record.Load(kind, index);
    return record;
}

// A record stored at (kind, index) of a blank image with name "        " (blank) and in use.
struct Stored {
    // Declared before record: members are initialised in this order, and record binds to this
    // image.
    Image image = Blank();
    datCh record{image};
};

TEST(datCh, ChannelVectors)
{
    Image image = Blank();
    image[kChannel + 8] = 0x80; // receive inhibit, frequency 0
    datCh record = Loaded(image, datCh::kKindMchPmr, 0);
    EXPECT_FALSE(record.IsInUse());
    EXPECT_EQ(record.inhibit, 1);

    // Bit 7 of the first byte is the inhibit flag, which leaves 31 bits of frequency, high byte
    // first. Here they hold 2147483647, which is above the limit and loads as 799999950; the store
    // then writes the limited value back.
    image[kChannel + 8] = 0x7F;
    image[kChannel + 9] = image[kChannel + 10] = image[kChannel + 11] = 0xFF;
    record = Loaded(image, datCh::kKindMchLmr, 0);
    EXPECT_TRUE(record.IsInUse());
    EXPECT_EQ(record.rxFreq, 799999950);
    record.Store();
    EXPECT_EQ(image[kChannel + 8], 0x2F); // 799999950 = 0x2FAF07CE
    EXPECT_EQ(image[kChannel + 11], 0xCE);

    // In 0x61 0x23, bits 6 and 5 mean digital and inverted, and bit 0 is the ninth bit of the
    // code, giving 0x123. Bit 7 means off, so 0x80 0x05 loads as a tone that is off but keeps its
    // number 5.
    image[kChannel + 16] = 0x61;
    image[kChannel + 17] = 0x23;
    image[kChannel + 18] = 0x80;
    image[kChannel + 19] = 0x05;
    record = Loaded(image, datCh::kKindMchPmr, 0);
    EXPECT_EQ(record.rxTone, (datCh::Tone{datCh::kToneOn | datCh::kToneDigital | datCh::kToneInverted, 0, 0x123}));
    EXPECT_EQ(record.txTone, (datCh::Tone{0, 5, 0}));

    // Over the stored code 0x123: a code below 256 clears its high bit, an analogue tone
    // clears the inverted and high bits too.
    record.rxTone.code = 0x45;
    record.txTone = {datCh::kToneOn, 7, 0};
    // Changed after the load, so the 0x00 expected below can only come from the store clearing
    // these bits.
    image[kChannel + 18] = 0x61;
    record.Store();
    EXPECT_EQ(record.rxTone, (datCh::Tone{datCh::kToneOn | datCh::kToneDigital | datCh::kToneInverted, 0, 0x45}));
    EXPECT_EQ(image[kChannel + 16], 0x60);
    EXPECT_EQ(image[kChannel + 18], 0x00);
}

TEST(datCh, LmrStoreZeroesThePmrCodeBytes)
{
    // Bit 0 of byte 22 is forced to both values, since a store that always wrote one of them would
    // pass with the other untested.
    for (const int bit0 : {0, 1}) {
        SCOPED_TRACE(bit0);
        Image image = Random(1);
        const int e = kChannel + 32 * 3;
        image[e + 22] = static_cast<std::uint8_t>((image[e + 22] & 0xFE) | bit0);
        datCh record = Loaded(image, datCh::kKindMchLmr, 3);
        const std::uint8_t b26 = image[e + 26];
        record.twoToneNo = 0x55;
        // A ten-bit number: the low eight bits go to byte 30 and the top two to bits 7-6 of byte
        // 31, so 0x3FF gives 0xFF and 0xC0.
        record.rxCodeNo = 0x3FF;
        record.StoreAt(datCh::kKindMchLmr, 3);
        EXPECT_EQ(image[e + 27], 0);
        EXPECT_EQ(image[e + 29], 0);
        EXPECT_EQ(image[e + 26], b26 & 0x30) << "bits 5-4 stay, the format and position bits are cleared";
        EXPECT_EQ(image[e + 22] & 1, bit0) << "LMR leaves byte 22 bit 0 alone";
        EXPECT_EQ(image[e + 28], 0x55);
        EXPECT_EQ(image[e + 30], 0xFF);
        EXPECT_EQ(image[e + 31], 0xC0);

        record.StoreAt(datCh::kKindMchPmr, 3);
        EXPECT_EQ(image[e + 31], 0) << "PMR clears byte 31";
    }
}

TEST(datCh, ChannelFieldsLandOnTheirBits)
{
    // Several fields are scattered over the entry. The option byte keeps bits 0-1 in byte 23 and
    // bits 2-6 in byte 20, while monitor is spread over bytes 20, 21 and 22. Each row sets its own
    // bits alone, so a wrong mapping shows under the name of the field.
    struct Case {
        const char* field;
        std::function<void(datCh&)> set;
        int offset; // in the entry
        // These must all be set; the other bits of the byte are not compared.
        std::uint8_t bits;
    } cases[] = {
        {"narrow", [](datCh& r) { r.option = 0x01; }, 23, 0x80},
        {"compander", [](datCh& r) { r.option = 0x02; }, 23, 0x10},
        {"time-out timer", [](datCh& r) { r.option = 0x04; }, 20, 0x10},
        {"RF power", [](datCh& r) { r.option = 0x18; }, 20, 0x03},
        {"lockout", [](datCh& r) { r.option = 0x60; }, 20, 0x0C},
        {"monitor bit 0", [](datCh& r) { r.monitor = 1; }, 20, 0x40},
        {"monitor bit 1", [](datCh& r) { r.monitor = 2; }, 21, 0x08},
        {"monitor bits 3, 2", [](datCh& r) { r.monitor = 12; }, 22, 0x30},
        {"channel mute", [](datCh& r) { r.chMute = 1; }, 21, 0x01},
        {"scan increment", [](datCh& r) { r.scanInc = 1; }, 21, 0x02},
        {"name not blank", [](datCh& r) { r.name[3] = 'A'; }, 21, 0x04},
        {"log", [](datCh& r) { r.log = 9; }, 21, 0x90},
        {"auto reset (PMR, swapped bits)", [](datCh& r) { r.autoReset = 1; }, 22, 0x02},
        {"auto reset bit 1", [](datCh& r) { r.autoReset = 2; }, 22, 0x01},
        {"PTT", [](datCh& r) { r.ptt = 1; }, 22, 0x04},
        {"call", [](datCh& r) { r.call = 1; }, 22, 0x08},
        {"select", [](datCh& r) { r.select = 1; }, 22, 0x40},
        {"scrambler on", [](datCh& r) { r.scrOn = 3; }, 23, 0x60},
        {"scrambler code", [](datCh& r) { r.scrCode = 200; }, 25, 200},
        {"format", [](datCh& r) { r.format = 9; }, 26, 0x09},
        {"position", [](datCh& r) { r.codeByte = 0x18; }, 26, 0xC0},
        {"repeater code latched",
         [](datCh& r) {
             // Bits 0, 1 and 2 of codeByte are the latches of the repeater, station and ID codes
             // and end up as bit 7 of the code's own byte: 0x80 | 5 = 0x85. Bits 3 and 4 go to
             // byte 26 instead.
             r.rptCode = 5;
             r.codeByte = 1;
         },
         27, 0x85},
        {"station code latched",
         [](datCh& r) {
             r.stnCode = 6;
             r.codeByte = 2;
         },
         28, 0x86},
        {"ID code latched",
         [](datCh& r) {
             r.idCode = 7;
             r.codeByte = 4;
         },
         29, 0x87},
        {"receive-code number", [](datCh& r) { r.rxCodeNo = 77; }, 30, 77},
        {"transmit inhibit", [](datCh& r) { r.inhibit = 2; }, 12, 0x80},
        {"transmit tone number",
         [](datCh& r) {
             r.txTone = {datCh::kToneOn, 33, 0};
         },
         19, 33},
        {"transmit tone off",
         [](datCh& r) {
             r.txTone = {0, 0, 0};
         },
         18, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Image image = Blank();
        datCh record(image);
        record.Load(datCh::kKindMchPmr, 2);
        // An all-space name keeps the name-not-blank bit clear until the row for it puts in a
        // letter.
        record.name.fill(' ');
        // Both tones start switched on, so that the row for a tone that is off has a bit to turn
        // on.
        record.rxTone = record.txTone = {datCh::kToneOn, 0, 0};
        c.set(record);
        record.StoreAt(datCh::kKindMchPmr, 2);
        const int e = kChannel + 64;
        EXPECT_EQ(image[static_cast<std::size_t>(e + c.offset)] & c.bits, c.bits);
        datCh again = Loaded(image, datCh::kKindMchPmr, 2);
        again.StoreAt(datCh::kKindMchPmr, 2);
        Image copy = image;
        again.Store();
        EXPECT_EQ(image, copy) << "the field reads back as it was stored";
    }
}

TEST(datCh, ChannelSharedBytesAndScanLists)
{
    Image image = Blank();
    image[338] = 0x20;
    // Bank sizes decide which bank flag a channel uses. With four channels in each of the first
    // two banks, channel 5 falls into bank 1.
    image[400 + 1] = 4; // bank 0: channels 0..3
    image[402 + 1] = 4; // bank 1: channels 4..7
    datCh record(image);
    record.Load(datCh::kKindMchPmr, 5);
    // These attributes live outside the channel's entry: byte 330 holds the number of one channel,
    // and byte 326 holds a flag per bank, 0x80 for bank 0 and 0x40 for bank 1.
    record.attr = datCh::kAttrByte330 | datCh::kAttrBankFlag;
    record.scan = 0x201; // lists 0 and 9
    record.StoreAt(datCh::kKindMchPmr, 5);
    EXPECT_EQ(image[330], 5);
    EXPECT_EQ(image[329], 0) << "a clear bit leaves its byte";
    EXPECT_EQ(image[338], 0x20);
    EXPECT_EQ(image[326], 0x40) << "bank 1's flag";
    // Scan lists hold one bit per channel, highest bit first: channel 5 is 0x80 >> 5 = 0x04 in the
    // list's first byte. Lists are 26 bytes apart.
    EXPECT_EQ(image[748 + 0], 0x04) << "list 0, channel 5";
    EXPECT_EQ(image[748 + 26 * 9], 0x04) << "list 9, channel 5";

    const datCh back = Loaded(image, datCh::kKindMchPmr, 5);
    EXPECT_EQ(back.attr, datCh::kAttrByte330 | datCh::kAttrBankFlag);
    EXPECT_EQ(back.scan, 0x201);
    // Channel 4 was never stored, yet it shows the flag because it shares bank 1 with channel 5.
    EXPECT_EQ(Loaded(image, datCh::kKindMchPmr, 4).attr, datCh::kAttrBankFlag);
    EXPECT_EQ(Loaded(image, datCh::kKindMchPmr, 0).attr, datCh::kAttrByte329 | datCh::kAttrByte328)
        << "bytes 329 and 328 hold 0, and byte 338 bit 5 is set";

    // This attribute is the inverse of byte 338 bit 5, so setting it clears the bit. Leaving out
    // the bank flag clears it for the whole bank, channel 4 included.
    record.attr = datCh::kAttrNo338;
    record.StoreAt(datCh::kKindMchPmr, 5);
    EXPECT_EQ(image[338], 0x00);
    EXPECT_EQ(image[326], 0x00);
}

TEST(datCh, AStoreIntoACopyLeavesTheWorkingImage)
{
    testsupport::FakeWorkspace workspace;
    // Done before the copy is taken, so that channel 1 lies in bank 0 of both images and its flag
    // has a place in byte 326.
    workspace.SetBankCount(0, 8);
    Image copy(workspace.image.begin(), workspace.image.end());
    datCh record(copy);
    record.Load(datCh::kKindMchLmr, 1);
    record.attr = datCh::kAttrBankFlag;
    record.StoreAt(datCh::kKindMchLmr, 1);
    EXPECT_EQ(copy[326], 0x80);
    EXPECT_EQ(workspace.image[326], 0x00);
}

TEST(datCh, NotInUseStoresNoFrequencies)
{
    Image image = Blank();
    datCh record(image);
    record.Load(datCh::kKindMchLmr, 0);
    record.rxFreq = 146000000;
    record.txFreq = 146600000;
    // Called after the frequencies are set, to show that it wins over values already in the
    // fields.
    record.SetInUse(false);
    record.Store();
    EXPECT_EQ(record.rxFreq, 0);
    EXPECT_EQ(record.txFreq, 0);
    EXPECT_FALSE(record.IsInUse());
}

TEST(datCh, IndexesWithoutARecordDecodeClearedAndStoreNothing)
{
    const Image original = Random(2);
    // The rows take indexes just past a table's end (channel 128, bank 8), far past it and below
    // zero, and kinds 11 and 0, which have no table.
    struct Case {
        int kind;
        int index;
    } cases[] = {{1, 128}, {2, 128}, {1, 200}, {2, -1}, {12, 8}, {12, 100000000}, {11, 3}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.index));
        Image image = original;
        datCh record = Loaded(image, c.kind, c.index);
        // A cleared record counts as in use although its frequency is 0, unlike a real channel
        // whose stored frequency is 0.
        EXPECT_TRUE(record.IsInUse());
        EXPECT_EQ(record.rxFreq, 0);
        EXPECT_EQ(record.name[0], 0);
        // The fields are changed first, so that a store that went through would show up against
        // the original image.
        record.name.fill('X');
        record.rxFreq = 5;
        record.StoreAt(c.kind, c.index);
        EXPECT_EQ(image, original);
    }
    EXPECT_EQ(datCh::FirstIndex(7), 1);
    EXPECT_EQ(datCh::LastIndex(10), 10);
    // The last index of kind 12 is no table size: index 8 is within it and still has no record.
    // Loops over the range need a bound of their own.
    EXPECT_EQ(datCh::LastIndex(12), 100000000);
}

TEST(datCh, OtherKindsEncodeTheirTables)
{
    Stored s;
    datCh& r = s.record;

    // One record object serves for all kinds here; each Load moves it to another table. Word 2
    // lies at 480 + 2 x 2 = 484.
    r.Load(datCh::kKindCEdit, 2);
    r.cEditWord = 0x1234;
    r.Store();
    EXPECT_EQ(s.image[484], 0x34) << "custom-edit words are little-endian";
    EXPECT_EQ(s.image[485], 0x12);

    // Entries are 21 bytes long, so entry 1 starts at 1021, with its digits from byte 8 and the
    // count in byte 20.
    r.Load(datCh::kKindDtmf, 1);
    r.dtmfDigits[0] = 0x12;
    r.dtmfCount = 2;
    r.Store();
    EXPECT_EQ(s.image[1021 + 8], 0x12);
    EXPECT_EQ(s.image[1021 + 20], 2);

    // Planted bits 6-4 show that the store merges into the byte: flag 0x80, kept 0x70 and mode
    // 0x05 give 0xF5.
    s.image[740 + 26 * 3 + 24] = 0x70;
    r.Load(datCh::kKindScanList, 3);
    r.scanMode = 5;
    r.scanDispFlag = 1;
    r.Store();
    EXPECT_EQ(s.image[740 + 26 * 3 + 24], 0xF5) << "bits 6-4 stay";

    r.Load(datCh::kKindTxCode, 0);
    r.sel = 1;
    r.inputDigit = 0x0A;
    r.update = 1;
    r.name[0] = 'T';
    r.Store();
    EXPECT_EQ(s.image[5306 + 12], 0x0B);
    EXPECT_EQ(s.image[5306 + 13], 0x20) << "select is stored inverted; bit 5: name not blank";
    EXPECT_EQ(r.sel, 1);

    // These words are stored high byte first, unlike the custom-edit words. Tone 1 has its encode
    // word at 514 and its two decode words at 546 and 548.
    r.Load(datCh::kKindUserTone, 1);
    r.encode = 0x0102;
    r.decLow = 0x0304;
    r.decHigh = 0x0506;
    r.Store();
    EXPECT_EQ(s.image[514], 0x01);
    EXPECT_EQ(s.image[547], 0x04);
    EXPECT_EQ(s.image[549], 0x06);

    // Receive codes count from 1, and code 1 lies at 5754 + 17 = 5771.
    r.Load(datCh::kKindRxCode, 1);
    r.name.fill(' ');
    r.emerCancel = 1;
    r.stun = 2;
    r.Store();
    EXPECT_EQ(s.image[5771 + 15], 0x10);
    EXPECT_EQ(s.image[5771 + 16], 0x80);

    r.Load(datCh::kKindBank, 7);
    r.name = {'B', 'a', 'n', 'k', ' ', 'H', ' ', ' '};
    r.Store();
    EXPECT_EQ(s.image[640 + 56], 'B');
    EXPECT_EQ(s.image[640 + 61], 'H');
}

TEST(datCh, TwoToneCodesWriteTheirTransmitEntry)
{
    Stored s;
    datCh& r = s.record;
    // Codes count from 1 and are spread over several tables: code 1 uses the receive entry at
    // 5771, transmit entry 0 at 5306 and the periods at 612 and 613.
    r.Load(datCh::kKindTwoTone, 1);
    r.name = {'F', 'i', 'r', 'e', ' ', ' ', ' ', ' '};
    r.freq1 = 1000.9;
    r.freq2 = 1e12; // out of range: clamped, never undefined
    // Fractions are cut off, not rounded: 12.7 is stored as 12 and 1000.9 as 1000. A negative
    // period becomes 0.
    r.period1 = 12.7;
    r.period2 = -3;
    r.codeType = 0;
    r.ans = 5;
    r.Store();
    const int t = 5306; // transmit entry 0
    EXPECT_EQ(s.image[t], 'F');
    EXPECT_EQ(s.image[t + 12], 0x0F);
    EXPECT_EQ(s.image[t + 13], 0x20);
    EXPECT_EQ(s.image[t + 8] << 8 | s.image[t + 9], 1000);
    EXPECT_EQ(s.image[t + 10] << 8 | s.image[t + 11], 0xFFFF);
    EXPECT_EQ(s.image[612], 12);
    EXPECT_EQ(s.image[613], 0);
    EXPECT_EQ(s.image[5771 + 13], 0xFF) << "answer-back stored as 0xFF";
    EXPECT_EQ(r.codeType, 0);

    r.codeType = 1;
    // Stores the record loaded from code 1 as code 3, which is transmit entry 2 at 5306 + 28.
    r.StoreAt(datCh::kKindTwoTone, 3);
    EXPECT_EQ(s.image[t + 28 + 12], 0x22) << "entry of index 2: (2 mod 16) x 16 + 2";
    EXPECT_EQ(Loaded(s.image, datCh::kKindTwoTone, 3).codeType, 1);
}

// Every byte a record may write: its entry and the shared bytes it documents.
std::set<int> Footprint(int kind, int index)
{
    std::set<int> bytes;
    auto range = [&](int from, int count) {
        for (int i = 0; i < count; ++i)
            bytes.insert(from + i);
    };
    switch (kind) {
    case 1:
    case 2:
        range(1210 + 32 * index, 32);
        range(326, 1);
        range(328, 3);
        range(338, 1);
        // A channel owns one bit in each of the ten scan lists, but the byte holding it is shared
        // by eight channels.
        for (int k = 0; k < 10; ++k)
            range(748 + 26 * k + index / 8, 1);
        break;
    case 3:
        range(480 + 2 * index, 2);
        break;
    case 4:
        range(1000 + 21 * index, 21);
        break;
    case 5:
        range(740 + 26 * index, 26);
        break;
    case 6:
        range(704 + 4 * index, 4);
        break;
    case 7:
        range(5754 + 17 * index, 17);
        break;
    case 8:
        range(5306 + 14 * index, 14);
        break;
    case 9:
        range(512 + 2 * index, 2);
        range(542 + 4 * index, 4);
        break;
    case 10:
        range(5754 + 17 * index, 17);
        // Index 0 has no transmit entry or periods: 5292 + 14 x 0 would lie before transmit entry
        // 0 at 5306.
        if (index >= 1) {
            range(5292 + 14 * index, 14);
            range(504 + 8 * index, 8);
            range(610 + 2 * index, 2);
        }
        break;
    case 12:
        range(640 + 8 * index, 8);
        break;
    }
    return bytes;
}

TEST(datCh, RoundTripsOnRandomImagesStayInsideTheRecord)
{
    // Over every kind and its whole index range: a load and store writes only the record's
    // own bytes, and a second load and store changes nothing (every field decodes to what
    // was encoded, bit for bit).
    for (int kind = 1; kind <= 12; ++kind) {
        // The cap of 127 keeps the loop short for kind 12, whose last index is 100000000.
        for (int index = datCh::FirstIndex(kind); index <= std::min(datCh::LastIndex(kind), 127); ++index) {
            SCOPED_TRACE(std::to_string(kind) + "/" + std::to_string(index));
            // Indexes stay below 1000, so every pair of kind and index gets its own seed.
            const Image original = Random(static_cast<unsigned>(kind * 1000 + index));
            Image image = original;
            datCh record = Loaded(image, kind, index);
            record.StoreAt(kind, index);
            const std::set<int> footprint = Footprint(kind, index);
            for (int a = 0; a < 8192; ++a) {
                if (image[static_cast<std::size_t>(a)] != original[static_cast<std::size_t>(a)] &&
                    !footprint.count(a)) {
                    ADD_FAILURE() << "byte " << a << " changed";
                    break;
                }
            }
            // The first store may alter random bytes, for instance by limiting a frequency, so the
            // second pass is compared with this state and not with the original.
            const Image once = image;
            datCh again = Loaded(image, kind, index);
            again.Store();
            ASSERT_EQ(image, once);
        }
    }
}

} // namespace
