/*
 * Decodes the radio's memory image into channel data and builds the parameter text from the same
 * bytes. The channel getters turn a channel number into a record address, then read single bits or
 * a four-byte block there. The text builder walks the tables below from top to bottom, so their
 * order is the order of the lines shown. Nothing is cached between calls, so each result reflects
 * the image as it stands at that moment.
 */
#include "adjust/clsIndEep_RigZ640.h"

#include "adjust/VbFormat.h"
#include "platform/Fatal.h"

#include <array>

namespace adj {

namespace {

// Ascending, with uneven spacing: steps of 8 from 16 to 48 and from 208 to 240, and of 15 or 16
// elsewhere. A reading of 50 lies between entries 5 (48) and 6 (64), hence in area 5.
constexpr std::array<int, 21> kTempBorders = {0,   16,  24,  32,  40,  48,  64,  80,  96,  112, 128,
                                              144, 160, 176, 192, 208, 216, 224, 232, 240, 255};

constexpr int kMainLabelWidth = 30;
constexpr int kRefLabelWidth = 25;
constexpr const char* kNewLine = "\r\n";

enum class Kind { Unsigned, Signed };

// One line of the parameter text read from one image byte.
struct ByteLine {
    const char* label;
    int adr;
    Kind kind;
};

// Lines 1..14.
constexpr ByteLine kLevelLines[] = {
    {"POW HI Level: ", 79, Kind::Unsigned}, {"POW L2 Level: ", 78, Kind::Unsigned},
    {"POW L1 Level: ", 77, Kind::Unsigned}, {"BAL W Level: ", 106, Kind::Unsigned},
    {"BAL N Level: ", 107, Kind::Unsigned}, {"MOD W Level: ", 72, Kind::Unsigned},
    {"MOD N Level: ", 73, Kind::Unsigned},  {"CTCS/DTCS Level: ", 76, Kind::Unsigned},
    {"SQL Level: ", 274, Kind::Unsigned},   {"BPF T1 Level: ", 68, Kind::Signed},
    {"BPF T2 Level: ", 69, Kind::Signed},   {"AGC Start: ", 101, Kind::Unsigned},
    {"AGC End: ", 102, Kind::Unsigned},     {"AGC Slant: ", 103, Kind::Unsigned},
};

// Lines 15..34: five bands each, Band0 at the given address.
struct BandLines {
    // Lacks the band digit and colon, which are added when the line is built.
    const char* label;
    int firstAdr;
};
// Each row covers five consecutive addresses, so the first one spans 49..53. All are shown as
// signed.
constexpr BandLines kBandLines[] = {
    {"MOD Slant(Freq) Band", 49},
    {"Tone Slant(Freq) Band", 54},
    {"POW Slant(Freq) Band", 59},
    {"BAL Slant(Freq) Band", 96},
};

// Lines 35..46.
constexpr ByteLine kCorrectionLines[] = {
    {"MOD Slant(Temp) Area: ", 64, Kind::Signed},    {"Tone Slant(Temp) Area: ", 65, Kind::Signed},
    {"SQL Slant(Temp) Area: ", 66, Kind::Signed},    {"BAL Slant(Temp) Area: ", 75, Kind::Signed},
    {"CTCSS Tone Correction: ", 80, Kind::Unsigned}, {"DTCS Tone Correction: ", 81, Kind::Unsigned},
    {"LTR W Tone Correction: ", 82, Kind::Unsigned}, {"LTR N Tone Correction: ", 83, Kind::Unsigned},
    {"MOD W Correction: ", 84, Kind::Unsigned},      {"MOD N Correction: ", 85, Kind::Unsigned},
    {"BAL W Correction: ", 104, Kind::Unsigned},     {"BAL N Correction: ", 105, Kind::Unsigned},
};

// Lines 109..110.
constexpr ByteLine kRssiLines[] = {
    {"RSSI S1 Level: ", 86, Kind::Unsigned},
    {"RSSI S3 Level: ", 87, Kind::Unsigned},
};

constexpr int kBaseFreqHigh = 92;
constexpr int kBaseFreqLow = 93;
// The pairs interleave: area 0 uses 216 and 217, area 19 uses 254 and 255.
constexpr int kRefSlantFirst = 216; // REF Slant k at 216 + 2k, REF Initial k at 217 + 2k
constexpr int kRefAreaCount = 20;

void AppendLine(std::string& text, const std::string& label, int width, const std::string& value)
{
    text += RightAlign(label, width);
    text += value;
    text += kNewLine;
}

} // namespace

int TempBorder(int index)
{
    // Has to precede the range check, which lets 21 through; otherwise that index would read past
    // the array.
    if (index == static_cast<int>(kTempBorders.size()))
        return 0;
    if (index < 0 || index > static_cast<int>(kTempBorders.size()))
        platform::Fatal("Out of temperature border index (TempBorder).");
    return kTempBorders[static_cast<std::size_t>(index)];
}

std::string clsIndEep_RigZ640::RigZ640Eep_GetChName(int ch) const
{
    if (ch < 0 || ch > 41)
        platform::Fatal("Out of channel number (GetChName).");
    return std::to_string(ch + 1);
}

std::uint32_t clsIndEep_RigZ640::RigZ640Eep_GetChFreqTxReal(int ch) const
{
    // The inhibit bit stays in the result, so a caller tests Check_Inh before using it as a
    // frequency. For ch 2 the block starts at 1218 + 64 + 4 = 1286.
    return ReadFreqBlock(RecordAdr(ch) + 4);
}

std::uint32_t clsIndEep_RigZ640::RigZ640Eep_GetChFreqRxReal(int ch) const
{
    return ReadFreqBlock(RecordAdr(ch));
}

int clsIndEep_RigZ640::RigZ640Eep_GetChRFPower(int ch) const
{
    const clsCmcEeprom& image = radio_.eepImage();
    const int adr = RecordAdr(ch) + 12;
    // Bit 1 decides first: when it is clear the power is Low1 whatever bit 0 holds. With it set,
    // bit 0 selects High (11) or Low2 (10).
    if (!image.ReadBit(adr, 1))
        return kPowerLow1;
    return image.ReadBit(adr, 0) ? kPowerHigh : kPowerLow2;
}

bool clsIndEep_RigZ640::RigZ640Eep_GetChMode(int ch) const
{
    return radio_.eepImage().ReadBit(RecordAdr(ch) + 15, 7);
}

bool clsIndEep_RigZ640::RigZ640Eep_GetChAppear(int ch) const
{
    // The sign test comes first because ch -1 would address 1186, ahead of the first record. There
    // is no upper limit here; the caller keeps ch within the table.
    return ch >= 0 && Check_MRCH(RecordAdr(ch));
}

void clsIndEep_RigZ640::RigZ640Eep_DispPara(const std::function<void(const std::string&)>& setText) const
{
    setText(DispParaText());
}

// The line count is the sum of the blocks: 14 levels, 20 bands, 12 corrections, 1 base frequency,
// 21 borders, 20 initials, 20 slants and 2 RSSI levels make 110. Adding a table row changes
// kParaLineCount and shifts the lines after it.
std::string clsIndEep_RigZ640::DispParaText() const
{
    const clsCmcEeprom& image = radio_.eepImage();
    const auto value = [&image](int adr, Kind kind) {
        const int v = image.ReadByte(adr);
        return kind == Kind::Signed ? FormatSigned(v) : FormatUnsigned(v);
    };

    std::string text;
    for (const ByteLine& line : kLevelLines)
        AppendLine(text, line.label, kMainLabelWidth, value(line.adr, line.kind));
    for (const BandLines& band : kBandLines) {
        for (int k = 0; k < 5; ++k) {
            AppendLine(text, band.label + std::to_string(k) + ": ", kMainLabelWidth,
                       value(band.firstAdr + k, Kind::Signed));
        }
    }
    for (const ByteLine& line : kCorrectionLines)
        AppendLine(text, line.label, kMainLabelWidth, value(line.adr, line.kind));

    const double baseMhz = static_cast<double>(ReadBaseFreqBlock()) / 1000000.0;
    AppendLine(text, "Base Frequency: ", kMainLabelWidth, RightAlign(FormatVb(baseMhz, "###0.##0"), 8) + "MHz");

    // These lines show the fixed borders, not image bytes.
    for (int k = 0; k < static_cast<int>(kTempBorders.size()); ++k) {
        AppendLine(text, "REF Area " + std::to_string(k) + ": ", kRefLabelWidth, FormatUnsigned(TempBorder(k)));
    }
    // Two separate passes over the interleaved pairs put every Initial line before the first Slant
    // line.
    for (int k = 0; k < kRefAreaCount; ++k) {
        AppendLine(text, "REF Initial " + std::to_string(k) + ": ", kRefLabelWidth,
                   value(kRefSlantFirst + 1 + 2 * k, Kind::Unsigned));
    }
    for (int k = 0; k < kRefAreaCount; ++k) {
        AppendLine(text, "REF Slant " + std::to_string(k) + ": ", kRefLabelWidth,
                   value(kRefSlantFirst + 2 * k, Kind::Signed));
    }
    for (const ByteLine& line : kRssiLines)
        AppendLine(text, line.label, kMainLabelWidth, value(line.adr, line.kind));
    return text;
}

std::uint32_t clsIndEep_RigZ640::ReadFreqBlock(int adr) const
{
    const clsCmcEeprom& image = radio_.eepImage();
    std::uint32_t block = 0;
    // The first byte ends up highest: 1A D2 74 80 gives 450000000.
    for (int i = 0; i < 4; ++i)
        block = (block << 8) | static_cast<std::uint32_t>(image.ReadByte(adr + i));
    return block;
}

bool clsIndEep_RigZ640::Check_MRCH(int adr) const
{
    // A receive block of 80 00 00 00 therefore counts as a channel, while four zero bytes mean an
    // empty record.
    return Check_Inh(adr) || ReadFreqBlock(adr) != 0;
}

bool clsIndEep_RigZ640::Check_Inh(int adr) const
{
    return radio_.eepImage().ReadBit(adr, 7);
}

std::int64_t clsIndEep_RigZ640::ReadBaseFreqBlock() const
{
    const clsCmcEeprom& image = radio_.eepImage();
    const int steps = image.ReadByte(kBaseFreqHigh) * 256 + image.ReadByte(kBaseFreqLow);
    // Widened before multiplying, since 65535 steps give 6553500000, which overflows a 32-bit int.
    // Bytes 0x11 and 0x94 make 4500 steps, or 450000000 Hz.
    return static_cast<std::int64_t>(steps) * 100000;
}

std::string clsIndEep_RigZ640::FormatUnsigned(int v)
{
    return RightAlign(std::to_string(v), 4);
}

std::string clsIndEep_RigZ640::FormatSigned(int v)
{
    // 127 stays 127, 128 becomes -128 and 255 becomes -1.
    return RightAlign(std::to_string(v >= 128 ? v - 256 : v), 4);
}

} // namespace adj
